/*
 * Runs the admin program's backup, restore, month-closing and month-file commands as separate
 * processes against a test installation, and checks their exit codes, messages and files. SetUp
 * seeds a cash box with an opening balance of 10000 cents and two entries. It then closes the
 * databases and frees the Bereich, so that each command, like a script, finds it unused. zeile
 * writes one entry through an open data module, and tests that add entries must close and free the
 * Bereich again before the next command. befehl passes the password on standard input, and each
 * test supplies the user, the number and the month itself.
 */
#include "Archiv.h"
#include "Bereichssperre.h"
#include "DataModule.h"
#include "Dateisperre.h"
#include "Datenbank.h"
#include "FakeRueckfragen.h"
#include "KivoAdminAufruf.h"
#include "Pfade.h"
#include "TestInstallation.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace {

// The business of the test installation with a cash box (1600, opening 100,00 in January
// 2024); the test's own program has left the Bereich, as a script runs alone.
class Sicherungsbefehle : public ::testing::Test, protected KivoAdminAufruf {
protected:
    TestInstallation inst;
    FakeRueckfragen fragen;
    TestVerzeichnis ablage;

    void SetUp() override {
        TDataModule1 dm(inst.datenverzeichnis());
        inst.anmelden(dm, 1, 2024);
        dm.ADOConnection_Daten.ausfuehren(
            QStringLiteral("INSERT INTO Buchungsbereiche (BereichID, Bereichsart, Konto, "
                           "Bezeichnung, Aktiv, Aktiviert) VALUES (1, 1, 1600, 'Kasse', 1, 1)"));
        dm.ADOConnection_Daten.ausfuehren(QStringLiteral(
            "INSERT INTO Salden (Konto, Datum, Saldo) VALUES (1600, '2024-01-01', 10000)"));
        // From the opening 10000, the A row of 15000 on the 3rd leaves -5000 cents, and the E row
        // of 10000 on the 4th brings the balance back to 5000.
        zeile(dm, "2024-01-03", 15000, "A");
        zeile(dm, "2024-01-04", 10000, "E");
        dm.DatenbankenSchliessen(inst.benutzerId());
        BereichFreigeben();
    }

    // Every entry is a main entry of booking area 1 on account 1600 against 4400. Date, amount in
    // cents and side are bound in that order.
    void zeile(TDataModule1& dm, const char* datum, qint64 cent, const char* seite) {
        dm.ADOConnection_Daten.ausfuehren(
            QStringLiteral("INSERT INTO Erfassungen (Hauptbuchung, BuchungsBereich, Belegdatum, "
                           "Konto, GKonto, Betrag, Buchungsseite) VALUES (1, 1, ?, 1600, 4400, ?, "
                           "?)"),
            {QString::fromLatin1(datum), cent, QString::fromLatin1(seite)});
    }
    int befehl(const QString& name, const QStringList& argumente) {
        // Unlike the Senden fixture, no user or number is added here, so a test can leave
        // arguments out to check how they are rejected.
        return starten(QStringList{name, inst.datenverzeichnis(), inst.bereich()} + argumente,
                       "geheim\n");
    }
};

