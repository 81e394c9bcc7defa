/*
 * Prints the user's payment-proposal buffer in landscape, either as one row per buffered invoice
 * or as the detailed open-item rows behind each buffered invoice. Both reports read the buffer
 * through pufferLesen in ID order, which decides the row order and, in the detailed list, the
 * grouping. Buffer rows marked deleted, and the detailed list's deleted open-item rows, are
 * printed struck out. The summary list closes with the sum of the Zahlbetrag, the amount this
 * payment run pays. The detailed list instead carries a running open balance per invoice and over
 * everything.
 */
#include "OPListenbericht.h"

#include "Betrag.h"
#include "Datenbank.h"
#include "Datum.h"
#include "OPListe.h"
#include "ZVBetraege.h"

namespace {

// One buffer row. The field order must match the SELECT column order, because pufferLesen fills it
// by aggregate initialisation.
struct tPufferzeile {
    qint64 Konto = 0;
    QString Bezeichnung;
    QString Rechnungsnummer;
    QDate Belegdatum;
    QDate Faellig;
    Betrag zuzahlen;
    Betrag RechBetrag;
    QDate Skontodatum;
    double SkontoSatz = 0;
    Betrag Skonto;
    Betrag Zahlbetrag;
    bool Geloescht = false;
};

// Reads the user's buffer rows in insertion (ID) order. A NULL Geloescht counts as not deleted,
// and a NULL Skontodatum becomes an invalid QDate rather than whatever the date reader makes of
// NULL.
std::vector<tPufferzeile> pufferLesen(Datenbank& daten, qint64 benutzerId) {
    Abfrage q(daten,
              QStringLiteral("SELECT Konto, Bezeichnung, Rechnungsnummer, Belegdatum, "
                             "Faelligkeitsdatum, zuzahlen, RechBetrag, Skontodatum, SkontoSatz, "
                             "Skonto, Zahlbetrag, coalesce(Geloescht, 0) FROM ZVVorschlagslisten "
                             "WHERE BenutzerID=? ORDER BY ID"),
              {benutzerId});
    std::vector<tPufferzeile> zeilen;
    while (q.naechste())
        zeilen.push_back({q.ganzzahl(0), q.text(1), q.text(2), q.datum(3), q.datum(4), q.betrag(5),
                          q.betrag(6), q.istNull(7) ? QDate() : q.datum(7), q.zahl(8), q.betrag(9),
                          q.betrag(10), q.wahr(11)});
    return zeilen;
}

// A zero amount prints as an empty cell instead of "0,00".
QString betragOderLeer(Betrag b) {
    return b.istNull() ? QString() : BetragText(b);
}

} // namespace

tBericht OPListeDrucken(Datenbank& daten, qint64 benutzerId, const tBerichtsrahmen& rahmen,
                        const QString& bank) {
    tBericht b;
    b.Rahmen = rahmen;
    b.Querformat = true;
    // Without a bank name the report has neither the bank line nor the note about zero payees.
    if (!bank.isEmpty())
        b.Kopfzeilen << bank
                     << QStringLiteral("Bitte beachten Sie, dass wenn sich je Zahlungsempfänger "
                                       "ein Betrag von 0,00 Euro ergibt, diese nicht in die "
                                       "Zahlungsdatei übernommen werden.");
    b.Spalten = {
        {QStringLiteral("Bezeichnung"), 3.2},        {QStringLiteral("Rechnungsnummer"), 1.5},
        {QStringLiteral("Belegdatum"), 1.1},         {QStringLiteral("Fälligkeit"), 1.1},
        {QStringLiteral("Rg.-Betrag"), 1.2, true},   {QStringLiteral("Skontodatum"), 1.1},
        {QStringLiteral("Skontosatz"), 0.9, true},   {QStringLiteral("Skonto"), 1.0, true},
        {QStringLiteral("bereits gez."), 1.2, true}, {QStringLiteral("offen"), 1.2, true}};
    Betrag summe;
    for (const tPufferzeile& z : pufferLesen(daten, benutzerId)) {
        // The buffer keeps what is still open (zuzahlen) and what the run pays (Zahlbetrag);
        // what was paid before is the rest of the invoice.
        const Betrag gezahlt = z.RechBetrag - z.zuzahlen;
        // The sum adds each row's Zahlbetrag, a value that has no column of its own, so it need
        // not equal the total of the "offen" column.
        summe += z.Zahlbetrag;
        b.Zeilen.push_back({{{QStringLiteral("%1 (%2)").arg(z.Bezeichnung).arg(z.Konto)},
                             {z.Rechnungsnummer},
                             {DatumText(z.Belegdatum)},
                             {DatumText(z.Faellig)},
                             {BetragText(z.RechBetrag)},
                             {DatumText(z.Skontodatum)},
                             {z.Skonto.istNull() ? QString() : Prozenttext(z.SkontoSatz)},
                             {betragOderLeer(z.Skonto)},
                             {BetragText(gezahlt)},
                             {BetragText(z.RechBetrag - gezahlt - z.Skonto)}},
                            z.Geloescht ? Zeilenstil::Durchgestrichen : 0u});
    }
    // The label spans the first 9 columns, so the sum falls into the tenth column, "offen".
    b.Zeilen.push_back({{{QStringLiteral("Summe"), false, 9}, {BetragText(summe)}},
                        Zeilenstil::Fett | Zeilenstil::Linie});
    SeitenUmbrechen(b);
    return b;
}

