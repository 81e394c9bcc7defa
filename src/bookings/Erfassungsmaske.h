#pragma once

#include "Buchung.h"
#include "Buchungsbereiche.h"
#include "Textschluessel.h"

#include <QString>
#include <utility>
#include <vector>

class TDataModule1;
struct tKontoZVDaten;

// Columns of the booking line.
namespace Spalte {
inline constexpr int Datum = 0;
inline constexpr int TS = 1;
inline constexpr int Konto = 2;
inline constexpr int GKonto = 3;
inline constexpr int Betrag = 4;
inline constexpr int Seite = 5;
inline constexpr int Steuer = 6;
inline constexpr int Praefix = 7;
inline constexpr int Nummer = 8;
inline constexpr int Text = 9;
inline constexpr int Anzahl = 10;
} // namespace Spalte

struct tSpaltenDaten {
    QString Bezeichnung;
    int Breite = 0;
    bool Rechts = false;
};

// Header text and width of each column of the booking line.
const tSpaltenDaten& BuchungsZeilenDaten(int spalte);

// The rules of the entry mask without its widgets: the booking line's cells, which of them may
// be entered, where the cursor stands, the checks when it leaves a cell, the keys, the split
// list and saving through the booking check. The frame shows this state and hands every key
// and move to it.
class tErfassungsmaske {
public:
    explicit tErfassungsmaske(TDataModule1& dm);

    // The state the booking check and save read; Spalten are the cells of the line.
    tMaskenZustand Z;
    bool Aktiv[Spalte::Anzahl] = {};
    int Cursor = Spalte::TS;
    QString Fehler;
    // Which field of the payment page the last failed check points to (Pruefcode), or
    // Pruefcode::Buchungszeile for the line.
    int FehlerFeld = Pruefcode::Buchungszeile;
    QString AktTS;
    bool NoReturnNext = false;
    bool ZusatzTextGezeigt = false;
    // The note of a counter account shown once per booking.
    QString Zusatztext;
    // The tax keys offered for the line's accounts (key, description).
    std::vector<std::pair<QString, QString>> Steuerliste;
    // The text-key list and the selected row (-1 none).
    std::vector<tTextschluesselZeile> TSListe;
    int TSIndex = -1;

    const tBuchungsbereich& Bereich() const { return bereich; }
    bool BereichOffen() const { return bereich.BereichID > 0; }
    // The kind whose rules the line follows: in "Erfassungen klären" the loaded booking's area.
    int Bereichsart() const { return art(); }
    // In the pseudo areas the line takes input only for a loaded booking or occurrence.
    bool ZeileGesperrt() const;

    // Opens an area and empties the mask for it.
    void BereichOeffnen(int bereichId);
    void BuchungsmaskeLeeren(bool tsLaden, bool tsFocus, bool datumSetzen);
    void TextschluesselLaden();
    // Selects the first key whose name begins with the text (any case); empty text deselects.
    void TSAuswaehlen(const QString& text);
    // Up (-1) and Down (+1) in the text-key column.
    void TSSchritt(int richtung);

    // The cursor moves to column c when the cell being left allows it; a disabled target
    // makes it jump to the next enabled column in the direction of the move.
    bool Wechseln(int c);
    // Whether the character may be typed into the column.
    bool ZeichenErlaubt(int spalte, QChar zeichen) const;
    // "+" or "-" in a column where they are commands; true when the key was taken.
    bool PlusMinus(int spalte, QChar zeichen);
    // Enter in the line: moves on, or saves in the text column. True when a save succeeded.
    bool Enter();
    // Checks and saves the booking; on success the mask is emptied for the next one.
    bool Speichern();
    bool KontierungPruefen();
    void KlaerenUmschalten() { Z.Klaeren = !Z.Klaeren; }

    // Loads a stored booking for editing; false with the message shown when it cannot.
    bool BuchungLaden(Erfassungstabelle tabelle, qint64 buchungsId);
    // Loads a due recurring occurrence to be posted as a new booking of its area, with a fresh
    // receipt number; saving it removes it from the pool. An account deleted since shows its
    // error at once.
    bool WiederkehrendeLaden(qint64 buchungsId);
    // The tab "Wiederk. Erfassungen (Vorgabe)" of the pseudo area: the line makes a template,
    // its first column the start date in any month, the repetition always on, no receipt
    // number; the template belongs to the area whose account it books on.
    void VorgabeBeginnen();
    // Switches the mask to a tab and the table its bookings are saved in.
    void ReiterWaehlen(Erfassungsreiter reiter);
    // How often a booking stored as a template repeats.
    void WiederholungSetzen(int intervallOption, int intervall);
    // Loads a template for editing with its interval, option and payment terms.
    bool VorlageLaden(qint64 buchungsId);
    // Loads a row of the import pool to be posted as a new booking of the open area; its
    // receipt number follows the row's instructions. Saving it removes it from the pool.
    bool ImportZeileLaden(qint64 id);

    // Changes the working month or year; the receipt date keeps its day.
    void MonatWaehlen(int monat);
    void JahrWaehlen(int jahr);

