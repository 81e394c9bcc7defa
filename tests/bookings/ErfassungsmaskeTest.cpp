/*
 * Tests the booking entry mask by simulating keystrokes, column changes, function keys and saves,
 * then checking the mask's column texts, cursor, active flags and error text, and the rows written
 * to Erfassungen and OffenePosten. Each test starts from a mask bound to the environment's dm and
 * opened on area 1. The helper tippen puts text into the cursor's column and asks Wechseln to
 * leave it; the result says whether leaving was allowed. The Aufteilung fixture builds a cash line
 * of 100,00 against 6300 for split tests. Some tests skip the mask: they build a tMaskenZustand
 * with maske and run BuchungPruefenMaske and AktuelleBuchungSpeichern directly.
 */
#include "Erfassungsmaske.h"
#include "BuchungSpeichern.h"
#include "Buchungspruefung.h"
#include "Buchungsumgebung.h"
#include "Datum.h"
#include "Konten.h"
#include "Salden.h"
#include "Textschluessel.h"

namespace {

// Fixture holding one mask per test; tests reach its state through public members such as Z,
// Cursor, Aktiv and Fehler.
class Erfassungsmaske : public Buchungsumgebung {
protected:
    // The default member initializer builds the mask when the fixture is constructed, before SetUp
    // runs. That is why SetUp only fills data and then calls BereichOeffnen to bring the mask up
    // to date.
    tErfassungsmaske m{dm};

    void SetUp() override {
        // The base SetUp must run first so that archiv() and daten() exist before the inserts
        // below use them.
        Buchungsumgebung::SetUp();
        // Area 4: a cash box without a fixed account, so both account columns are typed.
        bereich(4, 1, 0, QString());
        // Adds 1490 with tax code "0" and 8400 with tax code "3", both named 'K'. The split tests
        // later expect 1490 in the counter-account column after F5, and use 8400 as a split row
        // account.
        for (const auto& [konto, steuer] : {std::pair{1490, "0"}, std::pair{8400, "3"}})
            archiv().ausfuehren(QStringLiteral("INSERT INTO Sachkonten (Konto, Bezeichnung, "
                                               "Steuer, Steuerbereich) VALUES (?, 'K', ?, 'kb')"),
                                {konto, QString::fromLatin1(steuer)});
        // Creates the BUERO text key that later tests expect to fill in 6310, 11,90, side A and
        // "Bürobedarf".
        bueroTextschluesselAnlegen();
        // Opened last, after the area, accounts and key exist. The defaults checked in the first
        // test come from this area: account 1600 shown but locked, and a locked prefix.
        m.BereichOeffnen(1);
    }

    // Types the text into the column the cursor stands in and tries to move to the target.
    bool tippen(const QString& text, int ziel) {
        // The text is written without any check. Validation happens only when Wechseln tries to
        // leave the column, which is where a refusal leaves the text as typed.
        m.Z.Spalten[m.Cursor] = text;
        // Only the TS column resolves the typed text against the key list first, as a pick from
        // that list would. Other columns rely on Wechseln alone.
        if (m.Cursor == Spalte::TS)
            m.TSAuswaehlen(text);
        // On refusal the tests expect the cursor to stay in the column and Fehler to hold the
        // reason.
        return m.Wechseln(ziel);
    }
    // The condition is spliced verbatim into the SQL through arg, so it must be valid SQL with its
    // own quotes. The default "1" counts every row.
    qint64 anzahl(const char* bedingung = "1") {
        return zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE %1")
                        .arg(QString::fromLatin1(bedingung)));
    }
};

TEST_F(Erfassungsmaske, LeerenSchlaegtBelegDatumKontoSeiteUndNummerVor) {
    EXPECT_EQ(m.Z.Spalten[Spalte::Datum], QStringLiteral("01.03.2024"));
    EXPECT_EQ(m.Z.Spalten[Spalte::Konto], QStringLiteral("1600"));
    EXPECT_FALSE(m.Aktiv[Spalte::Konto]);
    EXPECT_EQ(m.Z.Spalten[Spalte::Betrag], QStringLiteral("0,00"));
    EXPECT_EQ(m.Z.Spalten[Spalte::Seite], QStringLiteral("A"));
    EXPECT_EQ(m.Z.Spalten[Spalte::Steuer], QStringLiteral("0"));
    EXPECT_EQ(m.Z.Spalten[Spalte::Praefix], QStringLiteral("23_03_"));
    EXPECT_FALSE(m.Aktiv[Spalte::Praefix]);
    EXPECT_EQ(m.Z.Spalten[Spalte::Nummer], QStringLiteral("1"));
    EXPECT_EQ(m.Cursor, Spalte::TS);
}

// The option value maps to the first column after clearing: 0 gives Datum, 1 gives TS, 2 gives
// GKonto and 3 gives Betrag. The value 7, outside those, falls back to TS. Each case clears the
// mask again so the new option takes effect, and the chosen column must be active.
TEST_F(Erfassungsmaske, ErstesEingabefeld) {
    const std::pair<int, int> faelle[] = {{0, Spalte::Datum},
                                          {1, Spalte::TS},
                                          {2, Spalte::GKonto},
                                          {3, Spalte::Betrag},
                                          {7, Spalte::TS}};
    for (const auto& [option, spalte] : faelle) {
        Sitzung().Optionen.ErstesEingabeFeld = option;
        m.BuchungsmaskeLeeren(false, true, true);
        EXPECT_EQ(m.Cursor, spalte) << option;
        EXPECT_TRUE(m.Aktiv[m.Cursor]);
    }
}

