#pragma once

#include "Betrag.h"
#include "Erfassungsliste.h"

#include <QDate>
#include <QString>
#include <vector>

class Datenbank;
class TDataModule1;

// The account statistics: the bookings of a group of accounts in a period with their count, their
// receipts and payments, in total and per month for the chart.

// A group of the chart's accounts the statistics offers ("Erlöse", "Personalkosten", ...).
struct tKontenstatistikGruppe {
    int ID = 0;
    QString Bezeichnung;
    std::vector<tKontenspanne> Spannen;
};

// The groups of the chart, in the order of their IDs.
std::vector<tKontenstatistikGruppe> KontenstatistikGruppenLaden(Datenbank& stamm, int kontenplan);

struct tKontenstatistik {
    QDate Von;
    QDate Bis;
    tErfassungsAbfrage Abfrage;
    qint64 Anzahl = 0;
    Betrag Einnahmen;
    Betrag Ausgaben;
    // Every month of the period, also those without bookings, so a chart shows the gaps.
    std::vector<tMonatssumme> Monate;
};

// The statistics of the accounts in the ranges for the logged-in user. An empty group gives
// "Dem ausgewählten Kontobereich ist kein Konto zugeordnet!" through the question seam and an
// empty result.
tKontenstatistik KontenstatistikBerechnen(TDataModule1& dm,
                                          const std::vector<tKontenspanne>& spannen,
                                          const QDate& von, const QDate& bis,
                                          Erfassungssortierung sortierung);
