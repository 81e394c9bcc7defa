#pragma once

#include "Netz.h"

struct tKanzleikonfiguration;
struct TFTPUebertragung;

// The firm's servers as the network layer takes them: address and account from the
// installation's configuration, passive mode and proxy from the options.
tFtpZugang KanzleiFtpZugang(const tKanzleikonfiguration& k, const TFTPUebertragung& optionen);
tSmtpZugang KanzleiSmtpZugang(const tKanzleikonfiguration& k);
