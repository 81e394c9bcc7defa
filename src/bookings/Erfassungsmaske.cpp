/*
 * Runs the booking entry mask: one entry row is held as text cells in Z.Spalten with its split
 * rows, payment terms and links, while Aktiv says which cells may be edited and Cursor names the
 * current one. BereichOeffnen loads an area and clears the mask. Wechseln checks the cell being
 * left before the cursor moves, so refusals keep it in place. Speichern runs those checks,
 * validates through BuchungPruefenMaske, stores through AktuelleBuchungSpeichern and then clears
 * or restarts the mask. BuchungLaden, WiederkehrendeLaden, ImportZeileLaden and VorlageLaden fill
 * the mask from stored rows, and the tab (Reiter) decides which table they come from. The
 * payment-term methods store days counted from the receipt or value date, and rebuild dates from
 * them.
 */
#include "Erfassungsmaske.h"

#include "Bankverbindungen.h"
#include "Belegmaske.h"
#include "Belegnummer.h"
#include "BuchungSpeichern.h"
#include "Buchungspruefung.h"
#include "DataModule.h"
#include "Datum.h"
#include "Erfassungstabellen.h"
#include "Konten.h"
#include "Kontenbereiche.h"
#include "OffenePosten.h"
#include "Platzhalter.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Steuer.h"
#include "Text.h"
#include "Uhr.h"
#include "WiederkehrendeErfassungen.h"
#include "ZVVerbuchung.h"
#include "Zentralregulierung.h"

#include <QRegularExpression>

// Caption, width and a flag for each column of the booking row, indexed by Spalte; the table is
// built once, and spalte must lie in 0..Spalte::Anzahl-1.
const tSpaltenDaten& BuchungsZeilenDaten(int spalte) {
    static const tSpaltenDaten daten[Spalte::Anzahl] = {
        {QStringLiteral("Bel.Datum"), 70, true}, {QStringLiteral("TS"), 50, false},
        {QStringLiteral("Konto"), 50, true},     {QStringLiteral("GKonto"), 50, true},
        {QStringLiteral("Betrag"), 80, true},    {QStringLiteral("E/A"), 30, false},
        {QStringLiteral("Steuer"), 50, false},   {QStringLiteral("Bel."), 55, true},
        {QStringLiteral("Nr."), 65, false},      {QStringLiteral("Erfassungstext"), 50, false}};
    return daten[spalte];
}

tErfassungsmaske::tErfassungsmaske(TDataModule1& d) : dm(d) {}

// In the clarify pseudo area, a loaded row from a real area (KlaerBereichID > 0) is governed by
// that row's area; in every other case the open area governs.
const tBuchungsbereich& tErfassungsmaske::arbeitsbereich() const {
    return Z.BereichID == BereichErfassungenKlaeren && Z.KlaerBereichID > 0 ? klaerBereich
                                                                            : bereich;
}

// The row cannot be edited in three cases: the clarify pseudo area with no row loaded from a real
// area, the recurring pseudo area on any tab but the template tab, and the import pool tab before
// a pool row is chosen.
bool tErfassungsmaske::ZeileGesperrt() const {
    return (Z.BereichID == BereichErfassungenKlaeren && Z.KlaerBereichID < 0) ||
           (Z.BereichID == BereichWiederkErfassungen &&
            Z.Reiter != Erfassungsreiter::WiederkVorgabe) ||
           (Z.Reiter == Erfassungsreiter::ImportPool && Z.PoolZeilenID < 0);
}

// Goods-in, outgoing invoices and costs: in these areas a split row's account is read from Konto
// rather than GKonto (see BuchungLaden).
bool tErfassungsmaske::rechnungsbereich() const {
    return art() == Bereichsart::Wareneingang || art() == Bereichsart::Rechnungsausgang ||
           art() == Bereichsart::Kosten;
}

// The last day of the session's working month, used as the reference date for tax checks; for
// example, month 4 gives the 30th.
QDate tErfassungsmaske::stichtag() const {
    const tSitzung& s = Sitzung();
    return QDate(s.Jahr, s.Monat, TageImMonat(s.Monat, s.Jahr));
}

// Parses the date cell with the working month and year as context; nullopt when the text is no
// date.
std::optional<QDate> tErfassungsmaske::belegdatum() const {
    return DatumAusText(Z.Spalten[Spalte::Datum], Sitzung().Monat, Sitzung().Jahr);
}

// An account counts as a money account when it lies anywhere from the first account of the cash
// range to the last account of the bank range, so any accounts between those two ranges count as
// well.
bool tErfassungsmaske::geldkonto(qint64 konto) const {
    const auto& b = Sitzung().Kontenbereiche;
    return konto >= KontenbereichGrenzen(b, Kontenbereich::Kasse).KontoVon &&
           konto <= KontenbereichGrenzen(b, Kontenbereich::Bank).KontoBis;
}

// The payment-terms page belongs only to an open area that is neither cash nor bank.
bool tErfassungsmaske::ZVSeiteSichtbar() const {
    return BereichOffen() && art() != Bereichsart::Kasse && art() != Bereichsart::Bank;
}

void tErfassungsmaske::BereichOeffnen(int bereichId) {
    // Loads the area's settings; for a negative id the loaded record's own id is overwritten
    // below, so the mask still knows which pseudo area is open.
    bereich = BuchungsbereichLaden(dm.ADOConnection_Daten, bereichId);
    // The pseudo areas have no row; the mask still knows which one is open.
    if (bereichId < 0)
        bereich.BereichID = bereichId;
    Z.BereichID = bereich.BereichID;
    // A full clear: it loads the area's text keys, moves the cursor to the first input field and
    // sets the date.
    BuchungsmaskeLeeren(true, true, true);
}

// The latest receipt date that this area has in Erfassungen within the working month; it is the
// default date for the next row. When no area is open, or the month has no row yet, the first of
// the month is returned.
QDate tErfassungsmaske::LetztesBelegdatum() const {
    const tSitzung& s = Sitzung();
    const QDate erster(s.Jahr, s.Monat, 1);
    if (!BereichOffen())
        return erster;
    Abfrage q(dm.ADOConnection_Daten,
              QStringLiteral("SELECT max(Belegdatum) FROM Erfassungen WHERE BuchungsBereich=? "
                             "AND Belegdatum>=? AND Belegdatum<=?"),
              {bereich.BereichID, erster, stichtag()});
    if (q.naechste() && !q.istNull(0))
        return q.datum(0);
    return erster;
}

// The prefix is resolved for the session's year and month, with zeros where ImportZeileLaden
// passes statement and sheet numbers. A counter is drawn only when it is asked for, the area's
// scheme is neither Alt nor Keine, and an area is open.
void tErfassungsmaske::belegnummerVorschlagen(bool mitZaehler) {
    const tSitzung& s = Sitzung();
    Z.Spalten[Spalte::Praefix] =
        BelegMaskeAufloesen(s.Jahr, s.Monat, 0, 0, bereich.BelegMaske, s.Firma.WirtschaftsBeginn);
    if (mitZaehler && bereich.BelegNrVergabe != BelegNrVergabe::Alt &&
        bereich.BelegNrVergabe != BelegNrVergabe::Keine && BereichOffen())
        Z.Spalten[Spalte::Nummer] = BelegnummerText(
            dm.ADOConnection_Daten, s.Jahr, s.Monat, bereich.BelegNrNeuBeginnen,
            bereich.BelegNrVergabe, 0, Z.Spalten[Spalte::Praefix], s.Firma.WirtschaftsBeginn);
    // Records whatever the number cell holds now as the proposal, even when no counter was drawn.
    Z.BelegnummerVorschlag = Z.Spalten[Spalte::Nummer];
}

