/*
 * Checks the two text cleaners for payment files against tables of input and expected output. The
 * SEPA cleaner spells out umlauts and ß, drops accents and every sign outside its set, and cuts to
 * the given length, where 0 means no limit. The DTAUS cleaner also upper-cases its result and
 * keeps a different set of signs.
 */
#include "Zeichensatz.h"
#include "../util/QtAusgabe.h"

#include <gtest/gtest.h>

namespace {

// The length cut comes after transliteration: "Übel" with a limit of 2 becomes "Ue", not "Üb".
TEST(Zeichensatz, SEPATextBereinigen) {
    const struct {
        QString ein;
        int max;
        QString aus;
    } faelle[] = {
        // The ampersand goes, the blanks around it stay.
        {"Müller & Söhne GmbH", 70, "Mueller  Soehne GmbH"},
        {"Straße 1/2 (Hof) #3", 0, "Strasse 1/2 (Hof) 3"},
        {"ÄÖÜäöüß", 0, "AeOeUeaeoeuess"},
        {"José García", 0, "Jose Garcia"},
        {"Société Générale d'Équipement", 0, "Societe Generale d'Equipement"},
        {"Øresund Æble Łódź Œuvre", 0, "Oresund Aeble Lodz Oeuvre"},
        {"Tom's \"Laden\" <1>; a_b!c@d", 0, "Tom's Laden 1 abcd"},
        {"Rg. 2024-17, Kd.-Nr.: 4711? +5", 0, "Rg. 2024-17, Kd.-Nr.: 4711? +5"},
        {"€ 5 * 3 = 15 %", 0, " 5  3  15 "},
        {"李明", 70, ""},
        {QString(80, u'x'), 70, QString(70, u'x')},
        {QString(80, u'x'), 0, QString(80, u'x')},
        {"Übel", 2, "Ue"},
        {"", 70, ""},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(SEPATextBereinigen(f.ein, f.max), f.aus) << f.ein.toStdString();
}

TEST(Zeichensatz, DTAUSTextBereinigen) {
    const struct {
        QString ein, aus;
    } faelle[] = {
        {"Müller & Söhne", "MUELLER & SOEHNE"},
        {"Straße", "STRASSE"},
        {"José's Café; 50% *Rabatt*", "JOSES CAFE 50% *RABATT*"},
        {"Kto: 1234? (neu)", "KTO 1234 NEU"},
        {"$100 + 5,00 / 2.5 - 1", "$100 + 5,00 / 2.5 - 1"},
        {"Ærø", "AERO"},
        {"李明", ""},
    };
    // Each check streams its input into the failure message, so a failing row names itself.
    for (const auto& f : faelle)
        EXPECT_EQ(DTAUSTextBereinigen(f.ein), f.aus) << f.ein.toStdString();
}

} // namespace
