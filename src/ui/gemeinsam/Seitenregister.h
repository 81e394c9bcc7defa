#pragma once

#include "Benutzerrechte.h"
#include "Optionsseite.h"

#include <QKeySequence>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QHeaderView;
class QMenu;
class TDataModule1;

// How a subsystem puts its pages and commands into the main window: one entry per action,
// given in one place. The window shows only what is registered, so a subsystem that is not
// built has no trace in it.
//
// Usage, in the subsystem's ui folder; src/CMakeLists.txt names the function in the
// subsystem's kivo_oberflaeche line, and SeitenRegistrieren calls it:
//
//     void StammdatenSeitenRegistrieren(Seitenregister& r) {
//         r.eintragen({.Aktion = "acFirmendaten",
//                      .Beschriftung = "Firmendaten",
//                      .Hilfekapitel = "firmendaten",
//                      .Gruppen = {Navigationsgruppe::Stammdaten},
//                      .Rang = 10,
//                      .Recht = Rechte::Firmendaten,
//                      .Seite = [](TDataModule1& dm, QWidget* eltern) -> QWidget* {
//                          return new TfrmFirmendaten(dm, eltern);
//                      },
//                      .SchliessenErlaubt = [](QWidget* seite) {
//                          return Seitenklasse<TfrmFirmendaten>(seite)->AenderungenKlaeren();
//                      }});
//     }
//
// A page is created on its first use as a child of the page area and lives until the program
// ends or the user changes (then the next use creates it anew for the new login). Showing it
// is the page's moment to refresh itself from the database (its showEvent).

// The navigation groups in their order; an item takes its place in its group by its rank.
enum class Navigationsgruppe {
    Erfassen,
    Stammdaten,
    Auswertungen,
    Datensicherung,
    Monatsabschluss,
    Zahlungsverkehr
};

// The ribbon tab that carries the action's button; Keine for navigation-only actions.
enum class Registerkarte { Keine, Start, Sonstiges };

// A start-page button with what it says at the moment; the action takes the caption and hint.
struct tStartseitenKnopf {
    QString Text{};
    // Drawn bold: something waits for the user.
    bool Hervorheben = false;
    QString Aktionstext{};
    QString Hinweis{};
};

struct tSeitenEintrag {
    // The action's name ("acBenutzer") and caption ("Benutzer").
    QString Aktion{};
    QString Beschriftung{};
    // The help chapter of its page or dialog ("zahllauf" for hilfe/zahllauf.html in the
    // subsystem's ui/hilfe folder); F1 on the page opens it.
    QString Hilfekapitel{};
    // The navigation items (an action may stand in two groups); their caption when it differs
    // from the action's.
    std::vector<Navigationsgruppe> Gruppen{};
    // The item's place in its groups, lower first; the registering subsystem sets it, so the
    // order needs no list of every subsystem's items. Ranks count in tens to leave room between
    // two items; an item in two groups has one rank for both. Items of equal rank keep the order
    // of registration, items without one go to the end.
    int Rang = std::numeric_limits<int>::max();
    QString Navigationstext{};
    Registerkarte Karte = Registerkarte::Keine;
    QKeySequence Taste{};
    // The action is enabled only for users holding this right in the business. A group whose
    // every item is refused is hidden.
    std::optional<::Recht> Recht{};
    // A page shown in the page area ("Panel für alles").
    std::function<QWidget*(TDataModule1& dm, QWidget* eltern)> Seite{};
    // A dialog or command; for a page, what follows showing it.
    std::function<void(TDataModule1& dm, QWidget* fenster)> Ausfuehren{};
    // A command that opens an item of the Erfassen group on the bookings page: its index in
    // the group, or -1 when there is none.
    std::function<int(TDataModule1& dm)> Erfassungsbereich{};
    // Asked for an existing page before closing and before a user change; false stops them
    // (the user cancelled the question for unsaved data).
    std::function<bool(QWidget* seite)> SchliessenErlaubt{};
    // For a page whose saving changes what the start page or the navigation shows: called once
    // the page exists, with the window's refresh of the start page (advisers, branch, buttons)
    // and of the actions and groups shown only in some states.
    std::function<void(QWidget* seite, const std::function<void()>& startseiteAktualisieren)>
        StartseiteBeobachten{};
    // An action offered only in some states (options, a one-time step done, data present):
    // shown while this holds; asked at start, when the window applies the options, after any
    // registered command ran and whenever the start page is refreshed.
    std::function<bool(TDataModule1& dm)> Sichtbar{};
    // An action the start page offers as a button while the action is visible and enabled: its
    // captions of the moment, asked whenever the start page is refreshed.
    std::function<tStartseitenKnopf(TDataModule1& dm)> Startseitenknopf{};
};

