/*
 * Stores a user's payment proposal list in ZVVorschlagslisten and reads it back as text rows for
 * printing. The writer fixes the row order through a running ID, and the reader sorts by that ID,
 * so the printout follows the list as it was shown.
 */
#include "ZVVorschlagsliste.h"

#include "Datenbank.h"
#include "Datum.h"
#include "ZVBetraege.h"

void ZVVorschlagslisteSchreiben(Datenbank& daten, qint64 benutzerId,
                                const std::vector<tZVListeEintrag>& liste, bool nurMarkierte) {
    // The delete and the inserts share one transaction, committed at the end; the IDs restart at 1
    // on each write.
    Transaktion t(daten);
    daten.ausfuehren(QStringLiteral("DELETE FROM ZVVorschlagslisten WHERE BenutzerID=?"),
                     {benutzerId});
    Abfrage einfuegen(daten,
                      QStringLiteral("INSERT INTO ZVVorschlagslisten (ID, BenutzerID, Konto, "
                                     "Bezeichnung, Rechnungsnummer, Belegdatum, "
                                     "Faelligkeitsdatum, zuzahlen, RechBetrag, Skontodatum, "
                                     "SkontoSatz, Skonto, Zahlbetrag, Summe, Geloescht) VALUES "
                                     "(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    int id = 0;
    for (const tZVListeEintrag& e : liste) {
        // A skipped row takes no ID, so the IDs stay consecutive.
        if (nurMarkierte && !e.Haken)
            continue;
        int i = 0;
        // The fifteen values follow the INSERT's column order and bind to placeholders 1 to 15.
        // Without a discount the discount date is stored as NULL, which the reader prints as an
        // empty cell.
        for (const Wert& w :
             {Wert(++id), Wert(benutzerId), Wert(e.Konto), Wert(e.Bezeichnung),
              Wert(e.Rechnungsnummer), Wert(e.Belegdatum), Wert(e.Faellig), Wert(e.zuzahlen),
              Wert(e.Rechnungsbetrag), e.Skonto.istNull() ? Wert() : Wert(e.SkontoBis),
              Wert(e.SkontoProzent), Wert(e.Skonto), Wert(e.Zahlbetrag), Wert(e.Summe),
              Wert(e.MinGeloescht)})
            einfuegen.binden(++i, w);
        einfuegen.ausfuehren();
        einfuegen.zuruecksetzen();
    }
    t.bestaetigen();
}

// The twelve titles match the twelve selected columns in order; Geloescht is stored but not read
// back.
tZVDruckliste ZVVorschlagslisteLesen(Datenbank& daten, qint64 benutzerId) {
    tZVDruckliste d;
    d.Spalten = {QStringLiteral("Konto"),           QStringLiteral("Bezeichnung"),
                 QStringLiteral("Rechnungsnummer"), QStringLiteral("Belegdatum"),
                 QStringLiteral("Fällig"),          QStringLiteral("zu zahlen"),
                 QStringLiteral("Rechnung"),        QStringLiteral("Skonto bis"),
                 QStringLiteral("Skonto %"),        QStringLiteral("Skonto"),
                 QStringLiteral("Zahlbetrag"),      QStringLiteral("Summe")};
    Abfrage q(daten,
              QStringLiteral("SELECT Konto, Bezeichnung, Rechnungsnummer, Belegdatum, "
                             "Faelligkeitsdatum, zuzahlen, RechBetrag, Skontodatum, SkontoSatz, "
                             "Skonto, Zahlbetrag, Summe FROM ZVVorschlagslisten WHERE "
                             "BenutzerID=? ORDER BY ID"),
              {benutzerId});
    // Dates go through DatumText, amounts through BetragText and the rate through Prozenttext.
    while (q.naechste())
        d.Zeilen.push_back(
            {QString::number(q.ganzzahl(0)), q.text(1), q.text(2), DatumText(q.datum(3)),
             DatumText(q.datum(4)), BetragText(q.betrag(5)), BetragText(q.betrag(6)),
             q.istNull(7) ? QString() : DatumText(q.datum(7)), Prozenttext(q.zahl(8)),
             BetragText(q.betrag(9)), BetragText(q.betrag(10)), BetragText(q.betrag(11))});
    return d;
}
