#pragma once

#include "Betrag.h"
#include "Haken.h"

#include <QString>
#include <optional>
#include <vector>

class Datenbank;

// The payment collective a bank statement line posts, as the posting dialog returns it: the
// collective's number and its sum (positive for transfers, negative or 0 for direct debits).
struct tSammlerWahl {
    qint64 SammlerID = -1;
    Betrag Summe;
};

// The posting dialog of payment collectives ("ZV-Verbuchung"); the window installs it. With a
// given amount only the collective whose sum is that amount negated may be chosen. nullopt when
// the user cancels or no dialog is installed.
using ZVVerbuchungAbfrage =
    Haken<std::optional<tSammlerWahl>(std::optional<Betrag> bestimmterBetrag),
          struct ZVVerbuchungMarke>;

// Why the collective cannot be chosen for the pool rows (none: for the entry mask), empty when it
// can: it is taken once a booking posted it or other pool rows are marked for it.
QString SammlerVergeben(Datenbank& daten, qint64 sammlerId, const std::vector<qint64>& poolZeilen);

// A booking that posts a collective, as the save sees it.
struct tSammlerbuchung {
    qint64 SammlerID = -1;
    // The stored booking it replaces and the pool row it comes from; -1 when none.
    qint64 BuchungsID = -1;
    qint64 PoolZeilenID = -1;
    qint64 GKonto = 0;
    ::Betrag Betrag;
    QString Buchungsseite;
};

// Why the booking may not post its collective, empty when it may. The bank's booking goes
// against the clearing account, and together with the bookings and pool rows already posting the
// collective it offsets the collective's sum to the cent, so the clearing account nets to 0. A
// booking of the entry mask posts a collective alone.
QString SammlerbuchungPruefen(Datenbank& daten, qint64 verrechnungskonto, const tSammlerbuchung& b);
