#pragma once

#include "Bericht.h"
#include "DatevStaging.h"

class Datenbank;

// The user's staged import rows that no area took, by receipt date in the order they were
// staged: date, accounts, amount, tax key, text and invoice number.
tBericht ErfassungenImportUnzugeordnetDrucken(Datenbank& daten, DatevTabelle tabelle,
                                              qint64 benutzerId, const tBerichtsrahmen& rahmen);