TEST_F(Sicherungsbefehle, SicherungUndRuecksicherungDesBereichs) {
    const QString datei = ablage.datei("b.dasi");
    // The backup prints the path of the file it wrote.
    ASSERT_EQ(befehl(QStringLiteral("sicherung"), {"Admin", datei}), 0) << fehler.toStdString();
    EXPECT_TRUE(aus.contains(datei)) << aus.toStdString();
    EXPECT_TRUE(QFileInfo(datei).isFile());

    {
        // Another program in the Bereich: the restore changes nothing.
        Dateisperre anderer;
        // Holding the Bereich's lock file from this process stands in for another program working
        // in the Bereich. The end of the scope releases it.
        ASSERT_TRUE(anderer.sperren(BereichsSperrDateiname(inst.datenverzeichnis(), inst.bereich()),
                                    false));
        // While the lock is held, the restore is refused with exit code 1.
        EXPECT_EQ(befehl(QStringLiteral("ruecksicherung"), {"Admin", datei}), 1);
        EXPECT_TRUE(fehler.contains(QStringLiteral("noch im Zugriff"))) << fehler.toStdString();
    }
    // Once the lock is gone, the same restore succeeds and first keeps a safety copy of the
    // current state under Sicherungen.
    ASSERT_EQ(befehl(QStringLiteral("ruecksicherung"), {"Admin", datei}), 0)
        << fehler.toStdString();
    const QString kopie =
        inst.datenverzeichnis() +
        QStringLiteral("/Sicherungen/Test/AutoSicherung_VorRuecksicherung_Test.dasi");
    EXPECT_TRUE(aus.contains(QStringLiteral("Sicherheitskopie vor der Rücksicherung: ") + kopie))
        << aus.toStdString();
    EXPECT_TRUE(QFileInfo(kopie).isFile());

    // Without the target file, the command exits with code 2.
    EXPECT_EQ(befehl(QStringLiteral("sicherung"), {"Admin"}), 2);
    // A wrong password on standard input gives exit code 1.
    EXPECT_EQ(starten({QStringLiteral("sicherung"), inst.datenverzeichnis(), inst.bereich(),
                       QStringLiteral("Admin"), datei},
                      "falsch\n"),
              1);
}

// A Bereich whose business can no longer be entered is restored by its main administrator; a
// backup of random bytes is refused and changes nothing.
TEST_F(Sicherungsbefehle, HauptadministratorLaedtEinenBeschaedigtenBereichZurueck) {
    const QString datei = ablage.datei("b.dasi");
    ASSERT_EQ(befehl(QStringLiteral("sicherung"), {"Admin", datei}), 0) << fehler.toStdString();
    const QString daten = DatenDateiname(inst.datenverzeichnis(), inst.bereich(), inst.mnr());
    // 8192 bytes of one repeated value, which is not a database.
    const QByteArray muell(8192, '\x17');
    {
        // A table the backup writes to is damaged: no snapshot can be taken of the file.
        qint64 seite = 0;
        {
            // The inner scope closes the connection before the file is overwritten directly.
            Datenbank db;
            db.oeffnen(daten, false);
            // rootpage is SQLite's 1-based page number of the table's root. Page 1 holds the
            // schema, hence the check that the page number is above 1.
            seite = db.ganzzahlWert(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE "
                                                   "name='OptionenKommunikation'"))
                        .value_or(0);
            // If the file was in WAL mode, switching to DELETE moves pending pages into the main
            // file and drops the log, so no log is read over the raw overwrite below.
            db.skript(QStringLiteral("PRAGMA journal_mode=DELETE"));
        }
        ASSERT_GT(seite, 1);
        QFile f(daten);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The offset assumes 4096-byte pages: root page 5 starts at byte (5-1)*4096 = 16384.
        f.seek((seite - 1) * 4096);
        f.write(QByteArray(4096, '\x17'));
    }
    // A second archive pairs a copy of the real bereich.mdb with the unusable daten.mdb, under the
    // member paths the restore checks.
    const QString kaputt = ablage.schreiben(QStringLiteral("k/Test/1000/daten.mdb"), muell);
    const QString bereich = ablage.datei("k/Test/bereich.mdb");
    ASSERT_TRUE(QFile::copy(BereichDateiname(inst.datenverzeichnis(), inst.bereich()), bereich));
    ASSERT_TRUE(ArchivErstellen(ablage.datei("k.dasi"),
                                {{QStringLiteral("Test/bereich.mdb"), bereich},
                                 {QStringLiteral("Test/1000/daten.mdb"), kaputt}},
                                {})
                    .ok());
    // The restore names the unusable member and exits with code 1.
    EXPECT_EQ(befehl(QStringLiteral("ruecksicherung"), {"Admin", ablage.datei("k.dasi")}), 1);
    EXPECT_TRUE(
        fehler.contains(QStringLiteral("Die Datenbank Test/1000/daten.mdb ist unbrauchbar.")))
        << fehler.toStdString();

    // The good backup taken at the start restores over the damaged table, and both seeded entries
    // are back.
    ASSERT_EQ(befehl(QStringLiteral("ruecksicherung"), {"Admin", datei}), 0)
        << fehler.toStdString();
    Datenbank db;
    db.oeffnen(daten, false);
    EXPECT_EQ(db.ganzzahlWert(QStringLiteral("SELECT count(*) FROM Erfassungen")), 2);
}