void tErfassungsmaske::BuchungsmaskeLeeren(bool tsLaden, bool tsFocus, bool datumSetzen) {
    const tSitzung& s = Sitzung();
    const Erfassungstabelle tabelle = Z.ErfassungsTabelle;
    const Erfassungsreiter reiter = Z.Reiter;
    // The state is replaced by a fresh one. The table and the tab were saved just above and are
    // restored, so clearing never leaves the current tab.
    Z = tMaskenZustand();
    Z.BereichID = bereich.BereichID;
    Z.ErfassungsTabelle = tabelle;
    Z.Reiter = reiter;
    // One empty split row: later code treats the last split row as the empty input row.
    Z.Aufteilung.assign(1, {});
    alteBelegnummer.clear();
    vorAufteilungKonto.clear();
    vorAufteilungGKonto.clear();
    vorAufteilungSteuer.clear();
    aufteilungHier = false;
    Cursor = Spalte::TS;
    SplitlisteHatFokus = false;
    SplitZeile = 1;
    SplitSpalte = 1;
    AktTS.clear();
    Fehler.clear();
    FehlerFeld = Pruefcode::Buchungszeile;
    ZusatzTextGezeigt = false;
    Zusatztext.clear();
    NoReturnNext = false;
    ZVKundennummer.clear();
    ZVIBAN.clear();
    ZVMandatsreferenz.clear();
    ZVMandatsdatum.clear();
    ZVGruppeSichtbar = s.Optionen.OPOS;
    BankeinzugGesperrt = false;
    BankeinzugHinweis.clear();
    Aktiv[Spalte::Praefix] = bereich.BelegMaskeAendern;
    // The default date is the latest receipt date of the month, but never later than today.
    if (datumSetzen) {
        const QDate letztes = LetztesBelegdatum();
        Z.Spalten[Spalte::Datum] = DatumText(letztes > Heute() ? Heute() : letztes);
    }
    // An area tied to an account fixes the account column; the tax default comes from that ledger
    // account, else "0".
    if (bereich.Konto != 0)
        Z.Spalten[Spalte::Konto] = QString::number(bereich.Konto);
    QString steuer = QStringLiteral("0");
    if (const auto k = SachkontoLaden(dm.ADOConnection_Archiv, Z.Spalten[Spalte::Konto]))
        steuer = k->Steuer;
    Z.Spalten[Spalte::Betrag] = QStringLiteral("0,00");
    // Outgoing invoice areas default to a receipt ("E"); every other area defaults to a payment
    // ("A").
    Z.Spalten[Spalte::Seite] =
        art() == Bereichsart::Rechnungsausgang ? QStringLiteral("E") : QStringLiteral("A");
    // Templates (the Dauer table) get a prefix but no drawn counter.
    belegnummerVorschlagen(tabelle != Erfassungstabelle::Dauer);
    for (const int c : {Spalte::Datum, Spalte::TS, Spalte::Betrag, Spalte::Seite, Spalte::Steuer,
                        Spalte::Nummer, Spalte::Text})
        Aktiv[c] = true;
    // The account cell is editable only when accounts are shown and the area does not fix the
    // account.
    Aktiv[Spalte::Konto] = s.Optionen.KontoAnzeige && Z.Spalten[Spalte::Konto].isEmpty();
    Aktiv[Spalte::GKonto] = s.Optionen.KontoAnzeige;
    Z.Spalten[Spalte::Steuer] = steuer;
    Steuerliste.clear();
    TSIndex = -1;
    if (tsFocus) {
        // "Gegenkonto" is the counter-account column; the account column is mostly disabled.
        switch (s.Optionen.ErstesEingabeFeld) {
        case 0:
            Cursor = Spalte::Datum;
            break;
        case 2:
            Cursor = Spalte::GKonto;
            break;
        case 3:
            Cursor = Spalte::Betrag;
            break;
        default:
            Cursor = Spalte::TS;
        }
        // Skips disabled cells, wrapping at the end. The loop ends because Datum, TS and the other
        // columns set active above can never all be off.
        while (!Aktiv[Cursor])
            Cursor = (Cursor + 1) % Spalte::Anzahl;
    }
    if (tsLaden)
        TextschluesselLaden();
}

// Does nothing when no area is open and no loaded row names an area. The key class depends on the
// area's kind and on whether a split is active. The selection is reset because list indexes
// change.
void tErfassungsmaske::TextschluesselLaden() {
    if (!BereichOffen() && Z.KlaerBereichID < 0)
        return;
    tTextschluesselFilter f;
    f.Klasse = TSKlasseFuerBereichsart(art(), Z.AufteilungAktiv);
    TSListe =
        TextschluesselListe(dm.ADOConnection_Archiv, Sitzung().MNr, Sitzung().Kontenbereiche, f);
    TSIndex = -1;
}

// Selects the first key whose upper-cased name starts with the upper-cased text. For example, "ka"
// selects the first name beginning with "KA" in list order. Empty text, or text with no match,
// leaves no selection (-1).
void tErfassungsmaske::TSAuswaehlen(const QString& text) {
    TSIndex = -1;
    if (text.isEmpty())
        return;
    const QString gross = GrossSchreiben(text);
    for (size_t i = 0; i < TSListe.size(); ++i)
        if (GrossSchreiben(TSListe[i].TSName).startsWith(gross)) {
            TSIndex = int(i);
            return;
        }
}

void tErfassungsmaske::TSSchritt(int richtung) {
    if (TSListe.empty())
        return;
    // With no selection the first key is taken; otherwise the step is clamped to the list's ends.
    // With three keys at index 2, a step of +1 stays at 2.
    TSIndex = TSIndex < 0 ? 0 : std::clamp(TSIndex + richtung, 0, int(TSListe.size()) - 1);
    Z.Spalten[Spalte::TS] = TSListe[size_t(TSIndex)].TSName;
}

bool tErfassungsmaske::ZeichenErlaubt(int spalte, QChar zeichen) const {
    // The amount takes only digits and the decimal comma, so it can never be negative: the side
    // (E/A) carries the direction.
    if (spalte == Spalte::Betrag)
        return zeichen.isDigit() || zeichen == u',';
    return true;
}

// "+" and "-" are commands only where they cannot be part of the text: the prefix column holds
// masks with "-", the number and text columns are typed freely.
bool tErfassungsmaske::PlusMinus(int spalte, QChar zeichen) {
    if (zeichen != u'+' && zeichen != u'-')
        return false;
    const tSitzung& s = Sitzung();
    // "+" in the number cell draws the next number with the automatic scheme, whatever scheme the
    // area has, and jumps to the text.
    if (spalte == Spalte::Nummer && zeichen == u'+') {
        Z.Spalten[Spalte::Nummer] = BelegnummerText(
            dm.ADOConnection_Daten, s.Jahr, s.Monat, bereich.BelegNrNeuBeginnen,
            BelegNrVergabe::Automatisch, 0, Z.Spalten[Spalte::Praefix], s.Firma.WirtschaftsBeginn);
        Wechseln(Spalte::Text);
        return true;
    }
    // In the prefix, number and text cells, which come after Steuer, the key is typed as text.
    if (spalte > Spalte::Steuer)
        return false;
    // Elsewhere "+" and "-" move the date by a day, but only within the working month: "+" on the
    // 31st of March stays on the 31st. The key is used up even when the date cannot move.
    if (const auto d = belegdatum()) {
        const QDate neu = d->addDays(zeichen == u'+' ? 1 : -1);
        if (neu.month() == s.Monat && neu.year() == s.Jahr)
            Z.Spalten[Spalte::Datum] = DatumText(neu);
    }
    return true;
}

