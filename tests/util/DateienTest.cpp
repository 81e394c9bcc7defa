/*
 * Tests the file helpers: path strings, date and size, directory creation, and copying and writing
 * that leave the target untouched on failure. It also covers the Linux trash and opening with the
 * system program. Each test works in its own TestVerzeichnis. Umgebung points environment
 * variables into it for a test and restores them afterwards. The Unix size-limit test makes a copy
 * fail partway.
 */
#include "Dateien.h"
#include "QtAusgabe.h"
#include "TestVerzeichnis.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <gtest/gtest.h>

#ifdef Q_OS_UNIX
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

// A missing or unreadable file reads as empty, which the polling loop below relies on.
QByteArray Inhalt(const QString& datei) {
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void DateiZeitSetzen(const QString& datei, const QDateTime& zeit) {
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // A fatal assertion here only returns from this helper; the calling test goes on.
    ASSERT_TRUE(f.setFileTime(zeit, QFileDevice::FileModificationTime));
}

// Sets an environment variable for the life of the object.
class Umgebung {
public:
    // vorher and hatteWert are read before qputenv changes the value. This lets the destructor
    // tell a variable that was set to empty from one that was unset. Only the name pointer is
    // kept, so it must outlive the object, as string literals do.
    Umgebung(const char* name, const QByteArray& wert)
        : name(name), vorher(qgetenv(name)), hatteWert(qEnvironmentVariableIsSet(name)) {
        qputenv(name, wert);
    }
    ~Umgebung() {
        if (hatteWert)
            qputenv(name, vorher);
        else
            qunsetenv(name);
    }

private:
    const char* name;
    QByteArray vorher;
    bool hatteWert;
};

const QDateTime festeZeit(QDate(2021, 6, 15), QTime(10, 30, 0));

} // namespace

TEST(DateienTest, MitTrenner) {
    const struct {
        QString ein, aus;
    } faelle[] = {{"", ""}, {"/a", "/a/"}, {"/a/", "/a/"}, {"C:/x", "C:/x/"}, {"/", "/"}};
    for (const auto& f : faelle)
        EXPECT_EQ(MitTrenner(f.ein), f.aus);
}

TEST(DateienTest, OhneEndung) {
    const struct {
        QString ein, aus;
    } faelle[] = {
        {"a.txt", "a"},
        {"/p/a.tar.gz", "/p/a.tar"},
        {"/p.d/datei", "/p.d/datei"},
        {"C:\\p.d\\datei", "C:\\p.d\\datei"},
        {".profil", ".profil"},
        {"/x/.profil", "/x/.profil"},
        {"/x/.profil.bak", "/x/.profil"},
        {"datei", "datei"},
        {"a.", "a"},
    };
    // Only the last dot in the last path component counts, with backslash also taken as a
    // separator. A leading dot is part of the name, and a trailing dot alone is dropped.
    for (const auto& f : faelle)
        EXPECT_EQ(OhneEndung(f.ein), f.aus);
}

TEST(DateienTest, DatumUndGroesse) {
    TestVerzeichnis tv;
    const QString datei = tv.schreiben("a.txt", "12345");
    DateiZeitSetzen(datei, festeZeit);
    EXPECT_EQ(DateiDatum(datei), festeZeit);
    EXPECT_EQ(DateiGroesse(datei), 5);
    EXPECT_FALSE(DateiDatum(tv.datei("fehlt")).isValid());
    EXPECT_EQ(DateiGroesse(tv.datei("fehlt")), -1);
    // Both a missing file and a directory report size -1.
    EXPECT_EQ(DateiGroesse(tv.pfad()), -1);
}