// Each row gives a column, the typed text, whether leaving is allowed and the text left behind.
// "15" in the date is completed with the working month to 15.03.2024, while "15.4" is refused
// unchanged. In the amount, "500" without a comma becomes 5,00, but "500,00" stays. "e" is
// upper-cased to E. As counter account, 1600, 1800 and 77777 are refused and 6300 is accepted.
TEST_F(Erfassungsmaske, VerlassensregelnDerBuchungszeile) {
    const struct {
        int spalte;
        const char* eingabe;
        bool erlaubt;
        const char* danach;
    } faelle[] = {
        {Spalte::Datum, "15", true, "15.03.2024"},
        {Spalte::Datum, "15.4", false, "15.4"},
        {Spalte::Datum, "x", false, "x"},
        {Spalte::Datum, "31.03.2024", true, "31.03.2024"},
        {Spalte::Betrag, "12,345", false, "12,345"},
        {Spalte::Betrag, "12,34", true, "12,34"},
        {Spalte::Betrag, "500", true, "5,00"},
        {Spalte::Betrag, "500,00", true, "500,00"},
        {Spalte::Seite, "e", true, "E"},
        {Spalte::Seite, "x", false, "x"},
        {Spalte::GKonto, "1600", false, "1600"},
        {Spalte::GKonto, "1800", false, "1800"},
        {Spalte::GKonto, "77777", false, "77777"},
        {Spalte::GKonto, "6300", true, "6300"},
        {Spalte::Steuer, "77", false, "77"},
        {Spalte::Steuer, "0", true, "0"},
    };
    for (const auto& f : faelle) {
        // A fresh line for every row, so one case's text cannot affect the next.
        m.BuchungsmaskeLeeren(false, false, true);
        m.Cursor = f.spalte;
        // None of the listed columns is Text, so the target here is always Text.
        const int ziel = f.spalte == Spalte::Text ? Spalte::Nummer : Spalte::Text;
        EXPECT_EQ(tippen(QString::fromUtf8(f.eingabe), ziel), f.erlaubt) << f.spalte << f.eingabe;
        EXPECT_EQ(m.Z.Spalten[f.spalte], QString::fromUtf8(f.danach)) << f.eingabe;
        // An accepted change lands on the target; a refused one keeps the cursor where the text
        // was typed.
        EXPECT_EQ(m.Cursor, f.erlaubt ? ziel : f.spalte) << f.eingabe;
    }
}

// The first counter account writes its name 'K' into the empty text. The second finds "Porto" and
// asks whether to replace it; the answer No keeps "Porto" and sets NoReturnNext. That flag makes
// the following Enter return false and leave the cursor on Betrag.
TEST_F(Erfassungsmaske, GegenkontoSchreibtSeinenNamenUndFragtVorDemErsetzen) {
    m.Cursor = Spalte::GKonto;
    ASSERT_TRUE(tippen(QStringLiteral("6300"), Spalte::Betrag));
    EXPECT_EQ(m.Z.Spalten[Spalte::Text], QStringLiteral("K"));
    m.Z.Spalten[Spalte::Text] = QStringLiteral("Porto");
    // Queues the answer the question dialog will give, so the test runs without user input.
    fragen.antworten = {Antwort::Nein};
    m.Cursor = Spalte::GKonto;
    ASSERT_TRUE(tippen(QStringLiteral("6310"), Spalte::Betrag));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Möchten Sie den vorhandenen Erfassungstext\r\r\"Porto\"\r\rdurch den "
                             "neuen Text\r\r\"K\"\r\rersetzen?"));
    EXPECT_EQ(m.Z.Spalten[Spalte::Text], QStringLiteral("Porto"));
    EXPECT_TRUE(m.NoReturnNext);
    EXPECT_FALSE(m.Enter());
    EXPECT_EQ(m.Cursor, Spalte::Betrag);
}

// + and - in Datum or Betrag move the date one day: 15.03 becomes 16.03 or 14.03. At the month's
// edges the key is taken but the date stays, as with 31.03 plus and 01.03 minus. In Praefix and
// Text the key is not taken at all.
TEST_F(Erfassungsmaske, TastenPlusMinusUndEnter) {
    const struct {
        int spalte;
        const char* datum;
        QChar taste;
        bool genommen;
        const char* danach;
    } faelle[] = {
        {Spalte::Datum, "15.03.2024", u'+', true, "16.03.2024"},
        {Spalte::Betrag, "15.03.2024", u'-', true, "14.03.2024"},
        {Spalte::Steuer, "31.03.2024", u'+', true, "31.03.2024"},
        {Spalte::TS, "01.03.2024", u'-', true, "01.03.2024"},
        {Spalte::Praefix, "15.03.2024", u'-', false, "15.03.2024"},
        {Spalte::Text, "15.03.2024", u'+', false, "15.03.2024"},
    };
    for (const auto& f : faelle) {
        m.Z.Spalten[Spalte::Datum] = QString::fromLatin1(f.datum);
        EXPECT_EQ(m.PlusMinus(f.spalte, f.taste), f.genommen) << f.spalte;
        EXPECT_EQ(m.Z.Spalten[Spalte::Datum], QString::fromLatin1(f.danach)) << f.spalte;
    }
    // The amount column rejects '-' as a character but accepts the decimal comma.
    EXPECT_FALSE(m.ZeichenErlaubt(Spalte::Betrag, u'-'));
    EXPECT_TRUE(m.ZeichenErlaubt(Spalte::Betrag, u','));
    // With 7 in Nummer, + is taken, sets the number to 1 and moves the cursor on to Text.
    m.Z.Spalten[Spalte::Nummer] = QStringLiteral("7");
    m.Cursor = Spalte::Nummer;
    EXPECT_TRUE(m.PlusMinus(Spalte::Nummer, u'+'));
    EXPECT_EQ(m.Z.Spalten[Spalte::Nummer], QStringLiteral("1"));
    EXPECT_EQ(m.Cursor, Spalte::Text);
    // Enter from Betrag only advances to Seite; it does not save.
    m.Cursor = Spalte::Betrag;
    m.Enter();
    EXPECT_EQ(m.Cursor, Spalte::Seite);
}

// With the account display off, moves skip both account columns in each direction. A move to Konto
// lands on Betrag, and a move back from Betrag to GKonto lands on TS.
TEST_F(Erfassungsmaske, OhneKontoanzeigeUeberspringtDerCursorDieKontospalten) {
    Sitzung().Optionen.KontoAnzeige = false;
    m.BuchungsmaskeLeeren(false, true, true);
    EXPECT_TRUE(m.Wechseln(Spalte::Konto));
    EXPECT_EQ(m.Cursor, Spalte::Betrag);
    m.Cursor = Spalte::Text;
    // Computes the column after Text, wrapping to 0 at Anzahl. The forward move from Text then
    // ends on Datum.
    EXPECT_TRUE(m.Wechseln(Spalte::Text + 1 == Spalte::Anzahl ? 0 : Spalte::Text + 1));
    EXPECT_EQ(m.Cursor, Spalte::Datum);
    m.Cursor = Spalte::Betrag;
    EXPECT_TRUE(m.Wechseln(Spalte::GKonto));
    EXPECT_EQ(m.Cursor, Spalte::TS);
}

