/*
 * Runs the online program update end to end against a local HTTP test server. The fixture
 * publishes version 121 through Updatequelle, serves its web folder with a Python handler that
 * logs every requested file name, and writes an old program folder. It then calls UpdateStarten
 * with FakeRueckfragen answering yes. Parameterised refusal cases each break one thing and check
 * that the program folder is unchanged and that the messages name the reason. Further tests run
 * the kivo-admin update command as a child process, check UpdateRestdauer edge cases, and kill the
 * file swap at each phase to show that recovery yields old or new files.
 */
#include "Programmupdate.h"
#include "Dateitausch.h"
#include "FakeRueckfragen.h"
#include "Kanzleikonfiguration.h"
#include "Optionen.h"
#include "SchrittAbbruch.h"
#include "Testserver.h"
#include "Updatelader.h"
#include "Updatequelle.h"
#include "Version.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>
#include <gtest/gtest.h>

namespace {

// Returns the marker "(fehlt)" rather than an empty array when the file cannot be opened, so a
// missing file never compares equal to an empty one.
QByteArray inhalt(const QString& datei) {
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(fehlt)");
}

// Every file below the folder with its content, to show that a refused update changed nothing.
QString ordnerinhalt(const QString& ordner) {
    QString s;
    QDir d(ordner);
    // Entries are sorted by name and include hidden ones. Subfolders nest as "name/{...}", so the
    // result is a stable string such as "hilfe/{index.html=neu;}". The swap journal and files
    // named after it are skipped, so a journal left behind does not count as a change.
    for (const QString& n :
         d.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name)) {
        const QString pfad = d.filePath(n);
        if (QFileInfo(pfad).isDir())
            s += n + QStringLiteral("/{") + ordnerinhalt(pfad) + QStringLiteral("}");
        else if (n != TauschJournalName() && !n.startsWith(TauschJournalName()))
            s += n + u'=' + QString::fromUtf8(inhalt(pfad)) + u';';
    }
    return s;
}

// The firm's web server on 127.0.0.1: serves the folder, answers 404 for what is missing,
// breaks off the body of "abgebrochen.zip", and writes every path asked for into a log.
const char* const Handler = R"(
class Handler(BasisHandler):
    def do_GET(self):
        with open(PROTOKOLL, "a") as f:
            f.write(self.path.rsplit("/", 1)[-1] + "\n")
        if self.path.endswith("/abgebrochen.zip"):
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(b"PK\x03\x04 nur der Anfang")
            self.wfile.flush()
            self.close_connection = True
            return
        super().do_GET()
)";

// The installed version 1.0.120 in a program folder, version 121 published with one package.
class Programmupdate : public ::testing::Test {
public:
    // The published side of the update: the folder the server serves, the update info database and
    // the signing key pair used by starten().
    Updatequelle quelle;
    TestVerzeichnis dir;
    // Held in an optional because it can only be built in SetUp, once the handler script has been
    // written into dir.
    std::optional<Testserver> server;
    FakeRueckfragen fragen;
    tUpdateAuftrag auftrag;
    // Refusal cases set this to false so that no signature is produced for the info file.
    bool signieren = true;

    void SetUp() override {
        // The log path is prepended to the handler as the Python variable PROTOKOLL, as a raw
        // string so that backslashes in the path are not taken as escapes.
        const QString protokoll = dir.datei(QStringLiteral("abrufe.txt"));
        const QString skript = dir.schreiben(
            QStringLiteral("handler.py"),
            (QStringLiteral("PROTOKOLL = r\"%1\"\n").arg(protokoll) + QString::fromUtf8(Handler))
                .toUtf8());
        server.emplace(Testserver::Http(quelle.web(), skript));
        // Old content "alt" in three files. bleibt.txt is not named by any file row of
        // standardpaket, so it must survive the update untouched.
        dir.schreiben(QStringLiteral("prog/kivo"), "alt");
        dir.schreiben(QStringLiteral("prog/hilfe/index.html"), "alt");
        dir.schreiben(QStringLiteral("prog/bleibt.txt"), "alt");
        // Build 120 is the installed build that the published version 121 is compared against.
        // Adresse points at the info file on the test server, and the key is the public half of
        // the source's own pair, so signatures made by starten() verify.
        auftrag = {.Datenverzeichnis = dir.datei(QStringLiteral("daten")),
                   .Programmverzeichnis = prog(),
                   .Adresse =
                       server->url(QStringLiteral("http")) + QStringLiteral("KIVOOnlineUpdate.mdb"),
                   .Schluessel = QString::fromLatin1(quelle.schluessel.Oeffentlich),
                   .MNr = QStringLiteral("1000"),
                   .Build = 120,
                   .Laden = UpdateLaderNetz(tKanzleikonfiguration{}, TFTPUebertragung{})};
        // Version 121 with minimum build 100 (below the installed 120), not a beta, and with the
        // description that ends up in the download question.
        quelle.version(121, 100, false, QStringLiteral("1.0.121"), QStringLiteral("Neu!"));
    }

