/*
 * Tests how backup files are named, how their member lists are checked, and how a Bereich or one
 * business in it is backed up and restored. The fixture writes bookings into the open business
 * database and reads the booking texts back, either from the file on disk or from inside a backup
 * archive. Comparing those texts before and after a backup or restore shows which state is in
 * place. Restore tests check that refused or failed restores keep the previous files and open
 * connections, leave no _TEMP, _NEU_TEMP or .ruecksicherung paths behind, and write a safety copy
 * of what they replace. Crash tests fork or start a process, kill it at chosen or random moments,
 * then run UnterbrocheneRuecksicherungenAbschliessen and check that the data are whole.
 */
#include "Archiv.h"
#include "Bereichssperre.h"
#include "DataModule.h"
#include "Dateien.h"
#include "Dateisperre.h"
#include "Datensicherung.h"
#include "FakeRueckfragen.h"
#include "Optionen.h"
#include "Pfade.h"
#include "Ruecksicherung.h"
#include "Sicherungsname.h"
#include "Sicherungsumgebung.h"
#include "Sitzung.h"
#include "TestInstallation.h"
#include "Uhr.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <optional>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Whether another process could now take the write lock that SQLite's readers block with their
// shared lock on a database file: it cannot while a connection of this process has it open.
bool fremderSchreiberMoeglich(const QString& datei) {
    // The path is encoded before the fork, so the child only has to make POSIX calls and then
    // _exit.
    const QByteArray pfad = QFile::encodeName(datei);
    // A separate process has to make the attempt, because POSIX record locks held by one process
    // never conflict with further lock requests from that same process.
    const pid_t kind = fork();
    if (kind == 0) {
        // The child opens the file read-write and asks for a non-blocking write lock on a fixed
        // byte range. It exits with 0 only if both the open and the lock succeed, and with 1
        // otherwise.
        const int fd = ::open(pfad.constData(), O_RDWR);
        struct flock sperre {};
        sperre.l_type = F_WRLCK;
        sperre.l_whence = SEEK_SET;
        sperre.l_start = 0x40000002;
        sperre.l_len = 510;
        // _exit skips atexit handlers and static destructors, so the child does not run the test
        // framework's teardown a second time.
        _exit(fd >= 0 && fcntl(fd, F_SETLK, &sperre) == 0 ? 0 : 1);
    }
    int status = 0;
    // The result is true only when the child ended normally with status 0; a crashed or signalled
    // child counts as the lock being refused.
    waitpid(kind, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Placeholders are filled from the date and from the third argument, which is the business number,
// and ".dasi" is always appended. %tt% pads the day to two digits (05), while %T% does not (5).
// %JJ% gives a two-digit year (24), and %jJjJ% gives the same four-digit year as %jjjj%. "#" and
// other plain text stay as written. An empty or blank mask falls back to the
// Sicherung_year_month_day pattern.
TEST(Sicherungsname, MaskenTabelle) {
    const struct {
        const char* maske;
        QDate datum;
        const char* name;
    } faelle[] = {
        {"Sicherung_%jjjj%_%mm%_%tt%", QDate(2024, 3, 5), "Sicherung_2024_03_05.dasi"},
        {"%T%.%M%", QDate(2024, 3, 5), "5.3.dasi"},
        {"%WT%", QDate(2024, 3, 5), "Dienstag.dasi"},
        {"Mandant_#%MNr%", QDate(2024, 3, 5), "Mandant_#12345.dasi"},
        {"%JJ%%MM%", QDate(2024, 3, 5), "2403.dasi"},
        {"%jJjJ%", QDate(2024, 3, 5), "2024.dasi"},
        {"%T%-%M%", QDate(2024, 12, 25), "25-12.dasi"},
        {"", QDate(2024, 3, 5), "Sicherung_2024_03_05.dasi"},
        {"  ", QDate(2024, 3, 5), "Sicherung_2024_03_05.dasi"},
    };
    // The mask itself is streamed into the failure message, so a failing row can be identified.
    for (const auto& f : faelle)
        EXPECT_EQ(
            SicherungsNameBilden(QString::fromUtf8(f.maske), f.datum, QStringLiteral("12345")),
            QString::fromUtf8(f.name))
            << f.maske;
    EXPECT_EQ(SicherungsMaskeBereinigen(QStringLiteral("a:b*c?d\"e<f>g|h/i\\j")),
              QStringLiteral("abcdefghij"));
}

// The fourth argument chooses the check. With true, a whole Bereich must hold bereich.mdb and the
// business data of some business. With false, the data of business m itself must be present.
TEST(Sicherungspruefung, BereichsdateienUndBetriebsdaten) {
    const QString b = QStringLiteral("Test");
    const QString m = QStringLiteral("1000");
    const struct {
        QStringList namen;
        bool komplett, betrieb;
    } faelle[] = {
        {{"Test/bereich.mdb", "Test/archiv_77.mdb", "Test/1000/daten.mdb"}, true, true},
        {{"TEST/BEREICH.MDB", "test\\1000\\DATEN.mdb"}, true, true},
        // Without a business nobody could log in afterwards.
        {{"Test/bereich.mdb", "Test/archiv_77.mdb"}, false, false},
        {{"Test/bereich.mdb", "Test/_TEMP/daten.mdb", "Test/1000/x/daten.mdb"}, false, false},
        // Another business of the same Bereich.
        {{"Test/bereich.mdb", "Test/2000/daten.mdb"}, true, false},
        {{"Anders/bereich.mdb", "Anders/1000/daten.mdb"}, false, false},
        {{"Test/1000/daten.mdb"}, false, false},
        {{"Test/bereich.mdb", "Test/1000/daten.mdb", "Test/../../x"}, false, false},
    };
    // Rows show that matching ignores case and accepts backslashes. A _TEMP folder or a nested
    // daten.mdb does not count as a business. Any other Bereich name, a missing bereich.mdb, or a
    // ".." member rejects the list in both modes. Business 2000 still satisfies the Bereich check
    // but not the check for business 1000.
    for (const auto& f : faelle) {
        EXPECT_EQ(SicherungPruefen(f.namen, b, m, true), f.komplett)
            << f.namen.join(u' ').toStdString();
        EXPECT_EQ(SicherungPruefen(f.namen, b, m, false), f.betrieb)
            << f.namen.join(u' ').toStdString();
    }
}

// The code depends only on the day: the same date gives the same code, the next date gives a
// different one, and every code has six characters. A later test types it in as the password for
// restoring an old backup.
TEST(Freigabe, CodeJeTag) {
    EXPECT_EQ(Freigabecode(QDate(2024, 3, 5)), Freigabecode(QDate(2024, 3, 5)));
    EXPECT_NE(Freigabecode(QDate(2024, 3, 5)), Freigabecode(QDate(2024, 3, 4)));
    EXPECT_EQ(Freigabecode(QDate(2024, 3, 5)).size(), 6);
}

class Sicherung : public Sicherungsumgebung {
protected:
    // This fixed date is "today" for every fixture test. The archive comment expects 10:00 on it,
    // the 30-day age rule counts from it, and the automatic backup's weekday suffix comes from it.
    Sicherung() : Sicherungsumgebung(QDate(2024, 3, 20)) {}

    QString d() const { return inst.datenverzeichnis(); }
    // Bookings go through the connection the program's data module keeps open. Restores therefore
    // have to close it or reopen it, and the tests check which of the two happened.
    Datenbank& daten() { return dm.ADOConnection_Daten; }

    // Every field except the text is fixed. texte() orders by ID, so the returned list follows
    // insertion order.
    void erfassung(const QString& text) {
        daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (Hauptbuchung, BuchungsBereich, "
                                          "Belegdatum, Konto, GKonto, Betrag, Buchungsseite, "
                                          "Buchungstext) VALUES (1, 1, '2024-03-05', 1600, 4400, "
                                          "100, 'E', ?)"),
                           {text});
    }
    // The booking texts of the business's file as it lies on disk now.
    QStringList texte() {
        // A connection of its own, independent of dm, so the result shows the state of the file
        // rather than the state of the module's connection.
        Datenbank db;
        db.oeffnen(DatenDateiname(d(), inst.bereich(), inst.mnr()), false);
        QStringList t;
        Abfrage q(db, QStringLiteral("SELECT Buchungstext FROM Erfassungen ORDER BY ID"));
        while (q.naechste())
            t << q.text(0);
        return t;
    }
    // The booking texts of the business's file inside a backup file.
    QStringList texteIn(const QString& sicherung) {
        // db is declared after aus, so it is destroyed first, and the database closes before the
        // temporary directory is removed.
        QTemporaryDir aus;
        EXPECT_TRUE(ArchivEntpacken(sicherung, aus.path()).ok());
        Datenbank db;
        // Inside an archive the business file lies at Bereich/business number/daten.mdb, relative
        // to the extraction root.
        db.oeffnen(aus.filePath(inst.bereich() + u'/' + inst.mnr() + QStringLiteral("/daten.mdb")),
                   false);
        QStringList t;
        Abfrage q(db, QStringLiteral("SELECT Buchungstext FROM Erfassungen ORDER BY ID"));
        while (q.naechste())
            t << q.text(0);
        return t;
    }
    // The default name s.dasi is the only file a later test expects in the storage folder after a
    // cancelled backup. On failure, the last dialog text of the fake prompts explains why.
    QString sichern(const QString& name = QStringLiteral("s.dasi")) {
        const QString datei = ablage.datei(name);
        EXPECT_TRUE(SicherungErstellen(dm, datei, true, false))
            << fragen.letzterText().toStdString();
        return datei;
    }
    // kopie, when given, receives the path of the safety copy the restore wrote first.
    bool zuruecksichern(const QString& datei, bool komplett, QString& fehler,
                        QString* kopie = nullptr) {
        return DatenicherungZurueckLaden(dm, datei, komplett, fehler, kopie);
    }
};

TEST_F(Sicherung, MitgliederSindGenauDerBereichOhneGeschwisterUndJournale) {
    const QString bereich = BereichsVerzeichnis(d(), inst.bereich());
    // import and Abschluss lie inside the business folder and must be archived. Test_TEMP and C
    // lie outside the Bereich, one of them named like the Bereich plus _TEMP, and must not be
    // archived.
    QDir().mkpath(bereich + QStringLiteral("/1000/import"));
    QDir().mkpath(bereich + QStringLiteral("/1000/Abschluss"));
    QDir().mkpath(d() + QStringLiteral("/daten/Test_TEMP"));
    QDir().mkpath(d() + QStringLiteral("/daten/C"));
    for (const QString& f :
         {bereich + QStringLiteral("/1000/import/a.csv"),
          bereich + QStringLiteral("/1000/Abschluss/1000_2024.mdaten"),
          d() + QStringLiteral("/daten/Test_TEMP/x.mdb"), d() + QStringLiteral("/daten/C/y.mdb")}) {
        QFile datei(f);
        ASSERT_TRUE(datei.open(QIODevice::WriteOnly));
        datei.write("x");
    }
    // This booking is written just before the backup. The expected member list below contains only
    // the database files themselves, with no journal or log files beside them.
    erfassung(QStringLiteral("im Journal"));
    const QString datei = sichern();
    const tArchivInhalt inhalt = ArchivInhaltLesen(datei);
    ASSERT_TRUE(inhalt.Ergebnis.ok());
    QStringList namen = inhalt.Namen;
    namen.sort();
    EXPECT_EQ(namen,
              QStringList({"Test/1000/Abschluss/1000_2024.mdaten", "Test/1000/daten.mdb",
                           "Test/1000/import/a.csv", "Test/archiv_77.mdb", "Test/bereich.mdb"}));
    // The archive comment records the backup time taken from the fixture's fixed clock.
    EXPECT_TRUE(inhalt.Kommentar.contains(QStringLiteral("2024-03-20T10:00:00")));
    // A data directory given relative to the working directory names the members alike.
    EXPECT_EQ(SicherungsMitglieder(QDir::current().relativeFilePath(d()), inst.bereich()),
              SicherungsMitglieder(d(), inst.bereich()));
}

// Closing any other handle of a database file drops all of the process's locks on it; another
// workstation could then checkpoint and delete the log that still holds our latest bookings.
TEST_F(Sicherung, SicherungLaesstDieSperrenDerOffenenDatenbankenStehen) {
    erfassung(QStringLiteral("im Journal"));
    const QString datei = DatenDateiname(d(), inst.bereich(), inst.mnr());
    // ASSERT first shows that the probe detects the lock at all. Otherwise the checks after the
    // backup would pass without meaning anything.
    ASSERT_FALSE(fremderSchreiberMoeglich(datei));
    sichern();
    EXPECT_FALSE(fremderSchreiberMoeglich(datei));
    // The Bereich's own database keeps its lock as well, not just the business file.
    EXPECT_FALSE(fremderSchreiberMoeglich(BereichDateiname(d(), inst.bereich())));
}

// The snapshot holds what was committed, also rows still in the write-ahead log, and no secrets.
TEST_F(Sicherung, WiederhergestellteDatenHaltenDieLetzteZeileUndKeinGeheimnis) {
    // Exactly one row holding a password is left, so that its absence after the restore shows the
    // backup left it out.
    daten().ausfuehren(QStringLiteral("DELETE FROM OptionenKommunikation"));
    daten().ausfuehren(QStringLiteral("INSERT INTO OptionenKommunikation (FTPProxyPasswort) "
                                      "VALUES ('geheim')"));
    erfassung(QStringLiteral("vor der Sicherung"));
    const QString datei = sichern();
    // This booking is newer than the backup, so the restore has to remove it.
    erfassung(QStringLiteral("danach"));

    QString fehler;
    QString kopie;
    ASSERT_TRUE(zuruecksichern(datei, true, fehler, &kopie)) << fehler.toStdString();
    EXPECT_TRUE(fehler.isEmpty());
    EXPECT_EQ(texte(), QStringList({"vor der Sicherung"}));
    // No _TEMP folder beside the Bereich is left over from the swap.
    EXPECT_FALSE(
        QFileInfo::exists(BereichsVerzeichnis(d(), inst.bereich()) + QStringLiteral("_TEMP")));
    // After a successful restore, the module's business connection stays closed.
    EXPECT_FALSE(daten().offen());

    Datenbank db;
    db.oeffnen(DatenDateiname(d(), inst.bereich(), inst.mnr()), false);
    EXPECT_EQ(db.ganzzahlWert(QStringLiteral("SELECT count(*) FROM OptionenKommunikation WHERE "
                                             "FTPProxyPasswort IS NOT NULL")),
              0);
    db.schliessen();

    // The safety copy taken first holds the bookings the restore removed.
    EXPECT_EQ(kopie,
              d() + QStringLiteral("/Sicherungen/Test/AutoSicherung_VorRuecksicherung_Test.dasi"));
    QTemporaryDir aus;
    ASSERT_TRUE(ArchivEntpacken(kopie, aus.path()).ok());
    Datenbank alt;
    alt.oeffnen(aus.filePath(QStringLiteral("Test/1000/daten.mdb")), false);
    EXPECT_EQ(alt.ganzzahlWert(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE "
                                              "Buchungstext='danach'")),
              1);
    // Taken from the previous files themselves, it still leaves their secret out.
    EXPECT_EQ(alt.ganzzahlWert(QStringLiteral("SELECT count(*) FROM OptionenKommunikation WHERE "
                                              "FTPProxyPasswort IS NOT NULL")),
              0);
}

