/*
 * Lists a user's staged import rows that carry no booking area, one report row per record. The
 * caller chooses which staging table is read.
 */
#include "ImportUnzugeordnetBericht.h"

#include "Datenbank.h"
#include "Datum.h"

tBericht ErfassungenImportUnzugeordnetDrucken(Datenbank& daten, DatevTabelle tabelle,
                                              qint64 benutzerId, const tBerichtsrahmen& rahmen) {
    tBericht b;
    b.Rahmen = rahmen;
    // Widths are relative. Betrag is the only column flagged true, the right-aligned amount.
    b.Spalten = {{QStringLiteral("Belegdatum"), 1.1},     {QStringLiteral("Konto"), 0.8},
                 {QStringLiteral("GKonto"), 0.8},         {QStringLiteral("Betrag"), 1.2, true},
                 {QStringLiteral("Steuer"), 0.6},         {QStringLiteral("Erfassungstext"), 3.6},
                 {QStringLiteral("Rechnungsnummer"), 1.5}};
    // The table name comes from Tabellenname and is spliced in with arg, because only values can
    // be bound. A NULL or non-positive Buchungsbereich counts as unassigned, and ordering by rowid
    // keeps rows of one date in staging order.
    Abfrage q(daten,
              QStringLiteral("SELECT Belegdatum, Konto, GKonto, Betrag, Steuer, Buchungstext, "
                             "Rechnungsnummer FROM %1 WHERE BenutzerID=? AND (Buchungsbereich IS "
                             "NULL OR Buchungsbereich<=0) ORDER BY Belegdatum, rowid")
                  .arg(Tabellenname(tabelle)),
              {benutzerId});
    while (q.naechste())
        b.Zeilen.push_back({{{DatumText(q.datum(0))},
                             {q.text(1)},
                             {q.text(2)},
                             {BetragText(q.betrag(3))},
                             {q.text(4)},
                             {q.text(5)},
                             {q.text(6)}}});
    SeitenUmbrechen(b);
    return b;
}