    QString prog() const { return dir.datei(QStringLiteral("prog")); }
    // File names in the order the server received the requests, one per non-empty log line.
    QStringList abrufe() const {
        return QString::fromUtf8(inhalt(dir.datei(QStringLiteral("abrufe.txt"))))
            .split(u'\n', Qt::SkipEmptyParts);
    }

    // Package 1 of version 121 holds four members. Row 1 maps bin\kivo to the root of the program
    // folder, so it replaces prog/kivo. Row 2 maps everything under hilfe to prog/hilfe. A
    // 64-character pruefsumme that does not match the zip is how FalschePruefsumme provokes a
    // checksum failure.
    void standardpaket(const QString& pruefsumme = {}) {
        quelle.paket(121, 1, QStringLiteral("kivo121.zip"),
                     {{QStringLiteral("bin/kivo"), "neu"},
                      {QStringLiteral("hilfe/index.html"), "neu"},
                      {QStringLiteral("hilfe/bilder/logo.png"), "neu"},
                      {QStringLiteral("hilfe/.versteckt"), "neu"}},
                     pruefsumme);
        quelle.datei(1, 1, QStringLiteral("bin\\kivo"), QStringLiteral("<PROGRAMMVERZEICHNIS>"));
        quelle.datei(1, 2, QStringLiteral("hilfe\\*"),
                     QStringLiteral("<programmverzeichnis>\\hilfe"));
    }

    // Signing happens last, so the signature covers every change a test or a refusal case made to
    // the info database. The single answer Ja accepts the download question.
    UpdateAusgang starten() {
        if (signieren)
            quelle.signieren();
        fragen.antworten = {Antwort::Ja};
        return UpdateStarten(auftrag);
    }
};

TEST_F(Programmupdate, InstalliertDieNeueVersion) {
    standardpaket();
    // On failure, every dialog text is printed to show where the flow stopped.
    ASSERT_EQ(starten(), UpdateAusgang::Installiert) << fragen.texte().join(u'|').toStdString();
    // The question uses \r as its line separator and appends the version's description after an
    // empty line.
    EXPECT_EQ(fragen.meldungen[0].text,
              QStringLiteral("Möchten Sie die neue Programmversion \"1.0.121\" "
                             "herunterladen?\r\rBeschreibung:\rNeu!"));
    // bin/kivo arrives as prog/kivo, and the help tree is replaced. hilfe/.versteckt is in the zip
    // and matched by hilfe\*, yet it is not installed.
    EXPECT_EQ(ordnerinhalt(prog()),
              QStringLiteral("bleibt.txt=alt;hilfe/{bilder/{logo.png=neu;}index.html=neu;}kivo="
                             "neu;"));
    EXPECT_TRUE(fragen.letzterText().startsWith(
        QStringLiteral("Programmupdate erfolgreich durchgeführt.")));
    // Only regular files, hidden ones included, are listed at the top level. No set-aside copies
    // or journal may be left beside the two real files.
    EXPECT_EQ(QDir(prog()).entryList(QDir::Files | QDir::Hidden),
              (QStringList{QStringLiteral("bleibt.txt"), QStringLiteral("kivo")}));
    // Exactly three requests, in this order: info file, its signature, then the one package.
    EXPECT_EQ(abrufe(), (QStringList{QStringLiteral("KIVOOnlineUpdate.mdb"),
                                     QStringLiteral("KIVOOnlineUpdate.mdb.sig"),
                                     QStringLiteral("kivo121.zip")}));
}

TEST_F(Programmupdate, KeineNeuereVersion) {
    // The installed build equals the only published version, so nothing is newer and no package is
    // ever requested.
    auftrag.Build = 121;
    EXPECT_EQ(starten(), UpdateAusgang::KeinUpdate);
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Es liegt keine neue Programmversion online bereit!"));
}

