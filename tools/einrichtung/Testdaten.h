#pragma once

#include <QString>

// Fills a business with generated bookings for trials and benchmarks: a cash box (area 1,
// account 1600), a bank (area 2, account 1800) and a goods journal (area 3, account 5400),
// anzahl bookings spread evenly over the 25 years up to the current month, booked with text keys
// as a clerk books them (takings, costs, one key per goods supplier 90000-90049), receipt
// numbers per month, open items for the goods invoices (most of them paid with discount) and
// for customers' invoices paid by bank transfer (2,950 customers from 10000), and the monthly
// carried balances that month closings leave in Salden. With zahlungen beside them what a payment
// run of that many suppliers and a direct-debit run of that many customers need (Zahllaufdaten.h).
// The same seed gives the same data. The business must exist and hold no areas yet.
void TestdatenErzeugen(const QString& datenverzeichnis, const QString& bereich, const QString& mnr,
                       qint64 anzahl, qint64 zahlungen = 0);
