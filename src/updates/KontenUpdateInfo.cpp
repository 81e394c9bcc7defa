/*
 * Reads the KontenUpdateInfo log in the archive for the Kontenupdate tab: the distinct run dates,
 * the filter captions, and the rows of one run after filtering, each with a remark. The Filter
 * enumerators match the captions of KontenUpdateFilter by position.
 */
#include "KontenUpdateInfo.h"

#include "Datenbank.h"

namespace {

enum Filter { Alle, FehlerTS, Geaendert, NeueLieferanten, NeueKunden, NeueSonstige };

// Account numbers 90000 to 99999 count as suppliers and 10000 to 69999 as customers; any other
// number falls under NeueSonstige.
bool lieferant(qint64 konto) {
    return konto >= 90000 && konto <= 99999;
}
bool kunde(qint64 konto) {
    return konto >= 10000 && konto <= 69999;
}

bool passt(int filter, qint64 konto, int art, bool fehlerTS) {
    switch (filter) {
    case FehlerTS:
        return fehlerTS;
    case Geaendert:
        // Aktualisierungsart 1 marks a renamed account and 0 a new entry, as Kontenupdate writes
        // them.
        return art == 1;
    case NeueLieferanten:
        return art == 0 && lieferant(konto);
    case NeueKunden:
        return art == 0 && kunde(konto);
    case NeueSonstige:
        return art == 0 && !lieferant(konto) && !kunde(konto);
    // Alle, and any index outside the filter list, let every row pass.
    default:
        return true;
    }
}

} // namespace

std::vector<QDate> KontenUpdateDaten(Datenbank& archiv) {
    std::vector<QDate> daten;
    Abfrage q(archiv, QStringLiteral("SELECT Datum FROM KontenUpdateInfo GROUP BY Datum ORDER BY "
                                     "Datum DESC"));
    while (q.naechste())
        daten.push_back(q.datum(0));
    return daten;
}

QStringList KontenUpdateFilter() {
    return {QStringLiteral("alle Neuerungen anzeigen"),
            QStringLiteral("Fehler bei Textschlüsselanlage"),
            QStringLiteral("geänderte Konten"),
            QStringLiteral("neue Lieferanten"),
            QStringLiteral("neue Kunden"),
            QStringLiteral("neue sonstige Konten")};
}

std::vector<tKontenUpdateZeile> KontenUpdateZeilen(Datenbank& archiv, const QDate& datum,
                                                   int filter) {
    std::vector<tKontenUpdateZeile> zeilen;
    Abfrage q(archiv,
              QStringLiteral("SELECT Konto, Bezeichnung, VBSuchname, Aktualisierungsart, "
                             "Bezeichnung_alt, FehlerBeiTSAnlage FROM KontenUpdateInfo WHERE "
                             "Datum=? ORDER BY Konto DESC"),
              {datum});
    while (q.naechste()) {
        const qint64 konto = q.ganzzahl(0);
        const int art = int(q.ganzzahl(3));
        const bool fehlerTS = q.wahr(5);
        if (!passt(filter, konto, art, fehlerTS))
            continue;
        tKontenUpdateZeile z{.Konto = konto, .Bezeichnung = q.text(1), .Textschluessel = q.text(2)};
        // A rename's remark takes precedence over a text key error. Example: art 1 with old name
        // "Kasse" gives the remark: alter Kontenname "Kasse"!
        if (art == 1)
            z.Bemerkung = QStringLiteral("alter Kontenname \"%1\"!").arg(q.text(4));
        else if (fehlerTS)
            z.Bemerkung =
                QStringLiteral("Textschlüssel \"%1\" konnte nicht angelegt werden!").arg(q.text(2));
        zeilen.push_back(z);
    }
    return zeilen;
}
