/*
 * Builds the two drop-down buttons for the working year and month, and fills their menus afresh
 * each time one is about to open. The entries therefore follow the session's current year and
 * month, the entry start and each month's closing state. Choosing an entry hands the month or year
 * to the mask and then emits Gewechselt, which leaves the refresh of the rest of the screen to
 * whoever listens. anzeigen only rewrites the two button captions from the session.
 */
#include "TframeArbeitsmonat.h"

#include "Benutzeraktion.h"
#include "Buchungspruefung.h"
#include "DataModule.h"
#include "Datum.h"
#include "Erfassungsmaske.h"
#include "Firmendaten.h"
#include "Sitzung.h"
#include "Uhr.h"

#include <QAction>
#include <QHBoxLayout>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>

namespace {

// A padlock: shut and grey for a closed month, open and green for one that takes bookings.
QIcon monatsSymbol(bool abgeschlossen) {
    const QColor farbe = abgeschlossen ? QColor(110, 110, 110) : QColor(46, 160, 67);
    QPixmap bild(16, 16);
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setPen(QPen(farbe, 2));
    maler.setBrush(Qt::NoBrush);
    // The shackle stands on the body when shut; open, it is lifted with one leg free.
    const qreal oben = abgeschlossen ? 2 : 0;
    // The arc is the upper half of an 8×9 ellipse, so its straight legs start at its vertical
    // middle, 4.5 below its top: at 6.5 when shut and at 4.5 when open.
    const qreal mitte = oben + 4.5;
    maler.drawArc(QRectF(4, oben, 8, 9), 0, 180 * 16);
    maler.drawLine(QPointF(4, mitte), QPointF(4, 8));
    // When open, the right leg runs only from 4.5 to 5, so it ends well above the body at 8 and
    // the gap shows the lifted shackle.
    maler.drawLine(QPointF(12, mitte), QPointF(12, abgeschlossen ? 8 : mitte + 0.5));
    maler.setPen(Qt::NoPen);
    maler.setBrush(farbe);
    maler.drawRoundedRect(QRectF(2, 8, 12, 7), 1.5, 1.5);
    maler.end();
    return QIcon(bild);
}

} // namespace

TframeArbeitsmonat::TframeArbeitsmonat(TDataModule1& d, tErfassungsmaske& maske, QWidget* eltern)
    : QWidget(eltern), dm(d), Maske(maske) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    btnJahrAuswahl = new QToolButton(this);
    btnMonatauswahl = new QToolButton(this);
    for (QToolButton* b : {btnJahrAuswahl, btnMonatauswahl}) {
        b->setPopupMode(QToolButton::InstantPopup);
        b->setMenu(new QMenu(b));
        b->setFocusPolicy(Qt::NoFocus);
        layout->addWidget(b);
    }
    // The menus are filled on aboutToShow rather than once, so checks, enabled states and padlocks
    // follow session changes made since the last opening.
    Verbinden(btnMonatauswahl->menu(), &QMenu::aboutToShow, this, &TframeArbeitsmonat::monatsmenue);
    Verbinden(btnJahrAuswahl->menu(), &QMenu::aboutToShow, this, &TframeArbeitsmonat::jahresmenue);
}

void TframeArbeitsmonat::anzeigen() {
    btnJahrAuswahl->setText(QStringLiteral("Jahr: ") + QString::number(Sitzung().Jahr));
    // The month is padded to two digits, so month 3 shows as "Monat: 03".
    btnMonatauswahl->setText(QStringLiteral("Monat: ") +
                             QStringLiteral("%1").arg(Sitzung().Monat, 2, 10, QLatin1Char('0')));
}

void TframeArbeitsmonat::monatsmenue() {
    QMenu* menu = btnMonatauswahl->menu();
    // QMenu::clear deletes the actions the menu owns, so the twelve entries and their handlers are
    // built anew on every opening.
    menu->clear();
    const QDate heute = Heute();
    const QDate beginn = Sitzung().Firma.ErfassungsBeginn;
    for (int m = 1; m <= 12; ++m) {
        QAction* a = menu->addAction(Monatsnamen()[m - 1]);
        a->setCheckable(true);
        a->setChecked(m == Sitzung().Monat);
        const QDate erster(Sitzung().Jahr, m, 1);
        a->setIcon(monatsSymbol(MonatAbgeschlossen(dm.ADOConnection_Daten, m, Sitzung().Jahr)));
        // A month is selectable only from the month of the entry start onward, and only if its
        // first day is not after today; without a valid entry start only the second test applies.
        // Example: an entry start in May of the shown year disables January to April.
        a->setEnabled((!beginn.isValid() || erster >= QDate(beginn.year(), beginn.month(), 1)) &&
                      erster <= heute);
        Verbinden(a, &QAction::triggered, this, [this, m] {
            Maske.MonatWaehlen(m);
            Q_EMIT Gewechselt();
        });
        // Separators after March, June and September group the quarters; none follows December.
        if (m % 3 == 0 && m < 12)
            menu->addSeparator();
    }
}

void TframeArbeitsmonat::jahresmenue() {
    QMenu* menu = btnJahrAuswahl->menu();
    menu->clear();
    const int jetzt = Heute().year();
    const QDate beginn = Sitzung().Firma.ErfassungsBeginn;
    // The list starts at the entry start's year, or at the current year if none is set. An entry
    // start after the current year leaves the menu empty.
    int von = beginn.isValid() ? beginn.year() : jetzt;
    // The list holds at most 21 years: an entry start 25 years back gives von = current year − 20,
    // while one exactly 20 years back stays as it is.
    if (von <= jetzt - 21)
        von = jetzt - 20;
    for (int j = von; j <= jetzt; ++j) {
        QAction* a = menu->addAction(QString::number(j));
        a->setCheckable(true);
        a->setChecked(j == Sitzung().Jahr);
        Verbinden(a, &QAction::triggered, this, [this, j] {
            Maske.JahrWaehlen(j);
            Q_EMIT Gewechselt();
        });
    }
}
