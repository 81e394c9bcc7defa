#pragma once

#include "Bericht.h"
#include "Textschluessel.h"

class TDataModule1;

// The text keys the list page shows for its filter, grouped by their first letter; the
// filter's text (as the page's box names it), the search and "nur verwendete" in the title
// lines.
tBericht TextschluesselDrucken(TDataModule1& dm, const tTextschluesselFilter& filter,
                               const QString& filtertext);