// The unknown key "XY" is refused. The lower-case "bu" resolves to BUERO and fills the whole line.
// The cursor lands on Betrag rather than the requested Konto, and TS and GKonto become locked.
TEST_F(Erfassungsmaske, TextschluesselFuelltDieZeileUndSperrtDieKontospalten) {
    ASSERT_FALSE(m.TSListe.empty());
    EXPECT_FALSE(tippen(QStringLiteral("XY"), Spalte::Konto));
    ASSERT_TRUE(tippen(QStringLiteral("bu"), Spalte::Konto));
    EXPECT_EQ(m.Cursor, Spalte::Betrag);
    EXPECT_EQ(m.Z.Spalten[Spalte::TS], QStringLiteral("BUERO"));
    EXPECT_EQ(m.Z.Spalten[Spalte::GKonto], QStringLiteral("6310"));
    EXPECT_EQ(m.Z.Spalten[Spalte::Betrag], QStringLiteral("11,90"));
    EXPECT_EQ(m.Z.Spalten[Spalte::Seite], QStringLiteral("A"));
    EXPECT_EQ(m.Z.Spalten[Spalte::Text], QStringLiteral("Bürobedarf"));
    EXPECT_FALSE(m.Aktiv[Spalte::TS]);
    EXPECT_FALSE(m.Aktiv[Spalte::GKonto]);
}

// Date "5" becomes 05.03.2024 and amount "2500" becomes 25,00, stored as 2500. Enter saves the
// income with number 23_03_1. Afterwards the date is kept, the number advances to 2 and
// BearbeitungsID returns to -1, so the next save creates a new row. The BUERO line is saved next
// as 1190 on side A.
TEST_F(Erfassungsmaske, KasseneinnahmeUndAusgabeMitTextschluesselWerdenGespeichert) {
    m.Cursor = Spalte::Datum;
    ASSERT_TRUE(tippen(QStringLiteral("5"), Spalte::GKonto));
    ASSERT_TRUE(tippen(QStringLiteral("6300"), Spalte::Betrag));
    ASSERT_TRUE(tippen(QStringLiteral("2500"), Spalte::Seite));
    ASSERT_TRUE(tippen(QStringLiteral("E"), Spalte::Text));
    m.Z.Spalten[Spalte::Text] = QStringLiteral("Verkauf");
    // Streams the mask's error text into the failure message if the save does not happen.
    EXPECT_TRUE(m.Enter()) << m.Fehler.toStdString();
    EXPECT_EQ(anzahl("Betrag=2500 AND Buchungsseite='E' AND GKonto=6300 AND "
                     "Belegnummer='23_03_1' AND Belegdatum='2024-03-05'"),
              1);
    EXPECT_EQ(m.Z.Spalten[Spalte::Datum], QStringLiteral("05.03.2024"));
    EXPECT_EQ(m.Z.Spalten[Spalte::Nummer], QStringLiteral("2"));
    EXPECT_EQ(m.Z.BearbeitungsID, -1);
    ASSERT_TRUE(tippen(QStringLiteral("BUERO"), Spalte::Konto));
    // Enter saves here because the cursor stands in Text; from Betrag it would only move to Seite.
    m.Cursor = Spalte::Text;
    EXPECT_TRUE(m.Enter());
    EXPECT_EQ(anzahl("TSName='BUERO' AND Betrag=1190 AND Buchungsseite='A' AND GKonto=6310 AND "
                     "Belegnummer='23_03_2'"),
              1);
    const tSaldenAnzeige s = SaldenAnzeige(daten(), archiv(), 1, 3, 2024);
    // Expected balance: 10000 plus the income 2500 minus the expense 1190 gives 11310 cents.
    EXPECT_EQ(s.Wert[2].cent(), 10000 + 2500 - 1190);
}

// A text of only a space is refused with the cursor sent to Text. The text is then set to "x", so
// the second save fails on the 0,00 amount alone and sends the cursor to Betrag. No row may be
// written.
TEST_F(Erfassungsmaske, FehlerDerPruefungStehenImFehlerLabelMitDemCursorInDerSpalte) {
    m.Cursor = Spalte::GKonto;
    ASSERT_TRUE(tippen(QStringLiteral("6300"), Spalte::Betrag));
    ASSERT_TRUE(tippen(QStringLiteral("100"), Spalte::Text));
    m.Z.Spalten[Spalte::Text] = QStringLiteral(" ");
    EXPECT_FALSE(m.Speichern());
    EXPECT_EQ(m.Fehler, QStringLiteral("Geben Sie bitte einen Buchungstext ein!"));
    EXPECT_EQ(m.Cursor, Spalte::Text);
    m.Z.Spalten[Spalte::Betrag] = QStringLiteral("0,00");
    m.Z.Spalten[Spalte::Text] = QStringLiteral("x");
    EXPECT_FALSE(m.Speichern());
    EXPECT_EQ(m.Fehler, QStringLiteral("Ungültiger Betrag!"));
    EXPECT_EQ(m.Cursor, Spalte::Betrag);
    EXPECT_EQ(anzahl(), 0);
}

// Area 4 leaves the Konto column open. A booking 8400 against 6300 is loaded, and 5400 typed as
// counter account is refused as an invalid posting. The loaded state, its ID, account and text,
// must survive the refusal, and a later valid entry clears Fehler.
TEST_F(Erfassungsmaske, UngueltigeKontierungBehaeltDieBearbeiteteBuchung) {
    m.BereichOeffnen(4);
    ASSERT_TRUE(m.Aktiv[Spalte::Konto]);
    daten().ausfuehren(QStringLiteral(
        "INSERT INTO Erfassungen (Hauptbuchung, BuchungsBereich, Belegdatum, Konto, GKonto, "
        "Betrag, Buchungsseite, Steuer, Buchungstext) VALUES (1, 4, '2024-03-04', 8400, 6300, "
        "700, 'A', '3', 'Alt')"));
    const qint64 id = daten().letzteId();
    // Rows inserted by hand have no BuchungsID, so it is copied from ID; this table holds only the
    // one inserted row here.
    daten().ausfuehren(QStringLiteral("UPDATE Erfassungen SET BuchungsID=ID"));
    ASSERT_TRUE(m.BuchungLaden(Erfassungstabelle::Erfassungen, id));
    m.Cursor = Spalte::GKonto;
    // Answers the text-replacement question with No so that "Alt" stays in the text.
    fragen.antworten = {Antwort::Nein};
    EXPECT_FALSE(tippen(QStringLiteral("5400"), Spalte::Betrag));
    EXPECT_EQ(m.Fehler, QStringLiteral("Ungültige Kontierung!"));
    EXPECT_EQ(m.Cursor, Spalte::GKonto);
    EXPECT_EQ(m.Z.BearbeitungsID, id);
    EXPECT_EQ(m.Z.Spalten[Spalte::Konto], QStringLiteral("8400"));
    EXPECT_EQ(m.Z.Spalten[Spalte::Text], QStringLiteral("Alt"));
    ASSERT_TRUE(tippen(QStringLiteral("6300"), Spalte::Betrag));
    EXPECT_TRUE(m.Fehler.isEmpty());
}