TEST_F(Programmupdate, NurGeladenePaketeWerdenInstalliert) {
    standardpaket();
    // All files of the second package are current: it is neither downloaded nor needed.
    QFile kivo(prog() + QStringLiteral("/bleibt.txt"));
    ASSERT_TRUE(kivo.open(QIODevice::ReadWrite));
    const QDateTime stand(QDate(2024, 3, 1), QTime(9, 0));
    ASSERT_TRUE(kivo.setFileTime(stand, QFileDevice::FileModificationTime));
    // Package 2 exists only as a database row, never as a file on the server. Its checksum is
    // never compared because the package is never downloaded.
    quelle.sql(QStringLiteral("INSERT INTO updPakete VALUES (121, 2, 'fehlt.zip', ?)"),
               {QString(64, u'0')});
    // As in the UpdateDateiAktuell cases, a local file from the same day counts as current despite
    // its earlier time. Package 2 is therefore not needed.
    quelle.datei(2, 1, QStringLiteral("bleibt.txt"), QStringLiteral("<PROGRAMMVERZEICHNIS>"), false,
                 QDateTime(QDate(2024, 3, 1), QTime(18, 0)));
    ASSERT_EQ(starten(), UpdateAusgang::Installiert) << fragen.texte().join(u'|').toStdString();
    // Had fehlt.zip been requested, the server would have answered 404 and the update would have
    // failed. Installing kivo shows that package 1 still went through.
    EXPECT_FALSE(abrufe().contains(QStringLiteral("fehlt.zip")));
    EXPECT_EQ(inhalt(prog() + QStringLiteral("/kivo")), "neu");
}

// name becomes the test's name suffix. vorbereiten runs on the fixture before the folder snapshot.
// Both meldung and grund must occur in the joined dialog texts and details. An empty grund always
// matches, because QString::contains of an empty string is true.
struct tAblehnung {
    const char* name;
    std::function<void(Programmupdate&)> vorbereiten;
    const char* meldung;
    const char* grund;
};

class Ablehnungen : public Programmupdate, public ::testing::WithParamInterface<tAblehnung> {};

TEST_P(Ablehnungen, NichtsWirdInstalliert) {
    GetParam().vorbereiten(*this);
    // The snapshot is taken after vorbereiten, because some cases write into the program folder
    // themselves (TauschScheitert).
    const QString vorher = ordnerinhalt(prog());
    EXPECT_EQ(starten(), UpdateAusgang::Fehler);
    EXPECT_EQ(ordnerinhalt(prog()), vorher);
    const QString alles = fragen.texte().join(u'|') + u'|' + fragen.details.join(u'|');
    EXPECT_TRUE(alles.contains(QString::fromUtf8(GetParam().meldung))) << alles.toStdString();
    EXPECT_TRUE(alles.contains(QString::fromUtf8(GetParam().grund))) << alles.toStdString();
}

