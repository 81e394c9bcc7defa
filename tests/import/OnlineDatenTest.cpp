/*
 * Tests fetching import packages from a loopback FTP server into a local import folder. The
 * fixture gives each test a server root and a local root. It builds packages in the business's
 * remote folder, either through the archive layer or directly with libzip, and lists both sides
 * including hidden entries. OnlineDatenHolen reports whether it connected and how many files were
 * listed, fetched and failed; OnlineAbrufText turns that into a message, which is empty when
 * nothing failed. Packages must leave the server only after they are unpacked, and bad packages
 * must stay there.
 */
#include "OnlineDaten.h"
#include "Archiv.h"
#include "FakeRueckfragen.h"
#include "TestVerzeichnis.h"
#include "Testserver.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

QByteArray inhalt(const QString& datei) {
    QFile f(datei);
    // A missing or unreadable file gives an empty array, which then fails the content comparison.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(OnlineName, NurSchlichteDateinamen) {
    const struct {
        const char* name;
        bool zulaessig;
    } faelle[] = {
        {"paket.import", true},     {"Paket 2024.IMPORT", true}, {"", false},
        {"../paket.import", false}, {"a/b.import", false},       {"a\\b.import", false},
        {"C:paket.import", false},  {".paket.import", false},    {"pa\nket.import", false}};
    // An upper-case extension and a space are allowed. Empty names, either path separator, a drive
    // prefix, a leading dot and a line break are not.
    for (const auto& f : faelle)
        EXPECT_EQ(OnlineNameZulaessig(QString::fromUtf8(f.name)), f.zulaessig) << f.name;
}

// The business's folder on a loopback server and its import folder here.
class OnlineDaten : public ::testing::Test {
protected:
    TestVerzeichnis server;
    TestVerzeichnis lokal;
    FakeRueckfragen benutzer;
    // The tests expect this folder to be daten/1000/import/ below the server root, which is where
    // entfernt looks.
    const QString ordner = OnlineAbrufordner(QStringLiteral("/daten/"), QStringLiteral("1000"));

