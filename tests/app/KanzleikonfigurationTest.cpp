/*
 * Tests reading and writing the firm's transfer configuration in Kanzlei.ini. A round trip gives
 * back the same values, the passwords never appear in clear text, and a write killed part-way
 * leaves either the old or the new configuration.
 */
#include "Kanzleikonfiguration.h"
#include "SchrittAbbruch.h"
#include "TestVerzeichnis.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// Only the host tells the versions "alt", "neu" and "danach" apart. Both passwords contain
// "geheim", which the file check below searches for.
tKanzleikonfiguration konfiguration(const QString& host) {
    tKanzleikonfiguration k;
    k.ftp = QStringLiteral("ftps://%1:21/").arg(host);
    k.ftpBenutzer = QStringLiteral("apotheke");
    k.ftpPasswort = QStringLiteral("ftp-geheim");
    k.smtp = QStringLiteral("smtp://%1:25").arg(host);
    k.smtpTls = true;
    k.smtpPasswort = QStringLiteral("smtp-geheim");
    k.absender = QStringLiteral("kivo@kanzlei.example");
    return k;
}

TEST(Kanzleikonfiguration, PasswoerterNurVerschluesseltInDerDatei) {
    TestVerzeichnis t;
    // Without a file the defaults come back, and a successful write returns an empty error text.
    EXPECT_EQ(KanzleikonfigurationLesen(t.pfad()), tKanzleikonfiguration());
    ASSERT_EQ(KanzleikonfigurationSchreiben(t.pfad(), konfiguration(QStringLiteral("a"))),
              QString());
    EXPECT_EQ(KanzleikonfigurationLesen(t.pfad()), konfiguration(QStringLiteral("a")));
    QFile ini(t.datei(QStringLiteral("Kanzlei.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray inhalt = ini.readAll();
    EXPECT_TRUE(inhalt.contains("[Kanzlei]"));
    EXPECT_FALSE(inhalt.contains("geheim"));
}

// A kill while the configuration is written leaves the old one or the new one, never a mix, and
// the next write goes through.
class KanzleikonfigurationAbbruch : public ::testing::TestWithParam<tAbbruch> {};

TEST_P(KanzleikonfigurationAbbruch, AlteOderNeueKonfiguration) {
    TestVerzeichnis t;
    ASSERT_EQ(KanzleikonfigurationSchreiben(t.pfad(), konfiguration(QStringLiteral("alt"))),
              QString());
    // Runs the write in a child that is killed at the named step. After "Geschrieben" the old
    // configuration must still be read, and after "Umbenannt" the new one.
    ImKindAmSchrittAbbrechen(QString::fromLatin1(GetParam().phase), [&t] {
        KanzleikonfigurationSchreiben(t.pfad(), konfiguration(QStringLiteral("neu")));
    });
    EXPECT_EQ(KanzleikonfigurationLesen(t.pfad()),
              konfiguration(GetParam().bestaetigt ? QStringLiteral("neu") : QStringLiteral("alt")));
    ASSERT_EQ(KanzleikonfigurationSchreiben(t.pfad(), konfiguration(QStringLiteral("danach"))),
              QString());
    EXPECT_EQ(KanzleikonfigurationLesen(t.pfad()), konfiguration(QStringLiteral("danach")));
    // No other Kanzlei file remains after the interrupted write and the one that follows it.
    EXPECT_EQ(QDir(t.pfad()).entryList({QStringLiteral("Kanzlei*")}),
              QStringList{QStringLiteral("Kanzlei.ini")});
}

INSTANTIATE_TEST_SUITE_P(Phasen, KanzleikonfigurationAbbruch,
                         ::testing::Values(tAbbruch{"Geschrieben", false},
                                           tAbbruch{"Umbenannt", true}),
                         SchrittphaseName);

} // namespace
