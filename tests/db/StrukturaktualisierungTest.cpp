#include "Strukturaktualisierung.h"
#include "Datenbank.h"
#include "Definitionsdatei.h"
#include "TestVerzeichnis.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Sections in brackets name tables, "Name=..." lines declare fields, and "*@Index" and
// "*@Eindeutig" lines declare indexes over semicolon-separated columns. A leading $ on the first
// number marks the key, as the expected pk 1 of Kunden.ID and Salden.Konto shows.
const QByteArray Erste = "* Test\n"
                         "[Kunden]\n"
                         "ID=$4;4;17\n"
                         "Konto=4;4;1\n"
                         "Bezeichnung=10;50;2\n"
                         "*@Index Kunden_Konto=Konto\n";

// Zweite is Erste with more appended, so applied after Erste it adds three fields to Kunden and
// the whole Salden table.
const QByteArray Zweite = Erste + "Oeffentlich=1;1;1\n"
                                  "Betrag=5;8;1\n"
                                  "Kurz=10;3;2\n"
                                  "[Salden]\n"
                                  "Konto=$4;4;1\n"
                                  "Saldo=5;8;1\n"
                                  "*@Eindeutig Salden_Saldo=Konto;Saldo\n";

class StrukturaktualisierungTest : public ::testing::Test {
protected:
    TestVerzeichnis dir;
    // This is initialised from dir, which is declared first and is therefore constructed first.
    // Swapping the two members would call dir.datei on an object not yet built.
    QString datei = dir.datei(QStringLiteral("daten.mdb"));

    QString definition(const QByteArray& inhalt) {
        return dir.schreiben(QStringLiteral("daten.mdbdf"), inhalt);
    }

    // The file as it is on disk once every connection is closed (the journal is merged then).
    QByteArray pruefsumme() {
        QFile f(datei);
        // EXPECT is used instead of ASSERT because ASSERT cannot appear in a function that returns
        // a value. A failed open is reported, and the hash then covers no data.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
    }

    QStringList spalten(const QString& tabelle) {
        // A connection of its own, closed on return, so the file is not held open between checks.
        Datenbank db;
        db.oeffnen(datei, false);
        Abfrage a(db,
                  QStringLiteral("SELECT name || ' ' || type || ' ' || pk FROM "
                                 "pragma_table_info(?)"),
                  {tabelle});
        QStringList l;
        while (a.naechste())
            l << a.text(0);
        return l;
    }
};

TEST_F(StrukturaktualisierungTest, OhneDefinitionsdateiPassiertNichts) {
    // Without a definition file the call returns false and does not create the database file.
    EXPECT_FALSE(StrukturAktualisieren(dir.datei(QStringLiteral("fehlt.mdbdf")), datei));
    EXPECT_FALSE(QFileInfo::exists(datei));
}

TEST_F(StrukturaktualisierungTest, LegtDieDateiMitTabellenSchluesselnUndIndexenAn) {
    ASSERT_TRUE(StrukturAktualisieren(definition(Zweite), datei));
    // Only the key has pk 1. SpaltenTyp gives text fields a collation, but SQLite's type column
    // shows only the declared type name.
    EXPECT_EQ(spalten(QStringLiteral("Kunden")),
              (QStringList{"ID INTEGER 1", "Konto INTEGER 0", "Bezeichnung TEXT 0",
                           "Oeffentlich INTEGER 0", "Betrag INTEGER 0", "Kurz TEXT 0"}));
    EXPECT_EQ(spalten(QStringLiteral("Salden")),
              (QStringList{"Konto INTEGER 1", "Saldo INTEGER 0"}));

    Datenbank db;
    db.oeffnen(datei, false);
    db.ausfuehren(QStringLiteral("INSERT INTO Kunden (Konto, Bezeichnung) VALUES (1, 'Müller')"));
    db.ausfuehren(QStringLiteral("INSERT INTO Kunden (Konto, Bezeichnung) VALUES (2, 'b')"));
    // Row 2 is deleted before the third insert, so getting ID 3 rather than 2 proves that a
    // deleted key is not handed out again.
    db.ausfuehren(QStringLiteral("DELETE FROM Kunden WHERE ID=2"));
    db.ausfuehren(QStringLiteral("INSERT INTO Kunden (Konto, Bezeichnung) VALUES (3, 'c')"));
    EXPECT_EQ(db.letzteId(), 3) << "autonumbers are never reused";
    EXPECT_EQ(db.ganzzahlWert(QStringLiteral("SELECT Konto FROM Kunden WHERE Bezeichnung=?"),
                              {QStringLiteral("MÜLLER")}),
              1)
        << "text compares without regard to case, umlauts included";
    EXPECT_EQ(db.ganzzahlWert(QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE "
                                             "type='index' AND name IN ('Kunden_Konto', "
                                             "'Salden_Saldo')")),
              2);
    // Both rows share Konto, the key of Salden, so the insert throws DatenbankFehler.
    EXPECT_THROW(db.ausfuehren(QStringLiteral("INSERT INTO Salden VALUES (1, 5), (1, 6)")),
                 DatenbankFehler);
}

