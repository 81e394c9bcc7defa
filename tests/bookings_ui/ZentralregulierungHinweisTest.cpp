/*
 * Checks the payment page for suppliers under central settlement. After a supplier account is
 * typed in area 3, the table Zentralregulierer decides whether "Bankeinzug" is ticked and locked
 * and which hint the label shows.
 */
#include "Erfassungsfenster.h"
#include "TframeZVDaten.h"

#include <QCheckBox>
#include <QLabel>

namespace {

// A supplier under central settlement: "Bankeinzug" is forced and locked, and the payment page
// says why.
TEST_F(Erfassungsfenster, ZentralregulierungSagtWarumBankeinzug) {
    // 90002 is entered as central settler twice, once with partner 0 and once with partner 90001.
    daten().ausfuehren(QStringLiteral("INSERT INTO Zentralregulierer (KHaupt, KPartner) VALUES "
                                      "(90002, 0), (90002, 90001)"));
    archiv().ausfuehren(QStringLiteral("UPDATE Lieferanten SET Bezeichnung='Kooperation Nord' "
                                       "WHERE Konto=90002"));
    f->BereichOeffnen(3);
    // Tab moves on to the cell where the supplier account is typed.
    taste(Qt::Key_Tab);
    tippen("90001");
    taste(Qt::Key_Return);
    EXPECT_TRUE(f->tabZVDaten->cbBankeinzug->isChecked());
    EXPECT_FALSE(f->tabZVDaten->cbBankeinzug->isEnabled());
    // isVisibleTo judges the label against its page, which need not be the current tab.
    EXPECT_TRUE(f->tabZVDaten->laBankeinzugHinweis->isVisibleTo(f->tabZVDaten));
    EXPECT_EQ(f->tabZVDaten->laBankeinzugHinweis->text(),
              QStringLiteral("Zentralregulierung: Der Zentralregulierer 90002 - Kooperation Nord "
                             "zieht die Rechnungen dieses Lieferanten per Bankeinzug ein."));

    // Reopening the area starts a fresh line for the next account.
    f->BereichOeffnen(3);
    taste(Qt::Key_Tab);
    tippen("90002");
    taste(Qt::Key_Return);
    // When the settler itself is typed, the hint reads differently and names no other account.
    EXPECT_EQ(f->tabZVDaten->laBankeinzugHinweis->text(),
              QStringLiteral("Zentralregulierung: Dieser Lieferant ist Zentralregulierer und "
                             "zieht die Rechnungen per Bankeinzug ein."));

    // Without a central settlement the box is free and nothing is said.
    daten().ausfuehren(QStringLiteral("DELETE FROM Zentralregulierer"));
    f->BereichOeffnen(3);
    taste(Qt::Key_Tab);
    tippen("90001");
    taste(Qt::Key_Return);
    EXPECT_TRUE(f->tabZVDaten->cbBankeinzug->isEnabled());
    EXPECT_FALSE(f->tabZVDaten->laBankeinzugHinweis->isVisibleTo(f->tabZVDaten));
}

} // namespace
