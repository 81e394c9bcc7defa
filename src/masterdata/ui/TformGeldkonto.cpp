/*
 * Shows a modal editor for a money area (cash box, bank or other booking area), either new or
 * loaded by ID, and saves it only when OK passes every check. The public entry points reset the
 * working copy `konto`, then `felderFuellen` pushes it into the widgets and `zeigen` runs the
 * dialog. `felderFuellen` in turn calls the show/enable handlers so the widget states match the
 * loaded values. Bank connections are edited in place inside `konto`, while every other field
 * lives only in its widget until `btnOKClick` validates the widgets. `btnOKClick` then copies
 * `konto`, overlays the widget values, hands the copy to `GeldkontoSpeichern` and adopts it only
 * after a successful save. `aenderbar` (no bookings yet) decides whether the account number,
 * activation month and opening balance may still change.
 */
#include "TformGeldkonto.h"

#include "Bankverbindungen.h"
#include "Belegmaske.h"
#include "Benutzeraktion.h"
#include "Benutzerrechte.h"
#include "DataModule.h"
#include "Feldlaengen.h"
#include "Firmendaten.h"
#include "Hilfe.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Text.h"
#include "TformAufteilungskontenAuswahl.h"
#include "TformBankverbindung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// Creates a line edit whose maximum length comes from the "Buchungsbereiche" column named by
// `feld`. When the looked-up length is zero or negative, Qt's default limit stays in place.
QLineEdit* textfeld(QWidget* eltern, const char* feld) {
    auto* e = new QLineEdit(eltern);
    if (const int n = Feldlaenge(QStringLiteral("daten"), QStringLiteral("Buchungsbereiche"),
                                 QString::fromLatin1(feld));
        n > 0)
        e->setMaxLength(n);
    return e;
}

// Gives the one-line summary shown beside each bank connection. An empty connection reads "keine
// Bankverbindung", and a checked one gets "(geprüft)" appended after the BIC.
QString verbindungsText(const tBankverbindung& v) {
    if (v.leer())
        return QStringLiteral("keine Bankverbindung");
    return QStringLiteral("IBAN: %1  BIC: %2%3")
        .arg(v.IBAN, v.BIC, v.Geprueft ? QStringLiteral("  (geprüft)") : QString());
}

} // namespace

// The three setup steps must run in this order. The layout and the signal wiring both dereference
// the widget pointers that `felderAnlegen` creates.
TformGeldkonto::TformGeldkonto(TDataModule1& dm, QWidget* parent) : QDialog(parent), dm(dm) {
    HilfekapitelSetzen(this, QStringLiteral("erfassungsbereiche"));
    felderAnlegen();
    layoutAufbauen();
    verbinden();
}

