/*
 * Edits one text key in the archive database, either a new one via NeuerTexschluessel or an
 * existing one via TexschluesselBearbeiten. Both first check AenderungErlaubt, reset the form with
 * MaskeLeeren, fill it, and then call zeigen. zeigen refills the tax list, runs the dialog modally
 * and returns OKiDO. btnOKClick validates the form, builds a tTextschluessel and saves it; only a
 * successful save sets OKiDO and accepts. geladeneSteuer carries the wanted tax key into
 * steuerlisteFuellen, which runs only inside zeigen, so it must be set before that call.
 */
#include "TformTextschluessel.h"

#include "Benutzeraktion.h"
#include "Benutzerrechte.h"
#include "DataModule.h"
#include "Feldlaengen.h"
#include "Hilfe.h"
#include "Konten.h"
#include "Kontenbereiche.h"
#include "Pfade.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Textschluessel.h"
#include "TformKontoauswahl.h"
#include "TformPlatzhalter.h"
#include "TfrmAufteilungskontenAuswahl.h"
#include "Uhr.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Red border for a field with an error. It is removed by setting an empty style sheet in
// MaskeLeeren and at the start of btnOKClick.
const QString Rahmen = QStringLiteral("border: 1px solid red;");

// Decides by the session's account ranges; it controls whether the account is editable and whether
// the master text is offered.
bool istSachkonto(qint64 konto) {
    return KontoImKontenbereich(Sitzung().Kontenbereiche, konto, Kontenbereich::Sachkonten);
}

} // namespace

TformTextschluessel::TformTextschluessel(TDataModule1& dm_, QWidget* eltern)
    : QDialog(eltern), dm(dm_) {
    HilfekapitelSetzen(this, QStringLiteral("textschluessel"));
    resize(600, 560);
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    edTSName = new QLineEdit(this);
    const int laenge = Feldlaenge(QStringLiteral("archiv"), QStringLiteral("Textschluessel"),
                                  QStringLiteral("TSName"));
    // Uses the database field length, falling back to 50 when the lookup gives 0 or less.
    edTSName->setMaxLength(laenge > 0 ? laenge : 50);
    form->addRow(QStringLiteral("Textschlüssel:"), edTSName);
    cbBuchungsseite = new QComboBox(this);
    cbBuchungsseite->addItems({QStringLiteral("< nicht vorbelegt >"), QStringLiteral("Einnahme"),
                               QStringLiteral("Ausgabe")});
    form->addRow(QStringLiteral("Erfassungsseite:"), cbBuchungsseite);
    cbSteuer = new QComboBox(this);
    form->addRow(QStringLiteral("Steuer:"), cbSteuer);
    edBetrag = new QLineEdit(this);
    form->addRow(QStringLiteral("Betrag:"), edBetrag);
    auto* kontoZeile = new QHBoxLayout;
    edKonto = new QLineEdit(this);
    // Digits only, and empty is accepted; toLongLong then gives 0, which means "no account".
    edKonto->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edKonto));
    btnKonto = new QPushButton(QStringLiteral("..."), this);
    kontoZeile->addWidget(edKonto);
    kontoZeile->addWidget(btnKonto);
    form->addRow(QStringLiteral("Konto:"), kontoZeile);
    rbBuchungstextStamm = new QRadioButton(QStringLiteral("Stammtext:"), this);
    laStammtext = new QLabel(this);
    form->addRow(rbBuchungstextStamm, laStammtext);
    rbBuchungstextIndividuell = new QRadioButton(QStringLiteral("Indiv. Text:"), this);
    edBuchungstextIndividuell = new QLineEdit(this);
    btnPlatzhalter = new QPushButton(QStringLiteral("..."), this);
    btnPlatzhalter->setToolTip(QStringLiteral("Platzhalter einfügen"));
    auto* textZeile = new QHBoxLayout;
    textZeile->addWidget(edBuchungstextIndividuell);
    textZeile->addWidget(btnPlatzhalter);
    form->addRow(rbBuchungstextIndividuell, textZeile);
    chkFilialuebergreifend = new QCheckBox(QStringLiteral("filialübergreifend"), this);
    form->addRow(QString(), chkFilialuebergreifend);
    layout->addLayout(form);
    frmAufteilungskonten = new TfrmAufteilungskontenAuswahl(dm, this);
    layout->addWidget(frmAufteilungskonten);
    laTSAnlageFehler = new QLabel(this);
    laTSAnlageFehler->setStyleSheet(QStringLiteral("color: red;"));
    layout->addWidget(laTSAnlageFehler);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addStretch();
    btnOK = new QPushButton(this);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
    knoepfe->addWidget(btnOK);
    knoepfe->addWidget(btnAbbrechen);
    layout->addLayout(knoepfe);

    Verbinden(btnOK, &QPushButton::clicked, this, &TformTextschluessel::btnOKClick);
    Verbinden(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
    Verbinden(edTSName, &QLineEdit::editingFinished, this, &TformTextschluessel::edTSNameExit);
    // textEdited fires only for user typing, not for setText. Loading or proposing an account
    // therefore does not overwrite the individual text through edKontoPropertiesChange.
    Verbinden(edKonto, &QLineEdit::textEdited, this, &TformTextschluessel::edKontoPropertiesChange);
    Verbinden(btnKonto, &QPushButton::clicked, this,
              &TformTextschluessel::edKontoPropertiesButtonClick);
    // Choosing the individual text enables its field and the placeholder button together; choosing
    // the master text disables both.
    Verbinden(rbBuchungstextIndividuell, &QRadioButton::toggled, edBuchungstextIndividuell,
              &QLineEdit::setEnabled);
    Verbinden(rbBuchungstextIndividuell, &QRadioButton::toggled, btnPlatzhalter,
              &QPushButton::setEnabled);
    Verbinden(btnPlatzhalter, &QPushButton::clicked, this,
              &TformTextschluessel::platzhalterEinfuegen);
}

