#pragma once

#include <QtGlobal>

class Datenbank;

// The sort order of the open-item lists the user chose last (ZVSortierung); the account order
// when none is stored or the stored one is unknown.
int ZVSortierungLesen(Datenbank& bereich, qint64 benutzerId);
void ZVSortierungSpeichern(Datenbank& bereich, qint64 benutzerId, int sortierung);
