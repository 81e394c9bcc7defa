/*
 * Exercises loading, filtering and settling open items against the test database prepared by
 * OPUmgebung, whose helpers (op, buchung, maske, speichern, zeilen, saldo, zahl) create items,
 * bookings and entry forms and read the results back. OffenePostenListe adds liste, which loads
 * the items of one account through OffenePostenLaden, and ausgleichen, which registers a
 * settlement callback that the tests keep alive in a scope around each save it should serve. When
 * a booking is saved, the callback reloads the account's items, picks the named ones, proposes
 * their discount and passes them with the booking to OPsAusgleichen. ZentralRegulierung adds
 * partner rows so that one payment can settle the items of two accounts.
 */
#include "OPAusgleich.h"
#include "Benutzerrechte.h"
#include "Erfassungsmaske.h"
#include "Konten.h"
#include "OPListe.h"
#include "OPUmgebung.h"
#include "OffenePosten.h"
#include "WiederkehrendeErfassungen.h"
#include "ZVBetraege.h"
#include "ZVVorschlagsliste.h"

#include <map>

namespace {

class OffenePostenListe : public OPUmgebung {
protected:
    // Defaults ask for open, undeleted supplier items; the flags widen the result to settled or
    // deleted items. The print-buffer test passes 0 and still gets the item of 90001.
    std::vector<tZVListeEintrag> liste(qint64 konto, int art = KontoArt::Lieferant,
                                       bool ausgeglichene = false, bool geloeschte = false) {
        tOPFilter f;
        f.KontoArt = art;
        f.Konto = konto;
        f.Ausgeglichene = ausgeglichene;
        f.Geloeschte = geloeschte;
        return OffenePostenLaden(dm, f);
    }

    // Installs a settlement that checks the named items with their proposed amounts.
    std::unique_ptr<OPAusgleichAbfrage::Anmeldung> ausgleichen(QStringList nummern,
                                                               QString ueberzahlung = {}) {
        // The callback captures this, so it reads the fixture's database and writes meldung; the
        // fixture must outlive the returned object.
        return std::make_unique<OPAusgleichAbfrage::Anmeldung>(
            [this, nummern, ueberzahlung](tBuchung& b, qint64 konto, const QDate& datum,
                                          Betrag betrag) {
                // The settlement starts with no items; the overpayment number is empty unless the
                // caller passed one, and OPAusgleichPruefen rejects a customer overpayment without
                // it.
                tOPAusgleich a{konto, datum, betrag, {}, ueberzahlung};
                // The items are loaded at the moment of saving, with the account kind looked up
                // from the booked account, so a customer account such as 10001 is listed as a
                // customer.
                for (tZVListeEintrag& e : liste(konto, KontoArtErmitteln(konto)))
                    if (nummern.contains(e.Rechnungsnummer)) {
                        // With the settlement flag set the discount is offered even after its
                        // date, so the tests need not care what day Heute returns.
                        SkontoVorschlagen(e, WannSkonto::Immer, true, Heute());
                        a.Posten.push_back(e);
                    }
                // An empty message means success; otherwise the text stays in meldung so a failed
                // ASSERT can print it and the error tests can compare it.
                meldung = OPsAusgleichen(dm, a, b);
                // Returning false makes speichern fail and leaves the tables unchanged, as
                // AbbrechenUndFehlerSpeichernNichts shows.
                return meldung.isEmpty();
            });
    }

