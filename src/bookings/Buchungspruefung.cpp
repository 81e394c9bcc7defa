/*
 * Checks a booking before it is saved, whether it comes from the entry mask or from a stored row
 * of a working table. BuchungAusMaske turns the mask's column texts into a tBuchung with the main
 * line at index 0 and any split lines after it. BuchungPruefenRecord runs the hard checks in a
 * fixed order and stops at the first failure, leaving code, column and text on the booking.
 * BuchungPruefenMaske wraps it with the closed-month and permission checks and then asks yes/no
 * questions for the soft warnings. BuchungPruefenBuchungsID loads a row, draws a receipt number
 * when the row has none, and runs the same record checks. The session from Sitzung() supplies the
 * working month, options and account ranges, and the cash check can change and store its options.
 */
#include "Buchungspruefung.h"

#include "Belegmaske.h"
#include "Belegnummer.h"
#include "Buchungsbereiche.h"
#include "DataModule.h"
#include "Datum.h"
#include "Erfassungstabellen.h"
#include "Konten.h"
#include "Kontenbereiche.h"
#include "Optionen.h"
#include "Rueckfragen.h"
#include "Salden.h"
#include "Sitzung.h"
#include "Steuer.h"
#include "Text.h"
#include "Textschluessel.h"
#include "Zentralregulierung.h"

#include <map>
#include <set>

// True as soon as the Abschluss table holds any row for this month and year; the mask check runs
// it before anything else, so a closed month blocks every entry.
bool MonatAbgeschlossen(Datenbank& daten, int monat, int jahr) {
    return daten
        .ganzzahlWert(QStringLiteral("SELECT 1 FROM Abschluss WHERE Monat=? AND Jahr=? LIMIT 1"),
                      {monat, jahr})
        .has_value();
}

// The month is not padded here, while NichtImArbeitsmonatText pads it to two digits, so month 3
// appears as 3 here and as 03 there.
QString MonatAbgeschlossenText(int monat, int jahr) {
    return QStringLiteral("Der Monat %1/%2 ist bereits abgeschlossen!\rSie können daher keine "
                          "weiteren Erfassungen in diesem Monat mehr vornehmen.")
        .arg(monat)
        .arg(jahr);
}

QString NichtImArbeitsmonatText(int monat, int jahr) {
    return QStringLiteral("Das Belegdatum liegt nicht im Arbeitsmonat %1/%2!")
        .arg(monat, 2, 10, QLatin1Char('0'))
        .arg(jahr);
}