// Uses Python's zipfile to write a single member under exactly the given name, such as
// "../../boese", with content 'boese'. mkpath comes first because the target folder need not exist
// yet.
void zipMit(const QString& datei, const QString& mitglied) {
    QDir().mkpath(QFileInfo(datei).absolutePath());
    ASSERT_EQ(QProcess::execute(QStringLiteral("python3"),
                                {QStringLiteral("-c"),
                                 QStringLiteral("import sys, zipfile\n"
                                                "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                                "    z.writestr(sys.argv[2], 'boese')"),
                                 datei, mitglied}),
              0);
}

// The last lambda turns each case's name into the test suffix, so names must be unique
// identifiers. In InfodateiFehlt the address points at a file the server does not have, so the
// first request already gets 404.
INSTANTIATE_TEST_SUITE_P(
    Programmupdate, Ablehnungen,
    ::testing::Values(
        tAblehnung{
            "InfodateiFehlt",
            [](Programmupdate& t) { t.auftrag.Adresse = t.server->url("http") + "fehlt.mdb"; },
            "Es ist ein Fehler beim Download des Programmupdates aufgetreten!", "404"},
        tAblehnung{"SignaturFehlt",
                   [](Programmupdate& t) {
                       t.standardpaket();
                       // Nothing is signed, so no .sig file exists in the served folder and its
                       // request is answered with 404.
                       t.signieren = false;
                   },
                   "Es ist ein Fehler beim Download des Programmupdates aufgetreten!", "404"},
        tAblehnung{"PaketFehlt",
                   [](Programmupdate& t) {
                       t.standardpaket();
                       // The package row stays in the info database but the zip is gone from the
                       // served folder, so the package request fails with 404.
                       QFile::remove(t.quelle.web() + "/kivo121.zip");
                   },
                   "Download war nicht erfolgreich!", "404"},
        tAblehnung{"PaketUnvollstaendig",
                   [](Programmupdate& t) {
                       // The handler promises 100000 bytes for abgebrochen.zip, sends only a few
                       // and closes the connection. Only the general download message is checked.
                       t.quelle.sql("INSERT INTO updPakete VALUES (121, 1, 'abgebrochen.zip', ?)",
                                    {QString(64, u'0')});
                       // A file row for package 1 makes the package needed, so its download is
                       // actually attempted.
                       t.quelle.datei(1, 1, "kivo", "<PROGRAMMVERZEICHNIS>");
                   },
                   "Download war nicht erfolgreich!", ""},
        tAblehnung{"FalschePruefsumme",
                   [](Programmupdate& t) { t.standardpaket(QString(64, u'a')); },
                   "Download war nicht erfolgreich!",
                   "Das Paket \"kivo121.zip\" ist beschädigt oder verändert worden"},
        tAblehnung{"FremdeSignatur",
                   [](Programmupdate& t) {
                       t.standardpaket();
                       // A freshly generated foreign public key cannot verify the signature made
                       // with the source's own secret key.
                       t.auftrag.Schluessel =
                           QString::fromLatin1(UpdateSchluesselErzeugen().Oeffentlich);
                   },
                   "keine gültige Signatur der Kanzlei", "keine gültige Signatur"},
        tAblehnung{"KeinSchluessel",
                   [](Programmupdate& t) {
                       t.standardpaket();
                       // With no key configured, the message points at the configuration field
                       // updateSchluessel.
                       t.auftrag.Schluessel.clear();
                   },
                   "kein Schlüssel der Kanzlei eingerichtet", "updateSchluessel"},
        tAblehnung{"FeindlicherPaketname",
                   [](Programmupdate& t) {
                       // A package name with a path component fails the name check, just as
                       // UpdatePaketnameZulaessig rejects "../kivo.zip" in the path tests.
                       t.quelle.sql("INSERT INTO updPakete VALUES (121, 1, '../kivo.zip', ?)",
                                    {QString(64, u'0')});
                       t.quelle.datei(1, 1, "kivo", "<PROGRAMMVERZEICHNIS>");
                   },
                   "Programmupdate war nicht erfolgreich!",
                   "Der Paketname \"../kivo.zip\" ist unzulässig."},
        tAblehnung{"FeindlichesZiel",
                   [](Programmupdate& t) {
                       t.standardpaket();
                       // A third row whose target climbs out of the program folder refuses the
                       // whole update, even though rows 1 and 2 are valid.
                       t.quelle.datei(1, 3, "bin\\kivo", "<PROGRAMMVERZEICHNIS>\\..\\bin");
                   },
                   "Programmupdate war nicht erfolgreich!", "unzulässiges Ziel"},
        tAblehnung{"ZipSlip",
                   [](Programmupdate& t) {
                       zipMit(t.quelle.web() + "/slip.zip", "../../boese");
                       t.quelle.paket(121, 1, "slip.zip", {});
                       // The wildcard source unpacks every member into the program folder root, so
                       // the member climbing two levels up reaches the extractor and must be
                       // refused there.
                       t.quelle.datei(1, 1, "*", "<PROGRAMMVERZEICHNIS>");
                   },
                   "Programmupdate war nicht erfolgreich!", "Fehler beim Entpacken des Updates!"},
        tAblehnung{"ProgrammverzeichnisNichtBeschreibbar",
                   [](Programmupdate& t) {
                       t.standardpaket();
                       // The program folder lies below a regular file, so it can neither be
                       // created nor written. The message refers the user to the system
                       // administrator.
                       t.auftrag.Programmverzeichnis =
                           t.dir.schreiben("datei", "x") + QStringLiteral("/prog");
                   },
                   "darf dieser Benutzer nicht schreiben", "Systemverwalter"},
        tAblehnung{"TauschScheitert",
                   [](Programmupdate& t) {
                       t.standardpaket();
                       // The old help page cannot be put aside: the swap of the program file
                       // before it must be undone.
                       t.dir.schreiben("prog/hilfe/index.html.kivo-alt/belegt", "x");
                   },
                   "Programmupdate war nicht erfolgreich!",
                   "Die bisherige Programmversion ist unverändert."}),
    [](const ::testing::TestParamInfo<tAblehnung>& info) { return info.param.name; });

// kivo-admin update, installed as a program folder of its own with Kanzlei.ini pointing at the
// test server.
class Updatebefehl : public Programmupdate {
public:
    // Standard output and standard error of the most recent befehl() call.
    QString aus;
    QString fehler;

    void SetUp() override {
        Programmupdate::SetUp();
        // A copy of the built kivo-admin is placed in the program folder, so the command updates
        // the folder it runs from. Kanzlei.ini in the data folder carries the same URL and key
        // that UpdateStarten received directly.
        ASSERT_TRUE(QFile::copy(QStringLiteral(KIVO_BUILD_DIR "/kivo-admin"),
                                prog() + QStringLiteral("/kivo-admin")));
        tKanzleikonfiguration k;
        k.updateUrl = auftrag.Adresse;
        k.updateSchluessel = auftrag.Schluessel;
        ASSERT_EQ(KanzleikonfigurationSchreiben(auftrag.Datenverzeichnis, k), QString());
        // The offered version is one build above the running binary's KIVO_VERSION_BUILD, so it
        // counts as newer for kivo-admin. Its number 9.9.9 is what the command prints.
        quelle.sql(QStringLiteral("UPDATE updVersion SET VersionsID=?, Versionsnummer='9.9.9'"),
                   {KIVO_VERSION_BUILD + 1});
    }

    // Signs first, like starten(), then runs "kivo-admin update <data folder>" plus the extra
    // arguments. Standard input is closed so a read sees end of input instead of blocking. The
    // wait has no timeout, and the exit code is returned.
    int befehl(const QStringList& argumente) {
        if (signieren)
            quelle.signieren();
        QProcess p;
        p.start(prog() + QStringLiteral("/kivo-admin"),
                QStringList{QStringLiteral("update"), auftrag.Datenverzeichnis} + argumente);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(-1));
        aus = QString::fromUtf8(p.readAllStandardOutput());
        fehler = QString::fromUtf8(p.readAllStandardError());
        return p.exitCode();
    }
};

