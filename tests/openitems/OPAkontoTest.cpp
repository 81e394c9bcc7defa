/*
 * Tests a bank payment that matches no open item. The fixture registers an
 * OPAusgleichAbfrage::Anmeldung handler that settles no item. Saving the payment then asks whether
 * to book it on account; each answer is taken from the fragen queue. With "Ja" the payment becomes
 * its own item, and a later ZahlungStarten run offsets it against invoice 4711.
 */
#include "OPAusgleich.h"
#include "OffenePosten.h"
#include "Zahllaufumgebung.h"

namespace {

// A payment no item fits is booked on account after the question and later set off by a run.
class OPAkonto : public Zahllaufumgebung {
protected:
    // The dialog's "Ausgleichen" with nothing checked.
    std::unique_ptr<OPAusgleichAbfrage::Anmeldung> ohneAusgleich() {
        // The settle list is empty. The handler reports success only when AusgleichenOderAkonto
        // returns a value and that value is empty; no value or an error text counts as failure.
        return std::make_unique<OPAusgleichAbfrage::Anmeldung>(
            [this](tBuchung& b, qint64 konto, const QDate& datum, Betrag betrag) {
                const std::optional<QString> fehler =
                    AusgleichenOderAkonto(dm, tOPAusgleich{konto, datum, betrag, {}, {}}, b);
                return fehler && fehler->isEmpty();
            });
    }
};

TEST_F(OPAkonto, VorauszahlungWirdEigenerPostenUndImZahllaufVerrechnet) {
    const auto haken = ohneAusgleich();
    const QString frage =
        QStringLiteral("Der Restzahlbetrag muss 0 ergeben!\r\rMöchten Sie die Zahlung ohne "
                       "Ausgleich als Akontozahlung buchen? Sie wird ein eigener offener Posten "
                       "des Kontos, den spätere Zahlläufe und Ausgleiche verrechnen.");
    const QString vorher = tabelleninhalt();
    tBuchung b;
    fragen.antworten = {Antwort::Nein};
    // With "Nein", saving fails after the question and no table changes.
    EXPECT_FALSE(speichern(maske(2, "10", 1800, 90001, "250,00", "A"), b));
    EXPECT_EQ(fragen.letzterText(), frage);
    EXPECT_EQ(tabelleninhalt(), vorher);

    fragen.antworten = {Antwort::Ja};
    ASSERT_TRUE(speichern(maske(2, "10", 1800, 90001, "250,00", "A"), b))
        << fragen.letzterText().toStdString();
    // The advance is its own item "Akonto 10.03.2024" with balance -25000 cents, booked as one
    // row.
    EXPECT_EQ(saldo(90001, QStringLiteral("Akonto 10.03.2024")), -25000);
    const std::vector<tZeile> z = zeilen(b.BuchungsID);
    ASSERT_EQ(z.size(), 1u);
    EXPECT_EQ(std::tuple(z[0].konto, z[0].gkonto, z[0].cent, z[0].rechnung),
              std::tuple(qint64(1800), qint64(90001), qint64(25000),
                         QStringLiteral("Akonto 10.03.2024")));

    // The next run sets the advance payment off against the invoice.
    skontoRechnungBuchen(false);
    const tZahllaufAuswahl a = auswahl();
    fragen.antworten = {Antwort::Ja};
    // After the run, both the advance and invoice 4711 must end at balance 0.
    const tZahllaufErgebnis r = ZahlungStarten(dm, a, true);
    ASSERT_TRUE(r.Ok) << fragen.texte().join(u'\n').toStdString();
    EXPECT_EQ(r.Summe.cent(), 73000);
    EXPECT_EQ(saldo(90001, QStringLiteral("Akonto 10.03.2024")), 0);
    EXPECT_EQ(saldo(90001, QStringLiteral("4711")), 0);
}

} // namespace
