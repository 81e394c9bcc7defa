/*
 * Tests the single-instance lock and ProgrammStarten. ProgrammStarten takes the program's file
 * path, an EinzelInstanz, a login step, a main-window step and optionally a step for interrupted
 * work, and returns the exit code. Lock tests use a forked child because the lock is contested
 * between processes. The child reports back through a pipe or its exit status, since its gtest
 * expectations never reach the parent. Login and main window are stubs, so the tests see only the
 * start sequence, its messages and its return value.
 */
#include "EinzelInstanz.h"
#include "Arbeitsordner.h"
#include "DataModule.h"
#include "FakeRueckfragen.h"
#include "Programmstart.h"
#include "Sitzung.h"
#include "TestVerzeichnis.h"

#include <QFileInfo>
#include <gtest/gtest.h>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The login itself is tested with its dialog; here it is cancelled.
bool abgebrochen(TDataModule1&) {
    // A cancelled login lets ProgrammStarten return 0, as the tests below expect.
    return false;
}

// Without a login there is no main window.
int keinFenster(TDataModule1&) {
    ADD_FAILURE() << "main window after a cancelled login";
    return 1;
}

// A second process that takes the lock, reports through a pipe and waits to be killed.
pid_t sperrendesKind(const QString& verzeichnis, bool& erworben) {
    int rohr[2];
    // Returns -1 if no pipe can be made. If fork fails, the parent reads end-of-file, erworben
    // stays false and -1 is returned as well.
    if (pipe(rohr) != 0)
        return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        close(rohr[0]);
        EinzelInstanz instanz(verzeichnis);
        const char ergebnis = instanz.erwerben() ? '1' : '0';
        // _exit rather than exit keeps the child from running the exit handlers and static
        // destructors of its copy of the test program.
        if (write(rohr[1], &ergebnis, 1) != 1)
            _exit(2);
        // The child keeps holding the lock until the parent's SIGKILL.
        pause();
        _exit(0);
    }
    close(rohr[1]);
    char ergebnis = '0';
    erworben = read(rohr[0], &ergebnis, 1) == 1 && ergebnis == '1';
    close(rohr[0]);
    return pid;
}

TEST(EinzelInstanz, ZweiterProzessWirdAbgewiesenVerwaisteSperreNicht) {
    TestVerzeichnis dir;
    bool erworben = false;
    const pid_t kind = sperrendesKind(dir.pfad(), erworben);
    ASSERT_GT(kind, 0);
    ASSERT_TRUE(erworben);

    {
        // The scope destroys the second instance before the child dies, so its failed attempt
        // holds nothing during the crash check.
        EinzelInstanz zweite(dir.pfad());
        EXPECT_FALSE(zweite.erwerben());
    }

    // A crash leaves the lock file behind; it must not block the next start.
    kill(kind, SIGKILL);
    waitpid(kind, nullptr, 0);
    EinzelInstanz nachAbsturz(dir.pfad());
    EXPECT_TRUE(nachAbsturz.erwerben());
}

TEST(Programmstart, ZweiterStartZeigtDenHinweisUndEndet) {
    TestVerzeichnis dir;
    EinzelInstanz erste(dir.pfad());
    ASSERT_TRUE(erste.erwerben());
    bool erworben = true;
    const pid_t kind = fork();
    if (kind == 0) {
        FakeRueckfragen fragen;
        EinzelInstanz zweite(dir.pfad());
        const int rc =
            ProgrammStarten(dir.datei(QStringLiteral("kivo")), zweite, abgebrochen, keinFenster);
        // The child passes only if the start returned 0 and showed exactly the one hint. Its exit
        // status carries that result to the parent.
        _exit(rc == 0 && fragen.texte() ==
                             QStringList{QStringLiteral("KIVO-Online ist bereits gestartet!")}
                  ? 0
                  : 1);
    }
    int status = 0;
    waitpid(kind, &status, 0);
    erworben = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    EXPECT_TRUE(erworben);
}