    QString meldung;
};

// R1 combines its undeleted rows: invoice 100,00 minus payment 40,00 leaves 60,00 to pay, and the
// 2 % rate yields 1,20 of discount on the 60,00 still open, not on the 100,00. Due and discount
// dates lie 30 and 10 days after 1 February.
TEST_F(OffenePostenListe, ErsteZeileIstDieNiedrigsteNichtGeloeschte) {
    // The deleted row is older and carries another rate: it decides nothing.
    op(90001, "R1", 5000, 0, "2024-01-01", 3, 0, -1, true);
    op(90001, "R1", 10000, 0, "2024-02-01", 2);
    op(90001, "R1", 0, 4000, "2024-02-20");
    // Paid in full, so this row appears only once settled items are asked for.
    op(90001, "BEZAHLT", 1000, 1000);
    op(90001, "WEG", 1000, 0, "2024-03-01", 0, 0, -1, true);
    // Quotes, percent sign and underscore test that the number search treats them as text.
    op(90002, "P\"'%_1", 700, 0);
    std::vector<tZVListeEintrag> l = liste(90001);
    ASSERT_EQ(l.size(), 1u);
    const tZVListeEintrag& r1 = l[0];
    EXPECT_EQ(r1.Rechnungsnummer, QStringLiteral("R1"));
    EXPECT_EQ(r1.Belegdatum, QDate(2024, 2, 1));
    EXPECT_EQ(r1.Faellig, QDate(2024, 3, 2));
    EXPECT_EQ(r1.Skontodatum, QDate(2024, 2, 11));
    EXPECT_EQ(r1.zuzahlen.cent(), 6000);
    EXPECT_EQ(r1.Rechnungsbetrag.cent(), 10000);
    EXPECT_DOUBLE_EQ(r1.origSkontoProzent, 2);
    EXPECT_EQ(r1.origSkonto.cent(), 120);
    EXPECT_FALSE(r1.MehrereSkontosaetze);
    EXPECT_FALSE(MehrereSkontosaetzeVorhanden(daten(), 90001, QStringLiteral("R1")));
    // Settled items add BEZAHLT, deleted items add WEG, and both flags give all three numbers of
    // account 90001.
    EXPECT_EQ(liste(90001, KontoArt::Lieferant, true, false).size(), 2u);
    EXPECT_EQ(liste(90001, KontoArt::Lieferant, false, true).size(), 2u);
    EXPECT_EQ(liste(90001, KontoArt::Lieferant, true, true).size(), 3u);

    tOPFilter suche;
    suche.Rechnungsnummer = QStringLiteral("\"'%_");
    const auto gefunden = OffenePostenLaden(dm, suche);
    ASSERT_EQ(gefunden.size(), 1u);
    EXPECT_EQ(gefunden[0].Rechnungsnummer, QStringLiteral("P\"'%_1"));
    // Several numbers contain a 1, so the empty result shows that % is not read as a wildcard.
    suche.Rechnungsnummer = QStringLiteral("1%");
    EXPECT_TRUE(OffenePostenLaden(dm, suche).empty());

    tOPFilter faellig;
    faellig.FaelligBis = QDate(2024, 3, 2);
    // Only one of the two open items across both accounts is due by 2 March.
    EXPECT_EQ(OffenePostenLaden(dm, faellig).size(), 1u);
}

// Ordinary users see an item only when they may see every line of every booking behind it.
TEST_F(OffenePostenListe, NurPostenMitSichtbarenBuchungen) {
    op(90001, "N", 10000, 0, "2024-03-01", 0, 0, buchung(5400, 90001, "2024-03-01"));
    op(90001, "P", 10000, 0, "2024-03-02", 0, 0, buchung(5400, 90001, "2024-03-02"));
    // The payment's own line is plain; its split line lies on a private account.
    const qint64 zahlung = buchung(1800, 90001, "2024-03-05", QStringLiteral("AB"));
    // A split line with Hauptbuchung 0 on 1890, inside the private range 1880 to 1899, created by
    // AB, hides P from users who lack the private right, unless they are AB.
    daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (BuchungsID, Hauptbuchung, "
                                      "BuchungsBereich, Belegdatum, Konto, GKonto, Betrag, "
                                      "Buchungsseite, ErstelltVon) VALUES (?, 0, 2, "
                                      "'2024-03-05', 1890, 90001, 10, 'A', 'AB')"),
                       {zahlung});
    op(90001, "P", 0, 4000, "2024-03-05", 0, 0, zahlung);
    // Booked on 1950, inside the personal range 1900 to 1999, so Q needs the personal right.
    op(90001, "Q", 10000, 0, "2024-03-03", 0, 0, buchung(1950, 90001, "2024-03-03"));
    // M has no booking behind it, so nothing can hide it and every row of the table sees it.
    op(90001, "M", 10000, 0, "2024-03-04");

