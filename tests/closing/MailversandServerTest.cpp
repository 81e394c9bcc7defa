/*
 * Sends a protected payment file through a real SMTP test server and checks what arrives there. A
 * Python mail parser decodes the stored message, libzip and, where installed, 7z inspect the
 * attachment, and the log table is read back. A second test shows that without a configured server
 * or sender address no mail path is produced.
 */
#include "DataModule.h"
#include "Dateiversand.h"
#include "FakeRueckfragen.h"
#include "Kanzleikonfiguration.h"
#include "Kanzleimailweg.h"
#include "TestInstallation.h"
#include "TestVerzeichnis.h"
#include "Testserver.h"
#include "Versandprotokoll.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// What an independent mail reader (Python's email package) makes of a received message: the
// decoded subject, the recipients and each attachment's name and bytes (base64).
const char* const Leser = R"(
import base64, email, email.policy, json, sys
m = email.message_from_binary_file(open(sys.argv[1], "rb"), policy=email.policy.default)
print(json.dumps({"betreff": str(m["Subject"]), "an": str(m["To"]),
    "text": m.get_body(("plain",)).get_content(),
    "anhaenge": [[a.get_filename(), base64.b64encode(a.get_payload(decode=True)).decode()]
                 for a in m.iter_attachments()], "maengel": len(m.defects)}))
)";

// Runs python3 with the reader script and the message path, waits up to 30 seconds and parses
// stdout as one JSON object, and shows stderr if the script fails.
QJsonObject lesen(const QString& eml) {
    QProcess p;
    p.start(QStringLiteral("python3"), {QStringLiteral("-c"), QString::fromUtf8(Leser), eml});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

} // namespace

TEST(Mailversand, GeschuetzteDateiKommtBeimEchtenServerAn) {
    TestInstallation inst;
    TDataModule1 dm{inst.datenverzeichnis()};
    inst.anmelden(dm);
    FakeRueckfragen fragen;
    TestVerzeichnis ablage, dir;
    // The server stores each received message in ablage, the first one as 1.eml.
    Testserver smtp = Testserver::Smtp(ablage.pfad());
    tKanzleikonfiguration k = KanzleikonfigurationLesen(inst.datenverzeichnis());
    k.smtp = smtp.url(QStringLiteral("smtp"));
    k.absender = QStringLiteral("versand@kanzlei.example");
    // An empty return means the configuration was written, and KanzleiMailweg reads it back
    // further below.
    ASSERT_EQ(KanzleikonfigurationSchreiben(inst.datenverzeichnis(), k), QString());

    // The space and umlauts in the file name and the non-ASCII text in the subject and password
    // check the encoding from end to end.
    const QString datei = dir.schreiben("Überweisung März.xml", "<Document>DE02 1,00</Document>");
    tDateiVersand v;
    v.Versandart = QStringLiteral("Zahlungsdatei");
    v.Betreff = QStringLiteral("Zahlungsdatei für März – Löwen-Apotheke");
    v.Dateien = {datei};
    v.EMail = QStringLiteral("bank@beispiel.example; chefin@beispiel.example");
    v.Schuetzen = true;
    v.Passwort = v.PasswortWiederholung = QStringLiteral("Grüße-2026");
    const std::optional<tMailweg> weg = KanzleiMailweg(inst.datenverzeichnis());
    ASSERT_TRUE(weg);
    EXPECT_TRUE(DateiVersandAbschliessen(
        v, true, weg->Absender, weg->Transport,
        [&](bool erfolg, const QString& art, const QString& mail, bool passwort, const QString& d) {
            VersandProtokollieren(dm, erfolg, art, mail, passwort, d);
        }))
        << fragen.texte().join(u'\n').toStdString();

    const QJsonObject m = lesen(ablage.datei(QStringLiteral("1.eml")));
    EXPECT_EQ(m[u"betreff"].toString(), v.Betreff);
    EXPECT_EQ(m[u"an"].toString(),
              QStringLiteral("bank@beispiel.example, chefin@beispiel.example"));
    // The parser found no defects in the message.
    EXPECT_EQ(m[u"maengel"].toInt(), 0);
    const QJsonArray anhaenge = m[u"anhaenge"].toArray();
    ASSERT_EQ(anhaenge.size(), 1);
    EXPECT_EQ(anhaenge[0][0].toString(), QStringLiteral("Überweisung März.xml.zip"));
    const QByteArray zip = QByteArray::fromBase64(anhaenge[0][1].toString().toLatin1());
    // The plain content must not show in the attachment bytes.
    EXPECT_FALSE(zip.contains("DE02"));

    const QString empfangen = dir.schreiben("empfangen.zip", zip);
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(empfangen).constData(), ZIP_RDONLY, &code);
    ASSERT_NE(za, nullptr);
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(za, 0, 0, &st), 0);
    EXPECT_EQ(st.encryption_method, ZIP_EM_AES_256);
    // The entry name keeps its umlauts.
    EXPECT_STREQ(st.name, "Überweisung März.xml");
    zip_discard(za);
    // 7z runs only where it is found on the PATH, as a second independent reader.
    if (!QStandardPaths::findExecutable(QStringLiteral("7z")).isEmpty()) {
        QProcess p;
        p.start(QStringLiteral("7z"), {"x", "-so", QStringLiteral("-pGrüße-2026"), empfangen});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_EQ(p.readAllStandardOutput(), QByteArray("<Document>DE02 1,00</Document>"));
        // Testing with a wrong password must fail.
        p.start(QStringLiteral("7z"), {"t", QStringLiteral("-pfalsch"), empfangen});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_NE(p.exitCode(), 0);
    }

    // The log connection is opened before it is queried.
    dm.ADOConnection_LogVerbinden();
    Abfrage q(dm.ADOConnection_Log,
              QStringLiteral("SELECT Status, Passwort, EMailAdresse FROM OnlineVersandInfo"));
    ASSERT_TRUE(q.naechste());
    EXPECT_EQ(q.text(0), QStringLiteral("OK"));
    EXPECT_EQ(q.text(1), QStringLiteral("1"));
    // The logged address is the whole field as typed, with both recipients.
    EXPECT_EQ(q.text(2), v.EMail);

    // With the server stopped, the same dispatch fails and shows the sending error.
    smtp.anhalten();
    EXPECT_FALSE(DateiVersandAbschliessen(
        v, true, weg->Absender, weg->Transport,
        [](bool, const QString&, const QString&, bool, const QString&) {}));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Es ist ein Fehler beim Versenden der E-Mail aufgetreten!"));
}

TEST(Mailversand, OhneMailserverOderAbsenderWirdNichtsGesendet) {
    TestInstallation inst;
    FakeRueckfragen fragen;
    // One case lacks the sender and the other the server, and each must give no mail path and the
    // same message.
    for (const auto& [smtp, absender] :
         {std::pair{QStringLiteral("smtp://127.0.0.1:1"), QString()},
          std::pair{QString(), QStringLiteral("versand@kanzlei.example")}}) {
        tKanzleikonfiguration k;
        k.smtp = smtp;
        k.absender = absender;
        ASSERT_EQ(KanzleikonfigurationSchreiben(inst.datenverzeichnis(), k), QString());
        EXPECT_FALSE(KanzleiMailweg(inst.datenverzeichnis()));
        EXPECT_EQ(fragen.letzterText(),
                  QStringLiteral("Der E-Mail-Versand ist nicht eingerichtet: Es fehlen der "
                                 "Mailserver oder die Absenderadresse der Kanzlei. Bitte wenden "
                                 "Sie sich an Ihre Kanzlei."));
    }
}
