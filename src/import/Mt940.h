#pragma once

#include "Betrag.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>
#include <vector>

// The statements of an MT940 file as values: no database, no dialog. The reader is lenient
// with what real bank files do (CR LF or LF, a missing entry date, letters in the type code,
// long or continued references, IBANs in :25:, unstructured :86: texts) and never silently
// wrong: a transaction it cannot read, and any line that belongs to no field it knows, is
// reported with its line and reason; such a transaction is not returned.

// One subfield of :86:, its two-digit key ("00", "20", "32") and its text.
struct tMehrzweckfeld {
    QString FS;
    QString sText;
};

// One transaction (:61: with its :86:).
struct tEinzelUmsatz {
    int Zeile = 0;
    QDate ValutaDatum;
    QDate BuchungsDatum;
    // The debit/credit mark as in the file: "C", "D", "RC" or "RD".
    QString Buchungsseite;
    ::Betrag Betrag;
    // The transaction type ("NTRF", "FCHG"), the customer's and the bank's reference and the
    // supplementary details of :61:.
    QString Buchungsschluessel;
    QString Kundenreferenz;
    QString Bankreferenz;
    QString Zusatz;
    // The three-digit business transaction code of a structured :86:, empty otherwise.
    QString Geschaeftsvorfall;
    std::vector<tMehrzweckfeld> Mehrzweckfelder;

    // Credits ("C", "RD") add to the balance, debits ("D", "RC") take from it: a reversal
    // undoes its original's side.
    bool Gutschrift() const;
    // The amount as it moves the balance.
    ::Betrag Wirkung() const;
    // "E" for credits, "A" for debits.
    QString Seite() const;
};

// A balance line (:60F:, :62F:).
struct tAuszugsSaldo {
    QDate Datum;
    QString Waehrung;
    ::Betrag Betrag;
};

// The account of a statement or of an area: bank code and account number, or an IBAN. German
// IBANs also give bank code and account number.
struct tKontoKennung {
    QString Bankleitzahl;
    QString Kontonummer;
    QString IBAN;

    // "37040044 / 0532013000" or the IBAN.
    QString Text() const;
};

// Two accounts are the same when their IBANs agree, or their bank codes and account numbers
// agree once leading zeros and blanks are set aside; an empty account number matches nothing.
bool BankverbindungenGleich(const tKontoKennung& a, const tKontoKennung& b);

// The account identification of :25: ("37040044/0532013000", "DE89370400440532013000",
// "COBADEFFXXX/DE89...", "12345678/0001234567EUR").
tKontoKennung KontoKennungLesen(const QString& text);

// One statement (:20: to the next :20:).
struct tImportSatz {
    int Zeile = 0;
    QString Referenz;
    tKontoKennung Konto;
    QString Auszugsnummer;
    QString Blattnummer;
    std::optional<tAuszugsSaldo> Anfangssaldo;
    std::optional<tAuszugsSaldo> Endsaldo;
    std::vector<tEinzelUmsatz> EinzelUmsaetze;
};

struct tLeseFehler {
    int Zeile = 0;
    QString Grund;
};

struct tMt940Ergebnis {
    std::vector<tImportSatz> Auszuege;
    std::vector<tLeseFehler> Fehler;
};

tMt940Ergebnis Mt940Lesen(const QByteArray& datei);

// The text of the last subfield with this key, or empty.
QString MehrzweckfeldHolen(const tEinzelUmsatz& u, const QString& fs);
// The other party's name: subfields 32 and 33.
QString Empfaenger(const tEinzelUmsatz& u);
// The purpose lines, subfields 20 to 29 and 60 to 63 in this order, the empty ones left out.
std::vector<QString> Verwendungszeilen(const tEinzelUmsatz& u);
// The SEPA fields of the purpose (EREF+, KREF+, MREF+, CRED+, SVWZ+, ABWA+, ...) in their
// order, read from the purpose lines joined without a break, since banks cut them anywhere.
// Empty when the purpose holds none.
std::vector<std::pair<QString, QString>> SepaFelder(const tEinzelUmsatz& u);
// The purpose as one line: the SEPA purpose (SVWZ+) when there is one, otherwise the purpose
// lines joined by blanks.
QString Verwendungszweck(const tEinzelUmsatz& u);
