#pragma once

#include "Bericht.h"

#include <optional>

class TDataModule1;

// The bank collector list of a payment collective (BankensammlerAusgeben): title "Sammler # "
// and its ID, the creation line, who ran it and when it is executed, the paying bank, one row
// per transfer with its recipient group's total, and the total of all. Nothing for an unknown
// collective. The group totals are stored anew first, as the overview shows them.
std::optional<tBericht> BankensammlerDrucken(TDataModule1& dm, qint64 sammlerId);
