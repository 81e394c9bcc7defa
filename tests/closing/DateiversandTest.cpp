/*
 * Tests sending files by mail without a real server, covering address and password checks,
 * preparation, sending through a fake relay, and logging. DateiVersandAbschliessen packs protected
 * files into a zip, builds the message, hands it to the transport and reports each file to the log
 * callback. The tests read back the raw message, the attachment bytes through anhang, the log rows
 * and the messages caught by fragen. The last test writes log rows and the protection setting into
 * the database of a test installation.
 */
#include "Dateiversand.h"
#include "Archiv.h"
#include "DataModule.h"
#include "FakeRueckfragen.h"
#include "Sitzung.h"
#include "TestInstallation.h"
#include "TestVerzeichnis.h"
#include "Uhr.h"
#include "Versandprotokoll.h"

#include <QFile>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

// Holds one call of the log callback in argument order, and the defaulted equality lets whole
// vectors be compared.
struct Protokollzeile {
    bool erfolg;
    QString versandart, eMail;
    bool passwort;
    QString datei;
    bool operator==(const Protokollzeile&) const = default;
};

// A relay that keeps what it was given and answers as told.
struct FakeRelay {
    QString absender;
    QStringList empfaenger;
    QByteArray nachricht;
    int aufrufe = 0;
    tSendeErgebnis antwort{true, {}, {}};

    // The returned function captures this, so the relay must outlive it, and each call overwrites
    // the last sender, recipients and message before returning antwort.
    tMailTransport transport() {
        return [this](const QString& von, const QStringList& an, const QByteArray& n) {
            ++aufrufe;
            absender = von;
            empfaenger = an;
            nachricht = n;
            return antwort;
        };
    }
};

// The base64 content of the attachment of that name.
QByteArray anhang(const QByteArray& nachricht, const QByteArray& name) {
    // Returns empty when no part has that file name.
    const qsizetype kopf = nachricht.indexOf("filename=\"" + name + "\"");
    if (kopf < 0)
        return {};
    // The part's body starts after the blank line that ends its headers, hence the 4 bytes of
    // "\r\n\r\n".
    const qsizetype anfang = nachricht.indexOf("\r\n\r\n", kopf) + 4;
    const qsizetype ende = nachricht.indexOf("\r\n--", anfang);
    // The body ends where the next boundary line begins, and the base64 is split into lines, so
    // the CRLFs are removed before decoding.
    return QByteArray::fromBase64(nachricht.mid(anfang, ende - anfang).replace("\r\n", ""));
}

class Dateiversand : public ::testing::Test {
protected:
    TestVerzeichnis dir;
    FakeRueckfragen fragen;
    FakeRelay relay;
    std::vector<Protokollzeile> protokoll;
    const QString absender = QStringLiteral("versand@kanzlei.de");

    // Each call appends one row, so tests can compare all rows in order.
    tVersandProtokoll protokollieren() {
        return [this](bool erfolg, const QString& art, const QString& mail, bool passwort,
                      const QString& datei) {
            protokoll.push_back({erfolg, art, mail, passwort, datei});
        };
    }

    tDateiVersand zahlungsdatei(const QStringList& dateien, bool schuetzen) {
        // Prepares a payment file for one bank address, and if preparation fails the failure is
        // recorded and an empty dispatch returned so that the test carries on.
        auto v = DateiVersandVorbereiten(
            QStringLiteral("Versand der Zahlungsdatei"), QStringLiteral("bank@beispiel.de"), true,
            QStringLiteral("Zahlungsdatei"), dateien, schuetzen, false);
        EXPECT_TRUE(v.has_value());
        return v.value_or(tDateiVersand{});
    }
};

} // namespace

TEST(EMailPruefen, EinzelneUndMehrereAdressen) {
    struct Fall {
        const char* feld;
        bool gueltig;
    } faelle[] = {
        {"a@b.de", true},
        {"@b.de", false},
        {"a@bde", false},
        {"a.b@cde", false},
        {".a@b.de", false},
        {"a@b.de.", false},
        {"", false},
        {" ; ", false},
        {"a@b.de;c@d.de", true},
        {"a@b.de; c@d.de ;", true},
        {"a@b.de;c", false},
        {"a@x.de\r\nBcc: z@y.de", false},
        {"\"a@b.de\"", true},
    };
    // A domain needs an inner dot, no dot may lead or trail, one bad entry among several fails the
    // whole field, and a line break anywhere is refused.
    for (const Fall& f : faelle)
        EXPECT_EQ(EMailPruefen(QString::fromUtf8(f.feld)), f.gueltig) << f.feld;
    // Spaces are trimmed and empty entries between separators are dropped.
    EXPECT_EQ(EMailAdressen(QStringLiteral(" a@b.de ;;c@d.de;")),
              QStringList({"a@b.de", "c@d.de"}));
}

