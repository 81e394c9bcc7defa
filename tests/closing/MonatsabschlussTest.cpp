/*
 * Exercises the month closing end to end against a fixture business. SetUp logs in, fixes the
 * clock at 10 February 2024 09:30, and seeds three booking areas, a cash opening balance and two
 * ledger accounts. Each test then adds entry rows before calling NaechsterAbschlussMonat,
 * MonatAbschliessen or MonatsdateiErstellen. Results are read back from the Salden and Abschluss
 * tables, from the backup path, and from the monthly archive, which is unpacked and queried
 * through the sqlite3 command line. A parameterised suite kills a child process at each phase of
 * the file step and checks the state after reopening, and TearDown resets the fixed clock.
 */
#include "Monatsabschluss.h"
#include "Archiv.h"
#include "Buchungspruefung.h"
#include "DataModule.h"
#include "Dateischritt.h"
#include "FakeRueckfragen.h"
#include "Monatsdatei.h"
#include "Pfade.h"
#include "SchrittAbbruch.h"
#include "Sitzung.h"
#include "TestInstallation.h"
#include "Uhr.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Business "1000" with a cash box (account 1600, opening 100,00 on 1 January 2024), a bank
// (1800, no opening row) and a goods journal without an account of its own.
class Abschluss : public ::testing::Test {
protected:
    TestInstallation inst;
    // Built from the installation's data directory, so it must stay declared after inst: members
    // are initialised in declaration order.
    TDataModule1 dm{inst.datenverzeichnis()};
    // Collects every message shown during a test and supplies the answers queued in antworten;
    // tests read letzterText and meldungen from it.
    FakeRueckfragen fragen;
    const QDate januar{2024, 1, 1};

    void SetUp() override {
        inst.anmelden(dm, 1, 2024);
        // Fixes the time the closing stamps into ErstelltAm, checked later as '2024-02-10
        // 09:30:00'.
        UhrFestsetzen(QDateTime(QDate(2024, 2, 10), QTime(9, 30)));
        bereich(1, 1, 1600, QStringLiteral("Kasse"));
        bereich(2, 2, 1800, QStringLiteral("Bank"));
        // Account 0 marks an area without an account of its own; the closing must not give it a
        // Salden row.
        bereich(3, 3, 0, QStringLiteral("Wareneingang"));
        // Amounts are in cents, so 10000 is the cash box's 100,00 opening balance on the first of
        // January.
        daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES "
                                          "(1600, '2024-01-01', 10000)"));
        // The ledger accounts live in the archive database; their umlaut names are later expected
        // unchanged inside the monthly file.
        archiv().ausfuehren(QStringLiteral("INSERT INTO Sachkonten (Konto, Bezeichnung) VALUES "
                                           "(4400, 'Erlöse'), (6300, 'ärger')"));
    }
    // Resets the clock setting with an empty QDateTime, so the fixed time does not carry into
    // other tests.
    void TearDown() override { UhrFestsetzen(QDateTime()); }

    Datenbank& daten() { return dm.ADOConnection_Daten; }
    Datenbank& archiv() { return dm.ADOConnection_Archiv; }
    QString d() const { return inst.datenverzeichnis(); }

    // Writes the same flag to both Aktiv and Aktiviert, so an inactive area is inactive in both
    // columns.
    void bereich(int id, int art, qint64 konto, const QString& name, bool aktiv = true) {
        daten().ausfuehren(QStringLiteral("INSERT INTO Buchungsbereiche (BereichID, Bereichsart, "
                                          "Konto, Bezeichnung, Aktiv, Aktiviert) VALUES (?, ?, ?, "
                                          "?, ?, ?)"),
                           {id, art, konto, name, aktiv, aktiv});
    }
    // Inserts one main entry (Hauptbuchung 1); cent is the amount in cents and seite the booking
    // side, 'E' or 'A' in these tests.
    void zeile(int bereichId, const char* datum, qint64 konto, qint64 gkonto, qint64 cent,
               const char* seite, const QString& text = QStringLiteral("Text")) {
        daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (Hauptbuchung, BuchungsBereich, "
                                          "Belegdatum, Konto, GKonto, Betrag, Buchungsseite, "
                                          "Buchungstext) VALUES (1, ?, ?, ?, ?, ?, ?, ?)"),
                           {bereichId, QString::fromLatin1(datum), konto, gkonto, cent,
                            QString::fromLatin1(seite), text});
    }
    // Yields -1 when the query returns no integer, a value no count can equal.
    qint64 anzahl(const QString& sql) { return daten().ganzzahlWert(sql).value_or(-1); }
    QString sicherung() const {
        return d() + QStringLiteral("/Sicherungen/Test/AutoSicherung_Abschluss_Test.dasi");
    }
    // Returns one entry per Salden row, oldest date first, as {Saldo, Einnahmen, Ausgaben,
    // Endsaldo}. A column without a value reads as -1, so a freshly carried row looks like {12000,
    // -1, -1, -1}.
    std::vector<std::array<qint64, 4>> salden(qint64 konto) {
        std::vector<std::array<qint64, 4>> zeilen;
        Abfrage q(daten(),
                  QStringLiteral("SELECT Saldo, Einnahmen, Ausgaben, Endsaldo FROM Salden WHERE "
                                 "Konto=? ORDER BY Datum"),
                  {konto});
        while (q.naechste())
            zeilen.push_back(
                {q.ganzzahl(0, -1), q.ganzzahl(1, -1), q.ganzzahl(2, -1), q.ganzzahl(3, -1)});
        return zeilen;
    }
};

