/*
 * Reads the open items of the payment and open-item lists from OffenePosten and prepares them for
 * display. OffenePostenLaden builds one query from a tOPFilter that groups the rows by account and
 * invoice number and takes the terms and direct-debit mark from each item's first row. It then
 * works out due and discount dates and the discount still to offer, drops items past the due limit
 * or of accounts without a name, and sorts the rest. The other functions serve the same lists: the
 * account typed into the account field, the receipt numbers fetched in blocks for the rows shown,
 * the rows behind one item, and the list heading with central-settlement partners.
 */
#include "OPListe.h"

#include "DataModule.h"
#include "Datenbank.h"
#include "Datum.h"
#include "Konten.h"
#include "OffenePosten.h"
#include "OffenePostenAusgeglichen.h"
#include "Sitzung.h"
#include "Textschluessel.h"
#include "Zentralregulierung.h"

#include <QStringList>
#include <algorithm>
#include <tuple>

namespace {

// Due date and discount date of a row: from its document date after the value days.
struct tTermine {
    QDate Faellig;
    QDate Skontodatum;
};
// The value days move the document date first, and both periods count from there: document date 1
// March with 10 value days, 30 net days and 14 discount days gives due 10 April and discount date
// 25 March.
tTermine termine(const QDate& belegdatum, qint64 valutaTage, qint64 nettoTage, qint64 skontoTage) {
    const QDate valuta = belegdatum.addDays(valutaTage);
    return {valuta.addDays(nettoTage), valuta.addDays(skontoTage)};
}

// Makes a LIKE pattern, for the query's ESCAPE '\' clause, that finds the text anywhere and takes
// its characters literally: "R_1" becomes "%R\_1%". The backslash is escaped first, otherwise the
// escapes added for % and _ would be doubled.
QString likeMuster(const QString& text) {
    QString t = text;
    t.replace(u'\\', QStringLiteral("\\\\"));
    t.replace(u'%', QStringLiteral("\\%"));
    t.replace(u'_', QStringLiteral("\\_"));
    return u'%' + t + u'%';
}

// The date the sort "Skonto bis/Fälligkeit" uses: the discount date while a rate is set.
QDate sortierdatum(const tZVListeEintrag& e) {
    return e.origSkontoProzent == 0 ? e.Faellig : e.Skontodatum;
}

// Sorts by one key per order, and stable_sort keeps the query's order among items with equal keys.
// The date orders compare the date first and the account only on equal dates. Any order number not
// listed falls back to account, document date and invoice number.
void sortieren(std::vector<tZVListeEintrag>& liste, int sortierung) {
    const auto nach = [&liste](auto schluessel) {
        std::stable_sort(liste.begin(), liste.end(), [&](const auto& a, const auto& b) {
            return schluessel(a) < schluessel(b);
        });
    };
    switch (sortierung) {
    case ZVSortierung::SkontoBisFaelligkeit:
        nach([](const tZVListeEintrag& e) { return std::pair(sortierdatum(e), e.Konto); });
        break;
    case ZVSortierung::Belegdatum:
        nach([](const tZVListeEintrag& e) { return std::pair(e.Belegdatum, e.Konto); });
        break;
    case ZVSortierung::Faelligkeit:
        nach([](const tZVListeEintrag& e) { return std::pair(e.Faellig, e.Konto); });
        break;
    default:
        nach([](const tZVListeEintrag& e) {
            return std::tie(e.Konto, e.Belegdatum, e.Rechnungsnummer);
        });
    }
}

} // namespace

Betrag SkontoRest(Betrag skonto, Betrag gezogen) {
    const Betrag rest = skonto - gezogen;
    if (skonto.cent() >= 0)
        return std::clamp(rest, Betrag(), skonto);
    return std::clamp(rest, skonto, Betrag());
}

tOPFilter ModusFilter(const tZVModusDaten& modus) {
    tOPFilter f;
    f.KontoArt = modus.KontoArt;
    f.BEJa = modus.BEJa;
    f.BENein = modus.BENein;
    f.PosBetraege = modus.PosBetraege;
    f.NegBetraege = modus.NegBetraege;
    return f;
}

