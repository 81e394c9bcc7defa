#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

// The commands of kivo-admin. Each gets its arguments without the command's name, in the number
// its entry in the command table allows, and returns the exit status: 0 done, 1 refused or
// failed, 2 wrong usage. A refusal is reported on standard error, or thrown as Einrichtungsfehler.

int DatenverzeichnisBefehl(const QStringList& a);
int BereichBefehl(const QStringList& a);
int BetriebBefehl(const QStringList& a);
int BenutzerBefehl(const QStringList& a);
int DemoBefehl(const QStringList& a);
int TestdatenBefehl(const QStringList& a);
int StammdatenbankBefehl(const QStringList& a);
int SaldenBefehl(const QStringList& a);
int Mt940Befehl(const QStringList& a);
int SicherungBefehl(const QStringList& a);
int RuecksicherungBefehl(const QStringList& a);
int MonatsabschlussBefehl(const QStringList& a);
int MonatsdateiBefehl(const QStringList& a);
int ZahllaufBefehl(const QStringList& a);
int ZahllaufStornoBefehl(const QStringList& a);

// A date argument typed as TT.MM.JJJJ; throws Einrichtungsfehler when it is none.
QDate DatumArgument(const QString& text);