TEST_F(Abschluss, NaechsterMonatUndWannErMoeglichIst) {
    // With no closing recorded, the next month is the first month of the logged-in year.
    const QDate monat = NaechsterAbschlussMonat(daten(), Sitzung().Firma);
    EXPECT_EQ(monat, januar);
    EXPECT_EQ(AbschlussBefehlText(monat), QStringLiteral("Monat 1/2024 abschließen!"));
    // A month can be closed only once it is over: on 31 January the January closing is refused, on
    // 1 February it is allowed.
    EXPECT_FALSE(AbschlussMoeglich(monat, QDate(2024, 1, 31)));
    EXPECT_TRUE(AbschlussMoeglich(monat, QDate(2024, 2, 1)));
    // A recorded December closing moves the next month across the year boundary to January 2025.
    daten().ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr) VALUES (12, 2024)"));
    EXPECT_EQ(NaechsterAbschlussMonat(daten(), Sitzung().Firma), QDate(2025, 1, 1));
}

TEST_F(Abschluss, ZeilenImImportPoolVerhindernDenAbschluss) {
    // A pending import row dated inside the month blocks the closing before anything is written,
    // so neither an Abschluss row nor a backup appears.
    daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen_Import (BuchungsBereich, "
                                      "Belegdatum, Konto, Betrag, Buchungsseite) VALUES (2, "
                                      "'2024-01-15', 1800, 100, 'E')"));
    EXPECT_FALSE(MonatAbschliessen(dm, januar));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Im Import-Pool befinden sich für den Abschlussmonat noch "
                             "Erfassungen. Ein Abschluss ist daher nicht möglich!"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT count(*) FROM Abschluss")), 0);
    EXPECT_FALSE(QFile::exists(sicherung()));
}

TEST_F(Abschluss, SaldenvortragSperreSicherungUndMonatsdatei) {
    // Cash works out as 10000 opening + 5000 income − 3000 expense = 12000. That end balance is
    // carried as February's opening.
    zeile(1, "2024-01-05", 1600, 4400, 5000, "E");
    zeile(1, "2024-01-20", 1600, 6300, 3000, "A");
    // The bank has no opening row, so its January row starts at 0 and ends at 70000.
    zeile(2, "2024-01-22", 1800, 4400, 70000, "E");
    // An area opened in March keeps its opening balance and gets no earlier rows.
    bereich(4, 2, 1810, QStringLiteral("Neue Bank"));
    daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES (1810, "
                                      "'2024-03-01', 50000)"));

    ASSERT_TRUE(MonatAbschliessen(dm, januar)) << fragen.letzterText().toStdString();
    EXPECT_EQ(salden(1600), (std::vector<std::array<qint64, 4>>{{10000, 5000, 3000, 12000},
                                                                {12000, -1, -1, -1}}));
    EXPECT_EQ(salden(1800),
              (std::vector<std::array<qint64, 4>>{{0, 70000, 0, 70000}, {70000, -1, -1, -1}}));
    EXPECT_EQ(salden(1810), (std::vector<std::array<qint64, 4>>{{50000, -1, -1, -1}}));
    // Area 3 has account 0 and must get no balance row.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT count(*) FROM Salden WHERE Konto=0")), 0);
    // The closing row carries the logged-in user and the fixed clock time, and starts as not yet
    // transferred.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT count(*) FROM Abschluss WHERE Monat=1 AND Jahr=2024 "
                                    "AND ErstelltVon='Admin' AND ErstelltAm='2024-02-10 09:30:00' "
                                    "AND Uebertragen=0")),
              1);
    EXPECT_TRUE(MonatAbgeschlossen(daten(), 1, 2024));
    EXPECT_TRUE(QFile::exists(sicherung()));
    // The monthly file is named after the business and the year, here 1000_2024.
    EXPECT_TRUE(QFile::exists(BetriebsVerzeichnis(d(), inst.bereich(), inst.mnr()) +
                              QStringLiteral("/Abschluss/1000_2024.mdaten")));
    EXPECT_EQ(
        fragen.meldungen.back().text,
        QStringLiteral("Monatsabschluss\rDer Monatsabschluss wurde erfolgreich durchgeführt!"));
    EXPECT_EQ(NaechsterAbschlussMonat(daten(), Sitzung().Firma), QDate(2024, 2, 1));
}

