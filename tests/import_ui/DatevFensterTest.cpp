/*
 * Drives the import selection dialog with a DATEV booking batch for the cash box 1600. stapel
 * builds the batch file, and waehlen opens the dialog for March, picks the DATEV interface and
 * hands the file to the file chooser through the fixture's queued answers. The tests then check
 * the batch listing, the refusal of faulty rows, the import into the cash box's pool with its
 * posting, and the report of rows that match no area.
 */
#include "../import/Importumgebung.h"
#include "Benutzerrechte.h"
#include "Fensterhilfen.h"
#include "ImportVerbuchung.h"
#include "TformBerichtsvorschau.h"
#include "TformImportAuswahl.h"
#include "TfrmFastReportNavigator.h"

#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

// A DATEV booking batch of March 2024 for the cash box 1600: takings of 50,00 and an office
// purchase of 11,90, and the line given.
QByteArray stapel(const QByteArray& weitere = {}) {
    // The batch has a header line, a column line and two rows. Any text in `weitere` is appended
    // as the fifth line. Belegdatum has four digits, day before month, so 0403 is shown as 04.03.
    return "\"EXTF\";700;21;\"Buchungsstapel\";13;20240401120000000;;\"RE\";\"\";\"\";1234567;"
           "1000;20240101;4;20240301;20240331;\"M\xE4rz\";\"\";1;0;0;\"EUR\"\r\n"
           "Umsatz (ohne Soll/Haben-Kz);Soll/Haben-Kennzeichen;WKZ Umsatz;Kurs;Basis-Umsatz;WKZ "
           "Basis-Umsatz;Konto;Gegenkonto (ohne BU-Schl\xFCssel);BU-Schl\xFCssel;Belegdatum;"
           "Belegfeld 1;Belegfeld 2;Skonto;Buchungstext\r\n"
           "50,00;\"S\";\"EUR\";;;;1600;4400;\"3\";0403;\"\";\"\";;\"Tageslosung\"\r\n"
           "11,90;\"H\";\"EUR\";;;;1600;6310;\"\";0503;\"\";\"\";;\"B\xFC"
           "robedarf\"\r\n" +
           weitere;
}

class DatevFenster : public Importumgebung {
protected:
    void SetUp() override {
        Importumgebung::SetUp();
        daten().ausfuehren(QStringLiteral("UPDATE Buchungsbereiche SET S_H='S'"));
    }

    // The dialog on the cash box in March with the batch chosen.
    void waehlen(TformImportAuswahl& d, const QByteArray& inhalt) {
        // The first two arguments are the month and the year. Vorbereiten returns false when the
        // area offers no import interface.
        ASSERT_TRUE(d.Vorbereiten(3, 2024, 1, 1, 1600));
        const int i = d.cbBankFormate->findText(QStringLiteral("DATEV-Buchungsstapel (EXTF)"));
        ASSERT_GE(i, 0);
        d.cbBankFormate->setCurrentIndex(i);
        // setCurrentIndex does not emit activated, so the signal is emitted by hand to make the
        // dialog switch the interface as it would on a user's pick.
        d.cbBankFormate->activated(i);
        // The queued path is what the file chooser returns when btnFileSelect is clicked.
        fragen.dateien.push_back(datei(inhalt, QStringLiteral("EXTF_Buchungsstapel.csv")));
        QTest::mouseClick(d.btnFileSelect, Qt::LeftButton);
    }
};

TEST_F(DatevFenster, FehlerhafteZeilenWerdenGenanntUndSperrenDenImport) {
    TformImportAuswahl d(dm);
    waehlen(d, stapel("7,00;\"S\";;;;;1600;4400;;3002;;;;\"Datum falsch\"\r\n"));
    // The appended line is record 5, after the header, the column line and the two rows, and its
    // date 3002 cannot be read.
    EXPECT_TRUE(d.memInfo->toPlainText().contains(u"Satz 5: Belegdatum \"3002\" ungültig"))
        << d.memInfo->toPlainText().toStdString();
    ASSERT_EQ(d.lvDatevSelf->topLevelItemCount(), 1);
    // One faulty row is enough to disable Import, even though the batch is still listed.
    EXPECT_FALSE(d.btnImport->isEnabled());
}