TEST_F(Sicherung, BetriebsRuecksicherungLaesstDieBereichsdateienStehen) {
    const QString datei = sichern();
    // The Bereich file changes after the backup. Because a business restore leaves Bereich files
    // alone, this change must survive.
    dm.ADOConnection_Bereich.ausfuehren(
        QStringLiteral("UPDATE Benutzer SET Kuerzel='NEU' WHERE ID=?"), {inst.benutzerId()});
    erfassung(QStringLiteral("danach"));
    // The member list taken before the restore must equal the safety copy's list exactly, order
    // included.
    const QStringList bisher = SicherungsMitglieder(d(), inst.bereich());
    QString fehler;
    QString kopie;
    ASSERT_TRUE(zuruecksichern(datei, false, fehler, &kopie)) << fehler.toStdString();
    // The safety copy is the whole Bereich as it was, nothing of the swap beside it.
    EXPECT_EQ(ArchivInhaltLesen(kopie).Namen, bisher);
    // The safety copy holds the booking made after the backup, while the restored business holds
    // none, because the backup was taken before any booking.
    EXPECT_EQ(texteIn(kopie), QStringList({"danach"}));
    EXPECT_TRUE(texte().isEmpty());
    Datenbank bereich;
    bereich.oeffnen(BereichDateiname(d(), inst.bereich()), false);
    EXPECT_EQ(bereich.ganzzahlWert(QStringLiteral("SELECT count(*) FROM Benutzer WHERE "
                                                  "Kuerzel='NEU'")),
              1);
    EXPECT_FALSE(QFileInfo::exists(BetriebsVerzeichnis(d(), inst.bereich(), inst.mnr()) +
                                   QStringLiteral("_TEMP")));
}

