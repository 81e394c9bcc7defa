#pragma once

#include "Dateiversand.h"

// Mails through the firm's relay as the installation's configuration names it; a relay that is
// not configured refuses with a German reason.
tMailTransport KanzleiMailTransport(const QString& datenverzeichnis);
