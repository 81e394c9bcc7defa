#pragma once

#include "Bericht.h"
#include "Betrag.h"
#include "Erfassungsliste.h"

#include <QDate>
#include <functional>
#include <optional>
#include <vector>

class TDataModule1;

// The cash and bank book: the bookings with the running balance from the opening balance on.
// With bereichsKonto 0 every row moves the balance; otherwise only main rows that name the
// account; the other rows print without date and balance.
tBericht GeldkontenBericht(const tBerichtsrahmen& rahmen,
                           const std::vector<tErfassungsZeile>& zeilen, Betrag anfangssaldo,
                           qint64 bereichsKonto);

// The layout of the cash and bank book for any list of bookings: an opening line only with an
// opening balance; zaehlt says which rows move the balance, the others print without date and
// balance; stil is added to every row.
tBericht GeldkontenLayout(const tBerichtsrahmen& rahmen,
                          const std::vector<tErfassungsZeile>& zeilen,
                          std::optional<Betrag> anfangssaldo,
                          const std::function<bool(const tErfassungsZeile&)>& zaehlt,
                          unsigned stil);

// The goods-received, outgoing-invoice and cost journals with their sums by tax group.
tBericht JournalBericht(const tBerichtsrahmen& rahmen, const std::vector<tErfassungsZeile>& zeilen,
                        int bereichsart);

// The message for a period whose end lies before its start; empty when the period is sound.
QString ZeitraumPruefen(const QDate& von, const QDate& bis);

struct tBereichsdruckAuswahl {
    int BereichID = 0;
    QDate Von;
    QDate Bis;
    // The order of journals; cash and bank areas are always in order of receipt date, which
    // their running balance needs.
    Erfassungssortierung Sortierung = Erfassungssortierung::Belegdatum;
};

// An area the area print offers.
struct tDruckbereich {
    int BereichID = 0;
    int Bereichsart = 0;
    QString Bezeichnung;
};
// The active and activated areas the logged-in user holds the right for, by kind, account and ID.
std::vector<tDruckbereich> BereichsDruckListe(TDataModule1& dm);

// The area print of one area (BereichDruckVorbereiten): its bookings of the period with split
// rows, as the logged-in user may see them; the cash and bank book from the balance at the
// start of the period, every other kind as its journal. A failed check is shown through the
// question seam and gives nothing.
std::optional<tBericht> BereichDruckVorbereiten(TDataModule1& dm, const tBereichsdruckAuswahl& a);
