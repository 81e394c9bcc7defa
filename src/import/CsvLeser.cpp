/*
 * Turns a column file into signed transactions and moves one month's of them into the pool.
 * lesenAus parses the bytes with the interface's column definitions, gives each column a role by
 * its upper-cased staging name, keeps each faultless row as a tUmsatz tagged with its bank
 * connection, and writes one reason line for each rejected row. testergebnis, poolzeilen and
 * unpassendeSaetze then filter these by month, year and connection. importieren stages the month's
 * rows for the user in Erfassungen_CSV and lets ImportPoolSchreiben call
 * CsvBereitgestellteVerschieben, which copies them in SQL and swaps accounts by the configured
 * ranges. SchnittstelleVorschlagen and DateianfangLesen pick an interface from a file's first
 * bytes.
 */
#include "CsvLeser.h"

#include "Buchungsbereiche.h"
#include "Buchungspruefung.h"
#include "Datenbank.h"
#include "Kontenbereiche.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "Text.h"
#include "Uhr.h"

#include <QFile>

namespace {

// Two identifiers are the same connection when both name no account at all, or when both name one
// and BankverbindungenGleich agrees. A named and an unnamed one never match, so rows without any
// account form a group of their own.
bool gleicheVerbindung(const tKontoKennung& a, const tKontoKennung& b) {
    const bool aLeer = a.IBAN.isEmpty() && a.Kontonummer.isEmpty();
    const bool bLeer = b.IBAN.isEmpty() && b.Kontonummer.isEmpty();
    return aLeer || bLeer ? aLeer && bLeer : BankverbindungenGleich(a, b);
}

// The first IBAN among the account facts before the header ("IBAN;DE12 ...").
tKontoKennung vorspannKonto(const std::vector<QStringList>& vorspann) {
    // Scans every field of every preamble row in order and skips fields that give no IBAN; with
    // none found the result is an empty identifier.
    for (const QStringList& satz : vorspann)
        for (const QString& feld : satz) {
            const tKontoKennung k = KontoKennungLesen(feld);
            if (!k.IBAN.isEmpty())
                return k;
        }
    return {};
}

// Only "A" turns into "E"; any other side, an empty one included, becomes "A".
QString seiteUmgekehrt(const QString& seite) {
    return seite == u"A" ? QStringLiteral("E") : QStringLiteral("A");
}

// Swapping the accounts moves the booking to the other side, so the side flips with them.
void tauschen(tPoolzeile& z) {
    std::swap(z.Konto, z.GKonto);
    z.Buchungsseite = seiteUmgekehrt(z.Buchungsseite);
}

// Falling back to the bank's booking text keeps the entry text from going empty when the chosen
// field is empty; for EmpfaengerVerwendung a missing part just leaves the other one, trimmed.
// KeinText gives an empty text.
QString erfassungstext(const tPoolzeile& z, Erfassungstext wahl) {
    switch (wahl) {
    case Erfassungstext::Empfaenger:
        return z.Empfaenger.isEmpty() ? z.BankBuchungstext : z.Empfaenger;
    case Erfassungstext::Verwendung:
        return z.Verwendung.isEmpty() ? z.BankBuchungstext : z.Verwendung;
    case Erfassungstext::Buchungstext:
        return z.BankBuchungstext;
    case Erfassungstext::EmpfaengerVerwendung:
        return (z.Empfaenger + u' ' + z.Verwendung).trimmed();
    case Erfassungstext::KeinText:
        break;
    }
    return {};
}

} // namespace

// Returns an empty list when the interface has no column rows.
std::vector<tSchnittstellenSpalte> SchnittstellenSpaltenLaden(Datenbank& stamm, int schnittstelle) {
    std::vector<tSchnittstellenSpalte> spalten;
    // Alternatives of one number in the order they were entered.
    Abfrage q(stamm,
              QStringLiteral("SELECT Nummer, DateiSpalte, ImportSpalte, ImportSpaltenName, "
                             "Groesse FROM SchnittstellenSpalten WHERE ID=? ORDER BY Nummer, "
                             "rowid"),
              {schnittstelle});
    while (q.naechste())
        spalten.push_back(
            {int(q.ganzzahl(0)), q.text(1), q.text(2), q.text(3), int(q.ganzzahl(4))});
    return spalten;
}

