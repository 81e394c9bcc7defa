/*
 * Tests the command for recurring entries in the main window. With the option on and one monthly
 * template from 1 March 2024, the command and its start-page button name the one due occurrence.
 * Triggering the command opens the pool of the entry mask. Without the option, both the command
 * and the button stay hidden.
 */
#include "Buchungsbereiche.h"
#include "Hauptfensterumgebung.h"
#include "Optionen.h"
#include "TframeErfassungsmaske.h"
#include "TfrmWiederkListe.h"

#include <QAction>
#include <QListWidget>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTreeWidget>

namespace {

using WiederkehrendeImHauptfenster = Hauptfensterumgebung;

// A monthly template from 1 March: at the start its March occurrence is due; the command and
// the start-page button count it and open the pseudo area's pool.
TEST_F(WiederkehrendeImHauptfenster, BefehlZaehltDieFaelligenUndOeffnetDenPool) {
    ASSERT_TRUE(anmelden(dm));
    // The stored options are loaded into a copy, switched on and saved. The session copy is set
    // too, so that the window built below sees the option.
    tOptionen o = Sitzung().Optionen;
    OptionenLaden(dm, o);
    o.WiederkErfassungenAktiv = true;
    OptionenSpeichern(dm, o);
    Sitzung().Optionen = o;
    dm.ADOConnection_Daten.ausfuehren(QStringLiteral(
        "INSERT INTO Erfassungen_Dauer (Hauptbuchung, BuchungsBereich, Belegdatum, Konto, "
        "GKonto, Betrag, Buchungsseite, Steuer, Buchungstext, IntervallOption, IntervallWert) "
        "VALUES (1, 1, '2024-03-01', 1600, 6310, 5000, 'A', '0', 'Miete', 3, 1)"));
    // BuchungsID is set to the row's own ID, which is known only after the insert.
    dm.ADOConnection_Daten.ausfuehren(QStringLiteral("UPDATE Erfassungen_Dauer SET BuchungsID=ID"));

    TformHauptForm f(dm, seitenregister, anmelden);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QAction* a = f.aktion(QStringLiteral("acWiederkErfassungen"));
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->isVisible());
    // The count and the month/year of the due occurrence, here 1 template in 3/2024, go into the
    // action's text.
    EXPECT_EQ(a->text(), QStringLiteral("Wiederk. Erfassungen (1 fällige für 3/2024)"));
    EXPECT_EQ(a->toolTip(), QStringLiteral("Öffnet die fälligen wiederkehrenden Erfassungen"));
    QPushButton* knopf = f.startknoepfe.at(QStringLiteral("acWiederkErfassungen"));
    EXPECT_FALSE(knopf->isHidden());
    // The start button shows the same text as the action and is bold here, with one entry due.
    EXPECT_EQ(knopf->text(), a->text());
    EXPECT_TRUE(knopf->font().bold());

    // Triggering switches to the Erfassungen tab, selects the matching navigation entry and shows
    // the pool page with the one template.
    a->trigger();
    EXPECT_EQ(f.cxPageControl1->currentWidget(), f.cxTabSheet_Erfassungen);
    QListWidget* erfassen = f.gruppen[Navigationsgruppe::Erfassen];
    ASSERT_NE(erfassen->currentItem(), nullptr);
    EXPECT_EQ(erfassen->currentItem()->text(), QStringLiteral("Wiederk. Erfassungen"));
    auto* maske = f.cxTabSheet_Erfassungen->findChild<TframeErfassungsmaske*>();
    ASSERT_NE(maske, nullptr);
    EXPECT_EQ(maske->pcErfassung->currentWidget(), maske->WiederkPool);
    EXPECT_EQ(maske->WiederkPool->Liste->topLevelItemCount(), 1);
    EXPECT_TRUE(fragen.meldungen.empty()) << fragen.letzterText().toStdString();
}

// Without the option neither command nor button shows.
TEST_F(WiederkehrendeImHauptfenster, OhneOptionKeinBefehl) {
    ASSERT_TRUE(anmelden(dm));
    TformHauptForm f(dm, seitenregister, anmelden);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // The fixture's default options leave the feature off, so the action is invisible and the
    // start button hidden.
    EXPECT_FALSE(f.aktion(QStringLiteral("acWiederkErfassungen"))->isVisible());
    EXPECT_TRUE(f.startknoepfe.at(QStringLiteral("acWiederkErfassungen"))->isHidden());
}

} // namespace
