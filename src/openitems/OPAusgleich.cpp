/*
 * Clears open items against one payment and turns that clearing into booking lines. A tOPAusgleich
 * holds the payment's account and amount, plus the items with their paid amounts and discounts.
 * OPAusgleichPruefen checks that the allocation is complete, and AusgleichenOderAkonto offers an
 * on-account booking when it is not. OPsAusgleichen rebuilds the tBuchung so the payment runs
 * through the money-transit account to each item. Discount lines take their accounts from the
 * invoice booking's lines via SkontoZeilenBilden, and GenannterPosten picks the item a booking
 * text names.
 */
#include "OPAusgleich.h"

#include "Buchungsbereiche.h"
#include "DataModule.h"
#include "Datenbank.h"
#include "Datum.h"
#include "Konten.h"
#include "Kontenbereiche.h"
#include "Rueckfragen.h"
#include "Sitzung.h"
#include "ZVBetraege.h"

#include <QRegularExpression>

namespace {

const QString RestNichtNull = QStringLiteral("Der Restzahlbetrag muss 0 ergeben!");

// Sums the items' paid amounts, the part of the payment already allocated.
Betrag gezahlt(const tOPAusgleich& a) {
    Betrag summe;
    for (const tZVListeEintrag& e : a.Posten)
        summe += e.Zahlbetrag;
    return summe;
}

// One invoice line as read from Erfassungen.
struct tRechnungszeile {
    int Bereich = 0;
    qint64 Konto = 0;
    QString Steuer;
    ::Betrag Betrag;
};

// The lines of the invoice booking: its split lines, or its main line when it has none.
std::vector<tRechnungszeile> rechnungszeilen(Datenbank& daten, qint64 buchungsId) {
    std::vector<tRechnungszeile> zeilen;
    // Split lines (Hauptbuchung 0) are tried first. The main line is read only when the booking
    // has no split line with a non-zero amount.
    for (const int haupt : {0, 1}) {
        Abfrage q(daten,
                  QStringLiteral("SELECT BuchungsBereich, Konto, Steuer, Betrag FROM Erfassungen "
                                 "WHERE BuchungsID=? AND Hauptbuchung=? AND Betrag<>0 ORDER BY "
                                 "ID"),
                  {buchungsId, haupt});
        while (q.naechste())
            zeilen.push_back({int(q.ganzzahl(0)), q.ganzzahl(1), q.text(2), q.betrag(3)});
        if (!zeilen.empty())
            break;
    }
    return zeilen;
}

tOffenerPosten opZeile(qint64 konto, const QString& nummer, const QDate& datum) {
    tOffenerPosten op;
    op.Konto = konto;
    op.Rechnungsnummer = nummer;
    op.Belegdatum = datum;
    return op;
}

} // namespace

QString SkontoText(const tZVListeEintrag& e) {
    return QStringLiteral("Skonto Konto: %1 RechNr.: %2").arg(e.Konto).arg(e.Rechnungsnummer);
}