TEST_F(Sicherung, ScheiternderKopiervorgangStelltDenAltenStandWiederHer) {
    const QString datei = sichern();
    erfassung(QStringLiteral("danach"));
    // The business's database cannot be written, as on a full disk.
    RuecksicherungsKopie::Anmeldung kaputt([](const QString& von, const QString& nach) {
        return !nach.endsWith(QStringLiteral("/daten.mdb")) && DateiKopieren(von, nach, true);
    });
    // Both modes are run against the same hook, and each mode reports its own root folder in the
    // error message.
    for (const bool komplett : {true, false}) {
        QString fehler;
        EXPECT_FALSE(zuruecksichern(datei, komplett, fehler));
        EXPECT_EQ(fehler, komplett ? QStringLiteral("Das Betriebsbereichsverzeichnis konnte nicht "
                                                    "zurückgeladen werden!")
                                   : QStringLiteral("Das Betriebsverzeichnis konnte nicht "
                                                    "zurückgeladen werden!"));
        // The booking made after the backup is still on disk, so the swap was taken back.
        EXPECT_EQ(texte(), QStringList({"danach"}));
        // The pages go on working with the previous data.
        EXPECT_TRUE(daten().offen());
        EXPECT_TRUE(dm.ADOConnection_Archiv.offen());
        EXPECT_TRUE(dm.ADOConnection_Bereich.offen());
        EXPECT_FALSE(
            QFileInfo::exists(BereichsVerzeichnis(d(), inst.bereich()) + QStringLiteral("_TEMP")));
        EXPECT_FALSE(QFileInfo::exists(BetriebsVerzeichnis(d(), inst.bereich(), inst.mnr()) +
                                       QStringLiteral("_TEMP")));
    }
}

