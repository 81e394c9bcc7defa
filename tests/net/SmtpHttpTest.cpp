/*
 * Runs SmtpSenden and HttpHerunterladen against local Testserver instances and checks both the
 * returned tNetzErgebnis and the files left on disk. For SMTP the tests read the stored message
 * "1.eml" and its envelope "1.json" with the fields von, an, angemeldet and tls. For HTTP the
 * server serves a directory, and a handler script adds a broken response. A failed send must leave
 * no message behind, and a failed download must leave the previous target file as it was.
 */
#include "Netz.h"
#include "TestVerzeichnis.h"
#include "Testserver.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

// An empty result for a missing file lets the comparisons fail instead of stopping the test.
QByteArray inhalt(const QString& datei) {
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Already uses CRLF line ends and ends with CRLF, so the stored message can be compared byte for
// byte.
const QByteArray Nachricht = "From: kivo@apotheke.example\r\n"
                             "To: sachbearbeiter@kanzlei.example\r\n"
                             "Subject: Monatsdaten\r\n"
                             "\r\n"
                             "Die Monatsdaten wurden bereitgestellt.\r\n";

// The recipient list has a trailing CRLF on the first address and a blank second entry. The
// envelope must list only the bare address.
TEST(Smtp, NachrichtKommtMitUmschlagAn) {
    TestVerzeichnis ablage;
    Testserver s = Testserver::Smtp(ablage.pfad());
    tSmtpZugang z;
    z.url = s.url(QStringLiteral("smtp"));
    const tNetzErgebnis e = SmtpSenden(
        z, QStringLiteral("kivo@apotheke.example"),
        {QStringLiteral("sachbearbeiter@kanzlei.example\r\n"), QStringLiteral(" ")}, Nachricht);
    ASSERT_TRUE(e.ok) << e.fehler.toStdString() << e.details.toStdString();
    EXPECT_EQ(inhalt(ablage.datei(QStringLiteral("1.eml"))), Nachricht);
    const QJsonObject umschlag =
        QJsonDocument::fromJson(inhalt(ablage.datei(QStringLiteral("1.json")))).object();
    EXPECT_EQ(umschlag[u"von"].toString(), QStringLiteral("kivo@apotheke.example"));
    EXPECT_EQ(umschlag[u"an"].toVariant().toStringList(),
              QStringList{QStringLiteral("sachbearbeiter@kanzlei.example")});
}

// z.zertifikate is the test certificate, so the client accepts the test server. The inner block
// ends the TLS server before the second server starts. That server offers no TLS, so with starttls
// set the send must fail and store no message.
TEST(Smtp, StarttlsMitAnmeldungUndOhneTlsKeinVersand) {
    TestVerzeichnis ablage;
    TestVerzeichnis schluessel;
    const QString pem = TestzertifikatErzeugen(schluessel.pfad());
    tSmtpZugang z;
    z.starttls = true;
    z.benutzer = QStringLiteral("kanzlei");
    z.passwort = QStringLiteral("geheim");
    z.zertifikate = pem;
    {
        Testserver s = Testserver::Smtp(ablage.pfad(), pem, z.benutzer, z.passwort);
        z.url = s.url(QStringLiteral("smtp"));
        const tNetzErgebnis e =
            SmtpSenden(z, QStringLiteral("a@b.de"), {QStringLiteral("c@d.de")}, Nachricht);
        ASSERT_TRUE(e.ok) << e.fehler.toStdString() << e.details.toStdString();
        const QJsonObject umschlag =
            QJsonDocument::fromJson(inhalt(ablage.datei(QStringLiteral("1.json")))).object();
        EXPECT_TRUE(umschlag[u"angemeldet"].toBool());
        EXPECT_TRUE(umschlag[u"tls"].toBool());
    }
    TestVerzeichnis ablageOhneTls;
    Testserver ohneTls = Testserver::Smtp(ablageOhneTls.pfad());
    z.url = ohneTls.url(QStringLiteral("smtp"));
    const tNetzErgebnis e =
        SmtpSenden(z, QStringLiteral("a@b.de"), {QStringLiteral("c@d.de")}, Nachricht);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.fehler.contains(QStringLiteral("keine verschlüsselte Verbindung")))
        << e.fehler.toStdString();
    EXPECT_FALSE(QFile::exists(ablageOhneTls.datei(QStringLiteral("1.eml"))));
}

