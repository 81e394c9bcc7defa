/*
 * Tests uploading the monthly file and backups to the firm's FTP server, played by a Testserver on
 * the loopback address, and the mail notice to the clerk through an SMTP Testserver. The fixture
 * records January 2024 as closed but not transferred, sets the clerk's address and an owner name
 * with special characters, and fixes the clock so transfer times can be compared with Jetzt().
 * Outcomes are read from Abschluss.Uebertragen and UebertragenAm, from the OnlineVersandInfo log
 * rows, and from the messages collected by FakeRueckfragen.
 */
#include "Onlineversand.h"
#include "DataModule.h"
#include "FakeRueckfragen.h"
#include "Kanzleikonfiguration.h"
#include "Sitzung.h"
#include "TestInstallation.h"
#include "TestVerzeichnis.h"
#include "Testserver.h"
#include "Uhr.h"
#include "Versandlog.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal only to
// empty content.
QByteArray inhalt(const QString& datei) {
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Business "1000" with January 2024 closed, its clerk's address set, and the firm's FTP server
// at a loopback address in the installation's configuration.
class Onlineversand : public ::testing::Test {
protected:
    TestInstallation inst;
    TDataModule1 dm{inst.datenverzeichnis()};
    FakeRueckfragen fragen;
    TestVerzeichnis server;
    const QDate januar{2024, 1, 1};
    const QString zielDatei = QStringLiteral("ftp/1000/1000_2024.mdaten");

    void SetUp() override {
        inst.anmelden(dm, 1, 2024);
        UhrFestsetzen(QDateTime(QDate(2024, 2, 10), QTime(9, 30)));
        dm.ADOConnection_Daten.ausfuehren(
            QStringLiteral("INSERT INTO Abschluss (Monat, Jahr, ErstelltVon, ErstelltAm, "
                           "Uebertragen) VALUES (1, 2024, 'Admin', '2024-02-01T08:00:00', 0)"));
        Sitzung().Firma.VBSachbearbeiterEMail = QStringLiteral("sb@kanzlei.example");
        Sitzung().Firma.Inhaber = QStringLiteral("Müller & Söhne");
    }
    void TearDown() override { UhrFestsetzen(QDateTime()); }

    // Writes the URL and credentials into the installation's configuration; an empty returned
    // string means the write worked.
    void kanzleiFtp(const QString& url) {
        tKanzleikonfiguration k = KanzleikonfigurationLesen(inst.datenverzeichnis());
        k.ftp = url;
        k.ftpBenutzer = QStringLiteral("kanzlei");
        k.ftpPasswort = QStringLiteral("geheim");
        ASSERT_EQ(KanzleikonfigurationSchreiben(inst.datenverzeichnis(), k), QString());
    }
    // fehler is passed on to Testserver::Ftp, and the failure test uses it to choose a faulty
    // behaviour. The configuration then points at the server's ftp folder with the matching
    // credentials.
    Testserver starten(const QString& fehler = {}) {
        Testserver s = Testserver::Ftp(server.pfad(), QStringLiteral("kanzlei"),
                                       QStringLiteral("geheim"), fehler);
        kanzleiFtp(s.url(QStringLiteral("ftp")));
        return s;
    }
    // (Uebertragen, UebertragenAm) of January.
    std::pair<bool, QDateTime> uebertragen() {
        Abfrage q(dm.ADOConnection_Daten,
                  QStringLiteral("SELECT Uebertragen, UebertragenAm FROM Abschluss WHERE Monat=1 "
                                 "AND Jahr=2024"));
        // Reads the single January row that SetUp inserted.
        q.naechste();
        return {q.ganzzahl(0) != 0, q.zeitpunkt(1)};
    }
    QStringList logZeilen() {
        // Opens the log connection on first use.
        if (!dm.ADOConnection_Log.offen())
            dm.ADOConnection_LogVerbinden();
        QStringList zeilen;
        Abfrage q(dm.ADOConnection_Log,
                  QStringLiteral("SELECT Versandart, MNr, Username, EMailAdresse, Passwort, "
                                 "Status FROM OnlineVersandInfo ORDER BY ID"));
        while (q.naechste())
            zeilen << QStringList{q.text(0), q.text(1), q.text(2), q.text(3), q.text(4), q.text(5)}
                          .join(u'|');
        return zeilen;
    }
    QString lokaleMonatsdatei() const {
        return inst.datenverzeichnis() +
               QStringLiteral("/daten/Test/1000/Abschluss/1000_2024.mdaten");
    }
};

TEST_F(Onlineversand, MonatsdateiKommtAnUndDerMonatGiltErstDannAlsUebertragen) {
    Testserver s = starten();
    // Nein declines the follow-up question about mailing the clerk.
    fragen.antworten = {Antwort::Nein};
    ASSERT_TRUE(MonatsdateiUebertragen(dm, januar)) << fragen.texte().join(u'\n').toStdString();
    // The uploaded file matches the local monthly file byte for byte, and the local file is
    // non-empty after the call.
    EXPECT_EQ(inhalt(server.datei(zielDatei)), inhalt(lokaleMonatsdatei()));
    EXPECT_FALSE(inhalt(lokaleMonatsdatei()).isEmpty());
    // Both the flag and the time are set, the time being the fixed clock.
    EXPECT_EQ(uebertragen(), std::make_pair(true, Jetzt()));
    EXPECT_EQ(logZeilen(),
              QStringList{QStringLiteral("Monatsdatei (Online-Übertragung)|1000|Admin|*|1|OK")});
    EXPECT_EQ(fragen.texte(),
              (QStringList{QStringLiteral("Die Monatsdatei wurde erfolgreich übertragen!"),
                           QStringLiteral("Möchten Sie nun eine E-Mail-Benachrichtigung an Ihren "
                                          "Kelmbrand-Sachbearbeiter schicken?")}));

    // The same month again replaces the file and the time.
    UhrFestsetzen(QDateTime(QDate(2024, 2, 11), QTime(10, 0)));
    fragen.antworten = {Antwort::Nein};
    // A second run at a later fixed time overwrites the stamp and leaves a single file on the
    // server.
    ASSERT_TRUE(MonatsdateiUebertragen(dm, januar));
    EXPECT_EQ(uebertragen(), std::make_pair(true, Jetzt()));
    EXPECT_EQ(QDir(server.datei(QStringLiteral("ftp/1000"))).entryList(QDir::Files),
              QStringList{QStringLiteral("1000_2024.mdaten")});
}

// A failed or partial upload is never taken for a transfer: the message says why, the log says
// "Fehler", the month stays untransferred and nothing lies under the file's name; the next try
// at a sound server goes through.
TEST_F(Onlineversand, FehlgeschlageneUebertragungWirdAlsFehlerGemeldetUndWiederholt) {
    const struct {
        const char* fehler;
        const char* meldung;
    } faelle[] = {
        {"kurz", "Es ist ein Fehler beim Übertragen der Monatsdatei aufgetreten!"},
        {"abbruch", "Es ist ein Fehler beim Übertragen der Monatsdatei aufgetreten!"},
        {"pwd", "Es ist ein Fehler beim Übertragen der Monatsdatei aufgetreten!"},
        {"", "Es ist ein Fehler beim Verbinden zum ftp-Server aufgetreten!"},
    };
    for (const auto& f : faelle) {
        SCOPED_TRACE(f.fehler);
        // Each case starts with an empty server folder and a cleared message list, so leftovers
        // from the previous case cannot satisfy the checks.
        QDir(server.datei(QStringLiteral("ftp"))).removeRecursively();
        std::optional<Testserver> s;
        // The empty case starts no server and points the configuration at a free port, so the
        // attempt fails at connecting.
        if (*f.fehler)
            s.emplace(starten(QString::fromLatin1(f.fehler)));
        else
            kanzleiFtp(QStringLiteral("ftp://127.0.0.1:%1/").arg(FreierPort()));
        fragen.meldungen.clear();
        EXPECT_FALSE(MonatsdateiUebertragen(dm, januar));
        ASSERT_EQ(fragen.meldungen.size(), 1u);
        EXPECT_EQ(fragen.meldungen[0].art, Meldungsart::Fehler);
        EXPECT_TRUE(fragen.meldungen[0].text.startsWith(QString::fromUtf8(f.meldung)))
            << fragen.meldungen[0].text.toStdString();
        EXPECT_FALSE(uebertragen().first);
        // Every failed attempt still adds a log line, ending in Fehler.
        EXPECT_TRUE(logZeilen().last().endsWith(QStringLiteral("|*|1|Fehler")));
        EXPECT_FALSE(QFile::exists(server.datei(zielDatei)));
    }
    Testserver s = starten();
    fragen.antworten = {Antwort::Nein};
    EXPECT_TRUE(MonatsdateiUebertragen(dm, januar));
    EXPECT_TRUE(uebertragen().first);
    EXPECT_TRUE(QFile::exists(server.datei(zielDatei)));
}

TEST_F(Onlineversand, OhneAdresseDesSachbearbeitersWirdNichtsGesendet) {
    // With no clerk address the transfer is refused before connecting: no ftp folder is created
    // and no log row is written.
    Testserver s = starten();
    Sitzung().Firma.VBSachbearbeiterEMail.clear();
    EXPECT_FALSE(MonatsdateiUebertragen(dm, januar));
    EXPECT_TRUE(fragen.letzterText().startsWith(
        QStringLiteral("Nach der Übertragung der Monatsdaten wird eine E-Mail")));
    EXPECT_FALSE(QDir(server.datei(QStringLiteral("ftp"))).exists());
    EXPECT_TRUE(logZeilen().isEmpty());
}

// In the online installation the closing sends at once and the clerk gets the notice by mail.
TEST_F(Onlineversand, OnlineInstallationUebertraegtSofortUndBenachrichtigtPerMail) {
    Testserver s = starten();
    TestVerzeichnis ablage;
    Testserver smtp = Testserver::Smtp(ablage.pfad());
    tKanzleikonfiguration k = KanzleikonfigurationLesen(inst.datenverzeichnis());
    k.smtp = smtp.url(QStringLiteral("smtp"));
    k.absender = QStringLiteral("kivo@kanzlei.example");
    ASSERT_EQ(KanzleikonfigurationSchreiben(inst.datenverzeichnis(), k), QString());
    // The Online option is switched back right after the call, so it stays off for the rest of the
    // session.
    Sitzung().Optionen.Online = true;
    NachAbschlussUebertragen(dm, januar);
    Sitzung().Optionen.Online = false;
    EXPECT_TRUE(uebertragen().first);
    // Two log rows result: the upload and the mail notice, the latter carrying the clerk's
    // address.
    EXPECT_EQ(logZeilen(),
              (QStringList{QStringLiteral("Monatsdatei (Online-Übertragung)|1000|Admin|*|1|OK"),
                           QStringLiteral("Monatsdatei (Benachrichtigung)|1000|Admin|"
                                          "sb@kanzlei.example|0|OK")}));
    // The SMTP test server stores messages as numbered files; the envelope in 1.json and the
    // message in 1.eml are read here.
    const QJsonObject umschlag =
        QJsonDocument::fromJson(inhalt(ablage.datei(QStringLiteral("1.json")))).object();
    EXPECT_EQ(umschlag[u"an"].toVariant().toStringList(),
              QStringList{QStringLiteral("sb@kanzlei.example")});
    const QByteArray mail = inhalt(ablage.datei(QStringLiteral("1.eml")));
    EXPECT_TRUE(mail.contains("online bereitgestellt")) << mail.toStdString();
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Die Benachrichtigung wurde an die E-Mail-Adresse "
                             "\"sb@kanzlei.example\" gesendet!"));
}

