/*
 * Builds the account sheet. It reads every visible booking on one account in a period, turns each
 * row's amounts into the sheet's two columns according to the account and the area kind, and
 * prints them with totals and a balance. KontoblattDrucken checks the period and looks up the
 * account's name. For cash and bank accounts it also gets the opening balance, then passes the
 * rows from KontoblattZeilenLesen to KontoblattBericht. KontoblattKontoErmitteln turns the user's
 * entry into an account number beforehand.
 */
#include "Kontoblatt.h"

#include "Bereichsdruck.h"
#include "Buchungsbereiche.h"
#include "DataModule.h"
#include "Datum.h"
#include "Konten.h"
#include "Rueckfragen.h"
#include "Salden.h"
#include "Sichtbarkeit.h"
#include "Sitzung.h"
#include "Textschluessel.h"

namespace {

// Rows on this account in areas of kind 0 keep their columns on every sheet.
constexpr qint64 ZahlungsverrechnungKonto = 1465;

QString betragOderLeer(Betrag b) {
    // An amount for which istNull is true prints as an empty cell.
    return b.istNull() ? QString() : BetragText(b);
}

} // namespace

tKontoblattBetraege KontoblattBetraege(qint64 blattKonto, const tErfassungsZeile& z) {
    // A missing side counts as an empty Betrag from here on. Below 10000 the row's own receipt and
    // payment are returned unchanged.
    const Betrag e = z.Einnahme().value_or(Betrag());
    const Betrag a = z.Ausgabe().value_or(Betrag());
    if (blattKonto < 10000)
        return {e, a};
    const bool einnahme = !e.istNull();
    // Above 10000 the row counts as a receipt when e is not null, and the area kind decides the
    // columns. In a cash or bank area, a receipt of 100 on a customer account gives {0, 100}, so
    // it stands as the payment; on any other kind of account it gives {0, -100}.
    switch (z.Bereichsart) {
    case Bereichsart::Kasse:
    case Bereichsart::Bank: {
        // What a customer pays is his payment; what a supplier gets back counts against his.
        const bool kunde = KontoArtErmitteln(blattKonto) == KontoArt::Kunde;
        if (einnahme)
            return {a, kunde ? e : -e};
        return {e, kunde ? -a : a};
    }
    case Bereichsart::Rechnungsausgang:
        // Outgoing invoices keep a receipt as it is. A payment moves into the first column
        // negated, so a payment of 50 gives {-50, 0}.
        return einnahme ? tKontoblattBetraege{e, a} : tKontoblattBetraege{-a, e};
    case 0:
        if (z.Konto == ZahlungsverrechnungKonto)
            return {a, e};
        // Elsewhere in kind 0, either side moves negated into the first column.
        return einnahme ? tKontoblattBetraege{-e, a} : tKontoblattBetraege{-a, e};
    default:
        // Other kinds negate a receipt into the first column and move a payment there unchanged. A
        // receipt of 80 gives {-80, 0}, and a payment of 80 gives {80, 0}.
        return einnahme ? tKontoblattBetraege{-e, a} : tKontoblattBetraege{a, e};
    }
}

