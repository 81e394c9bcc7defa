/*
 * Drives the area printout page through its widgets: with nothing checked the print button only
 * warns, with areas checked it builds one tab per area, and switching tabs swaps the preview's
 * report at once. The fixture fixes the entry start and adds two bookings; titel reads the report
 * name from the preview's frame, which tells which area is shown.
 */
#include "../reports/Berichtsumgebung.h"
#include "TframeBereichsDruck.h"
#include "TfrmFastReportNavigator.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTest>

namespace {

class BereichsDruck : public Berichtsumgebung {
protected:
    void SetUp() override {
        Berichtsumgebung::SetUp();
        Sitzung().Firma.ErfassungsBeginn = QDate(2024, 1, 1);
        zeile(1, true, 1, "2024-03-02", 1600, 8400, 5000, "E", "Tageseinnahme", "K-1");
        zeile(2, true, 3, "2024-03-03", 5400, 90001, 119000, "A", "Wareneingang März", "W-1");
    }
    static QString titel(TframeBereichsDruck& s) {
        return s.Vorschau->Bericht()->Rahmen.Berichtsname;
    }
};

// One tab per checked area; every change of the tab shows that area's report at once, however
// quickly the user switches: there is no time rule refusing a change.
TEST_F(BereichsDruck, ReiterJeBereichOhneZeitsperre) {
    TframeBereichsDruck seite(dm);
    seite.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&seite));
    ASSERT_EQ(seite.clbBereiche->count(), 3);
    // The sort choice starts on its third entry before anything is touched.
    EXPECT_EQ(seite.cbSortierung->currentIndex(), 2);
    QTest::mouseClick(seite.btnDruckansicht, Qt::LeftButton);
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Wählen Sie mindestens einen Bereich aus!"));

    seite.clbBereiche->item(0)->setCheckState(Qt::Checked);
    seite.clbBereiche->item(2)->setCheckState(Qt::Checked);
    QTest::mouseClick(seite.btnDruckansicht, Qt::LeftButton);
    ASSERT_EQ(seite.tcBereiche->count(), 2);
    EXPECT_FALSE(seite.Auswahl->isVisible());
    // The first checked area opens first; the third list entry becomes the second tab,
    // "Wareneingang".
    EXPECT_EQ(titel(seite), QStringLiteral("Kasse"));
    seite.tcBereiche->setCurrentIndex(1);
    EXPECT_EQ(titel(seite), QStringLiteral("Wareneingang"));
    seite.tcBereiche->setCurrentIndex(0);
    EXPECT_EQ(titel(seite), QStringLiteral("Kasse"));
    EXPECT_TRUE(
        BerichtAlsText(*seite.Vorschau->Bericht()).contains(QStringLiteral("Tageseinnahme")));
    EXPECT_TRUE(seite.tcBereiche->isEnabled());

    QTest::mouseClick(seite.Vorschau->btnSchliessen, Qt::LeftButton);
    EXPECT_TRUE(seite.Auswahl->isVisible());
    EXPECT_FALSE(seite.tcBereiche->isVisible());
    // Only the warning from the empty first attempt was shown; tab changes and closing add none.
    EXPECT_EQ(fragen.meldungen.size(), 1u);
}

} // namespace