// One item of the Erfassen group: the area's name and its navigation image
// (BereichSymbolIndex).
struct tErfassenEintrag {
    QString Text{};
    int Symbol = 0;
};

// The booking entry owns the Erfassen group: its items are the booking areas. Without a
// provider the group is not shown.
struct tErfassenAnbieter {
    // The help chapter of the bookings page.
    QString Hilfekapitel{};
    // The items in the order of the area list; asked whenever the group opens.
    std::function<std::vector<tErfassenEintrag>(TDataModule1& dm)> BuchungsbereicheLaden{};
    // The bookings page ("Erfassungen"), created on first use.
    std::function<QWidget*(TDataModule1& dm, QWidget* eltern)> Seite{};
    // Opens the area with this index of the list on the bookings page; gives the area's caption
    // for the heading.
    std::function<QString(TDataModule1& dm, QWidget* seite, int index)> BereichOeffnen{};
    // The commands of the "Erfassen" ribbon bar, bound to the bookings page.
    std::function<std::vector<QAction*>(QWidget* seite)> Aktionen{};
    // The header views of the booking grids; their layout is stored per user.
    std::function<std::vector<QHeaderView*>(QWidget* seite)> Kopfzeilen{};
    // Fills the context menu of the item with this index; the group is read anew after a
    // command of the menu ran.
    std::function<void(TDataModule1& dm, QWidget* fenster, int index, QMenu& menu)> Kontextmenue{};
    // After the options dialog saved: the page follows the new options.
    std::function<void(QWidget* seite)> OptionenAnwenden{};
    // Called once the page exists, with the window's reload of the items (the selected item
    // stays selected); the page calls it when what they show changed, as after a change of the
    // working month.
    std::function<void(QWidget* seite, const std::function<void()>& neuLaden)> BereicheBeobachten{};
};

// Something a subsystem keeps installed while the main window lives, such as the dialogs the
// booking engine asks through; the result is released with the window.
using tFensterdienst = std::function<std::shared_ptr<void>(TDataModule1& dm, QWidget* fenster)>;

// A navigation group shown only while the condition holds, besides the rights of its items;
// asked with the actions' Sichtbar.
using tGruppenbedingung = std::function<bool(TDataModule1& dm)>;

// A step of leaving the login (program end or user change), after the pages agreed; false keeps
// the window as it is (the user cancelled).
using tAbmeldeschritt = std::function<bool(TDataModule1& dm)>;

class Seitenregister {
public:
    void eintragen(tSeitenEintrag eintrag);
    void erfassenAnbieten(tErfassenAnbieter anbieter);
    void dienstAnbieten(tFensterdienst dienst);
    void abmeldungBegleiten(tAbmeldeschritt schritt);
    void gruppeBedingen(Navigationsgruppe g, tGruppenbedingung bedingung);
    void optionsseiteEintragen(tOptionsseite seite);

    const std::vector<tSeitenEintrag>& eintraege() const { return liste; }
    const std::optional<tErfassenAnbieter>& erfassen() const { return anbieter; }
    const std::vector<tFensterdienst>& dienste() const { return fensterdienste; }
    const std::vector<tAbmeldeschritt>& abmeldeschritte() const { return abmeldung; }
    const std::map<Navigationsgruppe, tGruppenbedingung>& gruppenbedingungen() const {
        return bedingungen;
    }

    // The items of a group in the navigation's order, by rank.
    std::vector<const tSeitenEintrag*> gruppe(Navigationsgruppe g) const;
    // The tabs of the options dialog in their order, by rank.
    std::vector<const tOptionsseite*> optionsseiten() const;

private:
    std::vector<tSeitenEintrag> liste;
    std::optional<tErfassenAnbieter> anbieter;
    std::vector<tFensterdienst> fensterdienste;
    std::vector<tAbmeldeschritt> abmeldung;
    std::map<Navigationsgruppe, tGruppenbedingung> bedingungen;
    std::vector<tOptionsseite> optionen;
};

// The group's caption ("Stammdaten", ... "Monatsabschluss").
QString Gruppenname(Navigationsgruppe g);

// Every subsystem's entries: one registration call per subsystem, generated from the build.
void SeitenRegistrieren(Seitenregister& r);

// A page the registry created, as the class its entry made; another class is a programming error.
template <typename T> T* Seitenklasse(QWidget* seite) {
    T* s = qobject_cast<T*>(seite);
    Q_ASSERT_X(s, "Seitenklasse", "Die Seite hat eine andere Klasse als ihr Eintrag.");
    return s;
}