TEST(DateienTest, VerzeichnisErstellenMitEltern) {
    TestVerzeichnis tv;
    const QString tief = tv.datei("a/b/c");
    EXPECT_TRUE(VerzeichnisErstellen(tief));
    EXPECT_TRUE(QFileInfo(tief).isDir());
    // An existing directory counts as success; an empty path or a path below a file fails.
    EXPECT_TRUE(VerzeichnisErstellen(tief));
    EXPECT_FALSE(VerzeichnisErstellen(""));
    EXPECT_FALSE(VerzeichnisErstellen(tv.schreiben("datei", "x") + "/unter"));
}

TEST(DateienTest, KopierenNeu) {
    TestVerzeichnis tv;
    const QString von = tv.schreiben("quelle.txt", "Inhalt");
    DateiZeitSetzen(von, festeZeit);
    const QString nach = tv.datei("neu/unter/ziel.txt");
    // Missing parent folders are created and the modification time is kept. The target folder then
    // holds only ziel.txt, with no temporary files.
    ASSERT_TRUE(DateiKopieren(von, nach, false));
    EXPECT_EQ(Inhalt(nach), "Inhalt");
    EXPECT_EQ(DateiDatum(nach), festeZeit);
    EXPECT_EQ(QDir(tv.datei("neu/unter")).entryList(QDir::Files), QStringList{"ziel.txt"});
    EXPECT_FALSE(DateiKopieren(tv.datei("fehlt"), tv.datei("nie.txt"), true));
    EXPECT_FALSE(QFileInfo::exists(tv.datei("nie.txt")));
    // A failed copy creates nothing, and a directory is not accepted as a source.
    EXPECT_FALSE(DateiKopieren(tv.pfad(), tv.datei("ordner.txt"), true));
}

TEST(DateienTest, SchreibenErsetztZielNurWennAllesGeschriebenIst) {
    TestVerzeichnis tv;
    const QString neu = tv.datei("neu/unter/datei.txt");
    // The callback's return value decides success, and missing parent folders are created.
    EXPECT_TRUE(DateiSchreiben(neu, [](QIODevice& d) { return d.write("Inhalt") == 6; }));
    EXPECT_EQ(Inhalt(neu), "Inhalt");

    const QString alt = tv.schreiben("alt.txt", "alt");
    EXPECT_FALSE(DateiSchreiben(alt, [](QIODevice& d) {
        d.write("halb");
        return false;
    }));
    EXPECT_FALSE(DateiSchreiben(tv.datei("nie.txt"), [](QIODevice&) { return false; }));
    // After a failed callback the old content stays, and no partial or temporary file is left
    // beside it.
    EXPECT_EQ(Inhalt(alt), "alt");
    EXPECT_EQ(QDir(tv.pfad()).entryList(QDir::Files), QStringList{"alt.txt"});
}

TEST(DateienTest, KopierenUeberschreibtNurWennErlaubt) {
    TestVerzeichnis tv;
    const QString von = tv.schreiben("quelle.txt", "neu");
    const QString nach = tv.schreiben("ziel.txt", "alt");
    // Only with the third argument true may an existing target be replaced.
    EXPECT_FALSE(DateiKopieren(von, nach, false));
    EXPECT_EQ(Inhalt(nach), "alt");
    EXPECT_TRUE(DateiKopieren(von, nach, true));
    EXPECT_EQ(Inhalt(nach), "neu");
    EXPECT_EQ(QDir(tv.pfad()).entryList(QDir::Files), (QStringList{"quelle.txt", "ziel.txt"}));
}

