#pragma once

#include "Haken.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

class Datenbank;

// A file that belongs to rows of a database (a payment file and its bookings, the monthly file
// and the closing), written as one step that survives a kill at any moment:
//   1. inside the caller's write transaction the file is written under a temporary name beside
//      its target and synced (schreiben, or synchronisieren for a file written by others);
//   2. vermerken records the step in the table Dateischritte of the same transaction, so the
//      commit of the rows is the commit of the step;
//   3. after the commit abschliessen gives the file its final name and removes the record.
// A temporary file whose transaction did not commit never gets the final name: the object
// removes it, and after a kill the next step into the same folder does. A recorded step that
// was cut off is completed by OffeneSchritteAbschliessen at the next opening of the database.
class Dateischritt {
public:
    // Begins the step inside the caller's write transaction. art names the file for the user
    // ("Zahlungsdatei"). An unfinished step of the same target is completed first. eigene are
    // name patterns of the files in the target's folder that only this database writes; their
    // temporary files without a record lost their writer before its commit and are removed.
    Dateischritt(Datenbank& db, QString art, const QString& ziel, const QStringList& eigene = {});
    // Removes the temporary file unless the step was completed.
    ~Dateischritt();
    Dateischritt(const Dateischritt&) = delete;
    Dateischritt& operator=(const Dateischritt&) = delete;

    const QString& temporaer() const { return temp; }
    const QString& ziel() const { return endgueltig; }

    // Writes the bytes under the temporary name and syncs file and folder; the reason when that
    // failed.
    QString schreiben(const QByteArray& bytes);
    // Syncs the temporary file someone else wrote; the reason when it is missing or failed.
    QString synchronisieren();
    // Records the step in the caller's open transaction.
    void vermerken();
    // After the commit: the final name, then the record goes. False with the reason when the
    // file could not be renamed; the record stays and the next opening completes it.
    bool abschliessen(QString* grund = nullptr);

private:
    Datenbank& db;
    QString art;
    QString temp;
    QString endgueltig;
    bool bestaetigt = false;
};

// Completes every recorded step of the database, before anything else reads it: a temporary file
// that still exists gets its final name, a step whose file has it already is only forgotten, and
// one whose file is gone is reported. The user is told of each in German. Never throws.
void OffeneSchritteAbschliessen(Datenbank& db);

// Test seam: called with the name of each phase of a step ("Geschrieben", "Vermerkt",
// "Bestaetigt", "Umbenannt"), so a test can end the process there.
using SchrittPhase = Haken<void(const QString&), struct SchrittPhaseMarke>;
