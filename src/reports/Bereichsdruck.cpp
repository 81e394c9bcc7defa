/*
 * Builds the printable reports of a booking area. BereichDruckVorbereiten checks the period, loads
 * the area and its postings, and then picks a layout. Money areas get a cash-book layout with a
 * running balance through GeldkontenBericht and GeldkontenLayout. All other areas get an invoice
 * journal with tax group totals through JournalBericht. BereichsDruckListe supplies the areas a
 * user may choose from, and ZeitraumPruefen supplies the period check that also serves dialogs.
 */
#include "Bereichsdruck.h"

#include "Benutzerrechte.h"
#include "Buchungsbereiche.h"
#include "DataModule.h"
#include "Datum.h"
#include "Rueckfragen.h"
#include "Salden.h"
#include "Sichtbarkeit.h"

#include <array>

namespace {

QString betragOderLeer(const std::optional<Betrag>& b) {
    return b ? BetragText(*b) : QString();
}

// Split postings, those that are not main postings, are set in italic silver so they stand apart
// from the booking they belong to.
unsigned aufteilungsstil(const tErfassungsZeile& z) {
    return z.Hauptbuchung ? 0 : Zeilenstil::Kursiv | Zeilenstil::Silber;
}

} // namespace

tBericht GeldkontenBericht(const tBerichtsrahmen& rahmen,
                           const std::vector<tErfassungsZeile>& zeilen, Betrag anfangssaldo,
                           qint64 bereichsKonto) {
    return GeldkontenLayout(
        rahmen, zeilen, anfangssaldo,
        [bereichsKonto](const tErfassungsZeile& z) {
            // An account of 0 counts every row. Otherwise only main postings on or against the
            // area's own account move the balance, so split lines are listed without being counted
            // twice.
            return bereichsKonto == 0 ||
                   (z.Hauptbuchung && (z.Konto == bereichsKonto || z.GKonto == bereichsKonto));
        },
        0);
}

tBericht GeldkontenLayout(const tBerichtsrahmen& rahmen,
                          const std::vector<tErfassungsZeile>& zeilen,
                          std::optional<Betrag> anfangssaldo,
                          const std::function<bool(const tErfassungsZeile&)>& zaehlt,
                          unsigned stil) {
    tBericht b;
    b.Rahmen = rahmen;
    b.Spalten = {{QStringLiteral("Belegdatum"), 1.1},    {QStringLiteral("Konto"), 0.8},
                 {QStringLiteral("GKonto"), 0.8},        {QStringLiteral("Einnahme"), 1.2, true},
                 {QStringLiteral("Belegnummer"), 1.2},   {QStringLiteral("Erfassungstext"), 3.2},
                 {QStringLiteral("Ausgabe"), 1.2, true}, {QStringLiteral("Saldo"), 1.3, true}};
    // The opening balance is placed on one side. A balance of −50 gives plus 0 and minus 50, so
    // saldo is −50 again. These two parts also open the Addition sums. Without an opening balance
    // everything starts at zero and no opening row is printed.
    const Betrag anfang = anfangssaldo.value_or(Betrag());
    const Betrag plus = anfang.cent() > 0 ? anfang : Betrag();
    const Betrag minus = anfang.cent() > 0 ? Betrag() : -anfang;
    Betrag saldo = plus - minus;
    Betrag einnahmen;
    Betrag ausgaben;
    // The three extra rows are the opening balance, the addition and the closing balance.
    b.Zeilen.reserve(zeilen.size() + 3);
    if (anfangssaldo)
        b.Zeilen.push_back({{{QStringLiteral("Anfangssaldo"), false, 3},
                             {BetragText(plus)},
                             {},
                             {},
                             {BetragText(minus)},
                             {BetragText(saldo), saldo.cent() < 0}},
                            Zeilenstil::Fett});
    for (const tErfassungsZeile& z : zeilen) {
        // Rows that do not count show no date and no balance, and they leave the totals untouched.
        const bool bewegt = zaehlt(z);
        tBerichtszeile zeile;
        zeile.Stil = stil | aufteilungsstil(z);
        zeile.Zellen = {{bewegt ? DatumText(z.Belegdatum) : QString()},
                        {QString::number(z.Konto)},
                        {QString::number(z.GKonto)},
                        {betragOderLeer(z.Einnahme())},
                        {z.Belegnummer},
                        {z.Buchungstext},
                        {betragOderLeer(z.Ausgabe())},
                        {}};
        if (bewegt) {
            const Betrag e = z.Einnahme().value_or(Betrag());
            const Betrag a = z.Ausgabe().value_or(Betrag());
            saldo += e - a;
            einnahmen += e;
            ausgaben += a;
            // The cell flag marks negative balances.
            zeile.Zellen.back() = {BetragText(saldo), saldo.cent() < 0};
        }
        b.Zeilen.push_back(std::move(zeile));
    }
    const Betrag summeE = plus + einnahmen;
    const Betrag summeA = minus + ausgaben;
    b.Zeilen.push_back({{{QStringLiteral("Addition"), false, 3},
                         {BetragText(summeE)},
                         {},
                         {},
                         {BetragText(summeA)}},
                        Zeilenstil::Fett | Zeilenstil::Linie});
    // The closing balance is shown as a positive amount on the larger side. Sums of 300 income and
    // 450 expenses put 150 in the Ausgabe column.
    const bool ausgabenGroesser = summeA > summeE;
    const QString endsaldo = BetragText(ausgabenGroesser ? summeA - summeE : summeE - summeA);
    b.Zeilen.push_back({{{QStringLiteral("Endsaldo"), false, 3},
                         {ausgabenGroesser ? QString() : endsaldo},
                         {},
                         {},
                         {ausgabenGroesser ? endsaldo : QString()}},
                        Zeilenstil::Fett,
                        true});
    SeitenUmbrechen(b);
    return b;
}