#ifdef Q_OS_UNIX
// A file size limit makes the copy fail halfway through, as a full disk would.
TEST(DateienTest, AbgebrochenesKopierenLaesstZielUnberuehrt) {
    TestVerzeichnis tv;
    // A 3 MiB source meets a 1 MiB limit, so writing fails partway.
    const QString von = tv.schreiben("gross.bin", QByteArray(3 << 20, 'x'));
    const QString nach = tv.schreiben("ziel.bin", "alt");

    rlimit vorher{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &vorher), 0);
    rlimit grenze = vorher;
    grenze.rlim_cur = 1 << 20;
    // Going over RLIMIT_FSIZE sends SIGXFSZ, whose default action ends the process. Ignored, the
    // write just fails with EFBIG.
    const auto signalVorher = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &grenze), 0);
    const bool kopiert = DateiKopieren(von, nach, true);
    // The limit and signal handling are restored before the checks, so a failed expectation leaves
    // them as they were.
    setrlimit(RLIMIT_FSIZE, &vorher);
    std::signal(SIGXFSZ, signalVorher);

    EXPECT_FALSE(kopiert);
    EXPECT_EQ(Inhalt(nach), "alt");
    EXPECT_EQ(QDir(tv.pfad()).entryList(QDir::Files), (QStringList{"gross.bin", "ziel.bin"}));
}
#endif

#ifdef Q_OS_LINUX
TEST(DateienTest, PapierkorbNimmtDateiAuf) {
    TestVerzeichnis tv;
    // With HOME and XDG_DATA_HOME inside the test folder, the trash lands in daten/Trash/files.
    const Umgebung home("HOME", tv.pfad().toLocal8Bit());
    const Umgebung daten("XDG_DATA_HOME", tv.datei("daten").toLocal8Bit());
    const QString datei = tv.schreiben("weg.txt", "x");
    EXPECT_TRUE(InPapierkorb(datei));
    EXPECT_FALSE(QFileInfo::exists(datei));
    EXPECT_EQ(QDir(tv.datei("daten/Trash/files")).entryList(QDir::Files).size(), 1);
    // The second call fails because the file is already gone.
    EXPECT_FALSE(InPapierkorb(datei));
}

// A stand-in for xdg-open records what it was asked to open.
TEST(DateienTest, MitSystemOeffnenUebergibtZielUnveraendert) {
    TestVerzeichnis tv;
    const QString protokoll = tv.datei("geoeffnet");
    const QString programm =
        tv.schreiben("bin/xdg-open", "#!/bin/sh\nprintf '%s' \"$1\" > \"${0%/*}/../geoeffnet\"\n");
    QFile::setPermissions(programm, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // PATH holds only that bin folder, so the script is found instead of any xdg-open on the
    // system.
    const Umgebung pfad("PATH", tv.datei("bin").toLocal8Bit());

    // Spaces, "?" and "&" must reach the program as one unchanged argument.
    const QString ziel = "mailto:a@b.de?subject=Rechnung 12&body=Guten Tag";
    ASSERT_TRUE(MitSystemOeffnen(ziel));
    QElapsedTimer uhr;
    uhr.start();
    // The call may return before the script has run, so the loop polls in 20 ms steps for up to 5
    // seconds.
    while (Inhalt(protokoll).isEmpty() && uhr.elapsed() < 5000)
        QThread::msleep(20);
    EXPECT_EQ(QString::fromUtf8(Inhalt(protokoll)), ziel);
    EXPECT_FALSE(MitSystemOeffnen(""));
}

TEST(DateienTest, MitSystemOeffnenOhneProgramm) {
    TestVerzeichnis tv;
    // No program named xdg-open exists on this PATH, so opening fails.
    const Umgebung pfad("PATH", tv.pfad().toLocal8Bit());
    EXPECT_FALSE(MitSystemOeffnen("/tmp"));
}
#endif

TEST(DateienTest, GroesseInKb) {
    const struct {
        qint64 bytes;
        QString text;
    } faelle[] = {
        {0, "0,00 kb"},
        {512, "0,50 kb"},
        {1023, "1,00 kb"},
        {1024, "1,00 kb"},
        {1536000, "1.500,00 kb"},
        {1048576, "1.024,00 kb"},
        {1073741824, "1.048.576,00 kb"},
    };
    // Bytes are divided by 1024 and shown with two decimals in German grouping, so 1023 bytes,
    // about 0.999 kb, shows as "1,00 kb".
    for (const auto& f : faelle)
        EXPECT_EQ(GroesseInKb(f.bytes), f.text) << f.bytes;
}
