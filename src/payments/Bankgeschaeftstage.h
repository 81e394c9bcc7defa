#pragma once

#include <QDate>

// Whether the TARGET2 system settles on this day: not on Saturdays, Sundays, New Year's Day,
// Good Friday, Easter Monday, 1 May, 25 and 26 December.
bool TARGET2Geschaeftstag(const QDate& tag);

// The earliest collection date of a SEPA core direct debit handed to the bank on heute. The file
// must reach the bank one TARGET2 business day before collection; handed over on a closing day,
// it reaches the bank on the next business day.
QDate FruehesterEinzugstag(const QDate& heute);