// An empty result means the picker was cancelled, and the text stays untouched.
void TformTextschluessel::platzhalterEinfuegen() {
    TformPlatzhalter auswahl(this);
    const QString platzhalter = auswahl.GetPlatzhalter();
    if (platzhalter.isEmpty())
        return;
    QLineEdit* e = edBuchungstextIndividuell;
    // The proposed account name arrives selected; the placeholder goes behind it, not over it.
    if (e->selectionStart() == 0 && e->selectedText() == e->text())
        e->end(false);
    // QLineEdit::insert replaces any remaining selection. Example: "Miete" fully selected: the
    // cursor moves to the end first, giving "Miete" followed by the placeholder.
    e->insert(platzhalter);
    e->setFocus();
}

// Clears errors, borders and the editable fields. Filialübergreifend, the radio buttons and the
// tax selection are not reset here; the callers and steuerlisteFuellen set those afterwards.
void TformTextschluessel::MaskeLeeren() {
    laTSAnlageFehler->hide();
    for (QWidget* w : std::initializer_list<QWidget*>{edTSName, cbBuchungsseite, cbSteuer, edKonto})
        w->setStyleSheet(QString());
    edTSName->clear();
    edBuchungstextIndividuell->clear();
    edBetrag->setText(BetragText(Betrag()));
    cbBuchungsseite->setCurrentIndex(0);
    edKonto->clear();
    laStammtext->clear();
    frmAufteilungskonten->grdKonten->clear();
    frmAufteilungskonten->chkArchivAufteilungskonten->setChecked(true);
    frmAufteilungskonten->ErstesKontoRegel(0, false);
}

// Reloads the tax keys for the effective chart of accounts as of today. It selects the entry whose
// first space-separated word equals geladeneSteuer, and the last match wins. Example:
// geladeneSteuer "9" selects "9 …". With no match the index stays -1 and OK reports "Ungültige
// Steuer!". Each refill also discards a tax the user picked by hand.
void TformTextschluessel::steuerlisteFuellen() {
    cbSteuer->clear();
    cbSteuer->addItems(SteuerschluesselEintraege(
        dm.ADOConnection_Stamm, WirksamerKontenplan(Sitzung().Firma.Kontenplan), Heute()));
    cbSteuer->setCurrentIndex(-1);
    for (int i = 0; i < cbSteuer->count(); ++i)
        if (cbSteuer->itemText(i).section(QLatin1Char(' '), 0, 0) == geladeneSteuer.trimmed())
            cbSteuer->setCurrentIndex(i);
}

