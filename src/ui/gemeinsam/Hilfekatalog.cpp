/*
 * Builds the help catalogue: each HTML file in the built-in resource folder, then in a "hilfe"
 * folder beside the program, becomes a chapter named after its file, with title and group read
 * from its markup. A map keyed by name lets the later file replace an earlier one of the same
 * name. The list is sorted for the contents tree, looked up by name, and searched by rereading
 * every chapter's file.
 */
#include "Hilfekatalog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextDocumentFragment>
#include <algorithm>
#include <map>

namespace {

// Known groups in display order; a group's index is its rank, and unknown groups rank after all of
// them.
const QStringList gruppenfolge = {
    QStringLiteral("Allgemein"),       QStringLiteral("Erfassen"),
    QStringLiteral("Stammdaten"),      QStringLiteral("Auswertungen"),
    QStringLiteral("Datensicherung"),  QStringLiteral("Monatsabschluss"),
    QStringLiteral("Zahlungsverkehr"), QStringLiteral("Import"),
    QStringLiteral("Dialoge")};

QString lesen(const QString& quelle) {
    QFile f(quelle);
    // An unreadable file yields empty text, so its chapter gets the file name as title and the
    // default group.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

QString gefunden(const QString& html, const QRegularExpression& muster) {
    return muster.match(html).captured(1).trimmed();
}

tHilfekapitel kapitelLesen(const QString& quelle) {
    // Inverted greediness makes .* stop at the first closing title tag, and DotMatchesEverything
    // lets a title span lines; being static, both patterns are compiled once.
    static const QRegularExpression titel(QStringLiteral("<title>(.*)</title>"),
                                          QRegularExpression::CaseInsensitiveOption |
                                              QRegularExpression::DotMatchesEverythingOption |
                                              QRegularExpression::InvertedGreedinessOption);
    static const QRegularExpression gruppe(
        QStringLiteral("<meta\\s+name=\"gruppe\"\\s+content=\"([^\"]*)\""),
        QRegularExpression::CaseInsensitiveOption);
    const QString html = lesen(quelle);
    const QFileInfo info(quelle);
    // The title passes through an HTML fragment so entities become plain text, e.g. "&amp;"
    // becomes "&".
    tHilfekapitel k{.Name = info.completeBaseName(),
                    .Titel = QTextDocumentFragment::fromHtml(gefunden(html, titel)).toPlainText(),
                    .Gruppe = gefunden(html, gruppe),
                    .Quelle = quelle};
    if (k.Titel.isEmpty())
        k.Titel = k.Name;
    if (k.Gruppe.isEmpty())
        k.Gruppe = QStringLiteral("Allgemein");
    return k;
}

void verzeichnisLesen(const QString& verzeichnis, std::map<QString, tHilfekapitel>& kapitel) {
    const QDir d(verzeichnis);
    for (const QString& datei : d.entryList({QStringLiteral("*.html")}, QDir::Files)) {
        tHilfekapitel k = kapitelLesen(d.filePath(datei));
        kapitel[k.Name] = std::move(k);
    }
}

int gruppenrang(const QString& gruppe) {
    const qsizetype i = gruppenfolge.indexOf(gruppe);
    // Example: "Erfassen" ranks 1, and an unlisted group ranks 9, after "Dialoge" at 8.
    return i < 0 ? int(gruppenfolge.size()) : int(i);
}

} // namespace

std::vector<tHilfekapitel> HilfekapitelLaden(const QString& programmVerzeichnis) {
    std::map<QString, tHilfekapitel> kapitel;
    // Resources are read first so the program's folder, read second, wins on equal names.
    verzeichnisLesen(QStringLiteral(":/hilfe"), kapitel);
    if (!programmVerzeichnis.isEmpty())
        verzeichnisLesen(QDir(programmVerzeichnis).filePath(QStringLiteral("hilfe")), kapitel);
    std::vector<tHilfekapitel> liste;
    for (auto& [name, k] : kapitel)
        liste.push_back(std::move(k));
    // Order: group rank, then unlisted groups by name, then the overview first in its group, then
    // title; names and titles compare locale-aware.
    std::stable_sort(liste.begin(), liste.end(), [](const auto& a, const auto& b) {
        const int ra = gruppenrang(a.Gruppe), rb = gruppenrang(b.Gruppe);
        if (ra != rb)
            return ra < rb;
        if (a.Gruppe != b.Gruppe)
            return a.Gruppe.localeAwareCompare(b.Gruppe) < 0;
        // The overview leads its group.
        if ((a.Name == HilfeUebersicht) != (b.Name == HilfeUebersicht))
            return a.Name == HilfeUebersicht;
        return a.Titel.localeAwareCompare(b.Titel) < 0;
    });
    return liste;
}

const tHilfekapitel* HilfekapitelSuchen(const std::vector<tHilfekapitel>& kapitel,
                                        const QString& name) {
    const auto it = std::find_if(kapitel.begin(), kapitel.end(),
                                 [&](const tHilfekapitel& k) { return k.Name == name; });
    return it == kapitel.end() ? nullptr : &*it;
}

std::vector<const tHilfekapitel*> HilfeDurchsuchen(const std::vector<tHilfekapitel>& kapitel,
                                                   const QString& suchtext) {
    // Runs of whitespace collapse before splitting into words; an all-blank text finds nothing.
    const QStringList woerter = suchtext.simplified().split(u' ', Qt::SkipEmptyParts);
    std::vector<const tHilfekapitel*> treffer;
    if (woerter.isEmpty())
        return treffer;
    for (const tHilfekapitel& k : kapitel) {
        // Each search rereads and converts every chapter file; the title is included so a caption
        // word matches too.
        const QString text =
            k.Titel + u' ' + QTextDocumentFragment::fromHtml(lesen(k.Quelle)).toPlainText();
        // A chapter matches only if it holds every word, anywhere and ignoring case: "zahl lauf"
        // matches "Zahllauf".
        if (std::all_of(woerter.begin(), woerter.end(),
                        [&](const QString& w) { return text.contains(w, Qt::CaseInsensitive); }))
            treffer.push_back(&k);
    }
    return treffer;
}
