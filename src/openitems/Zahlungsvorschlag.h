#pragma once

#include "OPListe.h"
#include "ZVModus.h"

class TDataModule1;

// Direct debits collect what customers owe: their amounts to pay are negative. Transfers
// (suppliers, customer refunds) pay positive amounts.
bool IstLastschriftlauf(ZVModus modus);
// Customer runs need the creditor identifier and mandates.
bool IstKundenlauf(ZVModus modus);

// "Ausführen am" as proposed: transfers today, direct debits on the earliest day a core debit
// handed over today can be collected.
QDate AusfuehrungVorschlagen(ZVModus modus, const QDate& heute);

// An instalment's number without its suffix: "R100#02" gives "R100".
QString RechnungsnummerOhneSuffix(const QString& rechnungsnummer);

// Sum of the amounts to pay of the account's checked items.
Betrag AusgewaehlterZahlbetrag(const std::vector<tZVListeEintrag>& liste, qint64 konto);

// Checks the items to pay: first every due item whose account owes (or is owed) in the run's
// direction, then the credits that can be set off against what is already checked. An item is
// due when its due date is at most faelligBis, or its discount date at most skontoBis with a
// discount. Items marked in behalten keep their check and are skipped.
void ZahlungenVorschlagen(std::vector<tZVListeEintrag>& liste, ZVModus modus,
                          const QDate& faelligBis, const QDate& skontoBis,
                          const std::vector<bool>& behalten = {});

// Drops the items of accounts whose payment data name another paying bank.
void NichtZugeordneteEntfernen(TDataModule1& dm, std::vector<tZVListeEintrag>& liste,
                               int zahlbankId);

// The items of the run's mode with their discount offered; with nurZugeordnete only those of
// accounts without a fixed paying bank or with this one.
std::vector<tZVListeEintrag> ZahllaufPostenLaden(TDataModule1& dm, ZVModus modus, int zahlbankId,
                                                 bool nurZugeordnete, const QDate& heute);
