/*
 * Text helpers for German data that compare without regard to case by passing copies through
 * GrossSchreiben, which keeps every position. Lines of separated fields are cut by Felder into
 * views of the original, which both FeldAnzahl and FeldLesen use. Trimming, umlaut spelling,
 * wildcard matching and number checks work character by character.
 */
#include "Text.h"

#include <QStringView>
#include <algorithm>
#include <iterator>
#include <limits>
#include <utility>
#include <vector>

// Only a-z and ä, ö, ü change; ß and other letters stay, so length and positions are kept.
QString GrossSchreiben(const QString& text) {
    QString ergebnis = text;
    for (QChar& zeichen : ergebnis) {
        const char16_t c = zeichen.unicode();
        // The capitals of a-z and of ä, ö, ü lie exactly 0x20 below the small letters.
        if ((c >= u'a' && c <= u'z') || c == u'ä' || c == u'ö' || c == u'ü')
            zeichen = QChar(char16_t(c - 0x20));
    }
    return ergebnis;
}

bool TexteGleich(const QString& a, const QString& b) {
    return GrossSchreiben(a) == GrossSchreiben(b);
}

QString UmlauteErsetzen(const QString& text) {
    static const std::pair<char16_t, QLatin1String> ersatz[] = {
        {u'Ä', QLatin1String("Ae")}, {u'Ö', QLatin1String("Oe")}, {u'Ü', QLatin1String("Ue")},
        {u'ä', QLatin1String("ae")}, {u'ö', QLatin1String("oe")}, {u'ü', QLatin1String("ue")},
        {u'ß', QLatin1String("ss")}};
    QString ergebnis;
    ergebnis.reserve(text.size() + 8);
    for (QChar zeichen : text) {
        // Everything below U+00C4 passes without searching the table; "Straße" becomes "Strasse".
        if (zeichen.unicode() < u'Ä') {
            ergebnis += zeichen;
            continue;
        }
        const auto* treffer = std::find_if(std::begin(ersatz), std::end(ersatz),
                                           [&](const auto& e) { return e.first == zeichen; });
        if (treffer != std::end(ersatz))
            ergebnis += treffer->second;
        else
            ergebnis += zeichen;
    }
    return ergebnis;
}

QString Trimmen(const QString& text, int modus) {
    // Modus 4 removes every blank, 1 trims leading, 2 trailing and 3 both ends; any other value
    // returns the text unchanged. Only the blank counts, not tabs or line ends.
    if (modus == 4) {
        QString ergebnis = text;
        return ergebnis.remove(u' ');
    }
    qsizetype anfang = 0;
    qsizetype ende = text.size();
    if (modus == 1 || modus == 3) {
        while (anfang < ende && text[anfang] == u' ')
            ++anfang;
    }
    if (modus == 2 || modus == 3) {
        while (ende > anfang && text[ende - 1] == u' ')
            --ende;
    }
    return text.mid(anfang, ende - anfang);
}

namespace {

// Splits at trenner outside double quotes, each quote toggling; the quotes stay in the fields. An
// empty line has no fields, "a;" has two with the second empty, and "\"x;y\";z" has two.
std::vector<QStringView> Felder(QStringView zeile, QChar trenner) {
    std::vector<QStringView> felder;
    if (zeile.isEmpty())
        return felder;
    bool inAnfuehrung = false;
    qsizetype anfang = 0;
    for (qsizetype i = 0; i < zeile.size(); ++i) {
        if (zeile[i] == u'"') {
            inAnfuehrung = !inAnfuehrung;
        } else if (zeile[i] == trenner && !inAnfuehrung) {
            felder.push_back(zeile.sliced(anfang, i - anfang));
            anfang = i + 1;
        }
    }
    felder.push_back(zeile.sliced(anfang));
    return felder;
}

} // namespace

int FeldAnzahl(const QString& zeile, QChar trenner) {
    return int(Felder(zeile, trenner).size());
}

