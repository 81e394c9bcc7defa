/*
 * Turns a search over bookings into a printed report. The title depends on whether the deleted
 * bookings were searched, and the criteria become head lines. The hits are laid out through
 * GeldkontenLayout with no opening balance and a counting rule that keeps amounts from counting
 * twice. ErfassungssucheDrucken ties these together for the session's frame and every hit of the
 * query.
 */
#include "Erfassungssuchebericht.h"

#include "Bereichsdruck.h"
#include "Datum.h"

#include <limits>
#include <unordered_set>

QString ErfassungssucheTitel(Erfassungstabelle tabelle) {
    return tabelle == Erfassungstabelle::Geloescht ? QStringLiteral("Suche gelöschte Erfassungen")
                                                   : QStringLiteral("Erfassungssuche");
}

QStringList ErfassungssucheKriterien(const tErfassungssuche& s) {
    QStringList zeilen;
    // A period with one open end prints as "ab" or "bis"; with neither date set, no period line is
    // printed.
    if (s.Von.isValid() && s.Bis.isValid())
        zeilen << QStringLiteral("vom %1 bis %2").arg(DatumText(s.Von), DatumText(s.Bis));
    else if (s.Von.isValid())
        zeilen << QStringLiteral("ab %1").arg(DatumText(s.Von));
    else if (s.Bis.isValid())
        zeilen << QStringLiteral("bis %1").arg(DatumText(s.Bis));
    QStringList weitere;
    // Empty values are skipped, so only filled criteria appear; a Konto of 0 or less counts as not
    // set.
    const auto feld = [&](const QString& name, const QString& wert) {
        if (!wert.isEmpty())
            weitere << name + QStringLiteral(": ") + wert;
    };
    feld(QStringLiteral("Textschlüssel"), s.TSName);
    feld(QStringLiteral("Konto"), s.Konto > 0 ? QString::number(s.Konto) : QString());
    // When the upper amount is set, a range is printed with the lower amount as it stands;
    // otherwise a lower amount alone prints as "ab".
    if (!s.BetragBis.istNull())
        feld(QStringLiteral("Betrag"),
             QStringLiteral("%1 bis %2").arg(BetragText(s.BetragVon), BetragText(s.BetragBis)));
    else if (!s.BetragVon.istNull())
        feld(QStringLiteral("Betrag"), QStringLiteral("ab %1").arg(BetragText(s.BetragVon)));
    feld(QStringLiteral("Erfassungstext"), s.Buchungstext);
    feld(QStringLiteral("Belegnummer"), s.Belegnummer);
    feld(QStringLiteral("Rech-Nr."), s.Rechnungsnummer);
    if (!weitere.isEmpty())
        zeilen << weitere.join(QStringLiteral(", "));
    return zeilen;
}

tBericht ErfassungssucheBericht(const tBerichtsrahmen& rahmen,
                                const std::vector<tErfassungsZeile>& zeilen,
                                Erfassungstabelle tabelle) {
    // A split row counts only when its main row is not among the hits, or it would count twice.
    std::unordered_set<qint64> mitHauptzeile;
    // Collects the BuchungsIDs that have a main row among the hits.
    for (const tErfassungsZeile& z : zeilen)
        if (z.Hauptbuchung)
            mitHauptzeile.insert(z.BuchungsID);
    return GeldkontenLayout(
        rahmen, zeilen, std::nullopt,
        [&mitHauptzeile](const tErfassungsZeile& z) {
            // Main rows always count. A split row counts only when no main row with its BuchungsID
            // was found, so an amount already held by its main row is not added again.
            return z.Hauptbuchung || !mitHauptzeile.contains(z.BuchungsID);
        },
        tabelle == Erfassungstabelle::Geloescht ? Zeilenstil::Durchgestrichen : 0u);
}

tBericht ErfassungssucheDrucken(Datenbank& daten, const tErfassungssuche& suche,
                                const tErfassungsAbfrage& abfrage) {
    return ErfassungssucheBericht(
        BerichtsrahmenDerSitzung(ErfassungssucheTitel(abfrage.Tabelle),
                                 ErfassungssucheKriterien(suche)),
        ErfassungenLesen(daten, abfrage, 0, std::numeric_limits<qint64>::max()), abfrage.Tabelle);
}