// A backup written before the members were deflated by ISA-L (zlib's fastest level, as the program
// wrote them then) restores whole.
TEST_F(Sicherung, SicherungEinesFrueherenProgrammsWirdZurueckgeladen) {
    QString fehler;
    // The backup file comes from the source tree, and the test expects 50 bookings, a known firm
    // name and a clean integrity check from it.
    ASSERT_TRUE(zuruecksichern(
        QStringLiteral(KIVO_QUELL_DIR "/tests/backup/daten/sicherung-zlib.dasi"), true, fehler))
        << fehler.toStdString();
    Datenbank db;
    db.oeffnen(DatenDateiname(d(), inst.bereich(), inst.mnr()), false);
    EXPECT_EQ(db.ganzzahlWert(QStringLiteral("SELECT count(*) FROM Erfassungen")), 50);
    Abfrage firma(db, QStringLiteral("SELECT Firmenname FROM Firmendaten"));
    ASSERT_TRUE(firma.naechste());
    EXPECT_EQ(firma.text(0), QStringLiteral("Goldbetrieb"));
    Abfrage pruefung(db, QStringLiteral("PRAGMA integrity_check"));
    ASSERT_TRUE(pruefung.naechste());
    EXPECT_EQ(pruefung.text(0), QStringLiteral("ok"));
}

// Without its safety copy a restore does not happen: the swap is taken back.
TEST_F(Sicherung, OhneSicherheitskopieBleibtDerBisherigeStand) {
    const QString datei = sichern();
    erfassung(QStringLiteral("danach"));
    // The option for the automatic backup folder now names a regular file, so no safety copy can
    // be written there.
    Sitzung().Optionen.DaSiVerzeichnisAuto = ablage.schreiben(QStringLiteral("datei"), "x");
    for (const bool komplett : {true, false}) {
        QString fehler;
        EXPECT_FALSE(zuruecksichern(datei, komplett, fehler));
        // The fixed message ends in a carriage return, which separates it from the detail that
        // follows.
        EXPECT_TRUE(fehler.startsWith(QStringLiteral("Die Sicherheitskopie vor der Rücksicherung "
                                                     "konnte nicht erstellt werden!\r")))
            << fehler.toStdString();
        EXPECT_EQ(texte(), QStringList({"danach"}));
        EXPECT_TRUE(daten().offen());
        // The leftover check is made for the root of the chosen mode: the whole Bereich folder, or
        // the business folder alone.
        const QString x = komplett ? BereichsVerzeichnis(d(), inst.bereich())
                                   : BetriebsVerzeichnis(d(), inst.bereich(), inst.mnr());
        for (const QString& rest : {QStringLiteral("_TEMP"), QStringLiteral("_NEU_TEMP"),
                                    QStringLiteral(".ruecksicherung")})
            EXPECT_FALSE(QFileInfo::exists(x + rest)) << rest.toStdString();
    }
}

TEST_F(Sicherung, AndererArbeitsplatzImBereichVerhindertDieRuecksicherung) {
    const QString datei = sichern();
    erfassung(QStringLiteral("danach"));
    // The lock is held on the Bereich's lock file, just as another workstation that is logged in
    // would hold it.
    Dateisperre anderer;
    ASSERT_TRUE(anderer.sperren(BereichsSperrDateiname(d(), inst.bereich()), false));
    QString fehler;
    EXPECT_FALSE(zuruecksichern(datei, true, fehler));
    EXPECT_EQ(fehler, QStringLiteral("Das Betriebsbereichsverzeichnis ist noch im Zugriff!\r"
                                     "Überprüfen Sie bitte, ob alle Benutzer das KIVO-Online "
                                     "geschlossen haben."));
    EXPECT_TRUE(daten().offen());
    EXPECT_EQ(texte(), QStringList({"danach"}));
    // Once the lock is released, the same restore succeeds, so the lock was the only thing
    // stopping it.
    anderer.freigeben();
    EXPECT_TRUE(zuruecksichern(datei, true, fehler)) << fehler.toStdString();
}

TEST_F(Sicherung, UngueltigeUndBeschaedigteSicherungenAendernNichts) {
    erfassung(QStringLiteral("bleibt"));
    // One small file serves as the content of every member, since these cases are rejected by
    // their names alone.
    const QString leer = ablage.schreiben(QStringLiteral("x"), "x");
    const std::vector<tArchivEintrag> fremderBetrieb = {
        {QStringLiteral("Test/bereich.mdb"), leer}, {QStringLiteral("Test/2000/daten.mdb"), leer}};
    const std::vector<tArchivEintrag> feindlich = {{QStringLiteral("Test/bereich.mdb"), leer},
                                                   {QStringLiteral("Test/1000/daten.mdb"), leer},
                                                   {QStringLiteral("Test/../../boese"), leer}};
    // fremd holds another business, so a restore of business 1000 rejects it. feind holds a ".."
    // member, which is rejected even for a whole Bereich.
    ASSERT_TRUE(ArchivErstellen(ablage.datei("fremd.dasi"), fremderBetrieb, {}).ok());
    ASSERT_TRUE(ArchivErstellen(ablage.datei("feind.dasi"), feindlich, {}).ok());
    // A file that is not an archive at all leads to error code #6.
    ablage.schreiben(QStringLiteral("kaputt.dasi"), "kein Archiv");
    const struct {
        const char* datei;
        bool komplett;
        QString fehler;
    } faelle[] = {
        {"fremd.dasi", false, QStringLiteral("Ungültige Sicherungdatei.")},
        {"feind.dasi", true, QStringLiteral("Ungültige Sicherungdatei.")},
        {"kaputt.dasi", true,
         QStringLiteral("Sicherungsdatei wahrscheinlich beschädigt (Fehlercode: #6).")},
    };
    for (const auto& f : faelle) {
        QString fehler;
        EXPECT_FALSE(zuruecksichern(ablage.datei(QString::fromUtf8(f.datei)), f.komplett, fehler));
        EXPECT_EQ(fehler, f.fehler) << f.datei;
        EXPECT_EQ(texte(), QStringList({"bleibt"}));
    }
    // The ".." member never reached the disk outside the data directory.
    EXPECT_FALSE(QFileInfo::exists(d() + QStringLiteral("/boese")));
    // No Sicherungen folder exists, so every one of these cases was refused before a safety copy
    // was started.
    EXPECT_FALSE(QFileInfo::exists(d() + QStringLiteral("/Sicherungen")));
}