TEST_F(Abschluss, NegativerKassenbestandVerhindertDenAbschlussNachDerSicherung) {
    // An expense of 10001 against the 10000 opening leaves the box at −1 cent.
    zeile(1, "2024-01-05", 1600, 6300, 10001, "A");
    // A box no longer in use never blocks the closing.
    bereich(5, 1, 1610, QStringLiteral("Alte Kasse"), false);
    zeile(5, "2024-01-05", 1610, 6300, 500, "A");
    EXPECT_FALSE(MonatAbschliessen(dm, januar));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Der Endsaldo im Erfassungsbereich \"Kasse\" ist "
                             "kleiner als 0!\rEin Abschluss ist daher nicht "
                             "möglich."));
    // The refusal comes after the backup: there is no Abschluss row and no carried balance, yet
    // the backup file exists.
    EXPECT_EQ(anzahl(QStringLiteral("SELECT count(*) FROM Abschluss")), 0);
    EXPECT_EQ(salden(1600).size(), 1u);
    EXPECT_TRUE(QFile::exists(sicherung()));

    // One cent of income brings the end balance to exactly 0, which passes the check.
    zeile(1, "2024-01-05", 1600, 4400, 1, "E");
    EXPECT_TRUE(MonatAbschliessen(dm, januar));
}

// The day balance follows the engine's sign rule: a transfer booked in the bank with the cash
// account as contra account takes money out of the box.
TEST_F(Abschluss, NegativerTagessaldoFragtNach) {
    // On day 3 the box holds 10000 − 15000 = −5000, and day 4 brings it back to 5000. Only a day
    // balance is negative, not the end balance.
    zeile(2, "2024-01-03", 1800, 1600, 15000, "E");
    zeile(1, "2024-01-04", 1600, 4400, 10000, "E");
    // Answering Nein to the question aborts without a closing row; Ja in the second run lets it go
    // through.
    fragen.antworten = {Antwort::Nein};
    EXPECT_FALSE(MonatAbschliessen(dm, januar));
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Im Erfassungsbereich \"Kasse\" sind bestimmte "
                                                   "Tagessalden kleiner als 0!\rMöchten Sie den "
                                                   "Monat trotzdem abschließen?"));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT count(*) FROM Abschluss")), 0);
    fragen.antworten = {Antwort::Ja};
    EXPECT_TRUE(MonatAbschliessen(dm, januar));
    // February's carried opening is January's end balance, 5000.
    EXPECT_EQ(salden(1600).back()[0], 5000);
}

TEST_F(Abschluss, AbschlussFrageNeinTutNichts) {
    // The third argument asks for confirmation; a false answer stops before the backup and before
    // any database change.
    EXPECT_FALSE(MonatAbschliessen(dm, januar, [] { return false; }));
    EXPECT_FALSE(QFile::exists(sicherung()));
    EXPECT_EQ(anzahl(QStringLiteral("SELECT count(*) FROM Abschluss")), 0);
}

// Runs the sqlite3 shell with -bail so it stops at the first error, and waits up to 60 seconds. It
// returns stdout followed by stderr, trimmed, in list mode: columns joined by '|', rows by
// newlines. Any error text therefore shows up as a mismatching string.
QString sqlite3(const QString& datei, const QString& sql) {
    QProcess p;
    p.start(QStringLiteral("sqlite3"), {QStringLiteral("-bail"), datei, sql});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
}

