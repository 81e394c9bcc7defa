#pragma once

#include "ImportPool.h"
#include "Kontoauszug.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class Datenbank;
class TDataModule1;
struct tBuchungsbereich;

// An import interface: one row of Schnittstellen in the reference database.
struct tImportFormat {
    int ID = 0;
    QString Schnittstelle;
    // The area kind it serves; 0 for every kind.
    int Bereichsart = 0;
    QString Beschreibung;
    QString SpaltenTrenner;
    int ErsteZeile = 0;
    int UeberschriftZeile = 0;
    // The file mask of the open dialog ("*.sta").
    QString Dateiname;
    int SollHabenSpalte = 0;
    bool MT940Format = false;
    bool DatevSelfFormat = false;
    bool DatevCSVFormat = false;
};

// The interfaces for an area kind and those for every kind, by ID.
std::vector<tImportFormat> ImportFormateLaden(Datenbank& stamm, int bereichsart);

// What the import dialog needs of a reader: read the file once, count per bank connection for
// the month (the test run), give the pool rows of the chosen connection. The MT940 reader is
// one; the column and DATEV readers plug in beside it.
class tImportLeser {
public:
    virtual ~tImportLeser() = default;

    // False when the file cannot be read at all.
    virtual bool lesen(const QString& pfad) = 0;
    // The parts of the file that could not be read, "Zeile 12: Betrag ungültig".
    virtual QStringList lesefehler() const = 0;
    // What the file's own totals say against the completeness of the connection's rows.
    virtual QStringList saldenpruefung(const tKontoKennung& konto) const = 0;
    virtual tImportTestErgebnisListe testergebnis(int monat, int jahr) const = 0;
    // The rows of the month for the connection.
    virtual std::vector<tPoolzeile> poolzeilen(const tKontoKennung& konto, int monat, int jahr,
                                               Erfassungstext wahl) const = 0;

    // Both of the above: what the user has to accept before the rows of the connection are
    // imported, since some of the file's transactions may be missing. Empty when nothing is.
    QStringList beanstandungen(const tKontoKennung& konto) const;
    // Rows the reader cannot take at all; while there are any, nothing is imported.
    virtual int fehlerhafteSaetze() const { return 0; }
    // The connection's rows of the month whose accounts do not suit the area, one line each
    // ("Zeile 4: ..."); while there are any, nothing is imported. Files without accounts have
    // none.
    virtual QStringList unpassendeSaetze(TDataModule1&, const tBuchungsbereich&,
                                         const tKontoKennung&, int, int) const {
        return {};
    }

    // Writes the connection's rows of the month into the pool as ImportPoolSchreiben does;
    // readers with a staging table pass the rows through it.
    virtual std::optional<int> importieren(Datenbank& daten, const tKontoKennung& konto,
                                           const tImportZiel& ziel, Erfassungstext wahl,
                                           const tImportDatei& datei, bool erneut) const;
};

// The reader of MT940 statement files.
class tMt940Leser final : public tImportLeser {
public:
    bool lesen(const QString& pfad) override;
    QStringList lesefehler() const override;
    QStringList saldenpruefung(const tKontoKennung& konto) const override;
    tImportTestErgebnisListe testergebnis(int monat, int jahr) const override;
    std::vector<tPoolzeile> poolzeilen(const tKontoKennung& konto, int monat, int jahr,
                                       Erfassungstext wahl) const override;

private:
    tMt940Ergebnis inhalt;
};

// The reader of the interface by its kind, with its column definitions from the reference
// database; nullptr for a kind this program cannot read yet.
std::unique_ptr<tImportLeser> ImportLeserFuer(const tImportFormat& format, Datenbank& stamm);
