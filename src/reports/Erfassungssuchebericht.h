#pragma once

#include "Bericht.h"
#include "Erfassungsliste.h"

#include <vector>

class Datenbank;

// "Erfassungssuche", or "Suche gelöschte Erfassungen" for the archive of deleted bookings.
QString ErfassungssucheTitel(Erfassungstabelle tabelle);

// The criteria the search ran with, for the head: the period, then the other filled fields in
// one line.
QStringList ErfassungssucheKriterien(const tErfassungssuche& suche);

// The hits laid out as the cash book: receipts, payments and a running balance from 0,00, with
// "Addition" and "Endsaldo". A split row prints in italics on silver without date and balance
// and does not count when its main row is among the hits, which holds its amount already; a
// split row found without its main row counts. Deleted bookings are struck out.
tBericht ErfassungssucheBericht(const tBerichtsrahmen& rahmen,
                                const std::vector<tErfassungsZeile>& zeilen,
                                Erfassungstabelle tabelle);

// The print of the search page: every hit of its last query in the list's order, framed for the
// logged-in user with the title and criteria of the search.
tBericht ErfassungssucheDrucken(Datenbank& daten, const tErfassungssuche& suche,
                                const tErfassungsAbfrage& abfrage);