tBericht KontoblattBericht(const tBerichtsrahmen& rahmen,
                           const std::vector<tErfassungsZeile>& zeilen,
                           const tKontoblattKopf& kopf) {
    tBericht b;
    b.Rahmen = rahmen;
    b.Kopfzeilen << QStringLiteral("Mandantennummer %1").arg(rahmen.Mandantennummer);
    if (kopf.Anfangssaldo)
        b.Kopfzeilen << QStringLiteral("Anfangssaldo %1").arg(BetragText(*kopf.Anfangssaldo));
    b.Kopfzeilen
        << QStringLiteral("%1 - %2").arg(rahmen.Betrieb, rahmen.Inhaber)
        << QStringLiteral("Auswertungsbereich: %1 - %2").arg(kopf.Konto).arg(kopf.KontoName)
        << QStringLiteral("Auswertungszeitraum: %1 - %2")
               .arg(DatumText(kopf.Von), DatumText(kopf.Bis));
    // Any non-negative account kind counts as a personal account and renames the two amount
    // columns to Rechnung and Bezahlung.
    const bool perskonto = KontoArtErmitteln(kopf.Konto) >= 0;
    b.Spalten = {{QStringLiteral("Belegdatum"), 1.1},
                 {QStringLiteral("GKonto"), 0.9},
                 {perskonto ? QStringLiteral("Rechnung") : QStringLiteral("Einnahme"), 1.3, true},
                 {QStringLiteral("Belegnummer"), 1.4},
                 {QStringLiteral("Erfassungstext"), 2.8},
                 {perskonto ? QStringLiteral("Bezahlung") : QStringLiteral("Ausgabe"), 1.3, true},
                 {QStringLiteral("Rechnungsnummer"), 1.8}};
    Betrag summeE;
    Betrag summeA;
    QDate gebuchtBis;
    b.Zeilen.reserve(zeilen.size() + 3);
    for (const tErfassungsZeile& z : zeilen) {
        const tKontoblattBetraege w = KontoblattBetraege(kopf.Konto, z);
        // Sums are taken after the conversion, so they match the printed columns.
        summeE += w.Einnahme;
        summeA += w.Ausgabe;
        // gebuchtBis ends as the latest receipt date among the rows.
        if (!gebuchtBis.isValid() || z.Belegdatum > gebuchtBis)
            gebuchtBis = z.Belegdatum;
        // This column shows the other side of the booking, whichever of Konto and GKonto holds the
        // sheet's account.
        const qint64 anderes = z.Konto == kopf.Konto ? z.GKonto : z.Konto;
        b.Zeilen.push_back({{{DatumText(z.Belegdatum)},
                             {QString::number(anderes)},
                             {betragOderLeer(w.Einnahme)},
                             {z.Belegnummer},
                             {z.Buchungstext},
                             {betragOderLeer(w.Ausgabe)},
                             {z.Rechnungsnummer}},
                            z.Hauptbuchung ? 0u : Zeilenstil::Kursiv | Zeilenstil::Silber});
    }
    b.Zeilen.push_back({{{QStringLiteral("Gebucht bis %1").arg(DatumText(gebuchtBis)), false, 2}},
                        Zeilenstil::Fett | Zeilenstil::Linie});
    // The cells after the two-column label fall under Einnahme, Belegnummer, Erfassungstext and
    // Ausgabe, so the sums line up with their columns.
    b.Zeilen.push_back(
        {{{QStringLiteral("Summen"), false, 2}, {BetragText(summeE)}, {}, {}, {BetragText(summeA)}},
         Zeilenstil::Fett,
         true});
    // The balance is printed as a positive amount in the larger side's column. Receipts of 300 and
    // payments of 500 give 200 under payments, and equal sums give zero under receipts.
    const bool ausgabenGroesser = summeA > summeE;
    const QString saldo = BetragText(ausgabenGroesser ? summeA - summeE : summeE - summeA);
    b.Zeilen.push_back({{{QStringLiteral("Saldo"), false, 2},
                         {ausgabenGroesser ? QString() : saldo},
                         {},
                         {},
                         {ausgabenGroesser ? saldo : QString()}},
                        Zeilenstil::Fett,
                        true});
    SeitenUmbrechen(b);
    return b;
}

