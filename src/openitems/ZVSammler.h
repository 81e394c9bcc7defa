#pragma once

#include "Betrag.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class Datenbank;
struct tSichtbarkeit;

// A payment collective ("Sammler"): one payment run with the sum of its transfer lines.
struct tZVSammler {
    qint64 ID = 0;
    QDate ErstelltAm;
    QString BereichsBezeichnung;
    QString ErstellerBankleitzahl;
    QString ErstellerKontonummer;
    QString ErstellerIBAN;
    QString AusgefuehrtVon;
    // 0 not yet posted, -1 removed from the posting list, else the booking that posted it.
    qint64 BuchungID = 0;
    Betrag Summe;
    // Set when the run was reversed; it is then off the posting list.
    QDate StorniertAm;
};

// Direct debits collect money: their collective's sum is below 0. A sum of exactly 0 counts as
// direct debits too, as its printout is headed.
bool IstLastschriftSammler(Betrag summe);

// The collectives, newest first; without alleAnzeigen only those not yet posted.
std::vector<tZVSammler> ZVSammlerLaden(Datenbank& daten, bool alleAnzeigen);

// The collective's payment files that exist, SEPA first, then DTAUS: each file name in its
// folder, a relative folder below the business's directory. Empty without such a file.
QStringList SammlerZahlungsdateien(Datenbank& daten, qint64 sammlerId);

// One transfer line of a collective. Summe is the total of its recipient group on the group's
// last line and 0 on the others.
struct tZVUeberweisung {
    qint64 AutoID = 0;
    qint64 Konto = 0;
    QString Empfaenger;
    QString Rechnungsnummer;
    // The date of the invoice booking the line paid; invalid when none is linked.
    QDate RechnungsDatum;
    QString Kundennummer;
    Betrag ZahlBetrag;
    QString Bankleitzahl;
    QString Kontonummer;
    QString IBAN;
    Betrag Summe;
    bool LetzteDerGruppe = false;
};

// Recomputes the group totals (Summe) of the collective's lines and returns the lines in the
// order of their groups. A group is one paid account: two accounts of the same name stay apart.
std::vector<tZVUeberweisung> ZVSummenBilden(Datenbank& daten, qint64 sammlerId);

// Whether the user may see the collective: administrators always; others only when every
// booking behind its lines is visible to them, or, with no booking linked, when they may see
// both private and personnel accounts.
bool SammlerSichtbar(Datenbank& daten, const tSichtbarkeit& s, qint64 sammlerId);

// The collective the booking posted, -1 when none or no such booking.
qint64 ZVAusdruckDerBuchung(Datenbank& daten, qint64 buchungsId);

// Takes a collective not yet posted off the posting list; the overview still shows it.
void SammlerEntfernen(Datenbank& daten, qint64 sammlerId);

// The check of "verbuchen": the message to show, empty when the chosen collective may be posted.
// With a given amount the collective's sum must be that amount negated, to the cent.
QString SammlerWahlPruefen(const tZVSammler* auswahl, std::optional<Betrag> bestimmterBetrag);

// The posting dialog's caption.
QString SammlerVerbuchungTitel(std::optional<Betrag> bestimmterBetrag);
