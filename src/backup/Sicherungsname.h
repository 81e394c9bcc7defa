#pragma once

#include <QDate>
#include <QString>

// The mask offered when the option holds none.
QString StandardSicherungsMaske();

// The file name of a backup: the tokens %JJJJ%, %JJ%, %MM%, %M%, %TT%, %T%, %MNR% and %WT%
// replaced in this order and without regard to case, then ".dasi" appended. An empty mask counts
// as the standard mask, so no file is ever named ".dasi" alone.
QString SicherungsNameBilden(const QString& maske, const QDate& datum, const QString& mnr);

// The typed mask without the characters a file name cannot hold.
QString SicherungsMaskeBereinigen(const QString& text);