// Builds every widget once. The values are filled later by `felderFuellen`, so one dialog can be
// reused for both new and edited areas.
void TformGeldkonto::felderAnlegen() {
    laKonto = new QLabel(QStringLiteral("Konto:"), this);
    edKonto = new QLineEdit(this);
    // The validator allows 0 to 9 digits, so an empty field is accepted here. Whether the number
    // is valid is decided later by `KontoKorrekt` on OK.
    edKonto->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edKonto));
    laKontoHinweis = new QLabel(
        QStringLiteral(
            "Stimmen Sie bitte die Kontonummer mit Ihrem zuständigen Sachbearbeiter ab!"),
        this);
    edBezeichnung = textfeld(this, "Bezeichnung");
    cbAktiv = new QCheckBox(QStringLiteral("Konto aktiv"), this);
    // The twelve month names give indices 0 to 11. `felderFuellen` and `btnOKClick` convert
    // between these indices and calendar months by subtracting or adding 1.
    cbMonat = new QComboBox(this);
    cbMonat->addItems(Monatsnamen());
    edJahr = new QLineEdit(this);
    edJahr->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,4}")), edJahr));
    laSaldo = new QLabel(QStringLiteral("Saldo:"), this);
    edSaldo = new QLineEdit(this);
    // The item order matters: the stored value is the index plus 1, so "automatisch" is 1,
    // "schleppend" is 2 and "keine" is 3.
    cbBelegNrVergabe = new QComboBox(this);
    cbBelegNrVergabe->addItems({QStringLiteral("automatisch (+1)"), QStringLiteral("schleppend"),
                                QStringLiteral("keine (Erhöhung mit \"+\"-Taste)")});
    // Stored as the index plus 1 (1 = nie to 4 = pro Monat). A value of 0 means the choice was
    // disabled for the mask.
    cbNeuBeginnen = new QComboBox(this);
    cbNeuBeginnen->addItems({QStringLiteral("nie"), QStringLiteral("pro Kalenderjahr"),
                             QStringLiteral("pro Wirtschaftsjahr"), QStringLiteral("pro Monat")});
    // The combo is editable, so the listed masks are only suggestions. The typed text is limited
    // to the database column length when that length is positive.
    cbBelegMaske = new QComboBox(this);
    cbBelegMaske->setEditable(true);
    cbBelegMaske->addItems({QStringLiteral("ww_mm_"), QStringLiteral("wwww_mm_"),
                            QStringLiteral("ww/mm-"), QStringLiteral("wwww/mm-"),
                            QStringLiteral("jj_aa/bb_")});
    if (const int n = Feldlaenge(QStringLiteral("daten"), QStringLiteral("Buchungsbereiche"),
                                 QStringLiteral("BelegMaske"));
        n > 0)
        cbBelegMaske->lineEdit()->setMaxLength(n);
    laBeispiel = new QLabel(this);
    laMaskeHinweis = new QLabel(QStringLiteral("Stimmen Sie bitte den Aufbau der Belegnummern mit "
                                               "Ihrem zuständigen Sachbearbeiter ab!"),
                                this);
    cbKeinHinweis = new QCheckBox(
        QStringLiteral("Hinweis bei bereits vergebenen Belegnummern unterdrücken"), this);
    cbBelegMaskeAendern = new QCheckBox(QStringLiteral("Änderungen zulassen"), this);
    cbBNrAlsRNr = new QCheckBox(QStringLiteral("Belegnummer als Rechnungsnummer übernehmen"), this);
    laZVVerzeichnis = new QLabel(QStringLiteral("Zahlungsverzeichnis:"), this);
    edZVVerzeichnis = textfeld(this, "ZVVerzeichnis");
    btnZVVerzeichnis = new QPushButton(QStringLiteral("..."), this);
    gbBank = new QGroupBox(QStringLiteral("Bankverbindung"), this);
    laZahlung = new QLabel(gbBank);
    laAlternative = new QLabel(gbBank);
    // Each SEPA entry carries its enum value as item data. `felderFuellen` selects an entry by
    // that value through `findData`, so the display order can change freely.
    cbSEPAFormat = new QComboBox(gbBank);
    cbSEPAFormat->addItem(QStringLiteral("pain.001.001.09 / pain.008.001.08 (aktuelle Version)"),
                          int(SEPAFormat::GBIC_4));
    cbSEPAFormat->addItem(QStringLiteral("pain.001.002.03 / pain.008.002.02 (ältere Version)"),
                          int(SEPAFormat::DK_002));
    btnZahlungBearbeiten = new QPushButton(QStringLiteral("Bearbeiten"), gbBank);
    btnZahlungGeprueft = new QPushButton(QStringLiteral("Bankverb. geprüft"), gbBank);
    btnZahlungEntfernen = new QPushButton(QStringLiteral("Entfernen"), gbBank);
    btnAlternativeBearbeiten = new QPushButton(QStringLiteral("Bearbeiten"), gbBank);
    btnAlternativeGeprueft = new QPushButton(QStringLiteral("Bankverb. geprüft"), gbBank);
    btnAlternativeEntfernen = new QPushButton(QStringLiteral("Entfernen"), gbBank);
    btnAufteilungskonten = new QPushButton(QStringLiteral("Aufteilungskonten"), this);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnAbbrechen = new QPushButton(QStringLiteral("Abbrechen"), this);
}

