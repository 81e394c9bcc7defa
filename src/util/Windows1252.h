#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

// Windows-1252, the code page German bank files and the files for auditors use. The table is
// glibc's, taken once.

// The character of one byte; bytes the code page leaves undefined give U+FFFD.
QChar Windows1252Zeichen(uchar byte);

// The text in Windows-1252; a character the code page lacks becomes "?".
QByteArray Windows1252Kodieren(const QString& text);
