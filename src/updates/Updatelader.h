#pragma once

#include "Programmupdate.h"

class TDataModule1;
struct tKanzleikonfiguration;
struct TFTPUebertragung;

// Downloads over HTTP(S) through the network layer, with the options' proxy unless it is off.
tUpdateLader UpdateLaderNetz(const tKanzleikonfiguration& k, const TFTPUebertragung& optionen);

// The update of this installation: the firm's address and key from Kanzlei.ini in the data
// directory, the program's own folder and build.
tUpdateAuftrag UpdateAuftragInstallation(const QString& datenverzeichnis,
                                         const TFTPUebertragung& optionen);

// The same for the logged-in business, the check recorded in its Bereich.
tUpdateAuftrag UpdateAuftragSitzung(TDataModule1& dm);