std::vector<tZVListeEintrag> OffenePostenLaden(TDataModule1& dm, const tOPFilter& f) {
    Datenbank& daten = dm.ADOConnection_Daten;
    // Customers use the customer range; every other kind, including a single supplier kind, uses
    // the range of both supplier kinds.
    const tKontenGrenzen grenzen = KontoArtGrenzen(
        f.KontoArt == KontoArt::Kunde ? KontoArt::Kunde : KontoArt::AlleLieferanten);
    // Deleted rows are left out of every sum below, so an item whose rows are all deleted has a
    // balance of 0.
    const QString nd = QStringLiteral("coalesce(o.Geloescht, 0)=0");
    const QString saldo = QStringLiteral("(sum(CASE WHEN %1 THEN o.RechBetrag ELSE 0 END)-"
                                         "sum(CASE WHEN %1 THEN o.ZahlBetrag ELSE 0 END))")
                              .arg(nd);
    // The named parameters are bound after the text is built; :konto and :nummer exist only when
    // their condition was added.
    QStringList wo{QStringLiteral("o.Konto BETWEEN :von AND :bis")};
    // Without settled items the settled mark leaves out whole items the HAVING below would drop.
    if (!f.Ausgeglichene)
        wo << OPNichtAusgeglichen();
    // The account itself plus each partner it settles for; a partner of 0 is not taken.
    if (f.Konto != 0)
        wo << QStringLiteral("o.Konto IN (SELECT :konto UNION SELECT KPartner FROM "
                             "Zentralregulierer WHERE KHaupt=:konto AND KPartner<>0)");
    if (!f.Rechnungsnummer.isEmpty())
        wo << QStringLiteral("o.Rechnungsnummer LIKE :nummer ESCAPE '\\'");
    QStringList haben;
    // Leaving out positive balances keeps those below 0, and the reverse for negative ones.
    if (!f.PosBetraege)
        haben << saldo + QStringLiteral("<0");
    if (!f.NegBetraege)
        haben << saldo + QStringLiteral(">0");
    const QString ganzGeloescht = QStringLiteral("min(coalesce(o.Geloescht, 0))=1");
    // Without settled and without deleted items, only a balance other than 0 counts. With deleted
    // items, an item whose rows are all deleted stays too, though its balance is 0. With settled
    // items but without deleted ones, only the all-deleted items go. With both, no balance
    // condition is added.
    if (!f.Ausgeglichene && !f.Geloeschte)
        haben << saldo + QStringLiteral("<>0");
    else if (!f.Ausgeglichene)
        haben << QStringLiteral("(%1<>0 OR %2)").arg(saldo, ganzGeloescht);
    else if (!f.Geloeschte)
        haben << QStringLiteral("NOT %1").arg(ganzGeloescht);
    // The filter's own visibility rules win over those loaded for the logged-in user; "e" is the
    // alias of Erfassungen in the subquery below.
    const tBuchungsFilter sichtbar = BuchungsFilter(
        f.Sichtbarkeit ? *f.Sichtbarkeit : SichtbarkeitLaden(dm.ADOConnection_Bereich),
        QStringLiteral("e"));
    // The invoice amount is the invoice's: the discount rows of settlements and runs are credits
    // against it, not part of it.
    // An item is paid as its invoice row says, the first undeleted row with an invoice amount:
    // payment rows, discount rows and deleted rows never decide. The lowest ID times two plus the
    // mark picks that row's mark in the one pass; items without an invoice row take their first.
    const QString bankeinzug =
        QStringLiteral("coalesce(g.RechnungBE % 2, coalesce(f.Bankeinzug, 0))");
    QStringList aussen{QStringLiteral("((%1=1 AND :beJa) OR (%1=0 AND :beNein))").arg(bankeinzug)};
    // Every line of every booking behind the item, invoice and payments alike, must pass.
    if (!sichtbar.bedingung.isEmpty())
        aussen << QStringLiteral("NOT EXISTS (SELECT 1 FROM OffenePosten v JOIN Erfassungen e "
                                 "ON e.BuchungsID=v.BuchungsID WHERE v.Konto=g.Konto AND "
                                 "v.Rechnungsnummer=g.Rechnungsnummer AND v.BuchungsID>0 AND NOT "
                                 "coalesce(%1, 0))")
                      .arg(sichtbar.bedingung);
    // Without settled items the first row comes from the index of unsettled rows as well.
    const QString ersteZeile =
        f.Ausgeglichene ? QStringLiteral("f.ID=g.Erste")
                        : QStringLiteral("f.Konto=g.Konto AND f.Rechnungsnummer=g.Rechnungsnummer "
                                         "AND +f.ID=g.Erste AND ") +
                              OPNichtAusgeglichen(QStringLiteral("f"));
    // Several discount rates where the lowest and the highest differ: a distinct count would
    // build a temporary table for every item.
    const QString sql =
        QStringLiteral(
            "SELECT g.Konto, g.Rechnungsnummer, g.MaxBuchung, g.Saldo, g.Rech, g.Skonto, "
            "g.MinGeloescht, g.MaxGeloescht, g.Mehrere, f.BuchungsID, %8, "
            "f.Belegdatum, f.ValutaTage, f.NettoTage, f.SkontoTage, f.SkontoSatz, g.Gezogen FROM "
            "(SELECT "
            "o.Konto, o.Rechnungsnummer, max(o.BuchungsID) AS MaxBuchung, %1 AS Saldo, sum(CASE "
            "WHEN %2 AND coalesce(o.Bemerkung, '')<>'Skonto' THEN o.RechBetrag ELSE 0 END) AS "
            "Rech, sum(CASE WHEN %2 THEN o.Skonto ELSE 0 "
            "END) AS Skonto, min(coalesce(o.Geloescht, 0)) AS MinGeloescht, "
            "max(coalesce(o.Geloescht, 0)) AS MaxGeloescht, min(CASE WHEN %2 AND o.RechBetrag<>0 "
            "AND o.SkontoSatz<>0 THEN o.SkontoSatz END)<max(CASE WHEN %2 AND o.RechBetrag<>0 AND "
            "o.SkontoSatz<>0 THEN o.SkontoSatz END) AS Mehrere, %3 AS Erste, "
            "sum(CASE WHEN %2 AND o.Bemerkung='Skonto' THEN o.RechBetrag ELSE 0 END) AS Gezogen, "
            "min(CASE WHEN %2 AND o.RechBetrag<>0 AND coalesce(o.Bemerkung, '')<>'Skonto' THEN "
            "o.ID*2+coalesce(o.Bankeinzug, 0) END) AS RechnungBE "
            "FROM OffenePosten o WHERE %4 GROUP BY o.Konto, o.Rechnungsnummer%5) g JOIN "
            "OffenePosten f ON %6 WHERE %7")
            .arg(saldo, nd, OPErsteZeileAusdruck(), wo.join(QStringLiteral(" AND ")),
                 haben.isEmpty() ? QString()
                                 : QStringLiteral(" HAVING ") + haben.join(QStringLiteral(" AND ")),
                 ersteZeile, aussen.join(QStringLiteral(" AND ")), bankeinzug);
    Abfrage q(daten, sql);
    q.binden(QStringLiteral(":von"), grenzen.KontoVon)
        .binden(QStringLiteral(":bis"), grenzen.KontoBis)
        .binden(QStringLiteral(":beJa"), f.BEJa)
        .binden(QStringLiteral(":beNein"), f.BENein);
    if (f.Konto != 0)
        q.binden(QStringLiteral(":konto"), f.Konto);
    if (!f.Rechnungsnummer.isEmpty())
        q.binden(QStringLiteral(":nummer"), likeMuster(f.Rechnungsnummer));
    sichtbar.bindenAn(q);
    std::vector<tZVListeEintrag> liste;
    // The columns follow the SELECT: 0 to 8 come from the grouped item, 9 to 15 from its first
    // row, and 16 is the discount already taken.
    while (q.naechste()) {
        tZVListeEintrag e;
        e.Konto = q.ganzzahl(0);
        e.Rechnungsnummer = q.text(1);
        // A missing booking becomes -1, as in the struct's defaults.
        e.BuchungsID = q.ganzzahl(2, -1);
        e.zuzahlen = q.betrag(3);
        e.Rechnungsbetrag = q.betrag(4);
        e.MinGeloescht = q.wahr(6);
        e.MaxGeloescht = q.wahr(7);
        e.MehrereSkontosaetze = q.wahr(8);
        e.ErsteBuchungsID = q.ganzzahl(9, -1);
        e.Bankeinzug = q.wahr(10);
        e.Belegdatum = q.datum(11);
        const tTermine t = termine(e.Belegdatum, q.ganzzahl(12), q.ganzzahl(13), q.ganzzahl(14));
        e.Faellig = t.Faellig;
        e.Skontodatum = t.Skontodatum;
        e.origSkontoProzent = q.zahl(15);
        e.origSkonto = q.betrag(5);
        // Without a stored discount but with a rate, the discount is the rate's share of the
        // balance: a balance of 200.00 at 2 % gives 4.00.
        if (e.origSkonto.istNull() && e.origSkontoProzent != 0)
            e.origSkonto = Anteil(e.zuzahlen, e.origSkontoProzent / 100);
        // The discount rows of settlements and runs carry the discount as a credit.
        e.origSkonto = SkontoRest(e.origSkonto, -q.betrag(16));
        // The due date is only known once the terms are worked out here, so the due limit is
        // applied per row and not in the query.
        if (f.FaelligBis && e.Faellig > *f.FaelligBis)
            continue;
        liste.push_back(std::move(e));
    }
    // The names of all accounts in one pass; an item of an account the business does not see is
    // left out.
    std::vector<qint64> konten;
    for (const tZVListeEintrag& e : liste)
        konten.push_back(e.Konto);
    // Sorted and free of duplicates, so each account is asked for once.
    std::sort(konten.begin(), konten.end());
    konten.erase(std::unique(konten.begin(), konten.end()), konten.end());
    const auto namen = PersonenkontenLaden(dm.ADOConnection_Archiv, Sitzung().MNr, konten);
    // After this erase, every remaining account is in namen, so at() finds it.
    std::erase_if(liste, [&](const tZVListeEintrag& e) { return !namen.contains(e.Konto); });
    for (tZVListeEintrag& e : liste)
        e.Bezeichnung = namen.at(e.Konto).Bezeichnung;
    // Sorting comes last, on the list that is actually returned.
    sortieren(liste, f.Sortierung);
    return liste;
}