TEST_F(StrukturaktualisierungTest, ErgaenztTabelleFeldUndSchluesselUndBehaeltDieDaten) {
    {
        Datenbank db;
        db.oeffnen(datei);
        // The table already exists, without a key on ID and with a column Alt that the definition
        // does not mention.
        db.skript(QStringLiteral(
            "CREATE TABLE Kunden (ID INTEGER, Konto INTEGER, Bezeichnung TEXT, Alt TEXT);"
            "INSERT INTO Kunden VALUES (1, 10000, 'Ein sehr langer Kundenname', 'bleibt');"
            "INSERT INTO Kunden VALUES (2, 10001, 'B', NULL);"));
    }
    ASSERT_TRUE(StrukturAktualisieren(definition(Zweite), datei));

    // ID stays at pk 0. An existing table gets its key as a unique index, not as a rebuilt primary
    // key, as the insert of ID 2 below shows.
    EXPECT_EQ(spalten(QStringLiteral("Kunden")),
              (QStringList{"ID INTEGER 0", "Konto INTEGER 0", "Bezeichnung TEXT 0", "Alt TEXT 0",
                           "Oeffentlich INTEGER 0", "Betrag INTEGER 0", "Kurz TEXT 0"}))
        << "nothing dropped or retyped; new fields at the end";
    Datenbank db;
    db.oeffnen(datei, false);
    Abfrage a(db, QStringLiteral("SELECT ID, Konto, Bezeichnung, Alt, Oeffentlich FROM Kunden "
                                 "ORDER BY ID"));
    ASSERT_TRUE(a.naechste());
    EXPECT_EQ(a.text(2), QStringLiteral("Ein sehr langer Kundenname"));
    EXPECT_EQ(a.text(3), QStringLiteral("bleibt"));
    EXPECT_TRUE(a.istNull(4));
    EXPECT_THROW(db.ausfuehren(QStringLiteral("INSERT INTO Kunden (ID) VALUES (2)")),
                 DatenbankFehler)
        << "the key of an existing table is a unique index";
    // Salden, missing before the update, was created alongside the changes to Kunden.
    EXPECT_TRUE(db.tabelleVorhanden(QStringLiteral("Salden")));
}

TEST_F(StrukturaktualisierungTest, EineAktuelleDateiWirdNichtGeschrieben) {
    // Erste and then Zweite are applied, so the file has already been extended once before its
    // checksum and modification time are taken.
    ASSERT_TRUE(StrukturAktualisieren(definition(Erste), datei));
    ASSERT_TRUE(StrukturAktualisieren(definition(Zweite), datei));
    const QByteArray vorher = pruefsumme();
    const QDateTime geaendert = QFileInfo(datei).lastModified();
    // Two further runs with the same definition must leave both the bytes and the timestamp
    // unchanged.
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(StrukturAktualisieren(definition(Zweite), datei));
    EXPECT_EQ(pruefsumme(), vorher);
    EXPECT_EQ(QFileInfo(datei).lastModified(), geaendert);
}

