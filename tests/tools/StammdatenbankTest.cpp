/*
 * Checks the reference database the build delivers and the builder that makes it from seed files
 * and a bank file. The fixture copies the built kmb_stamm.mdb into its own directory and opens
 * that copy. text runs a parameterised query and returns the first column of the first row, or a
 * marker that matches no expected value when no row comes back. The tests without the fixture call
 * BankdateiLesen and StammdatenbankErstellen directly on small files in a temporary directory.
 * They check the row order across split seed files, and that a bad seed line stops the build with
 * file and line and leaves no output.
 */
#include "Stammdatenbank.h"
#include "Datenbank.h"
#include "Einrichtungsfehler.h"
#include "TestInstallation.h"
#include "TestVerzeichnis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// The reference database this build delivers, made by the builder from the seed files. Each
// test reads its own copy: tests run in parallel processes, and the build's file stays as built.
class StammdatenbankTest : public ::testing::Test {
protected:
    TestVerzeichnis dir;
    Datenbank db;
    void SetUp() override {
        const QString kopie = dir.datei(QStringLiteral("kmb_stamm.mdb"));
        ASSERT_TRUE(QFile::copy(
            QDir(TestInstallation::programmverzeichnis()).filePath(QStringLiteral("kmb_stamm.mdb")),
            kopie));
        db.oeffnen(kopie, false);
    }
    QString text(const QString& sql, std::initializer_list<Wert> werte) {
        Abfrage a(db, sql, werte);
        return a.naechste() ? a.text(0) : QStringLiteral("<keine Zeile>");
    }
};

TEST_F(StammdatenbankTest, KontenbereicheMitFestenRollen) {
    const struct {
        int id;
        const char* bereich;
    } faelle[] = {{100, "1-9999"},    {102, "1600-1699"}, {103, "1700-1899"},
                  {104, "2100-2299"}, {105, "6000-6199"}, {108, "6000-6999"},
                  {109, "1460-1460"}, {600, "6000-6999"}, {200, "10000-69999"}};
    // Each case pairs an ID in Kontenplan 77 with the expected "KontoVon-KontoBis" text. The ID is
    // printed on failure to show which case broke.
    for (const auto& f : faelle)
        EXPECT_EQ(text(QStringLiteral("SELECT KontoVon || '-' || KontoBis FROM Kontenbereiche "
                                      "WHERE Kontenplan=77 AND ID=?"),
                       {f.id}),
                  QString::fromLatin1(f.bereich))
            << f.id;
}

TEST_F(StammdatenbankTest, ErsatzkontenPassenZuBereichsartUndSteuerschluessel) {
    // Goods received accounts start with 5, revenue accounts with 4; each carries its key.
    const struct {
        int id;
        const char* ziffer;
        const char* steuer;
    } faelle[] = {{110, "5", "0"}, {111, "5", "8"}, {112, "5", "9"},
                  {113, "4", "0"}, {114, "4", "2"}, {115, "4", "3"}};
    // Only single-account ranges with four-digit account numbers are joined, so the result is the
    // account's first digit followed by its tax key. For example, ID 111 must give "58".
    for (const auto& f : faelle)
        EXPECT_EQ(text(QStringLiteral("SELECT substr(s.Kontonummer, 1, 1) || s.Steuerschluessel "
                                      "FROM Kontenbereiche b JOIN Sachkonten s ON "
                                      "s.Kontonummer=b.KontoVon AND s.Kontenplan=b.Kontenplan "
                                      "WHERE b.Kontenplan=77 AND b.ID=? AND b.KontoVon=b.KontoBis "
                                      "AND length(s.Kontonummer)=4"),
                       {f.id}),
                  QString::fromLatin1(f.ziffer) + QString::fromLatin1(f.steuer))
            << f.id;
}

