/*
 * Tests the cash export dialog. The fixture logs into a test installation for March 2024 and fixes
 * the clock at 2 April 2024, 08:15. FakeRueckfragen records every message and folder prompt and
 * answers the prompts from a queue. The test checks the date validation first, then the folder
 * choice and the written files.
 */
#include "DataModule.h"
#include "FakeRueckfragen.h"
#include "Kassenexport.h"
#include "TestInstallation.h"
#include "TformErfassungenExport.h"
#include "Uhr.h"

#include <QDateEdit>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class KassenexportDialog : public ::testing::Test {
protected:
    TestInstallation inst;
    TDataModule1 dm{inst.datenverzeichnis()};
    FakeRueckfragen fragen;
    QTemporaryDir ziel;

    void SetUp() override {
        inst.anmelden(dm, 3, 2024);
        // Both date fields start at the fixed date, so the expected 2 April does not depend on
        // when the test runs.
        UhrFestsetzen(QDateTime(QDate(2024, 4, 2), QTime(8, 15)));
    }
    // A null QDateTime releases the clock, so later tests see real time again.
    void TearDown() override { UhrFestsetzen(QDateTime()); }
};

// Both dates start at today; a reversed period is refused before any folder is asked for and
// the cursor waits in the end date; a valid one asks for the folder, writes and closes.
TEST_F(KassenexportDialog, ZeitraumPruefenDannOrdnerWaehlen) {
    TformErfassungenExport dialog(dm, nullptr);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    EXPECT_EQ(dialog.deVon->date(), QDate(2024, 4, 2));
    EXPECT_EQ(dialog.deBis->date(), QDate(2024, 4, 2));

    dialog.deVon->setDate(QDate(2024, 3, 10));
    dialog.deBis->setDate(QDate(2024, 3, 1));
    QTest::mouseClick(dialog.btnExportieren, Qt::LeftButton);
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Das Enddatum darf nicht kleiner als der Beginn sein!"));
    // No folder prompt was recorded, which shows that the date check runs before the folder is
    // asked for.
    EXPECT_TRUE(fragen.dateiTitel.isEmpty());
    EXPECT_TRUE(dialog.deBis->hasFocus());
    EXPECT_TRUE(dialog.isVisible());

    dialog.deBis->setDate(QDate(2024, 3, 31));
    // Queues the answer to the folder prompt, so the export writes into the temporary directory.
    fragen.dateien.push_back(ziel.path());
    QTest::mouseClick(dialog.btnExportieren, Qt::LeftButton);
    EXPECT_EQ(fragen.dateiTitel, QStringList{QStringLiteral("Wähle ein Verzeichnis aus:")});
    // KassenexportDateien lists the files the export is expected to create in a folder; each must
    // now exist.
    for (const QString& datei : KassenexportDateien(ziel.path()))
        EXPECT_TRUE(QFile::exists(datei)) << datei.toStdString();
    EXPECT_TRUE(
        fragen.letzterText().startsWith(QStringLiteral("Die Kassendaten wurden exportiert")));
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

} // namespace
