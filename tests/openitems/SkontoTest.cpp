/*
 * Tests how a supplier discount behaves when invoice 4711 is paid in parts, by a settlement
 * booking or by a payment run. They also check how a settled invoice is listed and how a
 * hand-entered item with a discount is kept out of a run. The fixture's ausgleichen registers a
 * callback that settles the single open item of account 90001 while a booking is saved. Each test
 * holds the returned object only within a block around the save it serves. skontoGesamt and
 * skontoBuchungen read the discount from open-item rows and from booking rows, so the two can be
 * compared.
 */
#include "Konten.h"
#include "OPAusgleich.h"
#include "OPListe.h"
#include "OffenePosten.h"
#include "ZVBetraege.h"
#include "Zahllaufumgebung.h"

namespace {

// The goods invoice 4711 of 1.000,00 with 20,00 discount, paid in two parts: the first part
// takes the whole discount, so the rest must be paid without one.
class SkontoNachTeilzahlung : public Zahllaufumgebung {
protected:
    tZVListeEintrag posten() {
        tOPFilter f;
        f.Konto = 90001;
        const std::vector<tZVListeEintrag> l = OffenePostenLaden(dm, f);
        // Exactly one item is expected; if none is found, a default entry is returned so the test
        // reports the failure instead of crashing.
        EXPECT_EQ(l.size(), 1u);
        return l.empty() ? tZVListeEintrag() : l.front();
    }

    // A settlement that pays the item with the proposed discount, or only zahlbetrag of it.
    std::unique_ptr<OPAusgleichAbfrage::Anmeldung> ausgleichen(std::optional<qint64> zahlbetrag) {
        return std::make_unique<OPAusgleichAbfrage::Anmeldung>(
            [this, zahlbetrag](tBuchung& b, qint64 konto, const QDate& datum, Betrag betrag) {
                tZVListeEintrag e = posten();
                // Each call reloads the item and proposes its full discount. When zahlbetrag is
                // set, it then replaces only the amount paid, so this part takes the whole
                // discount.
                SkontoVorschlagen(e, WannSkonto::Immer, true, Heute());
                if (zahlbetrag) {
                    EXPECT_EQ(ZahlbetragEingeben(e, Betrag::ausCent(*zahlbetrag), false),
                              QString());
                }
                e.Haken = true;
                meldung = OPsAusgleichen(dm, tOPAusgleich{konto, datum, betrag, {e}, {}}, b);
                // The booking counts as accepted only when OPsAusgleichen returns no message; the
                // message is kept for the failure output.
                return meldung.isEmpty();
            });
    }

    qint64 skontoGesamt() {
        // Discount rows carry a negative RechBetrag, so the sign is flipped: a 20,00 discount
        // gives 2000.
        return zahl(QStringLiteral("SELECT -sum(RechBetrag) FROM OffenePosten WHERE "
                                   "Bemerkung='Skonto' AND Geloescht=0"));
    }
    qint64 skontoBuchungen() {
        // coalesce gives 0 when no discount booking exists.
        return zahl(QStringLiteral("SELECT coalesce(sum(Betrag), 0) FROM Erfassungen WHERE "
                                   "Buchungstext LIKE 'Skonto Konto:%'"));
    }