TEST_F(StammdatenbankTest, SteuerschluesselJeStichtag) {
    const struct {
        const char* steuer;
        const char* datum;
        const char* bezeichnung;
    } faelle[] = {
        {"3", "2020-06-30", "Umsatzsteuer 19 %"}, {"3", "2020-07-01", "Umsatzsteuer 16 %"},
        {"2", "2020-12-31", "Umsatzsteuer 5 %"},  {"2", "2021-01-01", "Umsatzsteuer 7 %"},
        {"9", "2020-09-15", "Vorsteuer 16 %"},    {"8", "2024-03-01", "Vorsteuer 7 %"}};
    for (const auto& f : faelle) {
        const QString datum = QString::fromLatin1(f.datum);
        // group_concat joins every row valid on the date, so a result equal to one name also shows
        // that no second period of the same key covers that date. For example, key 3 must give
        // different names on the day before and the day of the change.
        EXPECT_EQ(text(QStringLiteral("SELECT group_concat(Bezeichnung) FROM Steuerschluessel "
                                      "WHERE Kontenplan=77 AND Steuer=? AND GueltigVon<=? AND "
                                      "GueltigBis>=?"),
                       {QString::fromLatin1(f.steuer), datum, datum}),
                  QString::fromUtf8(f.bezeichnung))
            << f.steuer << " " << f.datum;
    }
    // Looks up range "v" with a default-constructed QString as the second range.
    EXPECT_EQ(text(QStringLiteral("SELECT Steuerart FROM ZulaessigeSteuerschluessel WHERE "
                                  "Kontenplan=77 AND Steuerbereich1=? AND Steuerbereich2=?"),
                   {QStringLiteral("v"), QString()}),
              QStringLiteral("V"));
}

TEST_F(StammdatenbankTest, BankleitzahlGibtBicUndName) {
    EXPECT_EQ(text(QStringLiteral("SELECT BIC || ' ' || Bankname FROM Banken WHERE "
                                  "Bankleitzahl=?"),
                   {10070000}),
              QStringLiteral("DEUTDEBBXXX Deutsche Bank"));
    EXPECT_EQ(text(QStringLiteral("SELECT Bankname FROM Banken WHERE Bankleitzahl=?"), {10020500}),
              QStringLiteral("Bank für Sozialwirtschaft"));
    // The bank count only has to exceed 3000, so the test does not depend on the exact bank list.
    EXPECT_GT(db.ganzzahlWert(QStringLiteral("SELECT count(*) FROM Banken")).value_or(0), 3000);
    // The Niederlassungen table holds exactly one row.
    EXPECT_EQ(text(QStringLiteral("SELECT count(*) FROM Niederlassungen"), {}),
              QStringLiteral("1"));
}

TEST(Bankdatei, EinEintragJeBankleitzahlMitErsterBic) {
    TestVerzeichnis dir;
    // Entries are separated by blank lines. The bankId inside the services block belongs to the
    // first entry and does not start a new one.
    const QString datei =
        dir.schreiben(QStringLiteral("banks.data"), "# Kopf\n"
                                                    "bankId=\"10070000\"\n"
                                                    "bic=\"\"\n"
                                                    "bankName=\"Stra%C3%9Fen%20Bank\"\n"
                                                    "services {\n"
                                                    "  element {\n"
                                                    "    bankId=\"99999999\"\n"
                                                    "  }\n"
                                                    "}\n"
                                                    "\n"
                                                    "bankId=\"10070000\"\n"
                                                    "bic=\"DEUTDEBBXXX\"\n"
                                                    "bankName=\"Filiale\"\n"
                                                    "\n"
                                                    "bankId=\"20050550\"\n"
                                                    "bic=\"HASPDEHHXXX\"\n"
                                                    "bankName=\"Haspa\"\n");
    // The two 10070000 entries merge into one. The first entry's name is kept, with its
    // percent-encoded UTF-8 decoded, and its empty BIC gives way to the first non-empty one.
    const auto banken = BankdateiLesen(datei);
    ASSERT_EQ(banken.size(), 2u);
    EXPECT_EQ(banken[0].bankleitzahl, 10070000);
    EXPECT_EQ(banken[0].bankname, QStringLiteral("Straßen Bank"));
    EXPECT_EQ(banken[0].bic, QStringLiteral("DEUTDEBBXXX"));
    EXPECT_EQ(banken[1].bankname, QStringLiteral("Haspa"));
}

