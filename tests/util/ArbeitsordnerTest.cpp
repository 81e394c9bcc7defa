#include "Arbeitsordner.h"
#include "TestVerzeichnis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A child process that takes its folder below basis, says which, and then either is killed
// at once or lives until the parent closes the pipe.
struct Kind {
    pid_t pid = -1;
    int weiter = -1;
    QString ordner;

    Kind(const QString& basis, bool abschiessen) {
        int bericht[2];
        int warten[2];
        EXPECT_EQ(pipe(bericht), 0);
        EXPECT_EQ(pipe(warten), 0);
        pid = fork();
        if (pid == 0) {
            ::close(bericht[0]);
            ::close(warten[1]);
            ArbeitsordnerBasisSetzen(basis);
            const QByteArray o = QFile::encodeName(Arbeitsordner());
            QFile rest(o + "/schnappschuss");
            rest.open(QIODevice::WriteOnly);
            rest.write("daten");
            rest.close();
            (void)!write(bericht[1], o.constData(), size_t(o.size()));
            ::close(bericht[1]);
            if (abschiessen)
                raise(SIGKILL);
            char c;
            (void)!read(warten[0], &c, 1);
            _exit(0);
        }
        ::close(bericht[1]);
        ::close(warten[0]);
        weiter = warten[1];
        char puffer[4096];
        const ssize_t n = read(bericht[0], puffer, sizeof puffer);
        ::close(bericht[0]);
        ordner = QFile::decodeName(QByteArray(puffer, n > 0 ? int(n) : 0));
        if (abschiessen)
            beenden();
    }
    void beenden() {
        if (weiter >= 0)
            ::close(weiter);
        weiter = -1;
        int status = 0;
        waitpid(pid, &status, 0);
    }
};

// What killed processes left goes at the next start, with the leftovers of older versions;
// the folders of running processes and the program's own stay, as does anything else.
TEST(Arbeitsordner, VerwaisteGehenLaufendeBleiben) {
    TestVerzeichnis dir;
    const QString basis = dir.datei("TEMP");
    Kind tot(basis, true);
    Kind lebt(basis, false);
    ASSERT_FALSE(tot.ordner.isEmpty());
    ASSERT_FALSE(lebt.ordner.isEmpty());
    ASSERT_TRUE(QFileInfo::exists(tot.ordner + QStringLiteral("/schnappschuss")));
    dir.schreiben("TEMP/sicherung-abc123/1", "alt");
    dir.schreiben("TEMP/fremd", "bleibt");
    ArbeitsordnerBasisSetzen(basis);
    const QString eigener = Arbeitsordner();
    ASSERT_TRUE(eigener.startsWith(basis));

    VerwaisteArbeitsordnerEntfernen(basis, {QStringLiteral("sicherung-*")});
    EXPECT_FALSE(QFileInfo::exists(tot.ordner));
    EXPECT_FALSE(QFileInfo::exists(tot.ordner + QStringLiteral(".sperre")));
    EXPECT_TRUE(QFileInfo::exists(lebt.ordner + QStringLiteral("/schnappschuss")));
    EXPECT_TRUE(QFileInfo(eigener).isDir());
    EXPECT_FALSE(QFileInfo::exists(dir.datei("TEMP/sicherung-abc123")));
    EXPECT_TRUE(QFileInfo::exists(dir.datei("TEMP/fremd")));

    // A process that ends without tidying up (as _exit does) holds its folder no longer.
    lebt.beenden();
    VerwaisteArbeitsordnerEntfernen(basis);
    EXPECT_FALSE(QFileInfo::exists(lebt.ordner));
    EXPECT_TRUE(QFileInfo(eigener).isDir());
    EXPECT_EQ(Arbeitsordner(), eigener);
    ArbeitsordnerBasisSetzen({});
}

} // namespace
