#pragma once

#include <QDate>
#include <QString>
#include <functional>

class Datenbank;

// The monthly data file (".mdaten") for the advisory firm: a ZIP archive (AES-256, the fixed
// password) with the one member "kivo-online-daten.mdb", an SQLite database holding the tables
// of the business's database, Erfassungen and Salden cut to the fiscal year up to the month's
// end, and complete copies of Sachkonten, Lieferanten and Kunden of the chart of accounts. Its
// tables are declared with standard types only and no collation of the program, so any SQLite
// tool (the sqlite3 command line) reads and compares them; the search index, triggers and the
// secrets of the options are left out.

inline constexpr char16_t MonatsdateiMitglied[] = u"kivo-online-daten.mdb";

// The first day of the fiscal year that holds the date; a start month outside 1..12 counts as
// January.
QDate WirtschaftsjahrBeginn(const QDate& datum, int wirtschaftsBeginn);

// daten/B/M/Abschluss/M_<fiscal year>.mdaten
QString MonatsdateiName(const QString& d, const QString& bereich, const QString& mnr, int monat,
                        int jahr, int wirtschaftsBeginn);

// Builds the file for the month from VonDatum to BisDatum out of the two database files. The
// work file lies in a folder of its own beside the target; the target is replaced only when
// complete. On any failure no file is left at the target (an older one would be sent as if it
// were this one) and the result is false with the reason in fehler. nachtrag, when given, may
// change the copy before it is packed (the closing puts its uncommitted rows in).
bool MonatsdateiErstellen(const QString& datenDatei, const QString& archivDatei,
                          const QString& Dateiname, const QDate& BisDatum, const QDate& VonDatum,
                          int wirtschaftsBeginn, QString* fehler = nullptr,
                          const std::function<void(Datenbank& kopie)>& nachtrag = {});