TEST(DateiVersandPruefen, AdresseUndPasswoerter) {
    struct Fall {
        const char* was;
        QString eMail;
        bool dateischutz, verborgen, schuetzen;
        QString passwort, wiederholung;
        DateiVersandFeld feld;
        QString text;
    } faelle[] = {
        {"ohne Schutz", "a@b.de", true, false, false, "", "", DateiVersandFeld::Keins, ""},
        {"Adresse ohne Punkt", "a@bde", true, false, false, "", "", DateiVersandFeld::EMail,
         "Ungültige E-Mail-Adresse!"},
        {"fünf Stellen", "a@b.de", true, false, true, "12345", "12345", DateiVersandFeld::Passwort,
         "Vergeben Sie ein Passwort mit mindestens 6 Stellen!"},
        {"verschieden", "a@b.de", true, false, true, "123456", "123457",
         DateiVersandFeld::PasswortWiederholung, "Die Passwörter stimmen nicht überein!"},
        {"gleich", "a@b.de", true, false, true, "geheim1", "geheim1", DateiVersandFeld::Keins, ""},
        {"Kanzlei verschlüsselt", "a@b.de", true, true, true, "", "", DateiVersandFeld::Keins, ""},
        {"Benachrichtigung", "a@b.de", false, false, true, "", "", DateiVersandFeld::Keins, ""},
        {"Adresse vor Passwort", "", true, false, true, "1", "2", DateiVersandFeld::EMail,
         "Ungültige E-Mail-Adresse!"},
    };
    // Address errors come before password ones, and passwords need at least 6 characters and a
    // matching repeat, but no password is checked when protection is hidden or Dateischutz is off.
    for (const Fall& f : faelle) {
        tDateiVersand v;
        v.EMail = f.eMail;
        v.Dateischutz = f.dateischutz;
        v.SchutzVerborgen = f.verborgen;
        v.Schuetzen = f.schuetzen;
        v.Passwort = f.passwort;
        v.PasswortWiederholung = f.wiederholung;
        const tDateiVersandFehler e = DateiVersandPruefen(v);
        EXPECT_EQ(e.Feld, f.feld) << f.was;
        EXPECT_EQ(e.Text, f.text) << f.was;
    }
}

TEST_F(Dateiversand, FehlendeDateiWirdVorDemDialogAbgewiesen) {
    // dir.datei only builds a path, and that file is never written.
    const QString fehlt = dir.datei("fehlt.xml");
    EXPECT_FALSE(DateiVersandVorbereiten({}, {}, true, QStringLiteral("Zahlungsdatei"),
                                         {dir.schreiben("da.xml", "x"), fehlt}, false, false));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Die Datei \"%1\" konnte nicht gefunden werden!").arg(fehlt));
}

