#pragma once

#include "Sepa.h"

class Datenbank;

// The memory of direct debits already collected on a mandate: the first debit of a mandate goes
// out as FRST, every later one as RCUR. It is kept per business and creditor identifier, as a
// mandate belongs to the creditor who holds it, and only debits are recorded.

tSequenceType LastschriftSequenz(Datenbank& archiv, const QString& mnr, const QString& glaeubigerId,
                                 const QString& mandatsreferenz, const QString& iban);

// Records a debit collected on the mandate; a mandate already known keeps its first date.
void LastschriftVermerken(Datenbank& archiv, const QString& mnr, const QString& glaeubigerId,
                          const QString& mandatsreferenz, const QString& iban, const QDate& datum);
