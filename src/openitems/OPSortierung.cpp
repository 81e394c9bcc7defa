/*
 * Stores the user's chosen order of the open-item lists in their Benutzer row and reads it back,
 * with the account order as fallback.
 */
#include "OPSortierung.h"

#include "Datenbank.h"
#include "OPListe.h"

int ZVSortierungLesen(Datenbank& bereich, qint64 benutzerId) {
    // No value reads as -1, which fails the range check and so gives the account order.
    const qint64 s =
        bereich
            .ganzzahlWert(QStringLiteral("SELECT ZVSortierung FROM Benutzer WHERE ID=?"),
                          {benutzerId})
            .value_or(-1);
    return s >= ZVSortierung::SkontoBisFaelligkeit && s <= ZVSortierung::KontoBelegdatumRechnung
               ? int(s)
               : ZVSortierung::KontoBelegdatumRechnung;
}

void ZVSortierungSpeichern(Datenbank& bereich, qint64 benutzerId, int sortierung) {
    bereich.ausfuehren(QStringLiteral("UPDATE Benutzer SET ZVSortierung=? WHERE ID=?"),
                       {sortierung, benutzerId});
}
