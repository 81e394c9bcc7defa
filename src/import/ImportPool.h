#pragma once

#include "Kontoauszug.h"

#include <QDateTime>
#include <functional>
#include <optional>

class Datenbank;
class TDataModule1;

// An imported file as the register of imported files knows it: name without folder,
// modification time to the second, size.
struct tImportDatei {
    QString Name;
    QDateTime Datum;
    qint64 Groesse = 0;
};
tImportDatei ImportDateiBeschreiben(const QString& pfad);

// When the file was last imported for this month; nullopt when never.
std::optional<QDateTime> ImportDateiInfoBekommen(Datenbank& daten, const tImportDatei& datei,
                                                 int monat, int jahr);
// Notes the import of the file for the month (again: the time of the last one).
void ImportDateiRegistrieren(Datenbank& daten, const tImportDatei& datei, int monat, int jahr,
                             const QDateTime& jetzt);
// "nein" or "ja, am " and the time of the last import.
QString ImportDateiInfoText(const std::optional<QDateTime>& zuletzt);

// Where the rows of an import go: the bank area, its own account and the month.
struct tImportZiel {
    int BereichID = -1;
    qint64 Konto = 0;
    int Monat = 0;
    int Jahr = 0;
};

// The bank connection stored for the area's account and the alternative one remembered for
// imports.
struct tBereichsverbindungen {
    tKontoKennung Haupt;
    tKontoKennung Alternative;
    bool passt(const tKontoKennung& k) const {
        return BankverbindungenGleich(k, Haupt) || BankverbindungenGleich(k, Alternative);
    }
};
tBereichsverbindungen BereichsverbindungenLaden(TDataModule1& dm, int bereichId);
// The entry of the test run the area's connections accept; of several the last, as the dialog
// checks them in order. -1 when none does.
int VerbindungWaehlen(const tImportTestErgebnisListe& liste, const tBereichsverbindungen& v);

// The area's import settings: the interface and booking-text choice used last, the folder of
// the last file.
struct tImportEinstellungen {
    int Schnittstelle = 0;
    int Erfassungstext = 0;
    QString Verzeichnis;
};
tImportEinstellungen EinstellungenLaden(Datenbank& daten, int bereichId);
void EinstellungenSpeichern(Datenbank& daten, int bereichId, const tImportEinstellungen& e);

// Remembers a connection as the area's alternative for imports.
void AlternativeVerbindungSpeichern(Datenbank& daten, int bereichId, const tKontoKennung& k);

// Writes the rows into the pool and registers the file, in one write transaction: an import
// is stored whole or not at all. Each row is its own booking (BuchungsID = ID). Refuses a
// closed month, and a file already registered for the month unless erneut, with the message
// shown; the register is read in the same transaction, so of two imports of one file at once
// only the first writes. Returns the number of rows written, or nullopt when refused. Throws
// DatenbankFehler, and then nothing is stored.
std::optional<int> ImportPoolSchreiben(Datenbank& daten, const std::vector<tPoolzeile>& zeilen,
                                       const tImportZiel& ziel, const tImportDatei& datei,
                                       bool erneut);
// The same with the rows written inside the transaction by zeilenSchreiben (from a staging
// table), which is given the first free ID and the creation time and returns how many it wrote.
std::optional<int> ImportPoolSchreiben(
    Datenbank& daten,
    const std::function<int(qint64 ersteId, const QDateTime& jetzt)>& zeilenSchreiben,
    const tImportZiel& ziel, const tImportDatei& datei, bool erneut);

// One row of the pool list.
struct tPoolListenzeile {
    qint64 ID = 0;
    QDate Belegdatum;
    QString Empfaenger;
    QString Verwendung;
    ::Betrag Betrag;
    QString Buchungsseite;
    qint64 GKonto = 0;
    QString TSName;
    QString Buchungstext;
    ::Betrag Saldo;
    int AnzahlLerneintraege = 0;
    bool StopMarkierung = false;
};

// The area's pool rows of the month in the pool's order (date, then file order).
std::vector<tPoolListenzeile> PoolListeLaden(Datenbank& daten, int bereichId, int monat, int jahr);

// Removes the rows (and the lines belonging to them) in one transaction.
void PoolzeilenLoeschen(Datenbank& daten, const std::vector<qint64>& ids);
// Sets or clears the hold mark of a row.
void HalteMarkierungSetzen(Datenbank& daten, qint64 id, bool halten);
