/*
 * Tests the archive layer built on libzip. ArchivErstellen writes entries of archive name, source
 * file and an optional may-be-missing flag with AES-256 and deflate. ArchivInhaltLesen lists names
 * and comment, ArchivEntpacken unpacks all or selected members, and ArchivSchreiben writes to any
 * QIODevice, with results carrying an ArchivFehler and a text. The tests cover round trips checked
 * by 7-Zip and libzip, unsafe names, size limits, wrong passwords, damaged data, a full device,
 * cancellation and missing sources, and that failures leave no partial files.
 */
#include "Archiv.h"
#include "AbbrechendesGeraet.h"
#include "FakeRueckfragen.h"
#include "TestVerzeichnis.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <gtest/gtest.h>
#include <zip.h>

namespace {

QByteArray lesen(const QString& datei) {
    QFile f(datei);
    // A missing or unreadable file reads as empty.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Data that deflate cannot shrink, so sizes in the tests are real.
QByteArray zufall(int groesse) {
    QByteArray b(groesse, Qt::Uninitialized);
    for (char& c : b)
        c = char(QRandomGenerator::global()->bounded(256));
    return b;
}

QStringList dateienUnter(const QString& verzeichnis) {
    QStringList namen;
    // Hidden and system files count too, so no leftover escapes the emptiness checks. A missing
    // directory gives an empty list.
    QDirIterator it(verzeichnis, QDir::Files | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        namen << QDir(verzeichnis).relativeFilePath(it.next());
    namen.sort();
    return namen;
}

// An archive written by libzip itself, with names and entries the program never writes.
void fremdesArchiv(const QString& datei, const QList<std::pair<QByteArray, bool>>& mitglieder,
                   const char* passwort = nullptr) {
    int code = 0;
    // ZIP_TRUNCATE replaces any earlier file of that name, and every member holds the same five
    // bytes.
    zip_t* za = zip_open(QFile::encodeName(datei).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    // A fatal assertion in a void helper leaves only the helper; the calling test goes on.
    ASSERT_NE(za, nullptr);
    static const char inhalt[] = "boese";
    for (const auto& [name, verknuepfung] : mitglieder) {
        zip_source_t* s = zip_source_buffer(za, inhalt, sizeof inhalt - 1, 0);
        const zip_int64_t i = zip_file_add(za, name.constData(), s, 0);
        ASSERT_GE(i, 0);
        // The Unix mode in the upper 16 bits of the external attributes marks the member as a
        // symbolic link.
        if (verknuepfung)
            zip_file_set_external_attributes(za, zip_uint64_t(i), 0, ZIP_OPSYS_UNIX,
                                             zip_uint32_t(0120777) << 16);
        if (passwort)
            zip_file_set_encryption(za, zip_uint64_t(i), ZIP_EM_AES_256, passwort);
    }
    ASSERT_EQ(zip_close(za), 0);
}

class Archiv : public ::testing::Test {
protected:
    TestVerzeichnis dir;
    FakeRueckfragen fragen;

    std::vector<tArchivEintrag> zweiDateien() {
        // A tiny file and 300000 random bytes; dir.schreiben returns the path of the written file,
        // which serves as the source.
        return {{QStringLiteral("B/bereich.mdb"), dir.schreiben("q/bereich.mdb", "bereich")},
                {QStringLiteral("B/1000/daten.mdb"), dir.schreiben("q/daten.mdb", zufall(300000))}};
    }
};

TEST_F(Archiv, HinUndZurueckMitKommentarUndUnterordnern) {
    const QString datei = dir.datei("a.dasi");
    const auto eintraege = zweiDateien();
    const tArchivErgebnis geschrieben =
        ArchivErstellen(datei, eintraege, QStringLiteral("Sicherung 2024-03-05"));
    ASSERT_TRUE(geschrieben.ok()) << geschrieben.Text.toStdString();

    const tArchivInhalt inhalt = ArchivInhaltLesen(datei);
    ASSERT_TRUE(inhalt.Ergebnis.ok()) << inhalt.Ergebnis.Text.toStdString();
    // The listing keeps the entries in the order given; only dateienUnter sorts.
    EXPECT_EQ(inhalt.Namen, QStringList({"B/bereich.mdb", "B/1000/daten.mdb"}));
    EXPECT_EQ(inhalt.Kommentar, QStringLiteral("Sicherung 2024-03-05"));

    const tArchivErgebnis e = ArchivEntpacken(datei, dir.datei("z"));
    ASSERT_TRUE(e.ok()) << e.Text.toStdString();
    EXPECT_EQ(dateienUnter(dir.datei("z")), QStringList({"B/1000/daten.mdb", "B/bereich.mdb"}));
    for (const tArchivEintrag& x : eintraege)
        EXPECT_EQ(lesen(dir.datei("z/") + x.Name), lesen(x.Datei));
    // Business data: nothing for other users of the machine.
    for (const QString& f : {datei, dir.datei("z/B/bereich.mdb")})
        EXPECT_FALSE(QFile::permissions(f) & (QFileDevice::ReadOther | QFileDevice::WriteOther));
}

// Large members are deflated block by block on all cores: the pieces must join into one stream
// that 7-Zip and the reader take whole, at block boundaries, for an empty file and an exact
// multiple of the block size too.
TEST_F(Archiv, GrosseMitgliederBleibenBitgenau) {
    QByteArray buchungen;
    // Repetitive booking lines run past 21 MiB plus 12345 bytes, so the last block is partial.
    // Every 500th line adds 700 random bytes so that blocks differ.
    for (int i = 0; buchungen.size() < 21 * 1024 * 1024 + 12345; ++i)
        buchungen += "2024-03-" + QByteArray::number(i % 28 + 1) + ";Tageslosung;" +
                     QByteArray::number(i * 37 % 100000) + (i % 500 == 0 ? zufall(700) : "") + "\n";
    // Exactly 2 MiB, the case of an exact multiple of the block size.
    QByteArray genau = buchungen.left(2 * 1024 * 1024);
    const std::vector<tArchivEintrag> eintraege = {
        {QStringLiteral("B/leer"), dir.schreiben("q/leer", QByteArray())},
        {QStringLiteral("B/genau"), dir.schreiben("q/genau", genau)},
        {QStringLiteral("B/1000/daten.mdb"), dir.schreiben("q/gross", buchungen)}};
    const QString datei = dir.datei("a.dasi");
    const tArchivErgebnis geschrieben = ArchivErstellen(datei, eintraege, {});
    ASSERT_TRUE(geschrieben.ok()) << geschrieben.Text.toStdString();
    // The repetitive text must compress to under a third of its size.
    EXPECT_LT(QFileInfo(datei).size(), buchungen.size() / 3);
    ASSERT_TRUE(ArchivEntpacken(datei, dir.datei("z")).ok());
    for (const tArchivEintrag& x : eintraege)
        EXPECT_TRUE(lesen(dir.datei("z/") + x.Name) == lesen(x.Datei)) << x.Name.toStdString();
    // Without 7z the external check is skipped quietly, and the test rests on the internal
    // unpacking.
    if (QStandardPaths::findExecutable(QStringLiteral("7z")).isEmpty())
        return;
    QProcess p;
    p.start(QStringLiteral("7z"), {"t", "-pquarzel8152", datei});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
}

TEST_F(Archiv, AuswahlEntpacktNurDieGewaehltenMitglieder) {
    const QString datei = dir.datei("a.dasi");
    ASSERT_TRUE(ArchivErstellen(datei, zweiDateien(), {}).ok());
    // The predicate receives each member name, and only members it accepts are written.
    ASSERT_TRUE(ArchivEntpacken(datei, dir.datei("z"), [](const QString& n) {
                    return n.endsWith(u"bereich.mdb");
                }).ok());
    EXPECT_EQ(dateienUnter(dir.datei("z")), QStringList({"B/bereich.mdb"}));
}

// The firm and the hotline open the archives with 7-Zip: AES-256, deflate, the fixed password.
TEST_F(Archiv, SiebenZipOeffnetMitDemPasswortUndNurMitIhm) {
    if (QStandardPaths::findExecutable(QStringLiteral("7z")).isEmpty())
        GTEST_SKIP() << "7z fehlt (Paket p7zip-full)";
    const QString datei = dir.datei("a.dasi");
    ASSERT_TRUE(ArchivErstellen(datei, zweiDateien(), {}).ok());
    QProcess p;
    p.start(QStringLiteral("7z"), {"l", "-slt", "-pquarzel8152", datei});
    ASSERT_TRUE(p.waitForFinished(60000));
    const QString liste = QString::fromUtf8(p.readAllStandardOutput());
    // Both members must report AES-256 with deflate.
    EXPECT_EQ(liste.count(QStringLiteral("Method = AES-256 Deflate")), 2) << liste.toStdString();
    p.start(QStringLiteral("7z"), {"t", "-pquarzel8152", datei});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    // Any other password must make the test command fail.
    p.start(QStringLiteral("7z"), {"t", "-pfalsch", datei});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_NE(p.exitCode(), 0);
}

// Protected mail attachments carry the user's password, umlauts included, and AES-256 as for
// the program's own archives: never the old ZIP scheme that tools break in minutes.
TEST_F(Archiv, EigenesPasswortVerschluesseltMitAes256) {
    const QString datei = dir.datei("pain.xml.zip");
    const QString passwort = QStringLiteral("Grüße-123");
    const std::vector<tArchivEintrag> eintraege = {
        {QStringLiteral("pain.xml"), dir.schreiben("q/pain.xml", "<Document/>")}};
    ASSERT_TRUE(ArchivErstellen(datei, eintraege, {}, {}, passwort).ok());

    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(datei).constData(), ZIP_RDONLY, &code);
    ASSERT_NE(za, nullptr);
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(za, 0, 0, &st), 0);
    EXPECT_EQ(st.encryption_method, ZIP_EM_AES_256);
    // Opening without a password must fail, and so must opening with the program's fixed password.
    EXPECT_EQ(zip_fopen_index(za, 0, 0), nullptr);
    zip_file_t* falsch = zip_fopen_index_encrypted(za, 0, 0, "quarzel8152");
    EXPECT_EQ(falsch, nullptr);
    zip_file_t* richtig = zip_fopen_index_encrypted(za, 0, 0, passwort.toUtf8().constData());
    ASSERT_NE(richtig, nullptr);
    char inhalt[32] = {};
    // Reads the 11 bytes of "<Document/>"; the zeroed buffer keeps the string comparison
    // terminated.
    EXPECT_EQ(zip_fread(richtig, inhalt, sizeof inhalt), 11);
    EXPECT_STREQ(inhalt, "<Document/>");
    zip_fclose(richtig);
    zip_discard(za);
    // Unpacking without the user's password fails as Passwort, not as damage.
    EXPECT_EQ(ArchivEntpacken(datei, dir.datei("z")).Fehler, ArchivFehler::Passwort);

    // An empty password is refused before any file is created.
    EXPECT_FALSE(ArchivErstellen(dir.datei("ohne.zip"), eintraege, {}, {}, QString()).ok());
    EXPECT_FALSE(QFile::exists(dir.datei("ohne.zip")));

    if (QStandardPaths::findExecutable(QStringLiteral("7z")).isEmpty())
        GTEST_SKIP() << "7z fehlt (Paket p7zip-full)";
    QProcess p;
    p.start(QStringLiteral("7z"), {"x", "-so", QStringLiteral("-p") + passwort, datei});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0);
    EXPECT_EQ(p.readAllStandardOutput(), QByteArray("<Document/>"));
    // The password with its ü replaced and an empty password must both be rejected, so the umlauts
    // are part of the key.
    for (const QString& anderes : {QStringLiteral("-pGrusse-123"), QStringLiteral("-p")}) {
        p.start(QStringLiteral("7z"), {"t", anderes, datei});
        ASSERT_TRUE(p.waitForFinished(60000));
        EXPECT_NE(p.exitCode(), 0) << anderes.toStdString();
    }
}

TEST(ArchivMitglied, UnsichereNamen) {
    const struct {
        const char* name;
        bool sicher;
    } faelle[] = {{"B/1000/daten.mdb", true},
                  {"a..b/c", true},
                  {"./B/x", true},
                  {"", false},
                  {"../x", false},
                  {"B/../../x", false},
                  {"B\\..\\..\\x", false},
                  {"/etc/x", false},
                  {"\\x", false},
                  {"C:\\x", false},
                  {"c:x", false},
                  {"B/..", false}};
    for (const auto& f : faelle)
        EXPECT_EQ(ArchivMitgliedSicher(QString::fromUtf8(f.name)), f.sicher) << f.name;
}

TEST_F(Archiv, FeindlicheMitgliederWerdenAbgewiesenUndNichtsWirdGeschrieben) {
    // Each archive puts a harmless member before a hostile one. Passing therefore means the whole
    // archive is checked before the first byte is written.
    const QList<std::pair<QByteArray, bool>> faelle[] = {
        {{"B/gut.txt", false}, {"../boese.txt", false}},
        {{"B/gut.txt", false}, {"B/../../boese.txt", false}},
        {{"B/gut.txt", false}, {"/tmp/boese.txt", false}},
        {{"B/gut.txt", false}, {"C:\\boese.txt", false}},
        {{"B/gut.txt", false}, {"B\\..\\..\\boese.txt", false}},
        {{"B/gut.txt", false}, {"B/link", true}},
    };
    int n = 0;
    for (const auto& mitglieder : faelle) {
        const QString datei = dir.datei(QStringLiteral("f%1.zip").arg(++n));
        fremdesArchiv(datei, mitglieder);
        // The target lies one level below ziel%1, so a member that climbed one level out would
        // still show up in the checked folder.
        const QString ziel = dir.datei(QStringLiteral("ziel%1/innen").arg(n));
        const tArchivErgebnis e = ArchivEntpacken(datei, ziel);
        EXPECT_EQ(e.Fehler, ArchivFehler::UngueltigerName) << n;
        EXPECT_TRUE(dateienUnter(dir.datei(QStringLiteral("ziel%1").arg(n))).isEmpty()) << n;
    }
    // Nothing may reach the test directory itself either.
    EXPECT_FALSE(QFile::exists(dir.datei("boese.txt")));
}

// Archives that unpack to far more than they hold are refused before anything is written: a
// member of zeros above the ratio with the program's limits, and members above smaller limits
// or more of them than allowed.
TEST_F(Archiv, EntpackenHaeltSichAnDieGrenzen) {
    // 64 MiB of zeros shrink far beyond the ratio the default limits allow.
    const QString nullen = dir.schreiben("q/nullen", QByteArray(64 << 20, '\0'));
    const QString zweitausend = dir.schreiben("q/zufall", zufall(2000));
    const QString wenigeNullen = dir.schreiben("q/wenige", QByteArray(2000, '\0'));
    // Each case oversteps one limit by a single unit or member: a 2000-byte member against 1999,
    // 4000 bytes in total against 3999, 2000 zeros against a ratio of 10 applied from 1000 bytes,
    // and three members against two. Unnamed fields keep their defaults.
    const struct {
        std::vector<tArchivEintrag> mitglieder;
        tEntpackGrenzen grenzen;
    } faelle[] = {
        {{{QStringLiteral("B/gut"), zweitausend}, {QStringLiteral("B/1000/daten.mdb"), nullen}},
         {}},
        {{{QStringLiteral("B/gross"), zweitausend}}, {.MitgliedHoechstens = 1999}},
        {{{QStringLiteral("B/a"), zweitausend}, {QStringLiteral("B/b"), zweitausend}},
         {.GesamtHoechstens = 3999}},
        {{{QStringLiteral("B/a"), wenigeNullen}},
         {.VerhaeltnisAb = 1000, .VerhaeltnisHoechstens = 10}},
        {{{QStringLiteral("B/a"), zweitausend},
          {QStringLiteral("B/b"), zweitausend},
          {QStringLiteral("B/c"), zweitausend}},
         {.AnzahlHoechstens = 2}},
    };
    int n = 0;
    for (const auto& f : faelle) {
        const QString datei = dir.datei(QStringLiteral("g%1.dasi").arg(++n));
        ASSERT_TRUE(ArchivErstellen(datei, f.mitglieder, {}).ok());
        const QString ziel = dir.datei(QStringLiteral("ziel%1").arg(n));
        const tArchivErgebnis e = ArchivEntpacken(datei, ziel, {}, {}, f.grenzen);
        EXPECT_EQ(e.Fehler, ArchivFehler::ZuGross) << n;
        // Refusal comes before writing, so the target stays empty or absent.
        EXPECT_TRUE(dateienUnter(ziel).isEmpty()) << n;
    }
    const QString datei = dir.datei("genau.dasi");
    ASSERT_TRUE(
        ArchivErstellen(
            datei, {{QStringLiteral("B/a"), zweitausend}, {QStringLiteral("B/b"), zweitausend}}, {})
            .ok());
    // Sizes equal to the limits pass, so the limits are inclusive.
    EXPECT_TRUE(ArchivEntpacken(datei, dir.datei("genau"), {}, {},
                                {.MitgliedHoechstens = 2000, .GesamtHoechstens = 4000})
                    .ok());
}

TEST_F(Archiv, FalschesPasswortUndBeschaedigteArchive) {
    const QString fremd = dir.datei("fremd.zip");
    fremdesArchiv(fremd, {{"B/x.txt", false}}, "anderes");
    EXPECT_EQ(ArchivEntpacken(fremd, dir.datei("z1")).Fehler, ArchivFehler::Passwort);

    const QString datei = dir.datei("a.dasi");
    ASSERT_TRUE(ArchivErstellen(datei, zweiDateien(), {}).ok());
    QByteArray kaputt = lesen(datei);
    // Bytes in the middle of the large member: its check fails while reading.
    for (int i = 0; i < 64; ++i)
        kaputt[kaputt.size() / 2 + i] = char(~kaputt[kaputt.size() / 2 + i]);
    dir.schreiben("kaputt.dasi", kaputt);
    EXPECT_FALSE(ArchivEntpacken(dir.datei("kaputt.dasi"), dir.datei("z2")).ok());
    // The damaged member must not be left behind half written.
    EXPECT_FALSE(QFile::exists(dir.datei("z2/B/1000/daten.mdb")));

    // The first 1000 bytes lack the central directory that ends a ZIP file, so even listing fails
    // as damaged.
    dir.schreiben("kurz.dasi", lesen(datei).left(1000));
    EXPECT_EQ(ArchivInhaltLesen(dir.datei("kurz.dasi")).Ergebnis.Fehler, ArchivFehler::Beschaedigt);
    dir.schreiben("text.dasi", "kein Archiv");
    EXPECT_EQ(ArchivEntpacken(dir.datei("text.dasi"), dir.datei("z3")).Fehler,
              ArchivFehler::Beschaedigt);
}

// Only the stored authentication code differs: the data still decrypt and inflate to their
// checksum, and yet the member is refused.
TEST_F(Archiv, FalscherPruefcodeWirdAbgewiesen) {
    const QString datei = dir.datei("a.dasi");
    ASSERT_TRUE(
        ArchivErstellen(datei, {{QStringLiteral("B/x.txt"), dir.schreiben("x.txt", "x")}}, {})
            .ok());
    int code = 0;
    zip_t* za = zip_open(QFile::encodeName(datei).constData(), ZIP_RDONLY, &code);
    ASSERT_NE(za, nullptr);
    zip_stat_t st;
    ASSERT_EQ(zip_stat_index(za, 0, 0, &st), 0);
    // Only the sizes are needed, so the archive is closed without changes.
    zip_discard(za);
    EXPECT_EQ(st.encryption_method, ZIP_EM_AES_256);
    QByteArray bytes = lesen(datei);
    const auto feld = [&](int stelle) {
        return int(uchar(bytes[stelle])) | int(uchar(bytes[stelle + 1])) << 8;
    };
    // The first member's local header, then its data, which end with the code.
    const qint64 ende = 30 + feld(26) + feld(28) + qint64(st.comp_size);
    bytes[ende - 1] = char(~bytes[ende - 1]);
    dir.schreiben("falsch.dasi", bytes);
    EXPECT_EQ(ArchivEntpacken(dir.datei("falsch.dasi"), dir.datei("z")).Fehler,
              ArchivFehler::Beschaedigt);
    EXPECT_FALSE(QFile::exists(dir.datei("z/B/x.txt")));
    // The untouched original unpacks into the same target, so the refusal left nothing in the way.
    EXPECT_TRUE(ArchivEntpacken(datei, dir.datei("z")).ok());
    EXPECT_EQ(lesen(dir.datei("z/B/x.txt")), QByteArray("x"));
}

TEST_F(Archiv, VollesLaufwerkMeldetFehlerStattErfolg) {
    // A device that accepts 50000 bytes and then fails, far fewer than the 300000 random bytes
    // need.
    AbbrechendesGeraet voll(50000);
    const tArchivErgebnis e = ArchivSchreiben(voll, zweiDateien(), {});
    EXPECT_FALSE(e.ok());
    // Writing must stop at the failure rather than go on past the limit.
    EXPECT_LE(voll.angenommen(), 50000);
}

// An archive that replaces an older one: the old stays whole until the new one is complete.
TEST_F(Archiv, AbbruchLaesstDasVorigeArchivStehenUndKeineReste) {
    const QString datei = dir.datei("s/a.dasi");
    ASSERT_TRUE(ArchivErstellen(datei, zweiDateien(), QStringLiteral("alt")).ok());
    const QByteArray vorher = lesen(datei);
    // Set so that the question stub signals a cancel during the write.
    fragen.abbrechen = true;
    const tArchivErgebnis e = ArchivErstellen(datei, zweiDateien(), QStringLiteral("neu"));
    EXPECT_EQ(e.Fehler, ArchivFehler::Abgebrochen);
    EXPECT_EQ(lesen(datei), vorher);
    // No temporary file is left beside the old archive.
    EXPECT_EQ(dateienUnter(dir.datei("s")), QStringList({"a.dasi"}));

    EXPECT_EQ(ArchivErstellen(dir.datei("s/neu.dasi"), zweiDateien(), {}).Fehler,
              ArchivFehler::Abgebrochen);
    // A cancelled first archive leaves no file at all.
    EXPECT_FALSE(QFile::exists(dir.datei("s/neu.dasi")));
}

// A missing file fails the archive, unless it belongs to a folder in use and may be gone: then it
// stays out and the rest is written.
TEST_F(Archiv, FehlendeQuelldateiIstEinFehlerAusserSieDarfFehlen) {
    const tArchivErgebnis e = ArchivErstellen(
        dir.datei("a.dasi"), {{QStringLiteral("x"), dir.datei("fehlt")}}, QString());
    EXPECT_EQ(e.Fehler, ArchivFehler::Lesen);
    // A required source that is missing fails with Lesen, and no archive is created.
    EXPECT_FALSE(QFile::exists(dir.datei("a.dasi")));

    std::vector<tArchivEintrag> eintraege = zweiDateien();
    // The third field marks the entry as allowed to be missing. Placed between the two real files,
    // it is simply left out of the listing.
    eintraege.insert(
        eintraege.begin() + 1,
        {QStringLiteral("B/1000/Abschluss/1000_2024.mdaten.kivo-neu"), dir.datei("weg"), true});
    const tArchivErgebnis ohne = ArchivErstellen(dir.datei("a.dasi"), eintraege, QString());
    ASSERT_TRUE(ohne.ok()) << ohne.Text.toStdString();
    EXPECT_EQ(ArchivInhaltLesen(dir.datei("a.dasi")).Namen,
              QStringList({"B/bereich.mdb", "B/1000/daten.mdb"}));
}

} // namespace
