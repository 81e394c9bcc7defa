/*
 * Wraps the account-statistics page in a dialog of its own and fills it for one account and
 * period. KontostatistikFenster picks the period from the session's working year and month, sizes
 * the dialog to the screen and centres it over the calling window. It then runs the dialog modally
 * and destroys it on return.
 */
#include "TformKontostatistik.h"

#include "Hilfe.h"
#include "Sitzung.h"
#include "TfrmKontenstatistik.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

TformKontostatistik::TformKontostatistik(TDataModule1& dm, qint64 konto, const QDate& von,
                                         const QDate& bis, QWidget* eltern)
    : QDialog(eltern), Seite(new TfrmKontenstatistik(dm, this)) {
    setWindowTitle(QStringLiteral("Kontostatistik"));
    HilfekapitelSetzen(this, QStringLiteral("kontenstatistik"));
    auto* layout = new QVBoxLayout(this);
    // Zero margins let the page fill the dialog edge to edge.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(Seite);
    // Called after the page is in the layout, so the data loads into the fully constructed widget.
    Seite->KontoAnzeigen(konto, von, bis);
}

void TformKontostatistik::KontostatistikFenster(TDataModule1& dm, qint64 konto, QWidget* eltern) {
    const tSitzung& s = Sitzung();
    // The first day of the working month plus one month minus one day gives that month's last day.
    // For month 12 this rolls into the next year's January and back to 31 December.
    const QDate bis = QDate(s.Jahr, s.Monat, 1).addMonths(1).addDays(-1);
    // The top-level window, not the calling widget, decides the screen and the centre point.
    // Without a parent the primary screen's centre is used.
    QWidget* oben = eltern ? eltern->window() : nullptr;
    TformKontostatistik fenster(dm, konto, QDate(s.Jahr, 1, 1), bis, oben);
    const QScreen* schirm = oben ? oben->screen() : QGuiApplication::primaryScreen();
    const QRect r = schirm->availableGeometry();
    // The dialog is the screen's available area less 200 pixels in each direction.
    fenster.resize(r.width() - 200, r.height() - 200);
    const QPoint mitte = oben ? oben->geometry().center() : r.center();
    fenster.move(mitte - QPoint(fenster.width() / 2, fenster.height() / 2));
    fenster.exec();
}