    // Each row gives a user status, the private and personal rights, the user's short name and the
    // numbers expected in load order.
    const struct {
        int status;
        bool privat, personal;
        const char* kuerzel;
        const char* sichtbar;
    } faelle[] = {
        {StatusAdministrator, false, false, "ZZ", "NPQM"},
        {StatusBenutzer, true, true, "ZZ", "NPQM"},
        {StatusBenutzer, false, true, "ZZ", "NQM"},
        {StatusBenutzer, true, false, "ZZ", "NPM"},
        {StatusBenutzer, false, true, "AB", "NPQM"},
        {3, false, false, "ZZ", "NM"},
    };
    for (const auto& f : faelle) {
        tOPFilter filter;
        filter.Sichtbarkeit = tSichtbarkeit{f.status,
                                            QString::fromLatin1(f.kuerzel),
                                            f.privat,
                                            f.personal,
                                            {{KontenbereichPrivat, 1880, 1899, {}, {}},
                                             {KontenbereichPersonal, 1900, 1999, {}, {}}}};
        QString nummern;
        for (const tZVListeEintrag& e : OffenePostenLaden(dm, filter))
            nummern += e.Rechnungsnummer;
        EXPECT_EQ(nummern, QString::fromLatin1(f.sichtbar)) << f.status << f.kuerzel;
    }
}

// The business's own partner rows: 90002 settles through 90001.
class ZentralRegulierung : public OffenePostenListe {
protected:
    // The base SetUp must run first so that the database exists; then 90001 is entered as the
    // central payer with the partners 0 and 90002.
    void SetUp() override {
        OffenePostenListe::SetUp();
        daten().ausfuehren(QStringLiteral("INSERT INTO Zentralregulierer (KHaupt, KPartner) "
                                          "VALUES (90001, 0), (90001, 90002)"));
    }
};

// 1.000,00 from the bank settles 600,00 on 90001 and 400,00 on its partner 90002, so both items
// must close.
TEST_F(ZentralRegulierung, ZahlungGegenZweiPostenUeberDasGeldtransitkonto) {
    op(90001, "600", 60000, 0);
    op(90002, "400", 40000, 0);
    const auto haken = ausgleichen({QStringLiteral("600"), QStringLiteral("400")});
    tBuchung b;
    ASSERT_TRUE(speichern(maske(2, "10", 1800, 90001, "1.000,00", "A"), b))
        << meldung.toStdString();
    const std::vector<tZeile> z = zeilen(b.BuchungsID);
    ASSERT_EQ(z.size(), 3u);
    // The bank line goes against 1460 for the full 1.000,00; 1460 is then split into one line per
    // settled item.
    EXPECT_EQ(std::tuple(z[0].konto, z[0].gkonto, z[0].cent, z[0].seite, z[0].fest),
              std::tuple(1800, 1460, 100000, QStringLiteral("A"), true));
    EXPECT_EQ(
        std::tuple(z[1].konto, z[1].gkonto, z[1].cent, z[1].seite, z[1].text),
        std::tuple(1460, 90001, 60000, QStringLiteral("A"), QStringLiteral("Text (RN: 600)")));
    // The partner's line names the partner account and the number, marked with (ZR).
    EXPECT_EQ(std::tuple(z[2].gkonto, z[2].cent, z[2].text),
              std::tuple(90002, 40000, QStringLiteral("Text (ZR) (90002, RN: 400)")));
    EXPECT_EQ(saldo(90001, QStringLiteral("600")), 0);
    EXPECT_EQ(saldo(90002, QStringLiteral("400")), 0);
    // Exactly the two settled items get a payment row that points at the new booking.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM OffenePosten WHERE BuchungsID=? AND "
                                  "ZahlBetrag>0"),
                   {b.BuchungsID}),
              2);
}

