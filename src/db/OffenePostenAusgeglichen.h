#pragma once

#include <QString>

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
