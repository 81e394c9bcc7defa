/*
 * Checks the Ausgeglichen mark on OffenePosten rows in three situations.
 * MarkierungNachJederArtZuSchreiben covers every way rows get written.
 * ListeMitMarkierungGleichDerOhne sets up a file from before the mark, and
 * IndexOhneBemerkungWirdErsetzt replaces an index of older files. falscheMarkierungen works out
 * the right mark of every row from the rows alone, and each test ends with it returning an empty
 * list. zahlen books payments from 90001 through the save path; markierung and zahlungszeile read
 * single values back. The list test also requires the same OffenePostenLaden and
 * FaelligeOPsZaehlen results after every mark is set to NULL.
 */
#include "Konten.h"
#include "OPAusgleich.h"
#include "OPListe.h"
#include "OPUmgebung.h"
#include "OffenePosten.h"
#include "OffenePostenAusgeglichen.h"
#include "ZVBetraege.h"

#include <functional>
#include <map>

namespace {

class OPAusgeglichen : public OPUmgebung {
protected:
    // Every row whose settled mark differs from its item's state, computed here from the rows:
    // settled when the item has undeleted rows and their balance is 0.
    QStringList falscheMarkierungen() {
        // Items are keyed by account and upper-cased invoice number, so "BEZAHLT" and "bezahlt"
        // sum into one balance.
        struct tPosten {
            qint64 saldo = 0;
            bool undgeloescht = false;
        };
        struct tZeile {
            qint64 id;
            std::pair<qint64, QString> posten;
            std::optional<qint64> markierung;
        };
        std::map<std::pair<qint64, QString>, tPosten> posten;
        std::vector<tZeile> zeilen;
        Abfrage q(daten(), QStringLiteral("SELECT ID, Konto, Rechnungsnummer, RechBetrag, "
                                          "ZahlBetrag, coalesce(Geloescht, 0), Ausgeglichen FROM "
                                          "OffenePosten"));
        while (q.naechste()) {
            const std::pair schluessel(q.ganzzahl(1), q.text(2).toUpper());
            tPosten& p = posten[schluessel];
            // Deleted rows add nothing to the balance and do not make the item count as present.
            if (!q.wahr(5)) {
                p.saldo += q.ganzzahl(3) - q.ganzzahl(4);
                p.undgeloescht = true;
            }
            zeilen.push_back({q.ganzzahl(0), schluessel,
                              q.istNull(6) ? std::nullopt : std::optional(q.ganzzahl(6))});
        }
        QStringList falsch;
        for (const tZeile& z : zeilen) {
            const tPosten& p = posten[z.posten];
            // The mark should be 1 only when the item has an undeleted row and its balance is 0. A
            // NULL mark never equals soll, so every row must carry 0 or 1. For example, a 3000
            // invoice whose 3000 payment is deleted has balance 3000, so both rows should be 0.
            const qint64 soll = p.undgeloescht && p.saldo == 0 ? 1 : 0;
            if (z.markierung != soll)
                falsch << QStringLiteral("%1 %2/%3: %4 statt %5")
                              .arg(z.id)
                              .arg(z.posten.first)
                              .arg(z.posten.second)
                              .arg(z.markierung ? QString::number(*z.markierung)
                                                : QStringLiteral("NULL"))
                              .arg(soll);
        }
        return falsch;
    }

    // Takes the highest mark over the item's rows, and matches the invoice number exactly.
    qint64 markierung(const QString& nummer) {
        return zahl(QStringLiteral("SELECT max(Ausgeglichen) FROM OffenePosten WHERE Konto=90001 "
                                   "AND Rechnungsnummer=?"),
                    {nummer});
    }

