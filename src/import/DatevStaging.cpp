/*
 * Moves read DATEV bookings through two steps: staging into a per-user table, then transfer of
 * chosen groups into the import pool. Each staging function clears the user's rows and refills
 * them in one transaction. Per record, it decides whether the date leaves it out, which area it
 * belongs to and which side or sign it takes. DatevGruppenLaden sums the staged rows by area, year
 * and month. DatevInPoolVerschieben writes the rows of the given groups through a
 * tErfassungsschreiber and refuses all of them if any group's month is closed. Lookups that repeat
 * per record are cached in maps for the length of one call.
 */
#include "DatevStaging.h"

#include "Buchungsbereiche.h"
#include "Buchungspruefung.h"
#include "Datenbank.h"
#include "Erfassungstabellen.h"
#include "Konten.h"
#include "Uhr.h"

#include <map>

namespace {

bool imBereich(const tDatevKontext& k, qint64 konto, int id) {
    return KontoImKontenbereich(k.Kontenbereiche, konto, id);
}

bool istPersonenkonto(qint64 konto) {
    // 10000 to 69999 and 80000 to 99999; 70000 or 9999, for example, is no person account.
    return (konto >= 10000 && konto <= 69999) || (konto >= 80000 && konto <= 99999);
}

// The area a booking may be staged for: a bank area gets its rows from the bank's statements,
// and an inactive area takes none.
struct tZiel {
    tBuchungsbereich Bereich;
    bool gefunden() const { return Bereich.BereichID > 0; }
};

// The cache is keyed by the ordered pair, so (a, b) and (b, a) are separate entries. Misses are
// cached too, so each pair costs at most one lookup per call.
tZiel zielFinden(Datenbank& daten, Datenbank& stamm, const tDatevKontext& k, qint64 a, qint64 b,
                 std::map<std::pair<qint64, qint64>, tZiel>& merk) {
    const auto it = merk.find({a, b});
    if (it != merk.end())
        return it->second;
    tZiel z;
    const tDatevBereich gefunden = DatevBereichFinden(daten, stamm, k.Kontenplan, a, b);
    if (gefunden.BereichID > 0) {
        const tBuchungsbereich bereich = BuchungsbereichLaden(daten, gefunden.BereichID);
        // A found area counts only when both active flags are set and it is no bank area;
        // otherwise the default area is cached and gefunden() judges it by its id.
        if (bereich.Aktiv && bereich.Aktiviert && bereich.Bereichsart != Bereichsart::Bank)
            z.Bereich = bereich;
    }
    merk[{a, b}] = z;
    return z;
}

bool ausgelassen(Datenbank& daten, const tDatevKontext& k, const QDate& datum,
                 std::map<int, bool>& geschlossen) {
    // Dates before the start of bookings are left out without using the cache or the database.
    if (k.ErfassungsBeginn.isValid() && datum < k.ErfassungsBeginn)
        return true;
    // The key is year * 100 + month: 15 March 2024 gives 202403.
    const int schluessel = datum.year() * 100 + datum.month();
    const auto it = geschlossen.find(schluessel);
    if (it != geschlossen.end())
        return it->second;
    return geschlossen[schluessel] = MonatAbgeschlossen(daten, datum.month(), datum.year());
}

bool gesperrt(Datenbank& archiv, qint64 konto) {
    return archiv
        .ganzzahlWert(QStringLiteral("SELECT 1 FROM KontenImportBlackList WHERE Konto=?"), {konto})
        .has_value();
}

// The staging columns hold what the pool holds; a longer invoice number would be cut.
bool passt(const tDatevSatz& s, tDatevStaging& e) {
    // The refused record was already counted in Gesamt by the caller and now appears among the
    // faults.
    if (s.Rechnungsnummer.size() <= 50)
        return true;
    e.Fehler.push_back(
        {s.Zeile,
         QStringLiteral("Rechnungsnummer \"%1\" länger als 50 Zeichen").arg(s.Rechnungsnummer)});
    return false;
}

QString kehrseite(const QString& seite) {
    // Any side other than "A", an empty one included, becomes "A".
    return seite == QStringLiteral("A") ? QStringLiteral("E") : QStringLiteral("A");
}

} // namespace

QString Tabellenname(DatevTabelle tabelle) {
    return tabelle == DatevTabelle::CSV ? QStringLiteral("Erfassungen_CSV")
                                        : QStringLiteral("Erfassungen_DatevSelf");
}