// Bank rows sit inside `gbBank`, so hiding the group in `MaskeAnpassen` removes all bank controls
// together.
void TformGeldkonto::layoutAufbauen() {
    auto* form = new QFormLayout;
    form->addRow(laKonto, edKonto);
    form->addRow(QString(), laKontoHinweis);
    form->addRow(QStringLiteral("Bezeichnung:"), edBezeichnung);
    form->addRow(QString(), cbAktiv);
    auto* monat = new QHBoxLayout;
    monat->addWidget(cbMonat);
    monat->addWidget(edJahr);
    form->addRow(QStringLiteral("Aktivierung ab:"), monat);
    form->addRow(laSaldo, edSaldo);
    form->addRow(QStringLiteral("Belegnummernvergabe:"), cbBelegNrVergabe);
    form->addRow(QStringLiteral("Neu beginnen:"), cbNeuBeginnen);
    form->addRow(QStringLiteral("Belegnummernmaske:"), cbBelegMaske);
    form->addRow(QString(), laBeispiel);
    form->addRow(QString(), laMaskeHinweis);
    form->addRow(QString(), cbKeinHinweis);
    form->addRow(QString(), cbBelegMaskeAendern);
    form->addRow(QString(), cbBNrAlsRNr);
    auto* verzeichnis = new QHBoxLayout;
    verzeichnis->addWidget(edZVVerzeichnis);
    verzeichnis->addWidget(btnZVVerzeichnis);
    form->addRow(laZVVerzeichnis, verzeichnis);
    auto* bank = new QFormLayout(gbBank);
    const auto zeile = [](QLabel* text, QPushButton* a, QPushButton* b, QPushButton* c) {
        auto* l = new QHBoxLayout;
        // The description label gets stretch 1, so it takes any spare width and the three buttons
        // keep their natural size.
        l->addWidget(text, 1);
        l->addWidget(a);
        l->addWidget(b);
        l->addWidget(c);
        return l;
    };
    bank->addRow(QStringLiteral("Zahlungsverkehr:"),
                 zeile(laZahlung, btnZahlungBearbeiten, btnZahlungGeprueft, btnZahlungEntfernen));
    bank->addRow(QStringLiteral("Kontoauszugsimport:"),
                 zeile(laAlternative, btnAlternativeBearbeiten, btnAlternativeGeprueft,
                       btnAlternativeEntfernen));
    bank->addRow(QStringLiteral("SEPA-Format:"), cbSEPAFormat);
    auto* knoepfe = new QHBoxLayout;
    knoepfe->addWidget(btnAufteilungskonten);
    knoepfe->addStretch();
    knoepfe->addWidget(btnOK);
    knoepfe->addWidget(btnAbbrechen);
    auto* haupt = new QVBoxLayout(this);
    haupt->addLayout(form);
    haupt->addWidget(gbBank);
    haupt->addLayout(knoepfe);
}