// Paying 980,00 on invoice 4711 takes 20,00 of discount, which together close the 1.000,00 item.
TEST_F(OffenePostenListe, RechnungMitSkontoVonDerBankBezahlt) {
    skontoRechnungBuchen();
    const auto haken = ausgleichen({QStringLiteral("4711")});
    tBuchung b;
    ASSERT_TRUE(speichern(maske(2, "10", 1800, 90001, "980,00", "A"), b)) << meldung.toStdString();
    const std::vector<tZeile> z = zeilen(b.BuchungsID);
    ASSERT_EQ(z.size(), 3u);
    // The discount line lies in area 99, on side E, is marked as a system line, and goes against
    // the supplier for 20,00.
    EXPECT_EQ(std::tuple(z[1].bereich, z[1].gkonto, z[1].cent, z[1].seite, z[1].system),
              std::tuple(99, 90001, 2000, QStringLiteral("E"), true));
    EXPECT_EQ(z[1].konto,
              KontoFuerBereichsart(Sitzung().Kontenbereiche, 3, 5400, QStringLiteral("0")));
    EXPECT_EQ(z[1].text, QStringLiteral("Skonto Konto: 90001 RechNr.: 4711"));
    EXPECT_EQ(std::tuple(z[2].konto, z[2].gkonto, z[2].cent), std::tuple(1460, 90001, 98000));
    EXPECT_EQ(saldo(90001, QStringLiteral("4711")), 0);
    // The discount is also stored as its own item row with the invoice amount -20,00.
    EXPECT_EQ(zahl(QStringLiteral("SELECT RechBetrag FROM OffenePosten WHERE Bemerkung='Skonto'")),
              -2000);
    const auto details = EinzelPostenLaden(daten(), 90001, QStringLiteral("4711"));
    ASSERT_EQ(details.size(), 3u);
    EXPECT_EQ(details[2].ZahlBetrag.cent(), 98000);
    EXPECT_EQ(details[2].Bemerkung, QStringLiteral("B"));

    // The paid invoice keeps its account and number.
    tMaskenZustand aendern = rechnungsmaske;
    aendern.BearbeitungsID = rechnungsbuchung.BuchungsID;
    aendern.Rechnungsnummer = QStringLiteral("4712");
    const QString vorher = tabelleninhalt();
    EXPECT_FALSE(speichern(aendern, rechnungsbuchung));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Auf die Rechnung \"4711\" (Konto 90001) sind bereits Zahlungen "
                             "erfasst.\rKonto und Rechnungsnummer können nicht mehr geändert "
                             "werden, sonst blieben die Zahlungen beim alten offenen Posten."));
    EXPECT_EQ(tabelleninhalt(), vorher);
    aendern.Rechnungsnummer = QStringLiteral("4711");
    aendern.Spalten[9] = QStringLiteral("Neuer Text");
    EXPECT_TRUE(speichern(aendern, rechnungsbuchung));
}

// A weekly bank payment settled against the invoice 4711: the template books the bank against
// the supplier as typed, and its occurrence is settled against the item open then (4712), so
// the supplier's items close and no later run pays them again.
TEST_F(OffenePostenListe, WiederkehrendeZahlungWirdJedesMalAusgeglichen) {
    skontoRechnungBuchen();
    // A second invoice 4712 with no discount rate, open when the recurring occurrence is saved.
    op(90001, QStringLiteral("4712"), 98000, 0, "2024-03-10");
    {
        const auto haken = ausgleichen({QStringLiteral("4711")});
        tMaskenZustand zahlung = maske(2, "06", 1800, 90001, "980,00", "A");
        zahlung.WiederholungenAktiv = true;
        zahlung.IntervallOption = Intervallart::Woechentlich;
        zahlung.Intervall = 1;
        tBuchung b;
        ASSERT_TRUE(speichern(zahlung, b)) << meldung.toStdString();
        ASSERT_EQ(zeilen(b.BuchungsID).size(), 3u);
    }
    // The save generated the occurrences of 13 and 20 March; the template waits for the 27th.
    Abfrage q(daten(), QStringLiteral("SELECT Konto, GKonto, Betrag, Buchungsseite, Belegdatum, "
                                      "Hauptbuchung FROM Erfassungen_Dauer"));
    ASSERT_TRUE(q.naechste());
    EXPECT_EQ(
        std::tuple(q.ganzzahl(0), q.ganzzahl(1), q.ganzzahl(2), q.text(3), q.datum(4), q.wahr(5)),
        std::tuple(qint64(1800), qint64(90001), qint64(98000), QStringLiteral("A"),
                   QDate(2024, 3, 27), true));
    EXPECT_FALSE(q.naechste());

    // The two occurrences wait in the pool; the earliest one is loaded and saved with a callback
    // that names 4712.
    ASSERT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_DauerPool")), 2);
    const auto haken = ausgleichen({QStringLiteral("4712")});
    tErfassungsmaske m{dm};
    m.BereichOeffnen(2);
    ASSERT_TRUE(m.WiederkehrendeLaden(
        zahl(QStringLiteral("SELECT min(BuchungsID) FROM Erfassungen_DauerPool"))));
    ASSERT_TRUE(m.Speichern()) << m.Fehler.toStdString() << meldung.toStdString();
    const qint64 id = zahl(QStringLiteral("SELECT max(BuchungsID) FROM Erfassungen"));
    const std::vector<tZeile> z = zeilen(id);
    // Two lines only: bank against transit and transit against the supplier for 4712, with no
    // discount line because 4712 has no rate.
    ASSERT_EQ(z.size(), 2u);
    EXPECT_EQ(std::tuple(z[0].konto, z[0].gkonto), std::tuple(1800, 1460));
    EXPECT_EQ(std::tuple(z[1].konto, z[1].gkonto, z[1].cent, z[1].rechnung),
              std::tuple(1460, 90001, 98000, QStringLiteral("4712")));
    EXPECT_EQ(saldo(90001, QStringLiteral("4711")), 0);
    EXPECT_EQ(saldo(90001, QStringLiteral("4712")), 0);
}

