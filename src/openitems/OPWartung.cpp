/*
 * Derives the day's maintenance password from the date alone and deletes several items inside one
 * transaction, committed after the last one.
 */
#include "OPWartung.h"

#include "Datenbank.h"
#include "OffenePosten.h"

QString WartungsPasswort(const QDate& tag) {
    return QString::number(qint64(tag.day()) * tag.month() * tag.year());
}

void OPPostenMehrfachLoeschen(Datenbank& daten, const std::vector<tOPSchluessel>& posten) {
    Transaktion t(daten);
    for (const tOPSchluessel& p : posten)
        OPPostenLoeschen(daten, p.Konto, p.Rechnungsnummer);
    t.bestaetigen();
}
