/*
 * Exercises the report preview window on a three-page cash book: page turning by keys and buttons,
 * zoom steps, saving as PDF and closing. The fixture shows the report in SetUp, so each test
 * starts on page 1 at zoom 1.0; taste sends keys to the preview widget itself.
 */
#include "Bereichsdruck.h"
#include "FakeRueckfragen.h"
#include "TfrmFastReportNavigator.h"

#include <QFile>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// A cash book of 150 bookings: three pages.
tBericht dreiSeiten() {
    // All 150 rows are alike except for their numbered text; only their count decides the three
    // pages.
    std::vector<tErfassungsZeile> zeilen(150);
    for (size_t i = 0; i < zeilen.size(); ++i) {
        zeilen[i].Belegdatum = QDate(2024, 3, 1);
        zeilen[i].Konto = 1600;
        zeilen[i].Buchungsseite = QStringLiteral("E");
        zeilen[i].Betrag = Betrag::ausCent(100);
        zeilen[i].Buchungstext = QStringLiteral("Einnahme %1").arg(i + 1);
    }
    tBerichtsrahmen r;
    r.Berichtsname = QStringLiteral("Kasse");
    r.Benutzername = QStringLiteral("Admin");
    return GeldkontenBericht(r, zeilen, Betrag(), 1600);
}

class Vorschau : public ::testing::Test {
protected:
    // Declared before nav so it is constructed first and destroyed last, outliving the window that
    // asks it.
    FakeRueckfragen fragen;
    TfrmFastReportNavigator nav;

    void SetUp() override {
        nav.resize(900, 700);
        nav.BerichtZeigen(dreiSeiten());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&nav));
    }
    void taste(int key, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QTest::keyClick(nav.Vorschau, Qt::Key(key), mod);
    }
};

TEST_F(Vorschau, BlaetternMitTastenUndKnoepfen) {
    EXPECT_EQ(nav.Seitenanzahl(), 3);
    EXPECT_EQ(nav.laSeite->text(), QStringLiteral("Seite 1 von 3"));
    EXPECT_FALSE(nav.btnZurueck->isEnabled());
    taste(Qt::Key_PageDown);
    EXPECT_EQ(nav.laSeite->text(), QStringLiteral("Seite 2 von 3"));
    taste(Qt::Key_End);
    EXPECT_EQ(nav.AktuelleSeite(), 3);
    EXPECT_FALSE(nav.btnWeiter->isEnabled());
    // PageDown on the last page stays there.
    taste(Qt::Key_PageDown);
    EXPECT_EQ(nav.AktuelleSeite(), 3);
    taste(Qt::Key_PageUp);
    EXPECT_EQ(nav.AktuelleSeite(), 2);
    taste(Qt::Key_Home);
    EXPECT_EQ(nav.laSeite->text(), QStringLiteral("Seite 1 von 3"));
    QTest::mouseClick(nav.btnLetzte, Qt::LeftButton);
    EXPECT_EQ(nav.laSeite->text(), QStringLiteral("Seite 3 von 3"));
}

TEST_F(Vorschau, ZoomInZehntelschritten) {
    EXPECT_DOUBLE_EQ(nav.Zoom(), 1.0);
    taste(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_NEAR(nav.Zoom(), 1.1, 1e-9);
    // Two steps down from 1.1 give 0.9, so plus and minus move by the same tenth.
    taste(Qt::Key_Minus, Qt::ControlModifier);
    taste(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_NEAR(nav.Zoom(), 0.9, 1e-9);
    QTest::mouseClick(nav.btnZoom100, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(nav.Zoom(), 1.0);
}

TEST_F(Vorschau, AlsPdfSpeichernUndSchliessen) {
    QTemporaryDir ordner;
    // The chosen name has no extension; the check below expects ".pdf" to be added.
    fragen.dateien.push_back(ordner.filePath(QStringLiteral("kasse")));
    QTest::mouseClick(nav.btnPdf, Qt::LeftButton);
    QFile f(ordner.filePath(QStringLiteral("kasse.pdf")));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.read(5) == "%PDF-");
    EXPECT_TRUE(fragen.meldungen.empty());

    QSignalSpy geschlossen(&nav, &TfrmFastReportNavigator::Geschlossen);
    QTest::mouseClick(nav.btnSchliessen, Qt::LeftButton);
    EXPECT_EQ(geschlossen.count(), 1);
    EXPECT_FALSE(nav.isVisible());
    // After closing, the window holds no report any more.
    EXPECT_FALSE(nav.HatBericht());
}

} // namespace
