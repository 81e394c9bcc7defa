/*
 * Works out receipt counters from what Erfassungen already holds. BelegZeitraum turns the restart
 * rule into a date range, and HoechsterZaehler reads the highest counter of a prefix in that
 * range, or over all dates when there is none. NaechsterBelegZaehler and BelegnummerText build the
 * proposal on that value, and BelegnummerVergeben checks a counter against the same range.
 * PoolBelegNrVergabe only maps a row's flags to a method and reads no data.
 */
#include "Belegnummer.h"

#include "Belegmaske.h"
#include "Datenbank.h"
#include "Datum.h"

std::optional<std::pair<QDate, QDate>> BelegZeitraum(int monat, int jahr, int neuBeginnen,
                                                     int wirtschaftsBeginn) {
    // Any neuBeginnen other than 2, 3 or 4 gives no range, and the callers then search the prefix
    // over all dates.
    switch (neuBeginnen) {
    case 2:
        return std::pair{QDate(jahr, 1, 1), QDate(jahr, 12, 31)};
    case 3: {
        // The range starts on the first of month wirtschaftsBeginn, in the year Wirtschaftsjahr
        // gives, and ends the day before the same date a year later: a start of 1 July 2024 ends
        // on 30 June 2025.
        const QDate von(Wirtschaftsjahr(monat, jahr, wirtschaftsBeginn), wirtschaftsBeginn, 1);
        return std::pair{von, von.addYears(1).addDays(-1)};
    }
    case 4:
        return std::pair{QDate(jahr, monat, 1), QDate(jahr, monat, TageImMonat(monat, jahr))};
    default:
        return std::nullopt;
    }
}

namespace {

qint64 HoechsterZaehler(Datenbank& daten, int monat, int jahr, const QString& praefix,
                        int neuBeginnen, int wirtschaftsBeginn) {
    const auto zeitraum = BelegZeitraum(monat, jahr, neuBeginnen, wirtschaftsBeginn);
    const auto m =
        zeitraum
            ? daten.ganzzahlWert(QStringLiteral("SELECT max(BelegZaehler) FROM Erfassungen WHERE "
                                                "BelegMaske=? AND Belegdatum BETWEEN ? AND ?"),
                                 {praefix, zeitraum->first, zeitraum->second})
            : daten.ganzzahlWert(QStringLiteral("SELECT max(BelegZaehler) FROM "
                                                "Erfassungen WHERE BelegMaske=?"),
                                 {praefix});
    // max() over no rows gives no value, which is read as 0; negatives are raised to 0, so 0
    // stands for no positive counter yet.
    return std::max<qint64>(m.value_or(0), 0);
}

} // namespace

qint64 NaechsterBelegZaehler(Datenbank& daten, int monat, int jahr, const QString& praefix,
                             int neuBeginnen, int methode, int wirtschaftsBeginn) {
    const qint64 m = HoechsterZaehler(daten, monat, jahr, praefix, neuBeginnen, wirtschaftsBeginn);
    // With a highest counter of 7, Alt and Automatisch propose 8 while the other methods propose 7
    // again; with none stored, every method starts at 1.
    if (methode == BelegNrVergabe::Alt || methode == BelegNrVergabe::Automatisch || m == 0)
        return m + 1;
    return m;
}

bool BelegnummerVergeben(Datenbank& daten, int monat, int jahr, int neuBeginnen, qint64 zaehler,
                         const QString& praefix, int wirtschaftsBeginn, qint64 ausserBuchung) {
    const auto zeitraum = BelegZeitraum(monat, jahr, neuBeginnen, wirtschaftsBeginn);
    // The booking ausserBuchung is left out so an edited booking does not find its own counter;
    // the default -1 leaves out only rows with that ID.
    if (zeitraum)
        return daten
            .ganzzahlWert(QStringLiteral("SELECT 1 FROM Erfassungen WHERE BelegMaske=? AND "
                                         "BelegZaehler=? AND BuchungsID<>? AND Belegdatum "
                                         "BETWEEN ? AND ? LIMIT 1"),
                          {praefix, zaehler, ausserBuchung, zeitraum->first, zeitraum->second})
            .has_value();
    return daten
        .ganzzahlWert(QStringLiteral("SELECT 1 FROM Erfassungen WHERE BelegMaske=? AND "
                                     "BelegZaehler=? AND BuchungsID<>? LIMIT 1"),
                      {praefix, zaehler, ausserBuchung})
        .has_value();
}

QString BelegnummerText(Datenbank& daten, int jahr, int monat, int neuBeginnen, int methode,
                        qint64 zaehler, const QString& praefix, int wirtschaftsBeginn) {
    // Only 0 draws a counter; any other value, negative ones too, is printed as it is.
    if (zaehler == 0)
        zaehler = NaechsterBelegZaehler(daten, monat, jahr, praefix, neuBeginnen, methode,
                                        wirtschaftsBeginn);
    return QString::number(zaehler);
}

int PoolBelegNrVergabe(int bereichsVergabe, bool nichtVergeben, bool erhoehen, bool vergeben) {
    // nichtVergeben wins over erhoehen; any other method ignores both and looks only at vergeben.
    switch (bereichsVergabe) {
    case BelegNrVergabe::Automatisch:
        return nichtVergeben ? BelegNrVergabe::Keine : BelegNrVergabe::Automatisch;
    case BelegNrVergabe::Schleppend:
        return nichtVergeben ? BelegNrVergabe::Keine
               : erhoehen    ? BelegNrVergabe::Automatisch
                             : BelegNrVergabe::Schleppend;
    default:
        // Without a running counter a row is numbered only where it says so, with a new number.
        return vergeben ? BelegNrVergabe::Automatisch : BelegNrVergabe::Keine;
    }
}
