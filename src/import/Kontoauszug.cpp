/*
 * Turns the statements read from an MT940 file into per-connection counts, pool rows and balance
 * findings. Each public function walks datei.Auszuege in file order and picks statements through
 * dieselbeVerbindung, so all statements without an account fall together into one connection.
 * PoolzeilenBilden and SaldenPruefen both keep a running balance that restarts whenever a
 * statement has an opening balance, otherwise carries on from the previous statement, and adds
 * every transaction's Wirkung whether or not it lies in the month. No state is shared between
 * calls.
 */
#include "Kontoauszug.h"

namespace {

// Both month and year must match, so March of another year is excluded.
bool imMonat(const QDate& d, int monat, int jahr) {
    return d.month() == monat && d.year() == jahr;
}

// Widens the closed range to take d; an invalid end counts as unset, so the first date sets both
// ends. Example: an empty range, then 5.3., then 2.3. gives 2.3. to 5.3.
void bereichErweitern(QDate& klein, QDate& gross, const QDate& d) {
    if (!klein.isValid() || d < klein)
        klein = d;
    if (!gross.isValid() || d > gross)
        gross = d;
}

// Statements before any :25: belong to one connection without an account.
bool ohneKonto(const tKontoKennung& k) {
    return k.Kontonummer.isEmpty() && k.IBAN.isEmpty();
}

// Two account-less identifiers count as the same connection even where BankverbindungenGleich
// alone would not say so.
bool dieselbeVerbindung(const tKontoKennung& a, const tKontoKennung& b) {
    return BankverbindungenGleich(a, b) || (ohneKonto(a) && ohneKonto(b));
}

// A linear search keeps the list in order of first appearance; an unknown connection is appended
// with zeroed counts. The returned reference lives in the vector, so it is only good until the
// next append.
tImportTestErgebnisEintrag& eintragFuer(tImportTestErgebnisListe& liste, const tKontoKennung& k) {
    for (tImportTestErgebnisEintrag& e : liste)
        if (dieselbeVerbindung(e.Konto, k))
            return e;
    liste.push_back({k, {}});
    return liste.back();
}

// Text that is not an integer gives 0, e.g. "12/3" gives 0 and "007" gives 7.
int nummer(const QString& text) {
    bool ok = false;
    const int n = text.toInt(&ok);
    return ok ? n : 0;
}

} // namespace

tImportTestErgebnisListe ImportTestErgebnisBilden(const tMt940Ergebnis& datei, int monat,
                                                  int jahr) {
    tImportTestErgebnisListe liste;
    for (const tImportSatz& s : datei.Auszuege) {
        // The entry is created even for a statement without transactions, so such a connection is
        // listed with zero counts.
        tImportTestErgebnis2& info = eintragFuer(liste, s.Konto).Info;
        for (const tEinzelUmsatz& u : s.EinzelUmsaetze) {
            ++info.AnzahlSaetzeGesamt;
            // The overall range takes every transaction's date before the month filter.
            bereichErweitern(info.kleinesDatumGesamt, info.grossesDatumGesamt, u.BuchungsDatum);
            if (!imMonat(u.BuchungsDatum, monat, jahr))
                continue;
            ++info.AnzahlSaetzeMonat;
            info.SummeMonat += u.Wirkung();
            bereichErweitern(info.kleinesDatumMonat, info.grossesDatumMonat, u.BuchungsDatum);
        }
    }
    return liste;
}

QString ErfassungstextBilden(const tEinzelUmsatz& u, Erfassungstext wahl) {
    // Subfield "00" is the bank's own posting text, the fallback for the first two choices.
    const QString bankText = MehrzweckfeldHolen(u, QStringLiteral("00"));
    QString text;
    switch (wahl) {
    case Erfassungstext::Empfaenger:
        text = Empfaenger(u);
        if (text.isEmpty())
            text = bankText;
        break;
    case Erfassungstext::Verwendung:
        text = Verwendungszweck(u);
        if (text.isEmpty())
            text = bankText;
        break;
    case Erfassungstext::Buchungstext:
        text = bankText;
        break;
    case Erfassungstext::EmpfaengerVerwendung:
        // The space is always inserted, so an empty recipient with purpose "Miete" gives " Miete".
        text = Empfaenger(u) + u' ' + Verwendungszweck(u);
        break;
    case Erfassungstext::KeinText:
        break;
    }
    // The 255-character cut applies to every choice; KeinText gives an empty string.
    return text.left(255);
}

