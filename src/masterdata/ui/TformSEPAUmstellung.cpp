/*
 * Runs the SEPA conversion assistant and shows its protocol. SEPAUmstellungAusfuehren checks the
 * user's status and lets TformSEPAUmstellung collect the mandate-reference choice. It then runs
 * SEPAUmstellen under a busy cursor and passes the resulting protocol to TformSEPAUmstellungInfo.
 * The info dialog has two ways to be filled: ProtokollZeigen for a fresh result and
 * GespeichertesZeigen for the stored list loaded by protokollZeigen. Both copy the unconverted
 * connections into nichtUmgewandelt, which the print button reads. SEPAUmstellungRegistrieren
 * binds both entry points to main-window actions.
 */
#include "TformSEPAUmstellung.h"

#include "Benutzeraktion.h"
#include "DataModule.h"
#include "Datum.h"
#include "Hilfe.h"
#include "Lesetabelle.h"
#include "Pfade.h"
#include "Rueckfragen.h"
#include "SEPAInfobericht.h"
#include "Seitenregister.h"
#include "Sitzung.h"
#include "TformBerichtsvorschau.h"
#include "Uhr.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Bold, word-wrapped label owned by eltern; the info dialog's heading enlarges this font by a
// further four points.
QLabel* fettesLabel(const QString& text, QWidget* eltern) {
    auto* l = new QLabel(text, eltern);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setWordWrap(true);
    return l;
}

// Appends one row at the end and fills it left to right, one new item per value, starting at
// column 0.
void zeileAnfuegen(QTableWidget* t, const QStringList& werte) {
    const int zeile = t->rowCount();
    t->insertRow(zeile);
    for (int i = 0; i < int(werte.size()); ++i)
        t->setItem(zeile, i, new QTableWidgetItem(werte[i]));
}

// Replaces the whole table content with one row per connection. With mitGrund the reason goes into
// a seventh cell, under the "Grund" header that only the unconverted table has. Columns are sized
// after all rows are in.
void verbindungenZeigen(QTableWidget* t, const std::vector<tSEPABankverbindung>& liste,
                        bool mitGrund) {
    t->setRowCount(0);
    for (const tSEPABankverbindung& v : liste) {
        QStringList werte{
            QString::number(v.Konto), v.Bezeichnung, v.IBAN, v.BIC, v.Kontonummer, v.Bankleitzahl};
        if (mitGrund)
            werte << v.Grund;
        zeileAnfuegen(t, werte);
    }
    t->resizeColumnsToContents();
}

// Headers shared by both connection tables. Their count, 6, is also the index of the "Grund"
// column that GespeichertesZeigen hides.
const QStringList Verbindungsspalten = {QStringLiteral("Konto"),       QStringLiteral("Name"),
                                        QStringLiteral("IBAN"),        QStringLiteral("BIC"),
                                        QStringLiteral("Kontonummer"), QStringLiteral("BLZ")};

// The busy cursor while the conversion runs, restored however it ends.
struct Wartecursor {
    Wartecursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~Wartecursor() { QGuiApplication::restoreOverrideCursor(); }
    // Not copyable, so each constructed object pairs one override with exactly one restore.
    Wartecursor(const Wartecursor&) = delete;
    Wartecursor& operator=(const Wartecursor&) = delete;
};

// Backs the protocol menu entry. It reads the stored SEPA info from the archive and opens the
// protocol only if the conversion is marked as done; otherwise it shows a message and stops. The
// stored connections are shown through GespeichertesZeigen.
void protokollZeigen(TDataModule1& dm, QWidget* fenster) {
    if (!SEPAInfoLaden(dm.ADOConnection_Archiv).Umgestellt) {
        Benutzer().information(
            QStringLiteral("Die SEPA-Umstellung wurde noch nicht durchgeführt!"));
        return;
    }
    TformSEPAUmstellungInfo info(fenster);
    info.GespeichertesZeigen(SEPAInfoKontenLaden(dm.ADOConnection_Archiv));
    info.exec();
}

} // namespace