tDatevBereich DatevBereichFinden(Datenbank& daten, Datenbank& stamm, int kontenplan, qint64 a,
                                 qint64 b) {
    {
        // A direct hit comes first: an area whose own account is either of the pair, lowest
        // BereichID first. ?1<>0 keeps a zeroed account from matching. The block ends q before the
        // next queries.
        Abfrage q(daten,
                  QStringLiteral("SELECT BereichID, Bereichsart FROM Buchungsbereiche WHERE "
                                 "Bereichsart<3 AND ((?1<>0 AND Konto=?1) OR (?2<>0 AND "
                                 "Konto=?2)) ORDER BY BereichID"),
                  {a, b});
        if (q.naechste())
            return {int(q.ganzzahl(0)), int(q.ganzzahl(1))};
    }
    // Otherwise the chart's first rule by rowid whose account and contra account ranges hold the
    // pair, in either order, names a kind and an account, and the area with both is taken.
    Abfrage regel(stamm,
                  QStringLiteral("SELECT Bereichsart, Konto FROM ImportKontenbereichZuordnung "
                                 "WHERE Kontenplan=?1 AND ((KontoVon<=?2 AND ?2<=KontoBis AND "
                                 "GKontoVon<=?3 AND ?3<=GKontoBis) OR (KontoVon<=?3 AND "
                                 "?3<=KontoBis AND GKontoVon<=?2 AND ?2<=GKontoBis)) ORDER BY "
                                 "rowid"),
                  {kontenplan, a, b});
    if (!regel.naechste())
        return {};
    Abfrage bereich(daten,
                    QStringLiteral("SELECT BereichID, Bereichsart FROM Buchungsbereiche WHERE "
                                   "Bereichsart=? AND Konto=? ORDER BY BereichID"),
                    {regel.ganzzahl(0), regel.ganzzahl(1)});
    if (bereich.naechste())
        return {int(bereich.ganzzahl(0)), int(bereich.ganzzahl(1))};
    return {};
}

void DatevStagingLeeren(Datenbank& daten, DatevTabelle tabelle, qint64 benutzerId) {
    daten.ausfuehren(QStringLiteral("DELETE FROM %1 WHERE BenutzerID=?").arg(Tabellenname(tabelle)),
                     {benutzerId});
}

