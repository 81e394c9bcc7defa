/*
 * Implements the login dialog as a cascade of three combo boxes: choosing a Bereich refills the
 * businesses, and choosing a business refills the owner label and the users offered. Execute fills
 * the Bereiche, runs the dialog modally and then empties every list; unless the login went
 * through, it calls AnmeldungAbbrechen. The login button checks the password on the Bereich
 * connection and hands Bereich, business MNr and user to AnmeldungAbschliessen; OKiDO is set and
 * the dialog accepted only when that succeeds. Keys pressed in the password field step through
 * businesses and users without leaving that field.
 */
#include "TformAnmeldung.h"

#include "Benutzeraktion.h"
#include "DataModule.h"
#include "Hilfe.h"
#include "Rueckfragen.h"
#include "Sitzung.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Three distinct pictures for main administrator (1), user (2) and read-only administrator (3).
QIcon benutzerSymbol(int nummer) {
    // Index 0 is gray and serves number 0; indices 1 to 3 are the three pictures named above, so
    // nummer must stay within 0..3 to index this array.
    static const QColor farben[] = {Qt::gray, QColor(0xc0, 0x30, 0x30), QColor(0x30, 0x70, 0xc0),
                                    QColor(0x90, 0x90, 0x30)};
    QPixmap bild(16, 16);
    bild.fill(Qt::transparent);
    QPainter maler(&bild);
    maler.setRenderHint(QPainter::Antialiasing);
    maler.setBrush(farben[nummer]);
    maler.setPen(Qt::NoPen);
    // A head above rounded shoulders forms a person-like figure on the transparent 16x16 pixmap.
    maler.drawEllipse(4, 1, 8, 7);
    maler.drawRoundedRect(1, 9, 14, 7, 3, 3);
    return QIcon(bild);
}

} // namespace

TformAnmeldung::TformAnmeldung(TDataModule1& dm, const QString& parameter, QWidget* parent)
    : QDialog(parent), dm(dm), parameter(parameter) {
    HilfekapitelSetzen(this, QStringLiteral("anmeldung"));
    setWindowTitle(QStringLiteral("Anmeldung"));
    laBereich = new QLabel(QStringLiteral("Bereich:"));
    cbBereich = new QComboBox;
    cbBetriebe = new QComboBox;
    laInhaber = new QLabel;
    cbBenutzer = new QComboBox;
    edPasswort = new QLineEdit;
    edPasswort->setEchoMode(QLineEdit::Password);
    // The dialog filters the password field's key presses itself, see eventFilter.
    edPasswort->installEventFilter(this);
    btnAnmelden = new QPushButton(QStringLiteral("Anmelden"));
    btnAnmelden->setDefault(true);
    btnProgrammende = new QPushButton(QStringLiteral("Programmende"));

    auto* formular = new QFormLayout;
    formular->addRow(laBereich, cbBereich);
    formular->addRow(QStringLiteral("Betrieb:"), cbBetriebe);
    formular->addRow(QStringLiteral("Inhaber:"), laInhaber);
    formular->addRow(QStringLiteral("Benutzer:"), cbBenutzer);
    formular->addRow(QStringLiteral("Passwort:"), edPasswort);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    knoepfe->addWidget(btnAnmelden);
    knoepfe->addWidget(btnProgrammende);
    auto* aussen = new QVBoxLayout(this);
    aussen->addLayout(formular);
    aussen->addLayout(knoepfe);
    setMinimumWidth(420);

    // Each handler refills the next level, so one Bereich change cascades through businesses down
    // to users.
    Verbinden(cbBereich, &QComboBox::currentIndexChanged, this, [this] { BetriebeEintragen(); });
    Verbinden(cbBetriebe, &QComboBox::currentIndexChanged, this, [this] { UserEintragen(); });
    Verbinden(btnAnmelden, &QPushButton::clicked, this, [this] { btnAnmeldenClick(); });
    Verbinden(btnProgrammende, &QPushButton::clicked, this, &QDialog::reject);
}

bool TformAnmeldung::Execute() {
    BereicheEintragen();
    edPasswort->clear();
    edPasswort->setFocus();
    // OKiDO stays false unless btnAnmeldenClick completes, so closing by Programmende or the
    // window counts as cancelled.
    OKiDO = false;
    exec();
    {
        // Signals are blocked while the lists are emptied, so clearing does not run
        // BetriebeEintragen or UserEintragen and their queries after the dialog has closed.
        const QSignalBlocker b1(cbBereich), b2(cbBetriebe);
        cbBereich->clear();
        cbBetriebe->clear();
        cbBenutzer->clear();
    }
    // betriebe and benutzer mirror the combo rows index for index, so they are emptied together
    // with them.
    betriebe.clear();
    benutzer.clear();
    // A cancelled login undoes whatever the login steps already set up.
    if (!OKiDO)
        AnmeldungAbbrechen(dm);
    return OKiDO;
}

void TformAnmeldung::BereicheEintragen() {
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    // The list depends on the data directory and the parameter given to the constructor.
    const QStringList bereiche = BereicheErmitteln(dm.datenverzeichnis(), parameter);
    {
        const QSignalBlocker blocker(cbBereich);
        cbBereich->clear();
        cbBereich->addItems(bereiche);
        // The index is set while signals are blocked, so the change does not fire;
        // BetriebeEintragen is called once at the end instead.
        cbBereich->setCurrentIndex(bereiche.isEmpty() ? -1 : 0);
    }
    // With one Bereich or none, the selector and its label are hidden. A single Bereich is still
    // the current index 0.
    cbBereich->setVisible(bereiche.size() > 1);
    laBereich->setVisible(bereiche.size() > 1);
    QGuiApplication::restoreOverrideCursor();
    BetriebeEintragen();
}