// A copy of the backup with its content changed: extracted, changed, packed again.
QString umgepackt(const QString& datei, const QString& ziel,
                  const std::function<void(const QString&)>& aendern) {
    // Every file is extracted, changed by aendern, then gathered again recursively by its path
    // relative to the extraction root. Only files are gathered, so a removed folder simply
    // disappears from the new archive.
    QTemporaryDir aus;
    EXPECT_TRUE(ArchivEntpacken(datei, aus.path()).ok());
    aendern(aus.path());
    std::vector<tArchivEintrag> eintraege;
    QDirIterator it(aus.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString f = it.next();
        eintraege.push_back({QDir(aus.path()).relativeFilePath(f), f});
    }
    EXPECT_TRUE(ArchivErstellen(ziel, eintraege, {}).ok());
    return ziel;
}

// The connection closes when db goes out of scope, before the archive is packed again.
void inDatenbank(const QString& datei, const QString& sql) {
    Datenbank db;
    db.oeffnen(datei, false);
    db.skript(sql);
}

// Backups that would leave a Bereich nobody can work in are refused before anything changes:
// damaged or foreign databases, no business, an archive that unpacks to far more than it holds.
TEST_F(Sicherung, FeindlicheSicherungenWerdenAbgewiesenUndNichtsAendertSich) {
    const QString echt = sichern();
    erfassung(QStringLiteral("bleibt"));
    const QString beschaedigt =
        QStringLiteral("Sicherungsdatei wahrscheinlich beschädigt (Fehlercode: #7).\r"
                       "Die Datenbank %1 ist unbrauchbar.");
    // Each case changes one part of a real backup and names the error the restore must report.
    const struct {
        const char* name;
        std::function<void(const QString&)> aendern;
        QString fehler;
        // A restore of the business takes nothing of the Bereich's own files.
        bool nurKomplett = false;
    } faelle[] = {
        {"zufall",
         [](const QString& t) {
             // 64 blocks of 1024 random bytes, 64 KiB in all, replace the business database.
             QFile f(t + QStringLiteral("/Test/1000/daten.mdb"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             for (int i = 0; i < 64; ++i) {
                 QByteArray b(1024, Qt::Uninitialized);
                 for (char& c : b)
                     c = char(QRandomGenerator::global()->bounded(256));
                 f.write(b);
             }
         },
         beschaedigt.arg(QStringLiteral("Test/1000/daten.mdb"))},
        {"seite",
         [](const QString& t) {
             QFile f(t + QStringLiteral("/Test/bereich.mdb"));
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // 4096 bytes of one repeated value overwrite the middle of the Bereich file.
             f.seek(f.size() / 2);
             f.write(QByteArray(4096, '\x5a'));
         },
         beschaedigt.arg(QStringLiteral("Test/bereich.mdb")), true},
        {"fremd",
         [](const QString& t) {
             // A database of the right format but without the bookings table also counts as
             // unusable.
             inDatenbank(t + QStringLiteral("/Test/1000/daten.mdb"),
                         QStringLiteral("DROP TABLE Erfassungen"));
         },
         beschaedigt.arg(QStringLiteral("Test/1000/daten.mdb"))},
        {"neuer",
         [](const QString& t) {
             // A schema version above what the program knows makes the archive database unusable
             // too.
             inDatenbank(t + QStringLiteral("/Test/archiv_77.mdb"),
                         QStringLiteral("PRAGMA user_version=99"));
         },
         beschaedigt.arg(QStringLiteral("Test/archiv_77.mdb")), true},
        {"ohne-betrieb",
         [](const QString& t) { QDir(t + QStringLiteral("/Test/1000")).removeRecursively(); },
         QStringLiteral("Ungültige Sicherungdatei.")},
        {"bombe",
         [](const QString& t) {
             QFile f(t + QStringLiteral("/Test/1000/import/bombe.sta"));
             ASSERT_TRUE(QDir().mkpath(QFileInfo(f).path()) && f.open(QIODevice::WriteOnly));
             // 64 << 20 bytes, 64 MiB of zeros, compress to very little. The restore reports this
             // as damage with code #8.
             f.write(QByteArray(64 << 20, '\0'));
         },
         QStringLiteral("Sicherungsdatei wahrscheinlich beschädigt (Fehlercode: #8).")},
    };
    for (const auto& f : faelle) {
        const QString datei = umgepackt(
            echt, ablage.datei(QString::fromUtf8(f.name) + QStringLiteral(".dasi")), f.aendern);
        for (const bool komplett : {true, false}) {
            // Cases that damage only Bereich files are skipped in business mode, because there
            // those files are never read.
            if (!komplett && f.nurKomplett)
                continue;
            SCOPED_TRACE(std::string(f.name) + (komplett ? " komplett" : " betrieb"));
            QString fehler;
            EXPECT_FALSE(zuruecksichern(datei, komplett, fehler));
            EXPECT_EQ(fehler, f.fehler);
            EXPECT_TRUE(daten().offen());
            EXPECT_EQ(texte(), QStringList({"bleibt"}));
            // No Sicherungen folder means the restore refused before writing any safety copy.
            EXPECT_FALSE(QFileInfo::exists(d() + QStringLiteral("/Sicherungen")));
        }
    }
}

// Ends the process, as a power cut would, when the safety copy reports its progress.
class AbbruchBeimSchreiben final : public Rueckfragen {
public:
    // Every question is answered Ok, and there is no input and no file choice, so only the
    // progress callback can end the run.
    Antwort frage(Meldungsart, const QString&, Knoepfe) override { return Antwort::Ok; }
    bool hinweis(const QString&, const QString&, bool) override { return false; }
    std::optional<QString> eingabe(const QString&, const QString&, const QString&, bool) override {
        return std::nullopt;
    }
    void fortschritt(int, int, const QString& text) override {
        if (text.startsWith(QStringLiteral("Sicherheitskopie")))
            raise(SIGKILL);
    }
    std::optional<QString> dateiWaehlen(Dateiauswahl, const QString&, const QString&,
                                        const QString&) override {
        return std::nullopt;
    }
};

// A restore killed at each moment of its swap: the next start finds the Bereich as before or as
// in the backup, never a mix and never without its folder, says when it completed a swap, and
// once the swap was decided the safety copy holds the previous data.
TEST_F(Sicherung, AbgebrochenerTauschWirdBeimNaechstenStartAbgeschlossen) {
    erfassung(QStringLiteral("alt"));
    const QString datei = sichern();
    erfassung(QStringLiteral("neu"));
    // datei holds only "alt", and vorher holds "alt" and "neu". Each case ends by restoring
    // vorher, so the next case starts from the same state.
    const QString vorher = sichern(QStringLiteral("vorher.dasi"));
    // Closing the module's databases and releasing the Bereich leaves the forked children the data
    // without the fixture's connections in their way.
    dm.DatenbankenTrennen();
    BereichFreigeben();
    const struct {
        const char* moment;
        int schritt;
        bool beimSchreiben;
        // Whether the next start completes the swap and says so.
        bool nachgeholt;
    } faelle[] = {
        {"vor dem Plan", 0, false, false},
        {"vor dem Beiseitelegen", 1, false, true},
        {"zwischen den Umbenennungen", 2, false, true},
        {"nach dem Tausch", 3, false, true},
        {"beim Schreiben der Sicherheitskopie", -1, true, true},
        {"vor dem Entfernen des Plans", 4, false, true},
        {"beim Aufräumen", 5, false, false},
        {"gar nicht", -1, false, false},
    };
    const QString kopie = ablage.datei("kopie.dasi");
    for (const bool komplett : {true, false})
        for (const auto& f : faelle) {
            SCOPED_TRACE(std::string(f.moment) + (komplett ? " komplett" : " betrieb"));
            const bool abgebrochen = f.schritt >= 0 || f.beimSchreiben;
            // Any safety copy left by the previous case is removed, so its existence afterwards
            // reflects this run alone.
            QFile::remove(kopie);
            const tRuecksicherungsZiel ziel{d(), inst.bereich(), inst.mnr(), komplett, kopie};
            // The kill happens in a forked child, so the test process survives to check the
            // result.
            const pid_t kind = fork();
            if (kind == 0) {
                // The hook is given each step number of the swap and kills the child at the chosen
                // one.
                RuecksicherungsSchritt::Anmeldung haken([&f](int n) {
                    if (n == f.schritt)
                        raise(SIGKILL);
                });
                AbbruchBeimSchreiben abbruch;
                // The killing prompts are registered only for the case that dies while the safety
                // copy is written.
                std::optional<RueckfragenAnmeldung> anmeldung;
                if (f.beimSchreiben)
                    anmeldung.emplace(abbruch);
                QString fehler;
                _exit(SicherungZurueckspielen(ziel, datei, fehler, {}) ? 0 : 1);
            }
            int status = 0;
            waitpid(kind, &status, 0);
            // A case counts as aborted exactly when the child died by SIGKILL. Every other case
            // must exit normally with 0.
            EXPECT_EQ(abgebrochen, WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
            EXPECT_EQ(!abgebrochen, WIFEXITED(status) && WEXITSTATUS(status) == 0);
            const QString x = komplett ? BereichsVerzeichnis(d(), inst.bereich())
                                       : BetriebsVerzeichnis(d(), inst.bereich(), inst.mnr());
            // The prompts are counted before the completion run, so the difference shows whether
            // exactly one message was added.
            const int meldungen = int(fragen.texte().size());
            UnterbrocheneRuecksicherungenAbschliessen(d());
            EXPECT_EQ(int(fragen.texte().size()) - meldungen, f.nachgeholt ? 1 : 0);
            if (f.nachgeholt) {
                EXPECT_EQ(
                    fragen.letzterText(),
                    QStringLiteral("Eine unterbrochene Rücksicherung %1 wurde abgeschlossen.\r"
                                   "Es gilt der Datenbestand der zurückgeladenen "
                                   "Datensicherung.")
                        .arg(komplett ? QStringLiteral("des Betriebsbereichs \"Test\"")
                                      : QStringLiteral("des Betriebs 1000 im "
                                                       "Betriebsbereich \"Test\"")));
            }
            // Only a kill before the plan leaves the earlier "alt" and "neu". Every later kill,
            // and the uninterrupted run, ends with the backup's "alt".
            EXPECT_EQ(texte(), f.schritt == 0 ? QStringList({"alt", "neu"}) : QStringList({"alt"}));
            for (const QString& rest : {QStringLiteral("_TEMP"), QStringLiteral("_NEU_TEMP"),
                                        QStringLiteral(".ruecksicherung")})
                EXPECT_FALSE(QFileInfo::exists(x + rest)) << rest.toStdString();
            // Nothing is lost: what the restore replaced lies in its safety copy.
            EXPECT_EQ(QFileInfo::exists(kopie), f.schritt != 0);
            if (f.schritt != 0) {
                EXPECT_EQ(texteIn(kopie), QStringList({"alt", "neu"}));
                EXPECT_TRUE(SicherungPruefen(ArchivInhaltLesen(kopie).Namen, inst.bereich(),
                                             inst.mnr(), true));
            }
            {
                Datenbank db;
                db.oeffnen(DatenDateiname(d(), inst.bereich(), inst.mnr()), false);
                Abfrage pruefung(db, QStringLiteral("PRAGMA integrity_check"));
                ASSERT_TRUE(pruefung.naechste());
                EXPECT_EQ(pruefung.text(0), QStringLiteral("ok"));
            }
            QString fehler;
            // Restoring vorher brings the data back to "alt" and "neu" for the next case.
            ASSERT_TRUE(SicherungZurueckspielen(ziel, vorher, fehler, {})) << fehler.toStdString();
        }
}

// A failed restore whose previous databases cannot be opened again ends the program with the
// hotline's message instead of leaving every page without its database.
TEST_F(Sicherung, UnbrauchbarerAlterStandBeendetDasProgramm) {
    const QString datei = sichern();
    // The copy fails, and the business's file has been emptied in the meantime.
    RuecksicherungsKopie::Anmeldung kaputt([this](const QString&, const QString&) {
        QFile(DatenDateiname(d(), inst.bereich(), inst.mnr())).resize(0);
        return false;
    });
    // The single answer confirms the restore question.
    fragen.antworten = {Antwort::Ja};
    EXPECT_TRUE(RuecksicherungStarten(dm, datei, false));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Es ist ein Fehler beim Rücksichern der Datensicherung aufgetreten!\r"
                             "Das Programm muss beendet werden. Wenden Sie sich bitte an die "
                             "KIVO-Hotline."));
    // The business connection stays closed, and the message tells the user that the program has to
    // end.
    EXPECT_FALSE(daten().offen());
}

TEST_F(Sicherung, UeberschreibenNurNachFrageUndVermerkJeDatei) {
    const QString datei = sichern();
    // The file's bytes are read before the attempt, so that a refused overwrite can be shown to
    // leave it byte for byte the same.
    const QByteArray vorher = [&] {
        QFile f(datei);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    fragen.antworten = {Antwort::Nein};
    // With these flags the call asks before replacing an existing file. Answering Nein returns
    // false and changes nothing.
    EXPECT_FALSE(SicherungErstellen(dm, datei, false, true));
    EXPECT_TRUE(
        fragen.letzterText().startsWith(QStringLiteral("Die Sicherungsdatei \r\r") + datei));
    EXPECT_TRUE(fragen.letzterText().endsWith(
        QStringLiteral("besteht bereits. Möchten Sie diese erstzen?")));
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), vorher);

    // A new clock time marks the overwritten backup, so its log entry can be told apart.
    UhrFestsetzen(QDateTime(QDate(2024, 3, 21), QTime(9, 0)));
    fragen.antworten = {Antwort::Ja};
    EXPECT_TRUE(SicherungErstellen(dm, datei, false, true));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Datensicherung\rDatensicherung erfolgreich erstellt!"));
    sichern(QStringLiteral("zweite.dasi"));
    // The log lists the Bereich's backups newest first: zweite.dasi, then the overwritten file
    // with the clock time of its rewrite.
    const std::vector<tLetzteSicherung> liste =
        LetzteSicherungenLaden(dm.ADOConnection_Log, inst.bereich());
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0].SicherungsDatei, ablage.datei("zweite.dasi"));
    EXPECT_EQ(liste[1].SicherungsDatei, datei);
    EXPECT_EQ(liste[1].SicherungsDatum, QDateTime(QDate(2024, 3, 21), QTime(9, 0)));
}

