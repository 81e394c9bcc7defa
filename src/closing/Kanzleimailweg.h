#pragma once

#include "Dateiversand.h"

#include <optional>

// The firm's relay and sender address from the installation's configuration. When either is
// missing the German reason is shown and nullopt returned: nothing can be sent.
std::optional<tMailweg> KanzleiMailweg(const QString& datenverzeichnis);
