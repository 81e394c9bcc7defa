/*
 * Reads the business's transmission log rows for the log window, newest first.
 */
#include "Versandlog.h"

#include "Datenbank.h"

std::vector<tVersandLogEintrag> VersandLogLaden(Datenbank& log, const QString& mnr,
                                                const QDate& heute) {
    std::vector<tVersandLogEintrag> liste;
    // Datum must be later than midnight 365 days before heute, so a row stamped exactly at that
    // midnight is left out. Rows with equal times are ordered by ID, the later row first.
    Abfrage q(log,
              QStringLiteral("SELECT ID, Versandart, Datum, Username, EMailAdresse, Dateiname, "
                             "Status FROM OnlineVersandInfo WHERE MNr=? AND Datum>? "
                             "ORDER BY Datum DESC, ID DESC"),
              {mnr, QDateTime(heute.addDays(-365), QTime(0, 0))});
    while (q.naechste())
        liste.push_back(
            {q.ganzzahl(0), q.text(1), q.zeitpunkt(2), q.text(3), q.text(4), q.text(5), q.text(6)});
    return liste;
}
