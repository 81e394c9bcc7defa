/*
 * Computes account balances and the figures under the entry mask from the Erfassungen booking rows
 * and the carried balances stored in Salden. BuchtWieGeld chooses the direction rule for a row,
 * Buchungsseiten turns it into a debit and a credit account, and SaldoWirkung applies it to one
 * account. SaldoBerechnen repeats the SaldoWirkung rule in SQL so that one query sums a whole
 * period. SaldenAnzeige chooses by area kind between that money balance and the tax-key sums of
 * the invoice journals, and SaldenVortraegeAnpassen shifts stored carried balances after a booking
 * changes.
 */
#include "Salden.h"

#include "Buchungsbereiche.h"
#include "Datenbank.h"
#include "Datum.h"

#include <QSet>

// Money areas always book like money; outside them only payment-run rows whose Konto lies inside
// the clearing range do, and a KontoVon of 0 turns this second case off.
bool BuchtWieGeld(int bereichsart, int bereichId, qint64 konto, const tKontenGrenzen& transit) {
    if (IstGeldbereich(bereichsart))
        return true;
    return bereichId == BereichZahlungslauf && transit.KontoVon != 0 && konto >= transit.KontoVon &&
           konto <= transit.KontoBis;
}

tBuchungsseiten Buchungsseiten(bool wieGeld, qint64 konto, qint64 gkonto, const QString& seite) {
    // The side is compared case-insensitively; any other value yields the pair {0, 0}.
    const QString s = seite.toUpper();
    if (s != u"E" && s != u"A")
        return {};
    // Konto is debited for "E" on a money row or "A" on any other row; for example wieGeld false,
    // side "A", Konto 4000, GKonto 1600 gives Soll 4000 and Haben 1600.
    return (s == u"E") == wieGeld ? tBuchungsseiten{konto, gkonto} : tBuchungsseiten{gkonto, konto};
}

Betrag SaldoWirkung(qint64 k, qint64 konto, qint64 gkonto, const QString& seite, Betrag betrag) {
    const tBuchungsseiten s = Buchungsseiten(true, konto, gkonto, seite);
    Betrag wirkung;
    if (s.Soll == k)
        wirkung += betrag;
    if (s.Haben == k)
        wirkung -= betrag;
    return wirkung;
}

tSaldo SaldoBerechnen(Datenbank& daten, qint64 konto, const QDate& datumBis,
                      const QDate& datumVon) {
    tSaldo ergebnis;
    // Account 0 returns all-zero figures without querying.
    if (konto == 0)
        return ergebnis;
    // Without a stored balance on or before datumVon, the sums start at datumVon itself and
    // Anfangssaldo starts at zero.
    QDate start = datumVon;
    {
        Abfrage q(daten,
                  QStringLiteral("SELECT Datum, Saldo FROM Salden WHERE Konto=? AND Datum<=? "
                                 "ORDER BY Datum DESC LIMIT 1"),
                  {konto, datumVon});
        // The latest stored balance becomes the base; the query below adds the bookings from its
        // date up to datumVon to it.
        if (q.naechste()) {
            start = q.datum(0);
            ergebnis.Anfangssaldo = q.betrag(1);
        }
    }
    // SaldoWirkung written once in SQL so that the sums run inside the engine.
    Abfrage q(
        daten,
        QStringLiteral("SELECT count(*), "
                       "coalesce(sum(CASE WHEN Belegdatum<?2 THEN w END), 0), "
                       "coalesce(sum(CASE WHEN Belegdatum>=?2 AND w>0 THEN w END), 0), "
                       "coalesce(sum(CASE WHEN Belegdatum>=?2 AND w<0 THEN -w END), 0) FROM ("
                       "SELECT Belegdatum, "
                       "(CASE WHEN Konto=?1 THEN (CASE upper(Buchungsseite) WHEN 'E' THEN Betrag "
                       "WHEN 'A' THEN -Betrag ELSE 0 END) ELSE 0 END) - "
                       "(CASE WHEN GKonto=?1 THEN (CASE upper(Buchungsseite) WHEN 'E' THEN Betrag "
                       "WHEN 'A' THEN -Betrag ELSE 0 END) ELSE 0 END) AS w "
                       "FROM Erfassungen WHERE Konto=?1 AND Belegdatum BETWEEN ?3 AND ?4 "
                       "UNION ALL SELECT Belegdatum, "
                       "(CASE upper(Buchungsseite) WHEN 'A' THEN Betrag WHEN 'E' THEN -Betrag "
                       "ELSE 0 END) AS w "
                       "FROM Erfassungen WHERE GKonto=?1 AND Konto<>?1 AND Belegdatum BETWEEN ?3 "
                       "AND ?4)"),
        {konto, datumVon, start, datumBis});
    // Parameters bind by position: ?1 konto, ?2 datumVon, ?3 start, ?4 datumBis. The first branch
    // nets out the GKonto term when a row names konto on both sides; the second takes only rows
    // with konto as GKonto alone, so no row counts twice. Rows before datumVon fold into the
    // opening balance, and later ones are split by sign.
    if (q.naechste()) {
        // Anzahl counts every row from start on, including rows before datumVon and rows with zero
        // effect. Example: stored Saldo 100, a receipt of 30 before datumVon, then a receipt of 50
        // and a payment of 20 give Anfangssaldo 130, Einnahmen 50, Ausgaben 20 and Endsaldo 160.
        ergebnis.Anzahl = q.ganzzahl(0);
        ergebnis.Anfangssaldo += q.betrag(1);
        ergebnis.Einnahmen = q.betrag(2);
        ergebnis.Ausgaben = q.betrag(3);
    }
    return ergebnis;
}

