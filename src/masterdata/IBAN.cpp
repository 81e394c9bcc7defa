/*
 * Checks and formats IBANs, BICs and SEPA creditor identifiers. rest97 is the shared ISO 7064
 * modulo-97 step: it folds characters into a running remainder, a digit as one decimal place and
 * an uppercase letter as two (A=10 to Z=35), so no large number is ever built. IBANPruefen and
 * GlaeubigerIDGueltig feed it the identifier with its first four characters moved to the end and
 * accept a remainder of 1, while IBANBilden takes the check digits as 98 minus the remainder. IBAN
 * input passes through ElektronischeForm first, and the country table supplies the required
 * length.
 */
#include "IBAN.h"

#include "Text.h"

#include <algorithm>
#include <iterator>

namespace {

// Only ASCII A to Z count, so umlauts and other letters fail every check below.
bool grossbuchstabe(QChar c) {
    return c >= u'A' && c <= u'Z';
}
bool ziffer(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Continues the remainder r over further characters.
std::optional<int> rest97(int r, QStringView text) {
    // r stays below 97, so r * 100 + 35 cannot overflow an int. Example from 0 over "DE": D gives
    // 13, then E gives (1300 + 14) % 97 = 53. Any other character, including a blank or a
    // lowercase letter, yields nullopt.
    for (QChar c : text) {
        if (ziffer(c))
            r = (r * 10 + (c.unicode() - u'0')) % 97;
        else if (grossbuchstabe(c))
            r = (r * 100 + (c.unicode() - u'A' + 10)) % 97;
        else
            return std::nullopt;
    }
    return r;
}

struct tIBANLand {
    // Two letters plus the terminating null of the string literal.
    char land[3];
    int laenge;
};

// IBAN lengths of the SWIFT IBAN registry, sorted by country code.
constexpr tIBANLand IBANLaender[] = {
    {"AD", 24}, {"AE", 23}, {"AL", 28}, {"AT", 20}, {"AZ", 28}, {"BA", 20}, {"BE", 16}, {"BG", 22},
    {"BH", 22}, {"BI", 27}, {"BR", 29}, {"BY", 28}, {"CH", 21}, {"CR", 22}, {"CY", 28}, {"CZ", 24},
    {"DE", 22}, {"DJ", 27}, {"DK", 18}, {"DO", 28}, {"EE", 20}, {"EG", 29}, {"ES", 24}, {"FI", 18},
    {"FK", 18}, {"FO", 18}, {"FR", 27}, {"GB", 22}, {"GE", 22}, {"GI", 23}, {"GL", 18}, {"GR", 27},
    {"GT", 28}, {"HR", 21}, {"HU", 28}, {"IE", 22}, {"IL", 23}, {"IQ", 23}, {"IS", 26}, {"IT", 27},
    {"JO", 30}, {"KW", 30}, {"KZ", 20}, {"LB", 28}, {"LC", 32}, {"LI", 21}, {"LT", 20}, {"LU", 20},
    {"LV", 21}, {"LY", 25}, {"MC", 27}, {"MD", 24}, {"ME", 22}, {"MK", 19}, {"MN", 20}, {"MR", 27},
    {"MT", 31}, {"MU", 30}, {"NI", 28}, {"NL", 18}, {"NO", 15}, {"OM", 23}, {"PK", 24}, {"PL", 28},
    {"PS", 29}, {"PT", 25}, {"QA", 29}, {"RO", 24}, {"RS", 22}, {"RU", 33}, {"SA", 24}, {"SC", 31},
    {"SD", 18}, {"SE", 24}, {"SI", 19}, {"SK", 24}, {"SM", 27}, {"SO", 23}, {"ST", 25}, {"SV", 28},
    {"TL", 23}, {"TN", 24}, {"TR", 26}, {"UA", 29}, {"VA", 22}, {"VG", 24}, {"XK", 20},
};

// 0 for a country without IBAN.
int IBANLaenge(QChar a, QChar b) {
    // The search compares both characters exactly, so a lowercase code such as "de" yields 0.
    const auto* treffer =
        std::find_if(std::begin(IBANLaender), std::end(IBANLaender), [&](const tIBANLand& l) {
            return a == QLatin1Char(l.land[0]) && b == QLatin1Char(l.land[1]);
        });
    return treffer != std::end(IBANLaender) ? treffer->laenge : 0;
}

} // namespace

QString IBANZiffernfolge(const QString& text) {
    QString ergebnis;
    // After upper-casing, letters become their two-digit values, so "DE" becomes "1314"; every
    // other character is copied unchanged.
    for (QChar c : text.toUpper()) {
        if (grossbuchstabe(c))
            ergebnis += QString::number(c.unicode() - u'A' + 10);
        else
            ergebnis += c;
    }
    return ergebnis;
}

std::optional<int> Modulo97PruefZiffer(QStringView text) {
    return rest97(0, text);
}

QString IBANBilden(const QString& land, const QString& bankleitzahl, const QString& kontonummer) {
    if (land.size() != 2)
        return {};
    // The account number is filled to 10 places with '0' by AuffuellenLinks and appended to the
    // bank code.
    const QString bban =
        (bankleitzahl + AuffuellenLinks(kontonummer, 10, QLatin1Char('0'))).toUpper();
    // Takes the remainder of the BBAN, the country and "00"; the check digits are 98 minus it,
    // padded to two places, so a remainder of 89 gives "09". A character outside A-Z and 0-9 makes
    // the remainder nullopt and the result empty.
    const std::optional<int> rest =
        Modulo97PruefZiffer(IBANZiffernfolge(bban) + IBANZiffernfolge(land) + QStringLiteral("00"));
    if (!rest)
        return {};
    const QString iban =
        land.toUpper() + QStringLiteral("%1").arg(98 - *rest, 2, 10, QLatin1Char('0')) + bban;
    // The final check also rejects a result whose length does not fit the country's table entry,
    // for example a bank code of the wrong length, and then returns an empty string.
    return IBANPruefen(iban) == IBANBefund::Gueltig ? iban : QString();
}

QString ElektronischeForm(const QString& text) {
    // Text without blanks, lowercase ASCII letters or characters at or above 128 is returned as it
    // stands. Otherwise it is upper-cased and its blanks, but no other whitespace, are removed, so
    // "de89 3704" becomes "DE893704".
    const bool schon = std::none_of(text.begin(), text.end(), [](QChar c) {
        return c == u' ' || (c >= u'a' && c <= u'z') || c.unicode() >= 128;
    });
    if (schon)
        return text;
    QString ergebnis = text.toUpper();
    ergebnis.remove(u' ');
    return ergebnis;
}

QString IBANPapierform(const QString& iban) {
    // Builds groups of four from the electronic form: a 22-character IBAN gives five groups of
    // four and a last group of two, separated by single blanks.
    const QString e = ElektronischeForm(iban.trimmed());
    QString ergebnis;
    for (qsizetype i = 0; i < e.size(); i += 4) {
        if (i > 0)
            ergebnis += u' ';
        ergebnis += e.mid(i, 4);
    }
    return ergebnis;
}

IBANBefund IBANPruefen(const QString& eingabe) {
    const QString iban = ElektronischeForm(eingabe);
    if (iban.size() < 4 || !grossbuchstabe(iban[0]) || !grossbuchstabe(iban[1]) ||
        !ziffer(iban[2]) || !ziffer(iban[3]))
        return IBANBefund::Aufbau;
    for (QChar c : iban)
        if (!grossbuchstabe(c) && !ziffer(c))
            return IBANBefund::Aufbau;
    const int laenge = IBANLaenge(iban[0], iban[1]);
    if (laenge == 0)
        return IBANBefund::Land;
    if (iban.size() != laenge)
        return IBANBefund::Laenge;
    // The first four characters move to the end.
    const std::optional<int> rest = rest97(0, QStringView(iban).mid(4));
    return rest && rest97(*rest, QStringView(iban).left(4)) == 1 ? IBANBefund::Gueltig
                                                                 : IBANBefund::Pruefziffer;
}

QString IBANMeldung(IBANBefund befund) {
    switch (befund) {
    case IBANBefund::Gueltig:
        return {};
    case IBANBefund::Aufbau:
        return QStringLiteral("Die IBAN ist ungültig!\rEine IBAN beginnt mit dem Länderkennzeichen "
                              "und zwei Prüfziffern und enthält nur Buchstaben und Ziffern.");
    case IBANBefund::Land:
        return QStringLiteral("Die IBAN ist ungültig!\rFür das Länderkennzeichen der IBAN gibt "
                              "es keine IBAN.");
    case IBANBefund::Laenge:
        return QStringLiteral("Die IBAN hat eine falsche Länge!\rEine deutsche IBAN hat 22 "
                              "Stellen, die anderer Länder ist für jedes Land fest vorgegeben.");
    case IBANBefund::Pruefziffer:
        return QStringLiteral("Die Prüfziffern der IBAN stimmen nicht!\rBitte überprüfen Sie die "
                              "Eingabe der IBAN.");
    }
    return {};
}

bool BICGueltig(const QString& bic) {
    // Nothing is normalised here, so lowercase letters or blanks make a BIC invalid. The length
    // check comes first because the checks below read up to index 7.
    if (bic.size() != 8 && bic.size() != 11)
        return false;
    for (int i = 0; i < 6; ++i)
        if (!grossbuchstabe(bic[i]))
            return false;
    if (!grossbuchstabe(bic[6]) && !(bic[6] >= u'2' && bic[6] <= u'9'))
        return false;
    if ((!grossbuchstabe(bic[7]) && !ziffer(bic[7])) || bic[7] == u'O')
        return false;
    for (int i = 8; i < bic.size(); ++i)
        if (!grossbuchstabe(bic[i]) && !ziffer(bic[i]))
            return false;
    return true;
}

bool GlaeubigerIDGueltig(const QString& id) {
    static const QString erlaubt = QStringLiteral("+?/-:().,'");
    const auto buchstabe = [](QChar c) {
        return grossbuchstabe(c) || (c >= u'a' && c <= u'z');
    };
    // Unlike the BIC check, this check accepts lowercase letters; the ID is upper-cased before the
    // checksum.
    if (id.size() < 8 || id.size() > 35 || !buchstabe(id[0]) || !buchstabe(id[1]) ||
        !ziffer(id[2]) || !ziffer(id[3]))
        return false;
    for (QChar c : id.mid(4))
        if (!buchstabe(c) && !ziffer(c) && !erlaubt.contains(c))
            return false;
    const QString gross = id.toUpper();
    // The checksum runs from index 7 to the end and then continues over the first four characters,
    // so indices 4 to 6 do not affect the result. A character from erlaubt at index 7 or later
    // makes rest97 fail, and the ID counts as invalid.
    const std::optional<int> rest = rest97(0, QStringView(gross).mid(7));
    return rest && rest97(*rest, QStringView(gross).left(4)) == 1;
}
