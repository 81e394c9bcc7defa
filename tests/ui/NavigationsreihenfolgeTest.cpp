/*
 * Tests how Seitenregister orders navigation entries. SeitenRegistrieren lets each subsystem add
 * its own entries, and gruppe returns one group's entries in display order. One entry can stand in
 * several groups, as acZahlZVUebersicht does in both Auswertungen and Zahlungsverkehr. A second
 * test registers entries by hand to check that the rank alone decides the order.
 */
#include "Seitenregister.h"

#include <gtest/gtest.h>

namespace {

// Reduces a group to the Aktion names of its entries, in the order the register returns them.
QStringList aktionen(const Seitenregister& r, Navigationsgruppe g) {
    QStringList liste;
    for (const tSeitenEintrag* e : r.gruppe(g))
        liste << e->Aktion;
    return liste;
}

// The subsystems place their items themselves; together they give the navigation's order.
TEST(Navigationsreihenfolge, AlleSubsystemeGebenDieGewohnteReihenfolge) {
    Seitenregister r;
    SeitenRegistrieren(r);
    EXPECT_EQ(
        aktionen(r, Navigationsgruppe::Stammdaten),
        (QStringList{"acFirmendaten", "acKelmbranddaten", "acBenutzer", "acErfassungsbereiche",
                     "acLieferanten", "acLieferantenKosten", "acKunden", "acTextschluessel",
                     "acSachkonten", "acZentralregulierung"}));
    EXPECT_EQ(aktionen(r, Navigationsgruppe::Auswertungen),
              (QStringList{"acAuswErfassungsbereiche", "acAuswOPListeLieferanten",
                           "acAuswOPListeKunden", "acAuswKontoblatt", "acAuswKontenstatistik",
                           "acZahlZVUebersicht", "acAuswSuche"}));
    EXPECT_EQ(aktionen(r, Navigationsgruppe::Datensicherung),
              (QStringList{"acSichSicherungErtellen", "acSichDatenRuecksichern"}));
    EXPECT_EQ(aktionen(r, Navigationsgruppe::Monatsabschluss),
              QStringList{"acDatenMonatsabschluss"});
    EXPECT_EQ(aktionen(r, Navigationsgruppe::Zahlungsverkehr),
              (QStringList{"acZahlLieferantenueberweisung", "acZahlKundenlastschrift",
                           "acZahlKundenrueckzahlung", "acZahlZVUebersicht"}));
    // No subsystem places an entry in Erfassen, so that group stays empty.
    EXPECT_TRUE(aktionen(r, Navigationsgruppe::Erfassen).isEmpty());
}

// Lower ranks first, in each group the item stands in; equal ranks keep the order of
// registration and an item without a rank goes to the end.
TEST(Navigationsreihenfolge, RangOrdnetDieGruppe) {
    Seitenregister r;
    const auto eintrag = [&r](const char* aktion, std::vector<Navigationsgruppe> gruppen,
                              std::optional<int> rang) {
        // Rang is set only when a rank is given; otherwise the entry keeps the default that places
        // it last.
        tSeitenEintrag e{.Aktion = QString::fromLatin1(aktion), .Gruppen = std::move(gruppen)};
        if (rang)
            e.Rang = *rang;
        r.eintragen(std::move(e));
    };
    const auto a = Navigationsgruppe::Auswertungen;
    const auto z = Navigationsgruppe::Zahlungsverkehr;
    eintrag("ohneRang", {a}, std::nullopt);
    eintrag("dreissig", {a}, 30);
    eintrag("beide", {a, z}, 20);
    eintrag("zehn", {z}, 10);
    eintrag("auchDreissig", {a}, 30);
    eintrag("vierzig", {z}, 40);
    // In Auswertungen: beide (20), then dreissig and auchDreissig (both 30, in the order they were
    // registered), then ohneRang. ohneRang goes last although it was registered first.
    EXPECT_EQ(aktionen(r, a), (QStringList{"beide", "dreissig", "auchDreissig", "ohneRang"}));
    // In Zahlungsverkehr: zehn (10), beide (20), vierzig (40). beide takes its single rank into
    // both groups.
    EXPECT_EQ(aktionen(r, z), (QStringList{"zehn", "beide", "vierzig"}));
}

} // namespace
