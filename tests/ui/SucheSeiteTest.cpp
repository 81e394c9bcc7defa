/*
 * Checks that the last entry of the Auswertungen navigation group opens the search page. The page
 * appears on the Sonstiges tab under the heading "Suche", with a preset date range. Return in the
 * from-field then runs a search that finds nothing and shows no message.
 */
#include "Hauptfensterumgebung.h"
#include "TfrmErfassungsliste.h"
#include "TfrmErfassungssuche.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolBox>

namespace {

using SucheImHauptfenster = Hauptfensterumgebung;

TEST_F(SucheImHauptfenster, AuswertungenOeffnetDieSuche) {
    ASSERT_TRUE(anmelden(dm));
    TformHauptForm f(dm, seitenregister, anmelden);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QListWidget* auswertungen = f.gruppen[Navigationsgruppe::Auswertungen];
    // The group holds seven entries; Suche is the last, at index 6, right after ZV-Übersicht.
    ASSERT_EQ(auswertungen->count(), 7);
    EXPECT_EQ(auswertungen->item(5)->text(), QStringLiteral("ZV-Übersicht"));
    EXPECT_EQ(auswertungen->item(6)->text(), QStringLiteral("Suche"));

    QAbstractButton* gruppe = knopf(f.dxNavBar3, QStringLiteral("Auswertungen"));
    ASSERT_NE(gruppe, nullptr);
    // The group is opened by its navigation button first, so that its list is shown and the item
    // can be clicked at its visual position.
    QTest::mouseClick(gruppe, Qt::LeftButton);
    QTest::mouseClick(auswertungen->viewport(), Qt::LeftButton, {},
                      auswertungen->visualItemRect(auswertungen->item(6)).center());
    auto* seite = qobject_cast<TfrmErfassungssuche*>(f.seite(QStringLiteral("acAuswSuche")));
    ASSERT_NE(seite, nullptr);
    EXPECT_TRUE(seite->isVisible());
    EXPECT_EQ(f.cxPageControl1->currentWidget(), f.cxTabSheet_Sonstiges);
    EXPECT_EQ(f.laUeberschriftGross->text(), QStringLiteral("Suche"));
    // The range runs from 1 January to 5 March 2024.
    EXPECT_EQ(seite->edVon->text(), QStringLiteral("01.01.2024"));
    EXPECT_EQ(seite->edBis->text(), QStringLiteral("05.03.2024"));
    // Return in the from-field starts the search. An empty result must not raise a message.
    QTest::keyClick(seite->edVon, Qt::Key_Return);
    EXPECT_EQ(seite->Liste->Anzahl(), 0);
    EXPECT_TRUE(fragen.meldungen.empty()) << fragen.letzterText().toStdString();
}

} // namespace
