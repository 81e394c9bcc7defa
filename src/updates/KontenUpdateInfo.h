#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class Datenbank;

// The log of the chart-of-accounts update as the tab "Kontenupdate" shows it.

// The dates of the runs that changed something, newest first.
std::vector<QDate> KontenUpdateDaten(Datenbank& archiv);

// The entries of the filter box, in their order; the index is the filter.
QStringList KontenUpdateFilter();

struct tKontenUpdateZeile {
    qint64 Konto = 0;
    QString Bezeichnung{};
    QString Textschluessel{};
    QString Bemerkung{};
};

// The rows of one run that pass the filter (an index of KontenUpdateFilter), highest account
// first.
std::vector<tKontenUpdateZeile> KontenUpdateZeilen(Datenbank& archiv, const QDate& datum,
                                                   int filter);