// With these z.zeit values the silent server must end in a timeout message. A port from
// FreierPort, with no server started on it, must give "Keine Verbindung". An empty URL must give
// its own message, even with an empty sender.
TEST(Smtp, StummerServerUndKeinServerEndenMitMeldung) {
    Testserver stumm = Testserver::Stumm();
    tSmtpZugang z;
    z.url = stumm.url(QStringLiteral("smtp"));
    z.zeit = {1000, 1000, 3000};
    tNetzErgebnis e =
        SmtpSenden(z, QStringLiteral("a@b.de"), {QStringLiteral("c@d.de")}, Nachricht);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.fehler.contains(QStringLiteral("Zeitüberschreitung"))) << e.fehler.toStdString();

    z.url = QStringLiteral("smtp://127.0.0.1:%1").arg(FreierPort());
    e = SmtpSenden(z, QStringLiteral("a@b.de"), {QStringLiteral("c@d.de")}, Nachricht);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.fehler.startsWith(QStringLiteral("Keine Verbindung"))) << e.fehler.toStdString();

    z.url.clear();
    EXPECT_EQ(SmtpSenden(z, {}, {QStringLiteral("c@d.de")}, Nachricht).fehler,
              QStringLiteral("Es ist kein Mailserver der Kanzlei eingerichtet."));
}

// The target lies in the subdirectory "update". A 404 must leave the earlier "Version 2" in place
// and must not create a new file. The "kurz" handler sends 3 of the 1000 announced bytes. The old
// file must survive that too, and the update directory, hidden files included, may hold nothing
// but update.info.
TEST(Http, DateiKommtAnFehlerseiteNieUndUnvollstaendigesNie) {
    TestVerzeichnis wurzel;
    TestVerzeichnis ziel;
    wurzel.schreiben(QStringLiteral("update.info"), "Version 2");
    // Announces more bytes than it sends.
    const QString skript = wurzel.schreiben(QStringLiteral("kurz.py"),
                                            "class Handler(BasisHandler):\n"
                                            "    def do_GET(self):\n"
                                            "        if self.path != '/kurz':\n"
                                            "            return BasisHandler.do_GET(self)\n"
                                            "        self.send_response(200)\n"
                                            "        self.send_header('Content-Length', '1000')\n"
                                            "        self.end_headers()\n"
                                            "        self.wfile.write(b'abc')\n");
    Testserver s = Testserver::Http(wurzel.pfad(), skript);
    tHttpAnfrage a;
    a.url = s.url(QStringLiteral("http")) + QStringLiteral("update.info");
    const QString datei = ziel.datei(QStringLiteral("update/update.info"));
    tNetzErgebnis e = HttpHerunterladen(a, datei);
    ASSERT_TRUE(e.ok) << e.fehler.toStdString();
    EXPECT_EQ(inhalt(datei), "Version 2");

    a.url = s.url(QStringLiteral("http")) + QStringLiteral("fehlt.info");
    e = HttpHerunterladen(a, datei);
    EXPECT_FALSE(e.ok);
    EXPECT_TRUE(e.fehler.contains(QStringLiteral("Fehler 404"))) << e.fehler.toStdString();
    EXPECT_EQ(inhalt(datei), "Version 2");
    e = HttpHerunterladen(a, ziel.datei(QStringLiteral("neu.info")));
    EXPECT_FALSE(QFile::exists(ziel.datei(QStringLiteral("neu.info"))));

    a.url = s.url(QStringLiteral("http")) + QStringLiteral("kurz");
    e = HttpHerunterladen(a, datei);
    EXPECT_FALSE(e.ok);
    EXPECT_EQ(inhalt(datei), "Version 2");
    EXPECT_EQ(QDir(ziel.datei(QStringLiteral("update"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("update.info")});
}

} // namespace
