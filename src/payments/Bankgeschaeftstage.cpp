/*
 * Decides whether a date is a TARGET2 settlement day from its weekday, the fixed holidays and
 * Easter, and derives the earliest SEPA collection date by stepping forward to business days.
 */
#include "Bankgeschaeftstage.h"

namespace {

// The Gregorian computus (Meeus/Jones/Butcher).
QDate ostersonntag(int jahr) {
    const int a = jahr % 19, b = jahr / 100, c = jahr % 100;
    const int d = b / 4, e = b % 4, f = (b + 8) / 25, g = (b - f + 1) / 3;
    const int h = (19 * a + b - d - g + 15) % 30;
    const int i = c / 4, k = c % 4;
    const int l = (32 + 2 * e + 2 * i - h - k) % 7;
    const int m = (a + 11 * h + 22 * l) / 451;
    // Example for 2024: h=4 and l=5, so h+l-7m+114 is 123. That gives monat 123/31=3 and tag
    // 123%31+1=31, which is 31 March.
    const int monat = (h + l - 7 * m + 114) / 31;
    const int tag = (h + l - 7 * m + 114) % 31 + 1;
    return QDate(jahr, monat, tag);
}

QDate naechsterGeschaeftstag(QDate tag) {
    while (!TARGET2Geschaeftstag(tag))
        tag = tag.addDays(1);
    return tag;
}

} // namespace

bool TARGET2Geschaeftstag(const QDate& tag) {
    if (!tag.isValid() || tag.dayOfWeek() >= Qt::Saturday)
        return false;
    const int m = tag.month(), d = tag.day();
    if ((m == 1 && d == 1) || (m == 5 && d == 1) || (m == 12 && (d == 25 || d == 26)))
        return false;
    const QDate ostern = ostersonntag(tag.year());
    return tag != ostern.addDays(-2) && tag != ostern.addDays(1);
}

QDate FruehesterEinzugstag(const QDate& heute) {
    // Handed over on a Saturday, the file reaches the bank on Monday. One day later is Tuesday,
    // itself a business day, so collection is Tuesday at the earliest.
    return naechsterGeschaeftstag(naechsterGeschaeftstag(heute).addDays(1));
}