// The firm reads the file with its own SQLite tools: the sqlite3 command line.
TEST_F(Abschluss, MonatsdateiImWirtschaftsjahrAbJuli) {
    // Rows on both sides of each edge of a fiscal year starting in July; only 2021-07-01 and
    // 2022-03-31 fall inside the file's range.
    for (const char* datum : {"2021-06-30", "2021-07-01", "2022-03-31", "2022-04-01"})
        zeile(1, datum, 1600, 4400, 100, "E", QString::fromLatin1(datum));
    // These texts compare by UTF-8 bytes: 'Ü' (C3 9C) sorts before 'ü' (C3 BC), and both sort
    // after 'a'.
    zeile(1, "2022-03-15", 1600, 4400, 100, "E", QStringLiteral("Übertrag"));
    zeile(1, "2022-03-16", 1600, 4400, 100, "E", QStringLiteral("über"));
    // Of these Salden rows only 2021-07-01 lies in the range; the 2022-04-01 row and the fixture's
    // 2024 row must stay out.
    daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES (1600, "
                                      "'2021-07-01', 1), (1600, '2022-04-01', 2)"));
    // A stored proxy password that is expected to be cleared in the monthly file.
    daten().ausfuehren(QStringLiteral("DELETE FROM OptionenKommunikation"));
    daten().ausfuehren(QStringLiteral("INSERT INTO OptionenKommunikation (FTPProxyPasswort) "
                                      "VALUES ('geheim')"));
    // Stored in the German order in the business, in the plain one in the file.
    daten().ausfuehren(
        QStringLiteral("INSERT INTO OffenePosten (Konto, Rechnungsnummer) VALUES "
                       "(70001, 'b'), (70001, 'Äpfel'), (70001, 'a'), (70001, 'B')"));

    // Month 3/2022 with a July start belongs to the fiscal year that began in 2021; month 8/2022
    // falls in the one starting 2022.
    const QString datei = MonatsdateiName(d(), inst.bereich(), inst.mnr(), 3, 2022, 7);
    EXPECT_TRUE(datei.endsWith(QStringLiteral("/daten/Test/1000/Abschluss/1000_2021.mdaten")));
    EXPECT_TRUE(MonatsdateiName(d(), inst.bereich(), inst.mnr(), 8, 2022, 7)
                    .endsWith(QStringLiteral("/1000_2022.mdaten")));
    QString fehler;
    // End date, month and fiscal-year start month are passed explicitly, giving a range from
    // 2021-07-01 to 2022-03-31.
    ASSERT_TRUE(MonatsdateiErstellen(daten().datei(), archiv().datei(), datei, QDate(2022, 3, 31),
                                     QDate(2022, 3, 1), 7, &fehler))
        << fehler.toStdString();
    const tArchivInhalt inhalt = ArchivInhaltLesen(datei);
    // The archive holds a single database entry and the folder holds nothing else, so no temporary
    // file is left beside it.
    EXPECT_EQ(inhalt.Namen, QStringList({"kivo-online-daten.mdb"}));
    EXPECT_EQ(QDir(QFileInfo(datei).absolutePath())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"1000_2021.mdaten"}));

    QTemporaryDir aus;
    ASSERT_TRUE(ArchivEntpacken(datei, aus.path()).ok());
    const QString db = aus.filePath(QStringLiteral("kivo-online-daten.mdb"));
    // Four entries: the two edge dates plus 15 and 16 March.
    EXPECT_EQ(sqlite3(db, QStringLiteral("SELECT min(Belegdatum), max(Belegdatum), count(*) FROM "
                                         "Erfassungen")),
              QStringLiteral("2021-07-01|2022-03-31|4"));
    EXPECT_EQ(sqlite3(db, QStringLiteral("SELECT group_concat(Datum) FROM Salden")),
              QStringLiteral("2021-07-01"));
    EXPECT_EQ(sqlite3(db, QStringLiteral("SELECT Buchungstext FROM Erfassungen WHERE Buchungstext "
                                         "> 'a' ORDER BY Buchungstext")),
              QStringLiteral("Übertrag\nüber"));
    EXPECT_EQ(sqlite3(db, QStringLiteral("SELECT group_concat(Bezeichnung, ',') FROM (SELECT "
                                         "Bezeichnung FROM Sachkonten ORDER BY Konto)")),
              QStringLiteral("Erlöse,ärger"));
    // In plain byte order 'B' is not greater than 'B', and 'Äpfel' (first byte C3) follows
    // lowercase 'b'. The INDEXED BY clause also requires the shell to find and use that index.
    EXPECT_EQ(sqlite3(db, QStringLiteral("SELECT group_concat(Rechnungsnummer, ',') FROM (SELECT "
                                         "Rechnungsnummer FROM OffenePosten INDEXED BY "
                                         "OffenePosten_Rechnung WHERE Rechnungsnummer > 'B' "
                                         "ORDER BY Rechnungsnummer)")),
              QStringLiteral("a,b,Äpfel"));
    // Each statement prints its own line: no suppliers, no customers, no stored password, and an
    // intact file.
    EXPECT_EQ(sqlite3(db, QStringLiteral("SELECT count(*) FROM Lieferanten; SELECT count(*) FROM "
                                         "Kunden; SELECT count(*) FROM OptionenKommunikation WHERE "
                                         "FTPProxyPasswort IS NOT NULL; PRAGMA integrity_check")),
              QStringLiteral("0\n0\n0\nok"));
    // No collation clause and no trigger in the schema, so the plain shell needs nothing beyond
    // SQLite itself.
    EXPECT_EQ(sqlite3(db, QStringLiteral("SELECT count(*) FROM sqlite_master WHERE sql LIKE "
                                         "'%COLLATE%' OR type='trigger'")),
              QStringLiteral("0"));
    // Every index of the business, those copied with their table's pages among them.
    EXPECT_EQ(sqlite3(db, QStringLiteral("SELECT group_concat(name, ',') FROM (SELECT name FROM "
                                         "sqlite_master WHERE tbl_name='OffenePosten' AND "
                                         "type='index' ORDER BY name)")),
              QStringLiteral("OffenePosten_Buchung,OffenePosten_KontoRechnung,"
                             "OffenePosten_OffeneZeilen,OffenePosten_Rechnung"));
}

