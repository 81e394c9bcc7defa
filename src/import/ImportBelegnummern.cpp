/*
 * Works out, per area and month of the import pool, whether its rows came with receipt numbers,
 * stores per-row receipt-number instructions and builds the texts the pool list shows for them.
 * ImportBelegnummernStatus gates PoolBelegnummernAnzeigen, which returns texts only for status 1,
 * a pool whose rows have no numbers yet. The flags that ImportBelegnummernVergabe writes are read
 * back through Anweisung. They are then combined with the area's assignment mode and the prefix
 * expanded from its mask.
 */
#include "ImportBelegnummern.h"

#include "Belegmaske.h"
#include "Belegnummer.h"
#include "Buchungsbereiche.h"
#include "Datenbank.h"
#include "Datum.h"
#include "Sitzung.h"

namespace {

// Folds the three stored flags into one instruction by precedence: NichtVergeben before Erhoehen
// before Vergeben. Flags (false, true, true) give Erhoehen, and no flag set gives Standard.
BelegnummernAnweisung Anweisung(bool nichtVergeben, bool erhoehen, bool vergeben) {
    return nichtVergeben ? BelegnummernAnweisung::NichtVergeben
           : erhoehen    ? BelegnummernAnweisung::Erhoehen
           : vergeben    ? BelegnummernAnweisung::Vergeben
                         : BelegnummernAnweisung::Standard;
}

} // namespace

int ImportBelegnummernStatus(Datenbank& daten, int bereichId, int monat, int jahr) {
    const QDate von(jahr, monat, 1);
    // nullif turns an empty Belegnummer and a zero BelegZaehler into NULL, which count skips, so
    // the second column counts the numbers and counters actually present. Five rows without either
    // give (5, 0) and status 1; any row with one gives 2; no rows give 0.
    Abfrage q(daten,
              QStringLiteral("SELECT count(*), count(nullif(Belegnummer, '')) + "
                             "count(nullif(BelegZaehler, 0)) FROM Erfassungen_Import WHERE "
                             "BuchungsBereich=? AND Belegdatum BETWEEN ? AND ?"),
              {bereichId, von, von.addDays(TageImMonat(monat, jahr) - 1)});
    q.naechste();
    return q.ganzzahl(0) == 0 ? 0 : q.ganzzahl(1) == 0 ? 1 : 2;
}

void ImportBelegnummernVergabe(Datenbank& daten, const std::vector<qint64>& ids,
                               BelegnummernAnweisung a) {
    Transaktion t(daten);
    // Matches every line sharing the BuchungsID of the given row, plus the row itself by ID, so a
    // whole booking gets the same instruction. Standard clears all three flags, and each other
    // instruction sets exactly one.
    Abfrage setzen(daten, QStringLiteral("UPDATE Erfassungen_Import SET "
                                         "BelegnummerNichtVergeben=?1, BelegnummerErhoehen=?2, "
                                         "BelegnummerVergeben=?3 WHERE BuchungsID=(SELECT "
                                         "BuchungsID FROM Erfassungen_Import WHERE ID=?4) OR "
                                         "ID=?4"));
    for (const qint64 id : ids) {
        // The prepared statement is reset before each rebinding so it can run once per ID.
        setzen.zuruecksetzen();
        setzen.binden(1, a == BelegnummernAnweisung::NichtVergeben)
            .binden(2, a == BelegnummernAnweisung::Erhoehen)
            .binden(3, a == BelegnummernAnweisung::Vergeben)
            .binden(4, id);
        setzen.ausfuehren();
    }
    t.bestaetigen();
}

// Automatisch and Schleppend show a text unless the row is NichtVergeben, while any other mode
// shows "< auto >" only for Vergeben. Schleppend with Erhoehen gives prefix + "< +1 >",
// Automatisch with Erhoehen still gives prefix + "< auto >".
QString PoolBelegnummerAnzeige(int vergabe, const QString& praefix, BelegnummernAnweisung a) {
    const bool nicht = a == BelegnummernAnweisung::NichtVergeben;
    switch (vergabe) {
    case BelegNrVergabe::Automatisch:
        return nicht ? QString() : praefix + QStringLiteral("< auto >");
    case BelegNrVergabe::Schleppend:
        return nicht ? QString()
                     : praefix + (a == BelegnummernAnweisung::Erhoehen
                                      ? QStringLiteral("< +1 >")
                                      : QStringLiteral("< schleppend >"));
    default:
        return a == BelegnummernAnweisung::Vergeben ? praefix + QStringLiteral("< auto >")
                                                    : QString();
    }
}

std::unordered_map<qint64, QString>
PoolBelegnummernAnzeigen(Datenbank& daten, const tBuchungsbereich& bereich, int monat, int jahr) {
    std::unordered_map<qint64, QString> texte;
    // An empty month (0) or rows that brought their own numbers (2) get an empty map.
    if (ImportBelegnummernStatus(daten, bereich.BereichID, monat, jahr) != 1)
        return texte;
    const QDate von(jahr, monat, 1);
    Abfrage q(daten,
              QStringLiteral("SELECT ID, mt940_Auszug, mt940_Blatt, BelegnummerNichtVergeben, "
                             "BelegnummerErhoehen, BelegnummerVergeben FROM Erfassungen_Import "
                             "WHERE BuchungsBereich=? AND Hauptbuchung=1 AND Belegdatum BETWEEN ? "
                             "AND ?"),
              {bereich.BereichID, von, von.addDays(TageImMonat(monat, jahr) - 1)});
    // The start of the business year is read once for all rows and passed to the mask expansion.
    const int wirtschaftsBeginn = Sitzung().Firma.WirtschaftsBeginn;
    // Only main lines are keyed by ID, and each prefix is expanded from the mask with the row's
    // statement and sheet numbers.
    while (q.naechste())
        texte[q.ganzzahl(0)] = PoolBelegnummerAnzeige(
            bereich.BelegNrVergabe,
            BelegMaskeAufloesen(jahr, monat, int(q.ganzzahl(1)), int(q.ganzzahl(2)),
                                bereich.BelegMaske, wirtschaftsBeginn),
            Anweisung(q.wahr(3), q.wahr(4), q.wahr(5)));
    return texte;
}