TEST_F(Updatebefehl, NenntUndInstalliertDieAngeboteneVersion) {
    standardpaket();
    // The package rows must carry the new version's ID, or the package would not belong to the
    // offered version.
    quelle.sql(QStringLiteral("UPDATE updPakete SET VersionsID=?"), {KIVO_VERSION_BUILD + 1});
    const QString vorher = ordnerinhalt(prog());
    // Without --installieren, the command only prints the offered version and leaves the folder as
    // it was.
    ASSERT_EQ(befehl({}), 0) << fehler.toStdString();
    EXPECT_EQ(aus, QStringLiteral("9.9.9\n"));
    EXPECT_EQ(ordnerinhalt(prog()), vorher);

    ASSERT_EQ(befehl({QStringLiteral("--installieren")}), 0) << fehler.toStdString();
    EXPECT_EQ(aus, QStringLiteral("9.9.9\n"));
    EXPECT_EQ(inhalt(prog() + QStringLiteral("/kivo")), "neu");
    EXPECT_EQ(inhalt(prog() + QStringLiteral("/hilfe/index.html")), "neu");
}

TEST_F(Updatebefehl, KeineVersionUndAblehnung) {
    quelle.sql(QStringLiteral("UPDATE updVersion SET VersionsID=?"), {KIVO_VERSION_BUILD});
    // Exit code 3 with empty output means there is no newer version.
    EXPECT_EQ(befehl({}), 3) << fehler.toStdString();
    EXPECT_TRUE(aus.isEmpty());

    // Sixty-four 'a' characters do not match the zip's checksum, so installing ends with exit code
    // 1 and the folder unchanged.
    standardpaket(QString(64, u'a'));
    quelle.sql(QStringLiteral("UPDATE updVersion SET VersionsID=?"), {KIVO_VERSION_BUILD + 1});
    quelle.sql(QStringLiteral("UPDATE updPakete SET VersionsID=?"), {KIVO_VERSION_BUILD + 1});
    const QString vorher = ordnerinhalt(prog());
    EXPECT_EQ(befehl({QStringLiteral("--installieren")}), 1);
    EXPECT_TRUE(fehler.contains(QStringLiteral("Prüfsumme stimmt nicht"))) << fehler.toStdString();
    EXPECT_EQ(ordnerinhalt(prog()), vorher);

    signieren = false;
    // Removes the signature left by the previous befehl(). With signieren false it is not
    // recreated, so the info download fails with exit code 1.
    QFile::remove(quelle.info() + QStringLiteral(".sig"));
    EXPECT_EQ(befehl({}), 1);
    EXPECT_TRUE(fehler.contains(QStringLiteral("Fehler beim Download des Programmupdates")))
        << fehler.toStdString();
    // An unknown option ends with exit code 2.
    EXPECT_EQ(befehl({QStringLiteral("--falsch")}), 2);
}