TEST_F(Sicherung, FehlerBeimSchreibenLassenDieVorigeSicherungStehen) {
    const QString datei = sichern();
    const qint64 groesse = DateiGroesse(datei);
    // The fake prompts cancel the write. The old file keeps its size, and no other file is left in
    // the folder.
    fragen.abbrechen = true;
    EXPECT_FALSE(SicherungErstellen(dm, datei, true, false));
    EXPECT_EQ(DateiGroesse(datei), groesse);
    EXPECT_EQ(QDir(ablage.pfad()).entryList(QDir::Files), QStringList({"s.dasi"}));
    fragen.abbrechen = false;

    // The target's parent is a regular file, so the backup folder cannot be created.
    const QString keinOrdner = ablage.schreiben(QStringLiteral("datei"), "x");
    EXPECT_FALSE(SicherungErstellen(dm, keinOrdner + QStringLiteral("/s.dasi"), true, false));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Das Sicherungsverzeichnis konnte nicht erstellt werden!"));
}

TEST_F(Sicherung, AlterAusDerSicherungNichtAusDemDateidatum) {
    // alt is 31 days older than the fixture's day, and grenze exactly 30, which is still inside
    // the limit.
    UhrFestsetzen(QDateTime(QDate(2024, 2, 18), QTime(10, 0)));
    const QString alt = sichern(QStringLiteral("alt.dasi"));
    UhrFestsetzen(QDateTime(QDate(2024, 2, 19), QTime(10, 0)));
    const QString grenze = sichern(QStringLiteral("grenze.dasi"));
    UhrFestsetzen(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
    // A copy made today carries today's file date; the backup's own time still counts.
    for (const QString& datei : {alt, grenze}) {
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTime(), QFileDevice::FileModificationTime);
    }
    EXPECT_EQ(SicherungszeitpunktLesen(alt), QDateTime(QDate(2024, 2, 18), QTime(10, 0)));

    // For the old backup, a warning comes first and then the password prompt. A wrong entry
    // cancels the restore.
    fragen.eingaben = {QStringLiteral("falsch")};
    EXPECT_FALSE(RuecksicherungStarten(dm, alt, true));
    ASSERT_EQ(fragen.meldungen.size(), 2u);
    EXPECT_EQ(fragen.meldungen[1].text, QStringLiteral("Passwort:"));
    EXPECT_TRUE(fragen.meldungen[0].text.startsWith(
        QStringLiteral("Das Rückladen einer Datensicherung, die älter als 30 Tage ist")));

    fragen.meldungen.clear();
    // The backup exactly 30 days old gets only the confirmation question, and Nein cancels it.
    fragen.antworten = {Antwort::Nein};
    EXPECT_FALSE(RuecksicherungStarten(dm, grenze, true));
    ASSERT_EQ(fragen.meldungen.size(), 1u);
    EXPECT_EQ(fragen.meldungen[0].text,
              QStringLiteral("Möchten Sie die Datensicherung vom 19.02.2024 10:00:00 wirklich "
                             "einlesen?\rAlle vorhandenen Daten aller in diesem Betriebsbereich "
                             "befindlichen Betriebe werden überschrieben."));

    fragen.meldungen.clear();
    // Today's release code is accepted as the password, and Ja then confirms the restore.
    fragen.eingaben = {Freigabecode(QDate(2024, 3, 20))};
    fragen.antworten = {Antwort::Ja};
    EXPECT_TRUE(RuecksicherungStarten(dm, alt, false));
    EXPECT_TRUE(fragen.letzterText().startsWith(
        QStringLiteral("Die Datenrücksicherung wurde erfolgreich durchgeführt.")));
    // The message says where the previous data were saved first.
    const QFileInfo kopie(SicherheitskopieDateiname(dm.datenverzeichnis(), Sitzung().Bereich,
                                                    Sitzung().Optionen.DaSiVerzeichnisAuto));
    EXPECT_TRUE(kopie.isFile());
    EXPECT_TRUE(fragen.letzterText().contains(QStringLiteral("Sicherheitskopie \"") +
                                              kopie.fileName() + QStringLiteral("\" im Ordner \"") +
                                              QDir::toNativeSeparators(kopie.absolutePath())))
        << fragen.letzterText().toStdString();
}

} // namespace