QString SkontoZeilenBilden(Datenbank& daten, const std::vector<tKontenbereich>& bereiche,
                           const tZVListeEintrag& e, std::vector<tSkontoZeile>& zeilen) {
    // zeilen is emptied at the start and on every failure, so a caller never sees a partial split.
    zeilen.clear();
    // A discount belongs on the accounts of the invoice; without the invoice booking there is
    // no account to book it on. The item's first row names that booking also for an instalment
    // ("R100#01"), whose invoice booking carries the number without the suffix.
    const std::vector<tRechnungszeile> rechnung = rechnungszeilen(daten, e.ErsteBuchungsID);
    // A negative ErsteBuchungsID is reported as a hand-made item. Any other ID without lines means
    // the booking no longer exists.
    if (rechnung.empty() && e.ErsteBuchungsID < 0)
        return QStringLiteral("Der offene Posten \"%1\" (Konto %2) wurde von Hand angelegt. "
                              "Ohne Buchung der Rechnung kann der Skonto keinem Konto zugeordnet "
                              "werden.")
            .arg(e.Rechnungsnummer)
            .arg(e.Konto);
    if (rechnung.empty())
        return QStringLiteral("Die Buchung der Rechnung \"%1\" (Konto %2) ist nicht mehr "
                              "vorhanden. Der Skonto kann keinem Konto zugeordnet werden.")
            .arg(e.Rechnungsnummer)
            .arg(e.Konto);
    // verteilt sums the rounded shares so the last line can take the difference. Example: with
    // shares of 0.33 and 0.33 and a discount of 0.67, the last line becomes 0.34, and the lines
    // then add up to the discount's absolute value.
    Betrag verteilt;
    for (const tRechnungszeile& r : rechnung) {
        // The discount account follows from the line's booking area kind, its account and its tax
        // key. 0 means none can be found, and the whole split is refused.
        const qint64 konto = KontoFuerBereichsart(bereiche, BereichsartErmitteln(daten, r.Bereich),
                                                  r.Konto, r.Steuer);
        if (konto == 0) {
            zeilen.clear();
            return QStringLiteral("Für die Rechnung \"%1\" (Konto %2) lässt sich kein "
                                  "Skontokonto ermitteln (Steuerschlüssel %3).")
                .arg(e.Rechnungsnummer)
                .arg(e.Konto)
                .arg(r.Steuer);
        }
        zeilen.push_back({konto, r.Steuer, Anteil(r.Betrag, e.SkontoProzent / 100)});
        verteilt += zeilen.back().Betrag;
    }
    // The cents the rounding of the lines lost or gained go to the last line.
    zeilen.back().Betrag += Betrag::ausCent(qAbs(e.Skonto.cent())) - verteilt;
    return {};
}

std::optional<size_t> GenannterPosten(const std::vector<tZVListeEintrag>& posten,
                                      const QString& buchungstext, Betrag betrag) {
    static const QRegularExpression trenner(QStringLiteral("[\\s,;:()]+"));
    QStringList woerter;
    // Example: "Zahlung (RE 4711.)" yields the words "Zahlung", "RE" and "4711". Only trailing
    // dots are removed, so "R.100" stays whole.
    for (QString w : buchungstext.split(trenner, Qt::SkipEmptyParts)) {
        // "Rechnung 4711." ends a sentence; the full stop is no part of the number.
        while (w.endsWith(u'.'))
            w.chop(1);
        if (!w.isEmpty())
            woerter << w;
    }
    std::optional<size_t> treffer;
    for (size_t i = 0; i < posten.size(); ++i) {
        const tZVListeEintrag& e = posten[i];
        // An item counts when its paid amount equals betrag and its trimmed invoice number is one
        // of the words, ignoring case.
        if (e.Zahlbetrag != betrag || e.Rechnungsnummer.trimmed().isEmpty() ||
            !woerter.contains(e.Rechnungsnummer.trimmed(), Qt::CaseInsensitive))
            continue;
        // A second match makes the text ambiguous, so no item is chosen. No match at all also
        // gives nullopt.
        if (treffer)
            return std::nullopt;
        treffer = i;
    }
    return treffer;
}

Betrag AusgleichRest(const tOPAusgleich& a) {
    return a.Betrag - gezahlt(a);
}

bool IstUeberzahlung(const tOPAusgleich& a) {
    // An overpayment needs a customer account, a negative rest and a negative total of paid
    // amounts.
    return KontoArtErmitteln(a.Konto) == KontoArt::Kunde && AusgleichRest(a).cent() < 0 &&
           gezahlt(a).cent() < 0;
}

