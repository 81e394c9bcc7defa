#pragma once

#include "Bericht.h"

class QWidget;

// Prints the report on the default printer without a dialog. On a machine without a printer
// the report opens in a preview window instead, from which it can be saved or printed.
void BerichtDirektDrucken(tBericht bericht, QWidget* parent);