TEST_F(StrukturaktualisierungTest, EinFehlschlagenderSchrittWirdGemeldetDerRestAusgefuehrt) {
    {
        Datenbank db;
        db.oeffnen(datei);
        // The duplicate (1600, 100) rows make both the key on Konto and the unique index
        // Salden_Saldo impossible to create.
        db.skript(QStringLiteral("CREATE TABLE Salden (Konto INTEGER, Saldo INTEGER);"
                                 "INSERT INTO Salden VALUES (1600, 100), (1600, 100);"));
    }
    try {
        // The call is expected to throw only after running its remaining steps. Reaching the next
        // line means no error was reported.
        StrukturAktualisieren(definition(Zweite), datei);
        ADD_FAILURE() << "no error reported";
    } catch (const DatenbankFehler& e) {
        // The message names each failing step of Salden and says nothing of Kunden, whose steps
        // succeeded.
        EXPECT_TRUE(e.text().contains(QStringLiteral("Schlüssel Konto der Tabelle Salden")))
            << e.text().toStdString();
        EXPECT_TRUE(e.text().contains(QStringLiteral("Index Salden_Saldo der Tabelle Salden")));
        EXPECT_FALSE(e.text().contains(QStringLiteral("Kunden")));
    }
    Datenbank db;
    db.oeffnen(datei, false);
    // Both rows survive (sum 200) and Kunden was still created, so the failing steps neither
    // stopped nor undid the others.
    EXPECT_EQ(db.ganzzahlWert(QStringLiteral("SELECT sum(Saldo) FROM Salden")), 200);
    EXPECT_TRUE(db.tabelleVorhanden(QStringLiteral("Kunden")));
}

// An emptied file and a file of a newer program are refused and left exactly as they are.
TEST_F(StrukturaktualisierungTest, LeereUndNeuereDateienWerdenNichtBenutzt) {
    {
        QFile leer(datei);
        // Opening WriteOnly truncates, leaving a file of zero bytes.
        ASSERT_TRUE(leer.open(QIODevice::WriteOnly));
    }
    try {
        StrukturAktualisieren(definition(Erste), datei);
        FAIL() << "eine leere Datei wurde angenommen";
    } catch (const DatenbankUnbrauchbar& e) {
        // The message names the refused file.
        EXPECT_TRUE(e.text().contains(datei));
    }
    // The refused empty file still has zero bytes, so it was not turned into a database.
    EXPECT_EQ(QFileInfo(datei).size(), 0);

    QFile::remove(datei);
    ASSERT_TRUE(StrukturAktualisieren(definition(Erste), datei));
    {
        Datenbank db;
        db.oeffnen(datei, false);
        // A newly created file carries DatenbankStand as user_version. Raising it by one marks the
        // file as written by a newer program.
        EXPECT_EQ(db.ganzzahlWert(QStringLiteral("PRAGMA user_version")), DatenbankStand);
        db.skript(QStringLiteral("PRAGMA user_version=%1").arg(DatenbankStand + 1));
    }
    const QByteArray vorher = pruefsumme();
    EXPECT_THROW(StrukturAktualisieren(definition(Zweite), datei), DatenbankUnbrauchbar);
    // The refused newer file keeps exactly its earlier bytes.
    EXPECT_EQ(pruefsumme(), vorher);
}

TEST(Spaltentyp, JeDefinitionstyp) {
    const struct {
        int typ;
        const char* erwartet;
    } faelle[] = {{1, "INTEGER"},  {2, "INTEGER"},
                  {3, "INTEGER"},  {4, "INTEGER"},
                  {5, "INTEGER"},  {6, "REAL"},
                  {7, "REAL"},     {8, "TEXT"},
                  {9, "BLOB"},     {10, "TEXT COLLATE DEUTSCH"},
                  {11, "BLOB"},    {12, "TEXT COLLATE DEUTSCH"},
                  {15, "TEXT"},    {16, "INTEGER"},
                  {20, "NUMERIC"}, {99, ""}};
    // Each case sets only fType on a default field. Types 10 and 12 get the German collation, and
    // 99, a type absent from the mapping, yields an empty string.
    for (const auto& f : faelle) {
        tMDBField feld;
        feld.fType = f.typ;
        EXPECT_EQ(SpaltenTyp(feld), QString::fromLatin1(f.erwartet)) << f.typ;
    }
}

} // namespace
