#pragma once

#include "DatevSatz.h"

#include <QByteArray>

// The DATEV data carrier: a control file (conventionally EV01) of 128-character records and, per
// booking-data record, a data file "ED" + five-digit file number + the control file's extension
// beside it. The data file's booking records are fields behind one-character marks in the DOS
// code page (850).

struct tVerwaltungssatz {
    int DateiNr = 0;
    int Anwendungsnummer = 0;
    qint64 Mandantennummer = 0;
    QDate DatumVon;
    QDate DatumBis;
    QString Beraternummer;
    QString Passwort;
    QByteArray sVerwaltungssatz;
    // Every kind but booking data (11) is passed over.
    bool ungueltig = true;
};

struct tDatevSelfEV01 {
    QString EV01Dateiname;
    QString Beraternummer;
    QString Beratername;
    int AnzahlDatendateien = 0;
    int UeberleseneVerwaltungssaetze = 0;
    std::vector<tVerwaltungssatz> Verwaltungssaetze;
    QStringList sFehler;
    bool fehlerhaft() const { return !sFehler.isEmpty(); }
};

// The control file's header and records, with an error line for each fault.
tDatevSelfEV01 Ev01Lesen(const QByteArray& bytes);

// What the data file's header says against its control record: one line per mismatch.
QStringList DatendateiKopfPruefen(const tVerwaltungssatz& satz, const QByteArray& datei);

// The booking records of a data file. A record is taken only when its amount, accounts and date
// are there and readable and no field repeats; every other record is listed with why, by its
// number in the file.
tDatevInhalt DatendateiLesen(const QByteArray& datei, const tVerwaltungssatz& satz);

// The data file of a record: in the control file's folder, "ED00001" and the control file's
// extension.
QString DatendateiPfad(const QString& ev01Pfad, int dateiNr);

// The whole carrier: the control file, each booking-data file checked against its record and
// read. Any error of the control file or a data file header refuses the carrier with all its
// error lines (Abgelehnt).
struct tDatevDatentraeger {
    tDatevSelfEV01 Ev01;
    tDatevInhalt Inhalt;
};
tDatevDatentraeger DatentraegerLesen(const QString& ev01Pfad);
