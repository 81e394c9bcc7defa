#pragma once

#include "Bericht.h"

class TDataModule1;

// The ledger accounts the list page shows: all, or the first range of bereichId when it is not
// 0, filtered by the search term; tax key 0 stays blank.
tBericht SachkontenDrucken(TDataModule1& dm, int bereichId, const QString& suchbegriff);
