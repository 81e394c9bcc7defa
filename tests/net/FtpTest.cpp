/*
 * Tests the FTP functions of Netz against a local Testserver. The server serves a TestVerzeichnis,
 * can be told to fail in a named way, and can log the commands it receives. The fixture builds a
 * tFtpZugang with user, password and time limits for a running server, starts servers with an
 * optional error mode, and lists the files in a remote folder. The tests cover uploads that must
 * never leave a partial file under the final name, missing or silent servers, cancellation by the
 * user, download, listing, deletion and folder creation, TLS that keeps the login off unencrypted
 * lines, and the proxy modes.
 */
#include "FakeRueckfragen.h"
#include "Netz.h"
#include "TestVerzeichnis.h"
#include "Testserver.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares unequal to any
// expected content except an empty one.
QByteArray inhalt(const QString& datei) {
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Enough bytes that a fault halfway through the data connection hits the middle of the file.
QByteArray grosserInhalt() {
    // Produces '0 1 2 … 39999 ': 20 + 270 + 3600 + 45000 + 180000 = 228890 bytes.
    QByteArray b;
    for (int i = 0; i < 40000; ++i)
        b += QByteArray::number(i) + ' ';
    return b;
}

class FtpTest : public ::testing::Test {
protected:
    // lokal holds the client's files, and server is the tree the test server serves.
    TestVerzeichnis lokal;
    TestVerzeichnis server;
    // Answers the program's questions; the cancel test sets its abbrechen flag.
    FakeRueckfragen benutzer;

    tFtpZugang zugang(const Testserver& s, const QString& schema = QStringLiteral("ftp")) const {
        tFtpZugang z;
        z.url = s.url(schema);
        z.benutzer = QStringLiteral("kanzlei");
        z.passwort = QStringLiteral("geheim");
        // Three time limits; the silent-server test lowers them to {1000, 1000, 3000} so it ends
        // sooner.
        z.zeit = {2000, 5000, 20000};
        return z;
    }
    // An empty fehler starts a server without an injected error.
    Testserver starten(const QString& fehler = {}) {
        return Testserver::Ftp(server.pfad(), QStringLiteral("kanzlei"), QStringLiteral("geheim"),
                               fehler);
    }
    QStringList entfernteDateien(const QString& ordner) const {
        // QDir::Hidden also counts hidden files, so a leftover temporary file with a leading dot
        // would make the lists differ.
        return QDir(server.datei(ordner)).entryList(QDir::Files | QDir::Hidden);
    }
};

TEST_F(FtpTest, HochladenLegtDieDateiVollstaendigUnterIhremNamenAbUndErsetztSie) {
    Testserver s = starten();
    const QString datei = lokal.schreiben(QStringLiteral("12345_2024.mdaten"), grosserInhalt());
    tNetzErgebnis e = FtpHochladen(zugang(s), QStringLiteral("/ftp/12345"), datei);
    ASSERT_TRUE(e.ok) << e.fehler.toStdString() << e.details.toStdString();
    EXPECT_EQ(inhalt(server.datei(QStringLiteral("ftp/12345/12345_2024.mdaten"))), grosserInhalt());

    // Rewrites the same local file; datei still points at it.
    lokal.schreiben(QStringLiteral("12345_2024.mdaten"), "neu");
    e = FtpHochladen(zugang(s), QStringLiteral("/ftp/12345"), datei);
    ASSERT_TRUE(e.ok) << e.fehler.toStdString();
    // Only one file remains, so replacing the file left nothing beside it.
    EXPECT_EQ(entfernteDateien(QStringLiteral("ftp/12345")),
              QStringList{QStringLiteral("12345_2024.mdaten")});
    EXPECT_EQ(inhalt(server.datei(QStringLiteral("ftp/12345/12345_2024.mdaten"))), "neu");
}

// Every fault of the server during an upload ends in a message and leaves nothing under the
// final name; a later upload to a sound server succeeds.
TEST_F(FtpTest, JederFehlerBeimHochladenHinterlaesstKeineDateiUnterDemEndgueltigenNamen) {
    // Each case gives the server's error mode and a part of the message the upload must return.
    const struct {
        const char* fehler;
        const char* meldung;
    } faelle[] = {
        {"stor", "nicht angenommen"},
        {"abbruch", "abgebrochen"},
        {"kurz", "nicht vollständig angekommen"},
        {"umbenennen", "nicht unter dem Namen"},
        {"pwd", "nicht in den Ordner \"/ftp/12345\" gewechselt (aktueller Ordner: \"/woanders\")"},
    };
    const QString datei = lokal.schreiben(QStringLiteral("12345_2024.mdaten"), grosserInhalt());
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fehler);
        // Each case starts from an empty remote tree, so a file left by the previous case cannot
        // hide or fake a result.
        QDir(server.datei(QStringLiteral("ftp"))).removeRecursively();
        Testserver s = starten(QString::fromLatin1(f.fehler));
        const tNetzErgebnis e = FtpHochladen(zugang(s), QStringLiteral("/ftp/12345"), datei);
        EXPECT_FALSE(e.ok);
        EXPECT_TRUE(e.fehler.contains(QString::fromUtf8(f.meldung))) << e.fehler.toStdString();
        EXPECT_EQ(entfernteDateien(QStringLiteral("ftp/12345")), QStringList());
    }
    // After all the errors, a normal server still takes the upload.
    Testserver s = starten();
    EXPECT_TRUE(FtpHochladen(zugang(s), QStringLiteral("/ftp/12345"), datei).ok);
}