QString OPAusgleichPruefen(const tOPAusgleich& a) {
    const bool kunde = KontoArtErmitteln(a.Konto) == KontoArt::Kunde;
    for (const tZVListeEintrag& e : a.Posten) {
        tZVListeEintrag probe = e;
        if (!(e.SkontoProzent >= 0 && e.SkontoProzent <= 100))
            return QStringLiteral("Ungültiger Skontosatz!");
        // The amount is run through ZahlbetragEingeben on a copy. It passes only if it is accepted
        // and comes back unchanged.
        if (!ZahlbetragEingeben(probe, e.Zahlbetrag, kunde).isEmpty() ||
            probe.Zahlbetrag != e.Zahlbetrag)
            return QStringLiteral("Ungültiger Zahlbetrag!");
    }
    // An overpayment may leave a rest but needs an invoice number for the new item the rest
    // becomes. Any other allocation must use up the payment exactly.
    if (IstUeberzahlung(a)) {
        if (a.UeberzahlungRechNr.trimmed().isEmpty())
            return QStringLiteral("Bitte geben Sie eine Rechnungsnummer ein!");
    } else if (!AusgleichRest(a).istNull()) {
        return RestNichtNull;
    }
    return {};
}

std::optional<QString> AusgleichenOderAkonto(TDataModule1& dm, const tOPAusgleich& a, tBuchung& b) {
    // nullopt means the user declined and b is unchanged. An empty string means b is ready to
    // book; a non-empty one is the refusal from OPsAusgleichen.
    if (IstUeberzahlung(a) || AusgleichRest(a).istNull())
        return OPsAusgleichen(dm, a, b);
    if (Benutzer().frage(
            Meldungsart::Bestaetigung,
            RestNichtNull +
                QStringLiteral("\r\rMöchten Sie die "
                               "Zahlung ohne Ausgleich als Akontozahlung buchen? Sie "
                               "wird ein eigener offener Posten des Kontos, den spätere "
                               "Zahlläufe und Ausgleiche verrechnen."),
            Knoepfe::JaNein) != Antwort::Ja)
        return std::nullopt;
    // Needs at least one booking line, the first being the payment. Without an invoice number, the
    // line gets "Akonto" plus the document date, which names the on-account item.
    tBuchungsListenEintrag& h = b.BuchungsListe.front();
    if (h.Rechungsnummer.trimmed().isEmpty())
        h.Rechungsnummer = QStringLiteral("Akonto ") + DatumText(h.BelegDatum);
    // Dropping the item list books the payment without clearing anything.
    b.OPListe.clear();
    return QString();
}