TEST_F(Onlineversand, OhneOnlineInstallationFragtDerAbschlussVorDerUebertragung) {
    Testserver s = starten();
    fragen.antworten = {Antwort::Nein};
    // Without the online option the closing asks first; Nein leaves the month untransferred and
    // nothing on the server.
    NachAbschlussUebertragen(dm, januar);
    EXPECT_EQ(fragen.texte(),
              QStringList{QStringLiteral("Möchten Sie die Monatsdatei jetzt online übertragen?")});
    EXPECT_FALSE(uebertragen().first);
    EXPECT_FALSE(QFile::exists(server.datei(zielDatei)));
}

TEST_F(Onlineversand, MailtoLinkBehaeltJedesZeichenDesInhabers) {
    const QUrl url(BenachrichtigungMailto(QStringLiteral("sb@kanzlei.example"), januar));
    EXPECT_EQ(url.scheme(), QStringLiteral("mailto"));
    EXPECT_EQ(url.path(), QStringLiteral("sb@kanzlei.example"));
    const QUrlQuery anfrage(url);
    // Fully decoded, the subject keeps the '&' and the umlauts of the owner name instead of
    // splitting the query.
    EXPECT_EQ(anfrage.queryItemValue(QStringLiteral("SUBJECT"), QUrl::FullyDecoded),
              QStringLiteral("Monatsdaten 1/2024 1000 Müller & Söhne"));
    // The time in the body is the fixed clock, 10.02.2024 09:30:00.
    EXPECT_TRUE(anfrage.queryItemValue(QStringLiteral("BODY"), QUrl::FullyDecoded)
                    .contains(QStringLiteral("\nDie o. g. Monatsdaten wurden am 10.02.2024 "
                                             "09:30:00 online bereitgestellt.\n")));
}