std::optional<qint64> OPKontoDerEingabe(TDataModule1& dm, const QString& eingabe, bool kunden) {
    // Only the part before the first '-' counts, trimmed: "90001 - Name" gives "90001".
    const QString text = eingabe.section(u'-', 0, 0).trimmed();
    bool zahl = false;
    qint64 konto = text.toLongLong(&zahl);
    // A text that is not a number is looked up as a text key for the session's MNr; an unknown key
    // gives account 0.
    if (!zahl && !text.isEmpty()) {
        const auto ts = TextschluesselHolen(dm.ADOConnection_Archiv, Sitzung().MNr, text);
        konto = ts ? ts->Konto : 0;
    }
    const int art = KontoArtErmitteln(konto);
    // The account is returned only when its kind matches the list: customers, or suppliers of
    // either kind.
    const bool passend = kunden ? art == KontoArt::Kunde
                                : art == KontoArt::Lieferant || art == KontoArt::LieferantKosten;
    return passend ? std::optional(konto) : std::nullopt;
}

std::vector<QString> OPBelegnummern(Datenbank& daten, const std::vector<tOPSchluessel>& posten) {
    // One statement text for every block, so the prepared statement is kept; the places a short
    // block leaves free stay Null and give no row.
    constexpr int Block = 100;
    // Built once, on the first call. Parameters 2k+1 and 2k+2 hold the account and invoice number
    // of the block's k-th item, and k is returned in the Nr column.
    static const QString sql = [] {
        QStringList werte;
        for (int i = 0; i < Block; ++i)
            werte << QStringLiteral("(%1, ?, ?)").arg(i);
        return QStringLiteral("WITH p(Nr, Konto, Rechnungsnummer) AS (VALUES %1) SELECT p.Nr, "
                              "(SELECT max(e.Belegnummer) FROM OffenePosten o JOIN Erfassungen e "
                              "ON e.ID=o.BuchungsID WHERE o.Konto=p.Konto AND "
                              "o.Rechnungsnummer=p.Rechnungsnummer) FROM p WHERE p.Konto IS NOT "
                              "NULL")
            .arg(werte.join(QStringLiteral(", ")));
    }();
    std::vector<QString> nummern(posten.size());
    // Each block binds its items from position 1: the third item of a block, with i-anfang equal
    // to 2, binds positions 5 and 6.
    for (size_t anfang = 0; anfang < posten.size(); anfang += Block) {
        Abfrage q(daten, sql);
        const size_t ende = std::min(posten.size(), anfang + Block);
        for (size_t i = anfang; i < ende; ++i)
            q.binden(int(2 * (i - anfang) + 1), posten[i].Konto)
                .binden(int(2 * (i - anfang) + 2), posten[i].Rechnungsnummer);
        while (q.naechste())
            nummern[anfang + size_t(q.ganzzahl(0))] = q.text(1);
    }
    return nummern;
}