TEST_F(FtpTest, OhneServerUndOhneBegruessungEndetEsMitMeldung) {
    tFtpZugang z;
    // A free port with nothing listening on it.
    z.url = QStringLiteral("ftp://127.0.0.1:%1/").arg(FreierPort());
    const QString datei = lokal.schreiben(QStringLiteral("a.txt"), "a");
    tNetzErgebnis e = FtpHochladen(z, QStringLiteral("/ftp/1"), datei);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.fehler.startsWith(QStringLiteral("Keine Verbindung zum Server")))
        << e.fehler.toStdString();

    // A listener that accepts and never says a word must not hold the program.
    Testserver stumm = Testserver::Stumm();
    z.url = stumm.url(QStringLiteral("ftp"));
    // Short limits so the silent server ends the upload quickly.
    z.zeit = {1000, 1000, 3000};
    e = FtpHochladen(z, QStringLiteral("/ftp/1"), datei);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.fehler.contains(QStringLiteral("Zeitüberschreitung"))) << e.fehler.toStdString();
}

TEST_F(FtpTest, AbbruchDurchDenBenutzerLaesstKeineDateiZurueck) {
    Testserver s = starten();
    benutzer.abbrechen = true;
    const QString datei = lokal.schreiben(QStringLiteral("a.txt"), grosserInhalt());
    // The word given last appears in the cancel message checked below.
    const tNetzErgebnis e = FtpHochladen(zugang(s), QStringLiteral("/ftp/1"), datei, {},
                                         {QStringLiteral("Übertragung")});
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(e.fehler, QStringLiteral("Die Übertragung wurde abgebrochen."));
    EXPECT_EQ(entfernteDateien(QStringLiteral("ftp/1")), QStringList());
}