bool tErfassungsmaske::kontoartErlaubt(int spalte, qint64 nummer) {
    const tSitzung& s = Sitzung();
    // sach: a ledger account with this number exists; person: a personal account number that
    // exists for the client.
    const bool sach = SachkontoLaden(dm.ADOConnection_Archiv, QString::number(nummer)).has_value();
    const bool person =
        IstPersonenkonto(nummer) && KontoVorhanden(dm.ADOConnection_Archiv, s.MNr, nummer);
    // The account's kind is worked out once and captured; im compares it against the kind each
    // journal needs.
    const auto im = [art = KontoArtErmitteln(nummer)](int kontoArt) {
        return art == kontoArt;
    };
    bool erlaubt = true;
    switch (art()) {
    case Bereichsart::Kasse:
    case Bereichsart::Bank:
        // Cash and bank accept any existing account in either column.
        erlaubt = sach || person;
        break;
    // In the invoice journals the person range binds the counter account; the account column
    // takes the ledger account of the goods or revenue.
    case Bereichsart::Wareneingang:
        erlaubt = spalte == Spalte::GKonto ? person && im(KontoArt::Lieferant) : sach;
        break;
    case Bereichsart::Rechnungsausgang:
        erlaubt = spalte == Spalte::GKonto ? person && im(KontoArt::Kunde) : sach;
        break;
    case Bereichsart::Kosten:
        // Cost areas need a cost supplier in the counter column, and a ledger account inside the
        // cost range in the account column.
        erlaubt = spalte == Spalte::GKonto
                      ? person && im(KontoArt::LieferantKosten)
                      : sach && KontoImKontenbereich(s.Kontenbereiche, nummer,
                                                     Kontenbereich::Kostenbereich);
        break;
    default:
        break;
    }
    // An accepted personal counter account brings its payment terms into the mask as a side
    // effect.
    if (erlaubt && person && spalte == Spalte::GKonto)
        ZVDatenEintragen(QString::number(nummer));
    return erlaubt;
}

bool tErfassungsmaske::KontierungPruefen() {
    // Works out which tax keys are allowed for the account pair on the reference date; the allowed
    // keys are kept for the tax picker.
    const tSteuerErmittlung e = SteuerschluesselErmitteln(
        dm, art(), Z.Spalten[Spalte::Konto].trimmed().toLongLong(),
        Z.Spalten[Spalte::GKonto].trimmed().toLongLong(), Z.Spalten[Spalte::Steuer], stichtag());
    Steuerliste = e.Liste;
    if (!e.ZuordnungGueltig) {
        Fehler = QStringLiteral("Ungültige Kontierung!");
        return false;
    }
    // When the current key is not allowed: a single allowed key is taken; otherwise a non-empty
    // cell gets the proposal, and an empty cell stays empty.
    if (!e.SchluesselErlaubt) {
        if (e.Liste.size() == 1)
            Z.Spalten[Spalte::Steuer] = e.Liste.front().first;
        else if (!Z.Spalten[Spalte::Steuer].isEmpty())
            Z.Spalten[Spalte::Steuer] = e.Vorschlag;
    }
    // The tax cell is editable only when there is a choice.
    Aktiv[Spalte::Steuer] = e.Liste.size() > 1;
    return true;
}

void tErfassungsmaske::textErsetzen(const QString& neu) {
    QString& text = Z.Spalten[Spalte::Text];
    // A blank new text, or one equal to the current text apart from spaces, changes nothing; an
    // empty cell takes the new text without asking.
    if (neu.trimmed().isEmpty() || text.trimmed() == neu.trimmed())
        return;
    if (text.trimmed().isEmpty()) {
        text = neu.trimmed();
        return;
    }
    // Set before the question whatever the answer, so that Enter() swallows the next Enter instead
    // of moving on or saving.
    NoReturnNext = true;
    const QString frage = QStringLiteral("Möchten Sie den vorhandenen Erfassungstext\r\r\"") +
                          text + QStringLiteral("\"\r\rdurch den neuen Text\r\r\"") + neu +
                          QStringLiteral("\"\r\rersetzen?");
    if (Benutzer().frage(Meldungsart::Bestaetigung, frage, Knoepfe::JaNein) == Antwort::Ja)
        text = neu.trimmed();
}

bool tErfassungsmaske::textschluesselUebernehmen(const tTextschluessel& k) {
    Z.Spalten[Spalte::TS] = k.TSName;
    AktTS = k.TSName;
    // The key's first split account becomes the main account in cost areas, in invoice areas when
    // the key marks it so, and in the clarify area.
    const bool hauptkontoAusListe =
        art() == Bereichsart::Kosten ||
        ((art() == Bereichsart::Wareneingang || art() == Bereichsart::Rechnungsausgang) &&
         k.ErstesAufteilungskontoHauptkonto) ||
        Z.BereichID == BereichErfassungenKlaeren;
    if (!k.Aufteilungskonten.empty() && hauptkontoAusListe)
        Z.Spalten[Spalte::Konto] = QString::number(k.Aufteilungskonten.front());
    Z.Spalten[Spalte::GKonto] = k.Konto ? QString::number(k.Konto) : QString();
    // A personal account's popup text is offered once per row; ZusatzTextGezeigt is cleared only
    // when the mask is cleared.
    if (!ZusatzTextGezeigt && IstPersonenkonto(k.Konto))
        if (const auto p = PersonenkontoLaden(dm.ADOConnection_Archiv, Sitzung().MNr, k.Konto);
            p && p->ZusatztextPopup && !p->ZusatzText.isEmpty()) {
            Zusatztext = p->ZusatzText;
            ZusatzTextGezeigt = true;
        }
    // A row from a pool keeps its amount and side: they came from the bank or the template.
    const bool neu = Z.BearbeitungsID < 0 && Z.PoolZeilenID < 0;
    if (neu) {
        Z.Spalten[Spalte::Betrag] = BetragText(k.Betrag);
        if (!k.Buchungsseite.isEmpty())
            Z.Spalten[Spalte::Seite] = k.Buchungsseite;
    }
    // A key without tax sets "0". KontierungPruefen may then replace it with the only allowed key.
    Z.Spalten[Spalte::Steuer] = k.Steuer.isEmpty() ? QStringLiteral("0") : k.Steuer;
    if (!KontierungPruefen()) {
        Cursor = Spalte::TS;
        return false;
    }
    if (!k.Buchungstext.trimmed().isEmpty())
        textErsetzen(BuchungstextMitPlatzhaltern(k.Buchungstext, belegdatum()));
    // After a key is taken, the key and both account cells are locked, because the key fixed them.
    Aktiv[Spalte::TS] = Aktiv[Spalte::Konto] = Aktiv[Spalte::GKonto] = false;
    if (neu)
        ZVDatenEintragen(Z.Spalten[Spalte::GKonto]);
    return true;
}

