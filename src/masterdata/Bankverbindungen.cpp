/*
 * Reads the bank connections of accounts from the archive database and looks up banks in the bank
 * directory. A ledger account uses its connection with the lowest ID; any other account uses the
 * connection KontoZVDaten names as its standard. This works for one account or, in bulk, with
 * person accounts queried in blocks. Bank codes are matched as numbers in the directory, but as
 * text without leading zeros when finding the paying bank area.
 */
#include "Bankverbindungen.h"

#include "DataModule.h"
#include "Datenbank.h"
#include "Konten.h"
#include "Text.h"

namespace {

// Yields a number only when the trimmed text is all digits and at most 18 long, so toLongLong
// cannot overflow: 18 digits stay below the qint64 maximum of about 9.2 × 10^18.
std::optional<qint64> blzZahl(const QString& bankleitzahl) {
    const QString t = bankleitzahl.trimmed();
    if (!NurZiffern(t) || t.size() > 18)
        return std::nullopt;
    return t.toLongLong();
}

// Strips every leading zero; for example, "0012345" becomes "12345", and a text of only zeros
// becomes empty.
QString ohneFuehrendeNullen(const QString& text) {
    QString t = Trimmen(text, 4);
    while (t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    return t;
}

tBankverbindung verbindungAusZeile(const Abfrage& a) {
    tBankverbindung v;
    v.IBAN = a.text("IBAN").trimmed();
    v.Geprueft = a.wahr("Geprueft");
    v.AbweichenderKontoinhaber = a.text("AbweichenderKontoinhaber").trimmed();
    v.Kontonummer = a.text("Kontonummer").trimmed();
    v.Bankleitzahl = a.text("Bankleitzahl").trimmed();
    v.BIC = a.text("BIC").trimmed();
    return v;
}

} // namespace

bool BankverbindungLaden(Datenbank& archiv, const std::vector<tKontenbereich>& bereiche,
                         const QString& mnr, qint64 konto, tBankverbindung& v) {
    // Reset first, so that a miss leaves an empty connection and the function returns false.
    v = tBankverbindung();
    const bool sachkonto = KontoImKontenbereich(bereiche, konto, Kontenbereich::Sachkonten);
    Abfrage a(archiv, sachkonto
                          ? QStringLiteral("SELECT * FROM KontoBankverbindungen WHERE MNr=? AND "
                                           "Konto=? ORDER BY ID LIMIT 1")
                          : QStringLiteral("SELECT * FROM KontoBankverbindungen WHERE MNr=? AND "
                                           "Konto=? AND ID=(SELECT StandardBankVerbindung FROM "
                                           "KontoZVDaten WHERE MNr=? AND Konto=? ORDER BY ID "
                                           "LIMIT 1)"));
    // The person-account query has two more placeholders, for its subquery on KontoZVDaten.
    a.binden(1, mnr).binden(2, konto);
    if (!sachkonto)
        a.binden(3, mnr).binden(4, konto);
    if (a.naechste())
        v = verbindungAusZeile(a);
    return !v.Bankleitzahl.isEmpty() || !v.Kontonummer.isEmpty();
}

std::unordered_map<qint64, tBankverbindung>
BankverbindungenLaden(Datenbank& archiv, const std::vector<tKontenbereich>& bereiche,
                      const QString& mnr, const std::vector<qint64>& konten) {
    std::unordered_map<qint64, tBankverbindung> verbindungen;
    std::vector<qint64> personenkonten;
    for (const qint64 konto : konten) {
        // Ledger accounts go one by one through BankverbindungLaden. operator[] creates the map
        // entry first, so it exists even when the account has no connection.
        if (KontoImKontenbereich(bereiche, konto, Kontenbereich::Sachkonten))
            BankverbindungLaden(archiv, bereiche, mnr, konto, verbindungen[konto]);
        else
            personenkonten.push_back(konto);
    }
    JeKontenblock(archiv,
                  QStringLiteral("SELECT b.* FROM p JOIN KontoBankverbindungen b ON "
                                 "b.rowid=(SELECT rowid FROM KontoBankverbindungen WHERE "
                                 "MNr=:mnr AND Konto=p.Konto AND ID=(SELECT "
                                 "StandardBankVerbindung FROM KontoZVDaten WHERE MNr=:mnr AND "
                                 "Konto=p.Konto ORDER BY ID LIMIT 1) LIMIT 1)"),
                  mnr, personenkonten, [&](Abfrage& q) {
                      // emplace keeps an entry that already exists, so a ledger account's entry is
                      // never overwritten here.
                      verbindungen.emplace(q.ganzzahl("Konto"), verbindungAusZeile(q));
                  });
    // try_emplace adds an empty connection for each person account without a row and leaves found
    // ones untouched, so every requested account ends up in the map.
    for (const qint64 konto : personenkonten)
        verbindungen.try_emplace(konto);
    return verbindungen;
}

QString BanknameZurBLZ(Datenbank& stamm, const QString& bankleitzahl) {
    const std::optional<qint64> blz = blzZahl(bankleitzahl);
    if (!blz)
        return {};
    // The directory is keyed numerically, so " 0100 " and "100" find the same bank.
    Abfrage a(stamm, QStringLiteral("SELECT Bankname FROM Banken WHERE Bankleitzahl=?"), {*blz});
    return a.naechste() ? a.text(0) : QString();
}

QString BICZurBLZ(Datenbank& stamm, const QString& bankleitzahl) {
    const std::optional<qint64> blz = blzZahl(bankleitzahl);
    if (!blz)
        return {};
    Abfrage a(stamm, QStringLiteral("SELECT BIC FROM Banken WHERE Bankleitzahl=?"), {*blz});
    return a.naechste() ? a.text(0) : QString();
}

std::vector<tBank> BankenLaden(Datenbank& stamm) {
    std::vector<tBank> liste;
    Abfrage a(stamm, QStringLiteral(
                         "SELECT Bankleitzahl, Bankname, BIC FROM Banken ORDER BY Bankleitzahl"));
    while (a.naechste())
        liste.push_back({a.ganzzahl(0), a.text(1), a.text(2)});
    return liste;
}

QString ZahlbankBezeichnung(TDataModule1& dm, const QString& mnr, const QString& bankleitzahl,
                            const QString& kontonummer) {
    // Both sides are compared without leading zeros; for example, the code "012345" matches a
    // stored "12345".
    const QString blz = ohneFuehrendeNullen(bankleitzahl);
    const QString nummer = ohneFuehrendeNullen(kontonummer);
    if (blz.isEmpty() || nummer.isEmpty())
        return {};
    Abfrage bereiche(dm.ADOConnection_Daten,
                     QStringLiteral("SELECT Konto, Bezeichnung FROM Buchungsbereiche WHERE "
                                    "Aktiv=1 AND Bereichsart=? ORDER BY BereichID"),
                     {Bereichsart::Bank});
    // Walks the active bank areas in BereichID order and checks every connection of each area's
    // account; the first match wins.
    while (bereiche.naechste()) {
        Abfrage v(dm.ADOConnection_Archiv,
                  QStringLiteral("SELECT Bankleitzahl, Kontonummer FROM KontoBankverbindungen "
                                 "WHERE MNr=? AND Konto=? ORDER BY ID"),
                  {mnr, bereiche.ganzzahl(0)});
        while (v.naechste())
            if (ohneFuehrendeNullen(v.text(0)) == blz && ohneFuehrendeNullen(v.text(1)) == nummer)
                return bereiche.text(1);
    }
    return {};
}
