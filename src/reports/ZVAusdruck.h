#pragma once

#include "Bericht.h"

#include <optional>

class Datenbank;
class TDataModule1;

// The booking list's "ZV-Ausdruck": the bank collector list of the payment collective a booking
// posted (recipients, invoice and customer numbers, amounts, bank data, each recipient's total
// and the total of all), as the payment overview prints it.

// The collective the booking posted, -1 when it posted none or that collective is gone.
qint64 ZVAusdruckSammler(Datenbank& daten, qint64 buchungsId);

// The collective's list for the booking; nullopt when there is none. A collective the user may
// not see is refused with the overview's lock message.
std::optional<tBericht> ZVAusdruckDrucken(TDataModule1& dm, qint64 buchungsId);
