#include "Dateischritt.h"
#include "Datenbank.h"
#include "FakeRueckfragen.h"
#include "TestVerzeichnis.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class DateischrittTest : public ::testing::Test {
protected:
    TestVerzeichnis dir;
    FakeRueckfragen fragen;
    Datenbank db;
    QString ziel = dir.datei(QStringLiteral("zv/datei.xml"));

    void SetUp() override {
        QDir().mkpath(dir.datei(QStringLiteral("zv")));
        db.oeffnen(dir.datei(QStringLiteral("daten.mdb")));
        db.skript(QStringLiteral("CREATE TABLE Dateischritte (ID INTEGER PRIMARY KEY "
                                 "AUTOINCREMENT, Art TEXT, Temporaer TEXT, Ziel TEXT, ErstelltAm "
                                 "TEXT); CREATE TABLE Zeilen (Text TEXT)"));
    }

    QByteArray inhalt(const QString& pfad) {
        QFile f(pfad);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("fehlt");
    }
    QStringList dateien() { return QDir(dir.datei(QStringLiteral("zv"))).entryList(QDir::Files); }
    qint64 vermerke() {
        return *db.ganzzahlWert(QStringLiteral("SELECT count(*) FROM Dateischritte"));
    }
    qint64 zeilen() { return *db.ganzzahlWert(QStringLiteral("SELECT count(*) FROM Zeilen")); }

    // What a kill after the commit leaves: the synced temporary file and the record.
    void festgeschriebenAbgebrochen(const QByteArray& bytes) {
        QFile f(ziel + QStringLiteral(".kivo-neu"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        f.close();
        db.ausfuehren(QStringLiteral("INSERT INTO Dateischritte (Art, Temporaer, Ziel) VALUES "
                                     "('Zahlungsdatei', ?, ?)"),
                      {f.fileName(), ziel});
    }
};

TEST_F(DateischrittTest, DateiBekommtIhrenNamenErstNachDemCommit) {
    {
        Transaktion t(db);
        Dateischritt s(db, QStringLiteral("Zahlungsdatei"), ziel);
        ASSERT_EQ(s.schreiben("neu"), QString());
        db.ausfuehren(QStringLiteral("INSERT INTO Zeilen VALUES ('x')"));
        s.vermerken();
        EXPECT_FALSE(QFile::exists(ziel));
        t.bestaetigen();
        EXPECT_TRUE(s.abschliessen());
    }
    EXPECT_EQ(dateien(), QStringList{QStringLiteral("datei.xml")});
    EXPECT_EQ(inhalt(ziel), QByteArray("neu"));
    EXPECT_EQ(vermerke(), 0);
    EXPECT_TRUE(fragen.meldungen.empty());
}

TEST_F(DateischrittTest, OhneCommitBleibtWederDateiNochVermerk) {
    {
        Transaktion t(db);
        Dateischritt s(db, QStringLiteral("Zahlungsdatei"), ziel);
        ASSERT_EQ(s.schreiben("neu"), QString());
        db.ausfuehren(QStringLiteral("INSERT INTO Zeilen VALUES ('x')"));
        s.vermerken();
    }
    EXPECT_EQ(dateien(), QStringList());
    EXPECT_EQ(vermerke(), 0);
    EXPECT_EQ(zeilen(), 0);
}

// The record of a step is committed but the process ended before the rename: the next opening
// gives the file its name and says so.
TEST_F(DateischrittTest, OeffnenHoltDasUmbenennenNach) {
    festgeschriebenAbgebrochen("neu");
    EXPECT_FALSE(QFile::exists(ziel));
    OffeneSchritteAbschliessen(db);
    EXPECT_EQ(dateien(), QStringList{QStringLiteral("datei.xml")});
    EXPECT_EQ(inhalt(ziel), QByteArray("neu"));
    EXPECT_EQ(vermerke(), 0);
    ASSERT_EQ(fragen.meldungen.size(), 1u);
    EXPECT_EQ(fragen.meldungen[0].art, Meldungsart::Information);
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Ein unterbrochener Vorgang wurde abgeschlossen:\rDie Zahlungsdatei "
                             "\"%1\" hat ihren endgültigen Namen erhalten.")
                  .arg(QDir::toNativeSeparators(ziel)));

    // Nothing left to do the second time.
    OffeneSchritteAbschliessen(db);
    EXPECT_EQ(fragen.meldungen.size(), 1u);
}

TEST_F(DateischrittTest, OeffnenVergisstFertigeUndMeldetVerloreneDateien) {
    festgeschriebenAbgebrochen("neu");
    QFile::rename(ziel + QStringLiteral(".kivo-neu"), ziel);
    OffeneSchritteAbschliessen(db);
    EXPECT_TRUE(fragen.meldungen.empty());
    EXPECT_EQ(vermerke(), 0);

    QFile::remove(ziel);
    festgeschriebenAbgebrochen("neu");
    QFile::remove(ziel + QStringLiteral(".kivo-neu"));
    OffeneSchritteAbschliessen(db);
    ASSERT_EQ(fragen.meldungen.size(), 1u);
    EXPECT_EQ(fragen.meldungen[0].art, Meldungsart::Warnung);
    EXPECT_TRUE(fragen.letzterText().contains(QStringLiteral("nicht mehr vorhanden")));
    EXPECT_EQ(vermerke(), 0);
}

// A temporary file without a record was left by a writer that died before its commit: it never
// gets the final name, and the next step of the same target removes it.
TEST_F(DateischrittTest, VerwaisteTemporaereDateiWirdEntfernt) {
    QFile f(ziel + QStringLiteral(".kivo-neu"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("halb");
    f.close();
    OffeneSchritteAbschliessen(db);
    EXPECT_FALSE(QFile::exists(ziel));
    {
        Transaktion t(db);
        Dateischritt s(db, QStringLiteral("Zahlungsdatei"), ziel);
        EXPECT_FALSE(QFile::exists(s.temporaer()));
    }
    EXPECT_EQ(dateien(), QStringList());
}

// Only the patterns of the database's own files are swept: a folder may be shared, and a
// recorded step keeps its file for the next opening.
TEST_F(DateischrittTest, RaeumtNurEigeneVerwaisteDateienAuf) {
    festgeschriebenAbgebrochen("offen");
    for (const char* name : {"zv/alt.xml.kivo-neu", "zv/fremd.dat.kivo-neu"}) {
        QFile f(dir.datei(QString::fromLatin1(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    {
        Transaktion t(db);
        Dateischritt s(db, QStringLiteral("Zahlungsdatei"), dir.datei(QStringLiteral("zv/neu.xml")),
                       {QStringLiteral("*.xml")});
    }
    EXPECT_EQ(dateien(), (QStringList{QStringLiteral("datei.xml.kivo-neu"),
                                      QStringLiteral("fremd.dat.kivo-neu")}));
}

// An older file of the target (last month's monthly file) is replaced in one step.
TEST_F(DateischrittTest, ErsetztDieAlteDatei) {
    QFile f(ziel);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("alt");
    f.close();
    Transaktion t(db);
    Dateischritt s(db, QStringLiteral("Monatsdatei"), ziel);
    ASSERT_EQ(s.schreiben("neu"), QString());
    s.vermerken();
    t.bestaetigen();
    ASSERT_TRUE(s.abschliessen());
    EXPECT_EQ(inhalt(ziel), QByteArray("neu"));
    EXPECT_EQ(dateien(), QStringList{QStringLiteral("datei.xml")});
}

} // namespace