// Groups by account and then by invoice number. For every buffered invoice the matching open-item
// rows are loaded and printed one by one.
tBericht OPListeEinzelnDrucken(Datenbank& daten, qint64 benutzerId, const tBerichtsrahmen& rahmen) {
    tBericht b;
    b.Rahmen = rahmen;
    b.Querformat = true;
    b.Spalten = {
        {QStringLiteral("Belegdatum"), 1.1},       {QStringLiteral("Belegnummer"), 1.2},
        {QStringLiteral("Fälligkeit"), 1.1},       {QStringLiteral("Rg.-Betrag"), 1.2, true},
        {QStringLiteral("Zahlbetrag"), 1.2, true}, {QStringLiteral("Skontodatum"), 1.1},
        {QStringLiteral("Skontosatz"), 0.9, true}, {QStringLiteral("Skonto"), 1.0, true},
        {QStringLiteral("offen"), 1.2, true},      {QStringLiteral("Saldo"), 1.2, true},
        {QStringLiteral("Bemerkung"), 3.0}};
    Betrag gesamt;
    // -1 as a start value makes the first buffer row always open an account group.
    qint64 letztesKonto = -1;
    for (const tPufferzeile& p : pufferLesen(daten, benutzerId)) {
        // A new account head appears whenever the account differs from the previous row's. An
        // account whose buffer rows are not consecutive in ID order gets another head.
        if (p.Konto != letztesKonto) {
            letztesKonto = p.Konto;
            const QString konto = QStringLiteral("%1 (%2)").arg(p.Bezeichnung).arg(p.Konto);
            // Only the first account also goes into the page header lines.
            if (b.Kopfzeilen.isEmpty())
                b.Kopfzeilen << konto;
            b.Zeilen.push_back({{{konto, false, 11}}, Zeilenstil::Fett});
        }
        b.Zeilen.push_back(
            {{{QStringLiteral("Rechnungsnummer: %1").arg(p.Rechnungsnummer), false, 11}},
             Zeilenstil::Fett | Zeilenstil::Linie});
        // The open amount is reset for each invoice, while gesamt runs over all invoices of the
        // report.
        Betrag offen;
        for (const tOPEinzelposten& e : EinzelPostenLaden(daten, p.Konto, p.Rechnungsnummer)) {
            if (!e.Geloescht) {
                // Deleted rows are still printed, struck out, but add nothing to either balance.
                // For example, rows of 100,00 with 30,00 paid and then 50,00 unpaid give offen
                // 70,00 and 120,00 if they belong to the same invoice. If the 50,00 belongs to the
                // next invoice, offen is 50,00 while Saldo reads 120,00.
                offen += e.RechBetrag - e.ZahlBetrag;
                gesamt += e.RechBetrag - e.ZahlBetrag;
            }
            b.Zeilen.push_back({{{DatumText(e.Belegdatum)},
                                 {e.Belegnummer},
                                 {DatumText(e.Faellig)},
                                 {betragOderLeer(e.RechBetrag)},
                                 {betragOderLeer(e.ZahlBetrag)},
                                 {e.Skonto.istNull() ? QString() : DatumText(e.Skontodatum)},
                                 {e.Skonto.istNull() ? QString() : Prozenttext(e.SkontoSatz)},
                                 {betragOderLeer(e.Skonto)},
                                 {BetragText(offen)},
                                 {BetragText(gesamt)},
                                 {e.Bemerkung}},
                                e.Geloescht ? Zeilenstil::Durchgestrichen : 0u});
        }
    }
    // The 9-column label puts the total under "Saldo", leaving Bemerkung empty.
    b.Zeilen.push_back({{{QStringLiteral("Summe offen"), false, 9}, {BetragText(gesamt)}},
                        Zeilenstil::Fett | Zeilenstil::Linie});
    SeitenUmbrechen(b);
    return b;
}