// OKiDO is reset before exec and the exec result is ignored; only a successful save in btnOKClick
// makes this return true.
bool TformTextschluessel::zeigen() {
    steuerlisteFuellen();
    edTSName->setFocus();
    OKiDO = false;
    exec();
    return OKiDO;
}

// Defaults: tax "0", an empty side. Supplier accounts get side "Einnahme" and tax "9", customer
// accounts tax "3". A given account is locked and its name shown, while konto 0 leaves the account
// field editable and shows "0". The master-text option is hidden, so a new key always starts with
// the individual text.
bool TformTextschluessel::NeuerTexschluessel(const QString& tsName, const QString& buchungstext,
                                             qint64 konto) {
    if (!AenderungErlaubt())
        return false;
    ID = -1;
    TSNeu = true;
    geladeneSteuer = QStringLiteral("0");
    setWindowTitle(QStringLiteral("Neuer Textschlüssel"));
    btnOK->setText(QStringLiteral("Anfügen"));
    btnAbbrechen->show();
    MaskeLeeren();
    edTSName->setText(tsName);
    chkFilialuebergreifend->setChecked(true);
    const int art = KontoArtErmitteln(konto);
    if (art == KontoArt::Lieferant || art == KontoArt::LieferantKosten) {
        cbBuchungsseite->setCurrentIndex(1);
        geladeneSteuer = QStringLiteral("9");
    } else if (art == KontoArt::Kunde) {
        geladeneSteuer = QStringLiteral("3");
    }
    edBuchungstextIndividuell->setText(buchungstext);
    edKonto->setText(QString::number(konto));
    edKonto->setEnabled(konto == 0);
    btnKonto->setEnabled(konto == 0);
    if (konto != 0)
        laStammtext->setText(KontoBezeichnung(dm.ADOConnection_Archiv, Sitzung().MNr, konto));
    frmAufteilungskonten->ErstesKontoRegel(konto, false);
    rbBuchungstextStamm->hide();
    laStammtext->hide();
    rbBuchungstextIndividuell->setChecked(true);
    return zeigen();
}

// Fills the form from the stored key. False when no key of that name is read, and the dialog is
// then not shown.
bool TformTextschluessel::TextschluesselLaden(const QString& tsName) {
    const std::optional<tTextschluessel> ts = TextschluesselLesen(dm.ADOConnection_Archiv, tsName);
    if (!ts)
        return false;
    ID = ts->ID;
    edTSName->setText(ts->TSName);
    const QString seite = ts->Buchungsseite;
    // "E" maps to 1 and "A" to 2, empty maps to 0, and any other value to -1, which OK later
    // rejects as an invalid side.
    cbBuchungsseite->setCurrentIndex(seite == QStringLiteral("E")   ? 1
                                     : seite == QStringLiteral("A") ? 2
                                     : seite.isEmpty()              ? 0
                                                                    : -1);
    geladeneSteuer = ts->Steuer;
    edBetrag->setText(BetragText(ts->Betrag));
    edKonto->setText(QString::number(ts->Konto));
    chkFilialuebergreifend->setChecked(ts->Oeffentlich);
    edBuchungstextIndividuell->setText(ts->Buchungstext);
    const auto person = PersonenkontoLaden(dm.ADOConnection_Archiv, Sitzung().MNr, ts->Konto);
    laStammtext->setText(person ? person->Bezeichnung : QString());
    const bool sachkonto = istSachkonto(ts->Konto);
    rbBuchungstextStamm->setVisible(!sachkonto);
    laStammtext->setVisible(!sachkonto);
    if (ts->Buchungstext.isEmpty())
        rbBuchungstextStamm->setChecked(true);
    else
        rbBuchungstextIndividuell->setChecked(true);
    // Set explicitly because toggled does not fire when the radio already had this state, so the
    // connected enabling would not run.
    edBuchungstextIndividuell->setEnabled(rbBuchungstextIndividuell->isChecked());
    btnPlatzhalter->setEnabled(rbBuchungstextIndividuell->isChecked());
    frmAufteilungskonten->AufteilungskontenLadenTS(*ts);
    // Only ledger (Sachkonto) accounts stay editable; for personal accounts the account is fixed.
    edKonto->setEnabled(sachkonto);
    btnKonto->setEnabled(sachkonto);
    return true;
}