TEST_F(Abschluss, ScheiternLaesstKeineMonatsdateiZurueck) {
    // The failing build below is expected to leave nothing at this name, not even this earlier
    // successful file, and nothing beside it.
    const QString datei = MonatsdateiName(d(), inst.bereich(), inst.mnr(), 1, 2024, 1);
    ASSERT_TRUE(MonatsdateiErstellen(daten().datei(), archiv().datei(), datei, QDate(2024, 1, 31),
                                     januar, 1));
    QString fehler;
    // A data file inside a folder that does not exist makes the build fail and fills the error
    // text.
    EXPECT_FALSE(MonatsdateiErstellen(d() + QStringLiteral("/fehlt/daten.mdb"), archiv().datei(),
                                      datei, QDate(2024, 1, 31), januar, 1, &fehler));
    EXPECT_FALSE(fehler.isEmpty());
    EXPECT_FALSE(QFile::exists(datei));
    EXPECT_EQ(QDir(QFileInfo(datei).absolutePath())
                  .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList());
}

// The file is built before the closing commits, so the closing's own rows are put into the copy:
// the firm sees the month as closed and its carried balances.
TEST_F(Abschluss, MonatsdateiTraegtDenAbschlussUndSeineSalden) {
    // The copy should show January's end balance as 10000 + 5000 = 15000.
    zeile(1, "2024-01-05", 1600, 4400, 5000, "E");
    ASSERT_TRUE(MonatAbschliessen(dm, januar)) << fragen.letzterText().toStdString();
    QTemporaryDir aus;
    ASSERT_TRUE(
        ArchivEntpacken(MonatsdateiName(d(), inst.bereich(), inst.mnr(), 1, 2024, 1), aus.path())
            .ok());
    const QString db = aus.filePath(QStringLiteral("kivo-online-daten.mdb"));
    // The copy already contains the Abschluss row written by this same closing.
    EXPECT_EQ(sqlite3(db, QStringLiteral("SELECT Monat, Jahr, ErstelltVon FROM Abschluss")),
              QStringLiteral("1|2024|Admin"));
    EXPECT_EQ(sqlite3(db, QStringLiteral("SELECT Datum, Saldo, Einnahmen, Endsaldo FROM Salden "
                                         "WHERE Konto=1600")),
              QStringLiteral("2024-01-01|10000|5000|15000"));
}