// Each flag is set when any column definition stages into Buchungstext, Konto or GKonto;
// poolzeilen, unpassendeSaetze and importieren change their handling on them.
tCsvLeser::tCsvLeser(tImportFormat format, std::vector<tSchnittstellenSpalte> spalten)
    : format(std::move(format)), spalten(std::move(spalten)) {
    for (const tSchnittstellenSpalte& s : this->spalten) {
        mitBuchungstext =
            mitBuchungstext || TexteGleich(s.ImportSpalte, QStringLiteral("Buchungstext"));
        mitKonto = mitKonto || TexteGleich(s.ImportSpalte, QStringLiteral("Konto"));
        mitGKonto = mitGKonto || TexteGleich(s.ImportSpalte, QStringLiteral("GKonto"));
    }
}

// False only when the file cannot be opened; otherwise the result of lesenAus, with the current
// year completing dates.
bool tCsvLeser::lesen(const QString& pfad) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return lesenAus(f.readAll(), Heute().year());
}

// Builds one transaction from a row the column reader accepted and adds a reason to gruende for
// each rule the row breaks; the caller drops the transaction when any reason exists. It reads
// rollen and datei, so lesenAus must have filled both first.
tCsvLeser::tUmsatz tCsvLeser::umsatz(const tSpaltenzeile& z, const tKontoKennung& vorspann,
                                     tAuftragskonto& zuletzt, QStringList& gruende) const {
    tUmsatz u;
    u.DateiZeile = z.Zeile;
    u.Konto = vorspann;
    tPoolzeile& p = u.Zeile;
    QString zahlungspflichtiger;
    // Values are matched to columns by position: value c of the row belongs to column c of the
    // file.
    for (size_t c = 0; c < datei.Spalten.size(); ++c) {
        const tSpaltenwert& w = z.Werte[c];
        const QString& rolle = rollen[c];
        // Amount columns add up: a BetragSoll of -12.50 or 12.50 both subtract 12.50, a
        // BetragHaben of either sign adds its absolute value, and a signed Betrag is added as it
        // stands. Several purpose columns are joined with one blank, a tax of "00" is stored as
        // "0", and a status containing "VORGEMERKT" in any case rejects the row.
        if (rolle == u"BELEGDATUM")
            p.Belegdatum = w.Datum;
        else if (rolle == u"BETRAG")
            u.Betrag += w.Geld;
        else if (rolle == u"BETRAGSOLL")
            u.Betrag -= w.Geld.cent() < 0 ? -w.Geld : w.Geld;
        else if (rolle == u"BETRAGHABEN")
            u.Betrag += w.Geld.cent() < 0 ? -w.Geld : w.Geld;
        else if (rolle == u"MT940_SALDO")
            p.Saldo = w.Geld;
        else if (rolle == u"MT940_EMPFAENGER")
            p.Empfaenger = w.Text;
        else if (rolle == u"ZAHLUNGSPFLICHTIGER")
            zahlungspflichtiger = w.Text;
        else if (rolle == u"MT940_VERWENDUNG" && !w.Text.isEmpty())
            p.Verwendung += (p.Verwendung.isEmpty() ? QString() : QStringLiteral(" ")) + w.Text;
        else if (rolle == u"MT940_BUCHUNGSTEXT")
            p.BankBuchungstext = w.Text;
        else if (rolle == u"MT940_KONTONUMMER")
            p.Kontonummer = w.Text;
        else if (rolle == u"MT940_BANKLEITZAHL")
            p.Bankleitzahl = w.Text;
        else if (rolle == u"AUFTRAGSKONTO" && !w.Text.isEmpty()) {
            // The account text is parsed again only when it differs from the previous row's; a row
            // whose account column is empty keeps the preamble's connection.
            if (w.Text != zuletzt.Text)
                zuletzt = {w.Text, KontoKennungLesen(w.Text)};
            u.Konto = zuletzt.Konto;
        } else if (rolle == u"BUCHUNGSTEXT")
            u.Buchungstext = w.Text;
        else if (rolle == u"BELEGNUMMER")
            p.Belegnummer = w.Text;
        else if (rolle == u"RECHNUNGSNUMMER")
            p.Rechnungsnummer = w.Text;
        else if (rolle == u"STEUER")
            p.Steuer = w.Text == u"00" ? QStringLiteral("0") : w.Text;
        else if (rolle == u"KONTO")
            p.Konto = w.Zahl;
        else if (rolle == u"GKONTO")
            p.GKonto = w.Zahl;
        else if (rolle == u"STATUS" && GrossSchreiben(w.Text).contains(u"VORGEMERKT"))
            // The bank may still change or drop it; imported now it would come twice.
            gruende << QStringLiteral("Der Umsatz ist erst vorgemerkt, noch nicht gebucht.");
    }
    // A payer column replaces the recipient only for receipts, zero amounts included; for a
    // payment the recipient column stays the other party.
    if (u.Betrag.cent() >= 0 && !zahlungspflichtiger.isEmpty())
        p.Empfaenger = zahlungspflichtiger;
    // Amount and length faults become reasons that reject the row, whereas the bank texts below
    // are silently cut to 255, 255, 40 and 20 characters.
    if (!BetragImRahmen(u.Betrag))
        gruende << BetragZuGrossText();
    const auto zuLang = [&gruende](const QString& name, const QString& wert, int laenge) {
        if (wert.size() > laenge)
            gruende << QStringLiteral("%1: länger als %2 Zeichen.").arg(name).arg(laenge);
    };
    zuLang(QStringLiteral("Belegnummer"), p.Belegnummer, 50);
    zuLang(QStringLiteral("Rechnungsnummer"), p.Rechnungsnummer, 50);
    zuLang(QStringLiteral("Steuer"), p.Steuer, 10);
    // From here the amount is kept unsigned and its sign moves into the side: -80.00 gives 80.00
    // on side "A", +80.00 gives 80.00 on side "E", and 0 also lands on "E".
    p.Betrag = u.Betrag.cent() < 0 ? -u.Betrag : u.Betrag;
    p.Buchungsseite = u.Betrag.cent() < 0 ? QStringLiteral("A") : QStringLiteral("E");
    p.Empfaenger = p.Empfaenger.left(255);
    p.BankBuchungstext = p.BankBuchungstext.left(255);
    p.Kontonummer = p.Kontonummer.left(40);
    p.Bankleitzahl = p.Bankleitzahl.left(20);
    return u;
}