    // A bank payment from 90001: with numbers through the settlement of those items, else on
    // the invoice number it names, as a batch save records it.
    tBuchung zahlen(const char* betrag, const QStringList& nummern = {},
                    const char* rechnung = "") {
        // With no numbers, no handler is registered, and the payment is saved only on the invoice
        // number given in rechnung.
        std::unique_ptr<OPAusgleichAbfrage::Anmeldung> haken;
        if (!nummern.isEmpty())
            haken = std::make_unique<OPAusgleichAbfrage::Anmeldung>(
                [this, nummern](tBuchung& b, qint64 konto, const QDate& datum, Betrag summe) {
                    tOPAusgleich a{konto, datum, summe, {}, {}};
                    tOPFilter f;
                    f.Konto = konto;
                    for (tZVListeEintrag& e : OffenePostenLaden(dm, f))
                        if (nummern.contains(e.Rechnungsnummer)) {
                            // The discount is proposed as of today, whatever its date, so a
                            // payment of 980,00 can settle the 1.000,00 invoice.
                            SkontoVorschlagen(e, WannSkonto::Immer, true, Heute());
                            a.Posten.push_back(e);
                        }
                    return OPsAusgleichen(dm, a, b).isEmpty();
                });
        tMaskenZustand m = maske(2, "10", 1800, 90001, QString::fromLatin1(betrag), "A");
        m.Rechnungsnummer = QString::fromLatin1(rechnung);
        tBuchung b;
        EXPECT_TRUE(speichern(m, b));
        return b;
    }

    // The lowest row ID of the payment's booking counts as its payment row.
    qint64 zahlungszeile(const tBuchung& zahlung) {
        return zahl(QStringLiteral("SELECT min(ID) FROM OffenePosten WHERE BuchungsID=?"),
                    {zahlung.BuchungsID});
    }

