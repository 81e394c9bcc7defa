#include "Kodierung.h"

#include "Windows1252.h"

#include <QStringDecoder>

namespace {

// The length of the well-formed UTF-8 sequence that begins the bytes (RFC 3629: no overlong
// forms, no surrogates, nothing beyond U+10FFFF); 0 when none does.
int utf8Laenge(const uchar* b, qsizetype rest) {
    const uchar c = b[0];
    if (c < 0x80)
        return 1;
    int n = 0;
    if (c >= 0xC2 && c <= 0xDF)
        n = 2;
    else if (c >= 0xE0 && c <= 0xEF)
        n = 3;
    else if (c >= 0xF0 && c <= 0xF4)
        n = 4;
    if (n == 0 || rest < n)
        return 0;
    for (int k = 1; k < n; ++k)
        if ((b[k] & 0xC0) != 0x80)
            return 0;
    if ((c == 0xE0 && b[1] < 0xA0) || (c == 0xED && b[1] > 0x9F) || (c == 0xF0 && b[1] < 0x90) ||
        (c == 0xF4 && b[1] > 0x8F))
        return 0;
    return n;
}

char32_t utf8Zeichen(const uchar* b, int n) {
    char32_t z = n == 1 ? b[0] : n == 2 ? b[0] & 0x1F : n == 3 ? b[0] & 0x0F : b[0] & 0x07;
    for (int k = 1; k < n; ++k)
        z = (z << 6) | (b[k] & 0x3F);
    return z;
}

} // namespace

QString ImportTextDekodieren(const QByteArray& bytes) {
    if (bytes.startsWith("\xFF\xFE"))
        return QStringDecoder(QStringDecoder::Utf16LE).decode(QByteArrayView(bytes).sliced(2));
    if (bytes.startsWith("\xFE\xFF"))
        return QStringDecoder(QStringDecoder::Utf16BE).decode(QByteArrayView(bytes).sliced(2));
    const bool bom = bytes.startsWith("\xEF\xBB\xBF");
    const auto* b = reinterpret_cast<const uchar*>(bytes.constData()) + (bom ? 3 : 0);
    const qsizetype n = bytes.size() - (bom ? 3 : 0);
    qsizetype mehrbytig = 0;
    qsizetype ungueltig = 0;
    for (qsizetype i = 0; i < n;) {
        const int l = utf8Laenge(b + i, n - i);
        if (l == 0)
            ++ungueltig;
        else if (l > 1)
            ++mehrbytig;
        i += l == 0 ? 1 : l;
    }
    // All of it UTF-8 (pure ASCII reads the same in both code pages).
    if (ungueltig == 0)
        return QString::fromUtf8(reinterpret_cast<const char*>(b), n);
    QString text;
    text.reserve(n);
    // A file without a whole multi-byte UTF-8 character, or with more broken sequences than whole
    // ones, is Windows-1252, as most banks write.
    if (!bom && (mehrbytig == 0 || mehrbytig < ungueltig)) {
        for (qsizetype i = 0; i < n; ++i)
            text += Windows1252Zeichen(b[i]);
        return text;
    }
    // UTF-8; a byte that begins no whole sequence is one Windows-1252 character, so one stray
    // byte costs one character, not the file.
    for (qsizetype i = 0; i < n;) {
        const int l = utf8Laenge(b + i, n - i);
        if (l == 0) {
            text += Windows1252Zeichen(b[i]);
            ++i;
            continue;
        }
        const char32_t z = utf8Zeichen(b + i, l);
        if (z > 0xFFFF) {
            text += QChar(QChar::highSurrogate(z));
            text += QChar(QChar::lowSurrogate(z));
        } else {
            text += QChar(char16_t(z));
        }
        i += l;
    }
    return text;
}
