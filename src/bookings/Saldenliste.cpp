/*
 * Builds the balance list: one debit and one credit total per account up to a cut-off day, limited
 * to the areas and private rows the user may see. SaldenlistenUmfangLaden fixes that scope once.
 * SaldenlisteBerechnen reads the area heads and lets buchungenSummieren fold the grouped bookings
 * into per-account totals through BuchtWieGeld and Buchungsseiten. It then adds each money
 * account's opening balance and names every line from the chart or, failing that, from its area.
 */
#include "Saldenliste.h"

#include "Benutzerrechte.h"
#include "Buchungsbereiche.h"
#include "DataModule.h"
#include "Datenbank.h"
#include "Erfassungsliste.h"
#include "Salden.h"
#include "Sitzung.h"
#include "Textschluessel.h"

#include <QStringList>
#include <algorithm>
#include <map>

namespace {

struct tBereichKopf {
    int Bereichsart = 0;
    qint64 Konto = 0;
    QString Bezeichnung;
};

// Keyed by BereichID, so the later walk over the money areas runs in ascending ID order.
std::map<int, tBereichKopf> bereicheLesen(Datenbank& daten) {
    std::map<int, tBereichKopf> bereiche;
    Abfrage q(daten, QStringLiteral("SELECT BereichID, Bereichsart, Konto, Bezeichnung FROM "
                                    "Buchungsbereiche"));
    while (q.naechste())
        bereiche[int(q.ganzzahl(0))] = {int(q.ganzzahl(1)), q.ganzzahl(2), q.text(3)};
    return bereiche;
}

struct tSummen {
    Betrag Soll;
    Betrag Haben;
};

// Sums per account pair and area, receipts and payments apart. The covering index
// Erfassungen_Salden delivers the groups in order, so the bookings are read once and never
// sorted; "+" keeps the other indexes, which would need a sort, out of the plan. The side is
// compared as bytes: the column's German collation would be called for every row.
void buchungenSummieren(Datenbank& daten, const QDate& stichtag, const tSaldenlistenUmfang& umfang,
                        const std::map<int, tBereichKopf>& bereiche,
                        std::map<qint64, tSummen>& konten) {
    QString bedingung = QStringLiteral("+e.Belegdatum <= :stichtag");
    // Each allowed area gets its own named parameter; an empty list becomes IN (NULL), which
    // matches no row, so a user without areas sums nothing.
    if (umfang.Bereiche) {
        QStringList namen;
        for (size_t i = 0; i < umfang.Bereiche->size(); ++i)
            namen << QStringLiteral(":bereich%1").arg(i);
        bedingung += QStringLiteral(" AND +e.BuchungsBereich IN (%1)")
                         .arg(namen.isEmpty() ? QStringLiteral("NULL") : namen.join(u", "));
    }
    const tBuchungsFilter filter = BuchungsFilter(umfang.Sichtbarkeit, QStringLiteral("e"));
    Abfrage q(daten,
              QStringLiteral("SELECT e.Konto, e.GKonto, e.BuchungsBereich, "
                             "sum(CASE e.Buchungsseite COLLATE BINARY WHEN 'E' THEN e.Betrag "
                             "WHEN 'e' THEN e.Betrag ELSE 0 END), "
                             "sum(CASE e.Buchungsseite COLLATE BINARY WHEN 'A' THEN e.Betrag "
                             "WHEN 'a' THEN e.Betrag ELSE 0 END) "
                             "FROM Erfassungen e WHERE %1%2 "
                             "GROUP BY e.Konto, e.GKonto, e.BuchungsBereich")
                  .arg(bedingung, filter.sql));
    q.binden(QStringLiteral(":stichtag"), stichtag);
    if (umfang.Bereiche)
        for (size_t i = 0; i < umfang.Bereiche->size(); ++i)
            q.binden(QStringLiteral(":bereich%1").arg(i), (*umfang.Bereiche)[i]);
    filter.bindenAn(q);
    while (q.naechste()) {
        const qint64 konto = q.ganzzahl(0);
        const qint64 gkonto = q.ganzzahl(1);
        const int bereichId = int(q.ganzzahl(2));
        const auto bereich = bereiche.find(bereichId);
        // A group whose area is missing from Buchungsbereiche is judged with kind 0.
        const bool geld = BuchtWieGeld(bereich != bereiche.end() ? bereich->second.Bereichsart : 0,
                                       bereichId, konto, umfang.Transit);
        // Each group posts twice, once for its receipts and once for its payments. Example: on a
        // money row with Konto 1000 and GKonto 4000, E 50 and A 20 give 1000 Soll 50 and Haben 20,
        // and 4000 Soll 20 and Haben 50.
        for (const auto& [seite, betrag] : {std::pair{QStringLiteral("E"), q.betrag(3)},
                                            std::pair{QStringLiteral("A"), q.betrag(4)}}) {
            const tBuchungsseiten s = Buchungsseiten(geld, konto, gkonto, seite);
            konten[s.Soll].Soll += betrag;
            konten[s.Haben].Haben += betrag;
        }
    }
}

} // namespace

