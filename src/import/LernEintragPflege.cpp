/*
 * Lists the learning entries a business sees, each flagged as public or not and sorted by search
 * text without case, then by amount, and deletes an entry by its ID.
 */
#include "LernEintragPflege.h"

#include "Datenbank.h"

#include <algorithm>
#include <set>

std::vector<tLernEintragEintrag> LernEintraegeAuflisten(Datenbank& archiv, const QString& mnr) {
    std::set<qint64> oeffentlich;
    // LernRegelnLaden does not read the public flag, so the public IDs are collected separately.
    Abfrage q(archiv, QStringLiteral("SELECT ID FROM LernEintraege WHERE Oeffentlich=1"));
    while (q.naechste())
        oeffentlich.insert(q.ganzzahl(0));
    std::vector<tLernEintragEintrag> liste;
    for (tLernRegel& r : LernRegelnLaden(archiv, mnr)) {
        const bool o = oeffentlich.count(r.ID) > 0;
        liste.push_back({std::move(r), o});
    }
    // The stable sort keeps ID order among entries with equal text and amount.
    std::stable_sort(liste.begin(), liste.end(), [](const auto& a, const auto& b) {
        const int t = QString::compare(a.Regel.Suchtext, b.Regel.Suchtext, Qt::CaseInsensitive);
        return t != 0 ? t < 0 : a.Regel.Suchbetrag < b.Regel.Suchbetrag;
    });
    return liste;
}

void LernEintragLoeschen(Datenbank& archiv, qint64 id) {
    archiv.ausfuehren(QStringLiteral("DELETE FROM LernEintraege WHERE ID=?"), {id});
}
