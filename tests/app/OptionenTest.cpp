/*
 * Tests OptionenLaden and OptionenSpeichern against a data database holding the Optionen and
 * OptionenKommunikation tables and an archive database holding SEPAInfo. It also tests
 * OptionenIniLesen on the optionen.ini switches in the data directory. Loading starts from a
 * default per field, applies the ini, decrypts the proxy password with the installation's key and
 * takes the SEPA state from the archive. Saving keeps a single row.
 */
#include "Optionen.h"
#include "DataModule.h"
#include "TestVerzeichnis.h"

#include <QFile>
#include <QStringList>
#include <gtest/gtest.h>

namespace {

const char* const optionenTabellen =
    "CREATE TABLE Optionen (KontoAnzeige, AufteilungInBuchungsListeAnzeigen, DaSiVerzeichnis, "
    "DaSiVerzeichnisAuto, AutoSicherungBeimBeenden, AutoSicherungVorherNachfragen, DaSiMaske, "
    "OPOS, RechNrPflicht, ErstesEingabefeld, StandardZahlbank, ZVFaelligkeitstage, ZVSkontoTage, "
    "WannSkontoZiehen, UpdateCheckIntervall, DatenImportAktiv, WiederkErfassungenAktiv, "
    "DTAUSVerschluesselung, BankensammlerDrucken, DiskettenBegleitzettelDrucken, "
    "KassenminusbestandIgnorieren);"
    "CREATE TABLE OptionenKommunikation (FTPPassiveModus, FTPProxyModus, FTPProxyHost, "
    "FTPProxyUser, FTPProxyPasswort, FTPProxyPort, FTPAccount, FTPAuthCmd, FTPAutoLogin, "
    "FTPDataPort, FTPDataPortMax, FTPDataPortMin, FTPDataPortProtection, FTPExternalIP, "
    "FTPIPVersion, FTPListenTimeOut, FTPPassiveUseControlHost, FTPTransferPort, FTPReadTimeOut, "
    "FTPTransferTimeOut, FTPTryNATFastTrack, FTPUseCCC, FTPUseExtensionDataPort, FTPUseHost, "
    "FTPUseMLIS, FTPUseTLS);";

class OptionenTest : public ::testing::Test {
protected:
    TestVerzeichnis dir;
    // The module is bound to the test directory, where the key file and optionen.ini are looked
    // up.
    TDataModule1 dm{dir.pfad()};

    void SetUp() override {
        dm.ADOConnection_Daten.oeffnen(dir.datei(QStringLiteral("daten.mdb")));
        dm.ADOConnection_Daten.skript(QString::fromLatin1(optionenTabellen));
        dm.ADOConnection_Archiv.oeffnen(dir.datei(QStringLiteral("archiv_77.mdb")));
        dm.ADOConnection_Archiv.skript(
            QStringLiteral("CREATE TABLE SEPAInfo (Umgestellt, UmgestelltVon, UmgestelltAm, "
                           "MandatsreferenzAuswahl, DiverseKundenOPOSAktiviert)"));
    }

