/*
 * Reads and records the days of the automatic update check in the ProgrammUpdates table, and
 * decides from an interval whether the next check is due.
 */
#include "Updatepruefung.h"

#include "Datenbank.h"
#include "Programmversion.h"
#include "Uhr.h"

QDate LetzteUpdatepruefung(Datenbank& bereich) {
    // One transaction covers the seeding insert and the read, so both see the same table.
    Transaktion t(bereich);
    // An empty table gets today's row first, so a new installation starts counting from today.
    if (!bereich.ganzzahlWert(QStringLiteral("SELECT 1 FROM ProgrammUpdates LIMIT 1")))
        UpdatepruefungVermerken(bereich);
    QDate letzte;
    {
        Abfrage q(bereich, QStringLiteral("SELECT max(UpdateCheck) FROM ProgrammUpdates"));
        if (q.naechste())
            letzte = q.datum(0);
    }
    t.bestaetigen();
    return letzte.isValid() ? letzte : Heute();
}

void UpdatepruefungVermerken(Datenbank& bereich) {
    bereich.ausfuehren(QStringLiteral("INSERT INTO ProgrammUpdates (UpdateCheck, UpdateVersion) "
                                      "VALUES (?, ?)"),
                       {Heute(), ProgrammVersionDreiteilig()});
}

bool UpdatepruefungFaellig(int intervall, bool online, const QDate& letzte, const QDate& heute) {
    // Interval 7, last check on day 1: due from day 8 on; an interval of 0 or less never makes it
    // due.
    return intervall > 0 && !online && heute >= letzte.addDays(intervall);
}
