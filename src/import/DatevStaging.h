#pragma once

#include "DatevSatz.h"
#include "ImportPool.h"
#include "Kontenbereiche.h"

#include <optional>

class Datenbank;

// The per-user staging tables of the DATEV files: the booking batch stages like the column
// files, the data carrier in its own table.
enum class DatevTabelle { CSV, Self };
QString Tabellenname(DatevTabelle tabelle);

// The area of a booking by its accounts: a cash box or bank area whose own account is one of
// them, else the first rule of ImportKontenbereichZuordnung of the chart whose ranges hold the
// two accounts (either way round) and the area of its kind and account. BereichID 0 when none.
struct tDatevBereich {
    int BereichID = 0;
    int Bereichsart = 0;
};
tDatevBereich DatevBereichFinden(Datenbank& daten, Datenbank& stamm, int kontenplan, qint64 a,
                                 qint64 b);

// What the staging needs of the session.
struct tDatevKontext {
    qint64 BenutzerID = 0;
    QString MNr;
    int Kontenplan = 77;
    std::vector<tKontenbereich> Kontenbereiche;
    // Records before it are left out.
    QDate ErfassungsBeginn;
};

// What a test run staged and why the rest was not.
struct tDatevStaging {
    int Gesamt = 0;
    int Gestaged = 0;
    // Rows of closed months or before the start of bookings.
    int Ausgelassen = 0;
    // Staged without an area: their accounts lead to none, or only to an inactive or bank area.
    int Unzugeordnet = 0;
    int NeuePKonten = 0;
    int NeueSKonten = 0;
    int FehlerhafteKonten = 0;
    // The reader's faulty records and those the table refused, each with its reason.
    std::vector<tDatevFehler> Fehler;
};

// Replaces the user's staged rows with the records, in one transaction: the previous file's
// rows go, and a failure leaves them as they were. Throws DatenbankFehler.
tDatevStaging DatevCsvStagen(Datenbank& daten, Datenbank& stamm, Datenbank& archiv,
                             const tDatevKontext& k, const tDatevInhalt& inhalt);
tDatevStaging DatevSelfStagen(Datenbank& daten, Datenbank& stamm, const tDatevKontext& k,
                              const tDatevInhalt& inhalt);

// Removes the user's staged rows (a new file was chosen).
void DatevStagingLeeren(Datenbank& daten, DatevTabelle tabelle, qint64 benutzerId);

// One area and month of the staged rows; BereichID 0 for the rows without an area.
struct tDatevGruppe {
    int BereichID = 0;
    QString Bezeichnung;
    int Monat = 0;
    int Jahr = 0;
    int Anzahl = 0;
    QDate DatumVon;
    QDate DatumBis;
    ::Betrag Summe;
};
std::vector<tDatevGruppe> DatevGruppenLaden(Datenbank& daten, DatevTabelle tabelle,
                                            qint64 benutzerId);

// Moves the staged rows of the groups into the import pool, each row its own booking, and notes
// the file as imported for their months, all in one transaction. A group of a month closed since
// the test run refuses the move (the text is returned, nothing is written). Groups without an
// area stay where they are.
struct tDatevUebernahme {
    int Anzahl = 0;
    QString Verweigert;
};
tDatevUebernahme DatevInPoolVerschieben(Datenbank& daten, Datenbank& archiv, const tDatevKontext& k,
                                        DatevTabelle tabelle,
                                        const std::vector<tDatevGruppe>& gruppen,
                                        const QString& kuerzel, const tImportDatei& datei);
