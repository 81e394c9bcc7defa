/*
 * Tests KontoPruefen against the Stammdatenumgebung fixture, which supplies dm and the scripted
 * question recorder fragen. Two complete inputs, a supplier and a direct-debit customer, must pass
 * without raising any message. A table of single-field changes then expects exactly the listed
 * field and text pairs in p.Fehler, in that order. An empty expected text requires the error to
 * carry an empty text. The last test sets the answers fragen hands back, showing that the discount
 * question and the bank versus direct-debit question are settled by the user rather than reported
 * as errors.
 */
#include "KontoPruefung.h"
#include "Stammdatenumgebung.h"

#include <functional>

namespace {

// Factories return a fresh input on every call, so each case can change its own copy without
// affecting the others.
class KontoPruefung : public Stammdatenumgebung {
protected:
    // A new goods supplier the program pays, complete in every field the rules ask for.
    static tKontoEingabe lieferant() {
        tKontoEingabe e;
        e.Konto.Konto = 94000;
        e.Konto.KontoArt = KontoArt::Lieferant;
        e.Konto.Bezeichnung = QStringLiteral("Großhandel Nord");
        e.Konto.ZV.Bankeinzug = false;
        // StandardBank 0 goes with a single default-constructed bank connection. The "ohne
        // Standardbank" case sets -1 and empties the list, which yields two Bankverbindungen
        // errors.
        e.Konto.ZV.StandardBank = 0;
        e.Konto.ZV.Kundennummer = QStringLiteral("K-77");
        e.Konto.Bankverbindungen.resize(1);
        // The discount is entered as text, and the first test expects it back as 2.0.
        e.SkontoSatz = QStringLiteral("2");
        e.Textschluessel = QStringLiteral("NORD");
        return e;
    }
    // A new customer with a direct-debit mandate.
    static tKontoEingabe kunde() {
        // Built from the supplier so only the customer-specific fields differ: number, kind,
        // direct debit with a mandate reference and date, and text key.
        tKontoEingabe e = lieferant();
        e.Konto.Konto = 69999;
        e.Konto.KontoArt = KontoArt::Kunde;
        e.Konto.ZV.Bankeinzug = true;
        e.Konto.ZV.Mandatsreferenz = QStringLiteral("M-2024/1");
        // The date text is in dd.MM.yyyy form. The first test expects it parsed to QDate(2024, 2,
        // 1).
        e.Mandatsdatum = QStringLiteral("01.02.2024");
        e.Textschluessel = QStringLiteral("KUNDE1");
        return e;
    }
};

TEST_F(KontoPruefung, VollstaendigeKontenBestehen) {
    for (const tKontoEingabe& e : {lieferant(), kunde()}) {
        const tKontoPruefung p = KontoPruefen(dm, e);
        EXPECT_TRUE(p.ok());
        EXPECT_DOUBLE_EQ(p.SkontoSatz, 2.0);
    }
    EXPECT_EQ(KontoPruefen(dm, kunde()).Mandatsdatum, QDate(2024, 2, 1));
    // Neither complete account caused a question or message.
    EXPECT_TRUE(fragen.meldungen.empty());
}

TEST_F(KontoPruefung, JedeRegelNenntIhrFeldUndIhrenText) {
    // The expected texts are compared verbatim, including their "\r\r" separators.
    const QString zeichen = QStringLiteral(
        "Folgende Zeichen dürfen in der Kontenbezeichnung nicht verwendet werden:\r\r? * %");
    const QString referenz =
        QStringLiteral("Nur folgende Zeichen dürfen in der Mandatsreferenz verwendet werden:"
                       "\r\r0..9 A..Z a..z : ? , - ( + . ) /");
    // name labels failures, aendern applies the single change, alsKunde picks the base input, and
    // erwartet lists the errors in order.
    struct Fall {
        const char* name;
        std::function<void(tKontoEingabe&)> aendern;
        bool alsKunde;
        std::vector<std::pair<Kontofeld, QString>> erwartet;
    };
    const std::vector<Fall> faelle = {
        {"PLZ mit vier Ziffern",
         [](auto& e) { e.Konto.PLZ = QStringLiteral("1234"); },
         false,
         {{Kontofeld::PLZ, {}}}},
        {"PLZ mit Buchstaben",
         [](auto& e) { e.Konto.PLZ = QStringLiteral("1234a"); },
         false,
         {{Kontofeld::PLZ, {}}}},
        {"E-Mail ohne Punkt",
         [](auto& e) { e.Konto.eMailAdresse = QStringLiteral("a@b"); },
         false,
         {{Kontofeld::EMail, {}}}},
        {"verbotene Zeichen",
         [](auto& e) { e.Konto.Bezeichnung = QStringLiteral("50% Nord"); },
         false,
         {{Kontofeld::Bezeichnung, zeichen}}},
        {"ohne Bezeichnung",
         [](auto& e) { e.Konto.Bezeichnung.clear(); },
         false,
         {{Kontofeld::Bezeichnung, {}}}},
        {"Person ohne Nachnamen",
         [](auto& e) {
             e.Person = true;
             // A name of spaces only counts as missing, and the error is filed under Bezeichnung.
             e.Konto.Nachname = QStringLiteral("  ");
         },
         false,
         {{Kontofeld::Bezeichnung, {}}}},
        {"ohne Standardbank",
         [](auto& e) {
             e.Konto.ZV.StandardBank = -1;
             e.Konto.Bankverbindungen.clear();
         },
         false,
         {{Kontofeld::Bankverbindungen, QStringLiteral("Definieren Sie bitte eine Standardbank!")},
          {Kontofeld::Bankverbindungen, {}}}},
        {"ohne Kundennummer",
         [](auto& e) { e.Konto.ZV.Kundennummer.clear(); },
         false,
         {{Kontofeld::Kundennummer, {}}}},
        {"Textschlüssel mit Plus",
         [](auto& e) { e.Textschluessel = QStringLiteral("A+B"); },
         false,
         {{Kontofeld::Textschluessel, {}}}},
        {"bestehendes Konto ohne Textschlüssel",
         [](auto& e) { e.Konto.ID = 5; },
         false,
         {{Kontofeld::TextschluesselListe, {}}}},
        {"Skonto über 100 %",
         [](auto& e) { e.SkontoSatz = QStringLiteral("100,5"); },
         false,
         {{Kontofeld::SkontoSatz, {}}}},
        {"Skonto mit drei Nachkommastellen",
         [](auto& e) { e.SkontoSatz = QStringLiteral("2,125"); },
         false,
         {{Kontofeld::SkontoSatz, {}}}},
        {"Mandat ohne Referenz und Datum",
         [](auto& e) {
             e.Konto.ZV.Mandatsreferenz.clear();
             // An empty reference and an impossible date give two errors, reference first.
             e.Mandatsdatum = QStringLiteral("31.02.2024");
         },
         true,
         {{Kontofeld::Mandatsreferenz, {}}, {Kontofeld::Mandatsdatum, {}}}},
        {"Mandatsreferenz mit Umlaut",
         [](auto& e) { e.Konto.ZV.Mandatsreferenz = QStringLiteral("Müller-1"); },
         true,
         {{Kontofeld::Mandatsreferenz, referenz}}},
    };
    for (const Fall& f : faelle) {
        tKontoEingabe e = f.alsKunde ? kunde() : lieferant();
        f.aendern(e);
        const tKontoPruefung p = KontoPruefen(dm, e);
        std::vector<std::pair<Kontofeld, QString>> gefunden;
        for (const tKontofehler& x : p.Fehler)
            gefunden.emplace_back(x.Feld, x.Text);
        // Whole vectors are compared, so both the order and the count of errors matter.
        EXPECT_EQ(gefunden, f.erwartet) << f.name;
        // None of these rule failures stops the check; only a "Nein" to a question does, as the
        // next test shows.
        EXPECT_FALSE(p.Abgebrochen) << f.name;
    }
    EXPECT_TRUE(fragen.meldungen.empty());
}

// A discount above 5 % and a standard bank against the direct-debit setting are questions:
// "Nein" marks the discount, or stops the check.
TEST_F(KontoPruefung, RueckfragenEntscheidenMitDemBenutzer) {
    tKontoEingabe e = lieferant();
    // A discount of 6 is above the 5 % threshold, so it raises a question rather than an error.
    e.SkontoSatz = QStringLiteral("6");
    fragen.antworten = {Antwort::Ja};
    EXPECT_TRUE(KontoPruefen(dm, e).ok());
    fragen.antworten = {Antwort::Nein};
    // With "Nein" the discount is marked as the first error.
    EXPECT_EQ(KontoPruefen(dm, e).Fehler.front().Feld, Kontofeld::SkontoSatz);

    e = lieferant();
    e.Konto.ZV.Bankeinzug = true;
    // Direct debit together with the standard bank set by lieferant() triggers the question. The
    // invalid PLZ shows that stopping reports no further errors.
    e.Konto.PLZ = QStringLiteral("x");
    // Clearing the recorded messages makes letzterText and back() refer to this run only.
    fragen.meldungen.clear();
    fragen.antworten = {Antwort::Nein};
    const tKontoPruefung p = KontoPruefen(dm, e);
    EXPECT_TRUE(p.Abgebrochen);
    EXPECT_TRUE(p.Fehler.empty());
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Sie haben eine Standardbankverbindung gesetzt und trotzdem "
                             "Bankeinzug geschlüsselt!\rMöchten Sie diese Einstellungen so "
                             "übernehmen?"));
    EXPECT_EQ(fragen.meldungen.back().art, Meldungsart::Bestaetigung) << "a question, no error";
}

} // namespace
