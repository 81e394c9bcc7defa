#include "Saldenliste.h"
#include "Zahllaufumgebung.h"

#include <map>

namespace {

// The goods invoice of 1.000,00 (20,00 discount) paid by a supplier run, then the bank books the
// collective: the clearing account falls by the payment and is 0 again after the collective, the
// supplier is settled at once.
class SaldenNachZahllauf : public Zahllaufumgebung {
protected:
    std::map<qint64, qint64> salden() {
        std::map<qint64, qint64> s;
        for (const tSaldenlistenZeile& z : SaldenlisteBerechnen(
                 daten(), archiv(), inst.mnr(), Heute(), SaldenlistenUmfangLaden(dm)))
            s[z.Konto] = z.Saldo().cent();
        return s;
    }
};

TEST_F(SaldenNachZahllauf, GeldtransitUndLieferantGehenAuf) {
    skontoRechnungBuchen(false);
    const qint64 bankVorher = salden()[1800];
    fragen.antworten = {Antwort::Ja};
    const tZahllaufErgebnis r = ZahlungStarten(dm, auswahl(), true);
    ASSERT_TRUE(r.Ok) << fragen.texte().join(u'\n').toStdString();
    ASSERT_EQ(r.Summe.cent(), 98000);

    std::map<qint64, qint64> s = salden();
    EXPECT_EQ(s[1460], -98000);
    EXPECT_EQ(s[90001], 0);
    EXPECT_EQ(s[5400], 100000);
    const qint64 skonto = zahl(QStringLiteral("SELECT Konto FROM Erfassungen WHERE "
                                              "Buchungstext LIKE 'Skonto Konto:%'"));
    EXPECT_EQ(s[skonto], -2000);

    tMaskenZustand sammler = maske(2, "20", 1800, 1460, "980,00", "A");
    sammler.ZVAusdruckID = r.Sammler;
    tBuchung b;
    ASSERT_TRUE(speichern(sammler, b)) << fragen.letzterText().toStdString();
    s = salden();
    EXPECT_EQ(s[1460], 0);
    EXPECT_EQ(s[90001], 0);
    EXPECT_EQ(s[1800], bankVorher - 98000);
    // Every booking debits as much as it credits: the balances add up to the opening balances.
    qint64 summe = 0;
    for (const auto& [konto, saldo] : s)
        summe += saldo;
    EXPECT_EQ(summe, zahl(QStringLiteral("SELECT sum(Saldo) FROM Salden s WHERE Datum=(SELECT "
                                         "min(Datum) FROM Salden WHERE Konto=s.Konto)")));
}

} // namespace