namespace {

// A company whose chart number is 0 counts as unset and uses chart 77 for the range lookups.
int Kontenplan() {
    const int plan = Sitzung().Firma.Kontenplan;
    return plan == 0 ? 77 : plan;
}

bool IstGeldkonto(qint64 konto) {
    const auto& b = Sitzung().Kontenbereiche;
    return KontoImKontenbereich(b, konto, Kontenbereich::Kasse) ||
           KontoImKontenbereich(b, konto, Kontenbereich::Bank);
}

bool IstKasse(qint64 konto) {
    return KontoImKontenbereich(Sitzung().Kontenbereiche, konto, Kontenbereich::Kasse);
}

// For these three area kinds a split line's own account is Konto; for all other kinds it is
// GKonto, in AufteilungPruefen as in BuchungAusMaske.
bool IstRechnungsbereich(int art) {
    return art == Bereichsart::Wareneingang || art == Bereichsart::Rechnungsausgang ||
           art == Bereichsart::Kosten;
}

// The account is bound twice as ?2, so the query asks whether KontoVon <= konto <= KontoBis for
// some range assigned to the area kind, with both assignment and range in the current chart.
bool KontoInBereichsart(TDataModule1& dm, int art, qint64 konto) {
    return dm.ADOConnection_Stamm
        .ganzzahlWert(QStringLiteral("SELECT 1 FROM KontenbereichZuordnung z JOIN Kontenbereiche "
                                     "k ON z.KontenbereichID=k.ID WHERE z.BereichsArt=?1 AND "
                                     "k.KontoVon<=?2 AND k.KontoBis>=?2 AND z.Kontenplan=?3 AND "
                                     "k.Kontenplan=?3 LIMIT 1"),
                      {art, konto, Kontenplan()})
        .has_value();
}

// Records the failure on the booking and returns false, so a check can fail with a single return.
// With Pruefcode::Buchungszeile the column is the index of the mask column in BuchungAusMaske: 0
// date, 1 text key, 2 account, 3 counter account, 4 amount, 5 side, 6 tax, 8 receipt number, 9
// text.
bool Fehler(tBuchung& b, int code, int spalte, const QString& text) {
    b.FehlerCode = code;
    b.FehlerSpalte = spalte;
    b.FehlerString = text;
    return false;
}

int ArtDesBereichs(TDataModule1& dm, int bereichId) {
    return BereichsartErmitteln(dm.ADOConnection_Daten, bereichId);
}

// Tax keys are judged on the last day of the working month, so month 2 of a leap year gives day
// 29.
QDate LetzterTagDesArbeitsmonats() {
    const tSitzung& s = Sitzung();
    return QDate(s.Jahr, s.Monat, TageImMonat(s.Monat, s.Jahr));
}

// Personal accounts are looked up under the session's client number, all others as general ledger
// accounts by their number text.
bool KontoBekannt(TDataModule1& dm, qint64 konto) {
    if (IstPersonenkonto(konto))
        return KontoVorhanden(dm.ADOConnection_Archiv, Sitzung().MNr, konto);
    return SachkontoLaden(dm.ADOConnection_Archiv, QString::number(konto)).has_value();
}

// Split lines are refused at save time as the split list refuses them while typing.
bool AufteilungPruefen(TDataModule1& dm, tBuchung& b, int art) {
    // Index 0 is the main line, so only split lines are walked; lines with a zero amount are
    // skipped, so blank split rows never fail.
    for (size_t i = 1; i < b.BuchungsListe.size(); ++i) {
        const tBuchungsListenEintrag& z = b.BuchungsListe[i];
        if (z.Betrag.istNull())
            continue;
        const qint64 konto = IstRechnungsbereich(art) ? z.Konto : z.GKonto;
        // The first split line is the remainder, which has no account of its own.
        if (i == 1 && konto == 0)
            return Fehler(b, Pruefcode::Aufteilungsrest, 0,
                          QStringLiteral("Die Aufteilung ist nicht vollständig: Es sind noch %1 "
                                         "€ zu verteilen.")
                              .arg(BetragText(z.Betrag)));
        // Beyond the remainder line, a split may not be missing its account, name a cash or bank
        // account, or name an account that is not found, all reported on column 3.
        if (konto == 0 || IstGeldkonto(konto) || !KontoBekannt(dm, konto))
            return Fehler(b, Pruefcode::Buchungszeile, 3, QStringLiteral("Ungültige Kontierung!"));
        const QString steuer = z.Steuer.trimmed();
        // An empty tax field or "0" means no tax and is not looked up.
        if (!steuer.isEmpty() && steuer != u"0" &&
            !SteuerschluesselErmitteln(dm, art, z.Konto, z.GKonto, steuer,
                                       LetzterTagDesArbeitsmonats())
                 .SchluesselErlaubt)
            return Fehler(b, Pruefcode::Buchungszeile, 6, QStringLiteral("Ungültige Steuer!"));
    }
    return true;
}

// The day a cash account first goes negative and the balance it reaches there, used for the
// warning text.
struct tMinuspunkt {
    QDate Datum;
    Betrag Saldo;
};

// The first day whose closing balance of cash account k falls below zero, with the old rows
// of the edited or deleted booking taken out and the new lines put in at their own dates.
std::optional<tMinuspunkt> ErsterMinustag(Datenbank& daten, qint64 k,
                                          const std::map<QDate, Betrag>& neu, qint64 ohneBuchung,
                                          const QDate& ab) {
    // The balance at the start of the first day, so that an opening balance dated that very
    // day counts.
    Betrag s = SaldoBerechnen(daten, k, ab, ab).Anfangssaldo;
    // Starts from the new lines' effects per day and adds the stored rows' daily totals on top.
    // Where k is Konto, side E counts plus and A minus; where k is GKonto the signs flip, so 50 on
    // side E is +50 in the first case and -50 in the second. Rows booking k against itself and all
    // rows of ohneBuchung are left out, so an edited booking is not counted twice.
    std::map<QDate, Betrag> tage = neu;
    Abfrage q(daten,
              QStringLiteral(
                  "SELECT Belegdatum, sum(w) FROM ("
                  "SELECT Belegdatum, (CASE upper(Buchungsseite) WHEN 'E' THEN Betrag WHEN 'A' "
                  "THEN -Betrag ELSE 0 END) AS w FROM Erfassungen WHERE Konto=?1 AND "
                  "GKonto<>?1 AND Belegdatum>=?2 AND BuchungsID<>?3 "
                  "UNION ALL SELECT Belegdatum, (CASE upper(Buchungsseite) WHEN 'A' THEN Betrag "
                  "WHEN 'E' THEN -Betrag ELSE 0 END) FROM Erfassungen WHERE GKonto=?1 AND "
                  "Konto<>?1 AND Belegdatum>=?2 AND BuchungsID<>?3) GROUP BY Belegdatum"),
              {k, ab, ohneBuchung});
    while (q.naechste())
        tage[q.datum(0)] += q.betrag(1);
    // The map runs by ascending date, so the first negative running balance is the earliest one: a
    // start of 100, then -30 and -80 on two later days, gives 70 and then -10, and the second day
    // is returned with -10.
    for (const auto& [tag, wirkung] : tage) {
        s += wirkung;
        if (s.cent() < 0)
            return tMinuspunkt{tag, s};
    }
    return std::nullopt;
}

} // namespace

// Passes when either account is missing or the area kind is unknown (-1). Otherwise both accounts
// must lie in ranges of the kind, and cash or bank may not stand on both sides, so cash straight
// to bank is refused even when both lie in the kind's ranges.
bool KontenstellungPruefen(TDataModule1& dm, int bereichsart, qint64 konto, qint64 gkonto) {
    if (konto == 0 || gkonto == 0 || bereichsart == -1)
        return true;
    if (!KontoInBereichsart(dm, bereichsart, konto) || !KontoInBereichsart(dm, bereichsart, gkonto))
        return false;
    return !(IstGeldkonto(konto) && IstGeldkonto(gkonto));
}

