#pragma once

#include <QDate>
#include <QString>

class Datenbank;
class TDataModule1;

// Takes the firm's chart of accounts from the reference database into the area's archive:
// new ledger, customer and supplier accounts, renamed ones, new text keys. Accounts and keys of
// the businesses that the firm's chart does not hold are never changed.

// What a run of KontenAktualisieren needs to know beyond the databases.
struct tKontenupdateAuftrag {
    int Kontenplan = 77;
    // The business that runs it: new text keys and bank connections are recorded under it.
    QString MNr;
    // The date of the firm's account list; the log rows carry it.
    QDate Datum;
    // Off for the first fill of an empty archive: nothing of that is news to anyone.
    bool Protokollieren = true;
};

// The whole update in one write transaction of the archive: an error leaves the archive as it
// was and propagates (DatenbankFehler). Progress in five steps through Benutzer().
void KontenAktualisieren(Datenbank& stamm, Datenbank& archiv, const tKontenupdateAuftrag& a);

// The start of the program and the page's "Kontenupdate starten": runs the update once per
// date of the firm's account list and chart (recorded as update transaction 2 in bereich.mdb),
// and at every start while the archive holds no ledger account. Uses the login state. Returns
// false after an error, which the user was shown.
bool KontenUpdateStarten(TDataModule1& dm);
