/*
 * Tests of collectives: grouping their transfer lines into per-account totals, loading the
 * overview and the posting list, checking a chosen collective against a given amount, visibility
 * for users with limited rights, release when the posting booking is deleted, and finding a
 * booking's ZVAusdruckID. The fixture helpers sammler, ueberweisung, verknuepfen and gebuchtVon
 * build the rows, and each test compares results row by row.
 */
#include "ZVSammler.h"
#include "Benutzerrechte.h"
#include "ErfassungBearbeiten.h"
#include "Sichtbarkeit.h"
#include "ZVSammlerUmgebung.h"

namespace {

using ZVSammlerTest = ZVSammlerUmgebung;

// Three lines to "Alpha" and "Beta" and two accounts that share the name "Müller": the total
// stands on the last line of each account, the others carry 0, and so does the table.
TEST_F(ZVSammlerTest, SummeNurAufDerLetztenZeileJedesKontos) {
    const qint64 id = sammler();
    const qint64 a = ueberweisung(id, 90001, QStringLiteral("Alpha"), 5000, QStringLiteral("A1"));
    ueberweisung(id, 90002, QStringLiteral("Beta"), 10000, QStringLiteral("B1"));
    ueberweisung(id, 90001, QStringLiteral("Alpha"), 2500, QStringLiteral("A2"));
    ueberweisung(id, 90004, QStringLiteral("Müller"), 2000, QStringLiteral("M4"));
    ueberweisung(id, 90003, QStringLiteral("Müller"), 1000, QStringLiteral("M3"));
    // A second collective with its own line, so the test can check that grouping ignores lines
    // outside id.
    ueberweisung(sammler(), 90001, QStringLiteral("Alpha"), 700);
    // Only A1 is linked to a booking, dated 2024-03-05, which becomes its RechnungsDatum.
    verknuepfen(a, buchung(5400, 90001, QStringLiteral("2024-03-05")));

    const std::vector<tZVUeberweisung> zeilen = ZVSummenBilden(daten(), id);
    // Lines are ordered by account, not by name or insertion: M3 on 90003 comes before M4 on
    // 90004, although it was added later. A1 and A2 share 90001, so 5000 + 2500 = 7500 stands on
    // A2 and A1 carries 0.
    const struct {
        const char* rechnung;
        qint64 konto, betrag, summe;
        bool letzte;
    } erwartet[] = {{"A1", 90001, 5000, 0, false},
                    {"A2", 90001, 2500, 7500, true},
                    {"B1", 90002, 10000, 10000, true},
                    {"M3", 90003, 1000, 1000, true},
                    {"M4", 90004, 2000, 2000, true}};
    ASSERT_EQ(zeilen.size(), std::size(erwartet));
    for (size_t i = 0; i < zeilen.size(); ++i) {
        const auto& e = erwartet[i];
        EXPECT_EQ(zeilen[i].Rechnungsnummer, QString::fromUtf8(e.rechnung)) << i;
        EXPECT_EQ(zeilen[i].Konto, e.konto) << i;
        EXPECT_EQ(zeilen[i].ZahlBetrag.cent(), e.betrag) << i;
        EXPECT_EQ(zeilen[i].Summe.cent(), e.summe) << i;
        EXPECT_EQ(zeilen[i].LetzteDerGruppe, e.letzte) << i;
        // The same total is written to each line's Summe column, not only returned.
        EXPECT_EQ(zahl(QStringLiteral("SELECT Summe FROM ZVUeberweisungen WHERE AutoID=?"),
                       {zeilen[i].AutoID}),
                  e.summe)
            << i;
    }
    EXPECT_EQ(zeilen[0].RechnungsDatum, QDate(2024, 3, 5));
    // A2 has no linked booking, so its date stays invalid.
    EXPECT_FALSE(zeilen[1].RechnungsDatum.isValid());
    // The other collective's line keeps its Summe of 99, so only lines of id are written.
    EXPECT_EQ(zahl(QStringLiteral("SELECT Summe FROM ZVUeberweisungen WHERE ID<>?"), {id}), 99)
        << "andere Sammler bleiben unberührt";
}

// The overview lists every collective, newest first; the posting list only those not yet
// posted. A sum of 0 counts as direct debits, as a negative one does.
TEST_F(ZVSammlerTest, UebersichtUndBuchungsliste) {
    const qint64 ueberweisungen = sammler();
    ueberweisung(ueberweisungen, 90001, QStringLiteral("L"), 150000);
    const qint64 lastschriften = sammler();
    ueberweisung(lastschriften, 10001, QStringLiteral("K"), -3000);
    const qint64 null = sammler();
    ueberweisung(null, 90001, QStringLiteral("L"), 500);
    ueberweisung(null, 90001, QStringLiteral("L"), -500);
    const qint64 entfernt = sammler();
    // This collective is marked as posted by booking 77.
    const qint64 gebucht = sammler(77);
    // Removing an unposted collective sets its booking to -1; a posted one keeps 77.
    SammlerEntfernen(daten(), entfernt);
    SammlerEntfernen(daten(), gebucht);
    EXPECT_EQ(gebuchtVon(gebucht), 77) << "ein gebuchter Sammler behält seine Buchung";

    // true loads every collective, newest first, which is the reverse order of creation.
    const std::vector<tZVSammler> alle = ZVSammlerLaden(daten(), true);
    const struct {
        qint64 id, summe, buchung;
        bool lastschrift;
    } erwartet[] = {{gebucht, 0, 77, true},
                    {entfernt, 0, -1, true},
                    {null, 0, 0, true},
                    {lastschriften, -3000, 0, true},
                    {ueberweisungen, 150000, 0, false}};
    // The collective with a sum of 0 counts as direct debits, like the one of -3000.
    ASSERT_EQ(alle.size(), std::size(erwartet));
    for (size_t i = 0; i < alle.size(); ++i) {
        EXPECT_EQ(alle[i].ID, erwartet[i].id) << i;
        EXPECT_EQ(alle[i].Summe.cent(), erwartet[i].summe) << i;
        EXPECT_EQ(alle[i].BuchungID, erwartet[i].buchung) << i;
        EXPECT_EQ(IstLastschriftSammler(alle[i].Summe), erwartet[i].lastschrift) << i;
    }
    EXPECT_EQ(alle.back().ErstelltAm, QDate(2024, 3, 20));
    EXPECT_EQ(alle.back().ErstellerIBAN, QStringLiteral("DE02300209000106531065"));

    std::vector<qint64> offen;
    // false keeps only collectives whose booking is 0, so the removed one (-1) and the posted one
    // (77) drop out.
    for (const tZVSammler& s : ZVSammlerLaden(daten(), false))
        offen.push_back(s.ID);
    EXPECT_EQ(offen, (std::vector<qint64>{null, lastschriften, ueberweisungen}));
}

// Money is exact: with a given amount of -1.500,00 only a collective of exactly 1.500,00 is
// taken, not one a cent or two off.
TEST_F(ZVSammlerTest, VerbuchungPrueftDenBetragAufDenCent) {
    const QString falsch =
        QStringLiteral("Wählen Sie bitte den entsprechenden Sammler über \"1.500,00\" aus!");
    // A chosen sum matches only the exact opposite of the given amount: 150000 matches -150000,
    // while 150001, 150002, 149999 and a sum of the same sign are rejected. Choosing none gives
    // its own message, and with no given amount any sum is accepted.
    const struct {
        std::optional<qint64> summe;
        std::optional<qint64> gegeben;
        QString meldung;
    } faelle[] = {
        {std::nullopt, -150000,
         QStringLiteral("Wählen Sie bitte den zu verbuchenden Sammler aus!")},
        {150000, -150000, {}},
        {150002, -150000, falsch},
        {150001, -150000, falsch},
        {149999, -150000, falsch},
        {-150000, -150000, falsch},
        {-3000, 3000, {}},
        {123456, std::nullopt, {}},
    };
    for (const auto& f : faelle) {
        tZVSammler s;
        s.Summe = Betrag::ausCent(f.summe.value_or(0));
        const std::optional<Betrag> gegeben =
            f.gegeben ? std::optional(Betrag::ausCent(*f.gegeben)) : std::nullopt;
        EXPECT_EQ(SammlerWahlPruefen(f.summe ? &s : nullptr, gegeben), f.meldung)
            << f.summe.value_or(-1) << " " << f.gegeben.value_or(0);
    }
    // The title shows the amount without its sign, in German number format.
    EXPECT_EQ(SammlerVerbuchungTitel(Betrag::ausCent(-150000)),
              QStringLiteral("Sammler-Verbuchung [Betrag: 1.500,00]"));
    EXPECT_EQ(SammlerVerbuchungTitel(std::nullopt), QStringLiteral("Sammler-Verbuchung"));
}

// Ordinary users see a collective only when they may see every booking behind it; one without
// bookings needs both the private and the personnel right.
TEST_F(ZVSammlerTest, SichtbarkeitFuerBenutzerOhneRechte) {
    // ohneBuchung has no booking. privat has one booking on 5400 and one on 1890 created by AB,
    // inside the private range. normal has a single booking on 5400.
    const qint64 ohneBuchung = sammler();
    ueberweisung(ohneBuchung, 90001, QStringLiteral("L"), 100);
    const qint64 privat = sammler();
    verknuepfen(ueberweisung(privat, 90001, QStringLiteral("L"), 100),
                buchung(5400, 90001, QStringLiteral("2024-03-01")));
    verknuepfen(ueberweisung(privat, 90002, QStringLiteral("L"), 100),
                buchung(1890, 90002, QStringLiteral("2024-03-02"), QStringLiteral("AB")));
    const qint64 normal = sammler();
    verknuepfen(ueberweisung(normal, 90001, QStringLiteral("L"), 100),
                buchung(5400, 90001, QStringLiteral("2024-03-01")));

    // Administrators see all three. An ordinary user needs the private right for privat unless the
    // Kuerzel matches AB, and both rights for ohneBuchung. Status 3 sees only normal.
    const struct {
        int status;
        bool privatRecht, personalRecht;
        const char* kuerzel;
        bool ohneBuchungSichtbar, privatSichtbar, normalSichtbar;
    } faelle[] = {
        {StatusHauptadministrator, false, false, "ZZ", true, true, true},
        {StatusAdministrator, false, false, "ZZ", true, true, true},
        {StatusBenutzer, true, true, "ZZ", true, true, true},
        {StatusBenutzer, false, true, "ZZ", false, false, true},
        {StatusBenutzer, true, false, "ZZ", false, true, true},
        {StatusBenutzer, false, true, "AB", false, true, true},
        {3, false, false, "ZZ", false, false, true},
    };
    for (const auto& f : faelle) {
        tSichtbarkeit s;
        s.UserStatus = f.status;
        s.Kuerzel = QString::fromLatin1(f.kuerzel);
        s.Privatkonten = f.privatRecht;
        s.Personalkonten = f.personalRecht;
        // Private accounts are 1800–1899 and personnel accounts 1900–1999, so 1890 falls in the
        // private range.
        s.Kontenbereiche = {{KontenbereichPrivat, 1800, 1899, {}, {}},
                            {KontenbereichPersonal, 1900, 1999, {}, {}}};
        EXPECT_EQ(SammlerSichtbar(daten(), s, ohneBuchung), f.ohneBuchungSichtbar) << f.status;
        EXPECT_EQ(SammlerSichtbar(daten(), s, privat), f.privatSichtbar) << f.status;
        EXPECT_EQ(SammlerSichtbar(daten(), s, normal), f.normalSichtbar) << f.status;
    }
}

// Deleting the booking that posted a collective puts the collective back on the posting list;
// other collectives keep their state.
TEST_F(ZVSammlerTest, GeloeschteBuchungGibtDenSammlerFrei) {
    const qint64 b = buchung(1800, 1460, QStringLiteral("2024-03-20"));
    const qint64 gebucht = sammler(b);
    // Three states: posted by b, removed (-1), and posted by another booking.
    const qint64 entfernt = sammler(-1);
    const qint64 anderer = sammler(b + 100);
    // Only the collective posted by b returns to 0; -1 and the other booking's ID stay as they
    // were.
    ASSERT_TRUE(ErfassungenLoeschen(dm, Erfassungstabelle::Erfassungen, {b}, QString()));
    EXPECT_EQ(gebuchtVon(gebucht), 0);
    EXPECT_EQ(gebuchtVon(entfernt), -1);
    EXPECT_EQ(gebuchtVon(anderer), b + 100);
}

TEST_F(ZVSammlerTest, ZVAusdruckDerBuchung) {
    const qint64 b = buchung(1800, 1460, QStringLiteral("2024-03-20"));
    daten().ausfuehren(QStringLiteral("UPDATE Erfassungen SET ZVAusdruckID=12 WHERE ID=?"), {b});
    EXPECT_EQ(ZVAusdruckDerBuchung(daten(), b), 12);
    // A booking from the fixture carries ZVAusdruckID -1, and an unknown ID such as 4711 also
    // gives -1.
    EXPECT_EQ(ZVAusdruckDerBuchung(daten(), buchung(1800, 1460, QStringLiteral("2024-03-20"))), -1);
    EXPECT_EQ(ZVAusdruckDerBuchung(daten(), 4711), -1);
}

} // namespace
