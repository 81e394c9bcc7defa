#pragma once

#include "Konten.h"

#include <QDate>
#include <QString>
#include <optional>
#include <vector>

class TDataModule1;

// The fields of a customer or supplier the check can refuse.
enum class Kontofeld {
    Filialuebergreifend,
    Bankverbindungen,
    Mandatsreferenz,
    Mandatsdatum,
    PLZ,
    Kundennummer,
    Textschluessel,
    TextschluesselListe,
    SkontoSatz,
    Bezeichnung,
    EMail
};

// A refused field; Text is the message for the user, empty when marking the field says enough.
struct tKontofehler {
    Kontofeld Feld;
    QString Text;
};

// What the user typed for a customer or supplier, as the account dialog holds it.
struct tKontoEingabe {
    // The account with its typed texts; for a person Bezeichnung is built from the name parts.
    tKontoDaten Konto;
    bool Person = false;
    QString Mandatsdatum;
    QString SkontoSatz;
    // The first text key of a new account.
    QString Textschluessel;
    // The text keys an existing account has.
    int TextschluesselAnzahl = 0;
};

struct tKontoPruefung {
    std::vector<tKontofehler> Fehler;
    // The user stopped at a question; nothing is to be saved and nothing marked beyond Fehler.
    bool Abgebrochen = false;
    // The typed values, read once the check passed.
    double SkontoSatz = 0;
    QDate Mandatsdatum;

    bool ok() const { return Fehler.empty() && !Abgebrochen; }
};

// Whether the program pays or collects for the account: a supplier without direct debit, a
// customer with one.
bool ZahlungDurchProgramm(int kontoArt, bool bankeinzug);

// The rules a customer or supplier must meet before it is saved, in the order the user meets
// them. The two questions (a standard bank against the direct-debit setting, a discount above
// 5 %) go through the user-question seam; the refusals come back for the dialog to show.
tKontoPruefung KontoPruefen(TDataModule1& dm, const tKontoEingabe& eingabe);
