/*
 * Tests the pure helpers for bank identifiers without any database: building an IBAN from a bank
 * code and an account number, the digit string and modulo-97 remainder behind it, the
 * classification of faulty IBANs, BIC and creditor-ID patterns, and conversion between electronic
 * and printed form.
 */
#include "IBAN.h"

#include <gtest/gtest.h>

namespace {

// The bank code must be exactly eight digits and the account number at most ten digits, padded
// with leading zeros, so "202051" and "0000202051" give the same IBAN. The country must be two
// letters in either case. Any other input, including the unknown country "XX", gives an empty
// string.
TEST(IBAN, BildenAusBankleitzahlUndKontonummer) {
    const struct {
        const char* land;
        const char* blz;
        const char* konto;
        const char* iban;
    } faelle[] = {
        {"DE", "37040044", "532013000", "DE89370400440532013000"},
        {"DE", "50010517", "137075030", "DE02500105170137075030"},
        {"DE", "12030000", "202051", "DE02120300000000202051"},
        {"DE", "12030000", "0000202051", "DE02120300000000202051"},
        {"DE", "10010010", "1", "DE36100100100000000001"},
        {"DE", "50010517", "5407324", "DE83500105170005407324"},
        {"de", "37040044", "532013000", "DE89370400440532013000"},
        {"D", "37040044", "532013000", ""},
        {"DEU", "37040044", "532013000", ""},
        // Lengths a German IBAN cannot have, and characters that are no digits.
        {"DE", "12345678", "12345678901", ""},
        {"DE", "1234567", "532013000", ""},
        {"DE", "370400440", "532013000", ""},
        {"DE", "3704 0044", "532013000", ""},
        {"DE", "37040044", "53201-3000", ""},
        {"XX", "37040044", "532013000", ""},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(IBANBilden(QString::fromLatin1(f.land), QString::fromLatin1(f.blz),
                             QString::fromLatin1(f.konto)),
                  QString::fromLatin1(f.iban))
            << f.blz << " " << f.konto;
}

TEST(IBAN, PruefzifferUndZiffernfolge) {
    // Letters are mapped case-insensitively to two-digit numbers and digits are kept: d gives 13,
    // e gives 14, 0 stays 0 and a gives 10, which yields "1314010".
    EXPECT_EQ(IBANZiffernfolge(QStringLiteral("de0a")), QStringLiteral("1314010"));
    // An empty text has remainder 0. Capital letters are converted, so "DE00" gives the same
    // remainder as its digits "131400". Lowercase letters, separators and other characters give
    // nullopt.
    const struct {
        const char* text;
        std::optional<int> rest;
    } faelle[] = {
        {"", 0},
        {"370400440532013000131400", 9},
        {"370400440532013000DE00", 9},
        {"97", 0},
        {"12-3", std::nullopt},
        {"12 3", std::nullopt},
        {"de00", std::nullopt},
        {"12ä", std::nullopt},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(Modulo97PruefZiffer(QString::fromUtf8(f.text)), f.rest) << f.text;
}

// Each case expects the first fault found. Aufbau covers a bad shape or empty input, Land an
// unknown country, Laenge a length that does not match the country, and Pruefziffer wrong check
// digits.
TEST(IBAN, PruefenBekannteUndKaputte) {
    const struct {
        const char* iban;
        IBANBefund befund;
    } faelle[] = {
        {"DE89370400440532013000", IBANBefund::Gueltig},
        {"GB82WEST12345698765432", IBANBefund::Gueltig},
        {"AT611904300234573201", IBANBefund::Gueltig},
        {"NL91ABNA0417164300", IBANBefund::Gueltig},
        {"DE88370400440532013000", IBANBefund::Pruefziffer},
        {"DE02120300000000202051", IBANBefund::Gueltig},
        {"DE89370400440532013001", IBANBefund::Pruefziffer},
        {"DE98370400440532013000", IBANBefund::Pruefziffer},
        {"DE8937040044053201300", IBANBefund::Laenge},
        {"DE893704004405320130000", IBANBefund::Laenge},
        {"AT6119043002", IBANBefund::Laenge},
        {"D189370400440532013000", IBANBefund::Aufbau},
        {"DE89-370400440532013000", IBANBefund::Aufbau},
        {"DE89_370400440532013000", IBANBefund::Aufbau},
        {"", IBANBefund::Aufbau},
        {"   ", IBANBefund::Aufbau},
        // Printed form and small letters are the same IBAN.
        {"DE89 3704 0044 0532 0130 00", IBANBefund::Gueltig},
        {"de89370400440532013000", IBANBefund::Gueltig},
        {"gb82 west 1234 5698 7654 32", IBANBefund::Gueltig},
        // Lengths come from the registry per country.
        {"BE68539007547034", IBANBefund::Gueltig},
        {"NO9386011117947", IBANBefund::Gueltig},
        {"FR1420041010050500013M02606", IBANBefund::Gueltig},
        {"CH9300762011623852957", IBANBefund::Gueltig},
        {"PT50000201231234567890154", IBANBefund::Gueltig},
        {"MT84MALT011000012345MTLCAST001S", IBANBefund::Gueltig},
        {"BE6853900754703", IBANBefund::Laenge},
        {"NL91ABNA04171643001", IBANBefund::Laenge},
        {"AT61190430023457320", IBANBefund::Laenge},
        {"XX89370400440532013000", IBANBefund::Land},
        {"US64SVBKUS6S3300958879", IBANBefund::Land},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(IBANPruefen(QString::fromLatin1(f.iban)), f.befund) << f.iban;
    // Every fault kind has a message, and a valid IBAN has none.
    for (IBANBefund b :
         {IBANBefund::Aufbau, IBANBefund::Land, IBANBefund::Laenge, IBANBefund::Pruefziffer})
        EXPECT_FALSE(IBANMeldung(b).isEmpty());
    EXPECT_TRUE(IBANMeldung(IBANBefund::Gueltig).isEmpty());
}

// A BIC is valid with 8 or 11 uppercase characters and no separators. A digit in the first four
// places is refused, and some location codes are refused, as the pairs COBADE2F/COBADE1F and
// COBADEFF/COBADEFO show.
TEST(IBAN, BICMusterDerSEPASchemas) {
    const struct {
        const char* bic;
        bool gueltig;
    } faelle[] = {
        {"COBADEFFXXX", true},
        {"COBADEFF", true},
        {"MARKDEF1370", true},
        {"DEUTDEDB101", true},
        {"BYLADEM1001", true},
        {"COBADE2F", true},
        {"", false},
        {"COBADEF", false},
        {"COBADEFFXX", false},
        {"cobadeffxxx", false},
        {"COBADE1F", false},
        {"COBADEFO", false},
        {"C0BADEFF", false},
        {"COBA DEFF", false},
        {"COBADEFF-XX", false},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(BICGueltig(QString::fromLatin1(f.bic)), f.gueltig) << f.bic;
}

// The check digits are verified and lowercase is accepted. The three letters after them do not
// affect the result, since ZZZ and ABC both pass with the same digits. Unlike an IBAN, an embedded
// blank makes the ID invalid.
TEST(IBAN, GlaeubigerIDMitPruefziffern) {
    const struct {
        const char* id;
        bool gueltig;
    } faelle[] = {
        {"DE98ZZZ09999999999", true},   {"DE98ABC09999999999", true},  {"de98zzz09999999999", true},
        {"DE97ZZZ09999999999", false},  {"DE98ZZZ09999999998", false}, {"DE98ZZZ", false},
        {"DE98 ZZZ09999999999", false}, {"D98ZZZ09999999999", false},  {"", false},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(GlaeubigerIDGueltig(QString::fromLatin1(f.id)), f.gueltig) << f.id;
}

TEST(IBAN, ElektronischeForm) {
    // The electronic form removes all blanks and uppercases.
    EXPECT_EQ(ElektronischeForm(QStringLiteral("de89 3704 0044 0532 0130 00")),
              QStringLiteral("DE89370400440532013000"));
    EXPECT_EQ(ElektronischeForm(QStringLiteral(" cobadeff ")), QStringLiteral("COBADEFF"));
    // Printed in groups of four, however it was typed; a short rest stays at the end.
    EXPECT_EQ(IBANPapierform(QStringLiteral("de8937040044 0532013000")),
              QStringLiteral("DE89 3704 0044 0532 0130 00"));
    EXPECT_EQ(IBANPapierform(QStringLiteral("NL91ABNA0417164300")),
              QStringLiteral("NL91 ABNA 0417 1643 00"));
    // An empty input stays empty.
    EXPECT_EQ(IBANPapierform(QString()), QString());
}

} // namespace