// A template in the Dauer table accepts a date in May, while the same date in Erfassungen falls
// outside the working month and is refused.
TEST_F(Erfassungsmaske, VorlagenDuerfenEinStartdatumAusserhalbDesMonatsHaben) {
    m.Z.ErfassungsTabelle = Erfassungstabelle::Dauer;
    m.Cursor = Spalte::Datum;
    EXPECT_TRUE(tippen(QStringLiteral("15.05.2024"), Spalte::TS));
    m.Z.ErfassungsTabelle = Erfassungstabelle::Erfassungen;
    m.Cursor = Spalte::Datum;
    EXPECT_FALSE(tippen(QStringLiteral("15.05.2024"), Spalte::TS));
}

// The stored number "2012/0012" is shown as 12. An unchanged save keeps the stored string.
// Changing the number to 13 writes '13' with BelegZaehler 13.
TEST_F(Erfassungsmaske, AlteBelegnummerBleibtBeimBearbeitenErhalten) {
    daten().ausfuehren(QStringLiteral(
        "INSERT INTO Erfassungen (Hauptbuchung, BuchungsBereich, Belegdatum, Konto, GKonto, "
        "Betrag, Buchungsseite, Steuer, Buchungstext, Belegnummer) VALUES (1, 1, '2024-03-04', "
        "1600, 6300, 700, 'A', '0', 'Alt', '2012/0012')"));
    const qint64 id = daten().letzteId();
    daten().ausfuehren(QStringLiteral("UPDATE Erfassungen SET BuchungsID=ID"));
    ASSERT_TRUE(m.BuchungLaden(Erfassungstabelle::Erfassungen, id));
    EXPECT_EQ(m.Z.Spalten[Spalte::Nummer], QStringLiteral("12"));
    m.Z.Spalten[Spalte::Text] = QStringLiteral("Neu");
    m.Cursor = Spalte::Text;
    ASSERT_TRUE(m.Speichern()) << m.Fehler.toStdString();
    EXPECT_EQ(anzahl("Belegnummer='2012/0012' AND Buchungstext='Neu'"), 1);
    ASSERT_TRUE(m.BuchungLaden(Erfassungstabelle::Erfassungen, id));
    m.Z.Spalten[Spalte::Nummer] = QStringLiteral("13");
    m.Cursor = Spalte::Text;
    ASSERT_TRUE(m.Speichern()) << m.Fehler.toStdString();
    EXPECT_EQ(anzahl("Belegnummer='13' AND BelegZaehler=13"), 1);
}

TEST_F(Erfassungsmaske, KlaerenUndBemerkungWerdenGespeichert) {
    m.Z.Spalten[Spalte::Datum] = QStringLiteral("05.03.2024");
    m.Cursor = Spalte::GKonto;
    ASSERT_TRUE(tippen(QStringLiteral("6300"), Spalte::Betrag));
    ASSERT_TRUE(tippen(QStringLiteral("100"), Spalte::Text));
    // Toggles the clarification flag; the save must write it as BuchungKlaeren=1 with the remark,
    // and afterwards Z.Klaeren is false again.
    m.KlaerenUmschalten();
    m.Z.BuchungsBemerkung = QStringLiteral("Beleg fehlt");
    ASSERT_TRUE(m.Speichern());
    EXPECT_EQ(anzahl("BuchungKlaeren=1 AND Bemerkung='Beleg fehlt'"), 1);
    EXPECT_FALSE(m.Z.Klaeren);
}

// Day 31 moving into February 2024 is clamped to 29, the month's last day. Choosing 2023 sets the
// month to 12, and choosing 2024 sets it to 1.
TEST_F(Erfassungsmaske, MonatswechselBehaeltDenTag) {
    m.Z.Spalten[Spalte::Datum] = QStringLiteral("31.01.2024");
    Sitzung().Monat = 1;
    m.MonatWaehlen(2);
    EXPECT_EQ(m.Z.Spalten[Spalte::Datum], QStringLiteral("29.02.2024"));
    m.JahrWaehlen(2023);
    EXPECT_EQ(Sitzung().Monat, 12);
    EXPECT_EQ(Sitzung().Jahr, 2023);
    m.JahrWaehlen(2024);
    EXPECT_EQ(Sitzung().Monat, 1);
}

// The current month proposes today (20 March), never a day after it; another month keeps the day.
TEST_F(Erfassungsmaske, MonatswechselSchlaegtKeinenTagInDerZukunftVor) {
    m.Z.Spalten[Spalte::Datum] = QStringLiteral("28.02.2024");
    Sitzung().Monat = 2;
    m.MonatWaehlen(3);
    // Day 28 would lie in the future, so day 20 is used. The move to January then carries 20, not
    // 28, because the previous step replaced the day.
    EXPECT_EQ(m.Z.Spalten[Spalte::Datum], QStringLiteral("20.03.2024"));
    m.MonatWaehlen(1);
    EXPECT_EQ(m.Z.Spalten[Spalte::Datum], QStringLiteral("20.01.2024"));
}

TEST_F(Erfassungsmaske, Zahlungsdaten) {
    m.BereichOeffnen(3);
    EXPECT_TRUE(m.ZVSeiteSichtbar());
    m.Z.Spalten[Spalte::Datum] = QStringLiteral("10.03.2024");
    m.Z.Spalten[Spalte::Betrag] = QStringLiteral("100,00");
    m.SkontoSatzSetzen(2);
    EXPECT_EQ(m.Z.SkontoBetrag.cent(), 200);
    EXPECT_EQ(m.Zahlbetrag(), QStringLiteral("Zahlbetrag: 98,00"));
    m.SkontoBetragSetzen(Betrag::ausCent(300));
    EXPECT_DOUBLE_EQ(m.Z.SkontoSatz, 3);
    m.Z.Valutatage = 2;
    m.Z.Skontotage = 10;
    m.Z.Nettotage = 30;
    EXPECT_EQ(m.ValutaDatum(), QDate(2024, 3, 12));
    EXPECT_EQ(m.SkontoDatum(), QDate(2024, 3, 22));
    EXPECT_EQ(m.FaelligkeitsDatum(), QDate(2024, 4, 11));
    m.BereichOeffnen(1);
    // Area 1 has no payment page.
    EXPECT_FALSE(m.ZVSeiteSichtbar());
}

