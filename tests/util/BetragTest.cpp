/*
 * Tests Betrag, an amount counted in whole cents. They cover its arithmetic and its equality
 * within one cent, along with German text output and parsing. They also check how doubles and
 * shares round half to even, and the limit on valid amounts. PrintTo makes gtest show failing
 * amounts in their German text form. Cent builds an amount straight from a cent count.
 */
#include "Betrag.h"
#include "QtAusgabe.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

// gtest calls this to print a Betrag in failure messages, so Cent(123456) shows as "1.234,56".
void PrintTo(const Betrag& betrag, std::ostream* aus) {
    *aus << BetragText(betrag).toStdString();
}

namespace {

// The qint64 extremes probe the edges where a difference or a sign change could overflow.
constexpr qint64 kleinster = std::numeric_limits<qint64>::min();
constexpr qint64 groesster = std::numeric_limits<qint64>::max();

Betrag Cent(qint64 cent) {
    return Betrag::ausCent(cent);
}

} // namespace

TEST(BetragTest, RechnenUndVergleichen) {
    Betrag summe = Cent(1050);
    summe += Cent(-250);
    EXPECT_EQ(summe, Cent(800));
    summe -= Cent(1000);
    EXPECT_EQ(summe, Cent(-200));
    EXPECT_EQ(Cent(300) + Cent(45), Cent(345));
    EXPECT_EQ(Cent(300) - Cent(345), Cent(-45));
    EXPECT_EQ(-Cent(7), Cent(-7));
    EXPECT_LT(Cent(-1), Cent(0));
    EXPECT_GT(Cent(100), Cent(99));
    EXPECT_TRUE(Betrag().istNull());
    EXPECT_FALSE(Cent(-1).istNull());
}

TEST(BetragTest, UngefaehrGleichBisEinCent) {
    const struct {
        qint64 a, b;
        bool gleich;
    } faelle[] = {
        {100, 100, true},
        {100, 101, true},
        {100, 99, true},
        {100, 102, false},
        {-1, 1, false},
        {-1, 0, true},
        {kleinster, groesster, false},
        {groesster, groesster - 1, true},
    };
    for (const auto& f : faelle) {
        // Each pair is checked both ways, so the relation must be symmetric. A gap of 1 cent
        // counts as equal and a gap of 2 does not: {-1, 1} is 2 apart.
        EXPECT_EQ(Cent(f.a).ungefaehrGleich(Cent(f.b)), f.gleich) << f.a << " ~ " << f.b;
        EXPECT_EQ(Cent(f.b).ungefaehrGleich(Cent(f.a)), f.gleich) << f.b << " ~ " << f.a;
    }
}

TEST(BetragTest, TextDeutsch) {
    const struct {
        qint64 cent;
        QString text;
    } faelle[] = {
        {0, "0,00"},
        {5, "0,05"},
        {-50, "-0,50"},
        {99999, "999,99"},
        {123456, "1.234,56"},
        {100000000, "1.000.000,00"},
        {-123456789, "-1.234.567,89"},
        {kleinster, "-92.233.720.368.547.758,08"},
    };
    // Output always has two decimals after a comma and a dot before every three whole digits;
    // kleinster formats without overflow.
    for (const auto& f : faelle)
        EXPECT_EQ(BetragText(Cent(f.cent)), f.text) << f.cent;
}

