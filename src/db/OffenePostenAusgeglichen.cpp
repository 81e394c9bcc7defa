#include "OffenePostenAusgeglichen.h"

#include "Datenbank.h"
#include "Rueckfragen.h"

#include <array>

namespace {

// The rows of unsettled items with every column the open-item list reads, so the list never
// visits the table itself: its rows of one item lie scattered over the whole file.
const QString indexName = QStringLiteral("OffenePosten_OffeneZeilen");
const QString indexSpalten =
    QStringLiteral("Konto, Rechnungsnummer, Ausgeglichen, Geloescht, RechBetrag, ZahlBetrag, "
                   "Skonto, SkontoSatz, BuchungsID, Bankeinzug, Belegdatum, ValutaTage, NettoTage, "
                   "SkontoTage, Bemerkung");
// The index of the first files, on account and number only.
const QString alterIndexName = QStringLiteral("OffenePosten_Offen");
const std::array<QString, 3> triggerNamen{QStringLiteral("OffenePosten_Ausgleich_einfuegen"),
                                          QStringLiteral("OffenePosten_Ausgleich_loeschen"),
                                          QStringLiteral("OffenePosten_Ausgleich_aendern")};

// The mark of the item over its rows, with the balance exactly as the open-item list sums it.
const QString markierung = QStringLiteral(
    "CASE WHEN min(coalesce(Geloescht, 0))=0 AND coalesce(sum(CASE WHEN coalesce(Geloescht, 0)=0 "
    "THEN RechBetrag ELSE 0 END)-sum(CASE WHEN coalesce(Geloescht, 0)=0 THEN ZahlBetrag ELSE 0 "
    "END), 0)=0 THEN 1 ELSE 0 END");

// Marks the rows of the item of the trigger's row p ("new", "old"); rows without account or
// number are left unmarked, which counts as unsettled.
QString postenMarkieren(const QString& p) {
    const QString posten =
        QStringLiteral("Konto=%1.Konto AND Rechnungsnummer=%1.Rechnungsnummer").arg(p);
    const QString wert =
        QStringLiteral("(SELECT %1 FROM OffenePosten WHERE %2)").arg(markierung, posten);
    return QStringLiteral("UPDATE OffenePosten SET Ausgeglichen=%1 WHERE %2 AND Ausgeglichen IS "
                          "NOT %1;")
        .arg(wert, posten);
}

} // namespace

QString OPNichtAusgeglichen(const QString& tabelle) {
    return QStringLiteral("coalesce(%1.Ausgeglichen, 0)=0").arg(tabelle);
}

bool OPAusgeglichenVorhanden(Datenbank& daten) {
    Abfrage q(daten,
              QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE name IN (?, ?, ?, ?)"),
              {indexName, triggerNamen[0], triggerNamen[1], triggerNamen[2]});
    q.naechste();
    // An index of earlier files lacks the remark, which the list would read from the table.
    return q.ganzzahl(0) == 4 &&
           daten
               .ganzzahlWert(QStringLiteral("SELECT 1 FROM pragma_index_info(?) WHERE "
                                            "name='Bemerkung'"),
                             {indexName})
               .has_value();
}

void OPAusgeglichenEinrichten(Datenbank& daten) {
    if (!daten.tabelleVorhanden(QStringLiteral("OffenePosten")) || OPAusgeglichenVorhanden(daten))
        return;
    Transaktion t(daten);
    // Checked again under the write lock: another workstation may have done it meanwhile.
    if (OPAusgeglichenVorhanden(daten))
        return;
    for (const QString& name : triggerNamen)
        daten.skript(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(SqlBezeichner(name)));
    for (const QString& name : {indexName, alterIndexName})
        daten.skript(QStringLiteral("DROP INDEX IF EXISTS %1").arg(SqlBezeichner(name)));
    daten.skript(QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON OffenePosten BEGIN %2 END")
                     .arg(SqlBezeichner(triggerNamen[0]), postenMarkieren(QStringLiteral("new"))));
    daten.skript(QStringLiteral("CREATE TRIGGER %1 AFTER DELETE ON OffenePosten BEGIN %2 END")
                     .arg(SqlBezeichner(triggerNamen[1]), postenMarkieren(QStringLiteral("old"))));
    // A row moved to another item changes both: the one it left and the one it joined.
    daten.skript(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF Konto, Rechnungsnummer, "
                                "RechBetrag, ZahlBetrag, Geloescht ON OffenePosten BEGIN %2 %3 END")
                     .arg(SqlBezeichner(triggerNamen[2]), postenMarkieren(QStringLiteral("old")),
                          postenMarkieren(QStringLiteral("new"))));
    struct Anzeige {
        ~Anzeige() { Benutzer().fortschritt(0, 0, {}); }
    } anzeige;
    Benutzer().fortschritt(0, 1,
                           QStringLiteral("Die offenen Posten werden einmalig neu bewertet."));
    daten.skript(QStringLiteral("UPDATE OffenePosten SET Ausgeglichen=g.Wert FROM (SELECT Konto, "
                                "Rechnungsnummer, %1 AS Wert FROM OffenePosten GROUP BY Konto, "
                                "Rechnungsnummer) g WHERE OffenePosten.Konto=g.Konto AND "
                                "OffenePosten.Rechnungsnummer=g.Rechnungsnummer AND "
                                "OffenePosten.Ausgeglichen IS NOT g.Wert")
                     .arg(markierung));
    daten.skript(QStringLiteral("CREATE INDEX %1 ON OffenePosten (%2) WHERE "
                                "coalesce(Ausgeglichen, 0)=0")
                     .arg(SqlBezeichner(indexName), indexSpalten));
    t.bestaetigen();
}