void SaldenVortraegeAnpassen(Datenbank& daten, qint64 konto, const QDate& datum, Betrag delta) {
    if (delta.istNull() || konto == 0)
        return;
    // ?1 is delta, ?2 konto and ?3 datum; the min(Datum) subquery keeps the earliest row fixed
    // even when it is dated after datum.
    daten.ausfuehren(QStringLiteral("UPDATE Salden SET Saldo=Saldo+?1, Endsaldo=Endsaldo+?1 "
                                    "WHERE Konto=?2 AND Datum>?3 AND Datum>(SELECT min(Datum) "
                                    "FROM Salden WHERE Konto=?2)"),
                     {delta, konto, datum});
}

namespace {

Betrag Summe(Datenbank& daten, const QString& sql, std::initializer_list<Wert> werte) {
    Abfrage q(daten, sql, werte);
    // Returns the first column of the first row, or a zero Betrag when there is no row.
    return q.naechste() ? q.betrag(0) : Betrag();
}

// Rows count by their tax key or by a ledger account whose automatic key is one of the two;
// the ledger accounts live in another file, so the match is made here.
Betrag Steuersumme(Datenbank& daten, Datenbank& archiv, int bereichId, const QDate& von,
                   const QDate& bis, const QString& seite, const QString& a, const QString& b) {
    // Ledger accounts in archiv whose automatic key is a or b.
    QSet<qint64> konten;
    {
        Abfrage q(archiv, QStringLiteral("SELECT Konto FROM Sachkonten WHERE Steuer IN (?, ?)"),
                  {a, b});
        while (q.naechste())
            konten.insert(q.ganzzahl(0));
    }
    Betrag summe;
    Abfrage q(daten,
              QStringLiteral("SELECT Konto, Steuer, sum(Betrag) FROM Erfassungen WHERE "
                             "Belegdatum BETWEEN ? AND ? AND Buchungsseite=? AND "
                             "BuchungsBereich=? GROUP BY Konto, Steuer"),
              {von, bis, seite, bereichId});
    // Each Konto and Steuer group is tested once, so a group that matches both by key and by
    // account still adds its sum only once.
    while (q.naechste()) {
        const QString steuer = q.text(1);
        if (steuer == a || steuer == b || konten.contains(q.ganzzahl(0)))
            summe += q.betrag(2);
    }
    return summe;
}

} // namespace

tSaldenAnzeige SaldenAnzeige(Datenbank& daten, Datenbank& archiv, int bereichId, int monat,
                             int jahr) {
    tSaldenAnzeige anzeige;
    const tBuchungsbereich bereich = BuchungsbereichLaden(daten, bereichId);
    const QDate von(jahr, monat, 1);
    // The period is the whole month, from the 1st to its last day, e.g. the 29th for February of a
    // leap year.
    const QDate bis(jahr, monat, TageImMonat(monat, jahr));
    const int art = bereich.Bereichsart;
    if (IstGeldbereich(art)) {
        const tSaldo s = SaldoBerechnen(daten, bereich.Konto, bis, von);
        anzeige.Bezeichnung[0] = QStringLiteral("Anfangssaldo:");
        anzeige.Bezeichnung[1] = QStringLiteral("Saldo Erfassungen:");
        anzeige.Bezeichnung[2] = QStringLiteral("Endsaldo:");
        anzeige.Wert[0] = s.Anfangssaldo;
        anzeige.Wert[1] = s.Einnahmen - s.Ausgaben;
        anzeige.Wert[2] = s.Endsaldo();
        anzeige.Anzahl = s.Anzahl;
        return anzeige;
    }
    // Any kind other than the three invoice journals gets the empty display with zero values.
    if (art != Bereichsart::Wareneingang && art != Bereichsart::Rechnungsausgang &&
        art != Bereichsart::Kosten)
        return anzeige;
    // Outgoing invoices book sales on "E" and credit notes on "A"; incoming invoices and costs do
    // the reverse.
    const bool ausgang = art == Bereichsart::Rechnungsausgang;
    const QString hauptseite = ausgang ? QStringLiteral("E") : QStringLiteral("A");
    const QString gutschriftseite = ausgang ? QStringLiteral("A") : QStringLiteral("E");
    anzeige.Bezeichnung[0] =
        ausgang ? QStringLiteral("Verkauf normal:") : QStringLiteral("Einkauf normal:");
    anzeige.Bezeichnung[1] =
        ausgang ? QStringLiteral("Verkauf ermäßigt:") : QStringLiteral("Einkauf ermäßigt:");
    anzeige.Bezeichnung[2] = QStringLiteral("Gutschriften:");
    anzeige.Wert[0] = Steuersumme(daten, archiv, bereichId, von, bis, hauptseite,
                                  QStringLiteral("3"), QStringLiteral("9"));
    anzeige.Wert[1] = Steuersumme(daten, archiv, bereichId, von, bis, hauptseite,
                                  QStringLiteral("2"), QStringLiteral("8"));
    // Credit notes are summed from main rows only, whatever their tax key.
    anzeige.Wert[2] = Summe(daten,
                            QStringLiteral("SELECT coalesce(sum(Betrag), 0) FROM Erfassungen "
                                           "WHERE Belegdatum BETWEEN ? AND ? AND Buchungsseite=? "
                                           "AND Hauptbuchung=1 AND BuchungsBereich=?"),
                            {von, bis, gutschriftseite, bereichId});
    return anzeige;
}
