#pragma once

#include "Buchung.h"
#include "OPListe.h"

#include <optional>

class Datenbank;
class TDataModule1;
struct tKontenbereich;

// One cash or bank payment settled against the items the user checked.
struct tOPAusgleich {
    // The booking's counter account; the items may belong to its central-settlement partners.
    qint64 Konto = 0;
    QDate Datum;
    // The payment as the items count it: + for side "A", - for side "E".
    ::Betrag Betrag;
    std::vector<tZVListeEintrag> Posten;
    // The invoice number the rest of a customer's overpayment is credited to.
    QString UeberzahlungRechNr;
};

// The payment minus the amounts paid on the items.
Betrag AusgleichRest(const tOPAusgleich& a);
// A customer who paid more than the checked items: the rest becomes a credit under an
// invoice number the user names.
bool IstUeberzahlung(const tOPAusgleich& a);

// The item the payment's booking text names: its invoice number stands in the text as a word
// of its own and its amount to pay is the payment to the cent. nullopt unless exactly one item
// fits both.
std::optional<size_t> GenannterPosten(const std::vector<tZVListeEintrag>& posten,
                                      const QString& buchungstext, Betrag betrag);

// The first error of the settlement, empty when it can be booked: every item's discount rate
// and amount to pay within its limits, the rest 0 unless it is a customer's overpayment, which
// needs an invoice number.
QString OPAusgleichPruefen(const tOPAusgleich& a);

// Turns the payment booking into a split booking through the clearing account, with the
// discount lines of the invoices and the open-item rows the save writes. Checks first; the
// error text, empty on success. On an error the booking stays as it was.
QString OPsAusgleichen(TDataModule1& dm, const tOPAusgleich& a, tBuchung& b);

// "Ausgleichen" of the settlement dialog: OPsAusgleichen, or, when the items leave a rest other
// than 0, the question whether to book the payment without settlement as a payment on account
// (an advance payment, a bank debit without invoice, a returned direct debit): an item of its
// own under the booking's invoice number ("Akonto" and the date when it names none), which later
// runs and settlements set off. nullopt when the user declined; else the error text, empty when
// the booking is to be saved.
std::optional<QString> AusgleichenOderAkonto(TDataModule1& dm, const tOPAusgleich& a, tBuchung& b);

// One discount line: the item's discount share of one line of its invoice booking.
struct tSkontoZeile {
    qint64 Konto = 0;
    QString Steuer;
    ::Betrag Betrag;
};
// The discount of the item spread over the lines of its invoice booking at the item's rate, on
// the discount account of each line's area kind and tax key; the rounding cents go to the last
// line, so the lines add up to the discount. The error text when the invoice booking is gone or
// a line has no discount account.
QString SkontoZeilenBilden(Datenbank& daten, const std::vector<tKontenbereich>& bereiche,
                           const tZVListeEintrag& e, std::vector<tSkontoZeile>& zeilen);
// "Skonto Konto: 90001 RechNr.: R100"
QString SkontoText(const tZVListeEintrag& e);