namespace {

TEST_F(Sicherung, AutomatischeSicherungBeimAbmeldenJeWochentag) {
    tOptionen& o = Sitzung().Optionen;
    o.DaSiVerzeichnisAuto = ablage.datei("auto");
    // The fixture's day falls on a Wednesday, hence the Mi suffix in the file name.
    const QString mittwoch = ablage.datei("auto/AutoSicherung_Test_Mi.dasi");
    o.AutoSicherungBeimBeenden = false;
    // With the option off, logging off goes ahead (true) and no file is written.
    EXPECT_TRUE(AutoSicherungBeimAbmelden(dm));
    EXPECT_FALSE(QFile::exists(mittwoch));

    o.AutoSicherungBeimBeenden = true;
    o.AutoSicherungVorherNachfragen = true;
    const struct {
        Antwort antwort;
        bool weiter, datei;
    } faelle[] = {{Antwort::Abbrechen, false, false},
                  {Antwort::Nein, true, false},
                  {Antwort::Ja, true, true}};
    // Abbrechen stops the log-off, Nein lets it go ahead without a backup, and Ja writes the
    // weekday file.
    for (const auto& f : faelle) {
        fragen.antworten = {f.antwort};
        EXPECT_EQ(AutoSicherungBeimAbmelden(dm), f.weiter);
        EXPECT_EQ(QFile::exists(mittwoch), f.datei);
    }
    EXPECT_EQ(fragen.meldungen.front().text,
              QStringLiteral("Möchten Sie vor dem Beenden des Programms noch eine Datensicherung "
                             "erstellen?"));
    o.AutoSicherungVorherNachfragen = false;
    // A week later falls on the same weekday, so the same file is overwritten without a question
    // and carries the new time.
    UhrFestsetzen(QDateTime(QDate(2024, 3, 27), QTime(18, 0)));
    EXPECT_TRUE(AutoSicherungBeimAbmelden(dm));
    EXPECT_EQ(SicherungszeitpunktLesen(mittwoch), QDateTime(QDate(2024, 3, 27), QTime(18, 0)));
}

// The quick backup goes into the backup folder of the options, else the Bereich's default one;
// an old archiv.mdb is retired at exit only once that backup is written.
TEST_F(Sicherung, SchnellsicherungUndAltesArchivBeimAbmelden) {
    tOptionen& o = Sitzung().Optionen;
    o.DaSiVerzeichnis = ablage.datei("hand");
    ASSERT_TRUE(QuickSicherungErstellen(dm));
    // The explicit folder option receives the quick backup under a fixed name containing the
    // Bereich.
    EXPECT_TRUE(QFile::exists(ablage.datei("hand/AutoSicherung_QuickDaSi_Test.dasi")));
    // With the option cleared, the Bereich's default backup folder is used instead.
    o.DaSiVerzeichnis.clear();
    const QString standard = QDir(SicherungsDateiname(d(), inst.bereich()))
                                 .filePath(QStringLiteral("AutoSicherung_QuickDaSi_Test.dasi"));
    const QString altarchiv =
        QDir(BereichsVerzeichnis(d(), inst.bereich())).filePath(QStringLiteral("archiv.mdb"));
    // Without an archiv.mdb there is nothing to retire, so no backup is written and log-off goes
    // ahead.
    EXPECT_TRUE(AltarchivBeimAbmeldenAbloesen(dm));
    EXPECT_FALSE(QFile::exists(standard));
    QFile alt(altarchiv);
    // An empty archiv.mdb is enough to trigger the backup, and the old archive is removed only
    // after the backup exists.
    ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
    alt.close();
    EXPECT_TRUE(AltarchivBeimAbmeldenAbloesen(dm));
    EXPECT_TRUE(QFile::exists(standard));
    EXPECT_FALSE(QFile::exists(altarchiv));
}

} // namespace

