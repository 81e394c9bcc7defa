/*
 * Reads the Updateinfo table of the reference database for the update page's version list,
 * change-kind list and table of notes.
 */
#include "Versionshinweise.h"

#include "Datenbank.h"

QStringList UpdateinfoVersionen(Datenbank& stamm) {
    QStringList versionen;
    Abfrage q(stamm, QStringLiteral("SELECT Version FROM Updateinfo GROUP BY Version ORDER BY "
                                    "Version DESC"));
    while (q.naechste())
        versionen << q.text(0);
    return versionen;
}

QStringList UpdateinfoAenderungsarten(Datenbank& stamm) {
    // The first entry stands for no filter; the page passes an empty art when it is chosen.
    QStringList arten{QStringLiteral("alle Änderungen")};
    Abfrage q(stamm, QStringLiteral("SELECT Aenderungsart FROM Updateinfo GROUP BY "
                                    "Aenderungsart ORDER BY Aenderungsart"));
    while (q.naechste())
        arten << q.text(0);
    return arten;
}

std::vector<tVersionshinweis> UpdateinfoZeilen(Datenbank& stamm, const QString& version,
                                               const QString& art) {
    std::vector<tVersionshinweis> zeilen;
    // ?2 is bound to NULL for an empty art, so the condition lets every kind through; ordering by
    // ID puts the latest note first.
    Abfrage q(stamm,
              QStringLiteral("SELECT Version, Wichtig, Datum, Aenderungsart, Kurzbeschreibung, "
                             "Gesamtbeschreibung FROM Updateinfo WHERE Version=? AND (?2 IS NULL "
                             "OR Aenderungsart=?2) ORDER BY ID DESC"),
              {version, art.isEmpty() ? Wert() : Wert(art)});
    while (q.naechste())
        zeilen.push_back({q.text(0), q.wahr(1), q.datum(2), q.text(3), q.text(4), q.text(5)});
    return zeilen;
}