// Case-insensitive: "e" passes as E, and an empty side fails.
bool SeiteGueltig(const QString& text) {
    const QString s = text.toUpper();
    return s == u"E" || s == u"A";
}

// Lists other bookings (buchungsId excluded) with the same date, accounts, amount and invoice
// number. Each entry carries the amount right-aligned to 10 characters and ends with \r, so
// callers join the list with an empty separator.
QStringList DoppelteErfassungSuchen(Datenbank& daten, qint64 buchungsId, qint64 konto,
                                    qint64 gkonto, const QString& rechnungsnummer, Betrag betrag,
                                    const QDate& belegdatum) {
    QStringList liste;
    Abfrage q(daten,
              QStringLiteral("SELECT Belegdatum, Buchungstext, Betrag, Belegnummer FROM "
                             "Erfassungen WHERE BuchungsID<>? AND Belegdatum=? AND Konto=? AND "
                             "GKonto=? AND Betrag=? AND Rechnungsnummer=? ORDER BY ID"),
              {buchungsId, belegdatum, konto, gkonto, betrag, rechnungsnummer});
    while (q.naechste())
        liste << DatumText(q.datum(0)) + QStringLiteral(" - ") + q.text(1) + QStringLiteral("  ") +
                     AuffuellenLinks(BetragText(q.betrag(2)), 10, QLatin1Char(' ')) +
                     QStringLiteral("   (BelegNr.: ") + q.text(3) + QStringLiteral(")     \r");
    return liste;
}