// The bank lambdas pass `konto.Zahlung` or `konto.Alternative` by reference. Editing, checking or
// removing a connection therefore changes the working copy directly.
void TformGeldkonto::verbinden() {
    Verbinden(cbAktiv, &QCheckBox::toggled, this, [this] { aktivGeklickt(); });
    Verbinden(cbBelegMaske, &QComboBox::currentTextChanged, this, [this] { maskeGeaendert(); });
    Verbinden(cbBelegNrVergabe, &QComboBox::activated, this, [this] { vergabeGewaehlt(); });
    Verbinden(btnZVVerzeichnis, &QPushButton::clicked, this, [this] {
        // The chosen folder replaces the text only when the selection returns a value. A cancelled
        // selection leaves the field unchanged.
        if (const auto d = Benutzer().dateiWaehlen(Dateiauswahl::Ordner,
                                                   QStringLiteral("Wähle ein Verzeichnis aus:"),
                                                   edZVVerzeichnis->text(), {}))
            edZVVerzeichnis->setText(*d);
    });
    Verbinden(btnZahlungBearbeiten, &QPushButton::clicked, this,
              [this] { verbindungBearbeiten(konto.Zahlung, true); });
    Verbinden(btnAlternativeBearbeiten, &QPushButton::clicked, this,
              [this] { verbindungBearbeiten(konto.Alternative, false); });
    Verbinden(btnZahlungGeprueft, &QPushButton::clicked, this,
              [this] { verbindungGeprueft(konto.Zahlung); });
    Verbinden(btnAlternativeGeprueft, &QPushButton::clicked, this,
              [this] { verbindungGeprueft(konto.Alternative); });
    Verbinden(btnZahlungEntfernen, &QPushButton::clicked, this,
              [this] { verbindungEntfernen(konto.Zahlung); });
    Verbinden(btnAlternativeEntfernen, &QPushButton::clicked, this,
              [this] { verbindungEntfernen(konto.Alternative); });
    Verbinden(btnAufteilungskonten, &QPushButton::clicked, this, [this] {
        // Split accounts are keyed by the area's `BereichID`. The button is enabled only when that
        // ID is zero or greater.
        TformAufteilungskontenAuswahl dialog(this->dm, this);
        dialog.execute(konto.BereichID);
    });
    Verbinden(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    Verbinden(btnAbbrechen, &QPushButton::clicked, this, &QDialog::reject);
}

// Returns false at once when changes are not permitted. Otherwise it returns true only if the user
// pressed OK and the save succeeded.
bool TformGeldkonto::NeuesGeldkonto(int bereichsart) {
    if (!AenderungErlaubt())
        return false;
    konto = tGeldkonto();
    konto.Bereichsart = bereichsart;
    // A new area starts on day 1 of the current month with the default mask. `aenderbar` is true
    // because nothing can have been booked on it yet.
    konto.AnfangsMonat = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    konto.BelegMaske = QStringLiteral("ww_mm_");
    aenderbar = true;
    setWindowTitle(bereichsart == Bereichsart::Kasse  ? QStringLiteral("Neue Kasse")
                   : bereichsart == Bereichsart::Bank ? QStringLiteral("Neue Bank")
                                                      : QStringLiteral("Neues Geldkonto"));
    btnOK->setText(QStringLiteral("Anfügen"));
    felderFuellen();
    edKonto->setFocus();
    return zeigen();
}

// Returns false when changes are not permitted or the area cannot be loaded, and in both cases no
// dialog is shown.
bool TformGeldkonto::GeldkontoBearbeiten(int bereichId) {
    if (!AenderungErlaubt())
        return false;
    const std::optional<tGeldkonto> geladen = GeldkontoLaden(dm, bereichId);
    if (!geladen)
        return false;
    konto = *geladen;
    // Any existing booking freezes the account number, activation month and opening balance for
    // the rest of the dialog.
    aenderbar = !GeldkontoGebucht(dm.ADOConnection_Daten, bereichId);
    // A stored start month that is invalid falls back to day 1 of the current month.
    // `felderFuellen` needs a valid date for its month and year fields.
    if (!konto.AnfangsMonat.isValid())
        konto.AnfangsMonat = QDate(QDate::currentDate().year(), QDate::currentDate().month(), 1);
    setWindowTitle(QStringLiteral("Erfassungsbereich bearbeiten"));
    btnOK->setText(QStringLiteral("OK"));
    felderFuellen();
    btnAbbrechen->setFocus();
    return zeigen();
}

// `OKiDO` is reset before each run so a previous OK cannot leak into this result. Only
// `btnOKClick` sets it back to true, just before `accept`.
bool TformGeldkonto::zeigen() {
    OKiDO = false;
    exec();
    return OKiDO;
}

// Order matters throughout: the combos must be set before the handlers at the end run, because
// those handlers read the widget states and may override them.
void TformGeldkonto::felderFuellen() {
    edKonto->setText(konto.Konto > 0 ? QString::number(konto.Konto) : QString());
    edKonto->setEnabled(aenderbar);
    laKonto->setVisible(aenderbar);
    // When the area is frozen, the number still shows read-only if one exists, but its label and
    // hint are hidden.
    edKonto->setVisible(aenderbar || konto.Konto > 0);
    laKontoHinweis->setVisible(aenderbar);
    edBezeichnung->setText(konto.Bezeichnung);
    // A new area has no ID to hang split accounts on until it is saved.
    btnAufteilungskonten->setEnabled(konto.BereichID >= 0);
    // Stored values are clamped to 1..3 before conversion to an index. For example, 0 selects
    // index 0 and 7 selects index 2.
    cbBelegNrVergabe->setCurrentIndex(qBound(1, konto.BelegNrVergabe, 3) - 1);
    cbBelegMaske->setEditText(konto.BelegMaske);
    // Values 1..4 select index 0..3, and any other value selects "nie". Directly afterwards,
    // `maskeGeaendert` may still blank this choice if the mask does not allow it.
    cbNeuBeginnen->setCurrentIndex(konto.BelegNrNeuBeginnen >= 1 && konto.BelegNrNeuBeginnen <= 4
                                       ? konto.BelegNrNeuBeginnen - 1
                                       : 0);
    // Called explicitly because `setEditText` emits no change signal when the text is already the
    // same. Without this call the example and the restart choice could stay stale.
    maskeGeaendert();
    const bool geld = IstGeldbereich(konto.Bereichsart);
    // The duplicate-number hint can be suppressed only for money areas. For other kinds the box
    // always starts unchecked.
    cbKeinHinweis->setChecked(geld && konto.KeinHinweisDoppelteBNr);
    cbBelegMaskeAendern->setChecked(konto.BelegMaskeAendern);
    cbBNrAlsRNr->setChecked(konto.BNrAlsRNr);
    edZVVerzeichnis->setText(konto.ZVVerzeichnis);
    cbSEPAFormat->setCurrentIndex(cbSEPAFormat->findData(int(konto.SEPAFormat)));
    // `AnfangsMonat` is always valid here, so `month() - 1` lies in 0..11.
    cbMonat->setCurrentIndex(konto.AnfangsMonat.month() - 1);
    edJahr->setText(QString::number(konto.AnfangsMonat.year()));
    edSaldo->setText(BetragText(konto.AnfangsSaldo));
    cbAktiv->setChecked(konto.Aktiv);
    MaskeAnpassen();
    vergabeGewaehlt();
    aktivGeklickt();
    verbindungenZeigen();
}

// Shows or hides sections by area kind, session mode and user rights, then shrinks the dialog to
// fit the rows that remain.
void TformGeldkonto::MaskeAnpassen() {
    const int art = konto.Bereichsart;
    const bool geld = IstGeldbereich(art);
    gbBank->setVisible(art == Bereichsart::Bank);
    laZVVerzeichnis->setVisible(!Sitzung().Optionen.Online);
    edZVVerzeichnis->setVisible(!Sitzung().Optionen.Online);
    btnZVVerzeichnis->setVisible(!Sitzung().Optionen.Online);
    cbBNrAlsRNr->setVisible(art == Bereichsart::Rechnungsausgang);
    // The opening balance is offered only for money areas, and only to users below
    // `StatusBenutzer` or users holding the balance right.
    const bool saldo = geld && (Sitzung().UserStatus < StatusBenutzer ||
                                HatRecht(dm.ADOConnection_Bereich, Rechte::Geldkontensalden));
    laSaldo->setVisible(saldo);
    edSaldo->setVisible(saldo);
    adjustSize();
}

// Start month, year and balance are editable only when the area is active and still unbooked.
void TformGeldkonto::aktivGeklickt() {
    const bool frei = cbAktiv->isChecked() && aenderbar;
    cbMonat->setEnabled(frei);
    edJahr->setEnabled(frei);
    edSaldo->setEnabled(frei);
    laSaldo->setEnabled(frei);
}

// Renders a sample receipt number from the current session period with the counter set to 1. For
// mask "ww_mm_", the label reads "Beispiel: " followed by the resolved mask and then "1".
void TformGeldkonto::maskeGeaendert() {
    const QString maske = cbBelegMaske->currentText();
    laBeispiel->setText(QStringLiteral("Beispiel: ") +
                        BelegMaskeAufloesen(Sitzung().Jahr, Sitzung().Monat, 0, 0, maske,
                                            Sitzung().Firma.WirtschaftsBeginn) +
                        QStringLiteral("1"));
    // The hint stays hidden only for the default mask, compared case-insensitively.
    laMaskeHinweis->setVisible(maske.toUpper() != QStringLiteral("WW_MM_"));
    const bool waehlbar = NeubeginnWaehlbar(maske);
    // A mask that cannot restart blanks the choice. When the mask becomes eligible again and the
    // combo was disabled and blank, the choice returns to "nie". The check reads the old enabled
    // state, so it must come before `setEnabled`.
    if (!waehlbar)
        cbNeuBeginnen->setCurrentIndex(-1);
    else if (!cbNeuBeginnen->isEnabled() && cbNeuBeginnen->currentIndex() < 0)
        cbNeuBeginnen->setCurrentIndex(0);
    cbNeuBeginnen->setEnabled(waehlbar);
}

// Index 1 is "schleppend". In that case the duplicate-number hint is forced off and locked.
// Otherwise the box is enabled only for money areas and keeps its current check state.
void TformGeldkonto::vergabeGewaehlt() {
    const bool geld = IstGeldbereich(konto.Bereichsart);
    // Trailing numbers repeat by design, so the duplicate warning would only disturb.
    if (cbBelegNrVergabe->currentIndex() == 1) {
        cbKeinHinweis->setChecked(true);
        cbKeinHinweis->setEnabled(false);
    } else {
        cbKeinHinweis->setEnabled(geld);
    }
}

void TformGeldkonto::verbindungenZeigen() {
    laZahlung->setText(verbindungsText(konto.Zahlung));
    laAlternative->setText(verbindungsText(konto.Alternative));
}

// The bank dialog edits `v` in place. A cancel returns before anything else changes.
void TformGeldkonto::verbindungBearbeiten(tBankverbindung& v, bool zahlung) {
    TformBankverbindung dialog(dm, this);
    if (!dialog.BankverbindungBearbeiten(v, false, false))
        return;
    // Only the payment connection fills an empty area name, using the bank name found for its bank
    // code. A name the user already typed is kept.
    if (zahlung && edBezeichnung->text().trimmed().isEmpty())
        edBezeichnung->setText(BanknameZurBLZ(dm.ADOConnection_Stamm, v.Bankleitzahl));
    verbindungenZeigen();
}

// A connection without an IBAN cannot be marked as checked. The user gets a message and the flag
// stays unchanged.
void TformGeldkonto::verbindungGeprueft(tBankverbindung& v) {
    if (v.IBAN.trimmed().isEmpty()) {
        Benutzer().information(
            QStringLiteral("Nur Bankverbindung mit einer IBAN können auf geprüft gesetzt werden!"));
        return;
    }
    v.Geprueft = true;
    verbindungenZeigen();
}

// Removal resets the connection to a default-constructed value, which `verbindungsText` then shows
// as "keine Bankverbindung".
void TformGeldkonto::verbindungEntfernen(tBankverbindung& v) {
    if (Benutzer().frage(Meldungsart::Warnung,
                         QStringLiteral("Möchten Sie die Bankverbindung wirklich entfernen?"),
                         Knoepfe::JaNein) != Antwort::Ja)
        return;
    v = tBankverbindung();
    verbindungenZeigen();
}

// Checks run in a fixed order, and the first failure focuses its field and keeps the dialog open.
// `konto` is replaced only after `GeldkontoSpeichern` succeeds.
void TformGeldkonto::btnOKClick() {
    const auto fehler = [](QWidget* feld, Meldungsart art, const QString& text) {
        Benutzer().frage(art, text, Knoepfe::Ok);
        feld->setFocus();
    };
    // The account number is checked only while it can be edited. No message is raised here, so the
    // check call itself is responsible for telling the user what is wrong.
    if (edKonto->isVisible() && edKonto->isEnabled() &&
        !KontoKorrekt(dm, Sitzung().Kontenbereiche, konto.Bereichsart, konto.BereichID,
                      edKonto->text())) {
        edKonto->setFocus();
        return;
    }
    if (edBezeichnung->text().trimmed().isEmpty()) {
        fehler(edBezeichnung, Meldungsart::Information,
               QStringLiteral("Geben Sie bitte eine Bezeichnung ein!"));
        return;
    }
    // The start row is written from these fields whether or not the area is active.
    const QString jahrText = edJahr->text().trimmed();
    // A non-integer or empty year gives an invalid date. Year 1899 is rejected by the lower bound
    // even though it forms a valid date.
    const QDate anfang =
        IstGanzzahl(jahrText) ? QDate(jahrText.toInt(), cbMonat->currentIndex() + 1, 1) : QDate();
    if (!anfang.isValid() || anfang.year() < 1900) {
        fehler(edJahr, Meldungsart::Fehler, QStringLiteral("Ungültiges Datum!"));
        return;
    }
    // Applies only to an active area whose start is still editable. A start month earlier than the
    // business's recording start is refused.
    if (edJahr->isEnabled() && cbAktiv->isChecked() && Sitzung().Firma.ErfassungsBeginn > anfang) {
        fehler(cbMonat, Meldungsart::Fehler,
               QStringLiteral("Der erste Buchungsmonat dieses Geldkontos kann nicht vor dem\r"
                              "Erfassungsbeginn des Betriebes liegen!"));
        return;
    }
    // An empty balance counts as zero. Text that cannot be parsed yields no value and is reported
    // as "Ungültiger Saldo".
    const std::optional<Betrag> saldo = edSaldo->text().trimmed().isEmpty()
                                            ? std::optional<Betrag>(Betrag())
                                            : BetragAusText(edSaldo->text());
    if (saldo && !BetragImRahmen(*saldo)) {
        fehler(edSaldo, Meldungsart::Fehler, BetragZuGrossText());
        return;
    }
    // An active cash box may not start negative. For example, -0,01 gives `cent()` of -1 and is
    // rejected.
    if (!saldo ||
        (cbAktiv->isChecked() && konto.Bereichsart == Bereichsart::Kasse && saldo->cent() < 0)) {
        fehler(edSaldo, Meldungsart::Fehler, QStringLiteral("Ungültiger Saldo!"));
        return;
    }
    const QString maske = cbBelegMaske->currentText();
    // A mask ending in a digit is refused. For example, "ww_mm_1" fails, while "ww_mm_" passes.
    if (!maske.isEmpty() && maske.back().isDigit()) {
        fehler(cbBelegMaske, Meldungsart::Information,
               QStringLiteral("Am Ende der Belegnummernmaske darf keine Zahl stehen!"));
        return;
    }
    if (cbBelegNrVergabe->currentIndex() < 0) {
        fehler(cbBelegNrVergabe, Meldungsart::Information,
               QStringLiteral("Wählen Sie bitte eine Art der Belegnummernvergabe aus!"));
        return;
    }
    if (cbNeuBeginnen->isEnabled() && cbNeuBeginnen->currentIndex() < 0) {
        fehler(cbNeuBeginnen, Meldungsart::Information,
               QStringLiteral("Wählen Sie bitte aus, wann die Belegnummernvergabe neu beginnen "
                              "soll!"));
        return;
    }
    // Starts from `konto` so that the bank connections and IDs edited elsewhere are carried into
    // the save.
    tGeldkonto g = konto;
    // A frozen area keeps its stored number. An empty editable field becomes 0 through
    // `toLongLong`.
    if (edKonto->isEnabled())
        g.Konto = edKonto->text().trimmed().toLongLong();
    g.Bezeichnung = edBezeichnung->text().trimmed();
    g.Aktiv = cbAktiv->isChecked();
    g.BelegNrVergabe = cbBelegNrVergabe->currentIndex() + 1;
    g.BelegNrNeuBeginnen = cbNeuBeginnen->isEnabled() ? cbNeuBeginnen->currentIndex() + 1 : 0;
    g.BelegMaske = maske;
    g.ZVVerzeichnis = edZVVerzeichnis->text();
    g.SEPAFormat = SEPAFormatAusZahl(cbSEPAFormat->currentData().toLongLong());
    g.KeinHinweisDoppelteBNr = cbKeinHinweis->isChecked();
    g.BelegMaskeAendern = cbBelegMaskeAendern->isChecked();
    // The flag is saved only for outgoing-invoice areas, whatever the hidden checkbox shows.
    g.BNrAlsRNr = konto.Bereichsart == Bereichsart::Rechnungsausgang && cbBNrAlsRNr->isChecked();
    g.AnfangsMonat = anfang;
    g.AnfangsSaldo = *saldo;
    // When the save fails, the dialog stays open and `konto` keeps its earlier state.
    if (!GeldkontoSpeichern(dm, g, aenderbar))
        return;
    konto = g;
    OKiDO = true;
    accept();
}
