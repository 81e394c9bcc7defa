/*
 * Drives the command-line admin program against a test installation and a local FTP test server,
 * checking how month files and other files are sent. SetUp seeds a cash box, its opening balance
 * and a clerk address. It then closes the databases and frees the Bereich, so the separate process
 * started by befehl can enter it. kanzleiFtp writes the firm's FTP address and login into the
 * installation's configuration, and ftp starts a server with that login and points the
 * configuration at it. uebertragen reopens the data to read whether the month is marked as
 * transferred, then frees the Bereich again for the next command.
 */
#include "Bereichssperre.h"
#include "DataModule.h"
#include "Datenbank.h"
#include "Kanzleikonfiguration.h"
#include "KivoAdminAufruf.h"
#include "Pfade.h"
#include "TestInstallation.h"
#include "Testserver.h"

#include <QDir>
#include <QFile>
#include <optional>

namespace {

// The test installation's business with a cash box that can close January 2024, its clerk's
// address, and the firm's FTP server in the installation's configuration.
class Senden : public ::testing::Test, protected KivoAdminAufruf {
protected:
    TestInstallation inst;
    // Root of the FTP test server; received files are looked up below its ftp folder.
    TestVerzeichnis server;
    TestVerzeichnis ablage;

    void SetUp() override {
        TDataModule1 dm(inst.datenverzeichnis());
        inst.anmelden(dm, 1, 2024);
        Datenbank& d = dm.ADOConnection_Daten;
        d.ausfuehren(
            QStringLiteral("INSERT INTO Buchungsbereiche (BereichID, Bereichsart, Konto, "
                           "Bezeichnung, Aktiv, Aktiviert) VALUES (1, 1, 1600, 'Kasse', 1, 1)"));
        d.ausfuehren(QStringLiteral(
            "INSERT INTO Salden (Konto, Datum, Saldo) VALUES (1600, '2024-01-01', 10000)"));
        d.ausfuehren(
            QStringLiteral("UPDATE Firmendaten SET VBSachbearbeiterEMail='sb@kanzlei.example'"));
        // Closing and freeing hand the Bereich over to the command process, which must find it
        // unused.
        dm.DatenbankenSchliessen(inst.benutzerId());
        BereichFreigeben();
    }
    void kanzleiFtp(const QString& url) {
        tKanzleikonfiguration k;
        k.ftp = url;
        k.ftpBenutzer = QStringLiteral("kanzlei");
        k.ftpPasswort = QStringLiteral("geheim");
        // An ASSERT in a void helper ends only this helper, not the calling test.
        ASSERT_EQ(KanzleikonfigurationSchreiben(inst.datenverzeichnis(), k), QString());
    }
    Testserver ftp(const QString& fehler = {}) {
        Testserver s = Testserver::Ftp(server.pfad(), QStringLiteral("kanzlei"),
                                       QStringLiteral("geheim"), fehler);
        // The configuration must carry the running server's URL, so the server starts first.
        kanzleiFtp(s.url(QStringLiteral("ftp")));
        return s;
    }
    int befehl(const QString& name, const QStringList& argumente) {
        // Arguments are command name, data directory, Bereich, number 1000 and user Admin, then
        // the command's own arguments. The password goes in on standard input.
        return starten(QStringList{name, inst.datenverzeichnis(), inst.bereich(),
                                   QStringLiteral("1000"), QStringLiteral("Admin")} +
                           argumente,
                       "geheim\n");
    }
    bool uebertragen() {
        TDataModule1 dm(inst.datenverzeichnis());
        inst.anmelden(dm, 1, 2024);
        // value_or(0) turns a missing Abschluss row into false rather than an error.
        const bool ja = dm.ADOConnection_Daten
                            .ganzzahlWert(QStringLiteral("SELECT Uebertragen FROM Abschluss WHERE "
                                                         "Monat=1 AND Jahr=2024"))
                            .value_or(0) != 0;
        dm.DatenbankenSchliessen(inst.benutzerId());
        BereichFreigeben();
        return ja;
    }
};

// The closing sends from the command line; a server that is down fails it with the reason,
// the month stays untransferred, and sending the month again later goes through.
TEST_F(Senden, MonatsabschlussMitSendenUndWiederholung) {
    // FreierPort yields a port with nothing listening, so the connection attempt fails.
    kanzleiFtp(QStringLiteral("ftp://127.0.0.1:%1/").arg(FreierPort()));
    // Exit code 1 even though the output below confirms the month itself was closed.
    EXPECT_EQ(befehl(QStringLiteral("monatsabschluss"), {"01.2024", "--senden"}), 1);
    EXPECT_TRUE(aus.contains(QStringLiteral("Monat 1/2024 abgeschlossen.")));
    EXPECT_TRUE(fehler.contains(QStringLiteral("Es ist ein Fehler beim Verbinden zum ftp-Server "
                                               "aufgetreten!")))
        << fehler.toStdString();
    EXPECT_TRUE(fehler.contains(QStringLiteral("Keine Verbindung zum Server")));
    // The failed send leaves the month's Uebertragen flag at 0.
    EXPECT_FALSE(uebertragen());

    Testserver s = ftp();
    // With the month already closed, monatsdatei writes its file again and sends it into the 1000
    // folder under the server's ftp root.
    ASSERT_EQ(befehl(QStringLiteral("monatsdatei"), {"01.2024", "--senden"}), 0)
        << fehler.toStdString();
    EXPECT_TRUE(QFile::exists(server.datei(QStringLiteral("ftp/1000/1000_2024.mdaten"))));
    EXPECT_TRUE(uebertragen());
    // An option spelled "--sende" is refused with exit code 1.
    EXPECT_EQ(befehl(QStringLiteral("monatsdatei"), {"01.2024", "--sende"}), 1);
}

TEST_F(Senden, DateienInDenOrdnerDesBetriebs) {
    const QString a = ablage.schreiben(QStringLiteral("Zahlung.xml"), "<a/>");
    const QString b = ablage.schreiben(QStringLiteral("Bereich.dasi"), "dasi");
    {
        // The inner scope stops this server before a second one is started on the same directory.
        Testserver s = ftp();
        ASSERT_EQ(befehl(QStringLiteral("senden"), {a, b}), 0) << fehler.toStdString();
        // QDir sorts by name by default, so the expected list is alphabetical, not in sending
        // order.
        EXPECT_EQ(QDir(server.datei(QStringLiteral("ftp/1000"))).entryList(QDir::Files),
                  (QStringList{QStringLiteral("Bereich.dasi"), QStringLiteral("Zahlung.xml")}));
    }
    Testserver falscherOrdner = ftp(QStringLiteral("pwd"));
    // Clearing the upload folder first means a Zahlung.xml found afterwards could only come from
    // this failed send.
    QDir(server.datei(QStringLiteral("ftp"))).removeRecursively();
    EXPECT_EQ(befehl(QStringLiteral("senden"), {a}), 1);
    EXPECT_TRUE(fehler.contains(QStringLiteral("Der Server hat nicht in den Ordner \"/ftp/1000\" "
                                               "gewechselt")))
        << fehler.toStdString();
    EXPECT_FALSE(QFile::exists(server.datei(QStringLiteral("ftp/1000/Zahlung.xml"))));
}

} // namespace
