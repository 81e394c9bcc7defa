#pragma once

#include <QString>

// Brings the entries of a folder to the disk: a rename or removal in it survives a crash of the
// machine only after this. Does nothing where the system offers no such call.
void OrdnerSynchronisieren(const QString& ordner);
