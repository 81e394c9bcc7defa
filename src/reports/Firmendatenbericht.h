#pragma once

#include "Bericht.h"
#include "Betriebsdaten.h"

// The company data as labelled lines, as the company-data page shows them.
tBericht FirmendatenDrucken(const tFirma& firma);
