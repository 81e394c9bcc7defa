/*
 * Unit tests for the pieces the update flow relies on. They cover choosing a version by installed
 * build and beta mode, the download question text, when a periodic update check is due, the path
 * checks for package names, targets and sources, whether an installed file is current, opening the
 * info database only with a valid signature, and the kivo-admin key and signing commands.
 */
#include "UpdateInfo.h"
#include "../tools/KivoAdminAufruf.h"
#include "Arbeitsordner.h"
#include "Datenbank.h"
#include "Updatepfade.h"
#include "Updatepruefung.h"
#include "Updatequelle.h"
#include "Updatesignatur.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

struct tWahlfall {
    const char* name;
    std::vector<tUpdateVersion> versionen;
    bool beta;
    qint64 erwartet;
};

// Builds a version whose number is "1.0.<id>", with an empty description. min is the lowest
// installed build the version accepts.
tUpdateVersion v(qint64 id, qint64 min, bool beta = false) {
    return {id, min, beta, QStringLiteral("1.0.%1").arg(id), {}};
}

// The installed build is 120. In the first case, 125 requires build 121 and is skipped, so 121
// (minimum 110) is the newest allowed. A minimum equal to the installed build suffices. Beta mode
// picks only betas, and normal mode only non-betas.
TEST(UpdateVersionWaehlen, Faelle) {
    const tWahlfall faelle[] = {
        {"NeuesteDieDenBuildErlaubt", {v(118, 100), v(121, 110), v(125, 121)}, false, 121},
        {"GleicheMindestversionReicht", {v(122, 120)}, false, 122},
        {"NichtsNeueres", {v(118, 100), v(120, 100)}, false, 0},
        {"BetaBetriebNurBeta", {v(122, 100, true), v(121, 100)}, true, 122},
        {"NormalerBetriebKeineBeta", {v(122, 100, true), v(121, 100)}, false, 121},
        {"BetaBetriebOhneBeta", {v(121, 100)}, true, 0},
        {"Leer", {}, false, 0},
    };
    for (const tWahlfall& f : faelle) {
        const auto gewaehlt = UpdateVersionWaehlen(f.versionen, 120, f.beta);
        // An empty result is counted as 0.
        EXPECT_EQ(gewaehlt ? gewaehlt->VersionsID : 0, f.erwartet) << f.name;
    }
}

TEST(UpdateFrage, MitBetaHinweisUndBeschreibung) {
    tUpdateVersion ver = v(121, 100);
    ver.Versionsnummer = QStringLiteral("1.2.3");
    // Without a description the "Beschreibung" block is left out. The beta hint follows the
    // question after a single \r.
    EXPECT_EQ(UpdateFrage(ver, false),
              QStringLiteral("Möchten Sie die neue Programmversion \"1.2.3\" herunterladen?"));
    ver.Beschreibung = QStringLiteral("Neu");
    EXPECT_EQ(
        UpdateFrage(ver, true),
        QStringLiteral("Möchten Sie die neue Programmversion \"1.2.3\" herunterladen?\r(Bitte "
                       "beachten Sie, dass es sich hierbei um eine Beta-Version "
                       "handelt!)\r\rBeschreibung:\rNeu"));
}

TEST(Updatepruefung, Intervall) {
    const QDate heute(2024, 3, 20);
    struct {
        int intervall;
        bool online;
        int tageHer;
        bool faellig;
    } const faelle[] = {{7, false, 8, true},    {7, false, 6, false}, {7, false, 7, true},
                        {0, false, 100, false}, {7, true, 8, false},  {30, false, 29, false},
                        {30, false, 30, true}};
    for (const auto& f : faelle)
        EXPECT_EQ(UpdatepruefungFaellig(f.intervall, f.online, heute.addDays(-f.tageHer), heute),
                  f.faellig)
            << f.intervall << ' ' << f.online << ' ' << f.tageHer;
}

