#pragma once

#include "Haken.h"

class QWidget;
class TDataModule1;
class TframeErfassungsmaske;

// The import pool under the tab "Import-Pool" of the entry mask's "Info" page: the import's
// window offers its frame for a mask. Without it the mask shows the bookings only.
using ImportPoolAnbieter =
    Haken<QWidget*(TDataModule1& dm, TframeErfassungsmaske& maske), struct ImportPoolMarke>;