std::vector<tPoolzeile> PoolzeilenBilden(const tMt940Ergebnis& datei, const tKontoKennung& konto,
                                         int monat, int jahr, Erfassungstext wahl) {
    std::vector<tPoolzeile> zeilen;
    // Stays empty until a statement of the connection has an opening balance; rows before that get
    // a zero Saldo through value_or.
    std::optional<Betrag> saldo;
    for (const tImportSatz& s : datei.Auszuege) {
        if (!dieselbeVerbindung(s.Konto, konto))
            continue;
        if (s.Anfangssaldo)
            saldo = s.Anfangssaldo->Betrag;
        for (const tEinzelUmsatz& u : s.EinzelUmsaetze) {
            // The balance moves before the month filter. Example: opening 100, a February debit of
            // 30, a March credit of 10: the March row carries 80.
            if (saldo)
                *saldo += u.Wirkung();
            if (!imMonat(u.BuchungsDatum, monat, jahr))
                continue;
            tPoolzeile z;
            z.Belegdatum = u.BuchungsDatum;
            z.Betrag = u.Betrag;
            z.Buchungsseite = u.Seite();
            z.Buchungstext = ErfassungstextBilden(u, wahl);
            z.Auszug = nummer(s.Auszugsnummer);
            z.Blatt = nummer(s.Blattnummer);
            // MT940 :86: subfields 30 and 31 are trimmed and cut to the pool's column widths of 20
            // and 40.
            z.Bankleitzahl = MehrzweckfeldHolen(u, QStringLiteral("30")).trimmed().left(20);
            z.Kontonummer = MehrzweckfeldHolen(u, QStringLiteral("31")).trimmed().left(40);
            z.BankBuchungstext = MehrzweckfeldHolen(u, QStringLiteral("00")).left(255);
            z.Empfaenger = Empfaenger(u).left(255);
            // Purpose lines are joined with CRLF, with no separator before the first line.
            for (const QString& zeile : Verwendungszeilen(u)) {
                if (!z.Verwendung.isEmpty())
                    z.Verwendung += QStringLiteral("\r\n");
                z.Verwendung += zeile;
            }
            z.Saldo = saldo.value_or(Betrag());
            zeilen.push_back(std::move(z));
        }
    }
    return zeilen;
}

QStringList SaldenPruefen(const tMt940Ergebnis& datei, const tKontoKennung& konto) {
    QStringList befunde;
    std::optional<Betrag> saldo;
    std::optional<Betrag> vorigerEndsaldo;
    for (const tImportSatz& s : datei.Auszuege) {
        if (!dieselbeVerbindung(s.Konto, konto))
            continue;
        // The label falls back to the reference; "Auszug 12 (Zeile 40)", or "Auszug (Zeile 40)"
        // when both number and reference are empty.
        const QString name = s.Auszugsnummer.isEmpty() ? s.Referenz : s.Auszugsnummer;
        const QString auszug = QStringLiteral("Auszug %1(Zeile %2)")
                                   .arg(name.isEmpty() ? QString() : name + u' ')
                                   .arg(s.Zeile);
        if (s.Anfangssaldo) {
            // The continuity check runs only when the previous statement of the connection had a
            // closing balance.
            if (vorigerEndsaldo && *vorigerEndsaldo != s.Anfangssaldo->Betrag)
                befunde << QStringLiteral("%1: Der Anfangssaldo (%2) schließt nicht an den "
                                          "Endsaldo des vorigen Auszugs (%3) an.")
                               .arg(auszug, BetragText(s.Anfangssaldo->Betrag),
                                    BetragText(*vorigerEndsaldo));
            saldo = s.Anfangssaldo->Betrag;
        } else if (!saldo) {
            befunde << QStringLiteral("%1: Der Anfangssaldo fehlt, der Endsaldo kann nicht "
                                      "geprüft werden.")
                           .arg(auszug);
        }
        // Transactions are added only when a balance is known.
        if (saldo)
            for (const tEinzelUmsatz& u : s.EinzelUmsaetze)
                *saldo += u.Wirkung();
        if (!s.Endsaldo)
            befunde << QStringLiteral("%1: Der Endsaldo fehlt.").arg(auszug);
        else if (saldo && s.Endsaldo->Betrag != *saldo)
            befunde << QStringLiteral("%1: Der Endsaldo laut Datei (%2) weicht vom berechneten "
                                      "Saldo (%3) ab.")
                           .arg(auszug, BetragText(s.Endsaldo->Betrag), BetragText(*saldo));
        // A missing closing balance clears the carried value, so the next opening balance is not
        // compared against an older statement. The computed saldo itself carries on unchanged.
        vorigerEndsaldo = s.Endsaldo ? std::optional(s.Endsaldo->Betrag) : std::nullopt;
    }
    return befunde;
}
