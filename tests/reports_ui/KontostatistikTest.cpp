/*
 * Covers the account statistics in three places: the statistics page with its own print preview,
 * the booking list's submenu that opens one account's statistics, and the window that embeds the
 * page fixed to one account. The fixture books two takings on account 4000, in January and March,
 * so a date range can include or leave out one of them. The list's menu reaches a window only
 * through KontostatistikAnbieter, where the test registers a recorder instead of a real window.
 */
#include "../reports/Berichtsumgebung.h"
#include "Kontostatistikfenster.h"
#include "TformKontostatistik.h"
#include "TfrmErfassungen.h"
#include "TfrmErfassungsliste.h"
#include "TfrmFastReportNavigator.h"
#include "TfrmKontenstatistik.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

// Takings on the revenue account 4000 in January and March 2024 in the cash box.
class Kontostatistik : public Berichtsumgebung {
protected:
    void SetUp() override {
        Berichtsumgebung::SetUp();
        zeile(1, true, 1, "2024-01-10", 1600, 4000, 10000, "E", "Tageseinnahme Januar", "K-1");
        zeile(2, true, 1, "2024-03-02", 1600, 4000, 5000, "E", "Tageseinnahme März", "K-2");
    }
};

// "Druckansicht" only after "anzeigen"; it shows the printout with its chart in place of the
// page, and closing it brings the page back.
TEST_F(Kontostatistik, SeiteDruckansichtUndSchliessen) {
    TfrmKontenstatistik seite(dm, nullptr);
    seite.resize(1200, 700);
    seite.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&seite));
    EXPECT_FALSE(seite.btnDruckansicht->isEnabled());
    seite.deVon->setDate(QDate(2024, 1, 1));
    seite.deBis->setDate(QDate(2024, 3, 31));
    seite.cbKontenbereich->setCurrentIndex(0);
    QTest::keyClick(seite.btnAnzeigen, Qt::Key_Space);
    ASSERT_TRUE(seite.btnDruckansicht->isEnabled());
    QTest::keyClick(seite.btnDruckansicht, Qt::Key_Space);
    ASSERT_TRUE(seite.Vorschau->isVisible());
    EXPECT_FALSE(seite.Auswahl->isVisible());
    const QString text = BerichtAlsText(*seite.Vorschau->Bericht());
    // February has no booking and still prints as a month of zeros; the footer sums both takings
    // to 150,00.
    for (const char* t : {"Titel: Kontenstatistik", "Kopf: Kontenbereich: Erlöse",
                          "Kopf: Zeitraum: 01.01.2024 - 31.03.2024", "  02/2024: 0,00 | 0,00",
                          "Anzahl Erfassungen: 2{5 Spalten} | 150,00 | 0,00"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(t))) << t << " fehlt in\n"
                                                         << text.toStdString();
    QTest::mouseClick(seite.Vorschau->btnSchliessen, Qt::LeftButton);
    EXPECT_TRUE(seite.Auswahl->isVisible());
    EXPECT_FALSE(seite.Vorschau->isVisible());
    EXPECT_TRUE(fragen.meldungen.empty()) << fragen.texte().join(u'|').toStdString();
}

// The booking list offers "Kontenstatistik" with "Konto" and "Gegenkonto" of the booking under
// the cursor; without a window to open them both are disabled.
TEST_F(Kontostatistik, KontextmenueOeffnetDieStatistikDesKontos) {
    TfrmErfassungen erfassungen(dm);
    erfassungen.resize(1000, 500);
    erfassungen.show();
    erfassungen.BereichAnzeigen(1);
    ASSERT_EQ(erfassungen.Liste->Anzahl(), 1);
    // Puts the cursor on the first listed booking, whose accounts the submenu entries use.
    erfassungen.Liste->Raster->setCurrentIndex(erfassungen.Liste->Raster->model()->index(0, 0));

    QMenu* untermenue = nullptr;
    for (QAction* a : erfassungen.pmErfassungsliste->actions())
        if (a->menu() && a->text() == u"Kontenstatistik")
            untermenue = a->menu();
    ASSERT_NE(untermenue, nullptr);
    ASSERT_EQ(untermenue->actions().size(), 2);
    EXPECT_EQ(untermenue->actions()[0]->text(), QStringLiteral("Konto"));
    EXPECT_EQ(untermenue->actions()[1]->text(), QStringLiteral("Gegenkonto"));

    // Emitting aboutToShow runs the menu's update as if it opened; with no provider registered
    // both entries stay disabled.
    Q_EMIT erfassungen.pmErfassungsliste->aboutToShow();
    EXPECT_FALSE(erfassungen.acKontostatistikKonto->isEnabled());

    std::vector<qint64> geoeffnet;
    // The recorder stands in for the statistics window and keeps each account it is asked to open.
    KontostatistikAnbieter::Anmeldung anmeldung(
        [&](TDataModule1&, qint64 konto, QWidget*) { geoeffnet.push_back(konto); });
    Q_EMIT erfassungen.pmErfassungsliste->aboutToShow();
    ASSERT_TRUE(erfassungen.acKontostatistikKonto->isEnabled());
    ASSERT_TRUE(erfassungen.acKontostatistikGKonto->isEnabled());
    erfassungen.acKontostatistikGKonto->trigger();
    erfassungen.acKontostatistikKonto->trigger();
    // Gegenkonto was triggered first, so 4000 is the booking's counter account and 1600 its
    // account.
    EXPECT_EQ(geoeffnet, (std::vector<qint64>{4000, 1600}));
}

// The window shows the one account in place of a group, its months in the chart, its bookings
// and sums, and prints with the account in the head.
TEST_F(Kontostatistik, FensterZeigtDasKonto) {
    TformKontostatistik fenster(dm, 4000, QDate(2024, 1, 1), QDate(2024, 3, 31));
    fenster.resize(1200, 700);
    fenster.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fenster));
    EXPECT_EQ(fenster.windowTitle(), QStringLiteral("Kontostatistik"));
    TfrmKontenstatistik& seite = *fenster.Seite;
    // In the window the account range choice gives way to a label with the fixed account.
    EXPECT_FALSE(seite.cbKontenbereich->isVisible());
    ASSERT_TRUE(seite.laKonto->isVisible());
    EXPECT_EQ(seite.laKonto->text(), QStringLiteral("Konto: 4000 - S"));
    EXPECT_EQ(seite.Liste->Anzahl(), 2);
    EXPECT_EQ(seite.laEinnahmen->text(), QStringLiteral("150,00"));
    // One entry per month from January to March, including the empty February.
    EXPECT_EQ(seite.Statistik().Monate.size(), 3u);

    // Moving the start to 1 March leaves only the March booking once "anzeigen" is pressed again;
    // the printout follows that range.
    seite.deVon->setDate(QDate(2024, 3, 1));
    QTest::keyClick(seite.btnAnzeigen, Qt::Key_Space);
    EXPECT_EQ(seite.Liste->Anzahl(), 1);
    QTest::keyClick(seite.btnDruckansicht, Qt::Key_Space);
    ASSERT_TRUE(seite.Vorschau->isVisible());
    const QString text = BerichtAlsText(*seite.Vorschau->Bericht());
    EXPECT_TRUE(text.contains(QStringLiteral("Kopf: Konto: 4000 - S"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Tageseinnahme März"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("Tageseinnahme Januar"))) << text.toStdString();
}

} // namespace
