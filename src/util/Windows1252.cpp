/*
 * Converts between Windows-1252 bytes and Qt text using a table of the upper 128 bytes, which
 * iconv fills on first use. The lower half passes through unchanged. Decoding indexes the table
 * directly. Encoding looks characters up in a hash built once by reversing that table, so both
 * directions rest on the same conversion.
 */
#include "Windows1252.h"

#include <QHash>
#include <array>
#include <iconv.h>

namespace {

std::array<char16_t, 128> obereHaelfte() {
    std::array<char16_t, 128> tabelle{};
    iconv_t cd = iconv_open("UTF-16LE", "CP1252");
    for (int i = 0; i < 128; ++i) {
        char ein = char(0x80 + i);
        char aus[4] = {};
        char* e = &ein;
        char* a = aus;
        size_t eRest = 1;
        size_t aRest = sizeof aus;
        // Each byte must become exactly one UTF-16 unit, meaning two of the four output bytes are
        // left unused. Otherwise the entry is U+FFFD, and so is every entry when iconv cannot be
        // opened at all.
        const bool ok =
            cd != iconv_t(-1) && iconv(cd, &e, &eRest, &a, &aRest) != size_t(-1) && aRest == 2;
        tabelle[size_t(i)] = ok ? char16_t(uchar(aus[0]) | (uchar(aus[1]) << 8)) : char16_t(0xFFFD);
        // Resets the converter state so that a failed byte cannot affect the conversion of the
        // next one.
        if (cd != iconv_t(-1))
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    if (cd != iconv_t(-1))
        iconv_close(cd);
    return tabelle;
}

const std::array<char16_t, 128>& tabelle() {
    static const std::array<char16_t, 128> t = obereHaelfte();
    return t;
}

QHash<char16_t, char> umkehrung() {
    QHash<char16_t, char> bytes;
    // Undefined bytes are left out, so U+FFFD itself encodes as "?". If two bytes gave the same
    // character, the higher byte would win, because insert replaces the earlier value.
    for (int i = 0; i < 128; ++i)
        if (tabelle()[size_t(i)] != 0xFFFD)
            bytes.insert(tabelle()[size_t(i)], char(0x80 + i));
    return bytes;
}

} // namespace

QChar Windows1252Zeichen(uchar byte) {
    return byte < 0x80 ? QChar(byte) : QChar(tabelle()[byte - 0x80]);
}

QByteArray Windows1252Kodieren(const QString& text) {
    static const QHash<char16_t, char> bytes = umkehrung();
    QByteArray aus;
    aus.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t z = text[i].unicode();
        if (z < 0x80) {
            aus += char(z);
            continue;
        }
        // A character outside the basic plane takes two UTF-16 units and becomes one "?".
        if (QChar::isHighSurrogate(z) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        aus += bytes.value(z, '?');
    }
    return aus;
}