// Checks the cell being left (o) and only then moves toward c. Each refusal sets Fehler, returns
// false and leaves Cursor unchanged.
bool tErfassungsmaske::Wechseln(int c) {
    const int o = Cursor;
    if (o == c)
        return true;
    const tSitzung& s = Sitzung();
    QString* zelle = Z.Spalten;
    // Every refusal says why; the cursor stays in the cell.
    const auto abgelehnt = [this](const QString& grund) {
        Fehler = grund;
        return false;
    };
    if (o == Spalte::Betrag) {
        const auto betrag = BetragAusText(zelle[o]);
        if (!betrag)
            return abgelehnt(QStringLiteral("Ungültiger Betrag!"));
        if (!BetragImRahmen(*betrag))
            return abgelehnt(BetragZuGrossText());
        // The amount is rewritten in normal form, and the discount amount is recomputed from the
        // rate for the new total.
        zelle[o] = BetragText(*betrag);
        rabattNeu();
    }
    // Counter accounts in the money range are refused here before any other account check.
    if (o == Spalte::GKonto && IstGanzzahl(zelle[o].trimmed()) &&
        geldkonto(zelle[o].trimmed().toLongLong()))
        return abgelehnt(QStringLiteral("Kassen- und Bankkonten sind hier als Gegenkonto nicht "
                                        "zulässig!"));
    if (o == Spalte::Datum) {
        const auto d = belegdatum();
        if (!d)
            return abgelehnt(QStringLiteral("Ungültiges Belegdatum!"));
        // Templates carry their start date, which may lie in any month.
        if (Z.ErfassungsTabelle != Erfassungstabelle::Dauer &&
            (d->month() != s.Monat || d->year() != s.Jahr))
            return abgelehnt(NichtImArbeitsmonatText(s.Monat, s.Jahr));
        zelle[o] = DatumText(*d);
    }
    if (o == Spalte::Seite) {
        if (!SeiteGueltig(zelle[o]))
            return abgelehnt(QStringLiteral("Zulässig sind: E (Einnahme) oder A (Ausgabe)!"));
        zelle[o] = zelle[o].toUpper();
    }
    // An empty tax cell or "0" needs no check.
    if (o == Spalte::Steuer && !zelle[o].isEmpty() && zelle[o] != u"0" &&
        !SteuerZulaessig(dm, zelle[Spalte::Konto].trimmed().toLongLong(),
                         zelle[Spalte::GKonto].trimmed().toLongLong(), zelle[o], stichtag()))
        return abgelehnt(QStringLiteral("Ungültige Steuer!"));
    // An empty account cell or "0" is accepted; any other text must be a number that
    // kontoartErlaubt accepts for this column and area.
    if ((o == Spalte::Konto || o == Spalte::GKonto) && !zelle[o].trimmed().isEmpty() &&
        zelle[o].trimmed() != u"0") {
        bool zahl = false;
        const qint64 n = zelle[o].trimmed().toLongLong(&zahl);
        if (!zahl || !kontoartErlaubt(o, n))
            return abgelehnt(o == Spalte::Konto ? QStringLiteral("Ungültiges Konto!")
                                                : QStringLiteral("Ungültiges Gegenkonto!"));
    }
    if (o == Spalte::GKonto) {
        // A wrong pair is refused with everything typed kept, also while editing.
        if (!KontierungPruefen())
            return false;
        Fehler.clear();
        const qint64 g = zelle[o].trimmed().toLongLong();
        if (g != 0)
            textErsetzen(KontoBezeichnung(dm.ADOConnection_Archiv, s.MNr, g));
    }
    // The key is taken from the selection in the list (TSIndex), not from the typed text; a locked
    // key cell is not checked. Only a key different from the current one is applied again.
    if (o == Spalte::TS && Aktiv[Spalte::TS] && !zelle[o].isEmpty()) {
        const auto k = TSIndex < 0 ? std::nullopt
                                   : TextschluesselHolen(dm.ADOConnection_Archiv, s.MNr,
                                                         TSListe[size_t(TSIndex)].TSName);
        if (!k)
            return abgelehnt(QStringLiteral("Ungültiger Textschlüssel!"));
        if (k->TSName != AktTS && !textschluesselUebernehmen(*k))
            return false;
    }
    // Runs last, after the amount has passed every check above.
    if (o == Spalte::Betrag)
        sammlerVerbuchen();
    int ziel = c;
    const int richtung = c > o ? 1 : -1;
    // Inactive cells are skipped in the direction of travel, wrapping: going back from cell 0
    // gives (0 - 1 + Anzahl) % Anzahl, the last column.
    while (!Aktiv[ziel])
        ziel = (ziel + richtung + Spalte::Anzahl) % Spalte::Anzahl;
    Cursor = ziel;
    return true;
}

void tErfassungsmaske::sammlerVerbuchen() {
    QString* zelle = Z.Spalten;
    const qint64 transit =
        KontenbereichGrenzen(Sitzung().Kontenbereiche, Kontenbereich::Geldtransit).KontoVon;
    const auto& abfrage = ZVVerbuchungAbfrage::aktuell();
    // Applies only in bank areas, to a zero amount booked against the first money-transit account,
    // and only when a collective query is registered.
    if (art() != Bereichsart::Bank || !abfrage || transit == 0 ||
        BetragAusText(zelle[Spalte::Betrag]) != Betrag() ||
        zelle[Spalte::GKonto].trimmed() != QString::number(transit))
        return;
    const std::optional<tSammlerWahl> wahl = abfrage(std::nullopt);
    if (!wahl)
        return;
    // SammlerVergeben returns a reason when it cannot assign the collective; the reason is shown
    // and the row is left unchanged.
    if (const QString grund = SammlerVergeben(dm.ADOConnection_Daten, wahl->SammlerID, {});
        !grund.isEmpty()) {
        Benutzer().fehler(grund);
        return;
    }
    // Transfers leave the bank, direct debits come in.
    zelle[Spalte::Seite] = wahl->Summe.cent() >= 0 ? QStringLiteral("A") : QStringLiteral("E");
    zelle[Spalte::Betrag] = BetragText(wahl->Summe.cent() >= 0 ? wahl->Summe : -wahl->Summe);
    // The collective's id is appended to the text and kept in ZVAusdruckID, which links the
    // booking to it.
    zelle[Spalte::Text] += QStringLiteral(" #") + QString::number(wahl->SammlerID);
    Z.ZVAusdruckID = wahl->SammlerID;
}

// True only when the row was saved. In the text cell Enter saves; elsewhere it moves one cell
// right, which Wechseln may refuse.
bool tErfassungsmaske::Enter() {
    if (NoReturnNext) {
        NoReturnNext = false;
        return false;
    }
    if (Cursor == Spalte::Text)
        return Speichern();
    Wechseln(Cursor + 1);
    return false;
}

bool tErfassungsmaske::Speichern() {
    FehlerFeld = Pruefcode::Buchungszeile;
    // A template first gets its real area from its account; without one it cannot be saved.
    if (Z.Reiter == Erfassungsreiter::WiederkVorgabe && !vorgabeBereichBestimmen())
        return false;
    if (!BereichOffen() && Z.KlaerBereichID < 0)
        return false;
    // Leaving the current cell runs its checks, as moving on would.
    const int cursor = Cursor;
    // Moving to another cell runs the current cell's checks. The cursor is restored afterwards, so
    // a failed save leaves it where the user was.
    if (!Wechseln(cursor == Spalte::Text ? Spalte::Nummer : Spalte::Text))
        return false;
    Cursor = cursor;
    // A key that is split (daily takings) has no counter account of its own: it is saved only
    // with its split.
    if (!Z.AufteilungAktiv && Z.Spalten[Spalte::GKonto].trimmed().isEmpty() &&
        !Aktiv[Spalte::GKonto]) {
        const auto ts =
            TextschluesselHolen(dm.ADOConnection_Archiv, Sitzung().MNr, Z.Spalten[Spalte::TS]);
        if (ts && !ts->Aufteilungskonten.empty() && AufteilenUndZurueck()) {
            Fehler = QStringLiteral("Dieser Textschlüssel wird aufgeteilt: Bitte verteilen Sie "
                                    "den Betrag in der Aufteilung.");
            FehlerFeld = Pruefcode::Buchungszeile;
            return false;
        }
    }
    if (Z.AufteilungAktiv) {
        // The split rows are recomputed first. Row 0 is reported as the remainder, so a negative
        // row 0 means the split rows add up to more than the total.
        AufteilungDurchRechnen();
        for (size_t i = 0; i < Z.Aufteilung.size(); ++i) {
            const auto b = BetragAusText(Z.Aufteilung[i].Betrag);
            if (b && b->cent() < 0) {
                // Stored amounts are positive; the side of the booking carries the sign.
                Fehler = i == 0 ? QStringLiteral("Die Aufteilung übersteigt den Betrag der "
                                                 "Erfassung: negativer Restbetrag!")
                                : QStringLiteral("Negative Beträge sind in der Aufteilung nicht "
                                                 "zulässig!");
                FehlerFeld = Pruefcode::Buchungszeile;
                return false;
            }
        }
    }
    // A stored old-style number is kept only when both the counter cell and the prefix are
    // unchanged since loading. For example, "RE/0042" loaded as counter "42": typing 43 makes a
    // new number.
    Z.BelegnummerBehalten = !alteBelegnummer.isEmpty() &&
                                    Z.Spalten[Spalte::Nummer].trimmed() == alterZaehler &&
                                    Z.Spalten[Spalte::Praefix] == altePraefix
                                ? alteBelegnummer
                                : QString();
    tBuchung b;
    if (!BuchungPruefenMaske(dm, Z, b) || !AktuelleBuchungSpeichern(dm, b, Z)) {
        Fehler = b.FehlerString;
        // Kassenminus and Ok are reported on the booking row. The cursor goes to the failing
        // column only if that column can be edited.
        FehlerFeld = b.FehlerCode == Pruefcode::Kassenminus || b.FehlerCode == Pruefcode::Ok
                         ? Pruefcode::Buchungszeile
                         : b.FehlerCode;
        if (FehlerFeld == Pruefcode::Buchungszeile && b.FehlerCode != Pruefcode::Ok &&
            Aktiv[b.FehlerSpalte])
            Cursor = b.FehlerSpalte;
        // A remainder error puts focus in the split list on the last row before the empty input
        // row (at least row 1).
        if (FehlerFeld == Pruefcode::Aufteilungsrest) {
            SplitlisteHatFokus = true;
            SplitZeile = std::max(1, int(Z.Aufteilung.size()) - 1);
            SplitSpalte = 1;
        }
        return false;
    }
    // A posted occurrence has left the pool; the mask goes on with ordinary bookings.
    if (Z.Reiter == Erfassungsreiter::WiederkPool)
        ReiterWaehlen(Erfassungsreiter::Erfassungen);
    if (Z.Reiter == Erfassungsreiter::WiederkVorgabe)
        VorgabeBeginnen();
    else
        BuchungsmaskeLeeren(true, true, true);
    return true;
}