TEST(Updatepfade, Paketnamen) {
    for (const char* gut : {"kivo.zip", "KIVO_1-2.zip", "a"})
        EXPECT_TRUE(UpdatePaketnameZulaessig(QString::fromUtf8(gut))) << gut;
    // Rejected are the empty name, dot names, a leading dot, both separators, a drive prefix, an
    // absolute path, a space and a non-ASCII letter.
    for (const char* schlecht : {"", "../kivo.zip", "..", ".", ".versteckt", "a/b.zip", "a\\b.zip",
                                 "C:kivo.zip", "/etc/passwd", "kivo zip", "kivö.zip"})
        EXPECT_FALSE(UpdatePaketnameZulaessig(QString::fromUtf8(schlecht))) << schlecht;
}

TEST(Updatepfade, ZieleBleibenImProgrammverzeichnis) {
    const QString prog = QStringLiteral("/opt/kivo");
    // The placeholder matches in any case, backslashes become slashes, and "." segments and a
    // trailing slash are dropped.
    EXPECT_EQ(UpdateZielordner(QStringLiteral("<programmverzeichnis>\\hilfe"), prog),
              QStringLiteral("/opt/kivo/hilfe"));
    EXPECT_EQ(UpdateZielordner(QStringLiteral("<PROGRAMMVERZEICHNIS>"), prog), prog);
    EXPECT_EQ(UpdateZielordner(QStringLiteral("<PROGRAMMVERZEICHNIS>/a/./b/"), prog),
              QStringLiteral("/opt/kivo/a/b"));
    // Rejected are absolute and drive paths, any escape above the program folder, targets without
    // the placeholder, the empty target, and a drive inside the path.
    for (const char* schlecht :
         {"C:\\Windows", "/etc", "<PROGRAMMVERZEICHNIS>\\..\\bin",
          "<PROGRAMMVERZEICHNIS>/a/../../x", "hilfe", "", "<PROGRAMMVERZEICHNIS>/C:/x"})
        EXPECT_FALSE(UpdateZielordner(QString::fromUtf8(schlecht), prog)) << schlecht;
    // Sources must be relative and may use wildcards. Rooted, climbing, drive and empty sources
    // are rejected.
    EXPECT_TRUE(UpdateQuelleZulaessig(QStringLiteral("bin\\*.so")));
    for (const char* schlecht : {"", "/etc/passwd", "\\x", "..\\x", "a/../../x", "C:\\x"})
        EXPECT_FALSE(UpdateQuelleZulaessig(QString::fromUtf8(schlecht))) << schlecht;
}

TEST(Updatepfade, AktuelleDatei) {
    TestVerzeichnis dir;
    // The local file lies at the target folder plus the source's file name, hilfe/kivo.html, not
    // under the source's folder doku.
    const QString datei = dir.schreiben(QStringLiteral("hilfe/kivo.html"), "x");
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 3, 1), QTime(8, 0)),
                              QFileDevice::FileModificationTime));
    tUpdateDatei d{.DateiID = 1,
                   .Quelle = QStringLiteral("doku\\kivo.html"),
                   .Ziel = QStringLiteral("<PROGRAMMVERZEICHNIS>\\hilfe"),
                   .DateiDatum = QDateTime(QDate(2024, 3, 1), QTime(17, 30)),
                   .ImmerAktualisieren = false};
    // Local 08:00 against a package date of 17:30 on the same day counts as current.
    // ImmerAktualisieren overrides this, a package date on the next day does not count as current,
    // and a missing local file never does.
    EXPECT_TRUE(UpdateDateiAktuell(d, dir.pfad()));
    d.ImmerAktualisieren = true;
    EXPECT_FALSE(UpdateDateiAktuell(d, dir.pfad()));
    d.ImmerAktualisieren = false;
    d.DateiDatum = QDateTime(QDate(2024, 3, 2), QTime(8, 0));
    EXPECT_FALSE(UpdateDateiAktuell(d, dir.pfad()));
    d.DateiDatum = QDateTime(QDate(2024, 3, 1), QTime(8, 0));
    d.Quelle = QStringLiteral("fehlt.html");
    EXPECT_FALSE(UpdateDateiAktuell(d, dir.pfad()));
}