// A blank name returns false without showing anything. With nurSchliessen the button reads
// "Schließen" and cancel is hidden, but the button still runs the full validation and save of
// btnOKClick.
bool TformTextschluessel::TexschluesselBearbeiten(const QString& tsName, bool nurSchliessen) {
    if (!AenderungErlaubt())
        return false;
    if (tsName.trimmed().isEmpty())
        return false;
    TSNeu = false;
    setWindowTitle(QStringLiteral("Textschlüssel bearbeiten"));
    btnOK->setText(nurSchliessen ? QStringLiteral("Schließen") : QStringLiteral("OK"));
    btnAbbrechen->setVisible(!nurSchliessen);
    MaskeLeeren();
    if (!TextschluesselLaden(tsName))
        return false;
    return zeigen();
}

// There is one error line, so each call replaces the earlier text; a null field shows the text
// without marking any field.
void TformTextschluessel::fehlerZeigen(QWidget* feld, const QString& text) {
    laTSAnlageFehler->setText(text);
    laTSAnlageFehler->show();
    if (feld)
        feld->setStyleSheet(Rahmen);
}

// Only a warning when leaving the name field. It neither marks the field nor blocks anything;
// btnOKClick checks again.
void TformTextschluessel::edTSNameExit() {
    if (TextschluesselNameVergeben(dm.ADOConnection_Archiv, edTSName->text(), ID))
        fehlerZeigen(nullptr, QStringLiteral("Dieser Textschlüsselname ist bereits vergeben!"));
}

// Runs on every keystroke in edKonto. Example: typing "1200" looks up 1, 12, 120 and 1200, each
// time overwriting both the master text and the individual text.
void TformTextschluessel::edKontoPropertiesChange() {
    const QString name =
        KontoBezeichnung(dm.ADOConnection_Archiv, Sitzung().MNr, edKonto->text().toLongLong());
    laStammtext->setText(name);
    edBuchungstextIndividuell->setText(name);
    // Selected, so that typing replaces the proposal instead of doubling it.
    edBuchungstextIndividuell->selectAll();
}

// The chooser offers ledger, supplier, supplier-cost and customer accounts. Cancelling changes
// nothing; a choice sets the name texts and refills the tax list.
void TformTextschluessel::edKontoPropertiesButtonClick() {
    const auto konto =
        TformKontoauswahl::KontoWaehlen(dm,
                                        Kontoauswahl::Sachkonten | Kontoauswahl::Lieferanten |
                                            Kontoauswahl::LieferantenKosten | Kontoauswahl::Kunden,
                                        this);
    if (!konto)
        return;
    edKonto->setText(QString::number(*konto));
    edKontoPropertiesChange();
    steuerlisteFuellen();
}

