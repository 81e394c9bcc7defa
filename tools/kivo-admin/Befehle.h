#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// A date argument typed as TT.MM.JJJJ; throws Einrichtungsfehler when it is none.
QDate DatumArgument(const QString& text);