// Cash box, amount 100,00 against 6300, then F5.
class Aufteilung : public Erfassungsmaske {
protected:
    // Builds the line used by every split test. The cursor is put back on Betrag afterwards, so F5
    // starts from the amount.
    void SetUp() override {
        Erfassungsmaske::SetUp();
        m.Z.Spalten[Spalte::Datum] = QStringLiteral("05.03.2024");
        m.Cursor = Spalte::GKonto;
        ASSERT_TRUE(tippen(QStringLiteral("6300"), Spalte::Betrag));
        ASSERT_TRUE(tippen(QStringLiteral("100,00"), Spalte::Seite));
        m.Cursor = Spalte::Betrag;
    }
    // Moves into the row's account column (0), sets it, moves to the amount (1), sets it and
    // recomputes the remainder. It then moves to column 3 so the row is committed. Each move must
    // be accepted or the test stops.
    void zeile(int r, const QString& konto, const QString& betrag) {
        ASSERT_TRUE(m.SplitWechseln(r, 0));
        m.Z.Aufteilung[size_t(r)].Konto = konto;
        ASSERT_TRUE(m.SplitWechseln(r, 1));
        m.Z.Aufteilung[size_t(r)].Betrag = betrag;
        m.AufteilungDurchRechnen();
        ASSERT_TRUE(m.SplitWechseln(r, 3));
    }
};

// F5 gives focus to the split list and puts the line's cursor on Nummer. GKonto is replaced by
// 1490 with tax 0. Row 0 carries the former counter account 6300 with the full 100,00 and text 'K'
// as the remainder row, and its amount cannot be entered.
TEST_F(Aufteilung, F5SchaltetEinUndDieRestzeileFolgt) {
    ASSERT_TRUE(m.AufteilenUndZurueck());
    EXPECT_TRUE(m.SplitlisteHatFokus);
    EXPECT_EQ(m.Cursor, Spalte::Nummer);
    EXPECT_EQ(m.Z.Spalten[Spalte::GKonto], QStringLiteral("1490"));
    EXPECT_EQ(m.Z.Spalten[Spalte::Steuer], QStringLiteral("0"));
    ASSERT_EQ(m.Z.Aufteilung.size(), 2u);
    EXPECT_EQ(m.Z.Aufteilung[0].Konto, QStringLiteral("6300"));
    EXPECT_EQ(m.Z.Aufteilung[0].Betrag, QStringLiteral("100,00"));
    EXPECT_EQ(m.Z.Aufteilung[0].Text, QStringLiteral("K"));
    EXPECT_FALSE(m.SplitWechseln(0, 1));
    zeile(1, QStringLiteral("6310"), QStringLiteral("30,00"));
    // SplitEnter on the last row appends a new one and moves to it.
    m.SplitEnter();
    EXPECT_EQ(m.SplitZeile, 2);
    zeile(2, QStringLiteral("8400"), QStringLiteral("20,00"));
    // Remainder: 100,00 − 30,00 − 20,00 = 50,00.
    EXPECT_EQ(m.Z.Aufteilung[0].Betrag, QStringLiteral("50,00"));
    m.Z.Spalten[Spalte::Text] = QStringLiteral("Einkauf");
    m.Cursor = Spalte::Text;
    ASSERT_TRUE(m.Speichern()) << m.Fehler.toStdString();
    // The save writes a main booking 1600 against 1490 for 10000 and one sub-booking from 1490 per
    // split row. All four rows share NichtAufteilungskonto 1600 and AufteilungsSeite 1, and the
    // split flag is reset afterwards.
    EXPECT_EQ(anzahl("Hauptbuchung=1 AND Konto=1600 AND GKonto=1490 AND Betrag=10000"), 1);
    EXPECT_EQ(anzahl("Hauptbuchung=0 AND Konto=1490 AND GKonto=6300 AND Betrag=5000"), 1);
    EXPECT_EQ(anzahl("Hauptbuchung=0 AND Konto=1490 AND GKonto=6310 AND Betrag=3000"), 1);
    EXPECT_EQ(anzahl("Hauptbuchung=0 AND Konto=1490 AND GKonto=8400 AND Betrag=2000"), 1);
    EXPECT_EQ(anzahl("NichtAufteilungskonto=1600 AND AufteilungsSeite=1"), 4);
    EXPECT_FALSE(m.Z.AufteilungAktiv);
}

// A double click into the tax list goes into the tax cell the cursor stands in, in the list or
// the line, and nowhere else; F5 back to the line leaves the list's cursor on the last row
// entered.
TEST_F(Aufteilung, SteuerlisteUndF5FolgenDemCursor) {
    m.AufteilenPerTaste();
    ASSERT_TRUE(m.SplitlisteHatFokus);
    zeile(1, QStringLiteral("6310"), QStringLiteral("30,00"));
    m.Steuerliste = {{QStringLiteral("0"), QStringLiteral("ohne")},
                     {QStringLiteral("9"), QStringLiteral("19 %")}};
    // A pick is only taken when the split cursor stands in the tax column 2. In column 0 it is
    // refused, index 2 is outside the two-entry list, and index 1 writes "9" to the row alone,
    // leaving the line's tax "0".
    m.SplitZeile = 1;
    m.SplitSpalte = 0;
    EXPECT_FALSE(m.SteuerUebernehmen(1));
    m.SplitSpalte = 2;
    EXPECT_FALSE(m.SteuerUebernehmen(2));
    ASSERT_TRUE(m.SteuerUebernehmen(1));
    EXPECT_EQ(m.Z.Aufteilung[1].Steuer, QStringLiteral("9"));
    EXPECT_EQ(m.Z.Spalten[Spalte::Steuer], QStringLiteral("0"));
    ASSERT_TRUE(m.SplitWechseln(1, 3));
    m.SplitEnter();
    ASSERT_EQ(m.Z.Aufteilung.size(), 3u);

    // F5 from the list returns to the line with the split still active. SplitZeile stays 1 rather
    // than moving to the new row 2, and a pick with the cursor in Text changes no row.
    m.AufteilenPerTaste();
    EXPECT_FALSE(m.SplitlisteHatFokus);
    EXPECT_TRUE(m.Z.AufteilungAktiv);
    EXPECT_EQ(m.SplitZeile, 1);
    m.CursorSetzen(Spalte::Text);
    EXPECT_FALSE(m.SteuerUebernehmen(1));
    EXPECT_EQ(m.Z.Aufteilung[1].Steuer, QStringLiteral("9"));
}