tBericht JournalBericht(const tBerichtsrahmen& rahmen, const std::vector<tErfassungsZeile>& zeilen,
                        int bereichsart) {
    tBericht b;
    b.Rahmen = rahmen;
    b.Spalten = {{QStringLiteral("Belegdatum"), 1.1},     {QStringLiteral("Konto"), 0.8},
                 {QStringLiteral("GKonto"), 0.8},         {QStringLiteral("Rechnung"), 1.3, true},
                 {QStringLiteral("Belegnummer"), 1.2},    {QStringLiteral("Erfassungstext"), 3.4},
                 {QStringLiteral("Rechnungsnummer"), 1.5}};
    enum {
        UStAllgemein,
        GutschriftenAllgemein,
        UStErmaessigt,
        GutschriftenErmaessigt,
        EG,
        GutschriftenEG
    };
    static const std::array<QString, 6> bezeichnungen = {
        QStringLiteral("USt-allgemein"),
        QStringLiteral("Gutschriften USt-allgemein"),
        QStringLiteral("USt-ermäßigt"),
        QStringLiteral("Gutschriften USt-ermäßigt"),
        QStringLiteral("EG"),
        QStringLiteral("Gutschriften-EG")};
    std::array<Betrag, 6> summen{};
    b.Zeilen.reserve(zeilen.size() + 6);
    for (const tErfassungsZeile& z : zeilen) {
        const Betrag e = z.Einnahme().value_or(Betrag());
        const Betrag a = z.Ausgabe().value_or(Betrag());
        // For outgoing invoices the invoice amount is income minus payment; for all other kinds it
        // is the reverse. The flag marks rows booked in the opposite direction.
        const bool ra = bereichsart == Bereichsart::Rechnungsausgang;
        const Betrag rechnung = ra ? e - a : a - e;
        const bool rot = ra ? z.Ausgabe().has_value() : z.Einnahme().has_value();
        b.Zeilen.push_back({{{DatumText(z.Belegdatum)},
                             {QString::number(z.Konto)},
                             {QString::number(z.GKonto)},
                             {BetragText(rechnung), rot},
                             {z.Belegnummer},
                             {z.Buchungstext},
                             {z.Rechnungsnummer}},
                            aufteilungsstil(z)});
        const auto nennt = [&](std::initializer_list<qint64> konten) {
            for (const qint64 k : konten)
                if (z.Konto == k || z.GKonto == k)
                    return true;
            return false;
        };
        // Payments count to the first group of a pair, receipts to the second, unless swapped.
        const auto buchen = [&](int ausgabeGruppe, int einnahmeGruppe) {
            summen[size_t(ausgabeGruppe)] += a;
            summen[size_t(einnahmeGruppe)] += e;
        };
        // The checks are independent, so one posting can feed several groups. For example, a
        // receipt of 119 on account 5400 adds 119 to Gutschriften USt-allgemein.
        if (nennt({5400}))
            buchen(UStAllgemein, GutschriftenAllgemein);
        if (nennt({4000, 4170, 4400, 4408}))
            buchen(GutschriftenAllgemein, UStAllgemein);
        // In a Kosten area every posting also adds both its payment and its receipt to the first
        // group, the only total this layout prints.
        if (bereichsart == Bereichsart::Kosten)
            buchen(UStAllgemein, UStAllgemein);
        if (nennt({5300}))
            buchen(UStErmaessigt, GutschriftenErmaessigt);
        if (nennt({4001, 4177, 4300, 4308}))
            buchen(GutschriftenErmaessigt, UStErmaessigt);
        if (nennt({5425, 5420}))
            buchen(EG, GutschriftenEG);
    }
    // Only the first sum row gets the ruled line; the later ones pass true in the row's third
    // field.
    const auto summenzeile = [&](const QString& text, Betrag wert, bool erste) {
        b.Zeilen.push_back({{{text, false, 3}, {BetragText(wert)}},
                            Zeilenstil::Fett | (erste ? Zeilenstil::Linie : 0u),
                            !erste});
    };
    if (bereichsart == Bereichsart::Kosten) {
        summenzeile(QStringLiteral("Summe:"), summen[UStAllgemein], true);
    } else {
        // Prints all six groups in the order of the enum, each labelled with its name and a colon.
        for (size_t i = 0; i < summen.size(); ++i)
            summenzeile(bezeichnungen[i] + u':', summen[i], i == 0);
    }
    SeitenUmbrechen(b);
    return b;
}

