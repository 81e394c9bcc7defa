#pragma once

#include <QDate>
#include <QString>

class Datenbank;

// The accounts of a generated payment run: n cost suppliers from 80000 and n customers from
// 20000, at most this many each.
constexpr int HoechstensZahllaufkonten = 10000;

// The master data a payment run of n suppliers and a direct-debit run of n customers need, in
// one transaction of the archive: the accounts, each with a checked SEPA connection and its
// customer number, the customers with a signed mandate, the paying bank's (account 1800)
// connection and the SEPA conversion done.
void ZahllaufStammdatenAnlegen(Datenbank& archiv, const QString& mnr, int n);

// Inside the caller's transaction: the creditor ID of the business, per supplier one invoice
// booked in the goods journal (area 3) and open, due before heute, paid by transfer, and per
// customer one invoice to be collected by direct debit, due before heute.
void ZahllaufPostenAnlegen(Datenbank& daten, const QString& mnr, int n, const QDate& heute,
                           const QDateTime& erstellt);