// Customer items are negative: K1 owes 100,00, the customer pays 120,00, and the extra 20,00
// becomes a new item UE-1 with a balance of +20,00.
TEST_F(OffenePostenListe, UeberzahlungDesKundenWirdGutschrift) {
    op(10001, "K1", -10000, 0);
    const auto haken = ausgleichen({QStringLiteral("K1")}, QStringLiteral("UE-1"));
    tBuchung b;
    ASSERT_TRUE(speichern(maske(1, "10", 1600, 10001, "120,00", "E"), b)) << meldung.toStdString();
    EXPECT_EQ(saldo(10001, QStringLiteral("K1")), 0);
    EXPECT_EQ(saldo(10001, QStringLiteral("UE-1")), 2000);
    const std::vector<tZeile> z = zeilen(b.BuchungsID);
    ASSERT_EQ(z.size(), 3u);
    EXPECT_EQ(std::tuple(z[0].gkonto, z[0].cent, z[0].seite),
              std::tuple(1460, 12000, QStringLiteral("E")));
    EXPECT_EQ(std::tuple(z[1].gkonto, z[1].cent, z[1].seite),
              std::tuple(10001, 10000, QStringLiteral("E")));
    // The overpayment line keeps the supplied number so that the credit can be settled later.
    EXPECT_EQ(std::tuple(z[2].gkonto, z[2].cent, z[2].seite, z[2].rechnung),
              std::tuple(10001, 2000, QStringLiteral("E"), QStringLiteral("UE-1")));
}

// Three saves fail for different reasons, and the closing comparison proves none of them left rows
// behind.
TEST_F(OffenePostenListe, AbbrechenUndFehlerSpeichernNichts) {
    op(90001, "R1", 10000, 0);
    // OHNE points at booking 4711, which does not exist, and carries a 2 % rate, so paying 98,00
    // needs a discount line with no account.
    op(90001, "OHNE", 10000, 0, "2024-03-01", 2, 200, 4711);
    const QString vorher = tabelleninhalt();
    tBuchung b;
    {
        // A callback that refuses every settlement makes the save fail without a message.
        const OPAusgleichAbfrage::Anmeldung abbrechen(
            [](tBuchung&, qint64, const QDate&, Betrag) { return false; });
        EXPECT_FALSE(speichern(maske(2, "10", 1800, 90001, "100,00", "A"), b));
    }
    {
        const auto haken = ausgleichen({QStringLiteral("R1")});
        // Paying 90,00 on 100,00 leaves 10,00 unassigned, which OPAusgleichPruefen rejects.
        EXPECT_FALSE(speichern(maske(2, "10", 1800, 90001, "90,00", "A"), b));
        EXPECT_EQ(meldung, QStringLiteral("Der Restzahlbetrag muss 0 ergeben!"));
    }
    {
        // The discount of an invoice whose booking is gone has no account to go to.
        const auto haken = ausgleichen({QStringLiteral("OHNE")});
        EXPECT_FALSE(speichern(maske(2, "10", 1800, 90001, "98,00", "A"), b));
        EXPECT_EQ(meldung, QStringLiteral("Die Buchung der Rechnung \"OHNE\" (Konto 90001) ist "
                                          "nicht mehr vorhanden. Der Skonto kann keinem Konto "
                                          "zugeordnet werden."));
    }
    EXPECT_EQ(tabelleninhalt(), vorher);
}

