#pragma once

#include "Betrag.h"

#include <QString>

class TDataModule1;

struct tZahllaufStorno {
    bool Ok = false;
    // The items opened again.
    int Posten = 0;
    // The collective's sum, signed as its transfer lines.
    Betrag Summe;
    // The payment file under its new name; empty when none was found.
    QString Datei;
};

// "Zahllauf stornieren": undoes a payment run whose file the bank rejected. Every payment and
// discount booking of the run gets its counter booking dated today, the run's open-item rows
// are marked deleted so the items are open as before, the links of its transfers to the
// invoices go, and the collective is marked reversed and leaves the posting list. Its file is
// renamed to "<name>.storniert", which no banking software takes for a payment file.
//
// Refused for a collective already posted with the bank statement or already reversed, in a
// closed month and for read-only users. The file is looked for in verzeichnis (when given), in
// the folder the collective names and in the payment folder of its bank area; only a file whose
// content is this collective's is renamed, never a later run's file of the same name. When none
// is found the user is asked whether to go on without it.
//
// The rename comes before the commit and is synced: a kill between the two leaves the bookings
// as they were and a file that can no longer be sent, never reopened items beside a sendable
// file. Reversing the collective again then finds the renamed file and completes.
tZahllaufStorno ZahllaufStornieren(TDataModule1& dm, qint64 sammler, const QString& verzeichnis,
                                   bool nachfragen);