TEST_F(FtpTest, HerunterladenListeLoeschenUndOrdnerAnlegen) {
    Testserver s = starten();
    const tFtpZugang z = zugang(s);
    // Creating the same folder twice succeeds both times.
    ASSERT_TRUE(FtpOrdnerAnlegen(z, QStringLiteral("/daten/12345")).ok);
    ASSERT_TRUE(FtpOrdnerAnlegen(z, QStringLiteral("/daten/12345")).ok);
    TestVerzeichnis quelle;
    // The files are placed straight into the served tree, without going through FTP.
    QFile::copy(quelle.schreiben(QStringLiteral("p1.import"), grosserInhalt()),
                server.datei(QStringLiteral("daten/12345/p1.import")));
    QFile::copy(quelle.schreiben(QStringLiteral("p2.import"), "zwei"),
                server.datei(QStringLiteral("daten/12345/p2.import")));

    tNetzErgebnis e = FtpListe(z, QStringLiteral("/daten/12345"));
    ASSERT_TRUE(e.ok) << e.fehler.toStdString();
    // Sorted because the server's listing order is not fixed.
    e.namen.sort();
    EXPECT_EQ(e.namen, (QStringList{QStringLiteral("p1.import"), QStringLiteral("p2.import")}));

    // Only the last part of the remote name decides where the file lands.
    e = FtpHerunterladen(z, QStringLiteral("/daten"), QStringLiteral("12345/p1.import"),
                         lokal.datei(QStringLiteral("abruf")));
    ASSERT_TRUE(e.ok) << e.fehler.toStdString();
    EXPECT_EQ(e.datei, lokal.datei(QStringLiteral("abruf/p1.import")));
    EXPECT_EQ(inhalt(e.datei), grosserInhalt());

    e = FtpHerunterladen(z, QStringLiteral("/daten/12345"), QStringLiteral("fehlt.import"),
                         lokal.datei(QStringLiteral("abruf")));
    // A missing remote file fails and leaves nothing new in the local folder.
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(QDir(lokal.datei(QStringLiteral("abruf"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("p1.import")});

    ASSERT_TRUE(FtpLoeschen(z, QStringLiteral("/daten/12345"), QStringLiteral("p2.import")).ok);
    EXPECT_EQ(FtpListe(z, QStringLiteral("/daten/12345")).namen,
              QStringList{QStringLiteral("p1.import")});
    // Deleting the same file again fails.
    EXPECT_FALSE(FtpLoeschen(z, QStringLiteral("/daten/12345"), QStringLiteral("p2.import")).ok);

    e = FtpListe(z, QStringLiteral("/gibtsnicht"));
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.fehler.contains(QStringLiteral("\"/gibtsnicht\" gibt es auf dem Server nicht")))
        << e.fehler.toStdString();
}

// With TLS asked for, the account goes only over an encrypted line: a server without TLS never
// sees it, one with TLS gets the file.
TEST_F(FtpTest, MitTlsGehenZugangsdatenNieImKlartext) {
    const QString protokoll = lokal.datei(QStringLiteral("befehle.txt"));
    const QString datei = lokal.schreiben(QStringLiteral("a.txt"), "a");
    {
        // This server has no TLS and writes every command it receives to protokoll.
        Testserver ohneTls = Testserver::Ftp(server.pfad(), QStringLiteral("kanzlei"),
                                             QStringLiteral("geheim"), {}, {}, protokoll);
        const tNetzErgebnis e =
            FtpHochladen(zugang(ohneTls, QStringLiteral("ftps")), QStringLiteral("/ftp/1"), datei);
        EXPECT_FALSE(e.ok);
        EXPECT_TRUE(e.fehler.contains(QStringLiteral("keine verschlüsselte Verbindung")))
            << e.fehler.toStdString();
    }
    // Neither the password nor the USER command reached the plain server.
    EXPECT_FALSE(inhalt(protokoll).contains("geheim"));
    EXPECT_FALSE(inhalt(protokoll).contains("USER"));

    TestVerzeichnis schluessel;
    const QString pem = TestzertifikatErzeugen(schluessel.pfad());
    Testserver mitTls = Testserver::Ftp(server.pfad(), QStringLiteral("kanzlei"),
                                        QStringLiteral("geheim"), {}, pem);
    tFtpZugang z = zugang(mitTls, QStringLiteral("ftps"));
    // Trusts the self-made test certificate.
    z.zertifikate = pem;
    const tNetzErgebnis e = FtpHochladen(z, QStringLiteral("/ftp/1"), datei);
    ASSERT_TRUE(e.ok) << e.fehler.toStdString() << e.details.toStdString();
    EXPECT_EQ(inhalt(server.datei(QStringLiteral("ftp/1/a.txt"))), "a");
}

TEST_F(FtpTest, ProxyModiOhneUnterstuetzungWerdenAbgelehntUndSendenNichts) {
    tFtpZugang z;
    z.url = QStringLiteral("ftp://127.0.0.1:%1/").arg(FreierPort());
    for (const FtpProxyModus m :
         {FtpProxyModus::Benutzerdefiniert, FtpProxyModus::BorderManager, FtpProxyModus::OpenHost,
          FtpProxyModus::SiteHost, FtpProxyModus::BenutzerMitFirewallId,
          FtpProxyModus::BenutzerUndPasswortProxy}) {
        z.proxyModus = int(m);
        z.proxy.host = QStringLiteral("127.0.0.1");
        const tNetzErgebnis e = FtpListe(z, QStringLiteral("/"));
        EXPECT_FALSE(e.ok);
        EXPECT_TRUE(e.fehler.contains(QStringLiteral("wird nicht unterstützt")));
    }
    // "USER user@site": the proxy is asked in the name of the real server.
    Testserver s = Testserver::Ftp(server.pfad(), QStringLiteral("kanzlei@ftp.kanzlei.example"),
                                   QStringLiteral("geheim"));
    z.url = QStringLiteral("ftp://ftp.kanzlei.example/");
    z.benutzer = QStringLiteral("kanzlei");
    z.passwort = QStringLiteral("geheim");
    z.proxyModus = int(FtpProxyModus::BenutzerAnSite);
    // The proxy is the test server itself.
    z.proxy = {QStringLiteral("127.0.0.1"), s.port(), {}, {}};
    const tNetzErgebnis e = FtpListe(z, QStringLiteral("/"));
    EXPECT_TRUE(e.ok) << e.fehler.toStdString();
}

} // namespace