bool SEPAUmstellungAusfuehren(TDataModule1& dm, QWidget* fenster) {
    tSitzung& s = Sitzung();
    // Without the required user status the assistant does not open at all and the result is false.
    if (!SEPAUmstellungErlaubt(s.UserStatus))
        return false;
    TformSEPAUmstellung dialog(fenster);
    if (!dialog.Execute())
        return false;
    // The current business is added if its folder is not among the listed ones, so the conversion
    // always covers it. Example: folders {A, B} with MNr C become {A, B, C}.
    QStringList betriebe = BetriebsOrdner(s.Datenverzeichnis, s.Bereich);
    if (!betriebe.contains(s.MNr))
        betriebe << s.MNr;
    // The lambda limits the busy cursor to the conversion itself. The cursor is restored before
    // the protocol dialog opens, and also if SEPAUmstellen throws.
    const std::optional<tSEPAProtokoll> p = [&] {
        const Wartecursor warten;
        return SEPAUmstellen(dm.ADOConnection_Archiv, dm.ADOConnection_Stamm,
                             {.MandatsreferenzAuswahl = dialog.MandatsreferenzAuswahl,
                              .BenutzerName = s.BenutzerName,
                              .UserStatus = s.UserStatus,
                              .Betriebe = betriebe},
                             s.Optionen.SEPAInfo);
    }();
    // With no protocol no info dialog is shown and the caller gets false.
    if (!p)
        return false;
    TformSEPAUmstellungInfo info(fenster);
    info.ProtokollZeigen(*p);
    info.exec();
    return true;
}