// For row 1, amounts with three decimals or a minus are refused. Accounts 1600, the line's own
// account, 1800 and the unknown XYZ are refused, and 6310 is accepted. Each case empties the field
// again so the next starts clean.
TEST_F(Aufteilung, SplitzeilenRegeln) {
    ASSERT_TRUE(m.AufteilenUndZurueck());
    const struct {
        int spalte;
        const char* eingabe;
        bool erlaubt;
    } faelle[] = {
        {1, "12,345", false}, {1, "-5,00", false}, {1, "12,34", true}, {0, "1600", false},
        {0, "1800", false},   {0, "XYZ", false},   {0, "6310", true},
    };
    for (const auto& f : faelle) {
        m.SplitZeile = 1;
        m.SplitSpalte = f.spalte;
        auto& z = m.Z.Aufteilung[1];
        (f.spalte == 0 ? z.Konto : z.Betrag) = QString::fromLatin1(f.eingabe);
        // Resolves the account text as a key, as typing into the line's TS column does; amount
        // cases pass an empty text.
        m.TSAuswaehlen(f.spalte == 0 ? z.Konto : QString());
        EXPECT_EQ(m.SplitWechseln(1, 3), f.erlaubt) << f.eingabe;
        (f.spalte == 0 ? z.Konto : z.Betrag).clear();
    }
    m.SplitZeile = 1;
    m.SplitSpalte = 0;
    // The key "bu" in a split account fills the row from BUERO. The remainder becomes 100,00 −
    // 11,90 = 88,10.
    m.Z.Aufteilung[1].Konto = QStringLiteral("bu");
    m.TSAuswaehlen(QStringLiteral("bu"));
    ASSERT_TRUE(m.SplitWechseln(1, 1));
    EXPECT_EQ(m.Z.Aufteilung[1].Konto, QStringLiteral("6310"));
    EXPECT_EQ(m.Z.Aufteilung[1].Betrag, QStringLiteral("11,90"));
    EXPECT_EQ(m.Z.Aufteilung[1].Text, QStringLiteral("Bürobedarf"));
    EXPECT_EQ(m.Z.Aufteilung[0].Betrag, QStringLiteral("88,10"));
}

TEST_F(Aufteilung, NegativerRestWirdAbgewiesen) {
    ASSERT_TRUE(m.AufteilenUndZurueck());
    // 130,00 against a 100,00 line leaves a remainder of −30,00. Entering it is allowed, but the
    // save refuses it and writes nothing.
    zeile(1, QStringLiteral("6310"), QStringLiteral("130,00"));
    EXPECT_EQ(m.Z.Aufteilung[0].Betrag, QStringLiteral("-30,00"));
    m.Z.Spalten[Spalte::Text] = QStringLiteral("Einkauf");
    m.Cursor = Spalte::Text;
    EXPECT_FALSE(m.Speichern());
    EXPECT_EQ(m.Fehler,
              QStringLiteral("Die Aufteilung übersteigt den Betrag der Erfassung: negativer "
                             "Restbetrag!"));
    EXPECT_EQ(anzahl(), 0);
}

// A second F5 with no row entered undoes the split: focus back, split inactive, counter account
// 6300 restored, one row left. Once a row has been entered, F5 back keeps the split active.
TEST_F(Aufteilung, F5AufUnberuehrterAufteilungKehrtZurZeileZurueck) {
    ASSERT_TRUE(m.AufteilenUndZurueck());
    ASSERT_TRUE(m.AufteilenUndZurueck());
    EXPECT_FALSE(m.SplitlisteHatFokus);
    EXPECT_FALSE(m.Z.AufteilungAktiv);
    EXPECT_EQ(m.Z.Spalten[Spalte::GKonto], QStringLiteral("6300"));
    EXPECT_EQ(m.Z.Aufteilung.size(), 1u);
    ASSERT_TRUE(m.AufteilenUndZurueck());
    zeile(1, QStringLiteral("6310"), QStringLiteral("10,00"));
    ASSERT_TRUE(m.AufteilenUndZurueck());
    EXPECT_TRUE(m.Z.AufteilungAktiv);
}

TEST_F(Aufteilung, OhneBetragOderMitPersonenkontoKeineAufteilung) {
    // With a zero amount F5 is refused and the cursor moves to Betrag. With 10,00 and counter
    // account 91000 it is also refused, and no split starts.
    m.Z.Spalten[Spalte::Betrag] = QStringLiteral("0,00");
    m.Cursor = Spalte::Text;
    EXPECT_FALSE(m.AufteilenUndZurueck());
    EXPECT_EQ(m.Cursor, Spalte::Betrag);
    m.Z.Spalten[Spalte::Betrag] = QStringLiteral("10,00");
    m.Z.Spalten[Spalte::GKonto] = QStringLiteral("91000");
    EXPECT_FALSE(m.AufteilenUndZurueck());
    EXPECT_FALSE(m.Z.AufteilungAktiv);
}

// Gross-up from a net 100,00 depends on tax code and date. On the 2024 date, "9" gives 119,00 and
// "8" gives 107,00. On the 2020 date, "9" gives 116,00 and "2" gives 105,00.
TEST_F(Aufteilung, HochrechnungMitSaetzenAusDerSteuertabelle) {
    const struct {
        const char* steuer;
        QDate datum;
        const char* ergebnis;
    } faelle[] = {{"9", QDate(2024, 3, 5), "119,00"},
                  {"8", QDate(2024, 3, 5), "107,00"},
                  {"9", QDate(2020, 8, 1), "116,00"},
                  {"2", QDate(2020, 8, 1), "105,00"}};
    ASSERT_TRUE(m.AufteilenUndZurueck());
    for (const auto& f : faelle) {
        m.Z.Spalten[Spalte::Datum] = DatumText(f.datum);
        m.Z.Aufteilung[1].Betrag = QStringLiteral("100,00");
        m.Z.Aufteilung[1].Steuer = QString::fromLatin1(f.steuer);
        ASSERT_TRUE(m.Hochrechnen(1));
        EXPECT_EQ(m.Z.Aufteilung[1].Betrag, QString::fromLatin1(f.ergebnis)) << f.steuer;
    }
    // The installation's reduced-rate period applies the rates of its start.
    Sitzung().Optionen.SteuerErmaessigungVon = QDate(2020, 7, 1);
    Sitzung().Optionen.SteuerErmaessigungBis = QDate(2024, 3, 31);
    // With the period set, the 2024 date falls inside it, so codes "9" and "8" return 16 and 5
    // instead of the rates that gave 119,00 and 107,00 above.
    EXPECT_DOUBLE_EQ(m.Mehrwertsteuersatz(QStringLiteral("9"), QDate(2024, 3, 5)), 16);
    EXPECT_DOUBLE_EQ(m.Mehrwertsteuersatz(QStringLiteral("8"), QDate(2024, 3, 5)), 5);
}