// Rows of one table from several files: the table's own first, then its parts by name.
TEST(Stammdatenbank, ZeilenEinerTabelleAusMehrerenDateien) {
    TestVerzeichnis dir;
    // The definition file lists each table in a bracketed section with its fields. The field specs
    // are used as written.
    dir.schreiben(QStringLiteral("seed/kmb_stamm.mdbdf"),
                  "[Banken]\nBankleitzahl=$4;4;1\nBankname=10;100;2\nBIC=10;11;2\n"
                  "[Schnittstellen]\nID=4;4;1\n"
                  "[SchnittstellenSpalten]\nID=4;4;1\n");
    dir.schreiben(QStringLiteral("seed/stamm/Schnittstellen.csv"), "ID\n1\n");
    // The part files are written in an order that differs from their name order, so the expected
    // row order can only come from sorting the parts by name.
    dir.schreiben(QStringLiteral("seed/stamm/Schnittstellen.Datev.csv"), "ID\n30\n");
    dir.schreiben(QStringLiteral("seed/stamm/Schnittstellen.Banken.csv"), "ID\n20\n21\n");
    // A table with only a part file and no file of its own still gets its rows.
    dir.schreiben(QStringLiteral("seed/stamm/SchnittstellenSpalten.Banken.csv"), "ID\n20\n");
    const QString ziel = dir.datei(QStringLiteral("kmb_stamm.mdb"));
    StammdatenbankErstellen(ziel, dir.datei(QStringLiteral("seed")),
                            dir.schreiben(QStringLiteral("banks.data"), ""));
    Datenbank db;
    db.oeffnen(ziel, false);
    QStringList ids;
    Abfrage q(db, QStringLiteral("SELECT ID FROM Schnittstellen ORDER BY rowid"));
    while (q.naechste())
        ids << q.text(0);
    // rowid order shows insertion order: the table's own file gives 1, then the parts in name
    // order give 20, 21 and then 30.
    EXPECT_EQ(ids, (QStringList{"1", "20", "21", "30"}));
    EXPECT_EQ(db.ganzzahlWert(QStringLiteral("SELECT count(*) FROM SchnittstellenSpalten")), 1);
}

TEST(Stammdatenbank, FehlerhafteSeedDateiNenntDateiUndZeileUndHinterlaesstNichts) {
    TestVerzeichnis dir;
    dir.schreiben(QStringLiteral("seed/kmb_stamm.mdbdf"), "[Banken]\nBankleitzahl=$4;4;1\n"
                                                          "[Kontenbereiche]\nID=4;4;1\n");
    const QString seed =
        dir.schreiben(QStringLiteral("seed/stamm/Kontenbereiche.csv"), "ID\n100\nabc\n");
    const QString banken = dir.schreiben(QStringLiteral("banks.data"), "");
    const QString ziel = dir.datei(QStringLiteral("kmb_stamm.mdb"));
    try {
        StammdatenbankErstellen(ziel, dir.datei(QStringLiteral("seed")), banken);
        // Reaching this line means no exception was thrown.
        ADD_FAILURE() << "kein Fehler";
    } catch (const Einrichtungsfehler& e) {
        EXPECT_EQ(e.text(), QStringLiteral("Seed-Datei \"%1\", Zeile 3: \"abc\" passt nicht zum "
                                           "Feld ID.")
                                .arg(seed));
    }
    // After the failure, neither the target file nor a .neu file remains.
    EXPECT_FALSE(QFileInfo::exists(ziel));
    EXPECT_FALSE(QFileInfo::exists(ziel + QStringLiteral(".neu")));
}

} // namespace
