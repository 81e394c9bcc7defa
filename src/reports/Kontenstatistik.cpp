/*
 * Loads a chart's account groups and computes per-month booking statistics for a set of account
 * ranges. KontenstatistikBerechnen builds the query of visible bookings, gets per-month sums from
 * it and fills in every month of the period. The query is kept in the result so the rows can be
 * read later with the same selection.
 */
#include "Kontenstatistik.h"

#include "DataModule.h"
#include "Rueckfragen.h"
#include "Sichtbarkeit.h"

std::vector<tKontenstatistikGruppe> KontenstatistikGruppenLaden(Datenbank& stamm, int kontenplan) {
    std::vector<tKontenstatistikGruppe> gruppen;
    Abfrage g(
        stamm,
        QStringLiteral("SELECT ID, Bezeichnung FROM KontenstatistikBereiche WHERE Kontenplan = "
                       "? ORDER BY ID"),
        {kontenplan});
    // One range query runs per group, and the ranges come in ascending KontoVon order.
    while (g.naechste()) {
        tKontenstatistikGruppe gruppe{int(g.ganzzahl(0)), g.text(1), {}};
        Abfrage k(
            stamm,
            QStringLiteral("SELECT KontoVon, KontoBis FROM KontenstatistikBereichsKonten WHERE "
                           "KontoBereichID = ? ORDER BY KontoVon"),
            {gruppe.ID});
        while (k.naechste())
            gruppe.Spannen.push_back({k.ganzzahl(0), k.ganzzahl(1)});
        gruppen.push_back(std::move(gruppe));
    }
    return gruppen;
}

tKontenstatistik KontenstatistikBerechnen(TDataModule1& dm,
                                          const std::vector<tKontenspanne>& spannen,
                                          const QDate& von, const QDate& bis,
                                          Erfassungssortierung sortierung) {
    tKontenstatistik s;
    s.Von = von;
    s.Bis = bis;
    // With no ranges the result keeps only Von and Bis, with an empty Monate and zero totals.
    if (spannen.empty()) {
        Benutzer().frage(Meldungsart::Fehler,
                         QStringLiteral("Dem ausgewählten Kontobereich ist kein Konto zugeordnet!"),
                         Knoepfe::Ok);
        return s;
    }
    s.Abfrage = ErfassungsListeKonten(
        spannen, von, bis, sortierung, SichtbarkeitLaden(dm.ADOConnection_Bereich),
        SichtbareBereiche(dm.ADOConnection_Daten, dm.ADOConnection_Bereich));
    const std::vector<tMonatssumme> gebucht =
        ErfassungenJeMonatSummieren(dm.ADOConnection_Daten, s.Abfrage);
    // Merges the period's months with the sums. The iterator only moves on a matching month, so
    // the sums must be in ascending order and keyed by each month's first day. A period from the
    // 15th of one month to the end of the second month after it visits three month starts. A month
    // missing from the sums stays at count 0.
    auto naechster = gebucht.begin();
    for (QDate monat(von.year(), von.month(), 1); monat <= bis; monat = monat.addMonths(1)) {
        tMonatssumme m{monat, 0, {}, {}};
        if (naechster != gebucht.end() && naechster->Monat == monat)
            m = *naechster++;
        // The totals are summed from the months, so they agree with the chart.
        s.Anzahl += m.Anzahl;
        s.Einnahmen += m.Einnahmen;
        s.Ausgaben += m.Ausgaben;
        s.Monate.push_back(m);
    }
    return s;
}
