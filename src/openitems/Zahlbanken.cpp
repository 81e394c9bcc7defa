/*
 * Loads the active bank areas that can pay or collect. Each comes with its bank connection from
 * the archive, today's balance and whether the options name it the standard bank. One of them can
 * also be found by area ID or by name.
 */
#include "Zahlbanken.h"

#include "Bankverbindungen.h"
#include "DataModule.h"
#include "Datenbank.h"
#include "Salden.h"
#include "Sitzung.h"

std::vector<tZahlbank> ZahlbankenLaden(TDataModule1& dm, const QDate& heute) {
    const tSitzung& s = Sitzung();
    std::vector<tZahlbank> banken;
    Abfrage q(dm.ADOConnection_Daten,
              QStringLiteral("SELECT BereichID, Konto, Bezeichnung, ZVVerzeichnis, SEPAFormat "
                             "FROM Buchungsbereiche WHERE Bereichsart=? AND Aktiv=1 ORDER BY "
                             "BereichID"),
              {Bereichsart::Bank});
    while (q.naechste()) {
        tZahlbank b;
        b.BereichID = int(q.ganzzahl(0));
        b.Konto = q.ganzzahl(1);
        b.Bezeichnung = q.text(2);
        b.ZVVerzeichnis = q.text(3).trimmed();
        b.SEPAFormat = SEPAFormatAusZahl(q.ganzzahl(4));
        BankverbindungLaden(dm.ADOConnection_Archiv, s.Kontenbereiche, s.MNr, b.Konto,
                            b.Verbindung);
        // The balance is computed from today to today, and its end balance is taken.
        b.Saldo = SaldoBerechnen(dm.ADOConnection_Daten, b.Konto, heute, heute).Endsaldo();
        b.Standard = b.BereichID == s.Optionen.StandardZahlbank;
        banken.push_back(std::move(b));
    }
    return banken;
}

// Every call loads all banks with their balances. An ID match wins over a name: the text "3" finds
// area 3 before a bank named "3".
std::optional<tZahlbank> ZahlbankSuchen(TDataModule1& dm, const QString& text, const QDate& heute) {
    bool zahl = false;
    // Text that is no integer leaves zahl false, so the ID loop matches nothing.
    const int id = text.trimmed().toInt(&zahl);
    const std::vector<tZahlbank> banken = ZahlbankenLaden(dm, heute);
    for (const tZahlbank& b : banken)
        if (zahl && b.BereichID == id)
            return b;
    // Names are compared with the trimmed text and without regard to case.
    for (const tZahlbank& b : banken)
        if (b.Bezeichnung.compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return b;
    return std::nullopt;
}
