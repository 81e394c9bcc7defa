/*
 * Cleans free text for SEPA and DTAUS bank files in two stages. lateinischUmschreiben first turns
 * the text into Latin letters without accents. Each public cleaner then keeps only the characters
 * its format allows and drops the rest. The transliteration returns as soon as a stage yields pure
 * ASCII, so plain text never goes through Unicode normalisation.
 */
#include "Zeichensatz.h"

#include "Text.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

// Letters without a decomposition into base letter and accent.
const std::pair<char16_t, QLatin1String> EigeneBuchstaben[] = {
    {u'Æ', QLatin1String("Ae")}, {u'æ', QLatin1String("ae")}, {u'Œ', QLatin1String("Oe")},
    {u'œ', QLatin1String("oe")}, {u'Ø', QLatin1String("O")},  {u'ø', QLatin1String("o")},
    {u'Ł', QLatin1String("L")},  {u'ł', QLatin1String("l")},  {u'Đ', QLatin1String("D")},
    {u'đ', QLatin1String("d")}};

bool nurAscii(const QString& text) {
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; });
}

QString lateinischUmschreiben(const QString& text) {
    if (nurAscii(text))
        return text;
    const QString ohneUmlaute = UmlauteErsetzen(text);
    if (nurAscii(ohneUmlaute))
        return ohneUmlaute;
    QString ergebnis;
    // In decomposition form D, é arrives as e plus a combining accent, and the accent is dropped
    // as a non-spacing mark. Ø has no decomposition, so it is looked up in EigeneBuchstaben and
    // becomes O.
    for (QChar c : ohneUmlaute.normalized(QString::NormalizationForm_D)) {
        const auto* eigen = std::find_if(std::begin(EigeneBuchstaben), std::end(EigeneBuchstaben),
                                         [&](const auto& e) { return e.first == c; });
        if (eigen != std::end(EigeneBuchstaben))
            ergebnis += eigen->second;
        else if (c.category() != QChar::Mark_NonSpacing)
            ergebnis += c;
    }
    return ergebnis;
}

bool dtausZeichen(QChar c) {
    const char16_t z = c.unicode();
    return (z >= u'A' && z <= u'Z') || (z >= u'0' && z <= u'9') || z == u' ' || z == u'$' ||
           z == u'%' || z == u'&' || z == u'*' || z == u'+' || z == u',' || z == u'-' ||
           z == u'.' || z == u'/';
}

} // namespace

bool SEPAZeichen(QChar c) {
    const char16_t z = c.unicode();
    return (z >= u'A' && z <= u'Z') || (z >= u'a' && z <= u'z') || (z >= u'0' && z <= u'9') ||
           (z >= u'\'' && z <= u'/' && z != u'*') || z == u' ' || z == u':' || z == u'?';
}

QString SEPATextBereinigen(const QString& text, int maxLaenge) {
    const QString quelle = lateinischUmschreiben(text);
    // Filtering never makes the text longer, so a buffer of the source's size is filled in place
    // and cut to n afterwards. A maxLaenge of 0 or below leaves the text uncut. For example,
    // "Müller & Co" with 6 gives "Muelle".
    QString ergebnis(quelle.size(), Qt::Uninitialized);
    QChar* ziel = ergebnis.data();
    qsizetype n = 0;
    for (QChar c : quelle)
        if (SEPAZeichen(c))
            ziel[n++] = c;
    ergebnis.truncate(maxLaenge > 0 ? std::min<qsizetype>(n, maxLaenge) : n);
    return ergebnis;
}

QString DTAUSTextBereinigen(const QString& text) {
    // Upper-casing comes before the filter, which admits only capitals, so lower-case letters
    // survive as capitals; there is no length limit.
    const QString quelle = lateinischUmschreiben(text).toUpper();
    QString ergebnis(quelle.size(), Qt::Uninitialized);
    QChar* ziel = ergebnis.data();
    qsizetype n = 0;
    for (QChar c : quelle)
        if (dtausZeichen(c))
            ziel[n++] = c;
    ergebnis.truncate(n);
    return ergebnis;
}
