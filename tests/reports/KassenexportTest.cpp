/*
 * Exports cash-box bookings of a period to CSV files for auditors and checks the files byte for
 * byte against expected files. It also checks the log rows in ErfassungsExport and that each
 * refusal writes nothing. The fixture fixes the clock so the log time can be compared with
 * Jetzt(), defines two cash areas and a bank area, and fills the live, deleted and history tables.
 * TearDown clears the fixed clock so later tests run on real time.
 */
#include "Kassenexport.h"
#include "DataModule.h"
#include "FakeRueckfragen.h"
#include "Golddatei.h"
#include "Sitzung.h"
#include "TestInstallation.h"
#include "Uhr.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

QString goldordner() {
    return QStringLiteral(KIVO_QUELL_DIR "/tests/reports/daten/kassenexport/");
}

// An unreadable file gives an empty array, so the byte comparison fails instead of the test
// stopping.
QByteArray lesen(const QString& datei) {
    QFile f(datei);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Business 1000 with two cash boxes (areas 1 and 3) and a bank (area 2). March 2024 holds cash
// rows with a text that carries ";", a quote, a line break and umlauts, a row of the second cash
// box, a bank row and a row outside the period; one deleted row and one earlier state.
class Kassenexport : public ::testing::Test {
protected:
    TestInstallation inst;
    TDataModule1 dm{inst.datenverzeichnis()};
    FakeRueckfragen fragen;
    QTemporaryDir ziel;
    // The target is a subdirectory that does not exist yet, so the export has to create it.
    const tKassenexport maerz{.Zielverzeichnis = ziel.path() + QStringLiteral("/export"),
                              .DatumVon = QDate(2024, 3, 1),
                              .DatumBis = QDate(2024, 3, 31)};

    void SetUp() override {
        inst.anmelden(dm, 3, 2024);
        // Fixed to 2 April 08:15, after the period, so the logged Datum can equal Jetzt() exactly.
        UhrFestsetzen(QDateTime(QDate(2024, 4, 2), QTime(8, 15)));
        // Area kind 1 marks the two cash boxes, kind 2 the bank; the log check below expects rows
        // only for the kind 1 areas.
        bereich(1, 1, 1600, QStringLiteral("Kasse"));
        bereich(2, 2, 1800, QStringLiteral("Bank"));
        bereich(3, 1, 1610, QStringLiteral("Nebenkasse"));
        // %1 takes the table name, %2 and %3 take extra columns and values; for Erfassungen both
        // stay empty. NichtAufteilungskonto, AufteilungsSeite and Erfassungskennzeichen are fixed
        // at 0, which leaves 18 placeholders that each erfassung call fills in order.
        const QString zeile = QStringLiteral(
            "INSERT INTO %1 (ID, BuchungsID, Hauptbuchung, BuchungsBereich, Belegdatum, TSName, "
            "Konto, GKonto, Buchungstext, Betrag, Buchungsseite, Steuer, Belegnummer, "
            "NichtAufteilungskonto, AufteilungsSeite, ErstelltAm, ErstelltVon, LetzteAenderung, "
            "AenderungVon, AnzahlAenderungen, Erfassungskennzeichen%2) VALUES (?, ?, ?, ?, ?, ?, "
            "?, "
            "?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, 0%3)");
        auto erfassung = [&](std::initializer_list<Wert> werte) {
            daten().ausfuehren(zeile.arg(QStringLiteral("Erfassungen"), QString(), QString()),
                               werte);
        };
        const QDateTime erstellt(QDate(2024, 3, 5), QTime(10, 15));
        // Inserted before ID 1, so the export's order by ID differs from insertion order. Its text
        // carries a semicolon, quotes, a line break and characters beyond ASCII.
        erfassung({2, 2, true, 1, QDate(2024, 3, 5), QStringLiteral("Bar"), 1600, 8400,
                   QStringLiteral("Verkauf; \"Tag\"\nzweite Zeile, Größe 5 € →"), 1250,
                   QStringLiteral("E"), QStringLiteral("3"), QStringLiteral("K-001"), erstellt,
                   QStringLiteral("AB"), std::nullopt, std::nullopt, 0});
        // ID 1 on the last day of the period, changed once by CD one day after creation; the
        // history table below holds its earlier state.
        erfassung({1, 1, true, 1, QDate(2024, 3, 31), QStringLiteral("Porto"), 1600, 4910,
                   QStringLiteral("Briefmarken"), 123456, QStringLiteral("A"), QString(),
                   QStringLiteral("K-002"), erstellt, QStringLiteral("AB"), erstellt.addDays(1),
                   QStringLiteral("CD"), 1});
        // Row of the second cash box, on the first day of the period.
        erfassung({3, 3, true, 3, QDate(2024, 3, 1), QStringLiteral("Bar"), 1610, 8400,
                   QStringLiteral("Nebenkasse"), 500, QStringLiteral("E"), QString(),
                   QStringLiteral("N-1"), erstellt, QStringLiteral("AB"), std::nullopt,
                   std::nullopt, 0});
        // Bank row inside the period, which no cash file may contain.
        erfassung({4, 4, true, 2, QDate(2024, 3, 5), QStringLiteral("Bank"), 1800, 8400,
                   QStringLiteral("Bankzeile"), 700, QStringLiteral("E"), QString(),
                   QStringLiteral("B-1"), erstellt, QStringLiteral("AB"), std::nullopt,
                   std::nullopt, 0});
        // 1 April lies after DatumBis and must stay out.
        erfassung({5, 5, true, 1, QDate(2024, 4, 1), QStringLiteral("Bar"), 1600, 8400,
                   QStringLiteral("April"), 900, QStringLiteral("E"), QString(),
                   QStringLiteral("K-003"), erstellt, QStringLiteral("AB"), std::nullopt,
                   std::nullopt, 0});
        // One deleted row of cash box 1 within March, deleted a day after it was created.
        daten().ausfuehren(
            QStringLiteral("INSERT INTO Erfassungen_geloescht (ID, BuchungsID, Hauptbuchung, "
                           "BuchungsBereich, Belegdatum, TSName, Konto, GKonto, Buchungstext, "
                           "Betrag, Buchungsseite, Belegnummer, ErstelltAm, ErstelltVon, "
                           "Loeschdatum) VALUES (7, 7, 1, 1, '2024-03-10', 'Bar', 1600, 8400, "
                           "'Storniert', -4000, 'A', 'K-007', '2024-03-10 09:00:00', 'AB', "
                           "'2024-03-11 12:30:00')"));
        // Earlier state of row 1, with the old text and 123,45 instead of 1.234,56.
        daten().ausfuehren(
            QStringLiteral("INSERT INTO Erfassungen_Verlauf (ID, BuchungsID, Hauptbuchung, "
                           "BuchungsBereich, Belegdatum, TSName, Konto, GKonto, Buchungstext, "
                           "Betrag, Buchungsseite, Belegnummer, ErstelltAm, ErstelltVon) VALUES "
                           "(1, 1, 1, 1, '2024-03-31', 'Porto', 1600, 4910, 'Briefmarke', 12345, "
                           "'A', 'K-002', '2024-03-05 10:15:00', 'AB')"));
    }
    void TearDown() override { UhrFestsetzen(QDateTime()); }

    Datenbank& daten() { return dm.ADOConnection_Daten; }

    void bereich(int id, int art, qint64 konto, const QString& name) {
        daten().ausfuehren(QStringLiteral("INSERT INTO Buchungsbereiche (BereichID, Bereichsart, "
                                          "Konto, Bezeichnung, Aktiv, Aktiviert) VALUES (?, ?, ?, "
                                          "?, 1, 1)"),
                           {id, art, konto, name});
    }
    // Gives -1 when the count cannot be read, so a failed query is not mistaken for an empty log.
    qint64 protokollzeilen() {
        return dm.ADOConnection_Log
            .ganzzahlWert(QStringLiteral("SELECT COUNT(*) FROM ErfassungsExport"))
            .value_or(-1);
    }
};

// The files for the auditors byte for byte: Windows-1252, CRLF, the rows of both cash boxes in
// the period by ID, inner quotes doubled and the line break kept inside its quotes.
TEST_F(Kassenexport, DreiDateienWieErwartetUndEinProtokolleintragJeKasse) {
    // On failure the collected messages are printed.
    ASSERT_TRUE(DatenExportieren(dm, maerz, fragen)) << fragen.texte().join(u'\n').toStdString();
    EXPECT_TRUE(fragen.meldungen.empty());
    // Every file the export names is compared with the expected file of the same name.
    for (const QString& datei : KassenexportDateien(maerz.Zielverzeichnis))
        EXPECT_TRUE(WieErwartet(lesen(datei), goldordner() + QFileInfo(datei).fileName()));

    Abfrage p(dm.ADOConnection_Log,
              QStringLiteral("SELECT Datum, MNr, Buchungsbereich, Username, VonDatum, BisDatum "
                             "FROM ErfassungsExport ORDER BY Buchungsbereich"));
    // Ordered by area, the log holds exactly one row for cash box 1 and one for cash box 3, and
    // none for the bank.
    for (int kasse : {1, 3}) {
        ASSERT_TRUE(p.naechste());
        EXPECT_EQ(p.zeitpunkt(0), Jetzt());
        EXPECT_EQ(p.text(1), QStringLiteral("1000"));
        EXPECT_EQ(p.ganzzahl(2), kasse);
        EXPECT_EQ(p.text(3), inst.benutzer());
        EXPECT_EQ(p.datum(4), maerz.DatumVon);
        EXPECT_EQ(p.datum(5), maerz.DatumBis);
    }
    EXPECT_FALSE(p.naechste());
}

// A period of a single day still includes that day's rows.
TEST_F(Kassenexport, EinTagIstEingeschlossen) {
    tKassenexport tag = maerz;
    tag.DatumVon = tag.DatumBis = QDate(2024, 3, 31);
    ASSERT_TRUE(DatenExportieren(dm, tag, fragen));
    // The first file split at LF: the header, the one row of 31 March, and the empty rest after
    // the final line break.
    const QList<QByteArray> zeilen = lesen(KassenexportDateien(tag.Zielverzeichnis)[0]).split('\n');
    ASSERT_EQ(zeilen.size(), 3);
    // ID 1, booking 1, the date, the main-row flag written as True, then the quoted text key.
    EXPECT_TRUE(zeilen[1].startsWith("1;1;31.03.2024;True;\"Porto\";"));
}

// Whatever refuses the export says why, writes no file and logs nothing.
TEST_F(Kassenexport, VerweigerungenSchreibenNichtsUndProtokollierenNichts) {
    struct tFall {
        const char* name;
        std::function<void(tKassenexport&)> vorbereiten;
        QString meldung;
    };
    const std::vector<tFall> faelle{
        {"kein Administrator", [](tKassenexport&) { Sitzung().UserStatus = 2; },
         QStringLiteral("Nur ein Admin-Benutzer darf Kassendaten exportieren!")},
        {"Ende vor Beginn", [](tKassenexport& a) { a.DatumBis = a.DatumVon.addDays(-1); },
         QStringLiteral("Das Enddatum darf nicht kleiner als der Beginn sein!")},
        {"Ziel ist eine Datei",
         [this](tKassenexport& a) {
             // A plain file at the target path makes creating the directory impossible.
             a.Zielverzeichnis = ziel.filePath(QStringLiteral("datei"));
             QFile f(a.Zielverzeichnis);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
         },
         QStringLiteral("Zielverzeichnis konnte nicht erstellt werden!")},
        {"zweite Datei nicht ersetzbar",
         [](tKassenexport& a) {
             // A directory sitting where kasse_geloescht.csv should be written makes that file
             // impossible to create.
             ASSERT_TRUE(
                 QDir().mkpath(a.Zielverzeichnis + QStringLiteral("/kasse_geloescht.csv/x")));
         },
         QStringLiteral("Zieldatei konnte nicht erstellt werden!")},
    };
    for (const tFall& fall : faelle) {
        SCOPED_TRACE(fall.name);
        // Remembered and restored after the call, so the non-admin case does not carry over into
        // the following cases.
        const int status = Sitzung().UserStatus;
        tKassenexport auftrag = maerz;
        // Each case gets its own directory named after it, so leftovers of one case cannot affect
        // another.
        auftrag.Zielverzeichnis = ziel.filePath(QString::fromLatin1(fall.name));
        fall.vorbereiten(auftrag);
        // Clearing the messages makes letzterText the one raised by this case.
        fragen.meldungen.clear();
        EXPECT_FALSE(DatenExportieren(dm, auftrag, fragen));
        Sitzung().UserStatus = status;
        EXPECT_EQ(fragen.letzterText(), fall.meldung);
        // Index 2 is the third export file; it must not exist after any refusal.
        EXPECT_FALSE(QFile::exists(KassenexportDateien(auftrag.Zielverzeichnis)[2]));
        // A refused export must leave the log empty.
        EXPECT_EQ(protokollzeilen(), 0);
    }
}

} // namespace
