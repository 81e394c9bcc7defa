/*
 * Tests PersonenkontenLaden, which lists person accounts of one kind within a number range for the
 * business inst.mnr(), optionally narrowed by one search and by only-used accounts. SetUp seeds
 * archive rows and one booking in the data database as the class comment describes. konten()
 * reduces each result to comma-joined account numbers in returned order. The first test walks the
 * search fields through their search kinds, and the second checks the flags a customer without
 * payment data gets.
 */
#include "Datenbank.h"
#include "Stammdatenlisten.h"
#include "Stammdatenumgebung.h"

#include <QStringList>

namespace {

// Suppliers of business 1000: 90010 with payment data and a checked standard bank, 90020
// without payment data but booked, the cost supplier 80010 of its own, and 90030 of another
// business; the customer 20100 without payment data.
class Personenkontenliste : public Stammdatenumgebung {
protected:
    void SetUp() override {
        // The base SetUp must run first, because it provides archiv() and daten().
        Stammdatenumgebung::SetUp();
        // Inserts a minimal account row. geteilt fills Oeffentlich and mnr fills AngelegtVonMNr.
        const auto konto = [this](const char* tabelle, qint64 nr, const char* name, bool geteilt,
                                  const char* mnr) {
            archiv().ausfuehren(QStringLiteral("INSERT INTO %1 (Konto, Bezeichnung, Oeffentlich, "
                                               "AngelegtVonMNr) VALUES (?, ?, ?, ?)")
                                    .arg(QString::fromLatin1(tabelle)),
                                {nr, QString::fromUtf8(name), geteilt, QString::fromLatin1(mnr)});
        };
        // Created by business 2000 but public, so it is listed for 1000. The non-public 90030 of
        // 2000 never appears.
        konto("Lieferanten", 90010, "Alpha Pharma GmbH", true, "2000");
        konto("Lieferanten", 90020, "Beta Handel", true, "1000");
        // Not public, but created by 1000, so it is still listed.
        konto("Lieferanten", 80010, "Kosten Delta", false, "1000");
        konto("Lieferanten", 90030, "Gamma", false, "2000");
        konto("Kunden", 20100, "Arzt Praxis", true, "1000");
        // Gives 90010 the Postfach and fax values that the Postfach and Faxnummer searches look
        // for.
        archiv().ausfuehren(QStringLiteral("UPDATE Lieferanten SET Postfach='PF 12', "
                                           "Faxnummer='030-99' WHERE Konto=90010"));
        // Only 90010 gets payment data in business 1000: 2.5 % discount, 10 discount days, 30 net
        // days, no direct debit, open items off.
        archiv().ausfuehren(
            QStringLiteral("INSERT INTO KontoZVDaten (MNr, Konto, Kundennummer, SkontoSatz, "
                           "SkontoTage, NettoTage, Bankeinzug, OPOS, StandardBankVerbindung) "
                           "VALUES ('1000', 90010, 'K-1', 2.5, 10, 30, 0, 0, 0)"));
        // A checked bank connection for the account-number, bank-code, IBAN, BIC and Geprueft
        // searches.
        archiv().ausfuehren(QStringLiteral(
            "INSERT INTO KontoBankverbindungen (ID, MNr, Konto, IBAN, BIC, Bankleitzahl, "
            "Kontonummer, geprueft) VALUES (0, '1000', 90010, 'DE89370400440532013000', "
            "'COBADEFFXXX', '37040044', '532013000', 1)"));
        // This booking names 90020 as counter account, which is what makes 90020 the only used
        // account.
        daten().ausfuehren(QStringLiteral(
            "INSERT INTO Erfassungen (BuchungsID, Hauptbuchung, BuchungsBereich, Belegdatum, "
            "Konto, GKonto, Betrag, Buchungsseite) VALUES (1, 1, 3, '2024-03-01', 5400, 90020, "
            "100, 'A')"));
    }

