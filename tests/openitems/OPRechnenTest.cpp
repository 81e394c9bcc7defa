/*
 * Tests the calculation functions behind the open item list and settlement without a database: the
 * table of list modes, the discount proposal depending on dates, the limits on rate, discount and
 * payment entered in the list, the per-account sums and the checks before a settlement. Supplier
 * amounts are positive and customer amounts negative throughout; each table of cases states the
 * input and the expected amounts in cents.
 */
#include "Konten.h"
#include "OPAusgleich.h"
#include "ZVBetraege.h"
#include "ZVModus.h"

#include <gtest/gtest.h>

namespace {

Betrag ct(qint64 c) {
    return Betrag::ausCent(c);
}

// In this table account kind 0 goes with supplier lists and 1 with customer lists; the settlement
// modes take the kind from the account, so 80001 gives 2 while AusgleichsModus still picks the
// supplier settlement.
TEST(ZVModus, TabelleDerModi) {
    const struct {
        ZVModus modus;
        qint64 konto;
        bool zv, ausgleich;
        int art;
        bool beJa, beNein, pos, neg;
        const char* ueberschrift;
    } faelle[] = {
        {ZVModus::OPListeKunden, 0, false, false, 1, true, true, true, true, "OP-Liste (Kunden)"},
        {ZVModus::OPListeLieferanten, 0, false, false, 0, true, true, true, true,
         "OP-Liste (Lieferanten)"},
        {ZVModus::Kundenlastschriften, 0, true, false, 1, true, false, true, true,
         "OP-Liste (Kundenlastschriften)"},
        {ZVModus::Kundenrueckzahlungen, 0, true, false, 1, false, true, true, false,
         "OP-Liste (Kundenrückzahlungen)"},
        {ZVModus::Lieferantenueberweisungen, 0, true, false, 0, false, true, true, true,
         "OP-Liste (Lieferantenüberweisungen)"},
        {ZVModus::AusgleichLieferant, 90001, false, true, 0, true, false, true, true, ""},
        {ZVModus::AusgleichLieferant, 80001, false, true, 2, true, false, true, true, ""},
        {ZVModus::AusgleichKunde, 10001, false, true, 1, false, true, true, true, ""},
    };
    for (const auto& f : faelle) {
        const tZVModusDaten d = ZVModusDaten(f.modus, f.konto);
        EXPECT_EQ(d.ZV, f.zv) << f.ueberschrift;
        EXPECT_EQ(d.OPAusgleich, f.ausgleich) << f.ueberschrift;
        EXPECT_EQ(d.KontoArt, f.art) << f.konto;
        EXPECT_EQ(d.BEJa, f.beJa) << f.ueberschrift;
        EXPECT_EQ(d.BENein, f.beNein) << f.ueberschrift;
        EXPECT_EQ(d.PosBetraege, f.pos) << f.ueberschrift;
        EXPECT_EQ(d.NegBetraege, f.neg) << f.ueberschrift;
        EXPECT_EQ(d.Ueberschrift, QString::fromUtf8(f.ueberschrift));
    }
    EXPECT_EQ(AusgleichsModus(10001), ZVModus::AusgleichKunde);
    EXPECT_EQ(AusgleichsModus(80001), ZVModus::AusgleichLieferant);
}

// An invoice of 100,00 at 3 % discount, discount date 10 March, due 31 March.
tZVListeEintrag rechnung(qint64 zuzahlen = 10000) {
    tZVListeEintrag e;
    e.Konto = zuzahlen > 0 ? 90001 : 10001;
    e.zuzahlen = ct(zuzahlen);
    e.origSkontoProzent = 3;
    e.origSkonto = Anteil(e.zuzahlen, 0.03);
    e.Skontodatum = QDate(2024, 3, 10);
    e.Faellig = QDate(2024, 3, 31);
    return e;
}

// BisSkontofaelligkeit and BisFaelligkeit include their last day, 10 and 31 March; a day later the
// discount is 0 and SkontoBis is empty. Immer and the settlement flag still offer 3,00 on 11
// March; several rates offer none but keep SkontoBis.
TEST(ZVBetraege, SkontoNachWannSkontoZiehen) {
    const QDate gestern_skonto(2024, 3, 11);
    const struct {
        int wann;
        bool ausgleich;
        QDate heute;
        bool mehrere;
        qint64 skonto, zahl;
        QDate skontoBis;
    } faelle[] = {
        {WannSkonto::Immer, false, gestern_skonto, false, 300, 9700, QDate(2024, 3, 10)},
        {WannSkonto::BisSkontofaelligkeit, false, QDate(2024, 3, 10), false, 300, 9700,
         QDate(2024, 3, 10)},
        {WannSkonto::BisSkontofaelligkeit, false, gestern_skonto, false, 0, 10000, QDate()},
        {WannSkonto::BisFaelligkeit, false, QDate(2024, 3, 31), false, 300, 9700,
         QDate(2024, 3, 10)},
        {WannSkonto::BisFaelligkeit, false, QDate(2024, 4, 1), false, 0, 10000, QDate()},
        // The settlement always offers the discount; different rates offer none.
        {WannSkonto::BisSkontofaelligkeit, true, gestern_skonto, false, 300, 9700,
         QDate(2024, 3, 10)},
        {WannSkonto::Immer, false, gestern_skonto, true, 0, 10000, QDate(2024, 3, 10)},
    };
    for (const auto& f : faelle) {
        tZVListeEintrag e = rechnung();
        e.MehrereSkontosaetze = f.mehrere;
        SkontoVorschlagen(e, f.wann, f.ausgleich, f.heute);
        EXPECT_EQ(e.Skonto.cent(), f.skonto) << f.wann << " " << f.heute.day();
        EXPECT_EQ(e.Zahlbetrag.cent(), f.zahl) << f.wann << " " << f.heute.day();
        EXPECT_EQ(e.SkontoBis, f.skontoBis) << f.wann << " " << f.heute.day();
    }
    // An item with nothing to pay yields a null payment amount.
    tZVListeEintrag nichts = rechnung(0);
    SkontoVorschlagen(nichts, WannSkonto::Immer, false, gestern_skonto);
    EXPECT_TRUE(nichts.Zahlbetrag.istNull());
}

// Each row starts from an item whose payment is the amount to pay minus the discount, enters one
// column, and expects the error text and the resulting discount and payment; a rejected entry
// leaves both amounts as they were.
TEST(ZVBetraege, GrenzenDerEingabenImListenfeld) {
    enum Spalte { Prozent, Skonto, Offen };
    const struct {
        qint64 zuzahlen, skonto;
        Spalte spalte;
        double wert;
        bool kunde;
        const char* fehler;
        qint64 neuSkonto, neuZahl;
    } faelle[] = {
        {10000, 300, Prozent, 2, false, "", 200, 9800},
        {10000, 300, Prozent, 100, false, "", 10000, 0},
        {10000, 300, Prozent, -0.5, false, "Ungültiger Skontosatz!", 300, 9700},
        {10000, 300, Prozent, 100.01, false, "Ungültiger Skontosatz!", 300, 9700},
        // 0.5 % of 3,00 is 0,015: halves round to even cents.
        {300, 0, Prozent, 0.5, false, "", 2, 298},
        {100, 0, Prozent, 0.5, false, "", 0, 100},
        {10000, 300, Skonto, 500, false, "", 500, 9500},
        {10000, 300, Skonto, 10001, false, "Ungültiger Skontobetrag!", 300, 9700},
        {10000, 300, Skonto, -1, false, "Ungültiger Skontobetrag!", 300, 9700},
        {-10000, -300, Skonto, -10000, true, "", -10000, 0},
        {-10000, -300, Skonto, 1, true, "Ungültiger Skontobetrag!", -300, -9700},
        // Nothing to pay: no discount amount, so no rate is divided by 0.
        {0, 0, Skonto, 0, false, "Ungültiger Skontobetrag!", 0, 0},
        {10000, 300, Offen, 9700, false, "", 300, 9700},
        {10000, 300, Offen, 9701, false, "Ungültiger Zahlbetrag!", 300, 9700},
        {10000, 300, Offen, -1, false, "Ungültiger Zahlbetrag!", 300, 9700},
        {-10000, -300, Offen, -9700, true, "", -300, -9700},
        {-10000, -300, Offen, -9800, true, "Ungültiger Zahlbetrag!", -300, -9700},
        // A customer's positive entry counts negative.
        {-10000, -300, Offen, 2500, true, "", -300, -2500},
    };
    for (const auto& f : faelle) {
        tZVListeEintrag e;
        e.zuzahlen = ct(f.zuzahlen);
        e.Skonto = ct(f.skonto);
        // The starting payment, for example 100,00 minus 3,00 gives 97,00.
        e.Zahlbetrag = e.zuzahlen - e.Skonto;
        const QString fehler = f.spalte == Prozent ? SkontoProzentEingeben(e, f.wert)
                               : f.spalte == Skonto
                                   ? SkontoEingeben(e, ct(qint64(f.wert)))
                                   : ZahlbetragEingeben(e, ct(qint64(f.wert)), f.kunde);
        EXPECT_EQ(fehler, QString::fromUtf8(f.fehler)) << f.spalte << " " << f.wert;
        EXPECT_EQ(e.Skonto.cent(), f.neuSkonto) << f.spalte << " " << f.wert;
        EXPECT_EQ(e.Zahlbetrag.cent(), f.neuZahl) << f.spalte << " " << f.wert;
    }
    tZVListeEintrag e = rechnung();
    // 2,50 of discount on 100,00 sets the rate to 2,5 %.
    ASSERT_TRUE(SkontoEingeben(e, ct(250)).isEmpty());
    EXPECT_DOUBLE_EQ(e.SkontoProzent, 2.5);
}

// Each account's total stands on its last row: 6,00 plus 4,00 gives 10,00 on row 1, and row 0
// stays 0.
TEST(ZVBetraege, SummenJeKontoAufDerLetztenZeile) {
    std::vector<tZVListeEintrag> liste(3);
    liste[0].Konto = 90001;
    liste[0].Zahlbetrag = ct(600);
    liste[1].Konto = 90001;
    liste[1].Zahlbetrag = ct(400);
    liste[1].Haken = true;
    liste[2].Konto = 90002;
    liste[2].Zahlbetrag = ct(-50);
    const tZVSummen alle = SummenBilden(liste, true, Betrag());
    EXPECT_EQ(liste[0].Summe.cent(), 0);
    EXPECT_EQ(liste[1].Summe.cent(), 1000);
    EXPECT_EQ(liste[2].Summe.cent(), -50);
    EXPECT_EQ(alle.Zahlbetrag.cent(), 950);
    // With false only checked rows count: 4,00 of 10,00 leaves 6,00 to assign, while the overall
    // total over all rows stays 9,50.
    const tZVSummen markiert = SummenBilden(liste, false, ct(1000));
    EXPECT_EQ(markiert.Zahlbetrag.cent(), 400);
    EXPECT_EQ(markiert.Gesamt.cent(), 950);
    EXPECT_EQ(markiert.Restzahlbetrag.cent(), 600);
    EXPECT_EQ(markiert.Markiert, 1);
    EXPECT_EQ(markiert.Anzahl, 3);
}

// The items must add up to the payment exactly, no item may pay more than it owes, and the rate
// must stay within 100 %.
TEST(OPAusgleich, PruefungDerEingaben) {
    tOPAusgleich a;
    a.Konto = 90001;
    a.Betrag = ct(100000);
    tZVListeEintrag p1 = rechnung(60000), p2 = rechnung(40000);
    p1.Zahlbetrag = ct(60000);
    p2.Zahlbetrag = ct(40000);
    a.Posten = {p1, p2};
    EXPECT_EQ(OPAusgleichPruefen(a), QString());
    a.Betrag = ct(99000);
    EXPECT_EQ(OPAusgleichPruefen(a), QStringLiteral("Der Restzahlbetrag muss 0 ergeben!"));
    a.Betrag = ct(100000);
    a.Posten[1].Zahlbetrag = ct(40001);
    EXPECT_EQ(OPAusgleichPruefen(a), QStringLiteral("Ungültiger Zahlbetrag!"));
    a.Posten[1].Zahlbetrag = ct(40000);
    a.Posten[0].SkontoProzent = 101;
    EXPECT_EQ(OPAusgleichPruefen(a), QStringLiteral("Ungültiger Skontosatz!"));

    // A customer paying 120,00 on 100,00 needs a number for the credit.
    tOPAusgleich k;
    k.Konto = 10001;
    k.Betrag = ct(-12000);
    tZVListeEintrag r = rechnung(-10000);
    r.Zahlbetrag = ct(-10000);
    k.Posten = {r};
    EXPECT_TRUE(IstUeberzahlung(k));
    EXPECT_EQ(OPAusgleichPruefen(k), QStringLiteral("Bitte geben Sie eine Rechnungsnummer ein!"));
    k.UeberzahlungRechNr = QStringLiteral("UE-1");
    EXPECT_EQ(OPAusgleichPruefen(k), QString());
    // The overpayment is the 20,00 left after the item, negative as customer amounts are.
    EXPECT_EQ(AusgleichRest(k).cent(), -2000);
}

} // namespace