    tOptionen laden() {
        tOptionen o;
        o.OPOS = false; // loading must not depend on what the record held before
        // Both values differ from their defaults, true and 7, so a loader that kept the old values
        // would fail the comparisons.
        o.UpdateCheckIntervall = 0;
        OptionenLaden(dm, o);
        return o;
    }
};

TEST_F(OptionenTest, LeereTabellenGebenDieStandardwerte) {
    // With no rows at all, every field keeps the value of a default-built tOptionen.
    EXPECT_EQ(laden(), tOptionen());
    const tOptionen o;
    EXPECT_TRUE(o.OPOS && o.RechNrPflicht && o.KontoAnzeige && o.AutoSicherungBeimBeenden);
    EXPECT_EQ(o.ErstesEingabeFeld, 1);
    EXPECT_EQ(o.StandardZahlbank, -1);
    EXPECT_EQ(o.UpdateCheckIntervall, 7);
    EXPECT_EQ(o.FTPUebertragung.ListenTimeout, 10000);
    EXPECT_EQ(o.FTPUebertragung.TransferPort, 21);
    EXPECT_EQ(o.FTPUebertragung.ProxyModus, 3);
    EXPECT_FALSE(o.SEPAInfo.Umgestellt);
}

TEST_F(OptionenTest, NullSpaltenGebenDenStandardwertDesFeldes) {
    dm.ADOConnection_Daten.skript(
        QStringLiteral("INSERT INTO Optionen (OPOS) VALUES (NULL);"
                       "INSERT INTO OptionenKommunikation (FTPProxyModus) VALUES (0);"));
    // A NULL OPOS loads as its default true. A stored FTPProxyModus of 0 loads as the default 3,
    // with the row's other columns NULL as well.
    EXPECT_EQ(laden(), tOptionen());
}

TEST_F(OptionenTest, OposErzwingtRechnungsnummerPflicht) {
    dm.ADOConnection_Daten.skript(
        QStringLiteral("INSERT INTO Optionen (OPOS, RechNrPflicht) VALUES (1, 0)"));
    // OPOS on forces RechNrPflicht on even though 0 is stored; with OPOS off the stored 0 stands.
    EXPECT_TRUE(laden().RechNrPflicht);
    dm.ADOConnection_Daten.skript(QStringLiteral("UPDATE Optionen SET OPOS=0"));
    EXPECT_FALSE(laden().RechNrPflicht);
}

TEST_F(OptionenTest, SpeichernUndLadenErgebenDieselbenWerte) {
    tOptionen o;
    o.KontoAnzeige = false;
    // The double quote here and the single quote in the proxy password must both survive the round
    // trip.
    o.DaSiVerzeichnis = QStringLiteral("/srv/sicherung \"x\"");
    o.OPOS = false;
    o.RechNrPflicht = false;
    o.ErstesEingabeFeld = 3;
    o.StandardZahlbank = 12;
    o.UpdateCheckIntervall = 30;
    o.KassenminusbestandIgnorieren = true;
    o.FTPUebertragung.ProxyModus = 9;
    o.FTPUebertragung.ProxyPasswort = QStringLiteral("geheim'");
    o.FTPUebertragung.UseTLS = 3;
    o.FTPUebertragung.UseMLIS = false;
    OptionenSpeichern(dm, o);
    // The second save updates the one row instead of adding another, as the count shows.
    OptionenSpeichern(dm, o);
    EXPECT_EQ(*dm.ADOConnection_Daten.ganzzahlWert(QStringLiteral("SELECT count(*) FROM Optionen")),
              1);
    EXPECT_EQ(laden(), o);

    // Saving never writes the mail dialog's remembered state.
    dm.ADOConnection_Daten.skript(QStringLiteral("UPDATE Optionen SET DTAUSVerschluesselung=1"));
    tOptionen geladen = laden();
    EXPECT_TRUE(geladen.DTAUSVerschluesselung);
    geladen.DTAUSVerschluesselung = false;
    OptionenSpeichern(dm, geladen);
    EXPECT_TRUE(laden().DTAUSVerschluesselung);
}

// The proxy password never lies in the business file in clear text; the key stays with the
// installation, so a copied file alone does not give it away.
TEST_F(OptionenTest, ProxyPasswortVerschluesseltGespeichert) {
    // A clear-text value already in the table is read as it stands.
    dm.ADOConnection_Daten.skript(
        QStringLiteral("INSERT INTO OptionenKommunikation (FTPProxyPasswort) VALUES ('alt')"));
    EXPECT_EQ(laden().FTPUebertragung.ProxyPasswort, QStringLiteral("alt"));
    tOptionen o = laden();
    o.FTPUebertragung.ProxyPasswort = QStringLiteral("Geheim 1");
    OptionenSpeichern(dm, o);
    Abfrage q(dm.ADOConnection_Daten,
              QStringLiteral("SELECT FTPProxyPasswort FROM OptionenKommunikation"));
    ASSERT_TRUE(q.naechste());
    // Saving writes the "sodium:" prefix and no part of the clear text.
    EXPECT_TRUE(q.text(0).startsWith(QStringLiteral("sodium:"))) << q.text(0).toStdString();
    EXPECT_FALSE(q.text(0).contains(QStringLiteral("Geheim")));
    EXPECT_EQ(laden().FTPUebertragung.ProxyPasswort, QStringLiteral("Geheim 1"));
    // Without the key file in the data directory, the stored password loads as an empty text.
    ASSERT_TRUE(QFile::remove(dir.datei(QStringLiteral("geheimnis.schluessel"))));
    EXPECT_EQ(laden().FTPUebertragung.ProxyPasswort, QString());
}

TEST_F(OptionenTest, OnlineInstallationNimmtDieUebertragungsStandards) {
    dm.ADOConnection_Daten.skript(
        QStringLiteral("INSERT INTO OptionenKommunikation (FTPTransferPort) VALUES (2121)"));
    EXPECT_EQ(laden().FTPUebertragung.TransferPort, 2121);
    // Online=1 in optionen.ini makes loading ignore the stored 2121 and use port 21.
    dir.schreiben(QStringLiteral("optionen.ini"), "[System]\nOnline=1\n");
    const tOptionen o = laden();
    EXPECT_TRUE(o.Online);
    EXPECT_EQ(o.FTPUebertragung.TransferPort, 21);
}

TEST_F(OptionenTest, SepaStandKommtAusDemArchiv) {
    dm.ADOConnection_Archiv.skript(
        QStringLiteral("INSERT INTO SEPAInfo VALUES (1, 'Steuer', '2014-01-31 10:20:30', 2, 1)"));
    const TSEPAInfo s = laden().SEPAInfo;
    EXPECT_TRUE(s.Umgestellt);
    EXPECT_EQ(s.UmgestelltVon, QStringLiteral("Steuer"));
    // The archive's text timestamp is read into a QDateTime.
    EXPECT_EQ(s.UmgestelltAm, QDateTime(QDate(2014, 1, 31), QTime(10, 20, 30)));
    EXPECT_EQ(s.MandatsreferenzAuswahl, 2);
}

TEST(OptionenIni, SchalterUndTypischeFehler) {
    struct Fall {
        const char* ini;
        bool online;
        bool verschluesselung;
        QDate von;
    };
    // The cases are: no file; -1 counting as true, with dd.MM.yyyy read; section and key matched
    // regardless of case, with "true" counting and an ISO date read; an unknown word and an
    // impossible date ignored; unreadable bytes leaving every field at its default.
    const Fall faelle[] = {
        {nullptr, false, false, {}},
        {"[System]\nOnline=1\nKelmbrandMailVerschluesselung=-1\nSteuerErmaessigungVon=01.07.2020\n",
         true, true, QDate(2020, 7, 1)},
        {"[SYSTEM]\nonline=true\nSteuerErmaessigungVon=2020-07-01\n", true, false,
         QDate(2020, 7, 1)},
        {"[System]\nOnline=vielleicht\nSteuerErmaessigungVon=31.02.2020\n", false, false, {}},
        {"\xff\xfe kaputt", false, false, {}},
    };
    for (const auto& f : faelle) {
        TestVerzeichnis dir;
        if (f.ini)
            dir.schreiben(QStringLiteral("optionen.ini"), f.ini);
        tOptionen o;
        OptionenIniLesen(dir.pfad(), o);
        EXPECT_EQ(o.Online, f.online) << (f.ini ? f.ini : "(keine)");
        EXPECT_EQ(o.KelmbrandMailVerschluesselung, f.verschluesselung);
        EXPECT_EQ(o.SteuerErmaessigungVon, f.von);
        // None of the files sets SteuerErmaessigungBis, so it stays invalid.
        EXPECT_FALSE(o.SteuerErmaessigungBis.isValid());
    }
}

} // namespace
