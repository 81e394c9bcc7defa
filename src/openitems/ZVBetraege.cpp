/*
 * Works out an open item's discount rate, discount and amount to pay, both as they are proposed
 * and as the user edits them, and totals the list. SkontoVorschlagen fills the three from the
 * item's loaded values. The input functions check the entry against the amount to pay and its
 * sign, return an error text or an empty one, and set Zahlbetrag from the result.
 * RestbetragIstSkonto moves a settlement's rest into the discount, and SummenBilden totals the
 * payments per account and for the list.
 */
#include "ZVBetraege.h"

#include "Rueckfragen.h"

#include <cmath>

namespace {

// A rate as the program rounds derived values: to two decimals, halves to even.
double prozentRunden(double wert) {
    return double(RundenAufCent(wert).cent()) / 100;
}

} // namespace

QString Prozenttext(double wert) {
    return QString::number(wert, 'f', 2).replace(u'.', u',');
}

void SkontoVorschlagen(tZVListeEintrag& e, int wann, bool ausgleich, const QDate& heute) {
    // The discount is offered during a settlement, always, or up to the discount or due date, as
    // the setting says. An item with several rates gets no proposal, and an item with nothing left
    // to pay gets a payment of 0.
    const bool angeboten = ausgleich || wann == WannSkonto::Immer ||
                           (wann == WannSkonto::BisSkontofaelligkeit && heute <= e.Skontodatum) ||
                           (wann == WannSkonto::BisFaelligkeit && heute <= e.Faellig);
    if (!angeboten) {
        e.SkontoProzent = 0;
        e.Skonto = Betrag();
        e.SkontoBis = QDate();
    } else {
        e.SkontoProzent = e.MehrereSkontosaetze ? 0 : e.origSkontoProzent;
        e.Skonto = e.MehrereSkontosaetze ? Betrag() : e.origSkonto;
        e.SkontoBis = e.Skontodatum;
    }
    e.Zahlbetrag = e.zuzahlen.istNull() ? Betrag() : e.zuzahlen - e.Skonto;
}

QString SkontoProzentEingeben(tZVListeEintrag& e, double prozent) {
    // The test is written as a negated range, so NaN is rejected too.
    if (!(prozent >= 0 && prozent <= 100))
        return QStringLiteral("Ungültiger Skontosatz!");
    e.SkontoProzent = prozent;
    e.Skonto = Anteil(e.zuzahlen, prozent / 100);
    e.Zahlbetrag = e.zuzahlen - e.Skonto;
    e.MehrereSkontosaetze = false;
    return {};
}

QString SkontoEingeben(tZVListeEintrag& e, Betrag skonto) {
    // The discount must lie between 0 and the amount to pay, on the amount's side. An amount to
    // pay of 0 fits neither case, which also keeps the division below from dividing by zero.
    const bool gueltig = (e.zuzahlen.cent() > 0 && skonto.cent() >= 0 && skonto <= e.zuzahlen) ||
                         (e.zuzahlen.cent() < 0 && skonto >= e.zuzahlen && skonto.cent() <= 0);
    if (!gueltig)
        return QStringLiteral("Ungültiger Skontobetrag!");
    e.Skonto = skonto;
    // The rate follows the amount: a discount of 3.00 on 200.00 gives 300*100/20000 = 1.50 %.
    e.SkontoProzent = prozentRunden(double(skonto.cent()) * 100 / double(e.zuzahlen.cent()));
    e.Zahlbetrag = e.zuzahlen - e.Skonto;
    e.MehrereSkontosaetze = false;
    return {};
}

QString ZahlbetragEingeben(tZVListeEintrag& e, Betrag zahlbetrag, bool kunde) {
    // A customer's positive entry is negated: with -100.00 to pay and a -2.00 discount, 98 becomes
    // -98.00, and -98.00 + -2.00 = -100.00 passes.
    const Betrag wert = kunde && zahlbetrag.cent() > 0 ? -zahlbetrag : zahlbetrag;
    const bool gueltig =
        (e.zuzahlen.cent() > 0 && wert + e.Skonto <= e.zuzahlen && wert.cent() >= 0) ||
        (e.zuzahlen.cent() < 0 && wert + e.Skonto >= e.zuzahlen && wert.cent() <= 0);
    if (!gueltig)
        return QStringLiteral("Ungültiger Zahlbetrag!");
    e.Zahlbetrag = wert;
    return {};
}

bool RestAlsSkontoMoeglich(const tZVListeEintrag& e, Betrag rest, bool kunde) {
    if (e.zuzahlen.istNull())
        return false;
    // The rest can go to the discount only while the payment stays larger than it: for a supplier,
    // a payment of 98.00 with a rest of -2.00 passes, since 98.00 > 2.00.
    return kunde ? rest.cent() > 0 && e.Zahlbetrag < -rest
                 : rest.cent() < 0 && e.Zahlbetrag > -rest;
}

bool RestbetragIstSkonto(tZVListeEintrag& e, Betrag rest) {
    if (e.zuzahlen.istNull())
        return false;
    // A rest of -1.00 on a discount of 2.00 gives 3.00; on 100.00 to pay that is 3 %, below 5 %,
    // so no question is asked. Rates of 5 % or more need the user's yes.
    const Betrag skonto = e.Skonto - rest;
    const double satz = double(skonto.cent()) * 100 / double(e.zuzahlen.cent());
    if (satz >= 5 &&
        Benutzer().frage(Meldungsart::Bestaetigung,
                         QStringLiteral("Durch die Zuordnung des Restbetrages von %1 auf den "
                                        "Skontobetrag der aktuellen Rechnung\rwürde der "
                                        "Skontosatz über 5 % betragen (%2 %). Möchten Sie den "
                                        "Skontobetrag trotzdem zuordnen?")
                             .arg(BetragText(rest), Prozenttext(satz)),
                         Knoepfe::JaNein) != Antwort::Ja)
        return false;
    e.Skonto = skonto;
    e.SkontoProzent = prozentRunden(satz);
    e.Zahlbetrag = e.zuzahlen - e.Skonto;
    return true;
}

tZVSummen SummenBilden(std::vector<tZVListeEintrag>& liste, bool alleZaehlen,
                       Betrag merkRestzahlbetrag) {
    tZVSummen s;
    Betrag kontosumme;
    for (size_t i = 0; i < liste.size(); ++i) {
        tZVListeEintrag& e = liste[i];
        // Summe is cleared on every item and set only on the last item of each run of one account,
        // so per-account sums form only where the list keeps an account's items together.
        e.Summe = Betrag();
        if (e.Haken)
            ++s.Markiert;
        if (alleZaehlen || e.Haken) {
            kontosumme += e.Zahlbetrag;
            s.Zahlbetrag += e.Zahlbetrag;
        }
        // Gesamt counts every item, checked or not.
        s.Gesamt += e.Zahlbetrag;
        if (i + 1 == liste.size() || liste[i + 1].Konto != e.Konto) {
            e.Summe = kontosumme;
            kontosumme = Betrag();
        }
    }
    s.Anzahl = int(liste.size());
    // The remembered rest minus what the checked items pay, or what all items pay when alleZaehlen
    // is set.
    s.Restzahlbetrag = merkRestzahlbetrag - s.Zahlbetrag;
    return s;
}
