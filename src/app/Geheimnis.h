#pragma once

#include <QString>

// Secrets of the options (the FTP proxy password) are stored encrypted with a key of the
// installation, kept in the data directory beside the Bereiche and never inside one: a business
// file copied, backed up or sent on its own holds no password in clear text.

// The stored form of a secret; an empty secret stays empty. Creates the key on first use.
QString GeheimnisVerschluesseln(const QString& datenverzeichnis, const QString& klartext);

// The secret in clear text. A value stored before secrets were encrypted is returned as it is;
// one the installation's key does not open (another installation's) gives an empty text.
QString GeheimnisEntschluesseln(const QString& datenverzeichnis, const QString& gespeichert);