TEST_F(Onlineversand, SicherungWirdUebertragenUndProtokolliert) {
    Testserver s = starten();
    TestVerzeichnis lokal;
    // A small local file whose exact content is compared on the server.
    const QString datei = lokal.schreiben(QStringLiteral("Sicherung.dasi"), "Sicherung");
    EXPECT_TRUE(SicherungUebertragen(dm, datei));
    EXPECT_EQ(inhalt(server.datei(QStringLiteral("ftp/1000/Sicherung.dasi"))), "Sicherung");
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Die Datensicherung wurde erfolgreich übertragen!"));
    EXPECT_EQ(logZeilen(),
              QStringList{QStringLiteral("Datensicherung (Online-Übertragung)|1000|Admin|*|1|OK")});
}

TEST_F(Onlineversand, LogZeigtDasLetzteJahrDesBetriebs) {
    dm.ADOConnection_LogVerbinden();
    // Adds one log row for the given business and time, with Versandart set to a label the test
    // can recognise afterwards.
    const auto eintrag = [this](const QString& mnr, const QDateTime& datum, const char* art) {
        dm.ADOConnection_Log.ausfuehren(
            QStringLiteral("INSERT INTO OnlineVersandInfo (Versandart, Datum, MNr, Username, "
                           "EMailAdresse, Passwort, Dateiname, Status) VALUES (?, ?, ?, 'Admin', "
                           "'*', 1, 'x', 'OK')"),
            {QString::fromLatin1(art), datum, mnr});
    };
    const QDate heute = Heute();
    // 366 days back lies outside the last year and 364 days inside it; the row for 2000 belongs to
    // another business.
    eintrag(QStringLiteral("1000"), QDateTime(heute.addDays(-366), QTime(12, 0)), "alt");
    eintrag(QStringLiteral("1000"), QDateTime(heute.addDays(-364), QTime(12, 0)), "jung");
    eintrag(QStringLiteral("2000"), QDateTime(heute.addDays(-1), QTime(12, 0)), "fremd");
    eintrag(QStringLiteral("1000"), QDateTime(heute, QTime(8, 0)), "heute");
    QStringList arten;
    for (const tVersandLogEintrag& e :
         VersandLogLaden(dm.ADOConnection_Log, QStringLiteral("1000"), heute))
        arten << e.Versandart;
    // Newest first: today's row, then the one from 364 days ago.
    EXPECT_EQ(arten, (QStringList{QStringLiteral("heute"), QStringLiteral("jung")}));
}

} // namespace
