/*
 * Loads the import interfaces for an area kind and picks the reader that suits one. The MT940
 * reader parses the whole file into memory once, then answers the dialog's later questions (read
 * errors, balance check, test run, pool rows) from that parsed content. Writing goes through the
 * base class's importieren, which builds the rows with the virtual poolzeilen and hands them to
 * ImportPoolSchreiben.
 */
#include "ImportLeser.h"

#include "CsvLeser.h"
#include "Datenbank.h"

#include <QFile>

std::vector<tImportFormat> ImportFormateLaden(Datenbank& stamm, int bereichsart) {
    std::vector<tImportFormat> formate;
    // Rows with Bereichsart 0 serve every kind, so they are taken together with those of the
    // requested kind.
    Abfrage q(stamm,
              QStringLiteral("SELECT ID, Schnittstelle, Bereichsart, Beschreibung, "
                             "SpaltenTrenner, ErsteZeile, UeberschriftZeile, Dateiname, "
                             "SollHabenSpalte, MT940Format, DatevSelfFormat, DatevCSVFormat FROM "
                             "Schnittstellen WHERE Bereichsart=? OR Bereichsart=0 ORDER BY ID"),
              {bereichsart});
    while (q.naechste())
        formate.push_back({int(q.ganzzahl(0)), q.text(1), int(q.ganzzahl(2)), q.text(3), q.text(4),
                           int(q.ganzzahl(5)), int(q.ganzzahl(6)), q.text(7), int(q.ganzzahl(8)),
                           q.wahr(9), q.wahr(10), q.wahr(11)});
    return formate;
}

// Read errors come first, then the balance remarks.
QStringList tImportLeser::beanstandungen(const tKontoKennung& konto) const {
    return lesefehler() + saldenpruefung(konto);
}

bool tMt940Leser::lesen(const QString& pfad) {
    QFile datei(pfad);
    // Only a file that cannot be opened returns false, leaving inhalt as it was. Faults inside an
    // opened file surface later through lesefehler.
    if (!datei.open(QIODevice::ReadOnly))
        return false;
    inhalt = Mt940Lesen(datei.readAll());
    return true;
}

QStringList tMt940Leser::lesefehler() const {
    QStringList fehler;
    for (const tLeseFehler& f : inhalt.Fehler)
        fehler << QStringLiteral("Zeile %1: %2").arg(f.Zeile).arg(f.Grund);
    return fehler;
}

QStringList tMt940Leser::saldenpruefung(const tKontoKennung& konto) const {
    return SaldenPruefen(inhalt, konto);
}

tImportTestErgebnisListe tMt940Leser::testergebnis(int monat, int jahr) const {
    return ImportTestErgebnisBilden(inhalt, monat, jahr);
}

std::vector<tPoolzeile> tMt940Leser::poolzeilen(const tKontoKennung& konto, int monat, int jahr,
                                                Erfassungstext wahl) const {
    return PoolzeilenBilden(inhalt, konto, monat, jahr, wahl);
}

// poolzeilen is virtual, so a reader that overrides it supplies its own rows to the shared pool
// write.
std::optional<int> tImportLeser::importieren(Datenbank& daten, const tKontoKennung& konto,
                                             const tImportZiel& ziel, Erfassungstext wahl,
                                             const tImportDatei& datei, bool erneut) const {
    return ImportPoolSchreiben(daten, poolzeilen(konto, ziel.Monat, ziel.Jahr, wahl), ziel, datei,
                               erneut);
}

// MT940 is tested first and wins over any other flag. A format that is neither MT940 nor DATEV
// becomes a column reader with its column definitions, and the DATEV kinds give nullptr.
std::unique_ptr<tImportLeser> ImportLeserFuer(const tImportFormat& format, Datenbank& stamm) {
    if (format.MT940Format)
        return std::make_unique<tMt940Leser>();
    if (!format.DatevCSVFormat && !format.DatevSelfFormat)
        return std::make_unique<tCsvLeser>(format, SchnittstellenSpaltenLaden(stamm, format.ID));
    return nullptr;
}
