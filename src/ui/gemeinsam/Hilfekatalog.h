#pragma once

#include <QString>
#include <vector>

// The help: one HTML file per chapter, named after the chapter ("zahllauf.html"). Every
// subsystem brings the chapters of its pages and dialogs in its ui/hilfe folder, built into the
// program as resources; a folder "hilfe" beside the program holds newer chapters and wins over
// the built-in ones. A chapter's <title> is its caption in the contents, its
// <meta name="gruppe"> the heading it stands under.
struct tHilfekapitel {
    QString Name{};
    QString Titel{};
    QString Gruppe{};
    // Where it is read from: a file path or a resource path.
    QString Quelle{};
};

// Every chapter, ordered by group (the navigation's order first) and within a group by title.
std::vector<tHilfekapitel> HilfekapitelLaden(const QString& programmVerzeichnis);

// The chapter of this name, or nullptr.
const tHilfekapitel* HilfekapitelSuchen(const std::vector<tHilfekapitel>& kapitel,
                                        const QString& name);

// The chapters whose title or text holds every word of the search text, case ignored.
std::vector<const tHilfekapitel*> HilfeDurchsuchen(const std::vector<tHilfekapitel>& kapitel,
                                                   const QString& suchtext);

// The chapter that opens when none fits.
inline const QString HilfeUebersicht = QStringLiteral("uebersicht");