    QString importverzeichnis() const { return lokal.datei(QStringLiteral("import")); }
    QString entfernt(const QString& name = {}) const {
        return server.datei(QStringLiteral("daten/1000/import/") + name);
    }
    // Hidden entries are included so that dot-files left on either side are not missed.
    QStringList entfernteDateien() const {
        return QDir(entfernt()).entryList(QDir::Files | QDir::Hidden);
    }
    // QDir::Name sorts case-sensitively, so upper-case names come before lower-case ones in the
    // expected lists.
    QStringList lokaleEintraege() const {
        return QDir(importverzeichnis())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    // The account kanzlei with password geheim must match what zugang sends; tls names a
    // certificate file for FTPS.
    Testserver starten(const QString& tls = {}) {
        return Testserver::Ftp(server.pfad(), QStringLiteral("kanzlei"), QStringLiteral("geheim"),
                               {}, tls);
    }
    tFtpZugang zugang(const Testserver& s, const QString& schema = QStringLiteral("ftp")) const {
        tFtpZugang z;
        z.url = s.url(schema);
        z.benutzer = QStringLiteral("kanzlei");
        z.passwort = QStringLiteral("geheim");
        z.zeit = {2000, 5000, 20000};
        return z;
    }

    // A package on the server as the firm packs it: the files with their names inside.
    void paket(const QString& name, const std::vector<std::pair<QString, QByteArray>>& dateien) {
        TestVerzeichnis quelle;
        std::vector<tArchivEintrag> eintraege;
        // Each member is first written into a temporary folder and archived from there under its
        // own name, which may include a subfolder.
        for (const auto& [mitglied, bytes] : dateien)
            eintraege.push_back({mitglied, quelle.schreiben(mitglied, bytes)});
        // The remote folder may not exist yet, so it is made before the archive is written into
        // it.
        ASSERT_TRUE(QDir().mkpath(entfernt()));
        ASSERT_TRUE(ArchivErstellen(entfernt(name), eintraege, {}).ok());
    }
    // A package whose member names the archive layer itself would never write.
    void fremdesPaket(const QString& name, const char* mitglied) {
        ASSERT_TRUE(QDir().mkpath(entfernt()));
        int code = 0;
        // libzip takes the member name as given, so names the archive layer would refuse can be
        // tested.
        zip_t* za = zip_open(QFile::encodeName(entfernt(name)).constData(), ZIP_CREATE, &code);
        ASSERT_TRUE(za);
        static const char bytes[] = "boese";
        // zip_source_buffer is told not to free the bytes, and they are read only at zip_close, so
        // the buffer is static to outlive that call. sizeof - 1 leaves out the terminating zero.
        zip_file_add(za, mitglied, zip_source_buffer(za, bytes, sizeof bytes - 1, 0), 0);
        ASSERT_EQ(zip_close(za), 0);
    }
};

// Two packages and another file: both packages are unpacked and taken away, the other file
// stays; a leftover package of the same name here does not spoil the new one, and what a
// fetch cut off left behind goes.
TEST_F(OnlineDaten, PaketeWerdenEntpacktUndErstDannAufDemServerGeloescht) {
    paket(QStringLiteral("maerz.import"), {{QStringLiteral("EXTF_Maerz.csv"), "maerz"}});
    paket(QStringLiteral("APRIL.IMPORT"),
          {{QStringLiteral("april.sta"), "april"}, {QStringLiteral("belege/liste.txt"), "liste"}});
    QFile(entfernt(QStringLiteral("lies.mich"))).open(QIODevice::WriteOnly);
    lokal.schreiben(QStringLiteral("import/maerz.import"), "alte halbe Bytes");
    lokal.schreiben(QStringLiteral("import/.abruf-Ab12Cd/maerz.import"), "abgebrochen");
    Testserver s = starten();
    const tAbrufErgebnis e = OnlineDatenHolen(zugang(s), ordner, importverzeichnis());
    EXPECT_TRUE(e.Verbunden);
    // lies.mich is listed along with the two packages but is not fetched; the extension matches in
    // either case.
    EXPECT_EQ(e.Gelistet, 3);
    EXPECT_EQ(e.Abgeholt, 2);
    EXPECT_EQ(e.Fehlgeschlagen, 0);
    EXPECT_TRUE(OnlineAbrufText(e).isEmpty()) << OnlineAbrufText(e).toStdString();
    EXPECT_EQ(entfernteDateien(), QStringList{QStringLiteral("lies.mich")});
    EXPECT_EQ(inhalt(QDir(importverzeichnis()).filePath(QStringLiteral("EXTF_Maerz.csv"))),
              "maerz");
    EXPECT_EQ(inhalt(QDir(importverzeichnis()).filePath(QStringLiteral("belege/liste.txt"))),
              "liste");
    // The hidden .abruf- folder left by a cut-off fetch is gone, while the older local
    // maerz.import remains beside the unpacked files.
    EXPECT_EQ(lokaleEintraege(),
              QStringList({QStringLiteral("EXTF_Maerz.csv"), QStringLiteral("april.sta"),
                           QStringLiteral("belege"), QStringLiteral("maerz.import")}));
    // ImportdateienLaden offers only april.sta and EXTF_Maerz.csv, leaving out the folder and the
    // local maerz.import, and uses its own order. Groesse is the 5 bytes of "maerz".
    const std::vector<tImportdatei> liste = ImportdateienLaden(importverzeichnis());
    ASSERT_EQ(liste.size(), 2u);
    EXPECT_EQ(liste[0].Name, QStringLiteral("april.sta"));
    EXPECT_EQ(liste[1].Name, QStringLiteral("EXTF_Maerz.csv"));
    EXPECT_EQ(liste[1].Groesse, 5);
}

// Packages that cannot be unpacked safely stay on the server and leave nothing here.
TEST_F(OnlineDaten, BeschaedigteUndFeindlichePaketeBleibenAufDemServer) {
    paket(QStringLiteral("gut.import"), {{QStringLiteral("gut.csv"), "gut"}});
    QFile kaputt(entfernt(QStringLiteral("kaputt.import")));
    ASSERT_TRUE(kaputt.open(QIODevice::WriteOnly));
    kaputt.write("kein zip");
    kaputt.close();
    lokal.schreiben(QStringLiteral("x"), {});
    fremdesPaket(QStringLiteral("schlitz.import"), "../../boese.txt");
    Testserver s = starten();
    const tAbrufErgebnis e = OnlineDatenHolen(zugang(s), ordner, importverzeichnis());
    // Three files are listed: one good package, one file that is not a zip, and one with a member
    // name leading out of the folder.
    EXPECT_EQ(e.Gelistet, 3);
    EXPECT_EQ(e.Abgeholt, 1);
    EXPECT_EQ(e.Fehlgeschlagen, 2);
    EXPECT_TRUE(OnlineAbrufText(e).startsWith(u"2 von 3 Dateien konnten nicht abgeholt werden!"));
    EXPECT_TRUE(OnlineAbrufText(e).contains(u"beim Entpacken der Datei \"schlitz.import\""));
    EXPECT_EQ(entfernteDateien(),
              QStringList({QStringLiteral("kaputt.import"), QStringLiteral("schlitz.import")}));
    // The good package's file is the only entry here; nothing of the failed packages is left
    // behind.
    EXPECT_EQ(lokaleEintraege(), QStringList{QStringLiteral("gut.csv")});
    // Checks that the member "../../boese.txt" was not written at the local root or the server
    // root.
    EXPECT_FALSE(QFile::exists(lokal.datei(QStringLiteral("boese.txt"))));
    EXPECT_FALSE(QFile::exists(server.datei(QStringLiteral("boese.txt"))));
}

// A folder the firm has not made yet is made; a server that is down fetches nothing and the
// files already here stay to choose from.
TEST_F(OnlineDaten, FehlenderOrdnerUndKeineVerbindung) {
    {
        Testserver s = starten();
        // With no remote folder yet, the fetch still connects, lists nothing and leaves the folder
        // made.
        const tAbrufErgebnis e = OnlineDatenHolen(zugang(s), ordner, importverzeichnis());
        EXPECT_TRUE(e.Verbunden) << OnlineAbrufText(e).toStdString();
        EXPECT_EQ(e.Gelistet, 0);
        EXPECT_TRUE(QFileInfo(entfernt()).isDir());
    }
    lokal.schreiben(QStringLiteral("import/da.csv"), "da");
    paket(QStringLiteral("neu.import"), {{QStringLiteral("neu.csv"), "neu"}});
    Testserver s = starten();
    const tFtpZugang z = zugang(s);
    // The server is stopped after the access data is built, so the connection fails at fetch time.
    s.anhalten();
    const tAbrufErgebnis e = OnlineDatenHolen(z, ordner, importverzeichnis());
    EXPECT_FALSE(e.Verbunden);
    EXPECT_EQ(e.Abgeholt, 0);
    EXPECT_EQ(entfernteDateien(), QStringList{QStringLiteral("neu.import")});
    // The file already here is still the only one offered.
    ASSERT_EQ(ImportdateienLaden(importverzeichnis()).size(), 1u);
    EXPECT_EQ(ImportdateienLaden(importverzeichnis())[0].Name, QStringLiteral("da.csv"));
}

// With an ftps:// address the packages come over TLS.
TEST_F(OnlineDaten, UeberTls) {
    TestVerzeichnis zertifikat;
    const QString pem = TestzertifikatErzeugen(zertifikat.pfad());
    paket(QStringLiteral("tls.import"), {{QStringLiteral("tls.csv"), "tls"}});
    Testserver s = starten(pem);
    tFtpZugang z = zugang(s, QStringLiteral("ftps"));
    // The client is handed the same PEM file the server was started with.
    z.zertifikate = pem;
    const tAbrufErgebnis e = OnlineDatenHolen(z, ordner, importverzeichnis());
    EXPECT_EQ(e.Abgeholt, 1) << OnlineAbrufText(e).toStdString();
    EXPECT_EQ(inhalt(QDir(importverzeichnis()).filePath(QStringLiteral("tls.csv"))), "tls");
}

} // namespace