// Only the tab and its table change; the cells stay as they are.
void tErfassungsmaske::ReiterWaehlen(Erfassungsreiter reiter) {
    Z.Reiter = reiter;
    switch (reiter) {
    case Erfassungsreiter::Erfassungen:
        Z.ErfassungsTabelle = Erfassungstabelle::Erfassungen;
        break;
    case Erfassungsreiter::ImportPool:
        Z.ErfassungsTabelle = Erfassungstabelle::Import;
        break;
    case Erfassungsreiter::WiederkPool:
        Z.ErfassungsTabelle = Erfassungstabelle::DauerPool;
        break;
    case Erfassungsreiter::WiederkVorgabe:
        Z.ErfassungsTabelle = Erfassungstabelle::Dauer;
        break;
    }
}

void tErfassungsmaske::WiederholungSetzen(int intervallOption, int intervall) {
    Z.IntervallOption = intervallOption;
    Z.Intervall = intervall;
}

// Clears without loading keys or setting a date, then starts on today with a monthly interval of
// 1.
void tErfassungsmaske::VorgabeBeginnen() {
    ReiterWaehlen(Erfassungsreiter::WiederkVorgabe);
    BuchungsmaskeLeeren(false, true, false);
    Z.Spalten[Spalte::Datum] = DatumText(Heute());
    Z.IntervallOption = Intervallart::Monatlich;
    Z.Intervall = 1;
    vorgabeZeile();
}

bool tErfassungsmaske::VorlageLaden(qint64 buchungsId) {
    Z.Reiter = Erfassungsreiter::WiederkVorgabe;
    if (!BuchungLaden(Erfassungstabelle::Dauer, buchungsId))
        return false;
    Abfrage q(dm.ADOConnection_Daten,
              QStringLiteral("SELECT IntervallOption, IntervallWert FROM Erfassungen_Dauer WHERE "
                             "BuchungsID=? AND Hauptbuchung=1"),
              {buchungsId});
    if (q.naechste()) {
        const int option = int(q.ganzzahl(0));
        // Any stored option other than daily or weekly is read as monthly; the interval value is
        // taken as stored.
        Z.IntervallOption = option == Intervallart::Taeglich || option == Intervallart::Woechentlich
                                ? option
                                : Intervallart::Monatlich;
        Z.Intervall = int(q.ganzzahl(1));
    }
    vorgabeZeile();
    return true;
}

// A template has no receipt number and names both its accounts, whatever the options hide.
void tErfassungsmaske::vorgabeZeile() {
    Z.WiederholungenAktiv = true;
    Z.Spalten[Spalte::Praefix].clear();
    Z.Spalten[Spalte::Nummer].clear();
    Z.BelegnummerVorschlag.clear();
    Aktiv[Spalte::Praefix] = Aktiv[Spalte::Nummer] = false;
    Aktiv[Spalte::Konto] = Aktiv[Spalte::GKonto] = true;
    Cursor = Spalte::Datum;
}

// The pseudo area books nothing itself: the template goes to the area of its account.
bool tErfassungsmaske::vorgabeBereichBestimmen() {
    // The lowest active real area tied to the account wins. It is stored as KlaerBereichID, which
    // lets Speichern pass its open-area check.
    const qint64 konto = Z.Spalten[Spalte::Konto].trimmed().toLongLong();
    Abfrage q(dm.ADOConnection_Daten,
              QStringLiteral("SELECT BereichID FROM Buchungsbereiche WHERE Konto=? AND Aktiv=1 "
                             "AND BereichID>0 ORDER BY BereichID LIMIT 1"),
              {konto});
    if (konto == 0 || !q.naechste()) {
        Fehler = QStringLiteral("Zum Konto \"%1\" gibt es keinen aktiven Erfassungsbereich!")
                     .arg(Z.Spalten[Spalte::Konto].trimmed());
        FehlerFeld = Pruefcode::Buchungszeile;
        Cursor = Spalte::Konto;
        return false;
    }
    Z.KlaerBereichID = int(q.ganzzahl(0));
    return true;
}

namespace {

// The instalments of a split invoice from its rows "<number>#01", "#02", ... at their positions;
// nothing when the booking has a single row.
std::optional<std::vector<tFaelligkeitsteil>> FaelligkeitsteileDerPosten(Abfrage& op) {
    // op must stand on the booking's first item: the loop reads the current row before it
    // advances. When it returns, op is past the last row.
    std::vector<tFaelligkeitsteil> teile;
    int zeilen = 0;
    do {
        ++zeilen;
        const QString nummer = op.text("Rechnungsnummer");
        // "4711#02" gives position 2. A number without such a suffix takes the next free position.
        const int position = nummer.size() > 3 && nummer.at(nummer.size() - 3) == u'#'
                                 ? nummer.right(2).toInt()
                                 : int(teile.size()) + 1;
        const Betrag betrag = op.betrag("RechBetrag") + op.betrag("ZahlBetrag");
        // Rows with no amount, or a position below 1, are skipped. They still count toward the row
        // total, so a booking with several rows returns its instalments even when some are
        // dropped.
        if (position < 1 || betrag.istNull())
            continue;
        // The list grows to the position, so any gap stays a default-built instalment.
        if (teile.size() < size_t(position))
            teile.resize(size_t(position));
        // An instalment's due date is the receipt date plus its net and value days.
        teile[size_t(position) - 1] = {
            op.datum("Belegdatum").addDays(op.ganzzahl("NettoTage") + op.ganzzahl("ValutaTage")),
            betrag};
    } while (op.naechste());
    if (zeilen < 2)
        return std::nullopt;
    return teile;
}

} // namespace