// The fault: protected archives must be AES-256, which 7-Zip and every current program read,
// never the old ZIP scheme that breaks within minutes.
TEST_F(Dateiversand, GeschuetzteDateiKommtAlsAes256ZipMitDemPasswort) {
    const QString pain = dir.schreiben("bank/pain.xml", "<Document>IBAN DE02</Document>");
    tDateiVersand v = zahlungsdatei({pain}, true);
    v.Passwort = v.PasswortWiederholung = QStringLiteral("Geheim-ä1");
    // The second argument true goes ahead with sending, while false, used further below, cancels.
    EXPECT_TRUE(DateiVersandAbschliessen(v, true, absender, relay.transport(), protokollieren()));

    EXPECT_EQ(relay.absender, absender);
    EXPECT_EQ(relay.empfaenger, QStringList({"bank@beispiel.de"}));
    // The plain content must not appear anywhere in the message.
    EXPECT_FALSE(relay.nachricht.contains("IBAN DE02"));
    const QByteArray zip = anhang(relay.nachricht, "pain.xml.zip");
    ASSERT_FALSE(zip.isEmpty()) << relay.nachricht.toStdString();
    // The attachment is byte for byte the .zip written next to the source file.
    EXPECT_EQ(zip, [&] {
        QFile f(pain + QStringLiteral(".zip"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }());

    int code = 0;
    zip_t* za =
        zip_open(QFile::encodeName(pain + QStringLiteral(".zip")).constData(), ZIP_RDONLY, &code);
    ASSERT_NE(za, nullptr);
    ASSERT_EQ(zip_get_num_entries(za, 0), 1);
    EXPECT_STREQ(zip_get_name(za, 0, 0), "pain.xml");
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(za, 0, 0, &st), 0);
    EXPECT_EQ(st.encryption_method, ZIP_EM_AES_256);
    // Without the password the entry cannot be opened.
    EXPECT_EQ(zip_fopen_index(za, 0, 0), nullptr);
    zip_file_t* f = zip_fopen_index_encrypted(za, 0, 0, "Geheim-ä1");
    ASSERT_NE(f, nullptr);
    char inhalt[64] = {};
    // Reading one byte less than the buffer keeps its final zero for the string compare.
    zip_fread(f, inhalt, sizeof inhalt - 1);
    EXPECT_STREQ(inhalt, "<Document>IBAN DE02</Document>");
    zip_fclose(f);
    zip_discard(za);

    // The log names the zip rather than the source file and marks it as protected.
    EXPECT_EQ(protokoll, (std::vector<Protokollzeile>{
                             {true, "Zahlungsdatei", "bank@beispiel.de", true, pain + ".zip"}}));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Die Zahlungsdatei wurde an die "
                             "E-Mail-Adresse \"bank@beispiel.de\" gesendet!"));
}

TEST_F(Dateiversand, UngeschuetztZweiDateienAnZweiEmpfaenger) {
    const QString a = dir.schreiben("a.xml", "<A/>");
    const QString b = dir.schreiben("b.xml", "<B/>");
    // The clock is fixed at 13.12.2026 14:05 while file a is dated 12.12.2026 09:30, and the
    // subject shows the file's time, not the clock's.
    UhrFestsetzen(QDateTime(QDate(2026, 12, 13), QTime(14, 5)));
    QFile datei(a);
    ASSERT_TRUE(datei.open(QIODevice::ReadWrite));
    datei.setFileTime(QDateTime(QDate(2026, 12, 12), QTime(9, 30)),
                      QFileDevice::FileModificationTime);
    datei.close();
    tDateiVersand v = zahlungsdatei({a, b}, false);
    v.EMail = QStringLiteral("bank@beispiel.de; chef@beispiel.de");
    EXPECT_TRUE(DateiVersandAbschliessen(v, true, absender, relay.transport(), protokollieren()));
    // The clock is released right after the send, before any ASSERT could leave the test.
    UhrFestsetzen(QDateTime());

    // The field is split at ";" and trimmed for the envelope, and joined with ", " in the To
    // header.
    EXPECT_EQ(relay.empfaenger, QStringList({"bank@beispiel.de", "chef@beispiel.de"}));
    EXPECT_TRUE(relay.nachricht.contains("\r\nTo: bank@beispiel.de, chef@beispiel.de\r\n"));
    EXPECT_TRUE(relay.nachricht.contains("\r\nSubject: Zahlungsdatei: vom 12.12.2026 09:30\r\n"));
    EXPECT_EQ(anhang(relay.nachricht, "a.xml"), "<A/>");
    EXPECT_EQ(anhang(relay.nachricht, "b.xml"), "<B/>");
    // Each file gives one log row.
    ASSERT_EQ(protokoll.size(), 2u);
    EXPECT_EQ(protokoll[1].datei, b);
    EXPECT_FALSE(protokoll[1].passwort);
}

// Cancelling logs each given file once; the former second row without a file is gone.
TEST_F(Dateiversand, AbbruchProtokolliertJedeGegebeneDatei) {
    const QString a = dir.schreiben("a.pdf", "%PDF");
    // The empty second name is not logged, and since nothing is sent the address stays empty in
    // the row.
    const tDateiVersand v = zahlungsdatei({a, QString()}, false);
    EXPECT_FALSE(DateiVersandAbschliessen(v, false, absender, relay.transport(), protokollieren()));
    EXPECT_EQ(relay.aufrufe, 0);
    EXPECT_EQ(protokoll, (std::vector<Protokollzeile>{{false, "Zahlungsdatei", "", false, a}}));
    // Cancelling shows no message.
    EXPECT_TRUE(fragen.meldungen.empty());
}