// Invoice and credit note of the goods journal, split in two instalments and not: the item owes
// the same either way, an edit brings the instalments back and an unchanged save keeps the rows.
TEST_F(Erfassungsmaske, FaelligkeitsteileHabenDenSaldoDesGanzenPostensUndBleibenBeimBearbeiten) {
    // Loads the collection flag for 90001 into the state before checking and saving, then returns
    // the new BuchungsID for loading into the mask.
    auto speichern = [&](tMaskenZustand z) {
        z.Bankeinzug = KontoZVDatenLaden(archiv(), inst.mnr(), QStringLiteral("90001")).Bankeinzug;
        tBuchung b;
        EXPECT_TRUE(BuchungPruefenMaske(dm, z, b) && AktuelleBuchungSpeichern(dm, b, z))
            << b.FehlerString.toStdString();
        return b.BuchungsID;
    };
    // Sums invoiced minus paid over undeleted items whose number starts with the given text. "R2#"
    // therefore covers only the instalment items of R2.
    auto saldo = [&](const char* nummer) {
        return zahl(QStringLiteral("SELECT sum(RechBetrag) - sum(ZahlBetrag) FROM OffenePosten "
                                   "WHERE Rechnungsnummer LIKE ? AND coalesce(Geloescht, 0)=0"),
                    {QString::fromLatin1(nummer) + u'%'});
    };
    for (const auto& [seite, tag1, tag2] : {std::tuple{"A", "5", "6"}, std::tuple{"E", "7", "8"}}) {
        const QString s = QString::fromLatin1(seite);
        daten().ausfuehren(QStringLiteral("DELETE FROM OffenePosten"));
        tMaskenZustand ganz = maske(3, tag1, 5400, 90001, "1.000,00", s);
        ganz.Rechnungsnummer = QStringLiteral("R1");
        speichern(ganz);
        tMaskenZustand geteilt = maske(3, tag2, 5400, 90001, "1.000,00", s);
        geteilt.Rechnungsnummer = QStringLiteral("R2");
        geteilt.Valutatage = 10;
        // Instalments of 400,00 and 600,00 add up to the full 1.000,00 of the line.
        geteilt.Faelligkeitsaufteilung =
            std::vector<tFaelligkeitsteil>{{QDate(2024, 3, 15), Betrag::ausCent(40000)},
                                           {QDate(2024, 4, 15), Betrag::ausCent(60000)}};
        const qint64 id = speichern(geteilt);
        EXPECT_EQ(saldo("R2#"), saldo("R1")) << seite;
        // An expense (A) leaves 100000 open, and an income (E) leaves −100000.
        EXPECT_EQ(saldo("R1"), s == u"A" ? 100000 : -100000);

        const QString vorher = tabelleninhalt();
        ASSERT_TRUE(m.BuchungLaden(Erfassungstabelle::Erfassungen, id));
        ASSERT_TRUE(m.Z.Faelligkeitsaufteilung.has_value()) << seite;
        ASSERT_EQ(m.Z.Faelligkeitsaufteilung->size(), 2u);
        EXPECT_EQ(m.Z.Faelligkeitsaufteilung->at(1).Datum, QDate(2024, 4, 15));
        EXPECT_EQ(m.Z.Faelligkeitsaufteilung->at(1).Betrag.cent(), 60000);
        m.Cursor = Spalte::Text;
        ASSERT_TRUE(m.Speichern()) << m.Fehler.toStdString();
        const QString nachher = tabelleninhalt();
        // Only section 4 of the table dump is compared; an unchanged save must leave it as it was.
        EXPECT_EQ(nachher.section(u'\n', 4, 4), vorher.section(u'\n', 4, 4)) << seite;
    }
}

// An edit that moves the booking to an account without open items leaves no item to pay.
TEST_F(Erfassungsmaske, VerschobeneRechnungHinterlaesstKeinenOffenenPosten) {
    // Creates an open item for R9 through a direct save. The edit then swaps counter account 90001
    // for 6300 and saves through the mask.
    tMaskenZustand z = maske(3, "5", 5400, 90001, "100,00", "A");
    z.Rechnungsnummer = QStringLiteral("R9");
    z.Bankeinzug = KontoZVDatenLaden(archiv(), inst.mnr(), QStringLiteral("90001")).Bankeinzug;
    tBuchung b;
    ASSERT_TRUE(BuchungPruefenMaske(dm, z, b) && AktuelleBuchungSpeichern(dm, b, z));
    ASSERT_TRUE(m.BuchungLaden(Erfassungstabelle::Erfassungen, b.BuchungsID));
    m.Z.Spalten[Spalte::GKonto] = QStringLiteral("6300");
    m.Cursor = Spalte::Text;
    ASSERT_TRUE(m.Speichern()) << m.Fehler.toStdString();
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM OffenePosten WHERE coalesce(Geloescht, "
                                  "0)=0")),
              0);
    // The item is not removed: it stays as one row marked Geloescht=1, with no live row left.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM OffenePosten WHERE Geloescht=1")), 1);
}

// A loaded invoice shows its supplier's payment data beside the terms stored with its item.
TEST_F(Erfassungsmaske, GeladeneRechnungZeigtDieZahlungsdatenDesKontos) {
    // The account's payment data hold 30 net days and customer number K-77, while the booking
    // saves its own 14 days.
    archiv().ausfuehren(QStringLiteral("INSERT INTO KontoZVDaten (MNr, Konto, Bankeinzug, OPOS, "
                                       "NettoTage, Kundennummer) VALUES (?, 90001, 0, 1, 30, "
                                       "'K-77')"),
                        {inst.mnr()});
    tMaskenZustand z = maske(3, "5", 5400, 90001, "100,00", "A");
    z.Rechnungsnummer = QStringLiteral("R8");
    z.Nettotage = 14;
    tBuchung b;
    ASSERT_TRUE(BuchungPruefenMaske(dm, z, b) && AktuelleBuchungSpeichern(dm, b, z));
    m.BereichOeffnen(1);
    ASSERT_TRUE(m.BuchungLaden(Erfassungstabelle::Erfassungen, b.BuchungsID));
    EXPECT_EQ(m.ZVKundennummer, QStringLiteral("K-77"));
    EXPECT_TRUE(m.ZVGruppeSichtbar);
    // After loading in area 1, the account's customer number and payment group appear, but the net
    // days stay 14 from the item, not 30 from the account.
    EXPECT_EQ(m.Z.Nettotage, 14);
}

