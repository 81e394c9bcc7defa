#include "Kodierung.h"

#include <QStringDecoder>
#include <array>
#include <iconv.h>

namespace {

// The characters of the upper half of Windows-1252, taken once from glibc's converter.
std::array<char16_t, 128> cp1252Tabelle() {
    std::array<char16_t, 128> tabelle{};
    iconv_t cd = iconv_open("UTF-16LE", "CP1252");
    for (int i = 0; i < 128; ++i) {
        char ein = char(0x80 + i);
        char aus[4] = {};
        char* e = &ein;
        char* a = aus;
        size_t eRest = 1;
        size_t aRest = sizeof aus;
        const bool ok =
            cd != iconv_t(-1) && iconv(cd, &e, &eRest, &a, &aRest) != size_t(-1) && aRest == 2;
        tabelle[size_t(i)] = ok ? char16_t(uchar(aus[0]) | (uchar(aus[1]) << 8)) : char16_t(0xFFFD);
        if (cd != iconv_t(-1))
            iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
    if (cd != iconv_t(-1))
        iconv_close(cd);
    return tabelle;
}

} // namespace

QString ImportTextDekodieren(const QByteArray& bytes) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        return text;
    }
    static const std::array<char16_t, 128> tabelle = cp1252Tabelle();
    text.resize(bytes.size());
    QChar* ziel = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const uchar b = uchar(bytes[i]);
        ziel[i] = b < 0x80 ? QChar(b) : QChar(tabelle[b - 0x80]);
    }
    return text;
}
