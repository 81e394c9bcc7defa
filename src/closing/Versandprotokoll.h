#pragma once

#include <QString>

class TDataModule1;

// Appends one row to the transmission log of the current business and user: "OK" or "Fehler"
// by the result, "Abbruch" when no address was given (the user cancelled). The log database is
// opened when it is not.
void VersandProtokollieren(TDataModule1& dm, bool erfolg, const QString& versandart,
                           const QString& eMailAdresse, bool passwort, const QString& dateiname);
