/*
 * Checks FruehesterEinzugstag, which maps the day a debit file is handed over to the earliest day
 * the debit can be collected. The expected dates cover ordinary weekdays and TARGET2 closing days
 * such as Good Friday, Easter Monday, 1 May, Christmas and New Year. Each table row runs as its
 * own instance of one parameterized test.
 */
#include "Bankgeschaeftstage.h"

#include <gtest/gtest.h>

namespace {

// One table row: Name labels the case in output, Heute is the hand-over day and Fruehestens the
// expected result.
struct tEinzugsFall {
    const char* Name;
    QDate Heute;
    QDate Fruehestens;
};

// googletest picks up this overload when it prints a parameter, so a failing instance is reported
// by its Name rather than as raw bytes.
void PrintTo(const tEinzugsFall& f, std::ostream* os) {
    *os << f.Name;
}

class FruehesterEinzugstagTest : public testing::TestWithParam<tEinzugsFall> {};

TEST_P(FruehesterEinzugstagTest, EinTARGET2GeschaeftstagVorDemEinzug) {
    const tEinzugsFall& f = GetParam();
    // Worked row: Thursday 28 March 2024 is a business day, so the file arrives that day. Good
    // Friday, the weekend and Easter Monday follow, so the next business day and the expected
    // collection day is Tuesday 2 April.
    EXPECT_EQ(FruehesterEinzugstag(f.Heute), f.Fruehestens) << f.Name;
}

// Handed over on a closing day, the file reaches the bank on the next business day, and the
// debit is collected one business day after that.
INSTANTIATE_TEST_SUITE_P(
    Faelle, FruehesterEinzugstagTest,
    testing::Values(
        tEinzugsFall{"Mittwoch", QDate(2024, 3, 13), QDate(2024, 3, 14)},
        tEinzugsFall{"Donnerstag", QDate(2024, 3, 14), QDate(2024, 3, 15)},
        tEinzugsFall{"Freitag", QDate(2024, 3, 15), QDate(2024, 3, 18)},
        tEinzugsFall{"Samstag", QDate(2024, 3, 16), QDate(2024, 3, 19)},
        tEinzugsFall{"Sonntag", QDate(2024, 3, 17), QDate(2024, 3, 19)},
        tEinzugsFall{"vor Karfreitag 2024", QDate(2024, 3, 28), QDate(2024, 4, 2)},
        tEinzugsFall{"Karfreitag 2024", QDate(2024, 3, 29), QDate(2024, 4, 3)},
        tEinzugsFall{"Ostermontag 2024", QDate(2024, 4, 1), QDate(2024, 4, 3)},
        tEinzugsFall{"Dienstag nach Ostern", QDate(2024, 4, 2), QDate(2024, 4, 3)},
        tEinzugsFall{"vor Ostern 2025", QDate(2025, 4, 17), QDate(2025, 4, 22)},
        tEinzugsFall{"vor Ostern 2008 (früh)", QDate(2008, 3, 20), QDate(2008, 3, 25)},
        tEinzugsFall{"vor Ostern 2038 (spät)", QDate(2038, 4, 22), QDate(2038, 4, 27)},
        tEinzugsFall{"vor dem 1. Mai", QDate(2025, 4, 30), QDate(2025, 5, 2)},
        tEinzugsFall{"1. Mai", QDate(2025, 5, 1), QDate(2025, 5, 5)},
        tEinzugsFall{"Heiligabend", QDate(2025, 12, 24), QDate(2025, 12, 29)},
        tEinzugsFall{"1. Weihnachtstag", QDate(2025, 12, 25), QDate(2025, 12, 30)},
        tEinzugsFall{"2. Weihnachtstag", QDate(2025, 12, 26), QDate(2025, 12, 30)},
        tEinzugsFall{"Silvester, Neujahr Donnerstag", QDate(2025, 12, 31), QDate(2026, 1, 2)},
        tEinzugsFall{"Silvester, Neujahr Freitag", QDate(2026, 12, 31), QDate(2027, 1, 4)},
        tEinzugsFall{"Neujahr", QDate(2026, 1, 1), QDate(2026, 1, 5)},
        tEinzugsFall{"Silvester ist kein Schließtag", QDate(2026, 12, 30), QDate(2026, 12, 31)}));

} // namespace
