/*
 * Tests the database wrapper: bound parameters, reuse of cached statements, conversion of Wert
 * values, defaults for NULL, reading dates from text, case-insensitive comparison and sorting,
 * nested transactions, attached files and error texts. The fixture opens a fresh file in a
 * temporary folder. It creates one table whose Name column uses the DEUTSCH collation and whose
 * other columns cover amount, flag, date and real. Rows are read with Abfrage, whose typed getters
 * take a column name or index.
 */
#include "Datenbank.h"
#include "TestVerzeichnis.h"
#include "Text.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

class DatenbankTest : public ::testing::Test {
protected:
    TestVerzeichnis dir;
    Datenbank db;
    void SetUp() override {
        db.oeffnen(dir.datei(QStringLiteral("t.mdb")));
        db.skript(QStringLiteral("CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT, Name TEXT "
                                 "COLLATE DEUTSCH, Betrag INTEGER, Flag INTEGER, Datum TEXT, "
                                 "Zahl REAL)"));
    }
};

TEST_F(DatenbankTest, WerteGehenGebundenHineinUndKommenTypgerechtHeraus) {
    // A value that would break or rewrite concatenated SQL must arrive as it was typed.
    const QString boese = QStringLiteral("x'); DROP TABLE t; --\"");
    db.ausfuehren(
        QStringLiteral("INSERT INTO t (Name, Betrag, Flag, Datum, Zahl) VALUES (?,?,?,?,?)"),
        {boese, Betrag::ausCent(123456), true, QDate(2021, 3, 5), 0.5});
    Abfrage a(db, QStringLiteral("SELECT * FROM t"));
    ASSERT_TRUE(a.naechste());
    EXPECT_EQ(a.text("Name"), boese);
    EXPECT_EQ(a.betrag("Betrag").cent(), 123456);
    EXPECT_TRUE(a.wahr("Flag"));
    EXPECT_EQ(a.datum("Datum"), QDate(2021, 3, 5));
    EXPECT_DOUBLE_EQ(a.zahl("Zahl"), 0.5);
    EXPECT_FALSE(a.naechste());
}

// Statements are kept for the next query of the same text: a reused one starts from its first
// row without the bindings of the last use, two at once of the same text do not share one, the
// table may change in between, and a query may outlive its connection.
TEST_F(DatenbankTest, WiederverwendeteAbfragenBeginnenFrisch) {
    const QString einfuegen = QStringLiteral("INSERT INTO t (Name, Betrag) VALUES (?, ?)");
    db.ausfuehren(einfuegen, {QStringLiteral("a"), 1});
    // Only one value is bound for two placeholders. The check that follows shows that Betrag is
    // NULL, so the 1 bound on the earlier use does not carry over.
    db.ausfuehren(einfuegen, {QStringLiteral("b")});
    EXPECT_EQ(db.ganzzahlWert(QStringLiteral("SELECT count(*) FROM t WHERE Name='b' AND Betrag IS "
                                             "NULL")),
              1);
    const QString lesen = QStringLiteral("SELECT Name FROM t WHERE ID>=? ORDER BY ID");
    {
        // halb is destroyed after one row; the next use of the same text must still start at the
        // first row.
        Abfrage halb(db, lesen, {1});
        ASSERT_TRUE(halb.naechste());
    }
    {
        Abfrage aussen(db, lesen, {1});
        ASSERT_TRUE(aussen.naechste());
        EXPECT_EQ(aussen.text(0), QStringLiteral("a"));
        {
            // innen runs while aussen is open on the same text. innen starts at ID 2, while aussen
            // goes on from "a" to "b" without disturbance.
            Abfrage innen(db, lesen, {2});
            ASSERT_TRUE(innen.naechste());
            EXPECT_EQ(innen.text(0), QStringLiteral("b"));
        }
        ASSERT_TRUE(aussen.naechste());
        EXPECT_EQ(aussen.text(0), QStringLiteral("b"));
    }

    db.skript(QStringLiteral("ALTER TABLE t ADD COLUMN Neu TEXT"));
    Abfrage alle(db, QStringLiteral("SELECT * FROM t"));
    // SELECT * sees the column added after statements were cached: ID, Name, Betrag, Flag, Datum,
    // Zahl and Neu make 7.
    EXPECT_EQ(alle.spaltenAnzahl(), 7);

    auto ueberlebt = std::make_unique<Abfrage>(db, lesen, std::initializer_list<Wert>{1});
    db.schliessen();
    // The query is released only after its connection is closed, and this must not crash.
    ueberlebt.reset();
}

