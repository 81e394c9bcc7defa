/*
 * Tests the SEPA conversion assistant in the main window. The area's SEPAInfo rows are deleted so
 * that it counts as not yet converted, and two bank connections are added: one that converts and
 * one that cannot. Before the conversion the protocol only gives a message. Running the assistant
 * converts one connection, hides the assistant's ribbon button and sets the session flag. After
 * that the protocol window lists the connection that was not converted.
 */
#include "Datenbank.h"
#include "Hauptfensterumgebung.h"
#include "Optionen.h"
#include "Pfade.h"
#include "TformSEPAUmstellung.h"

#include <QAction>
#include <QComboBox>
#include <QTableWidget>
#include <QToolButton>

namespace {

// The fixture adds nothing to Hauptfensterumgebung and only gives the tests their own name.
class SEPAImHauptfenster : public Hauptfensterumgebung {};

// The assistant converts, shows its protocol and leaves the ribbon; the protocol stays.
TEST_F(SEPAImHauptfenster, AssistentVerschwindetNachDerUmstellung) {
    // Data from before the conversion; new installations start converted.
    {
        // The block limits this separate archive handle to the deletion, before anmelden opens the
        // area.
        Datenbank archiv;
        archiv.oeffnen(ArchivDateiname(inst.datenverzeichnis(), inst.bereich(), 77), false);
        archiv.ausfuehren(QStringLiteral("DELETE FROM SEPAInfo"));
    }
    ASSERT_TRUE(anmelden(dm));
    // Account 90001 with bank code 37040044 and account number 532013000 is converted to IBAN
    // DE89370400440532013000. Account 90002 with bank code 99999999 ends in the list of those not
    // converted.
    dm.ADOConnection_Archiv.ausfuehren(
        QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto, Bankleitzahl, "
                       "Kontonummer) VALUES (0, '1000', 90001, '37040044', '532013000'), (0, "
                       "'1000', 90002, '99999999', '1')"));
    TformHauptForm f(dm, seitenregister, anmelden);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QCoreApplication::processEvents();
    QAction* assistent = f.aktion(QStringLiteral("acSEPAUmstellung"));
    QAction* protokoll = f.aktion(QStringLiteral("acSEPAUmstellungProtokoll"));
    ASSERT_TRUE(assistent && protokoll);
    // An action counts as visible only if a ribbon tool button carries it and is not hidden. An
    // action with no button counts as not visible.
    const auto knopfSichtbar = [&](QAction* a) {
        for (QToolButton* k : f.dxRibbon1->findChildren<QToolButton*>())
            if (k->defaultAction() == a)
                return !k->isHidden();
        return false;
    };
    EXPECT_TRUE(knopfSichtbar(assistent));
    EXPECT_TRUE(knopfSichtbar(protokoll));
    protokoll->trigger();
    // Before the conversion the protocol opens no window and only reports through the question
    // seam.
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Die SEPA-Umstellung wurde noch nicht durchgeführt!"));

    // The info window opens only after Start, so its handler is registered inside the assistant's
    // handler. The first reference option is picked before starting.
    sobaldOffen<TformSEPAUmstellung>([](TformSEPAUmstellung* d) {
        d->cbMandatsreferenz->setCurrentIndex(0);
        d->btnStarten->click();
        sobaldOffen<TformSEPAUmstellungInfo>([](TformSEPAUmstellungInfo* i) {
            EXPECT_EQ(i->windowTitle(), QStringLiteral("SEPA-Umstellung Info"));
            EXPECT_EQ(i->lvUmgewandelt->rowCount(), 1);
            EXPECT_EQ(i->lvUmgewandelt->item(0, 2)->text(),
                      QStringLiteral("DE89370400440532013000"));
            EXPECT_EQ(i->lvNichtUmgewandelt->rowCount(), 1);
            i->btnSchliessen->click();
        });
    });
    assistent->trigger();
    EXPECT_TRUE(Sitzung().Optionen.SEPAInfo.Umgestellt);
    EXPECT_FALSE(knopfSichtbar(assistent));

    sobaldOffen<TformSEPAUmstellungInfo>([](TformSEPAUmstellungInfo* i) {
        EXPECT_EQ(i->windowTitle(), QStringLiteral("SEPA-Umstellung (Protokoll)"));
        EXPECT_EQ(i->lvNichtUmgewandelt->rowCount(), 1);
        EXPECT_EQ(i->lvNichtUmgewandelt->item(0, 0)->text(), QStringLiteral("90002"));
        EXPECT_TRUE(i->lvUmgewandelt->isHidden());
        i->btnSchliessen->click();
    });
    protokoll->trigger();
    // The only message of the whole test is the one from the first protocol call. The conversion
    // and the second protocol add none.
    EXPECT_EQ(fragen.meldungen.size(), 1u) << fragen.letzterText().toStdString();
}

} // namespace