tDatevStaging DatevCsvStagen(Datenbank& daten, Datenbank& stamm, Datenbank& archiv,
                             const tDatevKontext& k, const tDatevInhalt& inhalt) {
    tDatevStaging e;
    // Reader faults are carried over, so Gestaged + Ausgelassen + the faults always equals Gesamt.
    e.Fehler = inhalt.Fehler;
    e.Gesamt = int(inhalt.Saetze.size() + inhalt.Fehler.size());
    std::map<std::pair<qint64, qint64>, tZiel> ziele;
    std::map<int, bool> geschlossen;
    Transaktion t(daten);
    // The clearing lies inside the transaction, so it takes effect only together with the inserts
    // at bestaetigen.
    DatevStagingLeeren(daten, DatevTabelle::CSV, k.BenutzerID);
    Abfrage einfuegen(daten, QStringLiteral("INSERT INTO Erfassungen_CSV (BenutzerID, "
                                            "Buchungsbereich, Buchungsseite, Belegdatum, Betrag, "
                                            "Konto, GKonto, Buchungstext, Rechnungsnummer, "
                                            "Steuer) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const tDatevSatz& s : inhalt.Saetze) {
        if (!passt(s, e))
            continue;
        if (ausgelassen(daten, k, s.Belegdatum, geschlossen)) {
            ++e.Ausgelassen;
            continue;
        }
        qint64 konten[2] = {s.Konto, s.GKonto};
        // The blacklist is checked first, so a locked person account counts only as locked. Locked
        // accounts are zeroed. An unknown person account is only counted and keeps its number; an
        // unknown account in the ledger range is zeroed and counted.
        for (qint64& konto : konten) {
            if (gesperrt(archiv, konto)) {
                konto = 0;
                ++e.FehlerhafteKonten;
            } else if (istPersonenkonto(konto)) {
                if (!PersonenkontoLaden(archiv, k.MNr, konto))
                    ++e.NeuePKonten;
            } else if (imBereich(k, konto, Kontenbereich::Sachkonten) &&
                       !SachkontoLaden(archiv, QString::number(konto))) {
                konto = 0;
                ++e.NeueSKonten;
            }
        }
        qint64 konto = konten[0];
        qint64 gkonto = konten[1];
        // The area is found from the accounts as changed above. Unassigned rows are still staged,
        // with area 0.
        const tZiel ziel = zielFinden(daten, stamm, k, konto, gkonto, ziele);
        if (!ziel.gefunden())
            ++e.Unzugeordnet;
        // The mark speaks of the account: debit on the area's side is a receipt.
        QString seite = s.SollHaben.compare(ziel.Bereich.S_H.trimmed(), Qt::CaseInsensitive) == 0
                            ? QStringLiteral("E")
                            : QStringLiteral("A");
        // Swaps unless the account is a nonzero ledger account and the contra account is not the
        // area's own. Example: area account 1200 with mark S, and a record S with Konto 8400,
        // GKonto 1200. The side is E; the swap gives Konto 1200, GKonto 8400 and side A.
        if (!(gkonto != ziel.Bereich.Konto && konto != 0 &&
              imBereich(k, konto, Kontenbereich::Sachkonten))) {
            std::swap(konto, gkonto);
            seite = kehrseite(seite);
        }
        // A missing tax key is stored as "0" here; the data carrier table stores NULL instead.
        QString steuer = DatevSteuerschluessel(s.Buchungsschluessel);
        if (steuer.isEmpty())
            steuer = QStringLiteral("0");
        einfuegen.binden(1, k.BenutzerID)
            .binden(2, ziel.Bereich.BereichID > 0 ? ziel.Bereich.BereichID : 0)
            .binden(3, seite)
            .binden(4, s.Belegdatum)
            .binden(5, s.Betrag)
            .binden(6, konto)
            .binden(7, gkonto)
            .binden(8, s.Buchungstext.left(255))
            .binden(9, s.Rechnungsnummer)
            .binden(10, steuer);
        einfuegen.ausfuehren();
        // Reset lets the prepared statement run again with the next record's values.
        einfuegen.zuruecksetzen();
        ++e.Gestaged;
    }
    t.bestaetigen();
    return e;
}

tDatevStaging DatevSelfStagen(Datenbank& daten, Datenbank& stamm, const tDatevKontext& k,
                              const tDatevInhalt& inhalt) {
    tDatevStaging e;
    e.Fehler = inhalt.Fehler;
    e.Gesamt = int(inhalt.Saetze.size() + inhalt.Fehler.size());
    std::map<std::pair<qint64, qint64>, tZiel> ziele;
    std::map<int, bool> geschlossen;
    Transaktion t(daten);
    DatevStagingLeeren(daten, DatevTabelle::Self, k.BenutzerID);
    Abfrage einfuegen(daten,
                      QStringLiteral("INSERT INTO Erfassungen_DatevSelf (BenutzerID, Belegdatum, "
                                     "Buchungsbereich, Betrag, Konto, GKonto, Steuer, "
                                     "Rechnungsnummer, Faelligkeitsdatum, Skonto, Buchungstext, "
                                     "Skontosatz) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, NULL)"));
    // Unlike the batch staging, accounts are not checked against the blacklist or the master data
    // here.
    for (const tDatevSatz& s : inhalt.Saetze) {
        if (!passt(s, e))
            continue;
        if (ausgelassen(daten, k, s.Belegdatum, geschlossen)) {
            ++e.Ausgelassen;
            continue;
        }
        qint64 konto = s.Konto;
        qint64 gkonto = s.GKonto;
        const tZiel ziel = zielFinden(daten, stamm, k, konto, gkonto, ziele);
        if (!ziel.gefunden())
            ++e.Unzugeordnet;
        Betrag betrag = s.Betrag;
        // The record books the person account; the pool books from the ledger account.
        if (istPersonenkonto(konto)) {
            // Example: 100.00 on Konto 12345 with GKonto 8400 becomes -100.00 on Konto 8400 with
            // GKonto 12345.
            betrag = -betrag;
            std::swap(konto, gkonto);
        }
        // Areas of a kind above Bank flip the sign once more.
        if (ziel.Bereich.Bereichsart > Bereichsart::Bank)
            betrag = -betrag;
        // An empty tax key, an invalid due date and the discount rate are stored as NULL.
        const QString steuer = DatevSteuerschluessel(s.Buchungsschluessel);
        einfuegen.binden(1, k.BenutzerID)
            .binden(2, s.Belegdatum)
            .binden(3, ziel.gefunden() ? ziel.Bereich.BereichID : 0)
            .binden(4, betrag)
            .binden(5, konto)
            .binden(6, gkonto)
            .binden(7, steuer.isEmpty() ? Wert() : Wert(steuer))
            .binden(8, s.Rechnungsnummer)
            .binden(9, s.Faelligkeitsdatum.isValid() ? Wert(s.Faelligkeitsdatum) : Wert())
            .binden(10, s.Skonto)
            .binden(11, s.Buchungstext.left(255));
        einfuegen.ausfuehren();
        einfuegen.zuruecksetzen();
        ++e.Gestaged;
    }
    t.bestaetigen();
    return e;
}

std::vector<tDatevGruppe> DatevGruppenLaden(Datenbank& daten, DatevTabelle tabelle,
                                            qint64 benutzerId) {
    // Batch rows hold positive amounts with a side, so receipts add and payments subtract; carrier
    // rows hold signed amounts and are summed directly.
    const QString summe = tabelle == DatevTabelle::CSV
                              ? QStringLiteral("Sum(CASE WHEN Buchungsseite='E' THEN Betrag "
                                               "ELSE -Betrag END)")
                              : QStringLiteral("Sum(Betrag)");
    std::vector<tDatevGruppe> gruppen;
    // Rows with area 0 or none form their own groups under 0, and the LEFT JOIN gives them a null
    // name. Year and month come from SQLite's strftime on Belegdatum.
    Abfrage q(daten,
              QStringLiteral("SELECT CASE WHEN t.Buchungsbereich>0 THEN t.Buchungsbereich ELSE 0 "
                             "END AS Bereich, Count(*), CAST(strftime('%Y', t.Belegdatum) AS "
                             "INTEGER) AS Jahr, CAST(strftime('%m', t.Belegdatum) AS INTEGER) AS "
                             "Monat, Min(t.Belegdatum), Max(t.Belegdatum), %2, b.Bezeichnung FROM "
                             "%1 t LEFT JOIN Buchungsbereiche b ON b.BereichID=t.Buchungsbereich "
                             "WHERE t.BenutzerID=? GROUP BY Bereich, Jahr, Monat ORDER BY "
                             "Bereich, Jahr, Monat")
                  .arg(Tabellenname(tabelle), summe),
              {benutzerId});
    while (q.naechste())
        gruppen.push_back({int(q.ganzzahl(0)), q.text(7), int(q.ganzzahl(3)), int(q.ganzzahl(2)),
                           int(q.ganzzahl(1)), q.datum(4), q.datum(5), q.betrag(6)});
    return gruppen;
}

tDatevUebernahme DatevInPoolVerschieben(Datenbank& daten, Datenbank& archiv, const tDatevKontext& k,
                                        DatevTabelle tabelle,
                                        const std::vector<tDatevGruppe>& gruppen,
                                        const QString& kuerzel, const tImportDatei& datei) {
    using S = Erfassungsspalte;
    using I = Importspalte;
    tDatevUebernahme u;
    const bool csv = tabelle == DatevTabelle::CSV;
    Transaktion t(daten);
    // Every group is checked, the unassigned ones too. A closed month ends the call before any row
    // is written and before bestaetigen.
    for (const tDatevGruppe& g : gruppen)
        if (MonatAbgeschlossen(daten, g.Monat, g.Jahr)) {
            u.Verweigert = MonatAbgeschlossenText(g.Monat, g.Jahr);
            return u;
        }
    const QDateTime jetzt = Jetzt();
    // Fields that are the same for every row are set once and handed to the writer.
    tImportsatz gemeinsam;
    gemeinsam.setzen(S::Hauptbuchung, true)
        .setzen(S::Belegnummer, QStringLiteral(""))
        .setzen(S::BuchungKlaeren, false)
        .setzen(S::ErstelltAm, jetzt)
        .setzen(S::ErstelltVon, kuerzel);
    for (const I leer :
         {I::BelegnummerVergeben, I::BelegnummerErhoehen, I::BelegnummerNichtVergeben, I::LernID,
          I::AnzahlLerneintraege, I::ZVDatenAusImport, I::StopMarkierung})
        gemeinsam.setzen(leer, 0);
    tErfassungsschreiber schreiber(daten, Erfassungstabelle::Import, gemeinsam);
    // IDs continue from the writer's next free one and rise by one per row; ID and BuchungsID
    // share the value.
    qint64 id = schreiber.naechsteId();
    std::map<qint64, bool> bankeinzug;
    for (const tDatevGruppe& g : gruppen) {
        // Unassigned rows stay in staging.
        if (g.BereichID <= 0)
            continue;
        ImportDateiRegistrieren(daten, datei, g.Monat, g.Jahr, jetzt);
        // The range runs from the first to the last day of the month: February 2024 gives
        // 2024-02-01 to 2024-02-29.
        const QDate von(g.Jahr, g.Monat, 1);
        // Column 7 is the side in the batch table and an empty placeholder in the carrier table,
        // so both tables are read by the same column numbers.
        Abfrage q(daten,
                  QStringLiteral("SELECT Belegdatum, Betrag, Konto, GKonto, Buchungstext, "
                                 "Rechnungsnummer, Steuer, %2 FROM %1 WHERE BenutzerID=? AND "
                                 "Buchungsbereich=? AND Belegdatum BETWEEN ? AND ? ORDER BY rowid")
                      .arg(Tabellenname(tabelle), csv ? QStringLiteral("Buchungsseite, SkontoSatz")
                                                      : QStringLiteral("'', Skontosatz")),
                  {k.BenutzerID, g.BereichID, von, von.addMonths(1).addDays(-1)});
        while (q.naechste()) {
            Betrag betrag = q.betrag(1);
            qint64 konto = q.ganzzahl(2);
            qint64 gkonto = q.ganzzahl(3);
            const qint64 stagingGKonto = gkonto;
            QString seite = q.text(7);
            // A cash account on the contra side moves to the account side: the batch flips the
            // side, and the carrier flips the sign.
            if (imBereich(k, gkonto, Kontenbereich::Kasse)) {
                std::swap(konto, gkonto);
                if (csv)
                    seite = kehrseite(seite);
                else
                    betrag = -betrag;
            }
            if (!csv) {
                // Carrier amounts become a side plus a magnitude: -50.00 becomes A with 50.00, and
                // 0 counts as E.
                seite = betrag >= Betrag() ? QStringLiteral("E") : QStringLiteral("A");
                if (betrag < Betrag())
                    betrag = -betrag;
            }
            // The account side must hold a ledger account; otherwise the pair is swapped again and
            // the side flipped.
            if (!imBereich(k, konto, Kontenbereich::Sachkonten)) {
                std::swap(konto, gkonto);
                seite = kehrseite(seite);
            }
            // Direct debit is looked up by the contra account as staged, before any swap, once per
            // account and call.
            const auto it = bankeinzug.find(stagingGKonto);
            const bool einzug =
                it != bankeinzug.end()
                    ? it->second
                    : (bankeinzug[stagingGKonto] =
                           KontoZVDatenLaden(archiv, k.MNr, QString::number(stagingGKonto))
                               .Bankeinzug);
            const QString text = q.text(4);
            tImportsatz satz;
            satz.setzen(S::ID, id)
                .setzen(S::BuchungsID, id)
                .setzen(S::BuchungsBereich, g.BereichID)
                .setzen(S::Belegdatum, q.datum(0))
                .setzen(S::Betrag, betrag)
                .setzen(S::Buchungsseite, seite)
                .setzen(S::Konto, konto)
                .setzen(S::GKonto, gkonto)
                .setzen(S::Buchungstext, text)
                .setzen(S::Rechnungsnummer, q.text(5))
                .setzen(S::Steuer,
                        q.text(6).trimmed().isEmpty() ? QStringLiteral("0") : q.text(6).trimmed())
                .setzen(I::SkontoSatz, q.istNull(8) ? Wert() : q.wert(8))
                .setzen(I::Bankeinzug, einzug)
                // The contra account came with the file: learning entries leave it alone.
                .setzen(I::BuchungsInfoArt, gkonto != 0 ? 2 : 0)
                .setzen(I::mt940_Buchungstext, text)
                .setzen(I::mt940_BuchungstextUrsprung, text)
                .setzen(I::mt940_Empfaenger, text);
            schreiber.einfuegen(satz);
            ++id;
            ++u.Anzahl;
        }
    }
    t.bestaetigen();
    return u;
}
