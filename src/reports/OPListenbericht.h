#pragma once

#include "Bericht.h"

class Datenbank;

// The open-item list of the user's print buffer (ZVVorschlagslisten, as the list page wrote it):
// one row per item, deleted items struck out, the sum of what is to be paid. A non-empty bank
// adds its name and the note about payees whose sum comes to 0,00.
tBericht OPListeDrucken(Datenbank& daten, qint64 benutzerId, const tBerichtsrahmen& rahmen,
                        const QString& bank = {});

// The detailed list of a single account: the open-item rows behind the buffer's items, grouped
// by invoice, with the open amount per invoice and over all rows; deleted rows are struck out
// and do not count.
tBericht OPListeEinzelnDrucken(Datenbank& daten, qint64 benutzerId, const tBerichtsrahmen& rahmen);
