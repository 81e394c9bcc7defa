#pragma once

#include "Betrag.h"
#include "Kontenbereiche.h"

#include <QDate>
#include <QString>

class Datenbank;

// The balance of an account over a period: Anfangssaldo at the start of DatumVon, Einnahmen
// and Ausgaben from DatumVon to DatumBis, Anzahl the booking rows read from the carried
// balance on.
struct tSaldo {
    Betrag Anfangssaldo;
    Betrag Einnahmen;
    Betrag Ausgaben;
    qint64 Anzahl = 0;
    Betrag Endsaldo() const { return Anfangssaldo + Einnahmen - Ausgaben; }
};

// The one rule for the side of a booking row, which every balance follows. Where the row's Konto
// holds the money, a receipt "E" debits Konto and credits GKonto and a payment "A" the reverse:
// in cash and bank areas, and on the clearing account in the payment run's area, whose payments
// the bank's booking of the collective then balances. Every other row (the journals, the
// discount lines of area 99) names a purchase or a sale: "A" debits Konto (the expense) and
// credits GKonto (the supplier), "E" the reverse.
bool BuchtWieGeld(int bereichsart, int bereichId, qint64 konto, const tKontenGrenzen& transit);

// The account a row debits and the one it credits by that rule; both 0 for a side that is
// neither "E" nor "A".
struct tBuchungsseiten {
    qint64 Soll = 0;
    qint64 Haben = 0;
};
tBuchungsseiten Buchungsseiten(bool wieGeld, qint64 konto, qint64 gkonto, const QString& seite);

// The effect of one row that books like money on account k, debit minus credit (Buchungsseiten):
// + for (Konto k, "E") and (GKonto k, "A"), - for (Konto k, "A") and (GKonto k, "E"); a row with
// k on both sides moves nothing. Cash, bank and clearing accounts only see such rows, so their
// balances (the mask's panel, the closing, SaldoBerechnen) follow the rule through this.
Betrag SaldoWirkung(qint64 k, qint64 konto, qint64 gkonto, const QString& seite, Betrag betrag);

// From the last Salden row on or before DatumVon plus the bookings after it.
tSaldo SaldoBerechnen(Datenbank& daten, qint64 konto, const QDate& datumBis, const QDate& datumVon);

// Keeps carried balances right when a booking dated datum changes the account by delta: every
// Salden row after that date, except the opening row, moves along.
void SaldenVortraegeAnpassen(Datenbank& daten, qint64 konto, const QDate& datum, Betrag delta);

// The three values under the entry mask and their labels.
struct tSaldenAnzeige {
    QString Bezeichnung[3];
    Betrag Wert[3];
    qint64 Anzahl = 0;
};

// For the working month and an area: opening, bookings and end balance for cash and bank;
// normal, reduced and credit-note sums for the invoice journals; nothing for other kinds.
tSaldenAnzeige SaldenAnzeige(Datenbank& daten, Datenbank& archiv, int bereichId, int monat,
                             int jahr);