// The backup runs beside the checks and the monthly file: it holds the business as it was before
// the closing, and when it fails the month stays open without its file.
TEST_F(Abschluss, SicherungHaeltDenStandDavorUndIhrFehlerHaeltDenAbschlussAuf) {
    zeile(1, "2024-01-05", 1600, 4400, 5000, "E");
    const QString datei = MonatsdateiName(d(), inst.bereich(), inst.mnr(), 1, 2024, 1);
    // A folder where the backup should go: the archive cannot be written.
    ASSERT_TRUE(QDir().mkpath(sicherung()));
    // With the backup failing, the month stays open, no balance is carried and no monthly file is
    // written.
    EXPECT_FALSE(MonatAbschliessen(dm, januar));
    EXPECT_TRUE(fragen.letzterText().startsWith(QStringLiteral("Fehler beim Sichern der Daten!")))
        << fragen.letzterText().toStdString();
    EXPECT_FALSE(MonatAbgeschlossen(daten(), 1, 2024));
    EXPECT_EQ(salden(1600).size(), 1u);
    EXPECT_FALSE(QFile::exists(datei));

    // Once the folder is removed, the same closing succeeds.
    ASSERT_TRUE(QDir(sicherung()).removeRecursively());
    ASSERT_TRUE(MonatAbschliessen(dm, januar)) << fragen.letzterText().toStdString();
    QTemporaryDir aus;
    ASSERT_TRUE(ArchivEntpacken(sicherung(), aus.path()).ok());
    // Inside the backup, the database sits under the inst.bereich() and inst.mnr() folders.
    const QString db =
        aus.filePath(inst.bereich() + u'/' + inst.mnr() + QStringLiteral("/daten.mdb"));
    // No Abschluss row and only the opening balance row: the backup holds the state from before
    // the closing.
    EXPECT_EQ(sqlite3(db, QStringLiteral("SELECT count(*) FROM Abschluss")), QStringLiteral("0"));
    EXPECT_EQ(sqlite3(db, QStringLiteral("SELECT count(*) FROM Salden WHERE Konto=1600")),
              QStringLiteral("1"));
}

// A closing whose process is killed at one phase of its file step: the next opening finds the
// month open without a new file, or closed with its file.
class AbschlussAbbruch : public Abschluss, public ::testing::WithParamInterface<tAbbruch> {};

TEST_P(AbschlussAbbruch, MonatUndMonatsdateiStimmenNachDemNaechstenOeffnenUeberein) {
    zeile(1, "2024-01-05", 1600, 4400, 5000, "E");
    const QString datei = MonatsdateiName(d(), inst.bereich(), inst.mnr(), 1, 2024, 1);
    // Each parameter names one phase of the file step and whether the month counts as closed after
    // a kill there.
    const QString phase = QString::fromLatin1(GetParam().phase);
    // The closing runs in a child process that is stopped at the named phase; everything below
    // checks what it left behind.
    ImKindAmSchrittAbbrechen(phase, [&] { MonatAbschliessen(dm, januar); });

    const QString datenDatei = daten().datei();
    // After reconnecting, the checks expect no row in Dateischritte and a month state that matches
    // whether the file exists.
    dm.ADOConnection_DatenVerbinden(datenDatei, false);
    EXPECT_EQ(MonatAbgeschlossen(daten(), 1, 2024), GetParam().bestaetigt);
    EXPECT_EQ(QFile::exists(datei), GetParam().bestaetigt);
    EXPECT_EQ(anzahl(QStringLiteral("SELECT count(*) FROM Dateischritte")), 0);
    if (GetParam().bestaetigt) {
        EXPECT_EQ(ArchivInhaltLesen(datei).Namen, QStringList({"kivo-online-daten.mdb"}));
        return;
    }
    // The repeat closes the month and leaves no temporary file behind.
    ASSERT_TRUE(MonatAbschliessen(dm, januar)) << fragen.letzterText().toStdString();
    // Only the final file remains in the folder after the repeat.
    EXPECT_EQ(QDir(QFileInfo(datei).absolutePath()).entryList(QDir::Files),
              QStringList({"1000_2024.mdaten"}));
}

// Creates one test instance per phase from JedeSchrittphase, each named by SchrittphaseName.
INSTANTIATE_TEST_SUITE_P(JedePhase, AbschlussAbbruch, JedeSchrittphase(), SchrittphaseName);

} // namespace

namespace {

TEST(Abschlussfrage, EMailAdressen) {
    const struct {
        const char* adresse;
        bool gueltig;
    } faelle[] = {{"", true},      {"a@b.c", true}, {"info@apotheke.de", true},
                  {"a@b", false},  {"@b.c", false}, {"a@.c", false},
                  {"a@b.", false}, {"ab.c", false}};
    for (const auto& f : faelle)
        EXPECT_EQ(EMailAdresseGueltig(QString::fromUtf8(f.adresse)), f.gueltig) << f.adresse;
}

} // namespace