// Each call starts over, replacing datei, umsaetze, fehler and rollen. A fault of the whole file
// returns false with only that fault in fehler; rejected rows do not fail the call but are listed
// one line each and left out of umsaetze.
bool tCsvLeser::lesenAus(const QByteArray& bytes, int jahrErgaenzung) {
    datei = SpaltenLesen(format, spalten, bytes, jahrErgaenzung);
    umsaetze.clear();
    fehler.clear();
    if (!datei.Fehler.isEmpty()) {
        fehler << datei.Fehler;
        return false;
    }
    const tKontoKennung vorspann = vorspannKonto(datei.Vorspann);
    rollen.clear();
    for (const tSpalte& s : datei.Spalten)
        rollen << GrossSchreiben(s.ImportSpalte);
    umsaetze.reserve(datei.Zeilen.size());
    // One cache serves the whole file, so the same account text is parsed once.
    tAuftragskonto zuletzt;
    for (const tSpaltenzeile& z : datei.Zeilen) {
        // Rows the column reader already rejected are not interpreted; their own reasons are
        // reported instead.
        QStringList gruende = z.Fehler;
        tUmsatz u;
        if (gruende.isEmpty())
            u = umsatz(z, vorspann, zuletzt, gruende);
        // All reasons of a row join with blanks into one line, for example "Zeile 12: Steuer:
        // länger als 10 Zeichen."
        if (!gruende.isEmpty())
            fehler << QStringLiteral("Zeile %1: %2").arg(z.Zeile).arg(gruende.join(u' '));
        else
            umsaetze.push_back(std::move(u));
    }
    return true;
}

