#pragma once

#include <QString>
#include <unordered_map>
#include <vector>

class Datenbank;
struct tBuchungsbereich;

// Receipt numbers of the import pool: which rows of a month carry their own, and the
// instructions per row that change how the posting numbers the others.

// 0: the area's pool of the month is empty; 1: its rows have no receipt numbers (they get them
// when posted); 2: they came with receipt numbers.
int ImportBelegnummernStatus(Datenbank& daten, int bereichId, int monat, int jahr);

// The commands of the menu "Belegnummernvergabe".
enum class BelegnummernAnweisung { Standard, NichtVergeben, Erhoehen, Vergeben };

// Gives the rows (with the lines of their bookings) the instruction, in one transaction.
void ImportBelegnummernVergabe(Datenbank& daten, const std::vector<qint64>& ids,
                               BelegnummernAnweisung anweisung);

// What the pool list shows as a row's receipt number: the expanded prefix and how the number
// will be drawn ("< auto >", "< +1 >", "< schleppend >"), or nothing for a row without one.
QString PoolBelegnummerAnzeige(int belegNrVergabe, const QString& praefix,
                               BelegnummernAnweisung anweisung);

// The list's receipt-number texts of the area's rows of the month by row ID; empty when the
// rows came with receipt numbers.
std::unordered_map<qint64, QString>
PoolBelegnummernAnzeigen(Datenbank& daten, const tBuchungsbereich& bereich, int monat, int jahr);
