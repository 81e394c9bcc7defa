#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <functional>
#include <vector>

class Datenbank;
class TDataModule1;
struct tFirma;

// One closed month, as the list of closings shows it.
struct tAbschluss {
    int Monat = 0;
    int Jahr = 0;
    QDateTime ErstelltAm;
    QString ErstelltVon;
    bool Uebertragen = false;
    QDateTime UebertragenAm;
};

// The closed months, latest first.
std::vector<tAbschluss> AbschluesseLaden(Datenbank& daten);

// The month the next closing works on: the one after the latest closing, or the month of the
// recording start without any. Its first day.
QDate NaechsterAbschlussMonat(Datenbank& daten, const tFirma& firma);

// "Monat 3/2024 abschließen!"
QString AbschlussBefehlText(const QDate& monat);

// A month can be closed once its last day lies before today.
bool AbschlussMoeglich(const QDate& monat, const QDate& heute);

// The automatic backup the closing takes first.
QString AbschlussSicherungsDatei(const QString& d, const QString& bereich,
                                 const QString& dasiVerzeichnisAuto);

// Closes the month (its first day) for the business of the login: refuses it with rows of the
// month in the import pool; asks frage (the closing question of the window; none in batch
// runs) and stops on false; takes the automatic backup and stops when that fails; checks the
// active cash boxes (a negative end balance refuses, a negative day balance asks); records the
// closing, carries the balances forward and builds the monthly data file as one step that a kill
// cannot split (a month closed without its file, or the reverse). Every refusal and failure is
// shown. True when the month is closed and its file built.
bool MonatAbschliessen(TDataModule1& dm, const QDate& monat,
                       const std::function<bool()>& frage = {});

// Whether the address may stand in the closing question: empty, or something, "@", something,
// a dot and something more.
bool EMailAdresseGueltig(const QString& adresse);

// Stores the address the closing question confirmed in the company data (table and login state);
// an empty one leaves both as they are.
void FirmenEMailSpeichern(Datenbank& daten, const QString& adresse);

// Builds the monthly data file of a closed month, with the message of the window on failure.
// The path of the file, or empty.
QString Datenexportieren(TDataModule1& dm, const QDate& monat);
