#pragma once

#include "Betrag.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

class QIODevice;

// A payment order in the German DTAUS exchange format: one A record, a C record per payment and
// an E record with the control sums, each a multiple of 128 ASCII characters, written one after
// the other without line breaks. Numbers that do not fit their field are refused, never cut.

enum class tTransaktion {
    LastschriftenBank = 0,
    LastschriftenKunde = 1,
    GutschriftenBank = 2,
    GutschriftenKunde = 3,
};
// "LB", "LK", "GB", "GK".
QString TransaktionText(tTransaktion transaktion);

enum class tWaehrung { DM = 0, EURO = 1 };

// One extension part of a C record: type "01" partner name, "02" purpose line, "03" ordering
// party name, and its text.
struct tErweiterung {
    QString f20a_Erweiterungstyp;
    QString f20b_Beschreibung;
};
using tErweiterungen = std::vector<tErweiterung>;

// A C record holds at most 15 extension parts, at most 13 of them purpose lines.
inline constexpr int DTAUSMaxErweiterungen = 15;
inline constexpr int DTAUSMaxVerwendungszeilen = 13;

struct tDTAUSZahlungA {
    tTransaktion f03_Transaktion = tTransaktion::GutschriftenKunde;
    qint64 f04_Bankleitzahl = 0;
    QString f06_Name;
    QDate f07_Datum;
    qint64 f09_Kontonummer = 0;
    QDate f11b_Ausfuehrungsdatum;
    tWaehrung f12_Waehrung = tWaehrung::EURO;
};

// Texts are stored cleaned (DTAUSTextBereinigen); purpose lines beyond the first are "02"
// extensions of at most 27 characters each.
struct tDTAUSZahlungC {
    qint64 f04_BankleitzahlKunde = 0;
    qint64 f05_KontonummerKunde = 0;
    QString f07_Transaktion;
    Betrag f09_BetragDM;
    Betrag f12_BetragEURO;
    QString f14a_NameKunde;
    QString f16_Verwendungszweck;
    tWaehrung f17a_Waehrung = tWaehrung::EURO;
    tErweiterungen f20_Erweiterungen;
};

struct tDTAUSZahlungE {
    qint64 f04_AnzahlVonZahlungenInC = 0;
    Betrag f05_KontrollsummeInDM;
    qint64 f06_KontrollsummeKontonummern = 0;
    qint64 f07_KontrollsummeBankleitzahlen = 0;
    Betrag f08_KontrollsummeInEURO;
    bool operator==(const tDTAUSZahlungE&) const = default;
};

struct tDTAUSUeberweisung {
    tDTAUSZahlungA DTAUSZahlungA;
    std::vector<tDTAUSZahlungC> DTAUSZahlungC;
    tDTAUSZahlungE DTAUSZahlungE;
    // Every refusal since DTAUSInitialisieren. While it holds any, nothing is written: a file
    // without a refused payment would pay less than the run books.
    QStringList DTAUSFehler;
};

// Clears the payments, the control sums and the refusals.
void DTAUSInitialisieren(tDTAUSUeberweisung& auftrag);

// Fills the A record. Bank code and account number must be whole numbers of at most 8 and 10
// digits; otherwise false with the reason added to DTAUSFehler.
bool DTAUSKopfSetzen(tDTAUSUeberweisung& auftrag, tTransaktion transaktion, const QString& name,
                     tWaehrung waehrung, const QDate& ausfuehrungsdatum,
                     const QDate& erstellungsdatum, const QString& kontonummer,
                     const QString& bankleitzahl);

// Appends a C record; a payment of neither euros nor marks above 0 is skipped (true). The text
// key gets "000" appended. A purpose longer than one line continues in "02" extension parts
// placed before the given ones, broken between words where they fit, and so does a given "02"
// extension longer than a line. Refused, naming the account, when bank code or account number
// is no whole number of at most 8 or 10 digits, an amount has more than 11 digits of cents, or
// the parts exceed what a C record holds.
bool DTAUSZahlungHinzufuegen(tDTAUSUeberweisung& auftrag, const QString& name,
                             const QString& bankleitzahl, const tErweiterungen& erweiterungen,
                             tWaehrung waehrung, const QString& textschluessel,
                             const QString& verwendungszweck, const QString& kontonummer,
                             Betrag euro, Betrag dm);

// The count and sums over the C records.
tDTAUSZahlungE DTAUSAbschlussBerechnen(const std::vector<tDTAUSZahlungC>& zahlungen);
// Fills the E record; false when a count or sum does not fit its field.
bool DTAUSAbschlussSetzen(tDTAUSUeberweisung& auftrag);

// Writes A, the C records and the E record computed from them. Nothing is written while
// DTAUSFehler holds a refusal, without payments, or when any field does not fit.
bool DTAUSSchreiben(tDTAUSUeberweisung& auftrag, QIODevice& ziel);
// The same into a file, which is replaced only by a complete order.
bool DTAUSDateiSchreiben(tDTAUSUeberweisung& auftrag, const QString& datei);
