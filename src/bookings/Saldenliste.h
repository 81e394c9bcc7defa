#pragma once

#include "Betrag.h"
#include "Kontenbereiche.h"
#include "Sichtbarkeit.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Datenbank;
class TDataModule1;

// One account of the balance list: what its bookings put on the debit side (Soll) and on the
// credit side (Haben); a money account's opening balance counts on its side.
struct tSaldenlistenZeile {
    qint64 Konto = 0;
    QString Bezeichnung;
    Betrag Soll;
    Betrag Haben;
    Betrag Saldo() const { return Soll - Haben; }
};

// Which bookings a balance list covers: the rows of these areas (of every area without a list),
// hidden rows on private and personnel accounts left out.
struct tSaldenlistenUmfang {
    std::optional<std::vector<int>> Bereiche;
    tSichtbarkeit Sichtbarkeit;
    // The clearing account of the chart, on which the payment run books like money.
    tKontenGrenzen Transit;
};

// The figures the window shows the logged-in user: administrators see every booking; an
// ordinary user the areas he holds the right for (as in the booking lists and the search), the
// payment run's postings in area 99 when he holds "Zahlungsverkehr" (the open-item and payment
// pages show them), and on private and personnel accounts what the booking lists show him.
tSaldenlistenUmfang SaldenlistenUmfangLaden(TDataModule1& dm);

// The balance of every account up to the end of the day stichtag, ordered by account: one line
// per account with bookings or with an opening balance, in one aggregated pass over the bookings.
// The side of each row follows BuchtWieGeld. Split rows carry their own accounts and amounts and
// balance the main row's clearing account; every row counts once. The opening balance of a cash or
// bank area (the earliest Salden row of its account, when dated on or before stichtag) goes to the
// debit side, or to the credit side when negative, so the balances of all lines add up to the sum
// of the opening balances.
std::vector<tSaldenlistenZeile> SaldenlisteBerechnen(Datenbank& daten, Datenbank& archiv,
                                                     const QString& mnr, const QDate& stichtag,
                                                     const tSaldenlistenUmfang& umfang);
