#pragma once

#include <QString>
#include <optional>

// IBAN check digits after ISO 7064 MOD 97-10 (ISO 13616), BIC and SEPA creditor identifiers.

// The text with each letter A-Z (upper-cased first) replaced by 10-35; digits stay.
QString IBANZiffernfolge(const QString& text);

// The remainder mod 97 of a text of digits and capitals, letters counting as two digits; 0 for
// an empty text. Nothing when any other character (a blank, a dash, a small letter) occurs.
std::optional<int> Modulo97PruefZiffer(QStringView text);

// The IBAN of a bank code and account number (padded to ten digits with leading zeros). Empty
// when the country code is not two characters long or the result is no valid IBAN of that
// country, as for a German bank code of other than eight digits or an account number of more
// than ten.
QString IBANBilden(const QString& land, const QString& bankleitzahl, const QString& kontonummer);

// An IBAN or BIC as printed or typed, in the form bank files carry: blanks removed, upper case.
QString ElektronischeForm(const QString& text);

// An IBAN as printed and as the input field shows it: the electronic form in groups of four
// characters separated by blanks.
QString IBANPapierform(const QString& iban);

enum class IBANBefund { Gueltig, Aufbau, Land, Laenge, Pruefziffer };

// Checks an IBAN, printed or electronic (blanks and case do not count): two letters of a
// country of the IBAN registry, two digits, then letters and digits to the registry's length
// for that country, and a remainder of 1 mod 97.
IBANBefund IBANPruefen(const QString& iban);

// The message for a refused IBAN; empty for a valid one.
QString IBANMeldung(IBANBefund befund);

// Eight or eleven characters: bank (4 letters), country (2 letters), location (a letter or
// 2-9, then a letter other than O or a digit), optional branch. This is the pattern of the
// older SEPA schemas, which the newer ones include.
bool BICGueltig(const QString& bic);

// A SEPA creditor identifier: country, two check digits, a business code of three characters
// and a national part of up to 28; the check digits are those of national part and country
// after MOD 97-10, the business code does not count.
bool GlaeubigerIDGueltig(const QString& id);