bool tErfassungsmaske::BuchungLaden(Erfassungstabelle tabelle, qint64 buchungsId) {
    const tSitzung& s = Sitzung();
    if (s.NurLesen) {
        Benutzer().fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return false;
    }
    // Tables that are not work tables are refused without a message.
    if (!IstArbeitstabelle(tabelle))
        return false;
    Datenbank& daten = dm.ADOConnection_Daten;
    // The main row comes first, then the split rows by ID; the loop below reads only split rows.
    Abfrage q(daten,
              QStringLiteral("SELECT * FROM %1 WHERE BuchungsID=? ORDER BY Hauptbuchung DESC, ID")
                  .arg(Tabellenname(tabelle)),
              {buchungsId});
    if (!q.naechste()) {
        Benutzer().fehler(QStringLiteral("Fehler beim Bearbeiten der Buchung!"));
        return false;
    }
    if (q.wahr("Festgeschrieben")) {
        Benutzer().fehler(
            QStringLiteral("Diese Buchung kann nicht bearbeitet, sondern nur gelöscht werden!"));
        return false;
    }
    Z.ErfassungsTabelle = tabelle;
    // The table is set just above so that this clear keeps it; no keys, cursor or date are loaded,
    // because the stored row supplies them.
    BuchungsmaskeLeeren(false, false, false);
    Z.KlaerBereichID = int(q.ganzzahl("BuchungsBereich"));
    Z.BearbeitungsID = buchungsId;
    // In the clarify area the row's own area is loaded, and its keys are used.
    if (Z.BereichID == BereichErfassungenKlaeren) {
        klaerBereich = BuchungsbereichLaden(daten, Z.KlaerBereichID);
        TextschluesselLaden();
    }
    QString* zelle = Z.Spalten;
    zelle[Spalte::Datum] = DatumText(q.datum("Belegdatum"));
    zelle[Spalte::TS] = AktTS = q.text("TSName");
    TSAuswaehlen(AktTS);
    const qint64 konto = q.ganzzahl("Konto");
    const qint64 gkonto = q.ganzzahl("GKonto");
    zelle[Spalte::Konto] = konto ? QString::number(konto) : QString();
    zelle[Spalte::GKonto] = gkonto ? QString::number(gkonto) : QString();
    zelle[Spalte::Betrag] = BetragText(q.betrag("Betrag"));
    zelle[Spalte::Seite] = q.text("Buchungsseite");
    zelle[Spalte::Steuer] = q.text("Steuer");
    zelle[Spalte::Praefix] = q.text("BelegMaske");
    if (!q.text("BelegZaehler").isEmpty()) {
        zelle[Spalte::Nummer] = q.text("BelegZaehler");
    } else if (!q.text("Belegnummer").isEmpty()) {
        // Without a stored counter, the trailing digits of the number become the counter:
        // "RE-0042" gives "42", and a number ending in no digit gives "0".
        static const QRegularExpression ziffern(QStringLiteral("(\\d+)$"));
        const auto m = ziffern.match(q.text("Belegnummer"));
        zelle[Spalte::Nummer] = QString::number(m.hasMatch() ? m.captured(1).toLongLong() : 0);
        // An old-style number stays as stored unless the user changes it.
        alteBelegnummer = q.text("Belegnummer");
        alterZaehler = zelle[Spalte::Nummer];
        altePraefix = zelle[Spalte::Praefix];
    }
    Z.BelegnummerVorschlag.clear();
    // Import rows still hold placeholders, which are resolved against the receipt date.
    zelle[Spalte::Text] = tabelle == Erfassungstabelle::Import
                              ? BuchungstextMitPlatzhaltern(q.text("Buchungstext"), belegdatum())
                              : q.text("Buchungstext");
    const bool tsLeer = zelle[Spalte::TS].isEmpty();
    // Account cells are editable when empty or when no key fixed them. The account cell is also
    // editable in cost areas without a key. Both are off when accounts are hidden.
    Aktiv[Spalte::Konto] =
        zelle[Spalte::Konto].isEmpty() || (tsLeer && art() == Bereichsart::Kosten);
    Aktiv[Spalte::GKonto] = zelle[Spalte::GKonto].isEmpty() || tsLeer;
    if (!s.Optionen.KontoAnzeige)
        Aktiv[Spalte::Konto] = Aktiv[Spalte::GKonto] = false;
    Z.BuchungsBemerkung = q.text("Bemerkung");
    Z.Rechnungsnummer = q.text("Rechnungsnummer");
    Z.Klaeren = q.wahr("BuchungKlaeren");
    Z.NichtAufteilungskonto = int(q.ganzzahl("NichtAufteilungskonto"));
    Z.AufteilungsSeite = int(q.ganzzahl("AufteilungsSeite"));
    // A pool row marked for a collective posts it.
    if (tabelle == Erfassungstabelle::Import && q.ganzzahl("mt940_ZVID") > 0)
        Z.ZVAusdruckID = q.ganzzahl("mt940_ZVID");
    if (tabelle == Erfassungstabelle::Erfassungen) {
        // A booking that posted a collective keeps the link when it is saved again.
        Z.ZVAusdruckID = q.ganzzahl("ZVAusdruckID", -1);
        Abfrage op(daten,
                   QStringLiteral("SELECT * FROM OffenePosten WHERE BuchungsID=? AND "
                                  "coalesce(Geloescht, 0)=0 ORDER BY ID"),
                   {buchungsId});
        // The payment page shows the counter account's data; its terms come from the item.
        if (IstPersonenkonto(gkonto))
            ZVAnzeigeLaden(QString::number(gkonto));
        if (op.naechste()) {
            Z.Bankeinzug = BankeinzugGesperrt || op.wahr("Bankeinzug");
            Z.SkontoSatz = op.zahl("SkontoSatz");
            Z.Skontotage = int(op.ganzzahl("SkontoTage"));
            Z.Nettotage = int(op.ganzzahl("NettoTage"));
            Z.Valutatage = int(op.ganzzahl("ValutaTage"));
            Z.Faelligkeitsaufteilung = FaelligkeitsteileDerPosten(op);
        }
    } else {
        // Every other table stores the terms on the row itself.
        Z.Bankeinzug = q.wahr("Bankeinzug");
        Z.SkontoSatz = q.zahl("Skontosatz");
        Z.Skontotage = int(q.ganzzahl("Skontotage"));
        Z.Nettotage = int(q.ganzzahl("Nettotage"));
        Z.Valutatage = int(q.ganzzahl("Valutatage"));
    }
    rabattNeu();
    bool aufgeteilt = false;
    const bool rechnung = rechnungsbereich();
    while (q.naechste()) {
        if (!aufgeteilt) {
            aufgeteilt = true;
            Z.AufteilungAktiv = true;
            Z.Aufteilung.clear();
        }
        // Each split row becomes one split entry: its account (from Konto in invoice areas, else
        // GKonto), amount, tax and text.
        const qint64 k = rechnung ? q.ganzzahl("Konto") : q.ganzzahl("GKonto");
        Z.Aufteilung.push_back({QString::number(k), BetragText(q.betrag("Betrag")),
                                q.text("Steuer"), q.text("Buchungstext")});
    }
    if (aufgeteilt) {
        // The empty input row is appended after the loaded split rows.
        Z.Aufteilung.push_back({});
        vorschlaegeLaden();
        TextschluesselLaden();
    }
    // With a split, the key stays editable only in goods-in and outgoing-invoice areas.
    Aktiv[Spalte::TS] =
        !aufgeteilt || art() == Bereichsart::Wareneingang || art() == Bereichsart::Rechnungsausgang;
    // Its result is not used here: it fills the tax picker and sets whether the tax cell is
    // editable.
    KontierungPruefen();
    Cursor = Aktiv[Spalte::TS] ? Spalte::TS : Spalte::Betrag;
    return true;
}