// A refused mail is a failure for the caller, not a success with an error shown.
TEST_F(Dateiversand, FehlgeschlagenerVersandIstKeinErfolg) {
    const QString a = dir.schreiben("a.xml", "<A/>");
    relay.antwort = {false, QStringLiteral("Der Mailserver ist nicht erreichbar"),
                     QStringLiteral("Couldn't connect to server")};
    EXPECT_FALSE(DateiVersandAbschliessen(zahlungsdatei({a}, false), true, absender,
                                          relay.transport(), protokollieren()));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Es ist ein Fehler beim Versenden der E-Mail aufgetreten!"));
    // The two error texts of the answer are joined with "\r" into the details.
    EXPECT_EQ(fragen.details, QStringList({"Der Mailserver ist nicht erreichbar\rCouldn't "
                                           "connect to server"}));
    ASSERT_EQ(protokoll.size(), 1u);
    EXPECT_FALSE(protokoll[0].erfolg);
}

TEST_F(Dateiversand, PackfehlerSendetUndProtokolliertNichts) {
    const QString a = dir.schreiben("a.xml", "<A/>");
    tDateiVersand v = zahlungsdatei({a}, true);
    v.Passwort = v.PasswortWiederholung = QStringLiteral("geheim1");
    // A directory at the zip's path makes packing fail before anything is sent or logged.
    QDir().mkpath(a + QStringLiteral(".zip/belegt"));
    EXPECT_FALSE(DateiVersandAbschliessen(v, true, absender, relay.transport(), protokollieren()));
    EXPECT_EQ(relay.aufrufe, 0);
    EXPECT_TRUE(protokoll.empty());
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Fehler beim Packen der Datei!"));
}

TEST_F(Dateiversand, DateiVerschwundenSendetNichts) {
    const QString a = dir.schreiben("a.xml", "<A/>");
    const tDateiVersand v = zahlungsdatei({a}, false);
    // The file vanishes between preparation and sending, and the check at sending time catches it.
    QFile::remove(a);
    EXPECT_FALSE(DateiVersandAbschliessen(v, true, absender, relay.transport(), protokollieren()));
    EXPECT_EQ(relay.aufrufe, 0);
    EXPECT_EQ(fragen.details.value(0),
              QStringLiteral("Die Datei \"%1\" konnte nicht gefunden werden!").arg(a));
}

TEST_F(Dateiversand, BenachrichtigungMitFestemUndEigenemText) {
    tDateiVersand v;
    v.Versandart = QStringLiteral("Monatsdatei (Benachrichtigung)");
    v.Dateischutz = false;
    v.EMail = QStringLiteral("sb@kanzlei.de");
    v.Betreff = QStringLiteral("Monatsdaten 11/2026 10001 Löwen-Apotheke");
    v.FesterText = {QStringLiteral("***"),
                    QStringLiteral("Die o.g. Monatsdaten wurden "
                                   "bereitgestellt."),
                    QStringLiteral("***")};
    v.Zusatztext = QStringLiteral("Grüße\nIhre Apotheke");
    // The fixed lines are joined with "\n", and an empty line and the heading "Text des
    // Mandanten:" come before the client's own text.
    EXPECT_EQ(DateiVersandText(v), QStringLiteral("***\nDie o.g. Monatsdaten wurden "
                                                  "bereitgestellt.\n***\n\nText des Mandanten:\n"
                                                  "Grüße\nIhre Apotheke"));
    EXPECT_TRUE(DateiVersandAbschliessen(v, true, absender, relay.transport(), protokollieren()));
    // The non-ASCII subject goes out as a UTF-8 base64 encoded word, and the body as
    // quoted-printable with CRLF line ends.
    EXPECT_TRUE(relay.nachricht.contains("Subject: =?UTF-8?B?"));
    EXPECT_TRUE(relay.nachricht.contains("Text des Mandanten:\r\nGr=C3=BC=C3=9Fe\r\n"));
    // With no files the log row has an empty file name, and the cancelled send below leaves the
    // address empty as well.
    EXPECT_EQ(protokoll, (std::vector<Protokollzeile>{{true, "Monatsdatei (Benachrichtigung)",
                                                       "sb@kanzlei.de", false, ""}}));
    EXPECT_FALSE(DateiVersandAbschliessen(v, false, absender, relay.transport(), protokollieren()));
    EXPECT_EQ(protokoll.back(),
              (Protokollzeile{false, "Monatsdatei (Benachrichtigung)", "", false, ""}));
}

