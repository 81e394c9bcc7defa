#pragma once

#include "DatevSatz.h"

#include <QByteArray>

// The DATEV booking batch ("DATEV-Format", EXTF or DTVF, header version 700, format category 21
// "Buchungsstapel"): a header line, a line of column headings, one booking per line. Fields are
// split at ";", texts in double quotes may hold ";", quotes ("") and line breaks. The columns
// read: 1 turnover, 2 debit/credit mark, 3 currency, 7 account, 8 counter account, 9 posting
// key, 10 receipt date (DDMM), 11 receipt field 1, 13 discount, 14 booking text.

// The year of the batch: header fields 15 and 16 (period from, to) must each be eight digits
// (YYYYMMDD) of one year; 0 otherwise.
int DatevBuchungsjahr(const QString& kopfzeile);

// Reads the batch. A file that is no booking batch, or whose year is not unique, is refused
// whole; each booking line that cannot be read is listed with its line number and reason.
tDatevInhalt DatevExtfLesen(const QByteArray& bytes);