TEST(Programmstart, UnbrauchbaresDatenverzeichnisGibtEineKlareMeldung) {
    TestVerzeichnis dir;
    // A kivo.ini beside the program file redirects the data directory. A path that does not exist
    // ends the start with 1 and one error whose two lines are joined by a carriage return.
    dir.schreiben(QStringLiteral("kivo.ini"), "[System]\nKIVO-Verzeichnis=/gibt/es/nicht\n");
    FakeRueckfragen fragen;
    EinzelInstanz instanz(dir.pfad());
    EXPECT_EQ(ProgrammStarten(dir.datei(QStringLiteral("kivo")), instanz, abgebrochen, keinFenster),
              1);
    ASSERT_EQ(fragen.meldungen.size(), 1u);
    EXPECT_EQ(fragen.meldungen[0].art, Meldungsart::Fehler);
    EXPECT_EQ(fragen.meldungen[0].text,
              QStringLiteral("Das Datenverzeichnis \"/gibt/es/nicht\" existiert nicht.\r"
                             "KIVO-Online wird beendet."));
}

TEST(Programmstart, LiestDieSchalterDesDatenverzeichnisses) {
    TestVerzeichnis dir;
    dir.schreiben(QStringLiteral("optionen.ini"), "[System]\nOnline=1\n");
    FakeRueckfragen fragen;
    EinzelInstanz instanz(dir.pfad());
    EXPECT_EQ(ProgrammStarten(dir.datei(QStringLiteral("kivo")), instanz, abgebrochen, keinFenster),
              0);
    // Without a kivo.ini the program's own directory becomes the data directory, stored with a
    // trailing slash, and the optionen.ini there sets Online.
    EXPECT_EQ(Sitzung().Datenverzeichnis, dir.pfad() + u'/');
    EXPECT_TRUE(Sitzung().Optionen.Online);
}

// Before the login the start clears what killed processes left in the data directory's TEMP and
// lets the subsystems finish their interrupted work.
TEST(Programmstart, RaeumtVorDerAnmeldungAuf) {
    TestVerzeichnis dir;
    dir.schreiben(QStringLiteral("TEMP/kivo-arbeit-tot/schnappschuss"), "alt");
    dir.schreiben(QStringLiteral("TEMP/sicherung-abc123/1"), "alt");
    FakeRueckfragen fragen;
    EinzelInstanz instanz(dir.pfad());
    QString nachgeholt;
    EXPECT_EQ(ProgrammStarten(
                  dir.datei(QStringLiteral("kivo")), instanz,
                  [&](TDataModule1&) {
                      // The step for interrupted work must already have run when the login is
                      // reached.
                      EXPECT_FALSE(nachgeholt.isEmpty());
                      return false;
                  },
                  keinFenster, [&](const QString& d) { nachgeholt = d; }),
              0);
    EXPECT_EQ(nachgeholt, dir.pfad() + u'/');
    EXPECT_FALSE(QFileInfo::exists(dir.datei(QStringLiteral("TEMP/kivo-arbeit-tot"))));
    EXPECT_FALSE(QFileInfo::exists(dir.datei(QStringLiteral("TEMP/sicherung-abc123"))));
    EXPECT_TRUE(Arbeitsordner().startsWith(dir.datei(QStringLiteral("TEMP/"))));
    // Resets the work-folder base that the start set under TEMP.
    ArbeitsordnerBasisSetzen({});
}

TEST(Programmstart, NachDerAnmeldungLaeuftDasHauptfensterBisZumEnde) {
    TestVerzeichnis dir;
    FakeRueckfragen fragen;
    EinzelInstanz instanz(dir.pfad());
    int fenster = 0;
    const auto hauptfenster = [&fenster](TDataModule1&) {
        ++fenster;
        return 7;
    };
    EXPECT_EQ(ProgrammStarten(
                  dir.datei(QStringLiteral("kivo")), instanz, [](TDataModule1&) { return true; },
                  hauptfenster),
              7);
    // The main-window step runs once, and its return value 7 becomes the program's exit code.
    EXPECT_EQ(fenster, 1);
    EXPECT_TRUE(fragen.texte().isEmpty());
}

} // namespace
