#pragma once

#include "Haken.h"

// The options dialog on its backup page: the main window installs it, the backup page opens it
// through "Einstellungen bearbeiten"; true when it was saved. Here, so that neither knows the
// other's widgets.
using SicherungsEinstellungen = Haken<bool(), struct SicherungsEinstellungenMarke>;
