/*
 * Decides which names and paths the information file may use: package names, sources inside an
 * unpacked package, target folders that must start with the program-folder placeholder, and
 * whether an installed file already matches a row.
 */
#include "Updatepfade.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString Platzhalter = QStringLiteral("<PROGRAMMVERZEICHNIS>");

QStringList teile(const QString& pfad) {
    QString p = pfad;
    return p.replace(u'\\', u'/').split(u'/', Qt::SkipEmptyParts);
}

// A ".." segment or any colon, as in a drive letter, makes the path unsafe.
bool teileSicher(const QStringList& t) {
    for (const QString& s : t)
        if (s == QLatin1String("..") || s.contains(u':'))
            return false;
    return true;
}

} // namespace

bool UpdatePaketnameZulaessig(const QString& name) {
    // The first character may not be a dot, so hidden names and ".." are refused.
    static const QRegularExpression muster(QStringLiteral("^[A-Za-z0-9_-][A-Za-z0-9._-]*$"));
    return name.size() <= 255 && muster.match(name).hasMatch();
}

bool UpdateQuelleZulaessig(const QString& quelle) {
    if (quelle.isEmpty() || quelle.startsWith(u'/') || quelle.startsWith(u'\\'))
        return false;
    const QStringList t = teile(quelle);
    return !t.isEmpty() && teileSicher(t);
}

std::optional<QString> UpdateZielordner(const QString& ziel, const QString& programmverzeichnis) {
    // The placeholder is matched ignoring case, and "." segments are skipped:
    // "<programmverzeichnis>\lib\.\x" under /opt/p gives /opt/p/lib/x.
    if (!ziel.startsWith(Platzhalter, Qt::CaseInsensitive))
        return std::nullopt;
    const QStringList rest = teile(ziel.mid(Platzhalter.size()));
    if (!teileSicher(rest))
        return std::nullopt;
    QString ordner = QDir::cleanPath(programmverzeichnis);
    for (const QString& t : rest)
        if (t != u'.')
            ordner += u'/' + t;
    return ordner;
}

bool UpdateDateiAktuell(const tUpdateDatei& d, const QString& programmverzeichnis) {
    // A row marked ImmerAktualisieren is never current, so its package is always fetched.
    if (d.ImmerAktualisieren)
        return false;
    const auto ordner = UpdateZielordner(d.Ziel, programmverzeichnis);
    const QStringList quelle = teile(d.Quelle);
    if (!ordner || quelle.isEmpty())
        return false;
    // Only the last source segment is looked up, directly in the target folder, and only the date
    // part of its modification time is compared; a mask such as "*.so" is looked up as a literal
    // name.
    const QFileInfo ziel(*ordner + u'/' + quelle.last());
    return ziel.isFile() && ziel.lastModified().date() == d.DateiDatum.date();
}