// Dates become ISO text. Year 999 is padded to four digits, date-times keep whole seconds (900 ms
// are cut, not rounded up), and an invalid QDate becomes a null value.
TEST(WertTest, DatumUndZeitpunktAlsIsoText) {
    const struct {
        Wert wert;
        const char* text;
    } faelle[] = {
        {QDate(2024, 3, 1), "2024-03-01"},
        {QDate(999, 12, 31), "0999-12-31"},
        {QDateTime(QDate(2024, 12, 31), QTime(23, 5, 7, 900)), "2024-12-31 23:05:07"},
        {QDateTime(QDate(2024, 1, 2), QTime(0, 0)), "2024-01-02 00:00:00"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(std::get<QString>(f.wert.wert()), QString::fromLatin1(f.text));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(Wert(QDate()).wert()));
}

TEST_F(DatenbankTest, NullLiefertLeerNullOderDenStandard) {
    db.ausfuehren(QStringLiteral("INSERT INTO t (Name) VALUES (NULL)"));
    // The second row stores text in the integer column and -1 in the flag.
    db.ausfuehren(QStringLiteral("INSERT INTO t (Name, Betrag, Flag) VALUES ('a', 'kaputt', -1)"));
    Abfrage a(db, QStringLiteral("SELECT Name, Betrag, Flag, Datum, Zahl FROM t ORDER BY ID"));
    ASSERT_TRUE(a.naechste());
    EXPECT_EQ(a.text(0), QString());
    // For NULL the integer and bool getters return the given default, and the date and real
    // getters return invalid and 0.0.
    EXPECT_EQ(a.ganzzahl(1, 7), 7);
    EXPECT_TRUE(a.wahr(2, true));
    EXPECT_FALSE(a.wahr(2, false));
    EXPECT_FALSE(a.datum(3).isValid());
    EXPECT_EQ(a.zahl(4), 0.0);
    ASSERT_TRUE(a.naechste());
    EXPECT_EQ(a.ganzzahl(1, 7), 7) << "unreadable text gives the default";
    EXPECT_TRUE(a.wahr(2)) << "-1 from older files still means true";
}

// Dates and times as files hold them, also text of other programs: each reads as the format
// parser reads it.
TEST_F(DatenbankTest, DatumUndZeitpunktLesenJedenTextWieDerFormatleser) {
    // The texts cover valid dates and times, impossible days and months, wrong field widths, other
    // separators, a T separator, out-of-range times, fractional seconds, a signed year, full-width
    // digits, empty and null values, and an integer and a real.
    const std::vector<Wert> werte{QStringLiteral("2024-03-05"),
                                  QStringLiteral("2024-03-05 13:45:07"),
                                  QStringLiteral("2024-02-29 00:00:00"),
                                  QStringLiteral("2023-02-29 10:00:00"),
                                  QStringLiteral("2024-13-01"),
                                  QStringLiteral("2024-00-10"),
                                  QStringLiteral("2024-04-31"),
                                  QStringLiteral("0999-12-31 23:59:59"),
                                  QStringLiteral("0000-01-01 10:00:00"),
                                  QStringLiteral("2024-3-05"),
                                  QStringLiteral("2024-03-5 10:00:00"),
                                  QStringLiteral("2024/03/05"),
                                  QStringLiteral("20240305"),
                                  QStringLiteral("2024-0a-05"),
                                  QStringLiteral(" 2024-03-05"),
                                  QStringLiteral("2024-03-05T10:00:00"),
                                  QStringLiteral("2024-03-05 24:00:00"),
                                  QStringLiteral("2024-03-05 23:60:00"),
                                  QStringLiteral("2024-03-05 23:59:60"),
                                  QStringLiteral("2024-03-05 9:05:00"),
                                  QStringLiteral("2024-03-05 09:05:00.5"),
                                  QStringLiteral("2024-03-31 02:30:00"),
                                  QStringLiteral("+024-03-05"),
                                  QStringLiteral("２０２４-03-05"),
                                  QString(),
                                  Wert(),
                                  qint64(20240305),
                                  2024.5};
    for (const Wert& w : werte)
        db.ausfuehren(QStringLiteral("INSERT INTO t (Datum) VALUES (?)"), {w});
    Abfrage a(db, QStringLiteral("SELECT Datum FROM t ORDER BY ID"));
    while (a.naechste()) {
        const QString t = a.text(0);
        // The expected date parses the first 10 characters, so "2024-03-05 13:45:07" gives 5 Mar
        // 2024 and "2023-02-29 10:00:00" gives an invalid date.
        EXPECT_EQ(a.datum(0), QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd")))
            << t.toStdString();
        // Text of up to 10 characters is expected as that date at midnight, and longer text only
        // in exact "yyyy-MM-dd HH:mm:ss" form. The integer becomes the 8-character "20240305",
        // which fails the date format.
        EXPECT_EQ(a.zeitpunkt(0),
                  t.size() <= 10
                      ? QDateTime(QDate::fromString(t, QStringLiteral("yyyy-MM-dd")), QTime(0, 0))
                      : QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss")))
            << t.toStdString();
    }
}

TEST_F(DatenbankTest, VergleichOhneGrossKleinSchreibungAuchBeiUmlauten) {
    db.ausfuehren(QStringLiteral("INSERT INTO t (Name) VALUES (?)"), {QStringLiteral("Müller")});
    // A plain = matches across case, including umlauts, through the column's collation; GROSS on
    // both sides gives the same result.
    EXPECT_EQ(AnzahlDatensaetze(db, QStringLiteral("SELECT * FROM t WHERE Name=?"),
                                {QStringLiteral("MÜLLER")}),
              1);
    EXPECT_EQ(AnzahlDatensaetze(db, QStringLiteral("SELECT * FROM t WHERE GROSS(Name)=GROSS(?)"),
                                {QStringLiteral("müller")}),
              1);
    EXPECT_EQ(AnzahlDatensaetze(db, QStringLiteral("SELECT * FROM t WHERE 1=0")), 0);
}

// The column order is the order of the texts in capitals, whether a text is plain ASCII, holds
// umlauts or is the start of another.
TEST_F(DatenbankTest, SortierungWieInGrossbuchstaben) {
    // The names include an empty text, prefixes of each other, digits compared as text ("10"
    // before "9") and umlauts in both cases.
    const QStringList namen = {"abc",    "ABD", "ab",    "Ab1",  "Müller", "MUELLER", "mz",
                               "Zürich", "zz",  "",      "a b",  "A-B",    "äa",      "Äb",
                               "10",     "9",   "RE-10", "re-9", "ß",      "x~",      "X{"};
    for (const QString& n : namen)
        db.ausfuehren(QStringLiteral("INSERT INTO t (Name) VALUES (?)"), {n});
    QStringList sortiert;
    Abfrage q(db, QStringLiteral("SELECT Name FROM t ORDER BY Name, ID"));
    while (q.naechste())
        sortiert << q.text(0);
    QStringList erwartet = namen;
    // stable_sort keeps insertion order among equal keys, which matches the ID tie-break in ORDER
    // BY Name, ID.
    std::stable_sort(erwartet.begin(), erwartet.end(), [](const QString& a, const QString& b) {
        return GrossSchreiben(a).compare(GrossSchreiben(b)) < 0;
    });
    EXPECT_EQ(sortiert, erwartet);
}

TEST_F(DatenbankTest, TransaktionOhneBestaetigungHinterlaesstNichts) {
    try {
        Transaktion t(db);
        db.ausfuehren(QStringLiteral("INSERT INTO t (Name) VALUES ('eins')"));
        {
            Transaktion innen(db);
            db.ausfuehren(QStringLiteral("INSERT INTO t (Name) VALUES ('zwei')"));
            innen.bestaetigen();
        }
        // The missing table throws before the outer confirm. The outer rollback then also discards
        // the row that the inner transaction confirmed, which leaves 0 rows.
        db.ausfuehren(QStringLiteral("INSERT INTO gibtsnicht VALUES (1)"));
        t.bestaetigen();
    } catch (const DatenbankFehler& f) {
        EXPECT_TRUE(f.details().contains(QStringLiteral("gibtsnicht")));
    }
    EXPECT_EQ(AnzahlDatensaetze(db, QStringLiteral("SELECT * FROM t")), 0);

    {
        // An inner transaction left unconfirmed discards only its own row, and the outer confirm
        // keeps "drei", which gives 1 row.
        Transaktion t(db);
        db.ausfuehren(QStringLiteral("INSERT INTO t (Name) VALUES ('drei')"));
        {
            Transaktion innen(db);
            db.ausfuehren(QStringLiteral("INSERT INTO t (Name) VALUES ('verworfen')"));
        }
        t.bestaetigen();
    }
    EXPECT_EQ(AnzahlDatensaetze(db, QStringLiteral("SELECT * FROM t")), 1);
}

TEST_F(DatenbankTest, AngehaengteDateiIstUeberIhrenNamenErreichbar) {
    Datenbank zweite;
    const QString datei = dir.datei(QStringLiteral("zweite.mdb"));
    zweite.oeffnen(datei);
    // The second file is filled and closed, then attached under an alias whose tables are
    // addressed as zw.z, and detached afterwards.
    zweite.skript(QStringLiteral("CREATE TABLE z (a INTEGER); INSERT INTO z VALUES (42);"));
    zweite.schliessen();
    db.anhaengen(datei, QStringLiteral("zw"));
    EXPECT_EQ(db.ganzzahlWert(QStringLiteral("SELECT a FROM zw.z")), 42);
    db.abhaengen(QStringLiteral("zw"));
}

TEST(DatenbankOeffnen, KeineDatenbankNenntDieDatei) {
    TestVerzeichnis dir;
    // 4096 bytes of 'x' are no database. The error must name the path, and the connection must not
    // remain open.
    const QString datei = dir.schreiben(QStringLiteral("kaputt.mdb"), QByteArray(4096, 'x'));
    Datenbank db;
    try {
        db.oeffnen(datei);
        FAIL() << "no error";
    } catch (const DatenbankFehler& f) {
        EXPECT_TRUE(f.text().contains(datei)) << f.text().toStdString();
        EXPECT_TRUE(f.text().contains(QStringLiteral("keine gültige Datenbank")));
    }
    EXPECT_FALSE(db.offen());
}

TEST(DatenbankOeffnen, FehlendeDateiOhneAnlegenIstEinFehler) {
    TestVerzeichnis dir;
    Datenbank db;
    // With false as the second argument, a missing file is an error and is not created.
    EXPECT_THROW(db.oeffnen(dir.datei(QStringLiteral("fehlt.mdb")), false), DatenbankFehler);
    EXPECT_FALSE(QFile::exists(dir.datei(QStringLiteral("fehlt.mdb"))));
}

} // namespace

namespace {

// The user reads what happened in German; the engine's English text and the statement go into
// the details.
TEST_F(DatenbankTest, FehlerNenntZuerstDeutschUndHaeltDieTechnikInDenDetails) {
    // query_only makes every write fail. The German text names the database path, and the details
    // keep the engine's "readonly" and the statement.
    db.skript(QStringLiteral("PRAGMA query_only=1"));
    try {
        db.ausfuehren(QStringLiteral("INSERT INTO t (Name) VALUES ('x')"));
        FAIL() << "kein Fehler";
    } catch (const DatenbankFehler& f) {
        EXPECT_EQ(f.text(), QStringLiteral("In die Datenbank \"%1\" kann nicht geschrieben werden. "
                                           "Bitte prüfen Sie die Zugriffsrechte.")
                                .arg(dir.datei(QStringLiteral("t.mdb"))));
        EXPECT_TRUE(f.details().contains(QStringLiteral("readonly"))) << f.details().toStdString();
        EXPECT_TRUE(f.details().contains(QStringLiteral("INSERT INTO t")))
            << f.details().toStdString();
    }
}

} // namespace
