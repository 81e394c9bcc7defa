#include "Kanzleikonfiguration.h"
#include "KivoAdminAufruf.h"
#include "TestVerzeichnis.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

class KanzleiTest : public ::testing::Test, protected KivoAdminAufruf {
protected:
    TestVerzeichnis t;
    QString d = t.datei(QStringLiteral("daten"));

    void SetUp() override {
        ASSERT_EQ(starten({QStringLiteral("datenverzeichnis"), d}), 0) << fehler.toStdString();
    }
    QByteArray ini() const {
        QFile f(QDir(d).filePath(QStringLiteral("Kanzlei.ini")));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(KanzleiTest, KontoWirdAbgetrenntUndDasPasswortVerschluesseltGespeichert) {
    EXPECT_EQ(KanzleikonfigurationLesen(d), tKanzleikonfiguration());
    ASSERT_EQ(starten({QStringLiteral("kanzlei"), d, QStringLiteral("--ftp"),
                       QStringLiteral("ftps://apo%4012345:ge%3Aheim@127.0.0.1:2121/kivo/"),
                       QStringLiteral("--smtp"),
                       QStringLiteral("smtp://relais:relaispasswort@127.0.0.1:2525"),
                       QStringLiteral("--starttls"), QStringLiteral("--absender"),
                       QStringLiteral("kivo@kanzlei.example"), QStringLiteral("--empfaenger"),
                       QStringLiteral("daten@kanzlei.example")}),
              0)
        << fehler.toStdString();
    tKanzleikonfiguration k = KanzleikonfigurationLesen(d);
    EXPECT_EQ(k.ftp, QStringLiteral("ftps://127.0.0.1:2121/kivo/"));
    EXPECT_EQ(k.ftpBenutzer, QStringLiteral("apo@12345"));
    EXPECT_EQ(k.ftpPasswort, QStringLiteral("ge:heim"));
    EXPECT_EQ(k.smtp, QStringLiteral("smtp://127.0.0.1:2525"));
    EXPECT_TRUE(k.smtpTls);
    EXPECT_EQ(k.smtpBenutzer, QStringLiteral("relais"));
    EXPECT_EQ(k.smtpPasswort, QStringLiteral("relaispasswort"));
    EXPECT_EQ(k.absender, QStringLiteral("kivo@kanzlei.example"));
    EXPECT_EQ(k.empfaenger, QStringLiteral("daten@kanzlei.example"));
    EXPECT_EQ(k.abrufordner, QStringLiteral("/daten/"));
    EXPECT_FALSE(ini().contains("ge:heim"));
    EXPECT_FALSE(ini().contains("relaispasswort"));
    EXPECT_FALSE(aus.contains(QStringLiteral("relaispasswort")));

    // A later call changes only what it names.
    ASSERT_EQ(starten({QStringLiteral("kanzlei"), d, QStringLiteral("--empfaenger"),
                       QStringLiteral("neu@kanzlei.example")}),
              0);
    k.empfaenger = QStringLiteral("neu@kanzlei.example");
    EXPECT_EQ(KanzleikonfigurationLesen(d), k);
    EXPECT_EQ(QDir(d).entryList({QStringLiteral("Kanzlei.ini*")}),
              QStringList{QStringLiteral("Kanzlei.ini")});
}

TEST_F(KanzleiTest, UngueltigeAngabenAendernNichts) {
    for (const QStringList& falsch :
         {QStringList{QStringLiteral("--ftp"), QStringLiteral("http://host/")},
          QStringList{QStringLiteral("--smtp"), QStringLiteral("smtp://")},
          QStringList{QStringLiteral("--absender")},
          QStringList{QStringLiteral("--unbekannt"), QStringLiteral("x")}}) {
        SCOPED_TRACE(falsch.join(u' ').toStdString());
        EXPECT_EQ(starten(QStringList{QStringLiteral("kanzlei"), d} + falsch), 1);
        EXPECT_FALSE(fehler.isEmpty());
        EXPECT_TRUE(ini().isEmpty());
    }
}

} // namespace