    QString meldung;
};

TEST_F(SkontoNachTeilzahlung, ImAusgleichUndInDerListe) {
    // Collected by direct debit, unlike the supplier's payment data.
    fragen.antworten = {Antwort::Ja};
    skontoRechnungBuchen();
    tBuchung b;
    {
        const auto haken = ausgleichen(48000);
        ASSERT_TRUE(speichern(maske(2, "10", 1800, 90001, "480,00", "A"), b))
            << meldung.toStdString();
    }
    // 100000 less 48000 paid and 2000 discount leaves 50000.
    EXPECT_EQ(saldo(90001, QStringLiteral("4711")), 50000);
    for (const int wann : {WannSkonto::Immer, WannSkonto::BisFaelligkeit}) {
        tZVListeEintrag e = posten();
        // With the discount used up, both proposal modes give no discount and the full 50000 to
        // pay.
        EXPECT_EQ(e.origSkonto.cent(), 0);
        SkontoVorschlagen(e, wann, false, Heute());
        EXPECT_EQ(std::pair(e.Skonto.cent(), e.Zahlbetrag.cent()), std::pair(qint64(0), 50000ll));
    }
    {
        const auto haken = ausgleichen(std::nullopt);
        ASSERT_TRUE(speichern(maske(2, "11", 1800, 90001, "500,00", "A"), b))
            << meldung.toStdString();
    }
    EXPECT_EQ(saldo(90001, QStringLiteral("4711")), 0);
    // The second payment adds no discount, so the totals stay at the single 2000.
    EXPECT_EQ(skontoGesamt(), 2000);
    EXPECT_EQ(skontoBuchungen(), 2000);
}

// Settled with its discount, the invoice still lists its own amount, not the amount less the
// discount row the settlement wrote.
TEST_F(SkontoNachTeilzahlung, AusgeglicheneRechnungNenntIhrenBetrag) {
    skontoRechnungBuchen(false);
    tBuchung b;
    {
        const auto haken = ausgleichen(std::nullopt);
        ASSERT_TRUE(speichern(maske(2, "10", 1800, 90001, "980,00", "A"), b))
            << meldung.toStdString();
    }
    ASSERT_EQ(skontoGesamt(), 2000);
    tOPFilter f;
    f.Konto = 90001;
    f.Ausgeglichene = true;
    const std::vector<tZVListeEintrag> l = OffenePostenLaden(dm, f);
    ASSERT_EQ(l.size(), 1u);
    // Nothing is left to pay, yet Rechnungsbetrag shows the full 100000 rather than 98000.
    EXPECT_EQ(l[0].zuzahlen.cent(), 0);
    EXPECT_EQ(l[0].Rechnungsbetrag.cent(), 100000);
}

TEST_F(SkontoNachTeilzahlung, ImZahllauf) {
    skontoRechnungBuchen(false);
    tZahllaufAuswahl a = auswahl();
    ASSERT_EQ(a.Posten.size(), 1u);
    // The run proposes the full 2000 discount before the amount is lowered to 48000.
    EXPECT_EQ(a.Posten[0].Skonto.cent(), 2000);
    ASSERT_EQ(ZahlbetragEingeben(a.Posten[0], Betrag::ausCent(48000), false), QString());
    fragen.antworten = {Antwort::Ja};
    ASSERT_TRUE(ZahlungStarten(dm, a, true).Ok) << fragen.texte().join(u'\n').toStdString();

    // The selection is reloaded after the first run, so it shows the remaining 50000 without a
    // discount.
    a = auswahl();
    ASSERT_EQ(a.Posten.size(), 1u);
    EXPECT_EQ(std::pair(a.Posten[0].Skonto.cent(), a.Posten[0].Zahlbetrag.cent()),
              std::pair(qint64(0), 50000ll));
    a.Posten[0].Haken = true;
    fragen.antworten = {Antwort::Ja};
    const tZahllaufErgebnis r = ZahlungStarten(dm, a, true);
    ASSERT_TRUE(r.Ok) << fragen.texte().join(u'\n').toStdString();
    EXPECT_EQ(r.Summe.cent(), 50000);
    EXPECT_EQ(saldo(90001, QStringLiteral("4711")), 0);
    EXPECT_EQ(skontoGesamt(), 2000);
    EXPECT_EQ(skontoBuchungen(), 2000);
}

// An opening-balance item entered by hand has no invoice booking whose accounts could take its
// discount: it stays out of the run, named, and the rest is paid when the user agrees.
TEST_F(SkontoNachTeilzahlung, HandpostenMitSkontoBleibtAlleinAussen) {
    skontoRechnungBuchen(false);
    // A hand-made item: 50000 with a 2 % rate and a 1000 discount, whose default BuchungsID is -1.
    op(90001, "EB1", 50000, 0, "2024-03-05", 2, 1000);
    // Clears the mark on every row, so both items are treated alike in the run.
    daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET Bankeinzug=0"));
    // The selection is rebuilt for each run, because every run changes the items.
    const auto alleAnhaken = [this] {
        tZahllaufAuswahl a = auswahl();
        for (tZVListeEintrag& e : a.Posten) {
            e.Haken = true;
            SkontoVorschlagen(e, WannSkonto::Immer, false, Heute());
        }
        return a;
    };
    const QString meldung =
        QStringLiteral("Diese Posten werden nicht bezahlt:\r\rDer offene Posten \"EB1\" (Konto "
                       "90001) wurde von Hand angelegt. Ohne Buchung der Rechnung kann der Skonto "
                       "keinem Konto zugeordnet werden.");
    // zvInhalt is taken before the run, so it can be checked that a refused run writes nothing.
    const QString vorher = zvInhalt();
    fragen.antworten = {Antwort::Nein};
    EXPECT_FALSE(ZahlungStarten(dm, alleAnhaken(), true).Ok);
    EXPECT_EQ(fragen.letzterText(),
              meldung + QStringLiteral("\r\rMöchten Sie die übrigen Posten bezahlen?"));
    EXPECT_EQ(zvInhalt(), vorher);

    // Two Ja answers are queued for the questions this run asks.
    fragen.antworten = {Antwort::Ja, Antwort::Ja};
    const tZahllaufErgebnis r = ZahlungStarten(dm, alleAnhaken(), true);
    ASSERT_TRUE(r.Ok) << fragen.texte().join(u'\n').toStdString();
    // Only 4711 is paid: 100000 less the 2000 discount; EB1 keeps its 50000.
    EXPECT_EQ(r.Summe.cent(), 98000);
    EXPECT_EQ(saldo(90001, QStringLiteral("4711")), 0);
    EXPECT_EQ(saldo(90001, QStringLiteral("EB1")), 50000);

    // Alone it refuses the run with the same words.
    const QString danach = zvInhalt();
    // With only EB1 left, the message comes without the question about the other items, and
    // nothing is written.
    EXPECT_FALSE(ZahlungStarten(dm, alleAnhaken(), true).Ok);
    EXPECT_EQ(fragen.letzterText(), meldung);
    EXPECT_EQ(zvInhalt(), danach);
}

TEST(SkontoRest, NieUeberDenSkontoUndNieMitAnderemVorzeichen) {
    // The expected rest is skonto minus gezogen, kept between 0 and skonto. For example, 1410 -
    // 3000 gives 0, 3000 - (-500) is capped at 3000, and -3000 - (-4000) gives 0.
    const auto rest = [](qint64 skonto, qint64 gezogen) {
        return SkontoRest(Betrag::ausCent(skonto), Betrag::ausCent(gezogen)).cent();
    };
    EXPECT_EQ(rest(3000, 0), 3000);
    EXPECT_EQ(rest(3000, 1000), 2000);
    EXPECT_EQ(rest(3000, 3000), 0);
    EXPECT_EQ(rest(1410, 3000), 0);
    EXPECT_EQ(rest(3000, -500), 3000);
    EXPECT_EQ(rest(-3000, -1000), -2000);
    EXPECT_EQ(rest(-3000, -4000), 0);
    EXPECT_EQ(rest(0, 0), 0);
}

} // namespace
