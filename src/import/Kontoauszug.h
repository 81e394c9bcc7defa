#pragma once

#include "Mt940.h"

#include <QStringList>
#include <vector>

// What the statements of a file give for one month: the counts per bank connection (the
// dialog's test run) and the pool rows of the chosen connection. Pure functions of the
// statements read.

struct tImportTestErgebnis2 {
    int AnzahlUnpassendSaetzeMonat = 0;
    int AnzahlFehlerhafteKontenMonat = 0;
    int AnzahlNeuePKontenMonat = 0;
    int AnzahlNeueSKontenMonat = 0;
    int AnzahlSaetzeGesamt = 0;
    int AnzahlSaetzeMonat = 0;
    int AnzahlBelegnummern = 0;
    QDate kleinesDatumGesamt;
    QDate grossesDatumGesamt;
    QDate kleinesDatumMonat;
    QDate grossesDatumMonat;
    // Credits minus debits of the month.
    Betrag SummeMonat;
};

// One bank connection of the file.
struct tImportTestErgebnisEintrag {
    tKontoKennung Konto;
    tImportTestErgebnis2 Info;
};
using tImportTestErgebnisListe = std::vector<tImportTestErgebnisEintrag>;

// The connections in the order the file first names them, with their transactions counted in
// all and in the month (by entry date). Transactions before any :25: count for a connection
// without bank code and account number.
tImportTestErgebnisListe ImportTestErgebnisBilden(const tMt940Ergebnis& datei, int monat, int jahr);

// The booking-text choices of the dialog, in its order.
enum class Erfassungstext { Empfaenger, Verwendung, Buchungstext, EmpfaengerVerwendung, KeinText };

// The booking text of a transaction by the choice, at most 255 characters.
QString ErfassungstextBilden(const tEinzelUmsatz& u, Erfassungstext wahl);

// One transaction as the pool stores it.
struct tPoolzeile {
    QDate Belegdatum;
    ::Betrag Betrag;
    QString Buchungsseite;
    QString Buchungstext;
    int Auszug = 0;
    int Blatt = 0;
    QString Bankleitzahl;
    QString Kontonummer;
    QString BankBuchungstext;
    QString Empfaenger;
    QString Verwendung;
    // The account's balance after this transaction; 0 when the file gives no opening balance.
    ::Betrag Saldo;
    // What files that carry accounts give (cash books of merchandise systems); Konto 0 books on
    // the area's own account, an empty Steuer is "0".
    qint64 Konto = 0;
    qint64 GKonto = 0;
    QString Belegnummer;
    QString Rechnungsnummer;
    QString Steuer;
};

// The rows of the month for the connection (statements before any :25: for a connection
// without account), in file order. The running balance starts at each
// statement's opening balance and moves with every transaction of the connection, also those
// of other months that are not written.
std::vector<tPoolzeile> PoolzeilenBilden(const tMt940Ergebnis& datei, const tKontoKennung& konto,
                                         int monat, int jahr, Erfassungstext wahl);

// What the balances of the connection's statements say against their completeness: a closing
// balance that is missing or differs from the opening balance plus the transactions read, an
// opening balance that is missing with none carried from before, or that does not continue
// the previous statement's closing balance. Empty when every statement adds up.
QStringList SaldenPruefen(const tMt940Ergebnis& datei, const tKontoKennung& konto);
