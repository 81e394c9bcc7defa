#pragma once

#include "UpdateInfo.h"

#include <QString>
#include <vector>

// Installing downloaded packages into the program folder.

struct tGeladenesPaket {
    tUpdatePaket Paket;
    // The downloaded archive, its checksum already found right.
    QString Datei;
};

// Empty when the program folder can take an update; else what to tell the user, with what to do
// instead of installing there.
QString ProgrammverzeichnisPruefen(const QString& programmverzeichnis, const QString& version);

// Unpacks every package into a private temporary folder, collects the files its rows name and
// replaces them all in one swap (Dateitausch). Empty when installed, else the reason; then the
// program folder is as it was.
QString UpdatePaketeInstallieren(const std::vector<tGeladenesPaket>& pakete,
                                 const QString& programmverzeichnis);
