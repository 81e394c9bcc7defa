#pragma once

#include "OPListe.h"

// The option WannSkontoZiehen: when the payment lists offer an item's discount.
namespace WannSkonto {
inline constexpr int Immer = 0;
inline constexpr int BisSkontofaelligkeit = 1;
inline constexpr int BisFaelligkeit = 2;
} // namespace WannSkonto

// A rate as the lists and messages show it, with two decimals.
QString Prozenttext(double wert);

// Offers the item's discount by the option (always in the settlement) and sets the amount to
// pay now. An item whose invoice rows carry different rates gets no discount until the user
// enters one.
void SkontoVorschlagen(tZVListeEintrag& e, int wannSkontoZiehen, bool ausgleich,
                       const QDate& heute);

// The inline edits of the columns "Skonto %", "Skonto" and "offen": the error text, empty when
// the value was taken. A refused value leaves the item unchanged. With nothing to pay (zuzahlen
// 0) no discount amount is accepted, so no rate is ever divided by 0.
QString SkontoProzentEingeben(tZVListeEintrag& e, double prozent);
QString SkontoEingeben(tZVListeEintrag& e, Betrag skonto);
// Customers owe the business: a positive entry is taken as the negative amount.
QString ZahlbetragEingeben(tZVListeEintrag& e, Betrag zahlbetrag, bool kunde);

// Whether "Restbetrag ist Skonto" can absorb the rest on this item.
bool RestAlsSkontoMoeglich(const tZVListeEintrag& e, Betrag restzahlbetrag, bool kunde);
// Puts the rest of the settlement into the item's discount; a rate of 5 % or more is asked
// first. False when the user declines or nothing is to pay.
bool RestbetragIstSkonto(tZVListeEintrag& e, Betrag restzahlbetrag);

struct tZVSummen {
    // Sum of the counted amounts to pay; in the list mode every row counts, else checked ones.
    Betrag Zahlbetrag;
    // Sum over every row.
    Betrag Gesamt;
    Betrag Restzahlbetrag;
    int Markiert = 0;
    int Anzahl = 0;
};
// Walks the list in order: the last row of each account gets the account's sum in Summe.
tZVSummen SummenBilden(std::vector<tZVListeEintrag>& liste, bool alleZaehlen,
                       Betrag merkRestzahlbetrag);