// Under the common umask 022 nothing the commands create is readable for other users: files
// 0660, folders 0770, as the window makes them.
TEST_F(Sicherungsbefehle, ModiUnabhaengigVonDerUmask) {
    // Under umask 022, files created with the usual mode 0666 would end up 0644, readable by
    // others, so passing checks show the commands set the modes themselves.
    const mode_t vorher = umask(022);
    const QString datei = ablage.datei("neu/b.dasi");
    EXPECT_EQ(befehl(QStringLiteral("sicherung"), {"Admin", datei}), 0) << fehler.toStdString();
    EXPECT_EQ(befehl(QStringLiteral("ruecksicherung"), {"Admin", datei}), 0)
        << fehler.toStdString();
    // Restored before any ASSERT could end the test early.
    umask(vorher);
    // The folder "neu" created for the backup is checked along with the file.
    QStringList pfade{datei, QFileInfo(datei).path()};
    // Hidden entries are included, so dot-files under daten are checked too.
    QDirIterator it(inst.datenverzeichnis() + QStringLiteral("/daten"),
                    QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        pfade << it.next();
    QDirIterator sicherungen(inst.datenverzeichnis() + QStringLiteral("/Sicherungen"),
                             QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (sicherungen.hasNext())
        pfade << sicherungen.next();
    for (const QString& p : pfade) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(p).constData(), &st), 0) << p.toStdString();
        // No read, write or execute bit for others on any path.
        EXPECT_EQ(st.st_mode & 07, 0u) << p.toStdString();
        if (S_ISDIR(st.st_mode)) {
            // Folders must be exactly 0770.
            EXPECT_EQ(st.st_mode & 0777, 0770u) << p.toStdString();
        }
    }
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(datei).constData(), &st), 0);
    // The backup file itself must be exactly 0660, even after the restore has read it.
    EXPECT_EQ(st.st_mode & 0777, 0660u);
}

// A restore killed between its two renames left the Bereich without its folder: the next command
// completes the swap before anything else and says so.
TEST_F(Sicherungsbefehle, UnterbrocheneRuecksicherungWirdZuerstAbgeschlossen) {
    const QString b = BereichsVerzeichnis(inst.datenverzeichnis(), inst.bereich());
    // Renaming the folder to its _NEU_TEMP name and leaving a plan file beside it recreates the
    // state between the two renames.
    ASSERT_TRUE(QDir().rename(b, b + QStringLiteral("_NEU_TEMP")));
    // The plan names the move still to be done: the temporary folder becomes Test again.
    ablage.schreiben(QStringLiteral("plan"), "Test_NEU_TEMP -> Test\n");
    ASSERT_TRUE(QFile::rename(ablage.datei("plan"), b + QStringLiteral(".ruecksicherung")));
    // Any command, here a backup, first completes the swap and still succeeds.
    ASSERT_EQ(befehl(QStringLiteral("sicherung"), {"Admin", ablage.datei("b.dasi")}), 0)
        << fehler.toStdString();
    EXPECT_TRUE(fehler.contains(
        QStringLiteral("Eine unterbrochene Rücksicherung des Betriebsbereichs \"Test\" wurde "
                       "abgeschlossen.\nEs gilt der Datenbestand der zurückgeladenen "
                       "Datensicherung.")))
        << fehler.toStdString();
    EXPECT_TRUE(QFileInfo(b).isDir());
    // After completion, neither the plan file nor the temporary folder remains.
    EXPECT_FALSE(QFileInfo::exists(b + QStringLiteral(".ruecksicherung")));
    EXPECT_FALSE(QFileInfo::exists(b + QStringLiteral("_NEU_TEMP")));
}

