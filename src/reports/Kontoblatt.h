#pragma once

#include "Bericht.h"
#include "Betrag.h"
#include "Erfassungsliste.h"
#include "Kontenbereiche.h"

#include <QDate>
#include <optional>
#include <vector>

class TDataModule1;

// What one booking row puts into the account sheet's receipt and payment columns. Below 10000
// these are the row's receipt and payment; personal accounts and the others above turn them by
// the row's area kind so that invoices and payments stand in their own columns, and customers
// (the chart's customer kind) keep the sign of what they pay.
struct tKontoblattBetraege {
    Betrag Einnahme;
    Betrag Ausgabe;
};
tKontoblattBetraege KontoblattBetraege(qint64 blattKonto, const tErfassungsZeile& z);

struct tKontoblattKopf {
    qint64 Konto = 0;
    QString KontoName;
    QDate Von;
    QDate Bis;
    // Only for the cash and bank accounts of the chart; printed in the head then.
    std::optional<Betrag> Anfangssaldo;
};

tBericht KontoblattBericht(const tBerichtsrahmen& rahmen,
                           const std::vector<tErfassungsZeile>& zeilen,
                           const tKontoblattKopf& kopf);

// The bookings (split rows included) of all areas on the account as Konto or GKonto in the
// period, by receipt date and creation, as the logged-in user may see them.
std::vector<tErfassungsZeile> KontoblattZeilenLesen(TDataModule1& dm, qint64 konto,
                                                    const QDate& von, const QDate& bis);

// The account named on the page: an account number, else the name of a text key with an
// account. A failed check is shown through the question seam and gives nothing.
std::optional<qint64> KontoblattKontoErmitteln(TDataModule1& dm, const QString& eingabe);

// The account sheet ("Druckansicht"): the account's name, the opening balance for the chart's
// cash and bank accounts (from the start of the cash range to the end of the bank range), the
// rows and the report "Kontoblatt". A reversed period is refused with a message.
std::optional<tBericht> KontoblattDrucken(TDataModule1& dm, qint64 konto, const QDate& von,
                                          const QDate& bis);
