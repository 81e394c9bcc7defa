/*
 * Tests mailing the cash export from the export dialog against a local SMTP test server. The
 * fixture turns the online option on and sets the payment contact's address. A test writes the
 * firm configuration with the server, then registers answers for the send dialog before the click
 * that opens it. What the server stored is checked twice: the envelope in the numbered .json file,
 * and the attachments of the .eml, decoded by an outside reader and compared with a second export
 * into a temporary folder.
 */
#include "../reports/Berichtsumgebung.h"
#include "Fensterhilfen.h"
#include "Kanzleikonfiguration.h"
#include "Kassenexport.h"
#include "TFormDateiVersand.h"
#include "TestVerzeichnis.h"
#include "Testserver.h"
#include "TformErfassungenExport.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The attachments of a received message as an independent reader (Python's email package)
// decodes them: name and bytes.
const char* const Anhaenge = R"(
import base64, email, email.policy, json, sys
m = email.message_from_binary_file(open(sys.argv[1], "rb"), policy=email.policy.default)
print(json.dumps([[a.get_filename(), base64.b64encode(a.get_payload(decode=True)).decode()]
                  for a in m.iter_attachments()]))
)";

// Runs the script above with python3 on the message file and returns its printed JSON: one
// [filename, base64 bytes] pair per attachment, in message order. A process that fails or runs
// past 30 seconds is reported as a test failure, with its error output in the message.
QJsonArray anhaenge(const QString& eml) {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral("-c"), QString::fromUtf8(Anhaenge), eml});
    EXPECT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QJsonDocument::fromJson(p.readAllStandardOutput()).array();
}

QByteArray lesen(const QString& datei) {
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The online installation: the cash bookings of March go by mail to the payment contact.
class KassenexportVersand : public Berichtsumgebung {
protected:
    void SetUp() override {
        Berichtsumgebung::SetUp();
        zeile(1, true, 1, "2024-03-02", 1600, 8400, 5000, "E", "Verkauf; \"Tag\"", "K-1");
        zeile(2, true, 2, "2024-03-05", 1800, 90001, 18055, "A", "Bankzeile", "B-1");
        Sitzung().Optionen.Online = true;
        Sitzung().Firma.eMailASPZV = QStringLiteral("zv@apotheke.example");
    }
    // Online lives in the shared session, so it is turned off again before the base teardown,
    // leaving later tests offline.
    void TearDown() override {
        Sitzung().Optionen.Online = false;
        Berichtsumgebung::TearDown();
    }
    void maerz(TformErfassungenExport& d) {
        d.deVon->setDate(QDate(2024, 3, 1));
        d.deBis->setDate(QDate(2024, 3, 31));
    }
    // Rows logged in ErfassungsExport; -1 when the query yields no value, which no expectation
    // accepts.
    qint64 exporte() {
        return dm.ADOConnection_Log
            .ganzzahlWert(QStringLiteral("SELECT COUNT(*) FROM ErfassungsExport"))
            .value_or(-1);
    }
};

// Without the firm's mail server in the configuration the user is told so; nothing is exported
// or logged, and the dialog stays open.
TEST_F(KassenexportVersand, OhneMailserverNichtsExportiertUndNichtsGesendet) {
    TformErfassungenExport d(dm, nullptr);
    d.show();
    maerz(d);
    QTest::mouseClick(d.btnExportieren, Qt::LeftButton);
    ASSERT_EQ(fragen.meldungen.size(), 1u);
    EXPECT_TRUE(fragen.letzterText().startsWith(
        QStringLiteral("Der E-Mail-Versand ist nicht eingerichtet")));
    EXPECT_EQ(exporte(), 0);
    EXPECT_TRUE(d.isVisible());
    EXPECT_TRUE(fragen.dateiTitel.isEmpty());
}

// The three files arrive at the real mail server as attachments, byte for byte what the export
// writes, addressed to the payment contact; the written files do not stay behind.
TEST_F(KassenexportVersand, DieDreiDateienKommenBeimServerAn) {
    TestVerzeichnis ablage;
    Testserver smtp = Testserver::Smtp(ablage.pfad());
    tKanzleikonfiguration k;
    k.smtp = smtp.url(QStringLiteral("smtp"));
    k.absender = QStringLiteral("versand@kanzlei.example");
    // An empty string from KanzleikonfigurationSchreiben means the configuration was written.
    ASSERT_EQ(KanzleikonfigurationSchreiben(inst.datenverzeichnis(), k), QString());

    TformErfassungenExport d(dm, nullptr);
    d.show();
    maerz(d);
    QStringList gesendet;
    // Registered before the click, because the send dialog opens while btnExportieren is handled;
    // the callback keeps the listed file names and sends without protection.
    sobaldOffen<TFormDateiVersand>([&](TFormDateiVersand* v) {
        EXPECT_EQ(v->windowTitle(), QStringLiteral("Versand des Kassenexportes"));
        EXPECT_EQ(v->edEMail->text(), QStringLiteral("zv@apotheke.example"));
        // The label lists one path per line; separators are normalized so each path can be checked
        // with QFile::exists afterwards.
        gesendet = QDir::fromNativeSeparators(v->laDateinamen->text()).split(u'\n');
        v->cbSchuetzen->setChecked(false);
        QTest::mouseClick(v->btnSenden, Qt::LeftButton);
    });
    QTest::mouseClick(d.btnExportieren, Qt::LeftButton);
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Der Kassenexport wurde an die E-Mail-Adresse "
                                                   "\"zv@apotheke.example\" gesendet!"));
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(exporte(), 1);
    ASSERT_EQ(gesendet.size(), 3) << gesendet.join(u'|').toStdString();
    for (const QString& datei : gesendet)
        EXPECT_FALSE(QFile::exists(datei)) << datei.toStdString();

    const QJsonObject umschlag =
        QJsonDocument::fromJson(lesen(ablage.datei(QStringLiteral("1.json")))).object();
    EXPECT_EQ(umschlag[u"an"].toArray(), QJsonArray{QStringLiteral("zv@apotheke.example")});
    QTemporaryDir vergleich;
    // A reference export over the same March range; its files are what the mail must carry, in the
    // order KassenexportDateien lists them.
    ASSERT_TRUE(DatenExportieren(dm,
                                 {.Zielverzeichnis = vergleich.path(),
                                  .DatumVon = QDate(2024, 3, 1),
                                  .DatumBis = QDate(2024, 3, 31)},
                                 fragen));
    const QStringList erwartet = KassenexportDateien(vergleich.path());
    const QJsonArray empfangen = anhaenge(ablage.datei(QStringLiteral("1.eml")));
    ASSERT_EQ(empfangen.size(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(empfangen[i][0].toString(), QFileInfo(erwartet[i]).fileName());
        EXPECT_EQ(QByteArray::fromBase64(empfangen[i][1].toString().toLatin1()),
                  lesen(erwartet[i]));
    }
    // The booking text Verkauf; "Tag" is written quoted with each inner quote doubled, so the
    // semicolon stays inside the field.
    EXPECT_TRUE(lesen(erwartet[0]).contains("\"Verkauf; \"\"Tag\"\"\""));
}

} // namespace