std::vector<tErfassungsZeile> KontoblattZeilenLesen(TDataModule1& dm, qint64 konto,
                                                    const QDate& von, const QDate& bis) {
    const tBuchungsFilter filter =
        BuchungsFilter(SichtbarkeitLaden(dm.ADOConnection_Bereich), QStringLiteral("e"));
    // The :konto parameter is bound once and used for both Konto and GKonto. filter.sql is
    // appended to the WHERE clause with the alias e, and the filter binds its own values after the
    // three named ones. The LEFT JOIN keeps rows that have no matching area.
    Abfrage q(dm.ADOConnection_Daten,
              QStringLiteral("SELECT %1 FROM Erfassungen e LEFT JOIN Buchungsbereiche b ON "
                             "b.BereichID = e.BuchungsBereich WHERE (e.Konto = :konto OR "
                             "e.GKonto = :konto) AND e.Belegdatum >= :von AND e.Belegdatum <= "
                             ":bis%2 ORDER BY e.Belegdatum, e.ErstelltAm, e.ID")
                  .arg(ErfassungsSpalten(QStringLiteral("e"), true, false), filter.sql));
    q.binden(QStringLiteral(":konto"), konto);
    q.binden(QStringLiteral(":von"), von);
    q.binden(QStringLiteral(":bis"), bis);
    filter.bindenAn(q);
    std::vector<tErfassungsZeile> zeilen;
    while (q.naechste())
        zeilen.push_back(ErfassungsZeileLesen(q, false));
    return zeilen;
}

std::optional<qint64> KontoblattKontoErmitteln(TDataModule1& dm, const QString& eingabe) {
    const QString text = eingabe.trimmed();
    bool zahl = false;
    // Any text that parses as an integer is taken as the account as it is, without checking that
    // the account exists.
    const qint64 konto = text.toLongLong(&zahl);
    if (zahl)
        return konto;
    const std::optional<tTextschluessel> ts =
        TextschluesselHolen(dm.ADOConnection_Archiv, Sitzung().MNr, text);
    if (!ts) {
        Benutzer().fehler(
            QStringLiteral("Der Textschlüssel \"%1\" wurde nicht gefunden!").arg(text));
        return std::nullopt;
    }
    // A text key that is found but has an account below 1 counts as having no account.
    if (ts->Konto < 1) {
        Benutzer().fehler(
            QStringLiteral("Dem Textschlüssel \"%1\" ist kein Konto hinterlegt!").arg(text));
        return std::nullopt;
    }
    return ts->Konto;
}

std::optional<tBericht> KontoblattDrucken(TDataModule1& dm, qint64 konto, const QDate& von,
                                          const QDate& bis) {
    if (const QString fehler = ZeitraumPruefen(von, bis); !fehler.isEmpty()) {
        Benutzer().fehler(fehler);
        return std::nullopt;
    }
    tKontoblattKopf kopf{konto, {}, von, bis, std::nullopt};
    // The name comes from the general-ledger accounts first, then from the client's personal
    // accounts. If neither has the account, the name stays empty.
    if (const auto sk = SachkontoLaden(dm.ADOConnection_Archiv, QString::number(konto)))
        kopf.KontoName = sk->Bezeichnung;
    else if (const auto pk = PersonenkontoLaden(dm.ADOConnection_Archiv, Sitzung().MNr, konto))
        kopf.KontoName = pk->Bezeichnung;
    const std::vector<tKontenbereich>& kb = Sitzung().Kontenbereiche;
    const qint64 geldVon = KontenbereichGrenzen(kb, Kontenbereich::Kasse).KontoVon;
    const qint64 geldBis = KontenbereichGrenzen(kb, Kontenbereich::Bank).KontoBis;
    // The opening balance is looked up only when the cash range starts above 0 and the account
    // lies between that start and the end of the bank range. It is the Anfangssaldo computed for
    // the single day von.
    if (geldVon > 0 && konto >= geldVon && konto <= geldBis)
        kopf.Anfangssaldo = SaldoBerechnen(dm.ADOConnection_Daten, konto, von, von).Anfangssaldo;
    return KontoblattBericht(BerichtsrahmenDerSitzung(QStringLiteral("Kontoblatt")),
                             KontoblattZeilenLesen(dm, konto, von, bis), kopf);
}