// Hard checks in roughly the mask's column order; the first failure returns false with its code
// set, and FehlerCode becomes Ok only when every check passed.
bool BuchungPruefenRecord(TDataModule1& dm, tBuchung& b, const tMaskenZustand& maske) {
    const tSitzung& s = Sitzung();
    // Relies on a fresh tBuchung already holding the main line at index 0, as BuchungAusMaske and
    // BuchungPruefenBuchungsID also do.
    tBuchungsListenEintrag& h = b.BuchungsListe.front();
    const bool vorlage = maske.Reiter == Erfassungsreiter::WiederkVorgabe;
    const bool importPool = maske.Reiter == Erfassungsreiter::ImportPool;
    const int art = ArtDesBereichs(dm, h.BuchungsbereichID);
    // A template's start date may lie in any month, but it must be a date.
    if (!h.BelegDatum.isValid())
        return Fehler(b, Pruefcode::Buchungszeile, 0, QStringLiteral("Ungültiges Belegdatum!"));
    // Every tab except the template tab requires the date to lie in the session's working month
    // and year.
    if (!vorlage && (h.BelegDatum.month() != s.Monat || h.BelegDatum.year() != s.Jahr))
        return Fehler(b, Pruefcode::Buchungszeile, 0, NichtImArbeitsmonatText(s.Monat, s.Jahr));
    if (!b.TSName.isEmpty() && !TextschluesselHolen(dm.ADOConnection_Archiv, s.MNr, b.TSName))
        return Fehler(b, Pruefcode::Buchungszeile, 1, QStringLiteral("Ungültiger Textschlüssel!"));
    if (h.Konto == 0)
        return Fehler(b, Pruefcode::Buchungszeile, 2, QStringLiteral("Ungültiges Konto!"));
    if (h.GKonto == 0)
        return Fehler(b, Pruefcode::Buchungszeile, 3, QStringLiteral("Ungültiges Gegenkonto!"));
    // A template may name an account deleted since it was made: its occurrence stays in the pool.
    if (maske.Reiter == Erfassungsreiter::WiederkPool) {
        // A number counts as known when it is found as a general ledger account or as a personal
        // account of the client; 0 passes here, but both accounts were already refused as 0 above.
        const auto bekannt = [&](qint64 k) {
            return k == 0 || SachkontoLaden(dm.ADOConnection_Archiv, QString::number(k)) ||
                   (IstPersonenkonto(k) && KontoVorhanden(dm.ADOConnection_Archiv, s.MNr, k));
        };
        if (!bekannt(h.Konto))
            return Fehler(b, Pruefcode::Buchungszeile, 2, QStringLiteral("Ungültiges Konto!"));
        if (!bekannt(h.GKonto))
            return Fehler(b, Pruefcode::Buchungszeile, 3, QStringLiteral("Ungültiges Gegenkonto!"));
    }
    // The recurring-entries area skips the placement check against area kinds.
    if (maske.BereichID != BereichWiederkErfassungen &&
        !KontenstellungPruefen(dm, art, h.Konto, h.GKonto))
        return Fehler(b, Pruefcode::Buchungszeile, 3, QStringLiteral("Ungültige Kontenstellung!"));
    // The main amount must be strictly positive, while every line, splits included, must lie
    // within the allowed amount range.
    if (h.Betrag.cent() <= 0)
        return Fehler(b, Pruefcode::Buchungszeile, 4, QStringLiteral("Ungültiger Betrag!"));
    for (const tBuchungsListenEintrag& z : b.BuchungsListe)
        if (!BetragImRahmen(z.Betrag))
            return Fehler(b, Pruefcode::Buchungszeile, 4, BetragZuGrossText());
    if (!SeiteGueltig(h.Buchungsseite))
        return Fehler(b, Pruefcode::Buchungszeile, 5,
                      QStringLiteral("Zulässig sind: E (Einnahme) oder A (Ausgabe)!"));
    const QString steuer = h.Steuer.trimmed();
    if (!steuer.isEmpty() && steuer != u"0" &&
        !SteuerschluesselErmitteln(dm, art, h.Konto, h.GKonto, steuer, LetzterTagDesArbeitsmonats())
             .SchluesselErlaubt)
        return Fehler(b, Pruefcode::Buchungszeile, 6, QStringLiteral("Ungültige Steuer!"));
    // A typed counter is checked in split bookings too; only pool rows bring receipt numbers
    // of their own, which the save keeps as text.
    if (!importPool && !b.Belegnummer.trimmed().isEmpty()) {
        // Trimmed text must parse as a whole number from 1 to 999999: "0012" passes as 12, while
        // "12a" and "0" fail.
        bool ok = false;
        const qint64 zaehler = b.Belegnummer.trimmed().toLongLong(&ok);
        if (!ok || zaehler < 1 || zaehler > 999999)
            return Fehler(b, Pruefcode::Buchungszeile, 8, QStringLiteral("Ungültige Belegnummer!"));
    }
    // Split lines are checked after the main line's tax and before the text, and report their own
    // codes.
    if (!AufteilungPruefen(dm, b, art))
        return false;
    if (h.Buchungstext.trimmed().isEmpty())
        return Fehler(b, Pruefcode::Buchungszeile, 9,
                      QStringLiteral("Geben Sie bitte einen Buchungstext ein!"));
    const bool opos = s.Optionen.OPOS;
    // An invoice number is required in invoice areas when open items or the mandatory-number
    // option is on, except for templates.
    if ((opos || s.Optionen.RechNrPflicht) && IstRechnungsbereich(art) && !vorlage &&
        h.Rechungsnummer.isEmpty())
        return Fehler(b, Pruefcode::Rechnungsnummer, 0, QStringLiteral("Rechnungsnummer fehlt!"));
    if (h.Rechungsnummer.contains(QLatin1Char('"')))
        return Fehler(b, Pruefcode::Rechnungsnummer, 10,
                      QStringLiteral("Ungültige Rechnungsnummer (Anführungszeichen)!"));
    const tZVDaten& zv = h.ZVDaten;
    // Each payment-term day count must stay below 1000.
    if (zv.Valutatage >= 1000)
        return Fehler(b, Pruefcode::Valutatage, 0, QStringLiteral("Ungültige Valutatage!"));
    if (zv.SkontoTage >= 1000)
        return Fehler(b, Pruefcode::Skontotage, 0, QStringLiteral("Ungültige Skontotage!"));
    if (zv.Nettotage >= 1000)
        return Fehler(b, Pruefcode::Nettotage, 0, QStringLiteral("Ungültige Nettotage!"));
    // The stricter term checks run only in invoice areas when open items are on globally and the
    // counter account's master data also has them on. For example, 10 discount days with 8 net
    // days fail because the due date would come before the discount date.
    if (IstRechnungsbereich(art) && opos &&
        KontoZVDatenLaden(dm.ADOConnection_Archiv, s.MNr, QString::number(h.GKonto)).OPOS) {
        if (zv.Nettotage < zv.SkontoTage)
            return Fehler(b, Pruefcode::Nettotage, 0,
                          QStringLiteral("Fälligkeitsdatum liegt vor Skontodatum!"));
        if (h.Betrag < zv.SkontoBetrag)
            return Fehler(b, Pruefcode::Skontobetrag, 0,
                          QStringLiteral("Ungültiger Skontobetrag!"));
        if (zv.SkontoSatz > 100)
            return Fehler(b, Pruefcode::Skontosatz, 0, QStringLiteral("Ungültiger Skontosatz!"));
    }
    // A template moves no cash; each occurrence is checked when it is posted.
    if (!vorlage && StoppenWegenKassenMinusPruefung(dm, b, maske.BearbeitungsID, -1))
        return Fehler(b, Pruefcode::Kassenminus, 0, QStringLiteral("Minussaldo!"));
    b.FehlerCode = Pruefcode::Ok;
    return true;
}

