/*
 * Checks that an invoice split by due date into instalments is booked as items with numbered
 * suffixes, here R7#01, and that once an instalment was collected, the invoice's account and
 * number can no longer be changed. Each attempted change must fail with a message naming the
 * instalment and leave every table as it was, while a change to the text alone still saves.
 */
#include "Buchungsbereiche.h"
#include "OPUmgebung.h"

namespace {

// A customer invoice split into instalments stores them as payment amounts; once an
// instalment was collected, account and number stay as they are, as for any paid invoice.
class OPRaten : public OPUmgebung {};

TEST_F(OPRaten, GezogeneRateSperrtKontoUndNummer) {
    bereich(4, Bereichsart::Rechnungsausgang, 4400, QString());
    tMaskenZustand rechnung = maske(4, "5", 4400, 10001, "1.000,00", "E");
    rechnung.Rechnungsnummer = QStringLiteral("R7");
    rechnung.Faelligkeitsaufteilung = std::vector<tFaelligkeitsteil>{
        {QDate(2024, 4, 4), Betrag::ausCent(40000)}, {QDate(2024, 5, 4), Betrag::ausCent(60000)}};
    tBuchung b;
    ASSERT_TRUE(speichern(rechnung, b)) << fragen.letzterText().toStdString();
    // The first instalment of 400,00 is open for customer 10001 as -400,00.
    ASSERT_EQ(saldo(10001, QStringLiteral("R7#01")), -40000);

    tMaskenZustand aendern = rechnung;
    aendern.BearbeitungsID = b.BuchungsID;
    aendern.Spalten[9] = QStringLiteral("Neuer Text");
    // Customer 10002 is created so that the second case changes to an existing customer and fails
    // only on the instalment rule.
    archiv().ausfuehren(QStringLiteral("INSERT INTO Kunden (Konto, Bezeichnung, Oeffentlich, "
                                       "AngelegtVonMNr) VALUES (10002, 'Kunde 2', 1, ?)"),
                        {inst.mnr()});

    // The direct debit collected the first instalment.
    op(10001, "R7#01", 0, -40000, "2024-03-20", 0, 0, 99999);
    const QString vorher = tabelleninhalt();
    // One case keeps the account and changes the number, the other changes the account and keeps
    // the number.
    for (const auto& [konto, nummer] : {std::pair{10001, "R8"}, std::pair{10002, "R7"}}) {
        tMaskenZustand m = aendern;
        m.Spalten[3] = QString::number(konto);
        m.Rechnungsnummer = QString::fromLatin1(nummer);
        EXPECT_FALSE(speichern(m, b));
        EXPECT_EQ(fragen.letzterText(),
                  QStringLiteral("Auf die Rechnung \"R7#01\" (Konto 10001) sind bereits Zahlungen "
                                 "erfasst.\rKonto und Rechnungsnummer können nicht mehr geändert "
                                 "werden, sonst blieben die Zahlungen beim alten offenen Posten."));
        EXPECT_EQ(tabelleninhalt(), vorher);
    }
    EXPECT_EQ(saldo(10001, QStringLiteral("R7#01")), 0);
    EXPECT_TRUE(speichern(aendern, b)) << fragen.letzterText().toStdString();
}

} // namespace
