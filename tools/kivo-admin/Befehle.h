#pragma once

#include "Buchungsbereiche.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <utility>

class Datenbank;

// A date argument typed as TT.MM.JJJJ; throws Einrichtungsfehler when it is none.
QDate DatumArgument(const QString& text);

// A month argument typed as MM.JJJJ: (month, year); throws Einrichtungsfehler when it is none.
std::pair<int, int> MonatArgument(const QString& text);

// The booking area named by its ID or its name; throws Einrichtungsfehler when there is none.
tBuchungsbereich ErfassungsbereichArgument(Datenbank& daten, const QString& text);