QStringList tCsvLeser::lesefehler() const {
    return fehler;
}

// After a fault of the whole file fehler holds that fault and not rejected rows, so the count is 0
// there; otherwise every line of fehler is one rejected row.
int tCsvLeser::fehlerhafteSaetze() const {
    return datei.Fehler.isEmpty() ? int(fehler.size()) : 0;
}

// Groups the kept transactions by connection, in the order each first appears: for all of them the
// count and date range, and for the given month and year the count, date range, signed sum and how
// many carry a receipt number.
tImportTestErgebnisListe tCsvLeser::testergebnis(int monat, int jahr) const {
    tImportTestErgebnisListe liste;
    // Linear search with gleicheVerbindung; a connection not seen yet is appended with empty
    // statistics.
    const auto eintrag = [&liste](const tKontoKennung& k) -> tImportTestErgebnis2& {
        for (tImportTestErgebnisEintrag& e : liste)
            if (gleicheVerbindung(e.Konto, k))
                return e.Info;
        liste.push_back({k, {}});
        return liste.back().Info;
    };
    // Widens [von, bis] to take in d; an invalid bound counts as not yet set.
    const auto spanne = [](QDate& von, QDate& bis, const QDate& d) {
        if (!von.isValid() || d < von)
            von = d;
        if (!bis.isValid() || d > bis)
            bis = d;
    };
    for (const tUmsatz& u : umsaetze) {
        tImportTestErgebnis2& info = eintrag(u.Konto);
        const QDate& d = u.Zeile.Belegdatum;
        ++info.AnzahlSaetzeGesamt;
        spanne(info.kleinesDatumGesamt, info.grossesDatumGesamt, d);
        if (d.month() != monat || d.year() != jahr)
            continue;
        ++info.AnzahlSaetzeMonat;
        spanne(info.kleinesDatumMonat, info.grossesDatumMonat, d);
        // The sum uses the signed amount, so payments lower it.
        info.SummeMonat += u.Betrag;
        if (!u.Zeile.Belegnummer.isEmpty())
            ++info.AnzahlBelegnummern;
    }
    // Faulty rows belong to no connection that could be trusted; they show with the file's own.
    if (liste.empty() && !fehler.isEmpty())
        eintrag(vorspannKonto(datei.Vorspann));
    return liste;
}

// Copies the month's transactions of one connection; the booking text comes from the file's own
// column when the interface has one, else from the user's choice, and is cut to 255 characters
// either way.
std::vector<tPoolzeile> tCsvLeser::poolzeilen(const tKontoKennung& konto, int monat, int jahr,
                                              Erfassungstext wahl) const {
    std::vector<tPoolzeile> zeilen;
    for (const tUmsatz& u : umsaetze) {
        const QDate& d = u.Zeile.Belegdatum;
        if (d.month() != monat || d.year() != jahr || !gleicheVerbindung(u.Konto, konto))
            continue;
        tPoolzeile z = u.Zeile;
        z.Buchungstext = (mitBuchungstext ? u.Buchungstext : erfassungstext(z, wahl)).left(255);
        zeilen.push_back(std::move(z));
    }
    return zeilen;
}