class Updatesignatur : public ::testing::Test {
protected:
    Updatequelle quelle;
    Datenbank info;

    // Publishes version 121 and signs the info file with the source's own key.
    void SetUp() override {
        quelle.version(121, 100);
        quelle.signieren();
    }
    QString oeffnen(const QByteArray& signatur, const QString& schluessel) {
        return UpdateInfoOeffnen(quelle.info(), signatur, schluessel, info);
    }
};

TEST_F(Updatesignatur, GueltigeSignaturOeffnetDieDatei) {
    ASSERT_EQ(oeffnen(quelle.signatur(), quelle.schluessel.Oeffentlich), QString());
    EXPECT_EQ(UpdateVersionenLesen(info).size(), 1u);
    // Success is an empty error text. The opened database is not the source file itself.
    EXPECT_NE(info.datei(), quelle.info());
}

TEST_F(Updatesignatur, UngueltigeSignaturenWerdenAbgelehnt) {
    const QString abgelehnt = QStringLiteral("Die Update-Informationen tragen keine gültige "
                                             "Signatur der Kanzlei. Es wird nichts installiert.");
    const tUpdateSchluesselpaar fremd = UpdateSchluesselErzeugen();
    QByteArray kurz = quelle.signatur().trimmed();
    kurz.chop(8);
    // Refused: no signature, a signature shortened by 8 characters, text that is not base64, a
    // foreign public key, and a valid signature over other content.
    EXPECT_EQ(oeffnen({}, quelle.schluessel.Oeffentlich), abgelehnt);
    EXPECT_EQ(oeffnen(kurz, quelle.schluessel.Oeffentlich), abgelehnt);
    EXPECT_EQ(oeffnen("kein base64 !", quelle.schluessel.Oeffentlich), abgelehnt);
    EXPECT_EQ(oeffnen(quelle.signatur(), fremd.Oeffentlich), abgelehnt);
    EXPECT_EQ(oeffnen(UpdateSignieren("anderes", quelle.schluessel.Geheim),
                      quelle.schluessel.Oeffentlich),
              abgelehnt);
    // One byte of the file changed after signing.
    quelle.version(999, 0);
    EXPECT_EQ(oeffnen(quelle.signatur(), quelle.schluessel.Oeffentlich), abgelehnt);
    // After a refusal the database is left closed.
    EXPECT_FALSE(info.offen());
    // An empty key is also refused, with a text other than success.
    EXPECT_NE(oeffnen(quelle.signatur(), QString()), QString());
}

class Updateschluesselbefehle : public KivoAdminAufruf, public ::testing::Test {};

TEST_F(Updateschluesselbefehle, SchluesselErzeugenUndSignieren) {
    Updatequelle quelle;
    quelle.version(121, 100);
    const QString schluessel = quelle.dir.datei(QStringLiteral("firma.key"));
    // The key file is created with no read permission for group or others. The public half is
    // printed on standard output.
    ASSERT_EQ(starten({QStringLiteral("update-schluessel"), schluessel}), 0)
        << fehler.toStdString();
    const QString oeffentlich = aus.trimmed();
    EXPECT_EQ(QFileInfo(schluessel).permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());
    // Creating a key into an existing file fails with exit code 1.
    EXPECT_EQ(starten({QStringLiteral("update-schluessel"), schluessel}), 1);
    EXPECT_TRUE(fehler.contains(QStringLiteral("gibt es schon"))) << fehler.toStdString();

    // Signing writes the signature that quelle.signatur() reads, and it verifies with the printed
    // public key.
    ASSERT_EQ(starten({QStringLiteral("update-signieren"), quelle.info(), schluessel}), 0)
        << fehler.toStdString();
    Datenbank info;
    EXPECT_EQ(UpdateInfoOeffnen(quelle.info(), quelle.signatur(), oeffentlich, info), QString());
    // Passing the info file as the key fails with exit code 1.
    EXPECT_EQ(starten({QStringLiteral("update-signieren"), quelle.info(), quelle.info()}), 1);
}

} // namespace
