/*
 * Builds the printable bank collector list of one payment collective. The group totals are
 * recalculated before the header row is read, and the header then supplies the bank, the dates and
 * the creator. A report frame is created, one row is added per transfer, and a closing total is
 * appended before page breaks are inserted.
 */
#include "Bankensammlerbericht.h"

#include "Bankverbindungen.h"
#include "DataModule.h"
#include "Datum.h"
#include "Sitzung.h"
#include "ZVSammler.h"

std::optional<tBericht> BankensammlerDrucken(TDataModule1& dm, qint64 sammlerId) {
    // Called before the query, so the rows and their group totals are current when the report
    // reads them.
    const std::vector<tZVUeberweisung> zeilen = ZVSummenBilden(dm.ADOConnection_Daten, sammlerId);
    Abfrage q(dm.ADOConnection_Daten,
              QStringLiteral("SELECT s.BereichsBezeichnung, s.AusfuehrungsDatum, "
                             "(SELECT coalesce(sum(u.ZahlBetrag), 0) FROM ZVUeberweisungen u WHERE "
                             "u.ID = s.ID), s.AusgefuehrtVon, s.ErstelltAm, "
                             "s.ErstellerBankleitzahl, s.ErstellerKontonummer FROM "
                             "ZVBegleitschreiben s WHERE s.ID = ?"),
              {sammlerId});
    // Without a ZVBegleitschreiben row for the ID there is no report.
    if (!q.naechste())
        return std::nullopt;
    const QString bankleitzahl = q.text(5);
    const QString kontonummer = q.text(6);
    // The stored area name is preferred; only an empty one falls back to looking up the bank by
    // its sort code and account.
    QString bank = q.text(0);
    if (bank.isEmpty())
        bank = ZahlbankBezeichnung(dm, Sitzung().MNr, bankleitzahl, kontonummer);
    // A positive sum of the collective's ZahlBetrag names it as payments; a sum of zero or less
    // names it as direct debits.
    const bool zahlungen = q.betrag(2).cent() > 0;
    const QString erstellt =
        QStringLiteral("Ausdruck für die %1 vom %2")
            .arg(zahlungen ? QStringLiteral("Zahlungen") : QStringLiteral("Bankeinzüge"),
                 DatumText(q.datum(4)));

    tBericht b;
    b.Rahmen = BerichtsrahmenDerSitzung(QStringLiteral("Sammler # %1").arg(sammlerId), {erstellt});
    b.Querformat = true;
    b.Kopfzeilen
        << QStringLiteral("Ausgeführt von: %1").arg(q.text(3))
        << QStringLiteral("Sammler wird ausgeführt am: %1").arg(DatumText(q.datum(1))) << bank
        << QStringLiteral("Bankleitzahl: %1    Kontonummer: %2").arg(bankleitzahl, kontonummer);
    b.Spalten = {{QStringLiteral("Empfänger"), 3.2},    {QStringLiteral("Rechnungsnummer"), 1.6},
                 {QStringLiteral("Kundennummer"), 1.4}, {QStringLiteral("Zahlbetrag"), 1.2, true},
                 {QStringLiteral("Bankleitzahl"), 1.2}, {QStringLiteral("Kontonummer"), 1.6},
                 {QStringLiteral("Summe"), 1.2, true}};
    Betrag gesamt;
    for (const tZVUeberweisung& u : zeilen) {
        gesamt += u.ZahlBetrag;
        // A row without an account number shows its IBAN instead. The group total appears only on
        // the group's last row, so each total is printed once.
        b.Zeilen.push_back({{{u.Empfaenger},
                             {u.Rechnungsnummer},
                             {u.Kundennummer},
                             {BetragText(u.ZahlBetrag)},
                             {u.Bankleitzahl},
                             {u.Kontonummer.isEmpty() ? u.IBAN : u.Kontonummer},
                             {u.LetzteDerGruppe ? BetragText(u.Summe) : QString()}}});
    }
    // gesamt adds up the rows from ZVSummenBilden, not the subquery sum used for the title.
    b.Zeilen.push_back({{{QStringLiteral("Summe"), false, 3}, {BetragText(gesamt)}},
                        Zeilenstil::Fett | Zeilenstil::Linie});
    SeitenUmbrechen(b);
    return b;
}