TEST_F(Dateiversand, TestmailNachRueckfrageOhneProtokoll) {
    UhrFestsetzen(QDateTime(QDate(2026, 12, 13), QTime(14, 5, 9)));
    // The first question is answered Nein, so nothing is sent, and the second is answered Ja.
    fragen.antworten = {Antwort::Nein, Antwort::Ja};
    EXPECT_FALSE(TestmailSenden(QStringLiteral("a@b.de"), absender, relay.transport()));
    EXPECT_EQ(relay.aufrufe, 0);
    EXPECT_TRUE(TestmailSenden(QStringLiteral("a@b.de"), absender, relay.transport()));
    UhrFestsetzen(QDateTime());
    EXPECT_EQ(fragen.texte(),
              QStringList({"Klicken Sie auf \"Ja\", um eine Testmail an \"a@b.de\" zu senden!",
                           "Klicken Sie auf \"Ja\", um eine Testmail an \"a@b.de\" zu senden!",
                           "Die Testmail wurde an die E-Mail-Adresse \"a@b.de\" gesendet!"}));
    EXPECT_TRUE(relay.nachricht.contains("\r\nSubject: Testmail\r\n"));
    // The body carries the time of the fixed clock, with seconds, and has no attachment part.
    EXPECT_TRUE(relay.nachricht.contains("KIVO-Online-Testmail 13.12.2026 14:05:09"));
    EXPECT_FALSE(relay.nachricht.contains("Content-Disposition"));

    // An invalid address fails, and the address message is the last one shown.
    EXPECT_FALSE(TestmailSenden(QStringLiteral("a@bde"), absender, relay.transport()));
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Ungültige E-Mail-Adresse!"));
}

TEST(Versandprotokoll, ZeilenMitStatusUndDateischutzBleibtGemerkt) {
    TestInstallation inst;
    TDataModule1 dm{inst.datenverzeichnis()};
    inst.anmelden(dm);
    // A success logs "OK", a failure with an address "Fehler" and one without an address
    // "Abbruch", and the protection flag is stored as 1 or 0.
    VersandProtokollieren(dm, true, QStringLiteral("Zahlungsdatei"), QStringLiteral("a@b.de"), true,
                          QStringLiteral("/x/pain.xml.zip"));
    VersandProtokollieren(dm, false, QStringLiteral("Zahlungsdatei"), QStringLiteral("a@b.de"),
                          false, QStringLiteral("/x/pain.xml"));
    VersandProtokollieren(dm, false, QStringLiteral("Zahlungsdatei"), QString(), false,
                          QStringLiteral("/x/pain.xml"));
    Abfrage q(dm.ADOConnection_Log,
              QStringLiteral("SELECT Status, Passwort, MNr, Username FROM OnlineVersandInfo "
                             "ORDER BY ID"));
    QStringList zeilen;
    while (q.naechste())
        zeilen << q.text(0) + u' ' + q.text(1) + u' ' + q.text(2) + u' ' + q.text(3);
    // Each row also carries the session's MNr and user name.
    const QString rest = u' ' + Sitzung().MNr + u' ' + Sitzung().BenutzerName;
    EXPECT_EQ(zeilen, QStringList({"OK 1" + rest, "Fehler 0" + rest, "Abbruch 0" + rest}));

    // The order true, false, true checks the setting both ways, and each stored value is read back
    // by OptionenLaden and also shows in the session options.
    for (bool schuetzen : {true, false, true}) {
        DateischutzMerken(dm.ADOConnection_Daten, schuetzen);
        tOptionen o;
        OptionenLaden(dm, o);
        EXPECT_EQ(o.DTAUSVerschluesselung, schuetzen);
        EXPECT_EQ(Sitzung().Optionen.DTAUSVerschluesselung, schuetzen);
    }
}