// Writing the same list twice for user 7 leaves one row, and the amount to pay is stored as 123456
// cents and shown as 1.234,56 in column 5.
TEST_F(OffenePostenListe, DruckpufferBehaeltDenZahlbetragInCent) {
    op(90001, "R1", 123456, 0);
    std::vector<tZVListeEintrag> l = liste(0);
    ZVVorschlagslisteSchreiben(daten(), 7, l, false);
    ZVVorschlagslisteSchreiben(daten(), 7, l, false);
    EXPECT_EQ(zahl(QStringLiteral("SELECT zuzahlen FROM ZVVorschlagslisten WHERE BenutzerID=7")),
              123456);
    const tZVDruckliste d = ZVVorschlagslisteLesen(daten(), 7);
    ASSERT_EQ(d.Zeilen.size(), 1u);
    EXPECT_EQ(d.Zeilen[0][5], QStringLiteral("1.234,56"));
}

// Only the single item whose number stands in the text as a word and whose amount to pay is the
// payment to the cent is named.
TEST(GenannterPosten, NummerAlsWortUndBetragAufDenCent) {
    // Builds items that carry only a number and an amount to pay.
    const auto posten = [](std::initializer_list<std::pair<const char*, qint64>> l) {
        std::vector<tZVListeEintrag> v;
        for (const auto& [nummer, cent] : l) {
            tZVListeEintrag e;
            e.Rechnungsnummer = QString::fromLatin1(nummer);
            e.Zahlbetrag = Betrag::ausCent(cent);
            v.push_back(e);
        }
        return v;
    };
    struct Fall {
        const char* text;
        qint64 zahlung;
        std::optional<size_t> erwartet;
    };
    // R1 and R2 share 100,00 and 4711 and 47 share 980,00, so the number in the text alone must
    // pick the item.
    const auto liste = posten({{"R1", 10000}, {"R2", 10000}, {"4711", 98000}, {"47", 98000}});
    // "re r2" shows case does not matter; R22 and 47114 fail because the number must stand as a
    // whole word; 98001 and 9999 fail by one cent; two named numbers give no result.
    const Fall faelle[] = {
        {"Zahlung Rechnung R2", 10000, 1},
        {"RE-Nr.:4711, Danke.", 98000, 2},
        {"Rechnung 4711.", 98000, 2},
        {"re r2 (Skonto)", 10000, 1},
        {"Rechnung 4711", 98001, std::nullopt},
        {"Rechnung R2", 9999, std::nullopt},
        {"R1 und R2", 10000, std::nullopt},
        {"Rechnung R22", 10000, std::nullopt},
        {"Rechnung 47114", 98000, std::nullopt},
        {"Miete", 10000, std::nullopt},
    };
    for (const Fall& f : faelle)
        EXPECT_EQ(GenannterPosten(liste, QString::fromUtf8(f.text), Betrag::ausCent(f.zahlung)),
                  f.erwartet)
            << f.text;
    // Two items with the same number and amount cannot be told apart, so none is named.
    EXPECT_EQ(GenannterPosten(posten({{"R1", 10000}, {"R1", 10000}}), QStringLiteral("R1"),
                              Betrag::ausCent(10000)),
              std::nullopt);
}

// Several rates are those of undeleted invoice rows with a rate, whatever their order.
TEST_F(OffenePostenListe, MehrereSkontosaetzeNurBeiVerschiedenenSaetzenDerRechnungszeilen) {
    // The first row of each number is a 10,00 invoice at 2 %; the second varies rate, amount and
    // deletion.
    const struct {
        const char* nummer;
        double zweiterSatz;
        qint64 zweiteRechnung;
        bool zweiteGeloescht;
        bool mehrere;
    } faelle[] = {
        {"GLEICH", 2, 500, false, false},     {"ANDERS", 3, 500, false, true},
        {"KLEINER", 1.5, 500, false, true},   {"OHNE", 0, 500, false, false},
        {"GELOESCHT", 3, 500, true, false},   {"ZAHLUNG", 3, 0, false, false},
        {"GUTSCHRIFT", 3, -500, false, true},
    };
    for (const auto& f : faelle) {
        op(90001, QString::fromLatin1(f.nummer), 1000, 0, "2024-03-01", 2, 20);
        op(90001, QString::fromLatin1(f.nummer), f.zweiteRechnung, 0, "2024-03-02", f.zweiterSatz,
           0, -1, f.zweiteGeloescht);
    }
    std::map<QString, bool> mehrere;
    for (const tZVListeEintrag& e : liste(90001))
        mehrere[e.Rechnungsnummer] = e.MehrereSkontosaetze;
    for (const auto& f : faelle)
        EXPECT_EQ(mehrere.at(QString::fromLatin1(f.nummer)), f.mehrere) << f.nummer;
}

} // namespace
