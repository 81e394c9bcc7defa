#pragma once

#include "Bericht.h"
#include "Kontenstatistik.h"

class TDataModule1;

// The chart of the statistics: receipts and payments per month of the period.
tBalkendiagramm KontenstatistikDiagramm(const tKontenstatistik& s);

// The printed statistics in one layout for every group and account: the head names the choice
// ("Kontenbereich: Erlöse", "Konto: 1600 Kasse") and the period, the chart, then the bookings
// with their receipts and payments (split rows plain, as the list shows them), the totals and
// the months with their sums.
tBericht KontenstatistikBericht(const tBerichtsrahmen& rahmen, const QString& auswahl,
                                const tKontenstatistik& s,
                                const std::vector<tErfassungsZeile>& zeilen);

// The head line of one account's statistics: "Konto: 1600 - Kasse", the number alone for an
// account without a name.
QString KontenstatistikKontoText(TDataModule1& dm, qint64 konto);

// The report of a computed statistics with its rows, for the logged-in user and business.
tBericht KontenstatistikDrucken(TDataModule1& dm, const QString& auswahl,
                                const tKontenstatistik& s);