namespace {

// A backup or restore killed at any moment leaves the Bereich usable, holding either the state
// before it or the backup's, and the previous backup file whole.
TEST_F(Sicherung, AbgeschosseneSicherungUndRuecksicherungLassenBrauchbareDaten) {
    erfassung(QStringLiteral("alt"));
    const QString datei = sichern();
    erfassung(QStringLiteral("neu"));
    dm.DatenbankenTrennen();
    BereichFreigeben();
    // The fixed seed repeats the same kill delays on every run.
    QRandomGenerator zufall(4711);
    for (int i = 0; i < 8; ++i) {
        // Even rounds restore and odd rounds back up, so each kind is killed four times.
        const QString befehl =
            i % 2 ? QStringLiteral("sicherung") : QStringLiteral("ruecksicherung");
        QProcess p;
        p.start(QStringLiteral(KIVO_BUILD_DIR "/kivo-admin"),
                {befehl, d(), inst.bereich(), inst.benutzer(), datei});
        // The password goes in on standard input, and closing the channel ends that input.
        p.write("geheim\n");
        p.closeWriteChannel();
        ASSERT_TRUE(p.waitForStarted());
        // bounded excludes its upper limit, so each process is killed after 20 to 1999 ms.
        QThread::msleep(zufall.bounded(20, 2000));
        p.kill();
        p.waitForFinished();
        SCOPED_TRACE(befehl.toStdString() + " " + std::to_string(i));
        UnterbrocheneRuecksicherungenAbschliessen(d());
        const QStringList t = texte();
        // Either the backup's state or the state before it is accepted, never anything between
        // them.
        EXPECT_TRUE(t == QStringList({"alt"}) || t == QStringList({"alt", "neu"}))
            << t.join(u',').toStdString();
        Datenbank db;
        db.oeffnen(DatenDateiname(d(), inst.bereich(), inst.mnr()), false);
        Abfrage pruefung(db, QStringLiteral("PRAGMA integrity_check"));
        ASSERT_TRUE(pruefung.naechste());
        EXPECT_EQ(pruefung.text(0), QStringLiteral("ok"));
        // Killed backups write to the same file the restores read, so that file must still open as
        // a whole archive.
        EXPECT_TRUE(ArchivInhaltLesen(datei).Ergebnis.ok());
    }
}

} // namespace