// Returns true when the caller must stop. A delete id of 0 or more means only the old rows'
// accounts and dates matter and no new lines are added; otherwise bearbeitungsId, -1 for a new
// booking, names the rows being replaced.
bool StoppenWegenKassenMinusPruefung(TDataModule1& dm, const tBuchung& buchung,
                                     qint64 bearbeitungsId, qint64 loeschBuchungsId) {
    tSitzung& s = Sitzung();
    if (s.Optionen.KassenminusbestandIgnorieren)
        return false;
    Datenbank& daten = dm.ADOConnection_Daten;
    const bool loeschen = loeschBuchungsId >= 0;
    const qint64 alteBuchung = loeschen ? loeschBuchungsId : bearbeitungsId;
    // Cash accounts the new lines and the old rows move, each with the first day it changes.
    std::map<qint64, std::map<QDate, Betrag>> neu;
    std::map<qint64, QDate> ab;
    // Keeps for each cash account the earliest date that any new line or old row touches; all
    // other accounts are ignored.
    auto beruehrt = [&](qint64 k, const QDate& d) {
        if (!IstKasse(k))
            return;
        auto [it, eingefuegt] = ab.emplace(k, d);
        if (!eingefuegt && d < it->second)
            it->second = d;
    };
    if (!loeschen) {
        for (const tBuchungsListenEintrag& z : buchung.BuchungsListe) {
            // Both sides of every line are tried, and SaldoWirkung gives the line's effect on the
            // account that is cash.
            for (const qint64 k : {z.Konto, z.GKonto}) {
                beruehrt(k, z.BelegDatum);
                if (IstKasse(k))
                    neu[k][z.BelegDatum] +=
                        SaldoWirkung(k, z.Konto, z.GKonto, z.Buchungsseite, z.Betrag);
            }
        }
    }
    // Old rows count with their own dates: a booking moved from day 5 to day 20 is checked from
    // day 5, because its old effect disappears there.
    if (alteBuchung >= 0) {
        Abfrage q(daten,
                  QStringLiteral("SELECT Konto, GKonto, Belegdatum FROM Erfassungen WHERE "
                                 "BuchungsID=?"),
                  {alteBuchung});
        while (q.naechste()) {
            beruehrt(q.ganzzahl(0), q.datum(2));
            beruehrt(q.ganzzahl(1), q.datum(2));
        }
    }
    // Accounts are walked in number order, and the first account that goes negative decides; later
    // accounts are not asked about.
    for (const auto& [k, erster] : ab) {
        const auto minus = ErsterMinustag(daten, k, neu[k], alteBuchung, erster);
        if (!minus)
            continue;
        const QString anfang = loeschen
                                   ? QStringLiteral("Das Löschen der aktuellen Erfassung wird am ")
                                   : QStringLiteral("Die Verbuchung Ihrer aktuellen Erfassung "
                                                    "wird am ");
        const QString ende =
            loeschen ? QStringLiteral("trotzdem löschen?") : QStringLiteral("trotzdem speichern?");
        const QString meldung = anfang + DatumText(minus->Datum) +
                                QStringLiteral(" zu einem negativen Kassenbestand von ") +
                                BetragText(minus->Saldo) +
                                QStringLiteral(" € führen. Möchten Sie die Erfassung ") + ende;
        bool nichtMehrAnzeigen = false;
        // An installed KassenminusAbfrage handler answers in place of the standard dialog and can
        // set the don't-show-again flag. That flag is stored in the options even when the answer
        // is no, so later checks return false at once.
        const bool ja =
            KassenminusAbfrage::aktuell()
                ? KassenminusAbfrage::aktuell()(meldung, nichtMehrAnzeigen)
                : Benutzer().frage(Meldungsart::Warnung, meldung, Knoepfe::JaNein) == Antwort::Ja;
        if (nichtMehrAnzeigen) {
            s.Optionen.KassenminusbestandIgnorieren = true;
            OptionenSpeichern(dm, s.Optionen);
        }
        return !ja;
    }
    return false;
}

// Text that fails to parse leaves an invalid date or a zero amount, which BuchungPruefenRecord
// then refuses, rather than failing here.
tBuchung BuchungAusMaske(TDataModule1& dm, const tMaskenZustand& m) {
    const tSitzung& s = Sitzung();
    tBuchung b;
    b.BuchungsID = m.BearbeitungsID;
    tBuchungsListenEintrag& h = b.BuchungsListe.front();
    // A negative BereichID means the clarification area is used instead.
    h.BuchungsbereichID = m.BereichID < 0 ? m.KlaerBereichID : m.BereichID;
    h.Bemerkung = m.BuchungsBemerkung;
    h.BelegDatum = DatumAusText(m.Spalten[0], s.Monat, s.Jahr).value_or(QDate());
    b.TSName = m.Spalten[1];
    h.Konto = m.Spalten[2].trimmed().toLongLong();
    h.GKonto = m.Spalten[3].trimmed().toLongLong();
    h.Betrag = BetragAusText(m.Spalten[4]).value_or(Betrag());
    h.Buchungsseite = m.Spalten[5].toUpper();
    h.Steuer = m.Spalten[6];
    b.BelegMaske = m.Spalten[7];
    b.Belegnummer = m.Spalten[8];
    h.Buchungstext = m.Spalten[9].trimmed();
    const tBuchungsbereich bereich =
        BuchungsbereichLaden(dm.ADOConnection_Daten, h.BuchungsbereichID);
    // With BNrAlsRNr the invoice number is mask text plus number text, for example "RE" and "17"
    // give "RE17"; it is written to every line further down.
    const QString rechnungsnummer =
        bereich.BNrAlsRNr ? m.Spalten[7] + m.Spalten[8] : m.Rechnungsnummer;
    h.BelegMaske = m.Spalten[7];
    // Pure digit numbers are padded to four places only when the area has no receipt mask, so "7"
    // becomes "0007" while "A7" stays as typed.
    h.Belegnummer = bereich.BelegMaske.isEmpty() && NurZiffern(m.Spalten[8])
                        ? AuffuellenLinks(m.Spalten[8], 4, QLatin1Char('0'))
                        : m.Spalten[8];
    h.ZVDaten.Bankeinzug = m.Bankeinzug;
    h.ZVDaten.Valutatage = m.Valutatage;
    h.ZVDaten.SkontoTage = m.Skontotage;
    h.ZVDaten.Nettotage = m.Nettotage;
    h.ZVDaten.SkontoSatz = m.SkontoSatz;
    h.ZVDaten.SkontoBetrag = m.SkontoBetrag;
    // The terms are kept on the booking as well as on the main line.
    b.ZVDaten = h.ZVDaten;
    if (m.AufteilungAktiv) {
        const bool rechnung = IstRechnungsbereich(bereich.Bereichsart);
        // A copy: adding lines moves the main line in memory.
        const tBuchungsListenEintrag haupt = h;
        for (const auto& zeile : m.Aufteilung) {
            // Rows with blank amount text are dropped; amount text that does not parse becomes
            // zero, and AufteilungPruefen skips such lines.
            if (zeile.Betrag.trimmed().isEmpty())
                continue;
            tBuchungsListenEintrag z;
            z.BuchungsbereichID = haupt.BuchungsbereichID;
            z.BelegDatum = haupt.BelegDatum;
            z.Buchungsseite = haupt.Buchungsseite;
            const qint64 konto = zeile.Konto.trimmed().toLongLong();
            // In invoice areas a split books the typed account against the main Konto; elsewhere
            // it books the main GKonto against the typed account.
            z.Konto = rechnung ? konto : haupt.GKonto;
            z.GKonto = rechnung ? haupt.Konto : konto;
            z.Betrag = BetragAusText(zeile.Betrag).value_or(Betrag());
            z.Steuer = zeile.Steuer;
            z.Buchungstext = zeile.Text;
            b.BuchungsListe.push_back(z);
        }
    }
    for (tBuchungsListenEintrag& z : b.BuchungsListe)
        z.Rechungsnummer = rechnungsnummer;
    return b;
}