QString FeldLesen(const QString& zeile, QChar trenner, int n) {
    const std::vector<QStringView> felder = Felder(zeile, trenner);
    // n counts from 1; zero, negative or past the last field gives an empty text.
    if (n < 1 || n > int(felder.size()))
        return {};
    // White space rather than only blanks: a line read with its "\r" must still lose the quote.
    QStringView feld = felder[size_t(n - 1)].trimmed();
    if (feld.startsWith(u'"'))
        feld = feld.sliced(1);
    if (feld.endsWith(u'"'))
        feld.chop(1);
    return feld.toString();
}

QString ErsetzenOhneGrossKlein(const QString& text, const QString& alt, const QString& neu) {
    if (alt.isEmpty())
        return text;
    // Upper-casing keeps every position, so hits in the copy are hits in the original.
    const QString grossText = GrossSchreiben(text);
    const QString grossAlt = GrossSchreiben(alt);
    QString ergebnis;
    qsizetype pos = 0;
    // The search resumes after each hit, so hits never overlap: "Abcabc" with "BC" replaced by "x"
    // becomes "Axax".
    for (qsizetype treffer = grossText.indexOf(grossAlt); treffer >= 0;
         treffer = grossText.indexOf(grossAlt, pos)) {
        ergebnis += QStringView(text).sliced(pos, treffer - pos);
        ergebnis += neu;
        pos = treffer + alt.size();
    }
    ergebnis += QStringView(text).sliced(pos);
    return ergebnis;
}

QString AuffuellenLinks(const QString& text, int laenge, QChar zeichen) {
    return text.rightJustified(laenge, zeichen);
}

QString AuffuellenRechts(const QString& text, int laenge, QChar zeichen) {
    return text.leftJustified(laenge, zeichen);
}

bool PasstZuMuster(const QString& text, const QString& muster) {
    const QString t = GrossSchreiben(text);
    const QString m = GrossSchreiben(muster);
    qsizetype ti = 0;
    qsizetype mi = 0;
    // Position of the last "*" and of the text character it was tried against, for backtracking.
    qsizetype stern = -1;
    qsizetype sternText = 0;
    // For "*.STA" against "DATEI.STA" the star is recorded, "." fails against "D", and each
    // backtrack lets the star take one more character until ".STA" lines up.
    while (ti < t.size()) {
        if (mi < m.size() && m[mi] == u'*') {
            stern = mi++;
            sternText = ti;
        } else if (mi < m.size() && (m[mi] == u'?' || m[mi] == t[ti])) {
            ++mi;
            ++ti;
        } else if (stern >= 0) {
            mi = stern + 1;
            ti = ++sternText;
        } else {
            return false;
        }
    }
    // Trailing stars match an empty rest, so "abc*" accepts "abc".
    while (mi < m.size() && m[mi] == u'*')
        ++mi;
    return mi == m.size();
}

bool IstGanzzahl(const QString& text) {
    const bool negativ = text.startsWith(u'-');
    const QString ziffern = (negativ || text.startsWith(u'+')) ? text.mid(1) : text;
    if (!NurZiffern(ziffern))
        return false;
    // The negative limit is one larger: "-2147483648" passes, "2147483648" fails. A sign alone
    // leaves no digits and fails.
    const qint64 grenze = negativ ? -qint64(std::numeric_limits<qint32>::min())
                                  : qint64(std::numeric_limits<qint32>::max());
    qint64 wert = 0;
    // Checking after each digit stops long inputs early: wert never exceeds ten times the limit
    // plus nine.
    for (QChar z : ziffern) {
        wert = wert * 10 + z.digitValue();
        if (wert > grenze)
            return false;
    }
    return true;
}

// Only ASCII 0 to 9 count; other digits and an empty text fail.
bool NurZiffern(const QString& text) {
    if (text.isEmpty())
        return false;
    for (QChar z : text) {
        if (z < u'0' || z > u'9')
            return false;
    }
    return true;
}
