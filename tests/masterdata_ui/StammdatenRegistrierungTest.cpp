/*
 * Checks what StammdatenSeitenRegistrieren puts into a Seitenregister: the order of the
 * master-data entries in the navigation, the widget class each entry's factory builds, and that
 * each close check lets an unchanged page go. It also checks that running the window services
 * creates the collective customer account.
 */
#include "../masterdata/Stammdatenumgebung.h"
#include "Konten.h"
#include "Seitenregister.h"
#include "StammdatenSeiten.h"
#include "TfrmFirmendaten.h"
#include "TfrmGeldkonten.h"
#include "TfrmKMBDaten.h"
#include "TfrmKooperationen.h"
#include "TfrmPersonenkonten.h"
#include "TfrmSachkonten.h"
#include "TfrmTextschluessel.h"

#include <memory>

namespace {

class StammdatenRegistrierung : public Stammdatenumgebung {};

// The master data brings its own pages, in the navigation's order, each built as its class.
TEST_F(StammdatenRegistrierung, SeitenInDerReihenfolgeDerNavigation) {
    Seitenregister r;
    StammdatenSeitenRegistrieren(r);
    QStringList aktionen;
    for (const tSeitenEintrag* e : r.gruppe(Navigationsgruppe::Stammdaten))
        aktionen << e->Aktion;
    EXPECT_EQ(aktionen, (QStringList{"acFirmendaten", "acKelmbranddaten", "acErfassungsbereiche",
                                     "acLieferanten", "acLieferantenKosten", "acKunden",
                                     "acTextschluessel", "acSachkonten", "acZentralregulierung"}));
    // Suppliers and customers share one page class. acLieferantenKosten is in the order but not in
    // this map, so its class is not checked.
    const std::map<QString, const char*> klassen = {
        {"acFirmendaten", "TfrmFirmendaten"},       {"acKelmbranddaten", "TfrmKMBDaten"},
        {"acErfassungsbereiche", "TfrmGeldkonten"}, {"acLieferanten", "TfrmPersonenkonten"},
        {"acKunden", "TfrmPersonenkonten"},         {"acTextschluessel", "TfrmTextschluessel"},
        {"acSachkonten", "TfrmSachkonten"},         {"acZentralregulierung", "TfrmKooperationen"}};
    // The parent is declared before the loop so it outlives every page built in it.
    QWidget eltern;
    for (const tSeitenEintrag& e : r.eintraege()) {
        ASSERT_TRUE(e.Seite) << e.Aktion.toStdString();
        // unique_ptr deletes each page before the next one is built.
        std::unique_ptr<QWidget> seite(e.Seite(dm, &eltern));
        if (const auto k = klassen.find(e.Aktion); k != klassen.end()) {
            EXPECT_STREQ(seite->metaObject()->className(), k->second) << e.Aktion.toStdString();
        }
        // Pages without unsaved changes let the window close.
        if (e.SchliessenErlaubt) {
            EXPECT_TRUE(e.SchliessenErlaubt(seite.get())) << e.Aktion.toStdString();
        }
    }
    // No page may show a message while it is built or checked.
    EXPECT_TRUE(fragen.meldungen.empty());
}

// Opening the window gives the business the collective customer account.
TEST_F(StammdatenRegistrierung, FensterLegtDasSammelkontoKundenAn) {
    Seitenregister r;
    StammdatenSeitenRegistrieren(r);
    QWidget fenster;
    // Each service gets the data module and the window; the account is checked afterwards.
    for (const tFensterdienst& d : r.dienste())
        d(dm, &fenster);
    const std::optional<tPersonenkonto> k = PersonenkontoLaden(archiv(), Sitzung().MNr, 69999);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->Bezeichnung, QStringLiteral("Sammelkonto Kunden"));
    EXPECT_TRUE(fragen.meldungen.empty());
}

} // namespace