// Another workstation deleted the booking while this one had it open.
TEST_F(Erfassungsmaske, BearbeitungEinerGeloeschtenErfassungWirdAbgelehnt) {
    m.Z.Spalten[Spalte::Datum] = QStringLiteral("05.03.2024");
    m.Cursor = Spalte::GKonto;
    ASSERT_TRUE(tippen(QStringLiteral("6300"), Spalte::Betrag));
    ASSERT_TRUE(tippen(QStringLiteral("10"), Spalte::Text));
    ASSERT_TRUE(m.Speichern()) << m.Fehler.toStdString();
    // The newest row is the one just saved; it is loaded for editing and then every row is deleted
    // behind the mask.
    const qint64 id = zahl(QStringLiteral("SELECT max(ID) FROM Erfassungen"));
    ASSERT_TRUE(m.BuchungLaden(Erfassungstabelle::Erfassungen, id));
    daten().ausfuehren(QStringLiteral("DELETE FROM Erfassungen"));
    m.Cursor = Spalte::Text;
    // The save fails with the dialog text and must not create the row again.
    EXPECT_FALSE(m.Speichern());
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Die Erfassung wurde inzwischen an einem anderen Arbeitsplatz "
                             "gelöscht und kann nicht mehr gespeichert werden."));
    EXPECT_EQ(anzahl(), 0);
}

// A split key without a counter account of its own opens its split instead of being saved
// without one; a booking line without a counter account is refused in any case.
TEST_F(Erfassungsmaske, AufteilungsschluesselOhneAufteilungWirdNichtGespeichert) {
    // The key LOSUNG has split accounts 8400 and 6300 but no counter account. Typing it is
    // accepted and moves to Betrag, and "500" becomes 5,00.
    tTextschluessel ts;
    ts.TSName = QStringLiteral("LOSUNG");
    ts.Buchungstext = QStringLiteral("Tageslosung");
    ts.Buchungsseite = QStringLiteral("E");
    ts.Steuer = QStringLiteral("0");
    ts.Aufteilungskonten = {8400, 6300};
    ASSERT_TRUE(TextschluesselSpeichern(archiv(), inst.mnr(), ts, false, true));
    m.BereichOeffnen(1);
    m.Z.Spalten[Spalte::Datum] = QStringLiteral("05.03.2024");
    ASSERT_TRUE(tippen(QStringLiteral("LOSUNG"), Spalte::Betrag)) << m.Fehler.toStdString();
    ASSERT_TRUE(tippen(QStringLiteral("500"), Spalte::Text));
    EXPECT_FALSE(m.Speichern());
    EXPECT_EQ(m.Fehler, QStringLiteral("Dieser Textschlüssel wird aufgeteilt: Bitte verteilen Sie "
                                       "den Betrag in der Aufteilung."));
    EXPECT_TRUE(m.Z.AufteilungAktiv);
    EXPECT_TRUE(m.SplitlisteHatFokus);
    EXPECT_EQ(anzahl(), 0);

    // F9 with a part left says how much; distributing it takes the message away.
    auto zeile = [&](const char* konto) -> QString& {
        for (auto& z : m.Z.Aufteilung)
            if (z.Konto == QString::fromLatin1(konto))
                return z.Betrag;
        ADD_FAILURE() << konto;
        return m.Z.Aufteilung.back().Betrag;
    };
    zeile("8400") = QStringLiteral("3,00");
    // 3,00 of 5,00 is distributed, which leaves the 2,00 named in the message.
    m.AufteilungDurchRechnen();
    m.Cursor = Spalte::Text;
    EXPECT_FALSE(m.Speichern());
    EXPECT_EQ(m.Fehler, QStringLiteral("Die Aufteilung ist nicht vollständig: Es sind noch 2,00 € "
                                       "zu verteilen."));
    EXPECT_TRUE(m.SplitlisteHatFokus);
    zeile("6300") = QStringLiteral("2,00");
    // Recomputing with the split complete clears Fehler. Focus is then taken off the list by hand
    // so the save runs from the line.
    m.AufteilungDurchRechnen();
    EXPECT_TRUE(m.Fehler.isEmpty());
    m.SplitlisteHatFokus = false;
    EXPECT_TRUE(m.Speichern()) << m.Fehler.toStdString();
    EXPECT_EQ(anzahl("Hauptbuchung=0 AND Betrag>0"), 2);

    // A state with counter account 0 is refused by the booking check itself, independent of the
    // mask.
    tMaskenZustand ohne = maske(1, "5", 1600, 0, "5,00", "E");
    tBuchung b;
    EXPECT_FALSE(BuchungPruefenMaske(dm, ohne, b));
    EXPECT_EQ(b.FehlerString, QStringLiteral("Ungültiges Gegenkonto!"));
}

// Every refusal of the booking line says why.
TEST_F(Erfassungsmaske, AbgelehnteEingabenNennenIhrenGrund) {
    // Each refusal must keep the cursor and name a reason. 31.02 is no date, and April lies
    // outside the working month. "12,3,4" is no amount. 100.000.000,00 and a 19-digit number both
    // exceed 99.999.999,99. An unknown key is refused too.
    const struct {
        int spalte;
        const char* eingabe;
        const char* grund;
    } faelle[] = {
        {Spalte::Datum, "31.02.2024", "Ungültiges Belegdatum!"},
        {Spalte::Datum, "05.04.2024", "Das Belegdatum liegt nicht im Arbeitsmonat 03/2024!"},
        {Spalte::Betrag, "12,3,4", "Ungültiger Betrag!"},
        {Spalte::Betrag, "100.000.000,00",
         "Der Betrag ist zu groß: höchstens 99.999.999,99 € sind zulässig!"},
        {Spalte::Betrag, "1234567890123456789",
         "Der Betrag ist zu groß: höchstens 99.999.999,99 € sind zulässig!"},
        {Spalte::Seite, "X", "Zulässig sind: E (Einnahme) oder A (Ausgabe)!"},
        {Spalte::TS, "GIBTESNICHT", "Ungültiger Textschlüssel!"},
    };
    for (const auto& f : faelle) {
        m.BuchungsmaskeLeeren(false, true, true);
        m.Cursor = f.spalte;
        m.Fehler.clear();
        // The target is the next column by index; only the refusal matters here.
        EXPECT_FALSE(tippen(QString::fromUtf8(f.eingabe), f.spalte + 1)) << f.eingabe;
        EXPECT_EQ(m.Fehler, QString::fromUtf8(f.grund)) << f.eingabe;
        EXPECT_EQ(m.Cursor, f.spalte);
    }
    // Wherever the amount comes from, the booking check holds the same limit.
    tMaskenZustand gross = maske(1, "5", 1600, 6300, "100.000.000,00", "A");
    tBuchung b;
    EXPECT_FALSE(BuchungPruefenMaske(dm, gross, b));
    EXPECT_EQ(b.FehlerString,
              QStringLiteral("Der Betrag ist zu groß: höchstens 99.999.999,99 € sind zulässig!"));
}

} // namespace