TEST(UpdateRestdauer, TeiltNieDurchNull) {
    struct {
        qint64 ms, geladen, gesamt;
        const char* text;
    } const faelle[] = {{0, 0, 100, ""},
                        {5000, 0, 100, ""},
                        {1000, 50, 100, "00:00:01"},
                        {60000, 25, 100, "00:03:00"},
                        {1000, 10, 0, ""},
                        {1000, 200, 100, "00:00:00"}};
    for (const auto& f : faelle)
        EXPECT_EQ(UpdateRestdauer(f.ms, f.geladen, f.gesamt), QString::fromLatin1(f.text))
            << f.ms << ' ' << f.geladen << ' ' << f.gesamt;
}

// A swap killed at each of its phases leaves, after the next start, the old files or the new
// ones, never a mix.
struct tTauschabbruch {
    // Name of the swap step at which the child is killed, also used as the test name.
    const char* phase;
    // Whether recovery is expected to complete the new version (true) or restore the old one.
    bool neu;
};

class Tauschabbruch : public ::testing::TestWithParam<tTauschabbruch> {};

TEST_P(Tauschabbruch, AlteOderNeueVersion) {
    TestVerzeichnis dir;
    const QString prog = dir.datei(QStringLiteral("prog"));
    dir.schreiben(QStringLiteral("prog/a"), "alt");
    dir.schreiben(QStringLiteral("prog/sub/b"), "alt");
    // Two swaps replace existing files and the third adds sub/c, so a rollback must also remove a
    // newly added file.
    const std::vector<tDateitausch> plan = {
        {dir.schreiben(QStringLiteral("neu/a"), "neu"), prog + QStringLiteral("/a")},
        {dir.schreiben(QStringLiteral("neu/b"), "neu"), prog + QStringLiteral("/sub/b")},
        {dir.schreiben(QStringLiteral("neu/c"), "neu"), prog + QStringLiteral("/sub/c")}};
    // DateienTauschen runs under ImKindAmSchrittAbbrechen and is broken off at the named step,
    // leaving the folder as that phase left it.
    ImKindAmSchrittAbbrechen(QString::fromLatin1(GetParam().phase),
                             [&] { DateienTauschen(prog, plan); });
    FakeRueckfragen fragen;
    // The recovery a later start performs. Its result must be entirely old or entirely new, with
    // no journal counted.
    UnterbrochenenTauschAbschliessen(prog);
    EXPECT_EQ(ordnerinhalt(prog), GetParam().neu ? QStringLiteral("a=neu;sub/{b=neu;c=neu;}")
                                                 : QStringLiteral("a=alt;sub/{b=alt;}"));
}

// Breaks before Bestaetigt roll back to the old files without c. From Bestaetigt on, the swap is
// finished forward to the new files.
INSTANTIATE_TEST_SUITE_P(Phasen, Tauschabbruch,
                         ::testing::Values(tTauschabbruch{"Vermerkt", false},
                                           tTauschabbruch{"Geschrieben", false},
                                           tTauschabbruch{"Getauscht", false},
                                           tTauschabbruch{"Bestaetigt", true},
                                           tTauschabbruch{"Aufgeraeumt", true}),
                         [](const ::testing::TestParamInfo<tTauschabbruch>& info) {
                             return std::string(info.param.phase);
                         });

} // namespace