    QString konten(int kontoArt, qint64 von, qint64 bis, const tPersonenkontenFilter& filter) {
        QStringList liste;
        // Rows are passed through in the order PersonenkontenLaden returns them, so the expected
        // strings fix that order.
        for (const tPersonenkontoZeile& z :
             PersonenkontenLaden(archiv(), daten(), inst.mnr(), kontoArt, von, bis, filter))
            liste << QString::number(z.Konto);
        return liste.join(u',');
    }
};

TEST_F(Personenkontenliste, SuchfelderNachIhremTyp) {
    // text and bis are read as UTF-8, and ja is the value compared for yes/no fields.
    const auto suche = [](Suchfeld f, Suchart a, const char* text, const char* bis = "",
                          bool ja = true) {
        return std::optional(
            tPersonenkontoSuche{f, a, QString::fromUtf8(text), QString::fromUtf8(bis), ja});
    };
    using enum Suchfeld;
    using enum Suchart;
    // Some examples. BeginntMit "pharma" finds nothing because the name starts with "Alpha", while
    // Enthaelt matches regardless of case. "50%" finds nothing, so % is taken literally. A
    // non-numeric Konto value or bound gives an empty list, not all accounts. The accounts without
    // payment data, 90020 and 80010, match OPAnlage and Bankeinzug true, Nettotage 0 and a
    // Skontosatz of 0 to 1,99.
    const struct {
        std::optional<tPersonenkontoSuche> suche;
        bool nurVerwendete;
        const char* erwartet;
    } faelle[] = {
        {std::nullopt, false, "90010,90020,80010"},
        {std::nullopt, true, "90020"},
        {suche(Name, Enthaelt, "pharma"), false, "90010"},
        {suche(Name, BeginntMit, "pharma"), false, ""},
        {suche(Name, Enthaelt, "50%"), false, ""},
        {suche(Konto, Entspricht, "90020"), false, "90020"},
        {suche(Konto, Entspricht, "x"), false, ""},
        {suche(Konto, BeginntMit, "900"), false, "90010,90020"},
        {suche(Konto, VonBis, "80000", "90015"), false, "90010,80010"},
        {suche(Konto, VonBis, "80000", "y"), false, ""},
        {suche(Postfach, Enthaelt, "pf"), false, "90010"},
        {suche(Faxnummer, BeginntMit, "030"), false, "90010"},
        {suche(Filialuebergreifend, Entspricht, "", "", false), false, "80010"},
        {suche(OPAnlage, Entspricht, "", "", true), false, "90020,80010"},
        {suche(Bankeinzug, Entspricht, "", "", true), false, "90020,80010"},
        {suche(Bankeinzug, Entspricht, "", "", false), false, "90010"},
        {suche(Skontotage, VonBis, "5", "15"), false, "90010"},
        {suche(Nettotage, Entspricht, "0"), false, "90020,80010"},
        {suche(Skontosatz, Entspricht, "2,5"), false, "90010"},
        {suche(Skontosatz, VonBis, "0", "1,99"), false, "90020,80010"},
        {suche(Kundennummer, Enthaelt, "k-"), false, "90010"},
        {suche(Kontonummer, BeginntMit, "5320"), false, "90010"},
        {suche(Bankleitzahl, Enthaelt, "3704"), false, "90010"},
        {suche(IBAN, BeginntMit, "de89"), false, "90010"},
        {suche(BIC, Enthaelt, "coba"), false, "90010"},
        {suche(Verwendet, Entspricht, "", "", false), false, "90010,80010"},
        {suche(Verwendet, Entspricht, "", "", false), true, ""},
        {suche(Geprueft, Entspricht, "", "", true), false, "90010"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(konten(KontoArt::Lieferant, 80000, 99999, {f.suche, f.nurVerwendete}),
                  QString::fromLatin1(f.erwartet))
            << (f.suche ? SuchfeldNamen()[int(f.suche->Feld)].toStdString() : "ohne Suche");
    // Raising the lower bound to 90000 drops 80010.
    EXPECT_EQ(konten(KontoArt::Lieferant, 90000, 99999, {}), QStringLiteral("90010,90020"));
}

// Customers are not collected by direct debit unless their payment data says so.
TEST_F(Personenkontenliste, KundenOhneZahlungsdatenOhneBankeinzug) {
    const std::vector<tPersonenkontoZeile> z =
        PersonenkontenLaden(archiv(), daten(), inst.mnr(), KontoArt::Kunde, 20000, 29999, {});
    ASSERT_EQ(z.size(), 1u);
    // Unlike the suppliers without payment data above, which match Bankeinzug true, the customer
    // gets no direct debit, but it does get open items.
    EXPECT_FALSE(z[0].Bankeinzug);
    EXPECT_TRUE(z[0].OPOS);
    // The only booking refers to 90020, so this customer is unused.
    EXPECT_FALSE(z[0].Verwendet);
}

} // namespace
