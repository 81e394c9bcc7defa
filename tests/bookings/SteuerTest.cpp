/*
 * Tests how tax keys are offered and checked for an account and contra account on a given date,
 * and how a saved booking is reloaded and compared for changes that matter to tax. The Steuer
 * fixture adds a helper that turns the offered key list into plain key strings.
 */
#include "Steuer.h"
#include "BuchungSpeichern.h"
#include "Buchungspruefung.h"
#include "Buchungsumgebung.h"

namespace {

class Steuer : public Buchungsumgebung {
protected:
    // Collects only the key strings from the key list, with an empty preset key and the date fixed
    // to 31.03.2024.
    QStringList schluessel(int art, qint64 konto, qint64 gkonto) {
        QStringList l;
        for (const auto& [s, text] :
             SteuerschluesselErmitteln(dm, art, konto, gkonto, QString(), QDate(2024, 3, 31)).Liste)
            l << s;
        return l;
    }
};

TEST_F(Steuer, AngeboteneSchluesselJeKontenpaar) {
    // Adds two general-ledger accounts with their own tax settings, so that pairs using 5300 or
    // 1000 can be checked.
    archiv().ausfuehren(QStringLiteral("INSERT INTO Sachkonten (Konto, Bezeichnung, Steuer, "
                                       "Steuerbereich) VALUES (5300, 'W7', '8', 'v'), (1000, "
                                       "'frei', '0', 'S')"));
    // The offered keys depend on the booking kind and on which of account and contra account are
    // set. A 0 in either account position leaves that side open, which widens the list.
    EXPECT_EQ(schluessel(4, 0, 4400), QStringList({"2", "3"}));
    EXPECT_EQ(schluessel(3, 5400, 0), QStringList({"8", "9"}));
    EXPECT_EQ(schluessel(4, 0, 0), QStringList({"0", "2", "3", "8", "9"}));
    EXPECT_EQ(schluessel(1, 0, 6300), QStringList({"0", "2", "3", "8", "9", "92", "93"}));
    EXPECT_EQ(schluessel(3, 5400, 90001), QStringList({"9"}));
    // Key 9 is not allowed for this pair, so the assignment is marked invalid and 0 is proposed
    // instead.
    const tSteuerErmittlung ungueltig =
        SteuerschluesselErmitteln(dm, 3, 5400, 5300, QStringLiteral("9"), QDate(2024, 3, 31));
    EXPECT_FALSE(ungueltig.ZuordnungGueltig);
    EXPECT_EQ(ungueltig.Vorschlag, QStringLiteral("0"));
    // SteuerZulaessig accepts only keys from the offered list, and an unknown key such as x is
    // rejected.
    EXPECT_TRUE(SteuerZulaessig(dm, 5400, 90001, QStringLiteral("9"), QDate(2024, 3, 31)));
    EXPECT_FALSE(SteuerZulaessig(dm, 5400, 90001, QStringLiteral("3"), QDate(2024, 3, 31)));
    EXPECT_FALSE(SteuerZulaessig(dm, 5400, 90001, QStringLiteral("x"), QDate(2024, 3, 31)));
    EXPECT_EQ(schluessel(1, 1000, 6300), QStringList({"0", "2", "3", "8", "9", "92", "93"}));
    // An unknown key still gets a description. The second check shows that the description depends
    // on the date.
    EXPECT_EQ(SteuerBezeichnung(dm, QStringLiteral("x"), QDate(2024, 3, 1)),
              QStringLiteral("ohne Steuer"));
    EXPECT_EQ(SteuerBezeichnung(dm, QStringLiteral("3"), QDate(2020, 8, 1)),
              QStringLiteral("Umsatzsteuer 16 %"));
}

TEST_F(Steuer, GespeicherteBuchungPruefenUndRelevanteAenderung) {
    // Saves a booking and reloads it by its ID, so the receipt mask and number and the amount of
    // 1000 cents come back from storage.
    tMaskenZustand m = maske(1, "5", 1600, 6300, "10,00", "E", "4");
    m.BuchungsBemerkung = QStringLiteral("alt");
    tBuchung b;
    ASSERT_TRUE(BuchungPruefenMaske(dm, m, b));
    ASSERT_TRUE(AktuelleBuchungSpeichern(dm, b, m));
    const qint64 id = b.BuchungsID;
    tBuchung geladen;
    EXPECT_TRUE(BuchungPruefenBuchungsID(dm, Erfassungstabelle::Erfassungen, id, geladen, m));
    EXPECT_EQ(geladen.BelegMaske + geladen.Belegnummer, QStringLiteral("23_03_4"));
    EXPECT_EQ(geladen.BuchungsListe.front().Betrag.cent(), 1000);
    // Unchanged data counts as not relevant. Changing only the remark of the first row makes it
    // relevant, and an ID of -1 never does.
    EXPECT_FALSE(AenderungSteuerRelevantPruefen(daten(), b, Erfassungstabelle::Erfassungen, id));
    b.BuchungsListe.front().Bemerkung = QStringLiteral("neu");
    EXPECT_TRUE(AenderungSteuerRelevantPruefen(daten(), b, Erfassungstabelle::Erfassungen, id));
    EXPECT_FALSE(AenderungSteuerRelevantPruefen(daten(), b, Erfassungstabelle::Erfassungen, -1));
}

} // namespace