bool tErfassungsmaske::WiederkehrendeLaden(qint64 buchungsId) {
    // The area comes from the pool row's main row, or -1 when there is none.
    const int bereichId = int(
        dm.ADOConnection_Daten
            .ganzzahlWert(QStringLiteral("SELECT BuchungsBereich FROM Erfassungen_DauerPool WHERE "
                                         "BuchungsID=? AND Hauptbuchung=1"),
                          {buchungsId})
            .value_or(-1));
    bereich = BuchungsbereichLaden(dm.ADOConnection_Daten, bereichId);
    Z.BereichID = bereich.BereichID;
    Z.Reiter = Erfassungsreiter::WiederkPool;
    if (!BuchungLaden(Erfassungstabelle::DauerPool, buchungsId))
        return false;
    // The mask no longer edits a stored row but points to the pool row, so saving creates a new
    // booking. A fresh number is proposed, and an old-style number is not kept.
    Z.KlaerBereichID = -1;
    Z.BearbeitungsID = -1;
    Z.PoolZeilenID = buchungsId;
    Z.Spalten[Spalte::Nummer].clear();
    belegnummerVorschlagen(true);
    alteBelegnummer.clear();
    tBuchung b = BuchungAusMaske(dm, Z);
    // Only account errors are shown at load time; that cell is opened so it can be corrected.
    if (!BuchungPruefenRecord(dm, b, Z) &&
        (b.FehlerSpalte == Spalte::Konto || b.FehlerSpalte == Spalte::GKonto)) {
        Fehler = b.FehlerString;
        Aktiv[b.FehlerSpalte] = true;
        Cursor = b.FehlerSpalte;
    }
    return true;
}

bool tErfassungsmaske::ImportZeileLaden(qint64 id) {
    const tSitzung& s = Sitzung();
    Z.Reiter = Erfassungsreiter::ImportPool;
    Abfrage q(dm.ADOConnection_Daten,
              QStringLiteral("SELECT BuchungsID, BelegZaehler, Belegnummer, mt940_Auszug, "
                             "mt940_Blatt, BelegnummerNichtVergeben, BelegnummerErhoehen, "
                             "BelegnummerVergeben FROM Erfassungen_Import WHERE ID=?"),
              {id});
    if (!q.naechste() || !BuchungLaden(Erfassungstabelle::Import, q.ganzzahl(0)))
        return false;
    Z.KlaerBereichID = -1;
    Z.BearbeitungsID = -1;
    Z.PoolZeilenID = id;
    // Rows imported with receipt numbers keep them; the others are numbered here.
    if (q.ganzzahl(1) <= 0 && q.text(2).isEmpty()) {
        alteBelegnummer.clear();
        Z.Spalten[Spalte::Praefix] =
            BelegMaskeAufloesen(s.Jahr, s.Monat, int(q.ganzzahl(3)), int(q.ganzzahl(4)),
                                bereich.BelegMaske, s.Firma.WirtschaftsBeginn);
        const int methode =
            PoolBelegNrVergabe(bereich.BelegNrVergabe, q.wahr(5), q.wahr(6), q.wahr(7));
        Z.Spalten[Spalte::Nummer] =
            methode == BelegNrVergabe::Keine
                ? QString()
                : BelegnummerText(dm.ADOConnection_Daten, s.Jahr, s.Monat,
                                  bereich.BelegNrNeuBeginnen, methode, 0,
                                  Z.Spalten[Spalte::Praefix], s.Firma.WirtschaftsBeginn);
        Z.BelegnummerVorschlag = Z.Spalten[Spalte::Nummer];
    }
    return true;
}

void tErfassungsmaske::MonatWaehlen(int monat) {
    tSitzung& s = Sitzung();
    // The date is read before the month changes, because parsing uses the session month.
    const auto alt = belegdatum();
    const bool datumGesetzt = !Z.Spalten[Spalte::Datum].trimmed().isEmpty();
    s.Monat = monat;
    // The mask is cleared only for an open area. The clear sets the date only when the cell was
    // empty.
    if (BereichOffen())
        BuchungsmaskeLeeren(true, true, !datumGesetzt);
    if (datumGesetzt) {
        // Today when it lies in the chosen month, else the day kept: never a date in the future.
        const QDate heute = Heute();
        // The day is clamped to the new month: the 31st moved to April becomes the 30th. Today is
        // used instead when it lies in the chosen month.
        const int tag = alt ? std::min(alt->day(), TageImMonat(monat, s.Jahr)) : 1;
        const QDate datum(s.Jahr, monat, tag);
        const bool diesenMonat = heute.year() == s.Jahr && heute.month() == monat;
        Z.Spalten[Spalte::Datum] = DatumText(diesenMonat ? heute : datum);
    }
}

void tErfassungsmaske::JahrWaehlen(int jahr) {
    tSitzung& s = Sitzung();
    if (jahr == s.Jahr)
        return;
    // Moving forward starts at January, moving back at December.
    const int monat = jahr > s.Jahr ? 1 : 12;
    const auto alt = belegdatum();
    s.Jahr = jahr;
    // The date is first moved into the new year with its day, so that MonatWaehlen can read the
    // day back from the cell.
    if (alt)
        Z.Spalten[Spalte::Datum] = DatumText(QDate(jahr, s.Monat, 1).addDays(alt->day() - 1));
    MonatWaehlen(monat);
}

void tErfassungsmaske::ZVDatenEintragen(const QString& konto) {
    if (konto.trimmed().isEmpty())
        return;
    const tKontoZVDaten zv = ZVAnzeigeLaden(konto);
    // A central regulator blocks direct debit for the account regardless of its own setting.
    Z.Bankeinzug = BankeinzugGesperrt || zv.Bankeinzug;
    Z.SkontoSatz = zv.SSatz;
    Z.Skontotage = zv.STage;
    Z.Valutatage = 0;
    Z.Nettotage = zv.NTage;
    const auto d = belegdatum();
    // With net due at month end, the net days run to the month's last day: a receipt on 10 March
    // gives 21.
    if (zv.NettofaelligkeitMonatsende && d)
        Z.Nettotage = int(d->daysTo(QDate(d->year(), d->month(), d->daysInMonth())));
    rabattNeu();
    // The net term is never shorter than the discount term.
    Z.Nettotage = std::max(Z.Nettotage, Z.Skontotage);
}

tKontoZVDaten tErfassungsmaske::ZVAnzeigeLaden(const QString& konto) {
    const tSitzung& s = Sitzung();
    const tKontoZVDaten zv = KontoZVDatenLaden(dm.ADOConnection_Archiv, s.MNr, konto);
    const auto oderStrich = [](const QString& t) {
        return t.trimmed().isEmpty() ? QStringLiteral("-") : t.trimmed();
    };
    tBankverbindung verbindung;
    BankverbindungLaden(dm.ADOConnection_Archiv, s.Kontenbereiche, s.MNr, konto.toLongLong(),
                        verbindung);
    ZVKundennummer = oderStrich(zv.Kundennummer);
    ZVIBAN = oderStrich(verbindung.IBAN);
    ZVMandatsreferenz = oderStrich(zv.Mandatsreferenz);
    // Only a year after 1899 counts as a real mandate date; anything else shows "-".
    ZVMandatsdatum = zv.MandatsunterschriftDatum.year() > 1899
                         ? DatumText(zv.MandatsunterschriftDatum)
                         : QStringLiteral("-");
    ZVGruppeSichtbar = s.Optionen.OPOS && zv.OPOS;
    const qint64 haupt = ZentralreguliererZu(dm.ADOConnection_Daten, konto.toLongLong());
    // Any central regulator blocks direct debit. The hint says whether the account is itself the
    // regulator or names the one that collects for it.
    BankeinzugGesperrt = haupt != 0;
    BankeinzugHinweis.clear();
    if (haupt == konto.toLongLong()) {
        BankeinzugHinweis = QStringLiteral("Zentralregulierung: Dieser Lieferant ist "
                                           "Zentralregulierer und zieht die Rechnungen per "
                                           "Bankeinzug ein.");
    } else if (haupt != 0) {
        const auto p = PersonenkontoLaden(dm.ADOConnection_Archiv, s.MNr, haupt);
        BankeinzugHinweis =
            QStringLiteral("Zentralregulierung: Der Zentralregulierer %1 zieht die Rechnungen "
                           "dieses Lieferanten per Bankeinzug ein.")
                .arg(p ? QStringLiteral("%1 - %2").arg(haupt).arg(p->Bezeichnung)
                       : QString::number(haupt));
    }
    return zv;
}

