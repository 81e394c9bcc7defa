#pragma once

#include "Buchungsbereiche.h"
#include "Konten.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

class Datenbank;

// The set-up areas of the areas page (Aktiviert), by kind and account, with their start rows;
// only those the user may use (darfBereich).
std::vector<tBuchungsbereich> GeldkontenLaden(Datenbank& daten,
                                              const std::function<bool(int)>& darfBereich);

struct tZVBank {
    int BereichID = 0;
    QString Bezeichnung;
};
// The active bank areas a person account may name as its paying bank, in table order.
std::vector<tZVBank> ZVBankenLaden(Datenbank& daten);

// One row of the customer or supplier list as this business sees it: the account, its
// payment data (the defaults where the business has none) and its standard bank connection.
struct tPersonenkontoZeile {
    qint64 ID = 0;
    qint64 Konto = 0;
    QString Bezeichnung;
    QString Strasse;
    QString PLZ;
    QString Ort;
    QString Postfach;
    QString Telefonnummer;
    QString Faxnummer;
    QString eMailAdresse;
    bool Oeffentlich = true;
    bool OPOS = true;
    bool Bankeinzug = false;
    int Skontotage = 0;
    int Nettotage = 0;
    double Skontosatz = 0;
    QString Kundennummer;
    // The direct-debit mandate of a customer; invalid date when unset.
    QString Mandatsreferenz;
    QDate MandatsunterschriftDatum;
    QString Kontonummer;
    QString Bankleitzahl;
    QString IBAN;
    QString BIC;
    // Marked used, or booked or kept with open items in this business.
    bool Verwendet = false;
    bool Geprueft = false;
};

// The searchable columns of the list, one per column, in the list's column order.
enum class Suchfeld {
    Konto,
    Name,
    Strasse,
    PLZ,
    Ort,
    Postfach,
    Telefonnummer,
    Faxnummer,
    eMailAdresse,
    Filialuebergreifend,
    OPAnlage,
    Bankeinzug,
    Skontotage,
    Nettotage,
    Skontosatz,
    Kundennummer,
    Kontonummer,
    Bankleitzahl,
    IBAN,
    BIC,
    Verwendet,
    Geprueft
};
// "Konto", "Firma/Person", "Straße", ...: the captions of the list's columns.
const QStringList& SuchfeldNamen();

// What a field holds decides how it is searched.
enum class Suchtyp { Text, Ganzzahl, Kommazahl, JaNein };
Suchtyp SuchtypVon(Suchfeld f);

enum class Suchart { Entspricht, Enthaelt, BeginntMit, VonBis };
// The kinds offered for a field in their order: text "enthält", "beginnt mit"; whole numbers
// "entspricht", "beginnt mit", "von - bis"; decimals "entspricht", "von - bis"; none for yes/no.
std::vector<Suchart> SuchartenVon(Suchfeld f);
QString SuchartName(Suchart a);

struct tPersonenkontoSuche {
    Suchfeld Feld = Suchfeld::Name;
    Suchart Art = Suchart::Enthaelt;
    QString Text;
    // The upper end of "von - bis".
    QString Bis;
    // The value a yes/no field must have.
    bool Ja = true;
};

struct tPersonenkontenFilter {
    std::optional<tPersonenkontoSuche> Suche;
    bool NurVerwendete = false;
};

// The visible accounts of the number range with this business's payment data and standard
// bank connection, by name; "used" is read from this business's bookings and open items. The
// typed text is taken literally ("%" and "_" too); a number field searched with text that is no
// number finds nothing.
std::vector<tPersonenkontoZeile> PersonenkontenLaden(Datenbank& archiv, Datenbank& daten,
                                                     const QString& mnr, int kontoArt, qint64 von,
                                                     qint64 bis,
                                                     const tPersonenkontenFilter& filter);

// The ledger accounts, within the range when one is given, filtered by a term that the name
// contains or, when it is all digits, that equals the account number.
std::vector<tSachkonto> SachkontenLaden(Datenbank& archiv,
                                        const std::optional<tKontenGrenzen>& bereich,
                                        const QString& suchbegriff);

// The name of another account of the kind's range to which this business gave the customer
// number already; empty when there is none.
QString KundennummerVergebenAn(Datenbank& archiv, const QString& mnr, int kontoArt,
                               const QString& kundennummer, qint64 eigenesKonto);

// A skonto rate as typed: whole percent without a decimal separator ("2" is 2 %), else at
// most two decimals after "," or "."; empty text is 0. nullopt for anything else.
std::optional<double> SkontoSatzAusText(const QString& text);