std::vector<tOPEinzelposten> EinzelPostenLaden(Datenbank& daten, qint64 konto,
                                               const QString& rechnungsnummer) {
    // Every row of the item is read, deleted ones included, oldest document date first; the LEFT
    // JOIN keeps rows without a booking. The subqueries give the area names of the booking's
    // account and counter account, and the ID and bank of a transfer run the booking belongs to.
    Abfrage q(daten,
              QStringLiteral(
                  "SELECT o.ID, o.Rechnungsnummer, e.Belegnummer, o.Belegdatum, o.ValutaTage, "
                  "o.NettoTage, o.SkontoTage, o.RechBetrag, o.ZahlBetrag, o.SkontoSatz, o.Skonto, "
                  "o.Bemerkung, coalesce(o.Geloescht, 0), o.GeloeschtAm, o.GeloeschtVon, "
                  "o.BuchungsID, (SELECT Bezeichnung FROM Buchungsbereiche WHERE Konto=e.Konto "
                  "LIMIT 1), (SELECT Bezeichnung FROM Buchungsbereiche WHERE Konto=e.GKonto "
                  "LIMIT 1), (SELECT s.ID FROM ZVUeberweisungBuchungsIDs u JOIN ZVUeberweisungen "
                  "z ON z.AutoID=u.ZVUeberweisungID JOIN ZVBegleitschreiben s ON s.ID=z.ID WHERE "
                  "u.BuchungsID=o.BuchungsID LIMIT 1), (SELECT s.AnBank FROM "
                  "ZVUeberweisungBuchungsIDs u JOIN ZVUeberweisungen z ON "
                  "z.AutoID=u.ZVUeberweisungID JOIN ZVBegleitschreiben s ON s.ID=z.ID WHERE "
                  "u.BuchungsID=o.BuchungsID LIMIT 1) FROM OffenePosten o LEFT JOIN Erfassungen e "
                  "ON e.ID=o.BuchungsID WHERE o.Konto=? AND o.Rechnungsnummer=? ORDER BY "
                  "o.Belegdatum, o.ID"),
              {konto, rechnungsnummer});
    std::vector<tOPEinzelposten> zeilen;
    while (q.naechste()) {
        tOPEinzelposten z;
        z.ID = q.ganzzahl(0);
        z.Rechnungsnummer = q.text(1);
        z.Belegnummer = q.text(2);
        z.Belegdatum = q.datum(3);
        const tTermine t = termine(z.Belegdatum, q.ganzzahl(4), q.ganzzahl(5), q.ganzzahl(6));
        z.Faellig = t.Faellig;
        z.Skontodatum = t.Skontodatum;
        z.RechBetrag = q.betrag(7);
        z.ZahlBetrag = q.betrag(8);
        z.SkontoSatz = q.zahl(9);
        z.Skonto = q.betrag(10);
        z.Geloescht = q.wahr(12);
        // The remark shown is the first that applies: the stored remark, the deletion note,
        // "manuell angelegt" for a negative booking ID, and for payment rows the run's number and
        // bank or, without a run, the two area names joined by a space and trimmed when one is
        // empty. Invoice rows without a stored remark keep none.
        if (!q.text(11).isEmpty())
            z.Bemerkung = q.text(11);
        else if (z.Geloescht)
            z.Bemerkung =
                QStringLiteral("gelöscht am %1 von %2").arg(DatumText(q.datum(13)), q.text(14));
        else if (q.ganzzahl(15) < 0)
            z.Bemerkung = QStringLiteral("manuell angelegt");
        else if (!z.ZahlBetrag.istNull())
            z.Bemerkung =
                q.istNull(18)
                    ? QStringList{q.text(16), q.text(17)}.join(u' ').trimmed()
                    : QStringLiteral("Sammler-#%1 %2").arg(q.ganzzahl(18)).arg(q.text(19));
        zeilen.push_back(std::move(z));
    }
    return zeilen;
}

QString OPListenUeberschrift(Datenbank& daten, const QString& liste, qint64 konto) {
    // Partners are looked up only for a nonzero account; an empty heading or an account without
    // partners returns the heading as given.
    const std::vector<qint64> partner =
        konto != 0 ? ZentralreguliererPartnerListe(daten, konto) : std::vector<qint64>();
    if (liste.isEmpty() || partner.empty())
        return liste;
    QStringList nummern;
    for (const qint64 p : partner)
        nummern << QString::number(p);
    return QStringLiteral("%1: Konto %2 mit %3 %4")
        .arg(liste)
        .arg(konto)
        .arg(partner.size() == 1 ? QStringLiteral("seinem Zentralregulierungspartner")
                                 : QStringLiteral("seinen Zentralregulierungspartnern"))
        .arg(nummern.join(QStringLiteral(", ")));
}
