#pragma once

#include "Betrag.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

// One booking of a DATEV file as both DATEV readers give it, before it is staged.
struct tDatevSatz {
    // The line (booking batch) or the record's number in its data file (data carrier).
    int Zeile = 0;
    QDate Belegdatum;
    // The booking batch: the turnover, never negative, with its debit/credit mark "S" or "H".
    // The data carrier: the signed amount.
    ::Betrag Betrag;
    QString SollHaben;
    qint64 Konto = 0;
    qint64 GKonto = 0;
    // The posting key as the file gives it.
    QString Buchungsschluessel;
    QString Rechnungsnummer;
    QDate Faelligkeitsdatum;
    ::Betrag Skonto;
    QString Buchungstext;
};

// A record the reader could not take, with why.
struct tDatevFehler {
    int Zeile = 0;
    QString Grund;
};

struct tDatevInhalt {
    // Set when the file as a whole is refused; then nothing else counts.
    QString Abgelehnt;
    std::vector<tDatevSatz> Saetze;
    std::vector<tDatevFehler> Fehler;
};

// The tax key of a posting key: its second character, or its only one.
QString DatevSteuerschluessel(const QString& buchungsschluessel);