// Only files with a Konto or GKonto column are checked; others give an empty list. Without a Konto
// column the area's account stands in for the row's. Each unfit row gives one line naming its file
// line and both accounts.
QStringList tCsvLeser::unpassendeSaetze(TDataModule1& dm, const tBuchungsbereich& bereich,
                                        const tKontoKennung& konto, int monat, int jahr) const {
    QStringList unpassend;
    if (!mitKonto && !mitGKonto)
        return unpassend;
    const std::vector<tKontenbereich>& kontenbereiche = Sitzung().Kontenbereiche;
    // In area kind 1 a cash account other than the area's own, on either side, makes a row unfit
    // even when the account check passes.
    const auto fremdeKasse = [&](qint64 k) {
        return KontoImKontenbereich(kontenbereiche, k, Kontenbereich::Kasse) && k != bereich.Konto;
    };
    for (const tUmsatz& u : umsaetze) {
        const QDate& d = u.Zeile.Belegdatum;
        if (d.month() != monat || d.year() != jahr || !gleicheVerbindung(u.Konto, konto))
            continue;
        const qint64 k = mitKonto ? u.Zeile.Konto : bereich.Konto;
        const qint64 g = u.Zeile.GKonto;
        const bool passt = KontenstellungPruefen(dm, bereich.Bereichsart, k, g) &&
                           !(bereich.Bereichsart == 1 && (fremdeKasse(k) || fremdeKasse(g)));
        if (!passt)
            unpassend << QStringLiteral("Zeile %1: Konto %2 und Gegenkonto %3 passen nicht zum "
                                        "Erfassungsbereich.")
                             .arg(u.DateiZeile)
                             .arg(k)
                             .arg(g);
    }
    return unpassend;
}

// Returns nullopt after telling the user when rows were rejected, else whatever
// ImportPoolSchreiben returns.
std::optional<int> tCsvLeser::importieren(Datenbank& daten, const tKontoKennung& konto,
                                          const tImportZiel& ziel, Erfassungstext wahl,
                                          const tImportDatei& dateiInfo, bool erneut) const {
    if (fehlerhafteSaetze() > 0) {
        Benutzer().fehler(QStringLiteral("Die Importdatei enthält %1 fehlerhafte Sätze; es wurde "
                                         "nichts importiert.")
                              .arg(fehlerhafteSaetze()));
        return std::nullopt;
    }
    const tBuchungsbereich bereich = BuchungsbereichLaden(daten, ziel.BereichID);
    const std::vector<tKontenbereich>& kontenbereiche = Sitzung().Kontenbereiche;
    std::vector<tPoolzeile> zeilen = poolzeilen(konto, ziel.Monat, ziel.Jahr, wahl);
    // These steps prepare the rows in memory before staging; CsvBereitgestellteVerschieben later
    // applies its own range swaps to the staged values.
    for (tPoolzeile& z : zeilen) {
        // The amount's sign counts from the area's side; areas are created with "S", only an
        // area kept on "H" turns it.
        if (GrossSchreiben(bereich.S_H) == u"H")
            z.Buchungsseite = seiteUmgekehrt(z.Buchungsseite);
        // With a Konto column a row keeps its order only when Konto is a nonzero ledger account
        // and GKonto is not the area's account; otherwise accounts and side swap. Konto 0 with
        // GKonto 4400, for example, becomes Konto 4400, GKonto 0 on the other side.
        if (mitKonto) {
            const bool bleibt =
                z.GKonto != bereich.Konto && z.Konto != 0 &&
                KontoImKontenbereich(kontenbereiche, z.Konto, Kontenbereich::Sachkonten);
            if (!bleibt)
                tauschen(z);
        }
        // A row still at account 0 books against the area's account.
        if (z.Konto == 0)
            z.Konto = bereich.Konto;
    }
    const qint64 benutzer = Sitzung().BenutzerID;
    // Staging replaces everything the user had staged before, in every area; the callback then
    // moves only this area's and month's rows, numbered from the first ID that ImportPoolSchreiben
    // hands it.
    CsvBereitstellen(daten, benutzer, ziel.BereichID, zeilen);
    return ImportPoolSchreiben(
        daten,
        [&](qint64 ersteId, const QDateTime& jetzt) {
            return CsvBereitgestellteVerschieben(daten, benutzer, ziel, ersteId, jetzt);
        },
        ziel, dateiInfo, erneut);
}

