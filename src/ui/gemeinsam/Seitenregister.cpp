/*
 * Collects what each subsystem registers and hands it back to the main window. Each registration
 * call appends to or sets one member, and the window reads them through the accessors. gruppe and
 * optionsseiten return pointers into the stored vectors, ordered by rank. Registration must finish
 * before those pointers are taken, because a later push_back may move the entries they point to.
 */
#include "Seitenregister.h"

#include <algorithm>

void Seitenregister::eintragen(tSeitenEintrag eintrag) {
    liste.push_back(std::move(eintrag));
}

void Seitenregister::erfassenAnbieten(tErfassenAnbieter a) {
    // A second call replaces the earlier provider; only one Erfassen provider is kept.
    anbieter = std::move(a);
}

void Seitenregister::dienstAnbieten(tFensterdienst dienst) {
    fensterdienste.push_back(std::move(dienst));
}

void Seitenregister::abmeldungBegleiten(tAbmeldeschritt schritt) {
    abmeldung.push_back(std::move(schritt));
}

void Seitenregister::gruppeBedingen(Navigationsgruppe g, tGruppenbedingung bedingung) {
    // Each group keeps one condition; registering again for the same group overwrites it.
    bedingungen[g] = std::move(bedingung);
}

void Seitenregister::optionsseiteEintragen(tOptionsseite seite) {
    optionen.push_back(std::move(seite));
}

std::vector<const tSeitenEintrag*> Seitenregister::gruppe(Navigationsgruppe g) const {
    std::vector<const tSeitenEintrag*> items;
    // An entry listed in several groups appears in each group's result, and only once even if its
    // Gruppen names g twice, since find stops at the first match.
    for (const tSeitenEintrag& e : liste)
        if (std::find(e.Gruppen.begin(), e.Gruppen.end(), g) != e.Gruppen.end())
            items.push_back(&e);
    // stable_sort keeps registration order among equal ranks. Example: A, B, C registered with
    // ranks 20, 10, 20 come out as B, A, C. Entries without a rank keep int max and sort last.
    std::stable_sort(items.begin(), items.end(),
                     [](const auto* a, const auto* b) { return a->Rang < b->Rang; });
    return items;
}

std::vector<const tOptionsseite*> Seitenregister::optionsseiten() const {
    std::vector<const tOptionsseite*> seiten;
    for (const tOptionsseite& s : optionen)
        seiten.push_back(&s);
    std::stable_sort(seiten.begin(), seiten.end(),
                     [](const auto* a, const auto* b) { return a->Rang < b->Rang; });
    return seiten;
}

QString Gruppenname(Navigationsgruppe g) {
    switch (g) {
    case Navigationsgruppe::Erfassen:
        return QStringLiteral("Erfassen");
    case Navigationsgruppe::Stammdaten:
        return QStringLiteral("Stammdaten");
    case Navigationsgruppe::Auswertungen:
        return QStringLiteral("Auswertungen");
    case Navigationsgruppe::Datensicherung:
        return QStringLiteral("Datensicherung");
    case Navigationsgruppe::Monatsabschluss:
        return QStringLiteral("Monatsabschluss");
    case Navigationsgruppe::Zahlungsverkehr:
        return QStringLiteral("Zahlungsverkehr");
    }
    return {};
}
