/*
 * Builds backup file names from a mask of date, business and weekday tokens, and strips from a
 * typed mask the characters a file name cannot hold.
 */
#include "Sicherungsname.h"

#include "Datum.h"

QString StandardSicherungsMaske() {
    return QStringLiteral("Sicherung_%jjjj%_%mm%_%tt%");
}

QString SicherungsNameBilden(const QString& maske, const QDate& datum, const QString& mnr) {
    // A mask of only blanks also falls back to the standard mask, while any other mask is used as
    // typed, blanks included.
    QString name = maske.trimmed().isEmpty() ? StandardSicherungsMaske() : maske;
    const std::pair<const char16_t*, QString> ersetzungen[] = {
        {u"%JJJJ%", QString::number(datum.year())},
        {u"%JJ%", QStringLiteral("%1").arg(datum.year() % 100, 2, 10, QChar(u'0'))},
        {u"%MM%", QStringLiteral("%1").arg(datum.month(), 2, 10, QChar(u'0'))},
        {u"%M%", QString::number(datum.month())},
        {u"%TT%", QStringLiteral("%1").arg(datum.day(), 2, 10, QChar(u'0'))},
        {u"%T%", QString::number(datum.day())},
        {u"%MNR%", mnr},
        {u"%WT%", WochentagLang(datum)},
    };
    // Case is ignored, so the standard mask's %jjjj% matches %JJJJ%. For month 3, %MM% gives "03"
    // and %M% gives "3"; a year ending in 07 gives "07" for %JJ%.
    for (const auto& [token, wert] : ersetzungen)
        name.replace(QString::fromUtf16(token), wert, Qt::CaseInsensitive);
    return name + QStringLiteral(".dasi");
}

QString SicherungsMaskeBereinigen(const QString& text) {
    QString ergebnis;
    for (const QChar c : text)
        if (!QStringView(u"\"*/:<>?\\|").contains(c))
            ergebnis += c;
    return ergebnis;
}