// Dots are accepted only as groups of three before a comma, and there are at most two decimals.
// Outer spaces are allowed, and a leading minus is the only sign. The last case parses exactly to
// the largest qint64 cent count.
TEST(BetragTest, AusTextGueltig) {
    const struct {
        QString text;
        qint64 cent;
    } faelle[] = {
        {"500", 500},
        {"500,5", 50050},
        {"500,50", 50050},
        {"500,05", 50005},
        {"1.234,56", 123456},
        {"12.345.678,90", 1234567890},
        {"-1.234,5", -123450},
        {"  7,00 ", 700},
        {",5", 50},
        {"5,", 500},
        {"0", 0},
        {"-0,01", -1},
        {"92233720368547758,07", groesster},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(BetragAusText(f.text), Cent(f.cent)) << f.text.toStdString();
}

TEST(BetragTest, AusTextUngueltig) {
    // Among these: "1,234" has three decimals, "1.500" has grouping without a decimal comma, and
    // "92233720368547758,08" is one cent past the largest qint64.
    const QString faelle[] = {
        "",
        " ",
        "-",
        ",",
        "1,234",
        "abc",
        "5€",
        "1,2,3",
        "1.23,45",
        "1234.567,00",
        ".123,00",
        "1.500",
        "--5",
        "+5",
        "5-",
        "- 5",
        "1 000,00",
        "5,-",
        "99999999999999999999",
        "92233720368547758,08",
    };
    for (const auto& text : faelle)
        EXPECT_FALSE(BetragAusText(text).has_value()) << text.toStdString();
}

TEST(BetragTest, TextUndZurueck) {
    // Formatting and parsing must invert each other for both signs and for amounts beyond the
    // grouping width.
    for (qint64 cent : {qint64(0), qint64(1), qint64(-99), qint64(100000), qint64(-123456789012)})
        EXPECT_EQ(BetragAusText(BetragText(Cent(cent))), Cent(cent)) << cent;
}

TEST(BetragTest, RundenHalbeZurGeradenZahl) {
    const struct {
        double euro;
        qint64 cent;
    } faelle[] = {
        {0.125, 12},   {0.135, 14},
        {0.126, 13},   {0.124, 12},
        {2.675, 268},  {2.665, 266},
        {1.005, 100},  {1.015, 102},
        {-0.125, -12}, {-0.135, -14},
        {0.0, 0},      {10.0 / 3, 333},
        {2.0 / 3, 67}, {1234567.885, 123456788},
    };
    // The half is judged on the decimal value written, not on the double's binary value. 2.675
    // gives 268 and 1.005 gives 100 (even), while 0.135 gives 14.
    for (const auto& f : faelle)
        EXPECT_EQ(RundenAufCent(f.euro), Cent(f.cent)) << f.euro;
}

TEST(BetragTest, AnteilRundetHalbeZurGeradenZahl) {
    const struct {
        qint64 cent;
        double faktor;
        qint64 ergebnis;
    } faelle[] = {
        {125, 0.5, 62},     {135, 0.5, 68},    {-125, 0.5, -62},
        {250, 0.19, 48},    {350, 0.19, 66},   {10000, 0.19, 1900},
        {100, 1.0 / 3, 33}, {1999, 0.07, 140}, {123456789, 0.16, 19753086},
        {7, 0.0, 0},
    };
    // 125 * 0.5 = 62.5 gives 62 and 135 * 0.5 = 67.5 gives 68. 250 * 0.19 = 47.5 gives 48 but 350
    // * 0.19 = 66.5 gives 66; 1999 * 0.07 = 139.93 gives 140.
    for (const auto& f : faelle)
        EXPECT_EQ(Anteil(Cent(f.cent), f.faktor), Cent(f.ergebnis)) << f.cent << " * " << f.faktor;
}

// A pasted 19-digit number reaches the rounding unchecked: it saturates instead of overflowing,
// and the limit refuses the result.
TEST(BetragTest, RiesigeBetraegeUeberschreitenDenRahmen) {
    // Without dots, even a 19-digit number parses.
    const Betrag riesig = *BetragAusText(QStringLiteral("9223372036854775807"));
    EXPECT_FALSE(BetragImRahmen(Anteil(riesig, 1.19)));
    EXPECT_FALSE(BetragImRahmen(Anteil(-riesig, 1.19)));
    // The limit is 99.999.999,99 on either sign; one cent more fails.
    EXPECT_TRUE(BetragImRahmen(*BetragAusText(QStringLiteral("99.999.999,99"))));
    EXPECT_TRUE(BetragImRahmen(*BetragAusText(QStringLiteral("-99.999.999,99"))));
    EXPECT_FALSE(BetragImRahmen(*BetragAusText(QStringLiteral("100.000.000,00"))));
    // A NaN factor yields zero cents.
    EXPECT_EQ(Anteil(Cent(100), std::nan("")), Cent(0));
}
