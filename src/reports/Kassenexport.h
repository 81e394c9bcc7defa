#pragma once

#include <QDate>
#include <QString>
#include <QStringList>

class Rueckfragen;
class TDataModule1;

// The cash bookings of a period for a tax audit: kasse.csv, kasse_geloescht.csv and
// kasse_verlauf.csv with the rows of every cash box. The files are Windows-1252 with CRLF,
// fields separated by ";", texts in double quotes with inner quotes doubled (RFC 4180), dates
// TT.MM.JJJJ, times TT.MM.JJJJ hh:mm:ss, amounts with a decimal comma and no thousands marks.
struct tKassenexport {
    QString Zielverzeichnis;
    QDate DatumVon;
    QDate DatumBis;
};

// Why the logged-in user may not export cash data at all; empty when she may.
QString KassenexportErlaubt();

// Why the logged-in user may not export this period; empty when she may.
QString KassenexportPruefen(const tKassenexport& auftrag);

// The three files in their order.
QStringList KassenexportDateien(const QString& zielverzeichnis);

// Writes the three files and records the export in the log. Each file replaces an older one only
// when complete; a failure is reported through fragen, ends the export and is not logged.
bool DatenExportieren(TDataModule1& dm, const tKassenexport& auftrag, Rueckfragen& fragen);
