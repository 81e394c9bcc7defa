#pragma once

#include <QByteArray>
#include <QString>

// The text of an imported bank file. Banks write UTF-8 or, most of them, Windows-1252; a file
// that is valid UTF-8 counts as UTF-8 (a leading byte-order mark is dropped), any other as
// Windows-1252. Bytes that code page leaves undefined become U+FFFD, so nothing is lost silently.
QString ImportTextDekodieren(const QByteArray& bytes);