    // A manual payment for 90001 with a fixed date; the amount is given in cents.
    tOPEingabe handzahlung(const QString& nummer, qint64 cent) {
        tOPEingabe e;
        e.Konto = 90001;
        e.Art = OPArt::Bezahlung;
        e.Rechnungsnummer = nummer;
        e.Belegdatum = QDate(2024, 3, 12);
        e.Betrag = Betrag::ausCent(cent);
        return e;
    }
};

// Each way the program writes open-item rows, after the goods invoice 4711 of 1.000,00: the
// mark of the items of 90001 afterwards, and of every row as the rows themselves give it.
TEST_F(OPAusgeglichen, MarkierungNachJederArtZuSchreiben) {
    struct tFall {
        const char* name;
        std::function<void()> schreiben;
        std::map<QString, qint64> soll;
    };
    const std::vector<tFall> faelle{
        {"Rechnung gebucht", [] {}, {{"4711", 0}}},
        {"Zahlung auf die Rechnungsnummer", [&] { zahlen("1.000,00", {}, "4711"); }, {{"4711", 1}}},
        {"Teilzahlung", [&] { zahlen("400,00", {}, "4711"); }, {{"4711", 0}}},
        {"Ausgleich mit Skonto",
         [&] { zahlen("980,00", {QStringLiteral("4711")}); },
         {{"4711", 1}}},
        {"Zahlungsbuchung gelöscht",
         [&] {
             const tBuchung z = zahlen("1.000,00", {}, "4711");
             EXPECT_EQ(OPEintraegeDerBuchungLoeschen(daten(), z.BuchungsID), 1);
         },
         {{"4711", 0}}},
        {"Zahlungszeile von Hand gelöscht",
         [&] {
             const tBuchung z = zahlen("1.000,00", {}, "4711");
             fragen.antworten.push_back(Antwort::Ja);
             EXPECT_TRUE(OPZeileLoeschen(daten(), zahlungszeile(z)));
         },
         {{"4711", 0}}},
        {"Bezahlter Posten ganz gelöscht",
         [&] {
             zahlen("1.000,00", {}, "4711");
             OPPostenLoeschen(daten(), 90001, QStringLiteral("4711"));
         },
         {{"4711", 0}}},
        {"Zahlung von Hand angelegt",
         [&] {
             EXPECT_TRUE(OPManuellAnlegen(daten(), handzahlung(QStringLiteral("4711"), 100000)));
         },
         {{"4711", 1}}},
        {"Zahlung von Hand geändert",
         [&] {
             const tBuchung z = zahlen("1.000,00", {}, "4711");
             EXPECT_TRUE(
                 OPAendern(daten(), zahlungszeile(z), handzahlung(QStringLiteral("4711"), 90000)));
         },
         {{"4711", 0}}},
        {"Zahlung an eine andere Rechnung gehängt",
         [&] {
             op(90001, "4712", 100000);
             const tBuchung z = zahlen("1.000,00", {}, "4711");
             EXPECT_TRUE(
                 OPAendern(daten(), zahlungszeile(z), handzahlung(QStringLiteral("4712"), 100000)));
         },
         {{"4711", 0}, {"4712", 1}}},
        {"Zeile aus der Tabelle entfernt",
         [&] {
             const tBuchung z = zahlen("1.000,00", {}, "4711");
             daten().ausfuehren(QStringLiteral("DELETE FROM OffenePosten WHERE ID=?"),
                                {zahlungszeile(z)});
         },
         {{"4711", 0}}},
        {"Rechnung auf den gezahlten Betrag neu gespeichert",
         [&] {
             zahlen("900,00", {}, "4711");
             tMaskenZustand neu = rechnungsmaske;
             neu.BearbeitungsID = rechnungsbuchung.BuchungsID;
             neu.Spalten[4] = QStringLiteral("900,00");
             neu.SkontoBetrag = Betrag::ausCent(1800);
             EXPECT_TRUE(speichern(neu, rechnungsbuchung));
         },
         {{"4711", 1}}},
    };
    for (const tFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Each case starts from empty tables, so no rows carry over from the case before.
        daten().skript(QStringLiteral("DELETE FROM OffenePosten; DELETE FROM Erfassungen; DELETE "
                                      "FROM Erfassungen_Verlauf;"));
        skontoRechnungBuchen();
        fall.schreiben();
        for (const auto& [nummer, soll] : fall.soll)
            EXPECT_EQ(markierung(nummer), soll) << nummer.toStdString();
        EXPECT_EQ(falscheMarkierungen(), QStringList());
    }
}

// A file written before the mark existed: setting it up marks every row, and every filter of
// the list gives the same items with the mark as without it. The narrow index of the first
// files gives way to the one that covers the list.
TEST_F(OPAusgeglichen, ListeMitMarkierungGleichDerOhne) {
    // Drops the triggers on OffenePosten and the OffenePosten_OffeneZeilen index, exactly four
    // objects in all. It then creates the narrow index, so the file looks like one from before the
    // mark.
    Abfrage alt(daten(), QStringLiteral("SELECT type, name FROM sqlite_schema WHERE "
                                        "tbl_name='OffenePosten' AND (type='trigger' OR "
                                        "name='OffenePosten_OffeneZeilen')"));
    QStringList entfernen;
    while (alt.naechste())
        entfernen << QStringLiteral("DROP %1 %2;").arg(alt.text(0), SqlBezeichner(alt.text(1)));
    ASSERT_EQ(entfernen.size(), 4);
    daten().skript(entfernen.join(QString()));
    daten().skript(QStringLiteral("CREATE INDEX OffenePosten_Offen ON OffenePosten (Konto, "
                                  "Rechnungsnummer) WHERE coalesce(Ausgeglichen, 0)=0"));
    EXPECT_FALSE(OPAusgeglichenVorhanden(daten()));
    daten().ausfuehren(QStringLiteral("INSERT INTO Zentralregulierer (KHaupt, KPartner) VALUES "
                                      "(90001, 90002)"));
    op(90001, "OFFEN", 10000);
    op(90001, "TEIL", 10000, 4000, "2024-02-01", 2, 200);
    op(90001, "TEIL", 0, 1000, "2024-02-20");
    op(90001, "BEZAHLT", 5000, 5000);
    op(90001, "bezahlt", 0, 0);
    op(90001, "ALTGELOESCHT", 3000, 0, "2024-01-01", 0, 0, -1, true);
    op(90001, "ALTGELOESCHT", 3000, 3000);
    op(90001, "WEG", 2000, 0, "2024-03-01", 0, 0, -1, true);
    op(90001, "ZAHLUNGWEG", 2000, 0);
    op(90001, "ZAHLUNGWEG", 0, 2000, "2024-03-05", 0, 0, -1, true);
    op(90001, "GUTSCHRIFT", -1500);
    op(90002, "PARTNER", 700);
    op(90002, "PARTNERBEZAHLT", 700, 700);
    op(10001, "K1", -10000);
    op(10001, "K2", -10000, -10000);
    // Setting up must drop the narrow index and leave every row with the right mark.
    OPAusgeglichenEinrichten(daten());
    EXPECT_TRUE(OPAusgeglichenVorhanden(daten()));
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE "
                                  "name='OffenePosten_Offen'")),
              0);
    EXPECT_EQ(falscheMarkierungen(), QStringList());
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(DISTINCT Rechnungsnummer) FROM OffenePosten "
                                  "WHERE Ausgeglichen=1")),
              4);

    const auto inhalt = [&](const tOPFilter& f) {
        QStringList zeilen;
        for (const tZVListeEintrag& e : OffenePostenLaden(dm, f))
            zeilen << QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8|%9")
                          .arg(e.Konto)
                          .arg(e.Rechnungsnummer)
                          .arg(e.zuzahlen.cent())
                          .arg(e.Rechnungsbetrag.cent())
                          .arg(e.origSkonto.cent())
                          .arg(e.ErsteBuchungsID)
                          .arg(e.Belegdatum.toString(Qt::ISODate))
                          .arg(e.MinGeloescht)
                          .arg(e.MaxGeloescht);
        return zeilen;
    };
    // 2 kinds × 3 accounts × 2 × 2 × 2 flags make 48 filters.
    std::vector<tOPFilter> filter;
    for (const int art : {KontoArt::Lieferant, KontoArt::Kunde})
        for (const qint64 konto : {qint64(0), qint64(90001), qint64(10001)})
            for (const bool ausgeglichene : {false, true})
                for (const bool geloeschte : {false, true})
                    for (const bool negativ : {false, true}) {
                        tOPFilter f;
                        f.KontoArt = art;
                        f.Konto = konto;
                        f.Ausgeglichene = ausgeglichene;
                        f.Geloeschte = geloeschte;
                        f.NegBetraege = negativ;
                        filter.push_back(f);
                    }
    // The start page's count of due items reads the mark too.
    const auto faellige = [&] {
        QStringList zahlen;
        for (const bool bankeinzug : {false, true})
            for (const auto& [von, bis] : {std::pair(80000, 99999), std::pair(10000, 69999)}) {
                const tFaelligeOPs f = FaelligeOPsZaehlen(daten(), bankeinzug, von, bis);
                zahlen << QStringLiteral("%1/%2").arg(f.Anzahl).arg(f.Faellig);
            }
        return zahlen;
    };
    std::vector<QStringList> mit;
    for (const tOPFilter& f : filter)
        mit.push_back(inhalt(f));
    const QStringList faelligMit = faellige();
    EXPECT_EQ(mit[0].size(), 4);
    // Clearing every mark to NULL must change none of the 48 lists or the due counts.
    daten().skript(QStringLiteral("UPDATE OffenePosten SET Ausgeglichen=NULL"));
    for (size_t i = 0; i < filter.size(); ++i)
        EXPECT_EQ(inhalt(filter[i]), mit[i]) << "Filter " << i;
    EXPECT_EQ(faellige(), faelligMit);
}