TEST_F(Sicherungsbefehle, MonatsabschlussStopptBeiEinerRueckfrage) {
    // Day 3 leaves the box at -50,00: the question that would stop the closing stops it.
    EXPECT_EQ(befehl(QStringLiteral("monatsabschluss"), {"1000", "Admin", "01.2024"}), 1);
    EXPECT_TRUE(fehler.contains(QStringLiteral("bestimmte Tagessalden kleiner als 0!")))
        << fehler.toStdString();
    // Month 2 cannot be closed while month 1 is open, and the message names the month to close
    // next.
    EXPECT_EQ(befehl(QStringLiteral("monatsabschluss"), {"1000", "Admin", "02.2024"}), 1);
    EXPECT_TRUE(fehler.contains(QStringLiteral("Als nächster Monat ist 1/2024 abzuschließen.")));
    // Month 13 is refused with exit code 1.
    EXPECT_EQ(befehl(QStringLiteral("monatsabschluss"), {"1000", "Admin", "13.2024"}), 1);

    {
        TDataModule1 dm(inst.datenverzeichnis());
        inst.anmelden(dm, 1, 2024);
        // An E row of 6000 on the 2nd raises the balance to 16000 before the 3rd, so the 3rd ends
        // at 1000 and no day goes below 0.
        zeile(dm, "2024-01-02", 6000, "E");
        dm.DatenbankenSchliessen(inst.benutzerId());
        BereichFreigeben();
    }
    ASSERT_EQ(befehl(QStringLiteral("monatsabschluss"), {"1000", "Admin", "01.2024"}), 0)
        << fehler.toStdString();
    // The month file is named after the number and the year and lies in the business's Abschluss
    // folder.
    const QString monatsdatei =
        BetriebsVerzeichnis(inst.datenverzeichnis(), inst.bereich(), inst.mnr()) +
        QStringLiteral("/Abschluss/1000_2024.mdaten");
    EXPECT_TRUE(
        aus.contains(QStringLiteral("Monat 1/2024 abgeschlossen. Monatsdatei: ") + monatsdatei))
        << aus.toStdString();
    EXPECT_TRUE(QFileInfo(monatsdatei).isFile());
}

// The file of a closed month written again, as "Daten kopieren" does in the window.
TEST_F(Sicherungsbefehle, MonatsdateiSchreibtDieDateiEinesAbgeschlossenenMonatsNeu) {
    {
        TDataModule1 dm(inst.datenverzeichnis());
        inst.anmelden(dm, 1, 2024);
        zeile(dm, "2024-01-02", 6000, "E");
        dm.DatenbankenSchliessen(inst.benutzerId());
        BereichFreigeben();
    }
    // Before the closing, monatsdatei fails with exactly one error line, prefixed with the program
    // name.
    EXPECT_EQ(befehl(QStringLiteral("monatsdatei"), {"1000", "Admin", "01.2024"}), 1);
    EXPECT_EQ(fehler, QStringLiteral("kivo-admin: Der Monat 1/2024 ist nicht abgeschlossen.\n"));
    ASSERT_EQ(befehl(QStringLiteral("monatsabschluss"), {"1000", "Admin", "01.2024"}), 0)
        << fehler.toStdString();
    const QString monatsdatei =
        BetriebsVerzeichnis(inst.datenverzeichnis(), inst.bereich(), inst.mnr()) +
        QStringLiteral("/Abschluss/1000_2024.mdaten");
    // Deleting the file shows that the next call really writes it anew.
    ASSERT_TRUE(QFile::remove(monatsdatei));

    ASSERT_EQ(befehl(QStringLiteral("monatsdatei"), {"1000", "Admin", "01.2024"}), 0)
        << fehler.toStdString();
    // The output is exactly one line with the month and the path.
    EXPECT_EQ(aus, QStringLiteral("Monatsdatei 1/2024: ") + monatsdatei + u'\n');
    EXPECT_TRUE(QFileInfo(monatsdatei).isFile());
    // Without the month argument, the command exits with code 2.
    EXPECT_EQ(befehl(QStringLiteral("monatsdatei"), {"1000", "Admin"}), 2);
}

} // namespace
