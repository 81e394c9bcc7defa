/*
 * Proposes which open items a payment run pays. ZahllaufPostenLaden loads the mode's items, can
 * drop those of accounts tied to another paying bank, and offers each item's discount;
 * ZahlungenVorschlagen then checks items by due or discount date and by account totals. Direct
 * debits mirror every sign, so the same rules serve amounts customers owe.
 */
#include "Zahlungsvorschlag.h"

#include "Bankgeschaeftstage.h"
#include "DataModule.h"
#include "Datenbank.h"
#include "Sitzung.h"
#include "ZVBetraege.h"

#include <unordered_map>

bool IstLastschriftlauf(ZVModus modus) {
    return modus == ZVModus::Kundenlastschriften;
}

bool IstKundenlauf(ZVModus modus) {
    return modus == ZVModus::Kundenlastschriften || modus == ZVModus::Kundenrueckzahlungen;
}

QDate AusfuehrungVorschlagen(ZVModus modus, const QDate& heute) {
    return IstLastschriftlauf(modus) ? FruehesterEinzugstag(heute) : heute;
}

QString RechnungsnummerOhneSuffix(const QString& rechnungsnummer) {
    const qsizetype n = rechnungsnummer.size();
    // For "R100#02", n is 7 and position 4 holds "#", so "R100" is returned; names shorter than 3
    // characters are returned unchanged.
    if (n >= 3 && rechnungsnummer.at(n - 3) == u'#')
        return rechnungsnummer.left(n - 3);
    return rechnungsnummer;
}

Betrag AusgewaehlterZahlbetrag(const std::vector<tZVListeEintrag>& liste, qint64 konto) {
    Betrag summe;
    for (const tZVListeEintrag& e : liste)
        if (e.Haken && e.Konto == konto)
            summe += e.Zahlbetrag;
    return summe;
}

void ZahlungenVorschlagen(std::vector<tZVListeEintrag>& liste, ZVModus modus,
                          const QDate& faelligBis, const QDate& skontoBis,
                          const std::vector<bool>& behalten) {
    // Direct debits look at the customers' side of the balance: everything mirrored.
    const int r = IstLastschriftlauf(modus) ? -1 : 1;
    const auto bleibt = [&behalten](size_t i) {
        return i < behalten.size() && behalten[i];
    };
    // Totals over all items, kept ones included; an account is paid only when its total points in
    // the run's direction.
    std::unordered_map<qint64, qint64> kontosumme;
    for (const tZVListeEintrag& e : liste)
        kontosumme[e.Konto] += e.zuzahlen.cent();
    const auto faellig = [&](const tZVListeEintrag& e) {
        return (faelligBis.isValid() && e.Faellig.isValid() && faelligBis >= e.Faellig) ||
               (skontoBis.isValid() && e.Skontodatum.isValid() && skontoBis >= e.Skontodatum &&
                !e.Skonto.istNull());
    };
    for (size_t i = 0; i < liste.size(); ++i) {
        tZVListeEintrag& e = liste[i];
        if (bleibt(i))
            continue;
        // First pass: a due item that is not a credit, on an account owed in total.
        e.Haken = faellig(e) && r * e.zuzahlen.cent() >= 0 && r * kontosumme[e.Konto] > 0;
    }
    // What is checked per account so far; credits are added while the account stays owed.
    std::unordered_map<qint64, qint64> ausgewaehlt;
    for (const tZVListeEintrag& e : liste)
        if (e.Haken)
            ausgewaehlt[e.Konto] += e.Zahlbetrag.cent();
    // Second pass adds credits in list order while the checked sum stays positive: checked 100
    // with credits -30 then -80 gives 70, so the first is checked; the second would give -10 and
    // stays unchecked.
    for (size_t i = 0; i < liste.size(); ++i) {
        tZVListeEintrag& e = liste[i];
        if (bleibt(i) || r * e.zuzahlen.cent() >= 0)
            continue;
        qint64& s = ausgewaehlt[e.Konto];
        if (r * (s + e.Zahlbetrag.cent()) > 0 && r * kontosumme[e.Konto] > 0) {
            e.Haken = true;
            s += e.Zahlbetrag.cent();
        }
    }
}

void NichtZugeordneteEntfernen(TDataModule1& dm, std::vector<tZVListeEintrag>& liste,
                               int zahlbankId) {
    std::unordered_map<qint64, qint64> zahlbank;
    Abfrage q(dm.ADOConnection_Archiv,
              QStringLiteral("SELECT Konto, ZVBank FROM KontoZVDaten WHERE MNr=?"),
              {Sitzung().MNr});
    while (q.naechste())
        zahlbank[q.ganzzahl(0)] = q.ganzzahl(1);
    std::erase_if(liste, [&](const tZVListeEintrag& e) {
        const auto z = zahlbank.find(e.Konto);
        // Accounts without payment data, or with paying bank 0, stay in the list.
        return z != zahlbank.end() && z->second > 0 && z->second != zahlbankId;
    });
}

std::vector<tZVListeEintrag> ZahllaufPostenLaden(TDataModule1& dm, ZVModus modus, int zahlbankId,
                                                 bool nurZugeordnete, const QDate& heute) {
    std::vector<tZVListeEintrag> liste = OffenePostenLaden(dm, ModusFilter(ZVModusDaten(modus)));
    if (nurZugeordnete)
        NichtZugeordneteEntfernen(dm, liste, zahlbankId);
    for (tZVListeEintrag& e : liste)
        SkontoVorschlagen(e, Sitzung().Optionen.WannSkontoZiehen, false, heute);
    return liste;
}