// An empty result means the period is usable; a start equal to the end is allowed.
QString ZeitraumPruefen(const QDate& von, const QDate& bis) {
    if (!von.isValid() || !bis.isValid())
        return QStringLiteral("Geben Sie bitte einen gültigen Zeitraum an!");
    if (bis < von)
        return QStringLiteral("Das Enddatum darf nicht kleiner als der Beginn sein!");
    return {};
}

std::vector<tDruckbereich> BereichsDruckListe(TDataModule1& dm) {
    Abfrage q(dm.ADOConnection_Daten,
              QStringLiteral("SELECT BereichID, Bereichsart, Bezeichnung FROM Buchungsbereiche "
                             "WHERE Aktiv = 1 AND Aktiviert = 1 ORDER BY Bereichsart, Konto, "
                             "BereichID"));
    std::vector<tDruckbereich> liste;
    // Only areas that are active and activated, and for which the session user holds the area's
    // right, are offered, in area-kind and account order.
    while (q.naechste()) {
        const tDruckbereich b{int(q.ganzzahl(0)), int(q.ganzzahl(1)), q.text(2)};
        if (HatRecht(dm.ADOConnection_Bereich, Rechte::Buchungsbereich(b.BereichID)))
            liste.push_back(b);
    }
    return liste;
}

std::optional<tBericht> BereichDruckVorbereiten(TDataModule1& dm, const tBereichsdruckAuswahl& a) {
    if (const QString fehler = ZeitraumPruefen(a.Von, a.Bis); !fehler.isEmpty()) {
        Benutzer().fehler(fehler);
        return std::nullopt;
    }
    const tBuchungsbereich bereich = BuchungsbereichLaden(dm.ADOConnection_Daten, a.BereichID);
    // A negative BereichID is how the loader reports an unknown area; the user is told and nothing
    // is printed.
    if (bereich.BereichID < 0) {
        Benutzer().fehler(
            QStringLiteral("Der Erfassungsbereich %1 wurde nicht gefunden!").arg(a.BereichID));
        return std::nullopt;
    }
    const bool geld = IstGeldbereich(bereich.Bereichsart);
    // Money areas ignore the chosen sort order and are always sorted by document date, because
    // their balance is accumulated row by row.
    const tErfassungsAbfrage abfrage =
        ErfassungsListeBereich(Erfassungstabelle::Erfassungen, a.BereichID, a.Von, a.Bis, true,
                               geld ? Erfassungssortierung::Belegdatum : a.Sortierung,
                               SichtbarkeitLaden(dm.ADOConnection_Bereich),
                               SichtbareBereiche(dm.ADOConnection_Daten, dm.ADOConnection_Bereich));
    const std::vector<tErfassungsZeile> zeilen =
        ErfassungenLesen(dm.ADOConnection_Daten, abfrage, 0, std::numeric_limits<qint64>::max());
    const tBerichtsrahmen rahmen = BerichtsrahmenDerSitzung(
        bereich.Bezeichnung,
        {QStringLiteral("vom %1 bis %2").arg(DatumText(a.Von), DatumText(a.Bis))});
    if (geld) {
        // The opening balance is taken at the start date of the period, so postings on that day
        // are then added by the layout.
        const Betrag anfang =
            SaldoBerechnen(dm.ADOConnection_Daten, bereich.Konto, a.Von, a.Von).Anfangssaldo;
        return GeldkontenBericht(rahmen, zeilen, anfang, bereich.Konto);
    }
    return JournalBericht(rahmen, zeilen, bereich.Bereichsart);
}