// The index of earlier files lacks the remark the list sums the discount rows by: opening such a
// file gives it the index that covers the list, with the marks as they were.
TEST_F(OPAusgeglichen, IndexOhneBemerkungWirdErsetzt) {
    op(90001, "OFFEN", 10000);
    op(90001, "BEZAHLT", 5000, 5000);
    // Recreates the index with the list's columns but without Bemerkung, as earlier files have it.
    daten().skript(QStringLiteral(
        "DROP INDEX OffenePosten_OffeneZeilen; CREATE INDEX OffenePosten_OffeneZeilen ON "
        "OffenePosten (Konto, Rechnungsnummer, Ausgeglichen, Geloescht, RechBetrag, ZahlBetrag, "
        "Skonto, SkontoSatz, BuchungsID, Bankeinzug, Belegdatum, ValutaTage, NettoTage, "
        "SkontoTage) WHERE coalesce(Ausgeglichen, 0)=0"));
    EXPECT_FALSE(OPAusgeglichenVorhanden(daten()));
    OPAusgeglichenEinrichten(daten());
    EXPECT_TRUE(OPAusgeglichenVorhanden(daten()));
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM pragma_index_info("
                                  "'OffenePosten_OffeneZeilen') WHERE name='Bemerkung'")),
              1);
    EXPECT_EQ(falscheMarkierungen(), QStringList());
    // The existing mark of BEZAHLT is kept through the rebuild.
    EXPECT_EQ(markierung(QStringLiteral("BEZAHLT")), 1);
}

} // namespace
