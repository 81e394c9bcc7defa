#include "../bookings/Buchungsumgebung.h"
#include "BuchungSpeichern.h"
#include "Buchungspruefung.h"
#include "ErfassungSeiten.h"
#include "OffenePosten.h"
#include "Seitenregister.h"

#include <memory>

namespace {

class ErfassungRegistrierung : public Buchungsumgebung {};

// The bookings bring the Erfassen group, the search, and the dialogs the booking engine asks
// through: installed while the window holds them, gone with it.
TEST_F(ErfassungRegistrierung, DialogeDerBuchungLebenMitDemFenster) {
    Seitenregister r;
    ErfassungSeitenRegistrieren(r);
    ASSERT_TRUE(r.erfassen().has_value());
    ASSERT_EQ(r.gruppe(Navigationsgruppe::Auswertungen).size(), 1u);
    EXPECT_EQ(r.gruppe(Navigationsgruppe::Auswertungen)[0]->Aktion, QStringLiteral("acAuswSuche"));
    QWidget fenster;
    {
        std::vector<std::shared_ptr<void>> dienste;
        for (const tFensterdienst& d : r.dienste())
            dienste.push_back(d(dm, &fenster));
        EXPECT_TRUE(KassenminusAbfrage::aktuell());
        EXPECT_TRUE(FaelligkeitsAbfrage::aktuell());
        EXPECT_TRUE(KontoAnlage::aktuell());
    }
    EXPECT_FALSE(KassenminusAbfrage::aktuell());
    EXPECT_FALSE(FaelligkeitsAbfrage::aktuell());
    EXPECT_FALSE(KontoAnlage::aktuell());
}

} // namespace
