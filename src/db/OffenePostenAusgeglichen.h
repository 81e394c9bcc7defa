#pragma once

#include <QString>
#include <QtGlobal>

class Datenbank;

// The settled mark of open items: every row of an item (account and invoice number) carries in
// OffenePosten.Ausgeglichen whether the item is settled, i.e. its undeleted rows exist and come
// to a balance of 0. Items deleted whole count as not settled: the list shows them with the
// deleted ones. Triggers on the table keep the mark current for every writer, inside the
// writer's transaction, so a list of open items reads only the rows of unsettled items.

// The condition on a row of OffenePosten o that keeps every item not known to be settled. A
// partial index serves exactly this condition; rows written before the mark existed (NULL)
// count as unsettled.
QString OPNichtAusgeglichen(const QString& tabelle = QStringLiteral("o"));

// Creates the triggers and the index and marks the rows already there, when the file lacks them;
// all in one write transaction.
void OPAusgeglichenEinrichten(Datenbank& daten);

// Whether the file keeps the mark.
bool OPAusgeglichenVorhanden(Datenbank& daten);

// Rows a run inserts by the thousand get their marks in one step before the run's commit instead
// of one sum over the item per row through the insert trigger. The collection lives inside the
// run's transaction (std::logic_error without one): the insert trigger is gone for its life, and
// uebernehmen() marks every item that gained rows since its start and makes the trigger anew. A
// collection ended without it does the same as it goes; a rollback of the transaction takes rows,
// marks and dropped trigger back alike. Changes and deletions still pass their triggers. The rows
// inserted meanwhile must take rowids above every rowid the table held at the start. Without the
// mark in the file it does nothing.
class OPAusgeglichenSammlung {
public:
    explicit OPAusgeglichenSammlung(Datenbank& daten);
    ~OPAusgeglichenSammlung();
    OPAusgeglichenSammlung(const OPAusgeglichenSammlung&) = delete;
    OPAusgeglichenSammlung& operator=(const OPAusgeglichenSammlung&) = delete;

    void uebernehmen();

private:
    Datenbank& daten;
    bool aktiv = false;
    qint64 letzteVorher = 0;
};
