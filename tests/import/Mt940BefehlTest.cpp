/*
 * Tests the kivo-admin command "mt940" run as a separate process. The helper mt940() passes the
 * data directory, the login data, the target area by number or name, the month 03.2024, the file
 * and any options, and sends the password followed by a newline on standard input. The
 * KivoAdminAufruf side returns the exit status and fills aus and fehler with the output. The tests
 * cover damaged files, which are written only with --trotzdem, repeats, which are written only
 * with --erneut, two processes importing one file at once, and errors that end with status 1 and a
 * message.
 */
#include "../tools/KivoAdminAufruf.h"
#include "Importumgebung.h"

#include <QProcess>
#include <algorithm>

namespace {

class Mt940Befehl : public Importumgebung, public KivoAdminAufruf {
protected:
    int mt940(const QString& bereich, const QString& pfad, const QStringList& optionen = {}) {
        return starten(QStringList{QStringLiteral("mt940"), inst.datenverzeichnis(), inst.bereich(),
                                   inst.mnr(), inst.benutzer(), bereich, QStringLiteral("03.2024"),
                                   pfad} +
                           optionen,
                       inst.passwort().toUtf8() + '\n');
    }
};

// A damaged file is refused with what is wrong and nothing written; --trotzdem imports what
// can be read.
TEST_F(Mt940Befehl, BeschaedigteDateiNurMitTrotzdem) {
    // Without an option each damaged file ends with 1, names its finding on the first error line
    // and the hint on the last, and writes neither pool rows nor a register entry.
    for (const tBeschaedigteDatei& f : beschaedigteDateien()) {
        SCOPED_TRACE(f.name.toStdString());
        const QString pfad = datei(f.inhalt, f.name);
        EXPECT_EQ(mt940(QStringLiteral("2"), pfad), 1);
        EXPECT_TRUE(fehler.startsWith(QStringLiteral("kivo-admin: ") + f.befund + u'\n'))
            << fehler.toStdString();
        EXPECT_TRUE(fehler.endsWith(QStringLiteral(
            "kivo-admin: Die Importdatei ist nicht vollständig lesbar oder ihre Salden gehen "
            "nicht auf; es wurde nichts importiert. Mit --trotzdem werden die lesbaren Umsätze "
            "importiert.\n")))
            << fehler.toStdString();
        EXPECT_EQ(aus, QString());
        EXPECT_EQ(pool(), QString());
        EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM ImportierteDateien")), 0);
    }
    for (const tBeschaedigteDatei& f : beschaedigteDateien()) {
        SCOPED_TRACE(f.name.toStdString());
        // The pool is emptied so that the count is only this file's rows, and the different file
        // names keep the register from refusing them.
        daten().skript(QStringLiteral("DELETE FROM Erfassungen_Import"));
        EXPECT_EQ(mt940(QStringLiteral("2"), datei(f.inhalt, f.name), {"--trotzdem"}), 0)
            << fehler.toStdString();
        EXPECT_TRUE(fehler.startsWith(QStringLiteral("kivo-admin: ") + f.befund + u'\n'));
        // Readable rows: "unlesbar" loses the debit with its letters in the amount, "halb" keeps
        // the credit cut off inside its :86: field, and "ohne62f" keeps both rows.
        EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import")), f.lesbar);
    }
    // An unknown option is a usage error with status 2, and it is reported before the import runs.
    EXPECT_EQ(mt940(QStringLiteral("2"), datei(maerz), {"--gruendlich"}), 2);
    EXPECT_EQ(fehler, QStringLiteral("kivo-admin: falscher Aufruf. Die Option --gruendlich gibt "
                                     "es nicht.\n"));
}

TEST_F(Mt940Befehl, ImportiertDenMonatUndMeldetDieWiederholung) {
    daten().ausfuehren(
        QStringLiteral("UPDATE Buchungsbereiche SET Bezeichnung='Sparkasse' WHERE BereichID=2"));
    const QString pfad = datei(maerz);
    // The area is given by its name here, which the command resolves just as it does a number.
    ASSERT_EQ(mt940(QStringLiteral("Sparkasse"), pfad), 0) << fehler.toStdString();
    // The sum is 250,00 − 100,50 = 149,50. With no learning entries both rows keep counter account
    // 0.
    EXPECT_EQ(aus, QStringLiteral("2 Umsätze importiert, Summe 149,50\n"));
    EXPECT_EQ(fehler, QString());
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import WHERE GKonto=0")), 2);
    // Again only with --erneut.
    ASSERT_EQ(mt940(QStringLiteral("2"), pfad), 1);
    EXPECT_TRUE(fehler.startsWith(
        QStringLiteral("kivo-admin: Die ausgewählte Datei wurde schon einmal importiert (am ")))
        << fehler.toStdString();
    EXPECT_TRUE(fehler.endsWith(QStringLiteral("); es wurde nichts importiert. Mit --erneut wird "
                                               "sie noch einmal importiert.\n")))
        << fehler.toStdString();
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import")), 2);
    // With --erneut the import succeeds with status 0, yet the earlier import is still reported on
    // the error channel.
    ASSERT_EQ(mt940(QStringLiteral("2"), pfad, {"--erneut"}), 0) << fehler.toStdString();
    EXPECT_TRUE(fehler.startsWith(
        QStringLiteral("kivo-admin: Die ausgewählte Datei wurde schon einmal importiert (am ")))
        << fehler.toStdString();
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import")), 4);
}

// Two processes import one file at the same time: one writes it, the other is refused,
// whichever of the two checks catches it.
TEST_F(Mt940Befehl, ZweiImporteEinerDateiZugleich) {
    // A large file widens the time in which the two processes overlap: 2000 credits of 1,00 make
    // the closing balance 2000,00.
    QByteArray inhalt(":20:GROSS\n:25:37040044/0532013000\n:28C:1/1\n:60F:C240229EUR0,00\n");
    for (int i = 1; i <= 2000; ++i) {
        // The day cycles through 01..28, two digits wide: i=27 gives 28 and i=28 gives 01.
        const QByteArray tag = QByteArray::number(i % 28 + 1).rightJustified(2, '0');
        inhalt += ":61:2403" + tag + "03" + tag + "C1,00NTRFNONREF\n:86:166?00GUTSCHRIFT?32KUNDE " +
                  QByteArray::number(i) + '\n';
    }
    inhalt += ":62F:C240329EUR2000,00\n";
    const QString pfad = datei(inhalt, QStringLiteral("gross.sta"));
    const QStringList argumente{QStringLiteral("mt940"),
                                inst.datenverzeichnis(),
                                inst.bereich(),
                                inst.mnr(),
                                inst.benutzer(),
                                QStringLiteral("2"),
                                QStringLiteral("03.2024"),
                                pfad};
    QProcess erster;
    QProcess zweiter;
    // Both processes are started before either is awaited. Each gets the password and then end of
    // input.
    for (QProcess* p : {&erster, &zweiter}) {
        p->start(QStringLiteral(KIVO_BUILD_DIR "/kivo-admin"), argumente);
        p->write(inst.passwort().toUtf8() + '\n');
        p->closeWriteChannel();
    }
    for (QProcess* p : {&erster, &zweiter})
        ASSERT_TRUE(p->waitForFinished(-1));
    // Sorted, because either process may be the one that wins.
    std::vector<int> status{erster.exitCode(), zweiter.exitCode()};
    std::sort(status.begin(), status.end());
    EXPECT_EQ(status, (std::vector<int>{0, 1})) << erster.readAllStandardError().toStdString()
                                                << zweiter.readAllStandardError().toStdString();
    // Exactly one file's rows and one register entry were written.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import")), 2000);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM ImportierteDateien")), 1);
}

TEST_F(Mt940Befehl, FehlerMitMeldungUndStatusEins) {
    // The error cases are no matching connection, transactions only in April, a missing file, and
    // area 1, which has no bank connection.
    const struct {
        const char* bereich;
        QString pfad;
        const char* meldung;
    } faelle[] = {
        {"2",
         datei(":20:X\n:25:37040044/999\n:61:2403010301C1,00NTRFNONREF\n",
               QStringLiteral("andere.sta")),
         "In der Importdatei wurden keine Bankdaten für die hinterlegte Bankverbindung "
         "gefunden."},
        {"2",
         datei(":20:X\n:25:37040044/532013000\n:61:2404010401C1,00NTRFNONREF\n",
               QStringLiteral("april.sta")),
         "In der Importdatei befinden sich keine Umsätze der Bankverbindung für 03.2024."},
        {"2", ablage.datei(QStringLiteral("fehlt.sta")),
         "Die ausgewählte Importdatei konnte nicht gefunden werden!"},
        {"1", datei(maerz), "Der Erfassungsbereich \"1\" ist kein Bankbereich."},
    };
    for (const auto& f : faelle) {
        EXPECT_EQ(mt940(QString::fromLatin1(f.bereich), f.pfad), 1);
        EXPECT_EQ(fehler, QStringLiteral("kivo-admin: ") + QString::fromUtf8(f.meldung) + u'\n');
        EXPECT_EQ(aus, QString());
    }
    // None of the failed calls wrote a pool row.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import")), 0);
}

} // namespace
