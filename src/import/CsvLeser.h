#pragma once

#include "ImportLeser.h"
#include "Spaltenleser.h"

// The reader of column interfaces (bank CSV exports, cash books of merchandise systems): the
// column reader's rows as transactions per bank connection, staged in Erfassungen_CSV and moved
// from there into the pool.
//
// The staging columns of SchnittstellenSpalten.ImportSpalte give each column its role:
// Belegdatum; Betrag (signed: + receipt, - payment) or BetragSoll and BetragHaben (debit and
// credit in two columns, either sign); mt940_Saldo, mt940_Empfaenger, mt940_Verwendung (several
// columns are joined), mt940_Buchungstext, mt940_Kontonummer, mt940_Bankleitzahl;
// Zahlungspflichtiger (the payer, the other party of a receipt where a bank names payer and
// payee in two columns); Auftragskonto (the file's own account, else an IBAN in the preamble);
// Buchungstext, Belegnummer, Rechnungsnummer, Steuer, Konto, GKonto for cash books; Status (a
// row the bank marks "vorgemerkt" is not booked yet and makes the file faulty).

// The column definitions of an interface in the order of their numbers.
std::vector<tSchnittstellenSpalte> SchnittstellenSpaltenLaden(Datenbank& stamm, int schnittstelle);

class tCsvLeser final : public tImportLeser {
public:
    tCsvLeser(tImportFormat format, std::vector<tSchnittstellenSpalte> spalten);

    // Dates without a year get the current one.
    bool lesen(const QString& pfad) override;
    // False when the interface cannot read the bytes at all (lesefehler() says why).
    bool lesenAus(const QByteArray& bytes, int jahrErgaenzung);
    QStringList lesefehler() const override;
    QStringList saldenpruefung(const tKontoKennung&) const override { return {}; }
    tImportTestErgebnisListe testergebnis(int monat, int jahr) const override;
    std::vector<tPoolzeile> poolzeilen(const tKontoKennung& konto, int monat, int jahr,
                                       Erfassungstext wahl) const override;
    int fehlerhafteSaetze() const override;
    // Cash books: the accounts must lie in the area kind's ranges and not both be cash or bank
    // accounts; in a cash box no other cash box's account may appear.
    QStringList unpassendeSaetze(TDataModule1& dm, const tBuchungsbereich& bereich,
                                 const tKontoKennung& konto, int monat, int jahr) const override;
    // Refuses a file with faulty rows; otherwise stages the rows of the month for the user in
    // one transaction and moves them into the pool in another.
    std::optional<int> importieren(Datenbank& daten, const tKontoKennung& konto,
                                   const tImportZiel& ziel, Erfassungstext wahl,
                                   const tImportDatei& datei, bool erneut) const override;

    const tSpaltendatei& inhalt() const { return datei; }

private:
    struct tUmsatz {
        // The line of the file it begins on.
        int DateiZeile = 0;
        tKontoKennung Konto;
        tPoolzeile Zeile;
        // The signed amount (+ receipt).
        ::Betrag Betrag;
        QString Buchungstext;
    };

    tImportFormat format;
    std::vector<tSchnittstellenSpalte> spalten;
    tSpaltendatei datei;
    std::vector<tUmsatz> umsaetze;
    QStringList fehler;
    // The staging column of each column of the file, upper-cased.
    QStringList rollen;
    // Cash books name their booking text, accounts and the like in columns of their own.
    bool mitBuchungstext = false;
    bool mitKonto = false;
    bool mitGKonto = false;

    // The account column read last with what it gave: a file names the same account in
    // every row.
    struct tAuftragskonto {
        QString Text;
        tKontoKennung Konto;
    };

    tUmsatz umsatz(const tSpaltenzeile& z, const tKontoKennung& vorspann, tAuftragskonto& zuletzt,
                   QStringList& gruende) const;
};

// The rows of the user in the staging table, replaced by these in one transaction.
void CsvBereitstellen(Datenbank& daten, qint64 benutzer, int bereich,
                      const std::vector<tPoolzeile>& zeilen);
// Copies the user's staged rows of the area and month into the pool in one statement, in their
// staging order with IDs from ersteId on, each its own booking, as ImportPoolSchreiben writes
// pool rows: a counter account in the cash box range, and then an own account outside the
// ledger range, trade places with the side flipped. Returns the number of rows copied.
int CsvBereitgestellteVerschieben(Datenbank& daten, qint64 benutzer, const tImportZiel& ziel,
                                  qint64 ersteId, const QDateTime& jetzt);

// The interface to propose for a file: of those whose needed columns the file's header holds
// (an MT940 interface for a statement file), the one with the most needed columns, of equal
// ones the one whose first header names the file has, then the first by ID: the most specific
// layout wins. -1 when none fits.
int SchnittstelleVorschlagen(Datenbank& stamm, const std::vector<tImportFormat>& formate,
                             const QByteArray& anfang);
// The first bytes of a file the proposal looks at.
QByteArray DateianfangLesen(const QString& pfad);
