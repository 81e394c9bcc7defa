#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Datenbank;
struct TSEPAInfo;

// The one-time move of an area from account number and bank code to IBAN and BIC.

// The choice of the assistant for empty mandate references, stored as MandatsreferenzAuswahl.
namespace MandatsreferenzAuswahl {
inline constexpr int Kundennummer = 0;
inline constexpr int Kundenname = 1;
} // namespace MandatsreferenzAuswahl

struct tSEPAUmstellungAuftrag {
    int MandatsreferenzAuswahl = MandatsreferenzAuswahl::Kundennummer;
    QString BenutzerName;
    int UserStatus = 2;
    // The businesses of the area (their MNr); each customer gets payment data in each.
    QStringList Betriebe;
};

// A bank connection as the protocol lists it.
struct tSEPABankverbindung {
    QString MNr;
    qint64 Konto = 0;
    QString Bezeichnung;
    QString IBAN;
    QString BIC;
    QString Kontonummer;
    QString Bankleitzahl;
    // Why it was not converted; empty for converted ones.
    QString Grund;
};

// A customer whose customer number could not become the mandate reference.
struct tSEPAKundeOhneMandat {
    QString MNr;
    qint64 Konto = 0;
    QString Bezeichnung;
    QString Kundennummer;
};

struct tSEPAProtokoll {
    // Supplier and customer connections with an IBAN, by account.
    std::vector<tSEPABankverbindung> Umgewandelt;
    // Unconfirmed connections without an IBAN that could not be derived.
    std::vector<tSEPABankverbindung> NichtUmgewandelt;
    std::vector<tSEPAKundeOhneMandat> KundenOhneMandatsreferenz;
    // The mandate signature date entered for customers that had none, and how many they are.
    QDate Mandatsunterschriftdatum;
    int MandatsdatumEingetragen = 0;
    // Rows the database refused; everything else was converted.
    QStringList Fehler;
};

// Users with status 2 or higher may not convert; they get the message. True for the others.
bool SEPAUmstellungErlaubt(int userStatus);

// Converts in one transaction: derives IBAN and BIC where an unconfirmed connection has no IBAN
// (an IBAN already there, typed or foreign, stays as it is, and confirmed connections are never
// touched), gives every customer payment data with open items in every business, fills empty
// mandate references by the choice (a customer number only when it is a valid mandate
// reference) and missing mandate signature dates with today, rebuilds SEPAInfoKonten and
// records the conversion in SEPAInfo and in info. A row the database refuses is listed in the
// protocol and the rest goes on. Nothing when the user may not convert or the transaction
// fails (then nothing changed and the user was told).
std::optional<tSEPAProtokoll> SEPAUmstellen(Datenbank& archiv, Datenbank& stamm,
                                            const tSEPAUmstellungAuftrag& auftrag, TSEPAInfo& info);

// The connections the last conversion could not convert (table SEPAInfoKonten), by account.
std::vector<tSEPABankverbindung> SEPAInfoKontenLaden(Datenbank& archiv);