QString OPsAusgleichen(TDataModule1& dm, const tOPAusgleich& a, tBuchung& b) {
    if (const QString fehler = OPAusgleichPruefen(a); !fehler.isEmpty())
        return fehler;
    Datenbank& daten = dm.ADOConnection_Daten;
    const std::vector<tKontenbereich>& bereiche = Sitzung().Kontenbereiche;
    // The first account of the money-transit range serves as the clearing account. 0 means the
    // chart of accounts has none.
    const qint64 transit = KontenbereichGrenzen(bereiche, Kontenbereich::Geldtransit).KontoVon;
    if (transit == 0)
        return QStringLiteral("Für den Kontenplan ist kein Geldtransitkonto eingerichtet; die "
                              "Zahlung kann nicht ausgeglichen werden.");
    // All changes go into a copy, and b is replaced only at the end, so every early return leaves
    // the caller's booking untouched.
    tBuchung neu = b;
    // Only the payment line is kept; all item and discount lines are rebuilt from a.
    neu.BuchungsListe.resize(1);
    neu.OPListe.clear();
    tBuchungsListenEintrag& h = neu.BuchungsListe.front();
    h.GKonto = transit;
    // The payment is booked against the transit account with its absolute amount. zahlung then
    // serves as the template for every further line.
    h.Betrag = Betrag::ausCent(qAbs(h.Betrag.cent()));
    h.Festgeschrieben = true;
    const tBuchungsListenEintrag zahlung = h;
    // Builds a line from the transit account to konto with the absolute amount. A positive amount
    // books on side A, a negative one on side E.
    const auto zeile = [&zahlung, transit](qint64 konto, Betrag betrag, const QString& nummer,
                                           const QString& zusatz) {
        tBuchungsListenEintrag z = zahlung;
        z.Konto = transit;
        z.GKonto = konto;
        z.Betrag = Betrag::ausCent(qAbs(betrag.cent()));
        z.Buchungsseite = betrag.cent() > 0 ? QStringLiteral("A") : QStringLiteral("E");
        z.Buchungstext = zahlung.Buchungstext + zusatz;
        z.Rechungsnummer = nummer;
        z.Festgeschrieben = false;
        z.ZVDaten = tZVDaten();
        return z;
    };
    // First pass: each item with a discount gets a discount item (RechBetrag = -Skonto). It also
    // gets one system line per invoice line, booked on the discount account against the item's
    // account.
    for (const tZVListeEintrag& e : a.Posten) {
        if (e.Skonto.istNull())
            continue;
        tOffenerPosten op = opZeile(e.Konto, e.Rechnungsnummer, zahlung.BelegDatum);
        op.ZVDaten.RechBetrag = -e.Skonto;
        op.Bemerkung = QStringLiteral("Skonto");
        neu.OPListe.push_back(op);
        std::vector<tSkontoZeile> skonto;
        if (const QString fehler = SkontoZeilenBilden(daten, bereiche, e, skonto);
            !fehler.isEmpty())
            return fehler;
        for (const tSkontoZeile& s : skonto) {
            tBuchungsListenEintrag z = zahlung;
            z.BuchungsbereichID = BereichZahlungslauf;
            z.Konto = s.Konto;
            z.GKonto = e.Konto;
            z.Steuer = s.Steuer;
            z.Betrag = s.Betrag;
            z.Buchungstext = SkontoText(e);
            // A positive discount books on side E, the opposite side from a positive payment line.
            z.Buchungsseite = e.Skonto.cent() > 0 ? QStringLiteral("E") : QStringLiteral("A");
            z.ZVDaten = tZVDaten();
            z.Rechungsnummer = e.Rechnungsnummer;
            z.Festgeschrieben = true;
            z.Systembuchung = true;
            neu.BuchungsListe.push_back(z);
        }
    }
    // Second pass: each item gets its payment entry and a transit line. An item on a different
    // account than the payment is marked "(ZR)" together with its account.
    for (const tZVListeEintrag& e : a.Posten) {
        tOffenerPosten op = opZeile(e.Konto, e.Rechnungsnummer, zahlung.BelegDatum);
        op.ZVDaten.ZahlBetrag = e.Zahlbetrag;
        neu.OPListe.push_back(op);
        const QString zusatz =
            e.Konto == a.Konto
                ? QStringLiteral(" (RN: %1)").arg(e.Rechnungsnummer)
                : QStringLiteral(" (ZR) (%1, RN: %2)").arg(e.Konto).arg(e.Rechnungsnummer);
        neu.BuchungsListe.push_back(zeile(e.Konto, e.Zahlbetrag, e.Rechnungsnummer, zusatz));
    }
    const Betrag rest = AusgleichRest(a);
    // Only an overpayment gets here with a rest, since OPAusgleichPruefen refuses any other
    // non-zero rest.
    if (!rest.istNull()) {
        // The overpayment goes to the customer's account like the paid items, so the clearing
        // account is left even.
        tOffenerPosten op = opZeile(a.Konto, a.UeberzahlungRechNr.trimmed(), zahlung.BelegDatum);
        op.ZVDaten.RechBetrag = Betrag::ausCent(qAbs(rest.cent()));
        neu.OPListe.push_back(op);
        neu.BuchungsListe.push_back(zeile(a.Konto, rest, op.Rechnungsnummer,
                                          QStringLiteral(" (RN: %1)").arg(op.Rechnungsnummer)));
    }
    // b is replaced only once every line has been built.
    b = std::move(neu);
    return {};
}