namespace {

// Warnings of pool postings name the row they are about.
QString Kontextzusatz(const tMaskenZustand& m, const tBuchung& b) {
    // Outside the two pool tabs the suffix is empty, so the messages read as they do on the entry
    // tab.
    if (m.Reiter != Erfassungsreiter::ImportPool && m.Reiter != Erfassungsreiter::WiederkPool)
        return QString();
    const tBuchungsListenEintrag& h = b.BuchungsListe.front();
    return DatumText(h.BelegDatum) + QLatin1Char(' ') + h.Buchungstext + QLatin1Char(' ') +
           AuffuellenLinks(BetragText(h.Betrag), 10, QLatin1Char(' ')) + QStringLiteral("\r\r");
}

bool Frage(Meldungsart art, const QString& text) {
    return Benutzer().frage(art, text, Knoepfe::JaNein) == Antwort::Ja;
}

} // namespace

// Runs area, closed-month and permission checks, builds and record-checks the booking, then the
// interval and due-date sums, then the questions. A declined question returns false, mostly with a
// code set through Fehler.
bool BuchungPruefenMaske(TDataModule1& dm, const tMaskenZustand& m, tBuchung& b) {
    tSitzung& s = Sitzung();
    // With neither area id set it returns false without any message.
    if (m.BereichID < 0 && m.KlaerBereichID < 0)
        return false;
    if (MonatAbgeschlossen(dm.ADOConnection_Daten, s.Monat, s.Jahr)) {
        Benutzer().fehler(MonatAbgeschlossenText(s.Monat, s.Jahr));
        return false;
    }
    if (s.NurLesen) {
        Benutzer().fehler(QStringLiteral("Sie haben hierfür keine Berechtigung!"));
        return false;
    }
    // The caller's booking is replaced by the one built from the mask.
    b = BuchungAusMaske(dm, m);
    if (!BuchungPruefenRecord(dm, b, m))
        return false;
    if (m.WiederholungenAktiv && m.Intervall <= 0) {
        Benutzer().fehler(QStringLiteral("Geben Sie einen Intervall ein!"));
        return false;
    }
    const tBuchungsListenEintrag& h = b.BuchungsListe.front();
    // The due-date parts must add up exactly to the main amount.
    if (m.Faelligkeitsaufteilung) {
        Betrag summe;
        for (const tFaelligkeitsteil& t : *m.Faelligkeitsaufteilung)
            summe += t.Betrag;
        if (summe != h.Betrag) {
            Benutzer().fehler(QStringLiteral("Die Summe der Aufteilungsbeträge stimmt nicht mit "
                                             "dem Rechnungsbetrag überein!"));
            return false;
        }
    }
    const QString zusatz = Kontextzusatz(m, b);
    // The duplicate search uses the last line, which is the main line when there is no split. The
    // edited booking is excluded so that it does not find itself.
    const tBuchungsListenEintrag& letzte = b.BuchungsListe.back();
    const QStringList doppelte = DoppelteErfassungSuchen(
        dm.ADOConnection_Daten, m.BearbeitungsID, letzte.Konto, letzte.GKonto,
        letzte.Rechungsnummer, letzte.Betrag, letzte.BelegDatum);
    if (!doppelte.isEmpty() &&
        !Frage(Meldungsart::Bestaetigung,
               QStringLiteral("Es wurden folgende Erfassungen bereits getätigt:\r\r") +
                   doppelte.join(QString()) +
                   QStringLiteral("\rMöchten Sie die Erfassung "
                                  "trotzdem speichern?")))
        return false;
    // A discount rate above 5 percent is allowed only after the user confirms it.
    if (h.ZVDaten.SkontoSatz > 5 &&
        !Frage(Meldungsart::Warnung,
               QStringLiteral("Der von Ihnen eingegebene Skontosatz liegt über 5 %!\r\rMöchten Sie "
                              "die Erfassung trotzdem speichern?\r\r") +
                   zusatz))
        return Fehler(b, Pruefcode::Skontosatz, 0, QStringLiteral("Achtung: Skontosatz über 5 %!"));
    const tBuchungsbereich bereich =
        BuchungsbereichLaden(dm.ADOConnection_Daten, h.BuchungsbereichID);
    const bool oposBereich = IstRechnungsbereich(bereich.Bereichsart) && s.Optionen.OPOS;
    if (oposBereich) {
        // In open-item invoice areas, a discount amount with no discount days, or discount days
        // with no rate, each need confirmation.
        if (!h.ZVDaten.SkontoBetrag.istNull() && h.ZVDaten.SkontoTage == 0 &&
            !Frage(Meldungsart::Warnung,
                   QStringLiteral("Sie haben einen Skontosatz, aber keine Skontotage "
                                  "hinterlegt!\rMöchten Sie die Erfassung trotzdem "
                                  "speichern?\r\r") +
                       zusatz))
            return Fehler(b, Pruefcode::Skontobetrag, 0, QString());
        if (h.ZVDaten.SkontoTage != 0 && h.ZVDaten.SkontoSatz == 0 &&
            !Frage(Meldungsart::Warnung,
                   QStringLiteral("Sie haben Skontotage, aber keinen Skontosatz hinterlegt!\r"
                                  "Möchten Sie die Erfassung trotzdem speichern?\r\r") +
                       zusatz))
            return Fehler(b, Pruefcode::Skontosatz, 0, QString());
    }
    // Only new bookings are checked for a receipt number already taken, and only when the area
    // keeps this warning on and a number was typed.
    if (m.BearbeitungsID == -1 && !bereich.KeinHinweisDoppelteBNr &&
        !b.Belegnummer.trimmed().isEmpty() &&
        BelegnummerVergeben(dm.ADOConnection_Daten, s.Monat, s.Jahr, bereich.BelegNrNeuBeginnen,
                            b.Belegnummer.trimmed().toLongLong(), b.BelegMaske,
                            s.Firma.WirtschaftsBeginn) &&
        !Frage(Meldungsart::Warnung,
               QStringLiteral("Die von Ihnen eingegebene Belegnummer ist bereits vergeben!\r"
                              "Möchten Sie die Erfassung trotzdem speichern?\r\r") +
                   zusatz +
                   QStringLiteral("(Hinweis: Sie können die Belegnummer für jeden "
                                  "Erfassungsbereich auch schleppend vergeben lassen!)")))
        return Fehler(b, Pruefcode::Buchungszeile, 8,
                      QStringLiteral("Diese Belegnummer ist bereits vergeben!"));
    // A direct-debit switch that differs from the counter account's master data is queried only on
    // the entry and recurring tabs and only in open-item invoice areas.
    if (oposBereich && h.GKonto != 0 &&
        (m.Reiter == Erfassungsreiter::Erfassungen || m.Reiter == Erfassungsreiter::WiederkPool ||
         m.Reiter == Erfassungsreiter::WiederkVorgabe) &&
        KontoZVDatenLaden(dm.ADOConnection_Archiv, s.MNr, QString::number(h.GKonto)).Bankeinzug !=
            h.ZVDaten.Bankeinzug &&
        // A central settlement locks the switch on; the user could not have set it otherwise.
        !ZentralregulierungVorhanden(dm.ADOConnection_Daten, h.GKonto) &&
        !Frage(Meldungsart::Warnung,
               QStringLiteral("Der Bankeinzug dieser Rechnung weicht von dem im Stamm "
                              "hinterlegten Bankeinzug ab!\r\r") +
                   zusatz + QStringLiteral("Möchten Sie die Erfassung trotzdem speichern?")))
        return Fehler(b, Pruefcode::Rechnungsnummer, 0, QString());
    // The text is cleared as well, so nothing from an earlier failed check stays on the booking.
    b.FehlerCode = Pruefcode::Ok;
    b.FehlerString.clear();
    return true;
}