void tErfassungsmaske::rabattNeu() {
    // Keeps the rate and recomputes the discount amount for the current total.
    SkontoSatzSetzen(Z.SkontoSatz);
}

void tErfassungsmaske::SkontoSatzSetzen(double satz) {
    Z.SkontoSatz = satz;
    // The rate is a percentage and is divided by 100 first; an amount cell that is not a valid
    // amount counts as zero.
    Z.SkontoBetrag =
        Anteil(BetragAusText(Z.Spalten[Spalte::Betrag]).value_or(Betrag()), satz / 100);
}

void tErfassungsmaske::SkontoBetragSetzen(Betrag betrag) {
    Z.SkontoBetrag = betrag;
    const Betrag summe = BetragAusText(Z.Spalten[Spalte::Betrag]).value_or(Betrag());
    // The rate is amount cents × 100 / total cents, kept to two decimals (1,00 of 300,00 gives
    // about 0.33). A zero total gives a rate of 0 instead of dividing by zero.
    Z.SkontoSatz =
        summe.istNull()
            ? 0
            : double(RundenAufCent(double(betrag.cent()) * 100 / double(summe.cent())).cent()) /
                  100;
}

QString tErfassungsmaske::Zahlbetrag() const {
    const Betrag summe = BetragAusText(Z.Spalten[Spalte::Betrag]).value_or(Betrag());
    return QStringLiteral("Zahlbetrag: ") + BetragText(summe - Z.SkontoBetrag);
}

// Value date = receipt date + value days. The discount and due dates below count from it, and all
// are invalid without a valid receipt date.
QDate tErfassungsmaske::ValutaDatum() const {
    const auto d = belegdatum();
    return d ? d->addDays(Z.Valutatage) : QDate();
}

QDate tErfassungsmaske::SkontoDatum() const {
    const QDate v = ValutaDatum();
    return v.isValid() ? v.addDays(Z.Skontotage) : QDate();
}

QDate tErfassungsmaske::FaelligkeitsDatum() const {
    const QDate v = ValutaDatum();
    return v.isValid() ? v.addDays(Z.Nettotage) : QDate();
}

bool tErfassungsmaske::ValutaDatumVerlassen(const QString& text) {
    const tSitzung& s = Sitzung();
    // A date before the receipt date is refused and resets the value days to 0. Without a valid
    // receipt date, the first of the working month is used.
    const QDate beleg = belegdatum().value_or(QDate(s.Jahr, s.Monat, 1));
    const auto d = DatumAusText(text, s.Monat, s.Jahr);
    if (!d || *d < beleg) {
        Z.Valutatage = 0;
        return false;
    }
    Z.Valutatage = int(beleg.daysTo(*d));
    return true;
}

bool tErfassungsmaske::SkontoDatumVerlassen(const QString& text) {
    const QDate valuta = ValutaDatum();
    if (!valuta.isValid())
        return true;
    // Parsed in the value date's month. A date before it resets the discount days; a later one may
    // raise the net days to match.
    const auto d = DatumAusText(text, valuta.month(), valuta.year());
    if (!d || *d < valuta) {
        Z.Skontotage = 0;
        return false;
    }
    Z.Skontotage = int(valuta.daysTo(*d));
    NettotageAnheben();
    return true;
}

bool tErfassungsmaske::FaelligkeitsDatumVerlassen(const QString& text) {
    const QDate valuta = ValutaDatum();
    if (!valuta.isValid())
        return true;
    // As for the discount date, but the net days are not adjusted against the discount days.
    const auto d = DatumAusText(text, valuta.month(), valuta.year());
    if (!d || *d < valuta) {
        Z.Nettotage = 0;
        return false;
    }
    Z.Nettotage = int(valuta.daysTo(*d));
    return true;
}

void tErfassungsmaske::NettotageAnheben() {
    Z.Nettotage = std::max(Z.Nettotage, Z.Skontotage);
}

bool tErfassungsmaske::FaelligkeitAufteilen() {
    const Betrag betrag = BetragAusText(Z.Spalten[Spalte::Betrag]).value_or(Betrag());
    if (betrag.istNull()) {
        Benutzer().fehler(QStringLiteral("Der Rechnungsbetrag ist ungültig!"));
        return false;
    }
    // nullopt means the dialog was cancelled, and the result then tells whether a plan already
    // exists. An empty plan removes the instalments.
    auto teile = FaelligkeitenAufteilen(betrag, ValutaDatum());
    // Cancelling leaves an instalment plan entered before untouched.
    if (!teile)
        return Z.Faelligkeitsaufteilung.has_value();
    if (teile->empty()) {
        Z.Faelligkeitsaufteilung.reset();
        return false;
    }
    // A plan replaces the single terms: discount days, net days and the discount rate become zero.
    Z.Faelligkeitsaufteilung = std::move(*teile);
    Z.Skontotage = 0;
    Z.Nettotage = 0;
    SkontoSatzSetzen(0);
    return true;
}

bool tErfassungsmaske::TSUebernehmen(int zeile) {
    // Keys cannot be picked from the list while a split is active. Picking one re-enables the key
    // cell, which textschluesselUebernehmen may have locked.
    if (Z.AufteilungAktiv || zeile < 0 || zeile >= int(TSListe.size()))
        return false;
    Aktiv[Spalte::TS] = true;
    Z.Spalten[Spalte::TS] = TSListe[size_t(zeile)].TSName;
    TSIndex = zeile;
    Cursor = Spalte::TS;
    return true;
}

bool tErfassungsmaske::SteuerUebernehmen(int zeile) {
    if (zeile < 0 || zeile >= int(Steuerliste.size()))
        return false;
    const QString schluessel = Steuerliste[size_t(zeile)].first;
    // A picked tax key goes either to the tax column (2) of the focused split row or to the main
    // tax cell, when that cell is focused and editable.
    if (SplitlisteHatFokus && SplitSpalte == 2 && size_t(SplitZeile) < Z.Aufteilung.size()) {
        Z.Aufteilung[size_t(SplitZeile)].Steuer = schluessel;
        return true;
    }
    if (!SplitlisteHatFokus && Cursor == Spalte::Steuer && Aktiv[Spalte::Steuer]) {
        Z.Spalten[Spalte::Steuer] = schluessel;
        return true;
    }
    return false;
}

void tErfassungsmaske::AufteilenPerTaste() {
    AufteilenUndZurueck();
    // Puts the split focus on the row before the trailing empty input row.
    if (!SplitlisteHatFokus && Z.AufteilungAktiv)
        SplitZeile = int(Z.Aufteilung.size()) - 2;
}

bool tErfassungsmaske::WiederholenUmschalten() {
    // Only with the option on, an open area, and the ordinary bookings tab. Turning it on forces
    // an interval of at least 1.
    if (!Sitzung().Optionen.WiederkErfassungenAktiv || !BereichOffen() ||
        Z.Reiter != Erfassungsreiter::Erfassungen)
        return false;
    Z.WiederholungenAktiv = !Z.WiederholungenAktiv;
    if (Z.WiederholungenAktiv && Z.Intervall <= 0)
        Z.Intervall = 1;
    return true;
}

void tErfassungsmaske::SplitZelleSetzen(int zeile, int spalte, const QString& text) {
    // Split columns are 0 account, 1 amount, 2 tax and 3 text; anything outside these is ignored.
    if (zeile < 0 || size_t(zeile) >= Z.Aufteilung.size() || spalte < 0 || spalte > 3)
        return;
    auto& z = Z.Aufteilung[size_t(zeile)];
    QString* felder[4] = {&z.Konto, &z.Betrag, &z.Steuer, &z.Text};
    *felder[spalte] = text;
    // Typing an account also moves the key selection by prefix, and a new amount recomputes the
    // split.
    if (spalte == 0)
        TSAuswaehlen(z.Konto);
    if (spalte == 1)
        AufteilungDurchRechnen();
}