void CsvBereitstellen(Datenbank& daten, qint64 benutzer, int bereich,
                      const std::vector<tPoolzeile>& zeilen) {
    Transaktion t(daten);
    // Every staged row of the user goes, whatever its area.
    daten.ausfuehren(QStringLiteral("DELETE FROM Erfassungen_CSV WHERE BenutzerID=?"), {benutzer});
    Abfrage einfuegen(
        daten, QStringLiteral("INSERT INTO Erfassungen_CSV (BenutzerID, Buchungsbereich, "
                              "Buchungsseite, Belegdatum, Betrag, Konto, GKonto, Buchungstext, "
                              "Belegnummer, Rechnungsnummer, Steuer, mt940_Verwendung, "
                              "mt940_Saldo, mt940_Bankleitzahl, mt940_Kontonummer, "
                              "mt940_Empfaenger, mt940_Buchungstext) VALUES (?, ?, ?, ?, ?, ?, ?, "
                              "?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (const tPoolzeile& z : zeilen) {
        // The order of werte must follow the column list of the INSERT: value i binds to
        // placeholder i + 1.
        const Wert werte[] = {benutzer,          bereich,           z.Buchungsseite, z.Belegdatum,
                              z.Betrag,          z.Konto,           z.GKonto,        z.Buchungstext,
                              z.Belegnummer,     z.Rechnungsnummer, z.Steuer,        z.Verwendung,
                              z.Saldo,           z.Bankleitzahl,    z.Kontonummer,   z.Empfaenger,
                              z.BankBuchungstext};
        for (int i = 0; i < int(std::size(werte)); ++i)
            einfuegen.binden(i + 1, werte[i]);
        einfuegen.ausfuehren();
        // Resetting after each row lets the one prepared statement be bound and run again.
        einfuegen.zuruecksetzen();
    }
    t.bestaetigen();
}

namespace {

// Whether x lies in a range of that kind: "(x BETWEEN ?n AND ?n+1 OR ...)" with the bounds
// appended to werte, which are bound from position erste on; "0" when the kind has none.
QString imKontenbereich(const QString& x, const std::vector<tKontenbereich>& bereiche, int id,
                        int erste, std::vector<Wert>& werte) {
    QStringList teile;
    for (const tKontenbereich& b : bereiche)
        if (b.ID == id) {
            // Numbering continues after the bounds already in werte, so two calls sharing one
            // vector never reuse a placeholder: with erste 11 and two cash ranges the first call
            // uses ?11 to ?14, and the next call starts at ?15.
            const int n = erste + int(werte.size());
            teile << QStringLiteral("%1 BETWEEN ?%2 AND ?%3").arg(x).arg(n).arg(n + 1);
            werte.push_back(b.KontoVon);
            werte.push_back(b.KontoBis);
        }
    // With no range of that kind the condition is the literal 0, which SQL reads as false.
    return teile.isEmpty() ? QStringLiteral("0") : u'(' + teile.join(QStringLiteral(" OR ")) + u')';
}

// Yields an SQL expression: the side stays when the flag is false; otherwise 'A' becomes 'E' and
// every other value becomes 'A'.
QString seiteGetauscht(const QString& tausch, const QString& seite) {
    return QStringLiteral("CASE WHEN NOT %1 THEN %2 WHEN %2 = 'A' THEN 'E' ELSE 'A' END")
        .arg(tausch, seite);
}

} // namespace

int CsvBereitgestellteVerschieben(Datenbank& daten, qint64 benutzer, const tImportZiel& ziel,
                                  qint64 ersteId, const QDateTime& jetzt) {
    const std::vector<tKontenbereich>& kontenbereiche = Sitzung().Kontenbereiche;
    // This date and its month's last day, bound as ?9 and ?10, limit the staged rows to the target
    // month.
    const QDate von(ziel.Jahr, ziel.Monat, 1);
    // Ten fixed parameters come first, so range bounds start at ?11.
    constexpr int ersteGrenze = 11;
    std::vector<Wert> grenzen;
    // Both conditions share grenzen, so the ledger bounds are numbered after the cash bounds. With
    // no ledger range at all sachkonto is 0, NOT 0 is true, and every row takes the second swap.
    const QString kasse = imKontenbereich(QStringLiteral("g"), kontenbereiche, Kontenbereich::Kasse,
                                          ersteGrenze, grenzen);
    // Trace for k 8400 and g 1000 with 1000 a cash account: the first step gives k1 1000, g1 8400
    // and flips the side; if 1000 lies in no ledger range the second step swaps back to k2 8400,
    // g2 1000 and flips again, so accounts and an "A" or "E" side end as staged.
    const QString sachkonto = imKontenbereich(QStringLiteral("k1"), kontenbereiche,
                                              Kontenbereich::Sachkonten, ersteGrenze, grenzen);
    // The staged rows read as single values read them (missing numbers 0, missing texts
    // empty); then the two trades, each flipping the side.
    const QString sql =
        QStringLiteral(
            "WITH b AS (SELECT rowid AS r, coalesce(Buchungsseite, '') AS s, "
            "substr(Belegdatum, 1, 10) AS Belegdatum, coalesce(Betrag, 0) AS Betrag, "
            "coalesce(Konto, 0) AS k, coalesce(GKonto, 0) AS g, coalesce(Buchungstext, '') AS "
            "Buchungstext, coalesce(Belegnummer, '') AS Belegnummer, coalesce(Rechnungsnummer, "
            "'') AS Rechnungsnummer, coalesce(Steuer, '') AS Steuer, coalesce(mt940_Verwendung, "
            "'') AS mt940_Verwendung, coalesce(mt940_Saldo, 0) AS mt940_Saldo, "
            "coalesce(mt940_Bankleitzahl, '') AS mt940_Bankleitzahl, "
            "coalesce(mt940_Kontonummer, '') AS mt940_Kontonummer, coalesce(mt940_Empfaenger, "
            "'') AS mt940_Empfaenger, coalesce(mt940_Buchungstext, '') AS mt940_Buchungstext "
            "FROM Erfassungen_CSV WHERE BenutzerID=?8 AND Buchungsbereich=?3 AND Belegdatum "
            "BETWEEN ?9 AND ?10), "
            "t1 AS (SELECT *, %1 AS tausch1 FROM b), "
            "t2 AS (SELECT *, CASE WHEN tausch1 THEN g ELSE k END AS k1, CASE WHEN tausch1 THEN "
            "k ELSE g END AS g1, %3 AS s1 FROM t1), "
            "t3 AS (SELECT *, NOT %2 AS tausch2 FROM t2), "
            "f AS (SELECT *, CASE WHEN tausch2 THEN g1 ELSE k1 END AS k2, CASE WHEN tausch2 "
            "THEN k1 ELSE g1 END AS g2, %4 AS s2 FROM t3) "
            "INSERT INTO Erfassungen_Import (ID, BuchungsID, Hauptbuchung, BuchungsBereich, "
            "Belegdatum, Konto, GKonto, Buchungstext, Betrag, Buchungsseite, Steuer, "
            "Belegnummer, Rechnungsnummer, ErstelltAm, Bankeinzug, BelegnummerVergeben, "
            "BelegnummerErhoehen, BelegnummerNichtVergeben, LernID, AnzahlLerneintraege, "
            "BuchungsInfoArt, ZVDatenAusImport, StopMarkierung, mt940_Auszug, mt940_Blatt, "
            "mt940_Bankleitzahl, mt940_Kontonummer, mt940_Buchungstext, "
            "mt940_BuchungstextUrsprung, mt940_Empfaenger, mt940_Verwendung, mt940_Saldo) "
            "SELECT ?1 + row_number() OVER (ORDER BY r) - 1, ?1 + row_number() OVER (ORDER BY "
            "r) - 1, ?2, ?3, Belegdatum, CASE WHEN k2 <> 0 THEN k2 ELSE ?4 END, g2, "
            "Buchungstext, Betrag, s2, CASE WHEN Steuer = '' THEN ?5 ELSE Steuer END, "
            "Belegnummer, nullif(Rechnungsnummer, ''), ?6, ?7, ?7, ?7, ?7, ?7, ?7, ?7, ?7, ?7, "
            "?7, ?7, mt940_Bankleitzahl, mt940_Kontonummer, mt940_Buchungstext, Buchungstext, "
            "mt940_Empfaenger, mt940_Verwendung, mt940_Saldo FROM f ORDER BY r")
            .arg(kasse, sachkonto, seiteGetauscht(QStringLiteral("tausch1"), QStringLiteral("s")),
                 seiteGetauscht(QStringLiteral("tausch2"), QStringLiteral("s1")));
    // ?1 to ?10 are, in order: the first pool ID, the main-booking flag, the area, the account for
    // rows whose account is still 0, the default tax "0", the creation time, the 0 for every flag,
    // the user and the month's bounds. ID and BuchungsID are ?1 plus the row's rank by staging
    // rowid minus 1: with ersteId 500 three rows get 500, 501 and 502. An empty Rechnungsnummer is
    // stored as NULL.
    Abfrage q(daten, sql,
              {ersteId, true, ziel.BereichID, ziel.Konto, QStringLiteral("0"), jetzt, 0, benutzer,
               von, von.addMonths(1).addDays(-1)});
    // The range bounds bind after the constructor's ten values, at the positions imKontenbereich
    // gave them.
    for (size_t i = 0; i < grenzen.size(); ++i)
        q.binden(ersteGrenze + int(i), grenzen[i]);
    return q.ausfuehren();
}

// Empty when the file cannot be opened.
QByteArray DateianfangLesen(const QString& pfad) {
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    // At most 64 KiB are read. When more of the file follows and a line break lies past the first
    // byte, everything after the last break is dropped; a file that fits whole keeps an
    // unterminated last line.
    QByteArray anfang = f.read(64 * 1024);
    // Whole lines only, so no character is cut in two.
    if (!f.atEnd() && anfang.lastIndexOf('\n') > 0)
        anfang.truncate(anfang.lastIndexOf('\n') + 1);
    return anfang;
}

int SchnittstelleVorschlagen(Datenbank& stamm, const std::vector<tImportFormat>& formate,
                             const QByteArray& anfang) {
    // bester starts at 0, so an MT940 pick is replaced by any later column interface that finds at
    // least one column.
    int gewaehlt = -1;
    int bester = 0;
    for (int i = 0; i < int(formate.size()); ++i) {
        const tImportFormat& f = formate[size_t(i)];
        if (f.MT940Format) {
            // An MT940 interface is taken only when nothing was chosen before it and both ":25:"
            // and ":28C:" occur in the start.
            if (gewaehlt < 0 && anfang.contains(":25:") && anfang.contains(":28C:"))
                gewaehlt = i;
            continue;
        }
        // Files without a header would fit any interface by position.
        if (f.DatevCSVFormat || f.DatevSelfFormat || f.UeberschriftZeile <= 0 ||
            f.SpaltenTrenner.isEmpty())
            continue;
        // Each candidate parses the same start bytes with its own column definitions; any parse
        // fault drops it.
        const std::vector<tSchnittstellenSpalte> spalten = SchnittstellenSpaltenLaden(stamm, f.ID);
        const tSpaltendatei d = SpaltenLesen(f, spalten, anfang, Heute().year());
        if (!d.Fehler.isEmpty())
            continue;
        // More needed columns first; of as many, the one whose first names the file has.
        int wertung = 0;
        // Scores 1000 per column found, plus 1 when the first definition with that column's number
        // names the same file column: 5 columns with 3 such names give 5003 and beat 5001, while 6
        // columns give at least 6000.
        for (const tSpalte& s : d.Spalten) {
            wertung += 1000;
            const auto erste = std::find_if(spalten.begin(), spalten.end(),
                                            [&s](const auto& a) { return a.Nummer == s.Nummer; });
            wertung += TexteGleich(erste->DateiSpalte.trimmed(), s.DateiSpalte);
        }
        // Strictly greater, so among equal scores the earliest in formate stays.
        if (wertung > bester) {
            gewaehlt = i;
            bester = wertung;
        }
    }
    // -1 when no interface scored.
    return gewaehlt;
}