namespace {

// The method a row of the import pool is numbered by, from its instructions.
int ImportBelegNrVergabe(Abfrage& q, int bereichsVergabe) {
    // Combines the area's numbering method with the row's three numbering flags.
    return PoolBelegNrVergabe(bereichsVergabe, q.wahr("BelegnummerNichtVergeben"),
                              q.wahr("BelegnummerErhoehen"), q.wahr("BelegnummerVergeben"));
}

} // namespace

// Only working tables are accepted. When no row matches the id, the freshly reset booking is still
// passed to the record checks.
bool BuchungPruefenBuchungsID(TDataModule1& dm, Erfassungstabelle tabelle, qint64 id, tBuchung& b,
                              const tMaskenZustand& maske) {
    if (!IstArbeitstabelle(tabelle))
        return false;
    const tSitzung& s = Sitzung();
    Datenbank& daten = dm.ADOConnection_Daten;
    b = tBuchung();
    tBuchungsListenEintrag& h = b.BuchungsListe.front();
    // Every working table other than Erfassungen counts as a pool.
    const bool pool = tabelle != Erfassungstabelle::Erfassungen;
    Abfrage q(daten, QStringLiteral("SELECT * FROM %1 WHERE ID=?").arg(Tabellenname(tabelle)),
              {id});
    if (q.naechste()) {
        b.BuchungsID = q.ganzzahl("BuchungsID");
        b.TSName = q.text("TSName");
        h.BuchungsbereichID = int(q.ganzzahl("BuchungsBereich"));
        const tBuchungsbereich bereich = BuchungsbereichLaden(daten, h.BuchungsbereichID);
        // A stored counter above 0 wins together with its stored mask, then a stored number text.
        // Otherwise a new counter is drawn by the area's method, or for import rows by the row's
        // own method, unless that method is Keine.
        if (q.ganzzahl("BelegZaehler") > 0) {
            b.BelegMaske = q.text("BelegMaske");
            b.Belegnummer = QString::number(q.ganzzahl("BelegZaehler"));
        } else if (!q.text("Belegnummer").isEmpty()) {
            b.Belegnummer = q.text("Belegnummer");
        } else if (const int methode = tabelle == Erfassungstabelle::Import
                                           ? ImportBelegNrVergabe(q, bereich.BelegNrVergabe)
                                           : bereich.BelegNrVergabe;
                   methode != BelegNrVergabe::Keine) {
            const bool import = tabelle == Erfassungstabelle::Import;
            // Import rows always resolve the mask from the area's mask using the row's statement
            // and sheet numbers; other tables keep a stored non-empty mask.
            b.BelegMaske = import ? QString() : q.text("BelegMaske");
            if (b.BelegMaske.isEmpty())
                b.BelegMaske = BelegMaskeAufloesen(s.Jahr, s.Monat,
                                                   import ? int(q.ganzzahl("mt940_Auszug")) : 0,
                                                   import ? int(q.ganzzahl("mt940_Blatt")) : 0,
                                                   bereich.BelegMaske, s.Firma.WirtschaftsBeginn);
            b.Belegnummer = QString::number(NaechsterBelegZaehler(
                daten, s.Monat, s.Jahr, b.BelegMaske, bereich.BelegNrNeuBeginnen, methode,
                s.Firma.WirtschaftsBeginn));
        }
        h.Betrag = q.betrag("Betrag");
        h.BelegDatum = q.datum("Belegdatum");
        h.Konto = q.ganzzahl("Konto");
        h.GKonto = q.ganzzahl("GKonto");
        h.Buchungstext = q.text("Buchungstext");
        h.Buchungsseite = q.text("Buchungsseite");
        h.Steuer = q.text("Steuer");
        h.Bemerkung = q.text("Bemerkung");
        h.Rechungsnummer = q.text("Rechnungsnummer");
        h.Festgeschrieben = q.wahr("Festgeschrieben");
        h.Systembuchung = q.wahr("Systembuchung");
        // Pool rows carry their terms in their own columns. Stored bookings take them from the
        // first open item that is not deleted, in ID order, and keep the defaults when there is
        // none.
        if (pool) {
            h.ZVDaten.Bankeinzug = q.wahr("Bankeinzug");
            h.ZVDaten.SkontoTage = int(q.ganzzahl("Skontotage"));
            h.ZVDaten.Nettotage = int(q.ganzzahl("Nettotage"));
            h.ZVDaten.Valutatage = int(q.ganzzahl("Valutatage"));
            h.ZVDaten.SkontoSatz = q.zahl("Skontosatz");
        } else {
            Abfrage op(daten,
                       QStringLiteral("SELECT * FROM OffenePosten WHERE BuchungsID=? AND "
                                      "coalesce(Geloescht, 0)=0 ORDER BY ID"),
                       {id});
            if (op.naechste()) {
                h.ZVDaten.Bankeinzug = op.wahr("Bankeinzug");
                h.ZVDaten.SkontoTage = int(op.ganzzahl("SkontoTage"));
                h.ZVDaten.Nettotage = int(op.ganzzahl("NettoTage"));
                h.ZVDaten.Valutatage = int(op.ganzzahl("ValutaTage"));
                h.ZVDaten.SkontoSatz = op.zahl("SkontoSatz");
                h.ZVDaten.RechBetrag = op.betrag("RechBetrag");
                h.ZVDaten.ZahlBetrag = op.betrag("ZahlBetrag");
            }
        }
        // The rate is passed as a fraction, so a rate of 2 is handed over as 0.02 together with
        // the invoice amount.
        h.ZVDaten.SkontoBetrag = Anteil(h.ZVDaten.RechBetrag, h.ZVDaten.SkontoSatz / 100);
        b.ZVDaten = h.ZVDaten;
    }
    // The row is checked against the passed mask state, so its date must lie in the working month
    // unless the template tab is active.
    return BuchungPruefenRecord(dm, b, maske);
}
