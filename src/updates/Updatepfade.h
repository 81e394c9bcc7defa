#pragma once

#include "UpdateInfo.h"

#include <QString>
#include <optional>

// What the downloaded information file may name: the file name of a package, the files inside
// it and their target folders. Everything stays below the program's folder.

// A plain file name: letters, digits, ".", "_" and "-", not beginning with a point.
bool UpdatePaketnameZulaessig(const QString& name);

// A relative path inside the unpacked package, "\" counting as separator, without ".." parts.
bool UpdateQuelleZulaessig(const QString& quelle);

// The target folder: Ziel with "<PROGRAMMVERZEICHNIS>" (in any case) at its start replaced by
// the program's folder. nullopt when Ziel does not begin with it or leaves the folder.
std::optional<QString> UpdateZielordner(const QString& ziel, const QString& programmverzeichnis);

// Whether the file need not be updated: it is not always updated, its target exists and was
// last changed on the day of DateiDatum.
bool UpdateDateiAktuell(const tUpdateDatei& d, const QString& programmverzeichnis);
