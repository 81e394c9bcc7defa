// The arguments several batch commands share, read one way.

#include "Befehle.h"
#include "Datenbank.h"
#include "Datum.h"
#include "Einrichtungsfehler.h"
#include "Uhr.h"

#include <QRegularExpression>

// DatumAusText receives the text together with the current month and year. An empty result becomes
// an Einrichtungsfehler that quotes the text, so the caller never gets an invalid QDate.
QDate DatumArgument(const QString& text) {
    const auto datum = DatumAusText(text, Heute().month(), Heute().year());
    if (!datum)
        throw Einrichtungsfehler(QStringLiteral("\"%1\" ist kein gültiges Datum.").arg(text));
    return *datum;
}

std::pair<int, int> MonatArgument(const QString& text) {
    // The pattern takes one or two month digits, a dot and exactly four year digits after
    // trimming. For example, "3." followed by a year gives (3, that year). A text that does not
    // match counts as month 0, so the same range check rejects it. The year is not range-checked.
    static const QRegularExpression muster(QStringLiteral("^(\\d{1,2})\\.(\\d{4})$"));
    const QRegularExpressionMatch m = muster.match(text.trimmed());
    const int monat = m.hasMatch() ? m.captured(1).toInt() : 0;
    if (monat < 1 || monat > 12)
        throw Einrichtungsfehler(
            QStringLiteral("\"%1\" ist kein gültiger Monat (MM.JJJJ).").arg(text));
    return {monat, m.captured(2).toInt()};
}

tBuchungsbereich ErfassungsbereichArgument(Datenbank& daten, const QString& text) {
    bool zahl = false;
    const int id = text.toInt(&zahl);
    // A numeric text matches by ID or by name. ORDER BY BereichID<>? sorts the row whose ID equals
    // the number first, so an ID wins over an area whose name reads like that number. A
    // non-numeric text binds -1 and matches by name only.
    const std::optional<qint64> gefunden = daten.ganzzahlWert(
        QStringLiteral("SELECT BereichID FROM Buchungsbereiche WHERE BereichID=? OR "
                       "Bezeichnung=? ORDER BY BereichID<>? LIMIT 1"),
        {zahl ? id : -1, text, zahl ? id : -1});
    // When no row is found, -1 is loaded. A result with a negative BereichID is treated as "no
    // such area".
    const tBuchungsbereich b = BuchungsbereichLaden(daten, int(gefunden.value_or(-1)));
    if (b.BereichID < 0)
        throw Einrichtungsfehler(
            QStringLiteral("Den Erfassungsbereich \"%1\" gibt es nicht.").arg(text));
    return b;
}
