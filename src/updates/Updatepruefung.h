#pragma once

#include <QDate>

class Datenbank;

// When the program looks for a new version by itself.

// The day of the last check. A Bereich without any counts today as its first check, so a new
// installation is not asked at its first start.
QDate LetzteUpdatepruefung(Datenbank& bereich);

// Records a check of today (after the information file came).
void UpdatepruefungVermerken(Datenbank& bereich);

// Whether the check at start is due: an interval of days is set, the installation is not the
// hosted one, and that many days passed since the last check.
bool UpdatepruefungFaellig(int intervall, bool online, const QDate& letzte, const QDate& heute);