void TformAnmeldung::BetriebeEintragen() {
    {
        const QSignalBlocker blocker(cbBetriebe);
        cbBetriebe->clear();
    }
    // betriebe and cbBetriebe correspond row for row, so both are rebuilt together.
    betriebe.clear();
    if (cbBereich->currentIndex() >= 0) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        betriebe = BetriebeErmitteln(dm, cbBereich->currentText());
        QGuiApplication::restoreOverrideCursor();
        // Blocking while rows are added avoids one UserEintragen per row; it runs once below.
        const QSignalBlocker blocker(cbBetriebe);
        for (const tBetriebEintrag& b : betriebe)
            cbBetriebe->addItem(b.anzeige());
        cbBetriebe->setCurrentIndex(betriebe.empty() ? -1 : 0);
    }
    // Also runs when no Bereich is selected, so the owner and the user list are emptied.
    UserEintragen();
}

void TformAnmeldung::UserEintragen() {
    cbBenutzer->clear();
    benutzer.clear();
    laInhaber->clear();
    const int betrieb = cbBetriebe->currentIndex();
    if (cbBereich->currentIndex() < 0 || betrieb < 0)
        return;
    laInhaber->setText(betriebe[betrieb].Inhaber);
    // repaint shows the owner at once, before the following user query holds up the event loop.
    laInhaber->repaint();
    try {
        benutzer = BenutzerErmitteln(dm.ADOConnection_Bereich, betriebe[betrieb].MNr);
    } catch (const DatenbankFehler& e) {
        Benutzer().fehlerMitDetails(e.text(), e.details());
        return;
    }
    // Preselects the user whose ID matches the session's BenutzerID. For example, a match on the
    // third user gives auswahl 2; with no match the first user is selected.
    int auswahl = 0;
    for (std::size_t i = 0; i < benutzer.size(); ++i) {
        const int symbol = AnmeldeSymbol(benutzer[i].UserStatus, benutzer[i].NurLesen);
        cbBenutzer->addItem(benutzerSymbol(symbol), benutzer[i].BenutzerName);
        // The symbol number is kept beside the icon under SymbolRolle, so it can be read back from
        // the item data.
        cbBenutzer->setItemData(int(i), symbol, SymbolRolle);
        if (benutzer[i].ID == Sitzung().BenutzerID)
            auswahl = int(i);
    }
    if (!benutzer.empty())
        cbBenutzer->setCurrentIndex(auswahl);
}

void TformAnmeldung::btnAnmeldenClick() {
    if (cbBereich->currentIndex() < 0) {
        Benutzer().fehler(QStringLiteral("Geben Sie einen gültigen Bereich ein!"));
        return;
    }
    const int gewaehlt = cbBenutzer->currentIndex();
    const int betrieb = cbBetriebe->currentIndex();
    // Without a business or a user the click does nothing and shows no message.
    if (gewaehlt < 0 || betrieb < 0)
        return;
    // The benutzer index equals the cbBenutzer index, because UserEintragen added both in the same
    // order.
    const tBenutzerEintrag& b = benutzer[gewaehlt];
    bool korrekt = false;
    try {
        korrekt = PasswortKorrekt(dm.ADOConnection_Bereich, b.ID, edPasswort->text());
    } catch (const DatenbankFehler& e) {
        Benutzer().fehlerMitDetails(e.text(), e.details());
        return;
    }
    if (!korrekt) {
        Benutzer().fehler(QStringLiteral("Ungültiges Passwort!"));
        // The wrong password is selected, so the next typing replaces it.
        edPasswort->setFocus();
        edPasswort->selectAll();
        return;
    }
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    const bool geoeffnet =
        AnmeldungAbschliessen(dm, cbBereich->currentText(), betriebe[betrieb].MNr, b);
    QGuiApplication::restoreOverrideCursor();
    // If the business cannot be opened, the dialog stays open with OKiDO false.
    if (!geoeffnet)
        return;
    OKiDO = true;
    accept();
}

bool TformAnmeldung::eventFilter(QObject* objekt, QEvent* ereignis) {
    // Only key presses in the password field are handled here; everything else goes to the base
    // filter.
    if (objekt != edPasswort || ereignis->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objekt, ereignis);
    // Moves one row only when the target lies within 0..count-1, so it stops at the ends instead
    // of wrapping. setCurrentIndex then fires the usual cascade: PageDown on business 1 of 3
    // selects business 2 and refills the users.
    const auto schritt = [](QComboBox* box, int richtung) {
        const int neu = box->currentIndex() + richtung;
        if (neu >= 0 && neu < box->count())
            box->setCurrentIndex(neu);
    };
    // Page keys change the business and arrow keys change the user; returning true consumes the
    // key so the line edit never sees it.
    switch (static_cast<QKeyEvent*>(ereignis)->key()) {
    case Qt::Key_PageUp:
        schritt(cbBetriebe, -1);
        return true;
    case Qt::Key_PageDown:
        schritt(cbBetriebe, 1);
        return true;
    case Qt::Key_Up:
        schritt(cbBenutzer, -1);
        return true;
    case Qt::Key_Down:
        schritt(cbBenutzer, 1);
        return true;
    default:
        return QDialog::eventFilter(objekt, ereignis);
    }
}
