#pragma once

#include "Betrag.h"
#include "Sichtbarkeit.h"
#include "ZVModus.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Datenbank;
class TDataModule1;

// One listed open item with the user's discount and the amount to pay now.
struct tZVListeEintrag {
    // Highest booking behind the item, and the booking of its first row (the invoice).
    qint64 BuchungsID = -1;
    qint64 ErsteBuchungsID = -1;
    qint64 Konto = 0;
    QString Bezeichnung;
    QString Rechnungsnummer;
    Betrag Rechnungsbetrag;
    Betrag zuzahlen;
    double origSkontoProzent = 0;
    Betrag origSkonto;
    double SkontoProzent = 0;
    Betrag Skonto;
    Betrag Zahlbetrag;
    Betrag Summe;
    QDate Belegdatum;
    QDate Faellig;
    // The item's discount date; SkontoBis only while the discount is offered.
    QDate Skontodatum;
    QDate SkontoBis;
    bool Bankeinzug = false;
    bool MehrereSkontosaetze = false;
    bool MinGeloescht = false;
    bool MaxGeloescht = false;
    bool Haken = false;
};

// The sort box's orders.
namespace ZVSortierung {
inline constexpr int SkontoBisFaelligkeit = 0;
inline constexpr int Belegdatum = 1;
inline constexpr int Faelligkeit = 2;
inline constexpr int KontoBelegdatumRechnung = 3;
} // namespace ZVSortierung

struct tOPFilter {
    int KontoArt = 0;
    bool BEJa = true;
    bool BENein = true;
    bool PosBetraege = true;
    bool NegBetraege = true;
    // One account with its central-settlement partners; 0 for all of the kind.
    qint64 Konto = 0;
    QString Rechnungsnummer;
    std::optional<QDate> FaelligBis;
    bool Ausgeglichene = false;
    bool Geloeschte = false;
    int Sortierung = ZVSortierung::KontoBelegdatumRechnung;
    // Whose rules decide which items show; without, the logged-in user's.
    std::optional<tSichtbarkeit> Sichtbarkeit;
};

// The discount still to offer on an item when part of it was already taken with an earlier
// payment: never more than the item's discount, never of the other sign.
Betrag SkontoRest(Betrag skonto, Betrag gezogen);

// The filter a mode of the list starts with: the kind, the direct-debit and balance choices.
tOPFilter ModusFilter(const tZVModusDaten& modus);

// The items of the filter with their terms from the first row, in the chosen order; the
// discount is not yet offered (SkontoVorschlagen). Items of accounts the business does not
// see are left out, and so are items with a booking behind them the user may not see.
std::vector<tZVListeEintrag> OffenePostenLaden(TDataModule1& dm, const tOPFilter& filter);

// The account the list's account field names: a number ("90001" or "90001 - Name"), or the name
// of a text key whose account is of the kind shown (customers, or suppliers of both kinds).
std::optional<qint64> OPKontoDerEingabe(TDataModule1& dm, const QString& eingabe, bool kunden);

// The heading of a list: the list of one central settler also holds its partners' items, and
// says so ("OP-Liste (Lieferanten): Konto 90001 mit seinen Zentralregulierungspartnern 90002,
// 90003"); otherwise the list's own heading.
QString OPListenUeberschrift(Datenbank& daten, const QString& liste, qint64 konto);

// An item of the open-item list by its account and invoice number.
struct tOPSchluessel {
    qint64 Konto = 0;
    QString Rechnungsnummer;
};

// The highest receipt number of the bookings behind each item, in the order of the items; read
// apart from the list, for the rows the user gets to see, a hundred items a query.
std::vector<QString> OPBelegnummern(Datenbank& daten, const std::vector<tOPSchluessel>& posten);

// One row of an item's detail list.
struct tOPEinzelposten {
    qint64 ID = 0;
    QString Rechnungsnummer;
    QString Belegnummer;
    QDate Belegdatum;
    QDate Faellig;
    Betrag RechBetrag;
    Betrag ZahlBetrag;
    QDate Skontodatum;
    double SkontoSatz = 0;
    Betrag Skonto;
    QString Bemerkung;
    bool Geloescht = false;
};
std::vector<tOPEinzelposten> EinzelPostenLaden(Datenbank& daten, qint64 konto,
                                               const QString& rechnungsnummer);