// A taken name stops at once. The remaining field checks all run, so several fields can be marked
// while the error line shows the last message.
void TformTextschluessel::btnOKClick() {
    for (QWidget* w : std::initializer_list<QWidget*>{edTSName, cbBuchungsseite, cbSteuer, edKonto})
        w->setStyleSheet(QString());
    laTSAnlageFehler->hide();
    const QString vergeben = QStringLiteral("Dieser Textschlüsselname ist bereits vergeben!");
    Datenbank& archiv = dm.ADOConnection_Archiv;
    const QString name = edTSName->text();
    if (TextschluesselNameVergeben(archiv, name, ID)) {
        fehlerZeigen(edTSName, vergeben);
        edTSName->setFocus();
        edTSName->selectAll();
        return;
    }
    // Every check below runs; the last failing one leaves its text in the error line.
    bool fehler = false;
    if (!TSNameZeichenErlaubt(name)) {
        fehlerZeigen(edTSName,
                     QStringLiteral("Folgdende Zeichen sind nicht erlaubt: + - ? * % \""));
        fehler = true;
    }
    if (name.trimmed().isEmpty()) {
        fehlerZeigen(edTSName, QStringLiteral("Geben Sie bitte einen Textschlüsselnamen ein!"));
        edTSName->setFocus();
        fehler = true;
    }
    if (cbBuchungsseite->currentIndex() < 0) {
        fehlerZeigen(cbBuchungsseite, QStringLiteral("Ungültige Erfassungsseite!"));
        cbBuchungsseite->setFocus();
        fehler = true;
    }
    if (cbSteuer->currentIndex() < 0) {
        fehlerZeigen(cbSteuer, QStringLiteral("Ungültige Steuer!"));
        cbSteuer->setFocus();
        fehler = true;
    }
    const std::optional<Betrag> betrag = BetragAusText(edBetrag->text());
    if (!betrag) {
        fehlerZeigen(edBetrag, QStringLiteral("Ungültiger Betrag!"));
        fehler = true;
    } else if (!BetragImRahmen(*betrag)) {
        fehlerZeigen(edBetrag, BetragZuGrossText());
        fehler = true;
    }
    if (fehler)
        return;

    tTextschluessel ts;
    ts.ID = ID;
    ts.TSName = name.trimmed();
    ts.Betrag = *betrag;
    ts.Konto = edKonto->text().toLongLong();
    // The tax key stored is the first word of the selected entry, mirroring how steuerlisteFuellen
    // matches it.
    ts.Steuer = cbSteuer->currentText().section(QLatin1Char(' '), 0, 0).trimmed();
    // Index 0 ("nicht vorbelegt") is stored as an empty side.
    ts.Buchungsseite = cbBuchungsseite->currentIndex() == 1   ? QStringLiteral("E")
                       : cbBuchungsseite->currentIndex() == 2 ? QStringLiteral("A")
                                                              : QString();
    // A key without account is allowed; a named account must exist for this business.
    if (ts.Konto != 0 && !KontoVorhanden(archiv, Sitzung().MNr, ts.Konto)) {
        fehlerZeigen(edKonto, QStringLiteral("Das Konto ist nicht vorhanden!"));
        return;
    }
    // With the master text chosen, Buchungstext stays empty, and on reload an empty text selects
    // the master text again.
    if (rbBuchungstextIndividuell->isChecked())
        ts.Buchungstext = edBuchungstextIndividuell->text();
    ts.Aufteilungskonten = frmAufteilungskonten->Konten();
    // For a supplier-cost account without split accounts, any answer other than "Nein" opens the
    // account choice and skips the save. "Nein" saves without split accounts.
    if (ts.Aufteilungskonten.empty() && KontoArtErmitteln(ts.Konto) == KontoArt::LieferantKosten &&
        Benutzer().frage(Meldungsart::Warnung,
                         QStringLiteral("Sie haben dem Textschlüssel für das Lieferantenkonto noch "
                                        "kein Kostenkonto hinterlegt!\r\rMöchten Sie dem "
                                        "Textschlüssel noch ein Kostenkonten zuweisen?"),
                         Knoepfe::JaNein) != Antwort::Nein) {
        frmAufteilungskonten->NeuesKontoWaehlen();
        return;
    }
    ts.Oeffentlich = chkFilialuebergreifend->isChecked();
    // A non-empty message from the restriction check blocks the save and is shown as a general
    // error.
    const QString beschraenkung = TextschluesselBeschraenkenPruefen(dm, ID, ts.Oeffentlich);
    if (!beschraenkung.isEmpty()) {
        fehlerZeigen(nullptr, beschraenkung);
        return;
    }
    ts.ArchivAufteilungsKontenAusblenden =
        !frmAufteilungskonten->chkArchivAufteilungskonten->isChecked();
    ts.ErstesAufteilungskontoHauptkonto =
        frmAufteilungskonten->chkErstesKontoHauptkonto->isChecked();
    // A failed save is reported as a taken name, with focus and selection on the name field.
    if (!TextschluesselSpeichern(archiv, Sitzung().MNr, ts, !TSNeu, true)) {
        fehlerZeigen(edTSName, vergeben);
        edTSName->setFocus();
        edTSName->selectAll();
        return;
    }
    // ID is read back from ts after the save call, so a caller of a new key sees the value it
    // holds then. OKiDO makes zeigen return true.
    ID = ts.ID;
    OKiDO = true;
    accept();
}
