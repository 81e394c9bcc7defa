#pragma once

#include "Betrag.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <vector>

struct tImportFormat;

// The column reader: a column file (bank CSV export, cash-book file of a merchandise system,
// fixed-width text) read by an interface into rows of typed values. Pure: bytes in, rows with
// the reasons of each row that could not be read out; nothing is dropped silently.

// One row of SchnittstellenSpalten: a needed column (Nummer) or one of its alternatives.
struct tSchnittstellenSpalte {
    int Nummer = 0;
    // The column's name in the file's header; empty: the column at position Nummer.
    QString DateiSpalte;
    // The staging column it fills, which also gives its role and value type.
    QString ImportSpalte;
    QString ImportSpaltenName;
    // Width in characters in fixed-width files.
    int Groesse = 0;
};

enum class Werttyp { Ganzzahl, Dezimal, Datum, Text, Wahrheitswert };

// The type of a staging column's values, by its name.
Werttyp WerttypFuer(const QString& importSpalte);

// A needed column resolved against the file.
struct tSpalte {
    QString DateiSpalte;
    QString ImportSpalte;
    QString ImportSpaltenName;
    int Nummer = 0;
    // 1-based position among the fields; for fixed width the 1-based start character.
    int SpalteInImportDatei = 0;
    int Laenge = 0;
    Werttyp Typ = Werttyp::Text;
};

// One converted value; which member holds it follows the column's type. Leer when the file
// gives nothing.
struct tSpaltenwert {
    bool Leer = true;
    QString Text;
    qint64 Zahl = 0;
    Betrag Geld;
    QDate Datum;
    bool Wahr = false;
};

// A data line of the file with one value per needed column, in their order. Fehler holds why
// the row cannot be imported ("Betrag: \"12.5\" ist kein Betrag."); such a row has no
// trustworthy values.
struct tSpaltenzeile {
    int Zeile = 0;
    std::vector<tSpaltenwert> Werte;
    QStringList Fehler;
};

struct tSpaltendatei {
    // Why the interface cannot read the file at all (missing columns); empty when it can.
    QString Fehler;
    // The header's fields; empty for files without a header.
    QStringList Kopf;
    // The records before the header: the account facts some banks write there.
    std::vector<QStringList> Vorspann;
    std::vector<tSpalte> Spalten;
    std::vector<tSpaltenzeile> Zeilen;
    // Lines after the last booking that carry totals or balances, not bookings.
    int Summenzeilen = 0;
};

// The records of a separated text by RFC 4180: a field that begins with a quote runs to the
// closing quote, may hold separators and line breaks, and "" in it stands for one quote. CR,
// LF and CR LF end a record. Each record with the line it begins on.
struct tSatz {
    int Zeile = 0;
    QStringList Felder;
    // The record's last quoted field is never closed.
    bool Offen = false;
};
std::vector<tSatz> SaetzeTrennen(const QString& text, QChar trenner);

// Value conversions of the reader. Dates: DD.MM.YY, DD.MM.YYYY (also single-digit day and
// month), DDMM with the given year, DDMMYY, DDMMYYYY; two-digit years are 20YY. Amounts: German
// form with decimal comma and optional thousands dots, sign before or "-" after the number.
// Each returns false and sets the reason when the text is no such value.
bool DatumLesen(const QString& text, int jahrErgaenzung, QDate& datum, QString& grund);
bool BetragLesen(const QString& text, Betrag& betrag, QString& grund);

// Reads the file by the interface. The code page is decided by its bytes (byte-order mark,
// else UTF-8 when they are valid UTF-8, else Windows-1252). With a header, the header is the
// first record from UeberschriftZeile on that holds every needed column, so a preamble of
// varying length before it is skipped; data begins as many records after it as ErsteZeile
// lies after UeberschriftZeile. Without a separator the lines are fixed width, the columns
// follow each other with their Groesse. jahrErgaenzung is the year of dates without one.
tSpaltendatei SpaltenLesen(const tImportFormat& format,
                           const std::vector<tSchnittstellenSpalte>& spalten,
                           const QByteArray& bytes, int jahrErgaenzung);
