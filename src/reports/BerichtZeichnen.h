#pragma once

#include "Bericht.h"

#include <QPageLayout>

class QPagedPaintDevice;
class QPainter;

// The page size, orientation and margins the report's page breaks were made for.
QPageLayout BerichtsSeitenlayout(const tBericht& b);

// Paints one page (counted from 0) with the painter on the device of a page laid out by
// BerichtsSeitenlayout, its origin at the top left of the printable area.
void SeiteZeichnen(const tBericht& b, int seite, QPainter& p);

// Paints every page on the device (QPdfWriter, QPrinter alike), one device page per report page;
// false when the device cannot be painted on.
bool BerichtAusgeben(const tBericht& b, QPagedPaintDevice& ziel);

// Writes the report as a PDF file; the German error text, empty on success.
QString BerichtAlsPdf(const tBericht& b, const QString& datei);

// A name for a PDF in the process's own temporary folder, which no other user can read; empty
// when that folder cannot be created.
QString PdfDateiImArbeitsordner(const QString& name);