tSaldenlistenUmfang SaldenlistenUmfangLaden(TDataModule1& dm) {
    tSaldenlistenUmfang umfang;
    umfang.Sichtbarkeit = SichtbarkeitLaden(dm.ADOConnection_Bereich);
    umfang.Transit = KontenbereichGrenzen(Sitzung().Kontenbereiche, Kontenbereich::Geldtransit);
    // Administrators leave Bereiche unset, which means every area.
    if (umfang.Sichtbarkeit.UserStatus <= StatusAdministrator)
        return umfang;
    umfang.Bereiche = SichtbareBereiche(dm.ADOConnection_Daten, dm.ADOConnection_Bereich);
    if (HatRecht(dm.ADOConnection_Bereich, Rechte::Zahlungsverkehr))
        umfang.Bereiche->push_back(BereichZahlungslauf);
    return umfang;
}

std::vector<tSaldenlistenZeile> SaldenlisteBerechnen(Datenbank& daten, Datenbank& archiv,
                                                     const QString& mnr, const QDate& stichtag,
                                                     const tSaldenlistenUmfang& umfang) {
    const std::map<int, tBereichKopf> bereiche = bereicheLesen(daten);
    std::map<qint64, tSummen> konten;
    buchungenSummieren(daten, stichtag, umfang, bereiche, konten);
    const auto imUmfang = [&umfang](int id) {
        return !umfang.Bereiche || std::find(umfang.Bereiche->begin(), umfang.Bereiche->end(),
                                             id) != umfang.Bereiche->end();
    };
    // The opening balances of the cash and bank accounts; an account two areas share counts once.
    std::map<qint64, QString> bereichsnamen;
    for (const auto& [id, kopf] : bereiche) {
        // bereichsnamen also serves as the set of accounts already handled; the first area in ID
        // order gives the name.
        if (!IstGeldbereich(kopf.Bereichsart) || !imUmfang(id) || bereichsnamen.count(kopf.Konto))
            continue;
        // The account is marked before the date check, so a later area with the same account
        // cannot add the balance either.
        bereichsnamen[kopf.Konto] = kopf.Bezeichnung;
        const tSaldoStart start = SaldoStartLaden(daten, kopf.Konto);
        if (!start.Datum.isValid() || start.Datum > stichtag)
            continue;
        tSummen& s = konten[kopf.Konto];
        // A negative opening balance goes to Haben as its absolute value: Saldo -80 adds 80 to
        // Haben.
        if (start.Saldo < Betrag())
            s.Haben -= start.Saldo;
        else
            s.Soll += start.Saldo;
    }
    std::vector<tSaldenlistenZeile> zeilen;
    // std::map iterates in ascending account order, which gives the list its order.
    for (const auto& [konto, summen] : konten) {
        QString name = KontoBezeichnung(archiv, mnr, konto);
        // The area name is only a fallback for money accounts that the chart leaves unnamed.
        if (name.isEmpty() && bereichsnamen.count(konto))
            name = bereichsnamen[konto];
        zeilen.push_back({konto, name, summen.Soll, summen.Haben});
    }
    return zeilen;
}
