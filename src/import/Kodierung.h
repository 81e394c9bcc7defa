#pragma once

#include <QByteArray>
#include <QString>

// The text of an imported bank file. Banks write UTF-8 or, most of them, Windows-1252; the code
// page is decided once per file: a byte-order mark decides it (UTF-8, UTF-16), otherwise UTF-8
// when its multi-byte characters are at least as many as the bytes that fit no UTF-8 sequence,
// otherwise Windows-1252. In a UTF-8 file each such byte is read as a Windows-1252 character, so
// one stray byte costs one character, not the file. Bytes Windows-1252 leaves undefined become
// U+FFFD, so nothing is lost silently.
QString ImportTextDekodieren(const QByteArray& bytes);
