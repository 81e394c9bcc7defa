#pragma once

#include "Dtaus.h"
#include "OPListe.h"
#include "ZVModus.h"
#include "Zahlbanken.h"

#include <QDateTime>
#include <optional>

class TDataModule1;

// What the user chose for a payment run.
struct tZahllaufAuswahl {
    ZVModus Modus = ZVModus::Lieferantenueberweisungen;
    std::optional<tZahlbank> Zahlbank;
    QDate Ausfuehrung;
    bool Sammelbuchung = true;
    // The listed items in list order; the checked ones are paid.
    std::vector<tZVListeEintrag> Posten;
    // The folder for the files in place of the bank's; with neither the user is asked.
    QString Verzeichnis;
};

// One checked item with the payment data of its account.
struct tZVZahlung {
    tZVListeEintrag Posten;
    QString Empfaenger;
    QString Kundennummer;
    tBankverbindung Verbindung;
};

// One payment of the file: everything checked of one account.
struct tZVEmpfaenger {
    qint64 Konto = 0;
    Betrag Zahlbetrag;
    // The account holder when it differs, else the account's name.
    QString Name;
    tBankverbindung Verbindung;
    QString Mandatsreferenz;
    QDate MandatsunterschriftDatum;
    QString Verwendungszweck;
    QString SEPAVerwendungszweck;
    tErweiterungen Erweiterungen;
};

// What the window opens when a check's question was answered with Yes.
enum class ZahllaufFolge { Keine, SEPAUmstellung, ZahlbankBearbeiten, KontoBearbeiten };

// What a check before a run found. A warning lets the run go on when the user agrees; a refusal
// ends the checks.
enum class ZahllaufPruefcode {
    Ok,
    KeineZahlbank,
    SEPANichtUmgestellt,
    ZahlbankVerbindung,
    GlaeubigerIDFehlt,
    AusfuehrungVergangen,
    AusfuehrungVorEinzugstag,
    AusfuehrungZuFern,
    MonatAbgeschlossen,
    PostenAusgelassen,
    KeinPostenBezahlbar,
    MehrereSkontosaetze,
    Gesamtbetrag,
    Mandatsreferenz,
    Mandatsunterschrift,
    Kundennummer,
    Bankverbindung,
    Zahlbetrag,
    DTAUS,
};

// Where the user mends what a check found.
enum class ZahllaufFeld { Keines, Zahlbank, Ausfuehrung, Posten, Firmendaten, Konto };

struct tZahllaufBefund {
    ZahllaufPruefcode Code = ZahllaufPruefcode::Ok;
    ZahllaufFeld Feld = ZahllaufFeld::Keines;
    QString Text;
    // The account the finding names, 0 for none.
    qint64 Konto = 0;
};

struct tZahllaufPruefung {
    bool Ok = false;
    // The warnings in their order, a refusal last.
    std::vector<tZahllaufBefund> Befunde;
    // SEPA files after the conversion of the bank connections, DTAUS files before it.
    bool SEPA = false;
    ZahllaufFolge Folge = ZahllaufFolge::Keine;
    qint64 FolgeKonto = 0;
    std::vector<tZVZahlung> Zahlungen;
    std::vector<tZVEmpfaenger> Empfaenger;
    Betrag Summe;
};

// The checks before a run in their order, asking nothing: the warnings up to the first refusal
// and, without one, the payments and recipients of the file.
tZahllaufPruefung ZahlungsLaufBefunde(TDataModule1& dm, const tZahllaufAuswahl& a,
                                      const QDate& heute);

// Asks the findings in their order, for the window and the batch command alike: a warning is
// asked and decides whether the run goes on, a refusal is told, with the offer to mend it where
// the window can. Ok when the run may go on, else what the window opens.
void ZahlungsLaufNachfragen(tZahllaufPruefung& p);

// The checks and their questions; on success the payments and recipients of the file.
tZahllaufPruefung ZahlungsLaufPruefen(TDataModule1& dm, const tZahllaufAuswahl& a,
                                      const QDate& heute);

struct tZahllaufErgebnis {
    bool Ok = false;
    ZahllaufFolge Folge = ZahllaufFolge::Keine;
    qint64 FolgeKonto = 0;
    qint64 Sammler = 0;
    QString Datei;
    // Refused because an item changed since the list was read: the list wants reading again.
    bool ListeVeraltet = false;
    // The payments of the file and their sum (positive for transfers and debits alike).
    int Anzahl = 0;
    Betrag Summe;
};

// Writes the payment file and books the run as one step: the collective with its transfers, the
// payment and discount bookings through the clearing account and the open-item rows that close
// the items are written in one transaction; the file, written and synced under a temporary
// name before, gets its final name after the commit as a recorded step (Dateischritt), so a kill
// at any moment leaves either neither or both. On a failure neither file nor rows remain. An
// older file of the same name is kept under its name with business number, date and time
// appended.
tZahllaufErgebnis ZahlungsdateiErstellen(TDataModule1& dm, const tZahllaufAuswahl& a,
                                         const tZahllaufPruefung& p, const QDateTime& jetzt);

// "Zahlung starten": rights, company name and checks, the automatic backup, with nachfragen the
// question, then the run.
tZahllaufErgebnis ZahlungStarten(TDataModule1& dm, const tZahllaufAuswahl& a, bool nachfragen);

// "KN 4711 RN R100, R200" and the DTAUS purpose "KN 4711 RN R100 R200", whose numbers beyond 27
// characters go into one extension of type "02".
void VerwendungszweckErgaenzen(tZVEmpfaenger& r, const QString& kundennummer,
                               const QString& rechnungsnummer, bool neu);