// The explanation, the mandate-reference choice and today's date as the signature date. "starten"
// stays disabled until a reference is picked.
TformSEPAUmstellung::TformSEPAUmstellung(QWidget* eltern) : QDialog(eltern) {
    HilfekapitelSetzen(this, QStringLiteral("sepaumstellung"));
    setObjectName(QStringLiteral("TformSEPAUmstellung"));
    setWindowTitle(QStringLiteral("SEPA-Umstellung"));
    resize(560, 320);
    auto* layout = new QVBoxLayout(this);
    laErklaerung = new QLabel(
        QStringLiteral(
            "Mit SEPA ersetzen IBAN und BIC die bisherige Kontonummer und Bankleitzahl. Die "
            "Umstellung berechnet für alle noch nicht bestätigten Bankverbindungen ohne IBAN "
            "die IBAN und die BIC.\n\nBitte prüfen Sie die berechneten IBANs und bestätigen "
            "Sie jede genutzte Bankverbindung in den Stammdaten, bevor Sie die erste "
            "SEPA-Zahlung erstellen.\n\nDie unten gewählte Mandatsreferenz wird bei Kunden "
            "ohne Mandatsreferenz eingetragen und kann später je Kunde geändert werden."),
        this);
    laErklaerung->setWordWrap(true);
    layout->addWidget(laErklaerung);
    auto* auswahl = new QHBoxLayout;
    auswahl->addWidget(new QLabel(QStringLiteral("Mandatsreferenz:"), this));
    cbMandatsreferenz = new QComboBox(this);
    cbMandatsreferenz->addItem(QStringLiteral("Kundennummer"));
    cbMandatsreferenz->addItem(QStringLiteral("Kundenname (Nachname/Firmenname)"));
    // Index -1 leaves the combo empty, so the user must choose one of the two entries actively.
    cbMandatsreferenz->setCurrentIndex(-1);
    auswahl->addWidget(cbMandatsreferenz, 1);
    layout->addLayout(auswahl);
    laMandatsdatum =
        new QLabel(QStringLiteral("Datum Mandatsunterschrift: ") + DatumText(Heute()), this);
    layout->addWidget(laMandatsdatum);
    layout->addStretch();
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    btnStarten = new QPushButton(QStringLiteral("starten"), this);
    btnStarten->setEnabled(false);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    knoepfe->addWidget(btnStarten);
    knoepfe->addWidget(btnAbbrechen);
    layout->addLayout(knoepfe);
    Verbinden(cbMandatsreferenz, &QComboBox::currentIndexChanged, this,
              [this](int index) { btnStarten->setEnabled(index >= 0); });
    Verbinden(btnStarten, &QPushButton::clicked, this, [this] {
        // The choice is copied before accept, so the caller can read MandatsreferenzAuswahl after
        // Execute returns.
        MandatsreferenzAuswahl = cbMandatsreferenz->currentIndex();
        accept();
    });
    Verbinden(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

// Only "starten" calls accept, so true always comes with a chosen index; "Abbrechen" or closing
// the window gives false.
bool TformSEPAUmstellung::Execute() {
    return exec() == QDialog::Accepted;
}

// Builds every section visible. The two fill methods later hide the parts that do not apply to
// what they show.
TformSEPAUmstellungInfo::TformSEPAUmstellungInfo(QWidget* eltern) : QDialog(eltern) {
    setObjectName(QStringLiteral("TformSEPAUmstellungInfo"));
    setWindowTitle(QStringLiteral("SEPA-Umstellung Info"));
    resize(900, 700);
    auto* layout = new QVBoxLayout(this);
    auto* ueberschrift = fettesLabel(QStringLiteral("Protokoll für die SEPA-Umstellung"), this);
    QFont gross = ueberschrift->font();
    gross.setPointSize(gross.pointSize() + 4);
    ueberschrift->setFont(gross);
    layout->addWidget(ueberschrift);

    laNichtUmgewandelt =
        fettesLabel(QStringLiteral("Die folgenden Bankverbindungen konnten nicht in das SEPA "
                                   "Format umgewandelt werden:"),
                    this);
    // The unconverted table carries the extra "Grund" column; the converted one uses only the six
    // shared headers.
    lvNichtUmgewandelt =
        Lesetabelle(this, Verbindungsspalten + QStringList{QStringLiteral("Grund")});
    laUmgewandelt =
        fettesLabel(QStringLiteral("Die folgenden Bankverbindungen konnten erfolgreich in das "
                                   "SEPA Format umgewandelt werden:"),
                    this);
    lvUmgewandelt = Lesetabelle(this, Verbindungsspalten);
    laKunden = fettesLabel(QStringLiteral("Bei den folgenden Kunden ist die Kundennummer keine "
                                          "gültige Mandatsreferenz; sie haben keine "
                                          "Mandatsreferenz erhalten:"),
                           this);
    lvKunden = Lesetabelle(this, {QStringLiteral("Konto"), QStringLiteral("Name"),
                                  QStringLiteral("Betrieb"), QStringLiteral("Kundennummer")});
    laMandatsdatum = new QLabel(this);
    laMandatsdatum->setWordWrap(true);
    laFehler = new QLabel(this);
    laFehler->setWordWrap(true);
    laFehler->setStyleSheet(QStringLiteral("color: red;"));
    // Layout order: unconverted, converted, customers without reference, date note, save errors.
    for (QWidget* w : std::initializer_list<QWidget*>{laNichtUmgewandelt, lvNichtUmgewandelt,
                                                      laUmgewandelt, lvUmgewandelt, laKunden,
                                                      lvKunden, laMandatsdatum, laFehler})
        layout->addWidget(w);
    layout->addWidget(fettesLabel(QStringLiteral("Hinweis:"), this));
    laHinweis = new QLabel(
        QStringLiteral("Vor erstmaliger Erstellung einer SEPA Datei für den Zahlungsverkehr, muss "
                       "jede genutzte Bankverbindung in den Stammdaten von Ihnen als richtig "
                       "bestätigt werden. Dieses Protokoll finden Sie anschließend im Menü "
                       "„Sonstiges“."),
        this);
    laHinweis->setWordWrap(true);
    layout->addWidget(laHinweis);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    btnDrucken = new QPushButton(QStringLiteral("drucken"), this);
    btnSchliessen = new QPushButton(QStringLiteral("schließen"), this);
    // Return closes the protocol, as before printing was offered.
    btnSchliessen->setDefault(true);
    knoepfe->addWidget(btnDrucken);
    knoepfe->addWidget(btnSchliessen);
    layout->addLayout(knoepfe);
    // Prints nichtUmgewandelt, that is, whatever the last fill method stored; before any fill that
    // list is empty. Converted connections and customers are not printed.
    Verbinden(btnDrucken, &QPushButton::clicked, this, [this] {
        TformBerichtsvorschau(
            SEPAInfoDrucken(
                nichtUmgewandelt,
                BerichtsrahmenDerSitzung(QStringLiteral("SEPA Umstellung"),
                                         {QStringLiteral("Fehlerhafte SEPA Bankverbindungen")})),
            this)
            .exec();
    });
    Verbinden(btnSchliessen, &QPushButton::clicked, this, &QDialog::accept);
}

// Fills every section from a fresh protocol and keeps the unconverted list for printing. The
// customer tables, the date note and the error label are hidden when their part of the protocol is
// empty or zero.
void TformSEPAUmstellungInfo::ProtokollZeigen(const tSEPAProtokoll& p) {
    nichtUmgewandelt = p.NichtUmgewandelt;
    verbindungenZeigen(lvNichtUmgewandelt, p.NichtUmgewandelt, true);
    verbindungenZeigen(lvUmgewandelt, p.Umgewandelt, false);
    lvKunden->setRowCount(0);
    for (const tSEPAKundeOhneMandat& k : p.KundenOhneMandatsreferenz)
        zeileAnfuegen(lvKunden, {QString::number(k.Konto), k.Bezeichnung, k.MNr, k.Kundennummer});
    lvKunden->resizeColumnsToContents();
    const bool kunden = !p.KundenOhneMandatsreferenz.empty();
    laKunden->setVisible(kunden);
    lvKunden->setVisible(kunden);
    // Example: MandatsdatumEingetragen 3 gives "Bei 3 Kunden ohne Datum …" with the protocol's
    // signature date. At 0 the text is cleared and the label hidden.
    laMandatsdatum->setText(
        p.MandatsdatumEingetragen == 0
            ? QString()
            : QStringLiteral("Bei %1 Kunden ohne Datum der Mandatsunterschrift wurde der %2 "
                             "eingetragen. Bitte tragen Sie das richtige Datum in den "
                             "Stammdaten ein, sobald es Ihnen vorliegt.")
                  .arg(p.MandatsdatumEingetragen)
                  .arg(DatumText(p.Mandatsunterschriftdatum)));
    laMandatsdatum->setVisible(p.MandatsdatumEingetragen > 0);
    // Each failed record text goes on its own line below the heading.
    laFehler->setText(p.Fehler.isEmpty()
                          ? QString()
                          : QStringLiteral("Folgende Sätze konnten nicht gespeichert werden:\n") +
                                p.Fehler.join(u'\n'));
    laFehler->setVisible(!p.Fehler.isEmpty());
}

// Shows only the stored unconverted connections, filled without the reason. The "Grund" column is
// also hidden, and all other sections are hidden.
void TformSEPAUmstellungInfo::GespeichertesZeigen(
    const std::vector<tSEPABankverbindung>& gespeichert) {
    setWindowTitle(QStringLiteral("SEPA-Umstellung (Protokoll)"));
    nichtUmgewandelt = gespeichert;
    verbindungenZeigen(lvNichtUmgewandelt, nichtUmgewandelt, false);
    // The hidden column is index 6, the position right after the six shared headers.
    lvNichtUmgewandelt->setColumnHidden(int(Verbindungsspalten.size()), true);
    for (QWidget* w : std::initializer_list<QWidget*>{laUmgewandelt, lvUmgewandelt, laKunden,
                                                      lvKunden, laMandatsdatum, laFehler})
        w->setVisible(false);
}

// The assistant's action lives on the start tab and is visible only while open items (OPOS) are on
// and the stored SEPA info is not yet converted. Its bool result is discarded. The protocol action
// has no visibility rule; protokollZeigen itself rejects the case where no conversion has
// happened.
void SEPAUmstellungRegistrieren(Seitenregister& r) {
    r.eintragen({.Aktion = QStringLiteral("acSEPAUmstellung"),
                 .Beschriftung = QStringLiteral("SEPA-Umstellung"),
                 .Hilfekapitel = QStringLiteral("sepaumstellung"),
                 .Karte = Registerkarte::Start,
                 .Ausfuehren = [](TDataModule1& dm,
                                  QWidget* fenster) { SEPAUmstellungAusfuehren(dm, fenster); },
                 .Sichtbar =
                     [](TDataModule1&) {
                         const tOptionen& o = Sitzung().Optionen;
                         return o.OPOS && !o.SEPAInfo.Umgestellt;
                     }});
    r.eintragen({.Aktion = QStringLiteral("acSEPAUmstellungProtokoll"),
                 .Beschriftung = QStringLiteral("SEPA-Umstellung (Protokoll)"),
                 .Hilfekapitel = QStringLiteral("sepaumstellung"),
                 .Karte = Registerkarte::Sonstiges,
                 .Ausfuehren = protokollZeigen});
}
