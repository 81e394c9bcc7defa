#pragma once

#include "Buchung.h"
#include "Haken.h"

class TDataModule1;

// Posting the import pool: every row passes the booking check and save of a typed booking
// (BuchungPruefenBuchungsID, AktuelleBuchungSpeichern), which stores the booking and removes
// the pool row in one transaction.

// The rows of the area in the working month in the pool's order (date, then file order).
std::vector<qint64> PoolzeilenDesMonats(TDataModule1& dm, int bereichId, int monat, int jahr);

// The balance before the pool's first row: its running balance less its own effect; nullopt
// when the row carries no balance (0) or the pool is empty.
std::optional<Betrag> PoolAnfangssaldo(TDataModule1& dm, int bereichId, int monat, int jahr);

// Bank areas: compares the pool's opening balance with the account's end balance of the
// working month and asks when they differ. False when the user answers No.
bool AnfangsSaldoPruefen(TDataModule1& dm, int bereichId);

// The open-item settlement of a checked pool row before it is saved: it may assign the payment
// to invoices (buchung.OPListe). False stops the run and leaves the row in the pool. Without
// one, the save records the payment under the row's invoice number, as for a typed booking.
using PoolAusgleich = Haken<bool(TDataModule1& dm, tBuchung& buchung), struct PoolAusgleichMarke>;

struct tVerbuchungsErgebnis {
    int Gebucht = 0;
    // The row the run stopped at for the user (hold mark, failed check, manual mode), with the
    // checked booking and its error text; -1 otherwise.
    qint64 HaltZeile = -1;
    tBuchung Buchung;
    QString Fehlertext;
    // The pool of the month ran empty.
    bool Leer = false;
};

// The posting run over the area's rows of the working month: sofortSpeichern saves each row
// that passes the check (after asking about duplicates), naechste goes on to the next row.
// The run stops at a hold mark ("Halte-Markierung"), a failed check, a refused duplicate or a
// failed save.
tVerbuchungsErgebnis VerbuchungStarten(TDataModule1& dm, int bereichId, bool sofortSpeichern,
                                       bool naechste);
