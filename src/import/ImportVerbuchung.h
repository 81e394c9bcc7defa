#pragma once

#include "Buchung.h"

class Datenbank;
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
// failed save. A payment on an account with open items is settled as a typed one is, in the
// window's settlement dialog; cancelling it leaves the row in the pool. Without the dialog
// (batch runs) the payment settles the one listed item it pays to the cent, or is recorded
// under the invoice number the row names; else the run stops at the row.
tVerbuchungsErgebnis VerbuchungStarten(TDataModule1& dm, int bereichId, bool sofortSpeichern,
                                       bool naechste);

// Collective posting: bank lines of one day that together pay a payment collective. The
// rows' sum for the posting dialog (+ for side "E", - for side "A"), or the message why they
// cannot be posted together.
struct tSammlerPruefung {
    QString Fehler;
    Betrag Summe;
};
tSammlerPruefung MarkierteBuchungenFuerSammlerPruefen(Datenbank& daten,
                                                      const std::vector<qint64>& ids);
// Marks the rows as posted into the collective: they book against the clearing account and
// keep their assignment (LernID -1); in one transaction.
void MarkierteBuchungenAlsSammlerBuchen(Datenbank& daten, const std::vector<qint64>& ids,
                                        qint64 zvid);
// "Sammlerbuchung": the check, the collective of the rows' sum chosen in the window's posting
// dialog, the marks. False when nothing changed (refused with the message shown, or cancelled).
bool Sammlerbuchung(TDataModule1& dm, const std::vector<qint64>& ids);
