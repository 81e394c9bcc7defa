#pragma once

#include "Betrag.h"
#include "Haken.h"

#include <optional>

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
