#pragma once

#include "Buchung.h"
#include "Erfassungstabellen.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class Datenbank;

// How often a template repeats (IntervallOption).
namespace Intervallart {
inline constexpr int Taeglich = 1;
inline constexpr int Woechentlich = 2;
inline constexpr int Monatlich = 3;
} // namespace Intervallart

// The date n intervals after d: days, weeks, or months keeping the day of month monatstag (0:
// d's own day), so a template started on the 31st falls on the last day of shorter months and
// returns to the 31st afterwards. Any other option counts days.
QDate NaechsterTermin(int option, int wert, const QDate& d, int monatstag = 0);

// Copies every template whose next date has come into the pool of due occurrences, one
// occurrence per interval up to heute in date order, and moves the template's date past heute.
// Occurrences before the start of recording are passed over. Templates with an unknown option
// or an interval below 1 are skipped and keep their date. Runs in one write transaction, so two
// workstations or two runs on one day never create an occurrence twice. Returns the number of
// occurrences created.
int WiederkehrendeErfassungenErzeugen(Datenbank& daten, const QDate& heute,
                                      const QDate& erfassungsBeginn);

// Due occurrences in the pool dated in that month (main rows).
int FaelligeWiederkehrendeAnzahl(Datenbank& daten, int monat, int jahr);

// Stores the booking just saved in Erfassungen (main row and split rows) as a template that
// first falls one interval after the booking, with the option, the interval and the payment
// terms. A payment settled against open items is stored as the user typed it: its main row
// alone, booked against the person account (personenkonto) instead of the clearing account,
// so each occurrence is settled against the items open at its time. Runs inside the caller's
// transaction. Returns the template's BuchungsID.
qint64 VorlageAusBuchungAnlegen(Datenbank& daten, qint64 buchungsId, int option, int wert,
                                const tZVDaten& zv, const QString& kuerzel,
                                std::optional<qint64> personenkonto = std::nullopt);

// What an edit of a template must keep or compare: its settings before the edit.
struct tVorlageVorher {
    QDate Startdatum;
    int Monatstag = 0;
    int BereichID = -1;
    qint64 Konto = 0;
    qint64 GKonto = 0;
    ::Betrag Betrag;
    QString Buchungstext;
};
std::optional<tVorlageVorher> VorlageVorherLesen(Datenbank& daten, qint64 buchungsId);

// Writes the repetition and the payment terms onto every row of a template saved from the entry
// mask's tab "Vorgabe": option 1 daily, 2 weekly, any other monthly. The day of month stays that
// of the earlier start date unless the start date changed.
void VorlageEinstellungenSchreiben(Datenbank& daten, qint64 buchungsId, int option, int wert,
                                   const tZVDaten& zv, const std::optional<tVorlageVorher>& vorher);

// The note after an edit that changed a template's amount: occurrences already due stay in the
// pool with the old amount, the new one applies from the next start date. Empty when the amount
// stayed.
QString VorlageBetragHinweis(Datenbank& daten, const tVorlageVorher& vorher, ::Betrag neu,
                             const QDate& start);

// One template or due occurrence as its list shows it (its main row).
struct tWiederkZeile {
    qint64 BuchungsID = -1;
    int BereichID = -1;
    QDate Belegdatum;
    qint64 Konto = 0;
    qint64 GKonto = 0;
    ::Betrag Betrag;
    QString Buchungsseite;
    QString Buchungstext;
    int IntervallOption = 0;
    int IntervallWert = 0;
    bool Aufgeteilt = false;
};

// The templates (Erfassungstabelle::Dauer) or the due occurrences (DauerPool), oldest first.
std::vector<tWiederkZeile> WiederkListeLaden(Datenbank& daten, Erfassungstabelle tabelle);

// Removes templates or occurrences with all their rows, in one transaction; no archive copy.
void WiederkLoeschen(Datenbank& daten, Erfassungstabelle tabelle,
                     const std::vector<qint64>& buchungsIds);
