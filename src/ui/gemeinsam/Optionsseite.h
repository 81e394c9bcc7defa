#pragma once

#include "Optionen.h"

#include <QString>
#include <functional>
#include <limits>

class QWidget;
class TDataModule1;

// A tab of the options dialog as its page shows it: the widget and how it reads and writes the
// options. The dialog works on a copy of the session's options and saves only on OK.
struct tOptionsseitenInhalt {
    QWidget* Seite = nullptr;
    std::function<void(const tOptionen& o)> Anzeigen{};
    std::function<void(tOptionen& o)> Uebernehmen{};
    // Before saving: the field to correct once the page told the user why, or nullptr.
    std::function<QWidget*()> Pruefen{};
    // After saving, for what follows a change (a log line).
    std::function<void(const tOptionen& vorher, const tOptionen& neu)> Gespeichert{};
};

// A subsystem's tab of the options dialog, registered like its pages (Seitenregister), so the
// dialog knows none of them.
struct tOptionsseite {
    // The name a caller opens the dialog at ("Datensicherung") and the tab's caption.
    QString Name{};
    QString Beschriftung{};
    // The tab's place, lower first, counted in tens like the navigation's ranks.
    int Rang = std::numeric_limits<int>::max();
    // Hidden in the online installation, where the provider takes care of it.
    bool NurLokal = false;
    std::function<tOptionsseitenInhalt(TDataModule1& dm, QWidget* eltern)> Erstellen{};
};