    // Payment terms: the account's data, the discount from rate or amount, the dates.
    void ZVDatenEintragen(const QString& konto);
    void SkontoSatzSetzen(double satz);
    void SkontoBetragSetzen(Betrag betrag);
    QString Zahlbetrag() const;
    // Valuta, discount and due dates; invalid without a readable receipt date.
    QDate ValutaDatum() const;
    QDate SkontoDatum() const;
    QDate FaelligkeitsDatum() const;
    // Whether the payment page applies to the open area (kinds other than cash and bank).
    bool ZVSeiteSichtbar() const;
    // The counter account's customer number, IBAN, mandate reference and signature date as the
    // payment page shows them ("-" when missing).
    QString ZVKundennummer;
    QString ZVIBAN;
    QString ZVMandatsreferenz;
    QString ZVMandatsdatum;
    // The payment terms and "Bankeinzug" apply only to accounts kept with open items; an account
    // in a central settlement is always collected by direct debit.
    bool ZVGruppeSichtbar = true;
    bool BankeinzugGesperrt = false;
    // Why "Bankeinzug" is locked, shown beside it.
    QString BankeinzugHinweis;
    // Leaving the date fields of the payment page: a date before its base (receipt date for the
    // valuta date, valuta date for the others) sets its days to 0 and keeps the focus (false).
    bool ValutaDatumVerlassen(const QString& text);
    bool SkontoDatumVerlassen(const QString& text);
    bool FaelligkeitsDatumVerlassen(const QString& text);
    // Leaving the discount-days or valuta-days field: the net days never stay below the discount
    // days.
    void NettotageAnheben();
    // "Fälligkeit aufteilen": true when instalments apply afterwards; they replace the discount
    // and net terms.
    bool FaelligkeitAufteilen();

    // The split list: row 0 is the remainder, the last row is free for input.
    bool SplitlisteHatFokus = false;
    int SplitZeile = 1;
    int SplitSpalte = 1;
    // F5: switches the split on and moves between line and list, or leaves an untouched
    // split. False when nothing happened.
    bool AufteilenUndZurueck();
    void AufteilungDurchRechnen();
    // The cell rules of the split list for a move to (zeile, spalte).
    bool SplitWechseln(int zeile, int spalte);
    bool AufteilungKontierungPruefen(int zeile);
    // Enter in the split list: on to the next column; from the text column to the account of
    // the next row, which is added after the last.
    void SplitEnter();
    // "B" in the amount column: the net amount grossed up by the row's VAT rate.
    bool Hochrechnen(int zeile);
    void SplitZeileAnhaengen();
    // The VAT rate for a tax key on a receipt date, from the tax-key table.
    double Mehrwertsteuersatz(const QString& steuer, const QDate& datum) const;

    // What the widgets hand over; they write no field of the mask themselves.
    // The text of a cell of the line as it stands in the widget.
    void ZelleSetzen(int spalte, const QString& text) { Z.Spalten[spalte] = text; }
    // Puts the cursor into a column without the checks of a move.
    void CursorSetzen(int spalte) { Cursor = spalte; }
    void FehlerSetzen(const QString& text) { Fehler = text; }
    void FehlerLoeschen() {
        Fehler.clear();
        FehlerFeld = Pruefcode::Buchungszeile;
    }
    // The cursor is back in the line, not in the split list.
    void ZeileFokussiert() { SplitlisteHatFokus = false; }
    // A double click into the text-key list; false while the split is on or for no key.
    bool TSUebernehmen(int zeile);
    // A double click into the tax list: the key goes into the tax cell the cursor stands in;
    // false when it stands in none.
    bool SteuerUebernehmen(int zeile);
    // F5: AufteilenUndZurueck; back in the line, the list keeps its cursor on the last row
    // entered.
    void AufteilenPerTaste();
    // F8: the booking is also saved as a recurring one, at least every month; false where that
    // is not offered.
    bool WiederholenUmschalten();
    void BemerkungSetzen(const QString& text) { Z.BuchungsBemerkung = text; }
    void BankeinzugSetzen(bool an) { Z.Bankeinzug = an; }
    void RechnungsnummerSetzen(const QString& nummer) { Z.Rechnungsnummer = nummer; }
    void ValutatageSetzen(int tage) { Z.Valutatage = tage; }
    void SkontotageSetzen(int tage) { Z.Skontotage = tage; }
    void NettotageSetzen(int tage) { Z.Nettotage = tage; }
    // A cell of the split list typed into: the key list follows the account, the remainder the
    // amount.
    void SplitZelleSetzen(int zeile, int spalte, const QString& text);

private:
    TDataModule1& dm;
    tBuchungsbereich bereich;
    QString alteBelegnummer;
    QString alterZaehler;
    QString altePraefix;
    // What the split replaced, to leave an untouched split again.
    QString vorAufteilungKonto;
    QString vorAufteilungGKonto;
    QString vorAufteilungSteuer;
    bool aufteilungHier = false;

    // The area of a booking loaded in "Erfassungen klären"; its rules apply to the line.
    tBuchungsbereich klaerBereich;
    const tBuchungsbereich& arbeitsbereich() const;
    int art() const { return arbeitsbereich().Bereichsart; }
    bool rechnungsbereich() const;
    QDate stichtag() const;
    std::optional<QDate> belegdatum() const;
    QDate LetztesBelegdatum() const;
    // The area's receipt prefix for the working month and, unless mitZaehler is false, its next
    // counter, kept as the proposal.
    void belegnummerVorschlagen(bool mitZaehler);
    void vorgabeZeile();
    bool vorgabeBereichBestimmen();
    bool kontoartErlaubt(int spalte, qint64 nummer);
    // The payment page's labels, visibility and central-settlement lock for the account.
    tKontoZVDaten ZVAnzeigeLaden(const QString& konto);
    bool textschluesselUebernehmen(const tTextschluessel& k);
    void textErsetzen(const QString& neu);
    void rabattNeu();
    void aufteilungEinschalten();
    void vorschlaegeLaden();
    void kontoInSplitzeile(int zeile, qint64 konto);
    bool splitUnberuehrt() const;
    bool geldkonto(qint64 konto) const;
    // A bank line of amount 0 against the clearing account posts a payment collective: the
    // posting dialog gives its amount, side and number.
    void sammlerVerbuchen();
};