// The batch comes into the cash box's pool like a bank statement and posts from there.
TEST_F(DatevFenster, StapelImportierenUndVerbuchen) {
    TformImportAuswahl d(dm);
    waehlen(d, stapel());
    ASSERT_EQ(d.lvDatevSelf->topLevelItemCount(), 1);
    const QTreeWidgetItem* gruppe = d.lvDatevSelf->topLevelItem(0);
    EXPECT_EQ(gruppe->text(1), QStringLiteral("03/2024"));
    // The date range runs from the earliest to the latest Belegdatum, 0403 to 0503.
    EXPECT_EQ(gruppe->text(2), QStringLiteral("04.03. - 05.03."));
    EXPECT_EQ(gruppe->text(3), QStringLiteral("2"));
    // The sum is 50,00 on the S side minus 11,90 on the H side, which gives 38,10.
    EXPECT_EQ(gruppe->text(4), QStringLiteral("38,10"));
    EXPECT_EQ(gruppe->checkState(0), Qt::Checked);
    ASSERT_TRUE(d.btnImport->isEnabled());
    QTest::mouseClick(d.btnImport, Qt::LeftButton);
    EXPECT_TRUE(d.OKiDO) << fragen.letzterText().toStdString();
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import WHERE "
                                  "BuchungsBereich=1")),
              2);
    const tVerbuchungsErgebnis e = VerbuchungStarten(dm, 1, true, true);
    EXPECT_EQ(e.Gebucht, 2) << e.Fehlertext.toStdString();
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import")), 0);
    // The H row posts as an outgoing booking on 6310 and the S row as an incoming booking on 4400,
    // both in cents.
    EXPECT_EQ(zahl(QStringLiteral("SELECT Betrag FROM Erfassungen WHERE Hauptbuchung=1 AND "
                                  "GKonto=6310 AND Buchungsseite='A'")),
              1190);
    EXPECT_EQ(zahl(QStringLiteral("SELECT Betrag FROM Erfassungen WHERE Hauptbuchung=1 AND "
                                  "GKonto=4400 AND Buchungsseite='E'")),
              5000);
}

// A row whose accounts lead to no area is counted on the button, which prints the rows for
// administrators and refuses the others.
TEST_F(DatevFenster, UnzugeordneteDrucken) {
    TformImportAuswahl d(dm);
    // The accounts 4980 and 70001 lead to no area, so the row is counted on the button and not
    // imported.
    waehlen(d, stapel("20,00;\"S\";\"EUR\";;;;4980;70001;\"\";0603;\"RE-9\";\"\";;\"Ohne "
                      "Bereich\"\r\n"));
    ASSERT_FALSE(d.btnNichtImportierteBuchungen->isHidden()) << fragen.letzterText().toStdString();
    EXPECT_EQ(d.btnNichtImportierteBuchungen->text(), QStringLiteral("1 Erfassungen unzugeordnet"));
    bool offen = false;
    // The callback handles the preview as soon as it opens and rejects it, so the click returns.
    sobaldOffen<TformBerichtsvorschau>([&offen](TformBerichtsvorschau* v) {
        offen = true;
        const tBericht* b = v->Navigator->Bericht();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->Rahmen.Berichtsname, QStringLiteral("Nicht zugeordnete Erfassungen"));
        EXPECT_EQ(b->Rahmen.Zusatzzeilen,
                  QStringList{QStringLiteral("Datei: EXTF_Buchungsstapel.csv")});
        ASSERT_EQ(b->Zeilen.size(), 1u);
        EXPECT_EQ(b->Zeilen[0].Zellen[5].Text, QStringLiteral("Ohne Bereich"));
        EXPECT_EQ(b->Zeilen[0].Zellen[3].Text, QStringLiteral("20,00"));
        v->reject();
    });
    QTest::mouseClick(d.btnNichtImportierteBuchungen, Qt::LeftButton);
    EXPECT_TRUE(offen);

    // The session status is put back right after the click, so the later checks and tests run with
    // the real rights.
    const int status = Sitzung().UserStatus;
    Sitzung().UserStatus = StatusAdministrator + 1;
    QTest::mouseClick(d.btnNichtImportierteBuchungen, Qt::LeftButton);
    Sitzung().UserStatus = status;
    EXPECT_TRUE(fragen.letzterText().startsWith(
        QStringLiteral("Sie verfügen nicht über die Berechtigung")));
}

} // namespace
