/*
 * Covers booking entry from start to end against a test database: receipt counters, balances, the
 * hard checks and the yes/no warnings on an entry mask, the cash-minus walk, and saving with
 * history, split rows and open items. The Buchung fixture can plant raw booking rows without any
 * checks, and it can run a check and then a save, the way the entry form does. Prompts go to a
 * fake whose queued answers are used in order, so each test queues exactly the answers its
 * questions need. OffenePostenZaehlen plants raw open-item rows in order to test the counting
 * helpers.
 */
#include "Belegnummer.h"
#include "BuchungSpeichern.h"
#include "Buchungspruefung.h"
#include "Buchungsumgebung.h"
#include "Konten.h"
#include "OffenePosten.h"
#include "Salden.h"

namespace {

class Buchung : public Buchungsumgebung {
protected:
    // Stores a booking row directly, as earlier saves left it.
    void zeile(int bereichId, const char* datum, qint64 konto, qint64 gkonto, qint64 cent,
               const char* seite, const QString& praefix = {}, qint64 zaehler = 0) {
        // Every row is stored as a main row (Hauptbuchung=1), with receipt prefix and counter
        // taken as given.
        daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (Hauptbuchung, BuchungsBereich, "
                                          "Belegdatum, Konto, GKonto, Betrag, Buchungsseite, "
                                          "BelegMaske, BelegZaehler) VALUES (1, ?, ?, ?, ?, ?, ?, "
                                          "?, ?)"),
                           {bereichId, QString::fromLatin1(datum), konto, gkonto, cent,
                            QString::fromLatin1(seite), praefix, zaehler});
        // A fresh row has no BuchungsID. Setting it to the row's own ID makes the row a booking of
        // its own, the form later queries and edits expect. This must run directly after the
        // insert so that letzteId still names this row.
        daten().ausfuehren(QStringLiteral("UPDATE Erfassungen SET BuchungsID=ID WHERE ID=?"),
                           {daten().letzteId()});
    }
    bool speichern(const tMaskenZustand& m, tBuchung& b) {
        // The && means the save only runs once the check has passed. The check fills b, and the
        // save then stores it.
        return BuchungPruefenMaske(dm, m, b) && AktuelleBuchungSpeichern(dm, b, m);
    }
};

TEST_F(Buchung, BelegzaehlerJePraefixUndZeitraum) {
    // With no rows yet, the counter starts at 1.
    EXPECT_EQ(NaechsterBelegZaehler(daten(), 3, 2024, QStringLiteral("24_03_"), 4, 2, 7), 1);
    zeile(1, "2024-03-02", 1600, 6300, 100, "A", QStringLiteral("24_03_"), 7);
    zeile(2, "2024-02-10", 1800, 6300, 100, "A", QStringLiteral("24_03_"), 9);
    // The next counter is 8, one past the 7 stored for area 1 in March.
    EXPECT_EQ(NaechsterBelegZaehler(daten(), 3, 2024, QStringLiteral("24_03_"), 4, 1, 7), 8);
    EXPECT_EQ(NaechsterBelegZaehler(daten(), 3, 2024, QStringLiteral("24_03_"), 4, 2, 7), 7);
    // In the calls with 4, the February row's 9 plays no part. With 2 or 1 in that place, the 9 is
    // counted as well, so the next counter is 10.
    EXPECT_EQ(NaechsterBelegZaehler(daten(), 3, 2024, QStringLiteral("24_03_"), 2, 1, 7), 10);
    EXPECT_EQ(NaechsterBelegZaehler(daten(), 3, 2024, QStringLiteral("24_03_"), 1, 1, 7), 10);
    EXPECT_EQ(BelegnummerText(daten(), 2024, 3, 4, 1, 0, QStringLiteral("24_03_"), 7),
              QStringLiteral("8"));
    // With 4, only the March counter 7 counts as taken. With 3, the February 9 counts too.
    EXPECT_TRUE(BelegnummerVergeben(daten(), 3, 2024, 4, 7, QStringLiteral("24_03_"), 7));
    EXPECT_FALSE(BelegnummerVergeben(daten(), 3, 2024, 4, 9, QStringLiteral("24_03_"), 7));
    EXPECT_TRUE(BelegnummerVergeben(daten(), 3, 2024, 3, 9, QStringLiteral("24_03_"), 7));
}

TEST_F(Buchung, SaldoAusSaldenUndBuchungenMitBeidenVorzeichenregeln) {
    // Every Salden row gets an opening balance of 500,00.
    daten().ausfuehren(QStringLiteral("UPDATE Salden SET Saldo=50000"));
    zeile(1, "2024-03-05", 1600, 6300, 10000, "E");
    zeile(2, "2024-03-10", 1800, 1600, 5000, "A");
    zeile(1, "2024-03-12", 1600, 6300, 3000, "A");
    zeile(1, "2024-03-13", 1600, 1600, 9900, "A");
    zeile(1, "2024-04-01", 1600, 6300, 7000, "A");
    const struct {
        QDate von, bis;
        qint64 anfang, ein, aus;
    } faelle[] = {{QDate(2024, 3, 1), QDate(2024, 3, 31), 50000, 15000, 3000},
                  {QDate(2024, 3, 10), QDate(2024, 3, 31), 60000, 5000, 3000},
                  {QDate(2024, 3, 13), QDate(2024, 4, 30), 62000, 0, 7000}};
    for (const auto& f : faelle) {
        // Trace for 1600. On the 5th there is +10000 as its own income. On the 10th, 1800 books
        // 5000 as A with 1600 as the counter account, which is income for 1600. On the 12th there
        // is -3000. On the 13th the row has 1600 on both sides and adds nothing. For the range
        // from the 10th the opening balance is 50000+10000=60000, and for the range from the 13th
        // it is 50000+15000-3000=62000. The April row only shows up in the last range.
        const tSaldo s = SaldoBerechnen(daten(), 1600, f.bis, f.von);
        EXPECT_EQ(s.Anfangssaldo.cent(), f.anfang) << f.von.toString().toStdString();
        EXPECT_EQ(s.Einnahmen.cent(), f.ein);
        EXPECT_EQ(s.Ausgaben.cent(), f.aus);
    }
    // Account 0 has neither balances nor rows, so its closing balance is 0.
    EXPECT_EQ(SaldoBerechnen(daten(), 0, QDate(2024, 3, 31), QDate(2024, 3, 1)).Endsaldo().cent(),
              0);
    // For 1800, the same transfer is an outflow of 5000, and 1800 gets no part of the 500,00
    // opening balance.
    const tSaldo bank = SaldoBerechnen(daten(), 1800, QDate(2024, 3, 31), QDate(2024, 3, 1));
    EXPECT_EQ(bank.Anfangssaldo.cent(), 0);
    EXPECT_EQ(bank.Ausgaben.cent(), 5000);
    // For area 1 in March, the third line of the display is the closing balance:
    // 50000+15000-3000=62000.
    const tSaldenAnzeige a = SaldenAnzeige(daten(), archiv(), 1, 3, 2024);
    EXPECT_EQ(a.Bezeichnung[2], QStringLiteral("Endsaldo:"));
    EXPECT_EQ(a.Wert[2].cent(), 62000);
}

TEST_F(Buchung, HarteFehlerMitCodeSpalteUndText) {
    // Only the Minussaldo case asks a question. The answer No turns that case into a failure with
    // code 100.
    fragen.antworten = {Antwort::Nein};
    struct Fall {
        std::function<void(tMaskenZustand&)> aendern;
        int code, spalte;
        const char* text;
    };
    const Fall faelle[] = {
        {[](auto& m) { m.Spalten[0] = "5.4"; }, -1, 0,
         "Das Belegdatum liegt nicht im Arbeitsmonat 03/2024!"},
        {[](auto& m) { m.Spalten[0] = "31.02.2024"; }, -1, 0, "Ungültiges Belegdatum!"},
        {[](auto& m) { m.Spalten[1] = "Gibtsnicht"; }, -1, 1, "Ungültiger Textschlüssel!"},
        {[](auto& m) {
             // The ImportPool tab is set here because the empty account can only be reported from
             // that tab in this case.
             m.Reiter = Erfassungsreiter::ImportPool;
             m.Spalten[2].clear();
         },
         -1, 2, "Ungültiges Konto!"},
        {[](auto& m) {
             m.Reiter = Erfassungsreiter::ImportPool;
             m.Spalten[3].clear();
         },
         -1, 3, "Ungültiges Gegenkonto!"},
        {[](auto& m) { m.Spalten[3] = "1800"; }, -1, 3, "Ungültige Kontenstellung!"},
        {[](auto& m) { m.Spalten[4] = "0"; }, -1, 4, "Ungültiger Betrag!"},
        {[](auto& m) { m.Spalten[4] = "1,234"; }, -1, 4, "Ungültiger Betrag!"},
        {[](auto& m) { m.Spalten[5] = "X"; }, -1, 5,
         "Zulässig sind: E (Einnahme) oder A (Ausgabe)!"},
        {[](auto& m) { m.Spalten[6] = "77"; }, -1, 6, "Ungültige Steuer!"},
        {[](auto& m) { m.Spalten[8] = "0"; }, -1, 8, "Ungültige Belegnummer!"},
        {[](auto& m) { m.Spalten[8] = "1000000"; }, -1, 8, "Ungültige Belegnummer!"},
        {[](auto& m) {
             m.Spalten[8] = "abc";
             m.AufteilungAktiv = true;
             // The receipt number is still checked while a split is active.
             m.Aufteilung = {{"6300", "5,00", "0", "a"}};
         },
         -1, 8, "Ungültige Belegnummer!"},
        {[](auto& m) {
             m.AufteilungAktiv = true;
             // The split row has no account and takes 5,00 of the 10,00, and the message reports
             // 5,00 still to assign. This fault carries its own code and column 0.
             m.Aufteilung = {{"", "5,00", "0", "a"}};
         },
         Pruefcode::Aufteilungsrest, 0,
         "Die Aufteilung ist nicht vollständig: Es sind noch 5,00 € zu verteilen."},
        {[](auto& m) {
             m.AufteilungAktiv = true;
             // Split rows with account 1800 or 6999 are both reported in the counter-account
             // column 3.
             m.Aufteilung = {{"1800", "5,00", "0", "a"}};
         },
         -1, 3, "Ungültige Kontierung!"},
        {[](auto& m) {
             m.AufteilungAktiv = true;
             m.Aufteilung = {{"6999", "5,00", "0", "a"}};
         },
         -1, 3, "Ungültige Kontierung!"},
        {[](auto& m) { m.Spalten[9] = "  "; }, -1, 9, "Geben Sie bitte einen Buchungstext ein!"},
        {[](auto& m) { m.Spalten[4] = "200,00"; }, 100, 0, "Minussaldo!"},
    };
    for (const Fall& f : faelle) {
        // Column 8 holds the receipt number "1"; maske's seventh argument is taken to set it,
        // since the cases above report faults in column 8.
        tMaskenZustand m = maske(1, "5", 1600, 6300, "10,00", "A", "1");
        f.aendern(m);
        tBuchung b = BuchungAusMaske(dm, m);
        EXPECT_FALSE(BuchungPruefenRecord(dm, b, m)) << f.text;
        EXPECT_EQ(b.FehlerCode, f.code) << f.text;
        EXPECT_EQ(b.FehlerSpalte, f.spalte) << f.text;
        EXPECT_EQ(b.FehlerString, QString::fromUtf8(f.text));
    }
    // Invoice faults use codes 1 to 6 and column 0. The only exception is the quote inside the
    // invoice number, which points at column 10.
    const Fall rechnungsfaelle[] = {
        {[](auto& m) { m.Rechnungsnummer.clear(); }, 1, 0, "Rechnungsnummer fehlt!"},
        {[](auto& m) { m.Rechnungsnummer = "R\"1"; }, 1, 10,
         "Ungültige Rechnungsnummer (Anführungszeichen)!"},
        {[](auto& m) { m.Valutatage = 1000; }, 2, 0, "Ungültige Valutatage!"},
        {[](auto& m) {
             // With both values too large, the skonto days fault (code 3) is reported before the
             // net days fault (code 4).
             m.Skontotage = 1000;
             m.Nettotage = 1000;
         },
         3, 0, "Ungültige Skontotage!"},
        {[](auto& m) { m.Nettotage = 1000; }, 4, 0, "Ungültige Nettotage!"},
        {[](auto& m) {
             // Ten skonto days against five net days is also reported under code 4.
             m.Skontotage = 10;
             m.Nettotage = 5;
         },
         4, 0, "Fälligkeitsdatum liegt vor Skontodatum!"},
        {[](auto& m) { m.SkontoBetrag = Betrag::ausCent(2000); }, 5, 0, "Ungültiger Skontobetrag!"},
        {[](auto& m) { m.SkontoSatz = 101; }, 6, 0, "Ungültiger Skontosatz!"},
    };
    for (const Fall& f : rechnungsfaelle) {
        tMaskenZustand m = maske(3, "5", 5400, 90001, "10,00", "A");
        m.Rechnungsnummer = QStringLiteral("R1");
        f.aendern(m);
        tBuchung b = BuchungAusMaske(dm, m);
        EXPECT_FALSE(BuchungPruefenRecord(dm, b, m)) << f.text;
        EXPECT_EQ(b.FehlerCode, f.code) << f.text;
        EXPECT_EQ(b.FehlerSpalte, f.spalte) << f.text;
        EXPECT_EQ(b.FehlerString, QString::fromUtf8(f.text));
    }
}

TEST_F(Buchung, WarnungenInIhrerReihenfolge) {
    // This row has no prefix and no counter, so the duplicate listing below shows an empty
    // BelegNr.
    zeile(3, "2024-03-05", 5400, 90001, 1000, "A", QString(), 0);
    // At this point the table holds only the first row, so only that row gets the invoice number
    // R1.
    daten().ausfuehren(QStringLiteral("UPDATE Erfassungen SET Rechnungsnummer='R1'"));
    // Counter 3 on another supplier, 90002, is enough to make the receipt number 3 count as taken.
    zeile(3, "2024-03-06", 5400, 90002, 100, "A", QString(), 3);
    tMaskenZustand m = maske(3, "5", 5400, 90001, "10,00", "A", "3");
    m.Rechnungsnummer = QStringLiteral("R1");
    m.SkontoSatz = 6;
    m.SkontoBetrag = Betrag::ausCent(60);
    // Inverting the stored direct-debit flag triggers the fifth warning.
    m.Bankeinzug =
        !KontoZVDatenLaden(archiv(), QStringLiteral("1000"), QStringLiteral("90001")).Bankeinzug;
    // Four Yes answers let the check go on to the next warning. The final No makes the check fail,
    // which proves that all five questions come in this fixed order.
    fragen.antworten = {Antwort::Ja, Antwort::Ja, Antwort::Ja, Antwort::Ja, Antwort::Nein};
    tBuchung b;
    EXPECT_FALSE(BuchungPruefenMaske(dm, m, b));
    const QStringList t = fragen.texte();
    ASSERT_EQ(t.size(), 5);
    EXPECT_EQ(t[0],
              QStringLiteral("Es wurden folgende Erfassungen bereits getätigt:\r\r05.03.2024 - "
                             "       10,00   (BelegNr.: )     \r\rMöchten Sie die Erfassung "
                             "trotzdem speichern?"));
    EXPECT_TRUE(
        t[1].startsWith(QStringLiteral("Der von Ihnen eingegebene Skontosatz liegt über 5 %!")));
    EXPECT_TRUE(
        t[2].startsWith(QStringLiteral("Sie haben einen Skontosatz, aber keine Skontotage")));
    EXPECT_EQ(t[3], QStringLiteral("Die von Ihnen eingegebene Belegnummer ist bereits vergeben!\r"
                                   "Möchten Sie die Erfassung trotzdem speichern?\r\r(Hinweis: Sie "
                                   "können die Belegnummer für jeden Erfassungsbereich auch "
                                   "schleppend vergeben lassen!)"));
    EXPECT_TRUE(t[4].startsWith(QStringLiteral("Der Bankeinzug dieser Rechnung weicht")));
}

// A central settlement locks the direct-debit switch on: no warning that it differs.
TEST_F(Buchung, GesperrterBankeinzugWarntNicht) {
    tMaskenZustand m = maske(3, "5", 5400, 90001, "10,00", "A", "3");
    m.Rechnungsnummer = QStringLiteral("R9");
    m.Bankeinzug = true;
    // 90001's stored flag is replaced by 0, which differs from the mask's true.
    archiv().ausfuehren(QStringLiteral("DELETE FROM KontoZVDaten WHERE Konto=90001"));
    archiv().ausfuehren(QStringLiteral("INSERT INTO KontoZVDaten (MNr, Konto, Bankeinzug) VALUES "
                                       "('1000', 90001, 0)"));
    // 90001 is listed as partner of 90002. This is the case in which the differing flag must not
    // be questioned.
    daten().ausfuehren(
        QStringLiteral("INSERT INTO Zentralregulierer (KHaupt, KPartner) VALUES (90002, 90001)"));
    tBuchung b;
    EXPECT_TRUE(BuchungPruefenMaske(dm, m, b));
    EXPECT_TRUE(fragen.meldungen.empty()) << fragen.texte().join(u'|').toStdString();
}

TEST_F(Buchung, MonatAbgeschlossenUndNurLesen) {
    tBuchung b;
    // A closing row for 3/2024 blocks every check in that month.
    daten().ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr) VALUES (3, 2024)"));
    EXPECT_FALSE(BuchungPruefenMaske(dm, maske(1, "5", 1600, 6300, "1,00", "A"), b));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Der Monat 3/2024 ist bereits abgeschlossen!\rSie können daher keine "
                             "weiteren Erfassungen in diesem Monat mehr vornehmen."));
    // The closing row is removed again, so the next refusal can only come from the read-only
    // session.
    daten().ausfuehren(QStringLiteral("DELETE FROM Abschluss"));
    Sitzung().NurLesen = true;
    EXPECT_FALSE(BuchungPruefenMaske(dm, maske(1, "5", 1600, 6300, "1,00", "A"), b));
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Sie haben hierfür keine Berechtigung!"));
}

// The walk covers both sides of every row, removes the edited booking's old rows and ends each
// day before it judges it.
TEST_F(Buchung, KassenminusTageweiseUeberKontoUndGegenkonto) {
    // The opening cash balance is 100,00. On the 10th there is -80,00, and on the 12th a bank-area
    // row with 1600 as the counter account takes another 10,00 out.
    zeile(1, "2024-03-10", 1600, 6300, 8000, "A");
    zeile(2, "2024-03-12", 1800, 1600, 1000, "E");
    tBuchung neu = BuchungAusMaske(dm, maske(1, "5", 1600, 6300, "30,00", "A"));
    fragen.antworten = {Antwort::Nein};
    // Trace: 10000-3000 leaves 7000 on the 5th, and 7000-8000 gives -1000 on the 10th. That is the
    // first negative day, so the question names the 10th with -10,00. The answer No stops the
    // save.
    EXPECT_TRUE(StoppenWegenKassenMinusPruefung(dm, neu, -1, -1));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Die Verbuchung Ihrer aktuellen Erfassung wird am 10.03.2024 zu einem "
                             "negativen Kassenbestand von -10,00 € führen. Möchten Sie die "
                             "Erfassung trotzdem speichern?"));
    // The same payment on the bank side of a transfer, booked in the bank area.
    tBuchung transfer = BuchungAusMaske(dm, maske(2, "5", 1800, 1600, "30,00", "E"));
    fragen.antworten = {Antwort::Ja};
    // The counter-account side moves cash in the same way, so the same question comes again. This
    // time the answer Yes lets the save go on.
    EXPECT_FALSE(StoppenWegenKassenMinusPruefung(dm, transfer, -1, -1));
    EXPECT_EQ(fragen.meldungen.size(), 2u);
    // Moving the 80,00 payment from the 10th to the 31st: the 12th's transfer out is what hurts.
    const qint64 id =
        zahl(QStringLiteral("SELECT ID FROM Erfassungen WHERE Belegdatum='2024-03-10'"));
    tBuchung verschoben = BuchungAusMaske(dm, maske(1, "31", 1600, 6300, "80,00", "A"));
    // Trace with the 10th's row left out: 10000-1000 is 9000 on the 12th, and 9000-8000 is 1000 on
    // the 31st. The balance never goes negative, so no question is asked.
    EXPECT_FALSE(StoppenWegenKassenMinusPruefung(dm, verschoben, id, -1));
    tBuchung groesser = BuchungAusMaske(dm, maske(1, "11", 1600, 6300, "95,00", "A"));
    fragen.antworten = {Antwort::Nein};
    // Trace: 10000-9500 is 500 on the 11th, and 500-1000 is -500 on the 12th.
    EXPECT_TRUE(StoppenWegenKassenMinusPruefung(dm, groesser, id, -1));
    EXPECT_TRUE(fragen.letzterText().contains(QStringLiteral("am 12.03.2024 zu einem negativen "
                                                             "Kassenbestand von -5,00 €")));
    zeile(1, "2024-03-02", 1600, 6300, 5000, "E");
    const qint64 einnahme = daten().letzteId();
    zeile(1, "2024-03-15", 1600, 6300, 5500, "A");
    fragen.antworten = {Antwort::Nein};
    // The fourth argument names the income row to delete. Without its 5000, the balance runs
    // 10000-8000=2000 on the 10th, then 1000 on the 12th, then 1000-5500=-4500 on the 15th.
    EXPECT_TRUE(StoppenWegenKassenMinusPruefung(dm, tBuchung(), -1, einnahme));
    EXPECT_EQ(
        fragen.letzterText(),
        QStringLiteral("Das Löschen der aktuellen Erfassung wird am 15.03.2024 zu einem "
                       "negativen Kassenbestand von -45,00 € führen. Möchten Sie die Erfassung "
                       "trotzdem löschen?"));
    // With this option set, the walk stops nothing, even for the case that stopped above.
    Sitzung().Optionen.KassenminusbestandIgnorieren = true;
    EXPECT_FALSE(StoppenWegenKassenMinusPruefung(dm, groesser, id, -1));
}

// The opening balance of 100,00 stands on 1 March: a payment on that very day draws on it.
TEST_F(Buchung, KassenminusAmTagDesAnfangsbestands) {
    const struct {
        const char* datum;
        const char* betrag;
        const char* minus;
    } faelle[] = {{"1", "30,00", nullptr},
                  {"1", "100,00", nullptr},
                  {"1", "130,00", "am 01.03.2024 zu einem negativen Kassenbestand von -30,00 €"},
                  {"2", "30,00", nullptr}};
    for (const auto& fall : faelle) {
        // Messages are cleared for each case, so the check for "no question" only sees that case's
        // own prompts.
        fragen.meldungen.clear();
        fragen.antworten = {Antwort::Nein};
        const tBuchung b = BuchungAusMaske(dm, maske(1, QString::fromLatin1(fall.datum), 1600, 6300,
                                                     QString::fromLatin1(fall.betrag), "A"));
        EXPECT_EQ(StoppenWegenKassenMinusPruefung(dm, b, -1, -1), fall.minus != nullptr)
            << fall.datum << " " << fall.betrag;
        if (fall.minus) {
            EXPECT_TRUE(fragen.letzterText().contains(QString::fromUtf8(fall.minus)))
                << fragen.letzterText().toStdString();
        } else {
            EXPECT_TRUE(fragen.meldungen.empty()) << fragen.letzterText().toStdString();
        }
    }
}

TEST_F(Buchung, KasseBuchenBearbeitenMitVerlaufUndBelegnummern) {
    tBuchung b;
    tMaskenZustand ein = maske(1, "4", 1600, 6300, "50,00", "E", "1", QStringLiteral("Einlage"));
    // The income of 50,00 on the 4th is saved first.
    ASSERT_TRUE(speichern(ein, b));
    const qint64 erste = b.BuchungsID;
    tMaskenZustand aus = maske(1, "6", 1600, 6300, "20,00", "A", "2", QStringLiteral("Porto"));
    aus.AufteilungAktiv = true;
    aus.Aufteilung = {{"6310", "0,00", "0", "Rest"},
                      {"6300", "15,00", "0", "Porto"},
                      {"6310", "5,00", "0", "Papier"}};
    // The payment of 20,00 on the 6th is split into rows of 0,00, 15,00 and 5,00.
    ASSERT_TRUE(speichern(aus, b));
    const qint64 zweite = b.BuchungsID;
    // The booking's four rows are the main row plus one row for each of the three split lines.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE BuchungsID=?"), {zweite}),
              4);
    // The stored remainder of 0 belongs to the booking: the same split again is no change.
    EXPECT_FALSE(
        AenderungSteuerRelevantPruefen(daten(), b, Erfassungstabelle::Erfassungen, zweite));
    // The main row is the one whose ID equals the BuchungsID.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE BuchungsID=? AND "
                                  "Hauptbuchung=1 AND ID=?"),
                   {zweite, zweite}),
              1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE BuchungsID=? AND "
                                  "Konto=6300 AND GKonto=6310 AND Betrag=0"),
                   {zweite}),
              1);
    Abfrage q(daten(),
              QStringLiteral("SELECT Belegnummer, BelegZaehler, ErstelltVon, AenderungVon, "
                             "Erfassungskennzeichen FROM Erfassungen WHERE ID=?"),
              {erste});
    ASSERT_TRUE(q.naechste());
    // The saved receipt number joins the prefix 23_03_ and the counter 1. The creator is the
    // fixture's session abbreviation, and no editor is recorded yet.
    EXPECT_EQ(q.text(0), QStringLiteral("23_03_1"));
    EXPECT_EQ(q.text(2), QStringLiteral("AD"));
    EXPECT_EQ(q.text(3), QString());
    // Closing balance: 10000 opening, plus 5000, minus 2000.
    EXPECT_EQ(SaldenAnzeige(daten(), archiv(), 1, 3, 2024).Wert[2].cent(), 10000 + 5000 - 2000);

    // The clock and the session abbreviation are changed, so it can be seen which stamps an edit
    // updates.
    UhrFestsetzen(QDateTime(QDate(2024, 3, 21), QTime(8, 0)));
    Sitzung().Kuerzel = QStringLiteral("XY");
    for (int runde = 1; runde <= 2; ++runde) {
        tMaskenZustand edit = aus;
        edit.BearbeitungsID = zweite;
        edit.Spalten[0] = QStringLiteral("7");
        // The lines now hold 16,00 and 4,00, which still add up to the 20,00 total.
        edit.Aufteilung[2].Betrag = QStringLiteral("4,00");
        edit.Aufteilung[1].Betrag = QStringLiteral("16,00");
        ASSERT_TRUE(speichern(edit, b));
        EXPECT_EQ(b.BuchungsID, zweite);
        // Each round raises the edit count on all four rows. The creator and the creation stamp
        // stay as they were at the first save.
        EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE BuchungsID=? AND "
                                      "AnzahlAenderungen=? AND ErstelltVon='AD' AND "
                                      "AenderungVon='XY' AND ErstelltAm='2024-03-20 10:00:00'"),
                       {zweite, runde}),
                  4);
    }
    // Each edit copies the booking's four rows into the history table, which gives 8 rows after
    // two rounds.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Verlauf WHERE BuchungsID=?"),
                   {zweite}),
              8);
    // The history rows with count 1 and date the 7th are the state before the second edit. The
    // history therefore keeps each row as it was before it was overwritten.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Verlauf WHERE "
                                  "AnzahlAenderungen=1 AND Belegdatum='2024-03-07'")),
              4);
}

TEST_F(Buchung, VorgeschlageneBelegnummerWirdBeimSpeichernNeuGezogen) {
    tMaskenZustand m = maske(1, "4", 1600, 6300, "5,00", "E", "1");
    m.BelegnummerVorschlag = QStringLiteral("1");
    // Another row takes 23_03_1 after the number was proposed, just as a second workstation would.
    zeile(1, "2024-03-03", 1600, 6300, 100, "E", QStringLiteral("23_03_"), 1);
    tBuchung b = BuchungAusMaske(dm, m);
    ASSERT_TRUE(AktuelleBuchungSpeichern(dm, b, m));
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Die Belegnummer 23_03_1 wurde inzwischen an "
                                                   "einem anderen Arbeitsplatz vergeben.\rDie "
                                                   "Erfassung erhält die Belegnummer 23_03_2."));
    EXPECT_EQ(
        zahl(QStringLiteral("SELECT BelegZaehler FROM Erfassungen WHERE ID=?"), {b.BuchungsID}), 2);
}

TEST_F(Buchung, OffenePostenMitFaelligkeitsteilenUndWeichemLoeschen) {
    // 1.000,00 owed to supplier 90001 on 5 March, under invoice number 4711.
    tMaskenZustand m = maske(3, "5", 5400, 90001, "1.000,00", "A");
    m.Rechnungsnummer = QStringLiteral("4711");
    // The stored direct-debit flag is copied, so the save asks no question about it.
    m.Bankeinzug =
        KontoZVDatenLaden(archiv(), QStringLiteral("1000"), QStringLiteral("90001")).Bankeinzug;
    // The split into due parts gives 400,00 due on 4 April and 600,00 due on 4 May.
    m.Faelligkeitsaufteilung = std::vector<tFaelligkeitsteil>{
        {QDate(2024, 4, 4), Betrag::ausCent(40000)}, {QDate(2024, 5, 4), Betrag::ausCent(60000)}};
    tBuchung b;
    ASSERT_TRUE(speichern(m, b));
    Abfrage q(daten(), QStringLiteral("SELECT Rechnungsnummer, RechBetrag, ZahlBetrag, ValutaTage, "
                                      "BuchungsID FROM OffenePosten ORDER BY ID"));
    ASSERT_TRUE(q.naechste());
    // Each due part becomes its own row, numbered #01 and #02 after the invoice number.
    EXPECT_EQ(q.text(0), QStringLiteral("4711#01"));
    EXPECT_EQ(q.betrag(1).cent(), 40000);
    // The value days are counted from 5 March: 30 days to 4 April and 60 days to 4 May.
    EXPECT_EQ(q.ganzzahl(3), 30);
    EXPECT_EQ(q.ganzzahl(4), b.BuchungsID);
    ASSERT_TRUE(q.naechste());
    EXPECT_EQ(q.text(0), QStringLiteral("4711#02"));
    EXPECT_EQ(q.betrag(1).cent(), 60000);
    EXPECT_EQ(q.ganzzahl(3), 60);
    EXPECT_FALSE(q.naechste());

    tMaskenZustand edit = m;
    edit.BearbeitungsID = b.BuchungsID;
    // Saving again without the due split replaces the two part rows with a single row.
    edit.Faelligkeitsaufteilung.reset();
    ASSERT_TRUE(speichern(edit, b));
    // The old rows are kept but marked as deleted, stamped with the fixture's abbreviation and
    // day.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM OffenePosten WHERE Geloescht=1 AND "
                                  "GeloeschtVon='AD' AND GeloeschtAm='2024-03-20'")),
              2);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM OffenePosten WHERE coalesce(Geloescht,0)=0 "
                                  "AND Rechnungsnummer='4711' AND RechBetrag=100000")),
              1);
    // The search opens the item's current row, not a deleted instalment.
    const auto aktuell = OPLaden(daten(), -1, b.BuchungsID);
    ASSERT_TRUE(aktuell);
    EXPECT_EQ(aktuell->second.Rechnungsnummer, QStringLiteral("4711"));
    // The log lines are checked from the end. The deletion caused by the edit comes before the
    // creation of the new single row.
    QFile log(Sitzung().Datenverzeichnis + QStringLiteral("/logs/1000_logfile.csv"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QStringList zeilen = QString::fromUtf8(log.readAll()).split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(zeilen.size(), 3);
    EXPECT_TRUE(zeilen[2].endsWith(QStringLiteral(";0;Anlegen eines OP-Eintrags: 90001 / 4711 / "
                                                  "1.000,00")));
    EXPECT_TRUE(
        zeilen[1].endsWith(QStringLiteral(";2;Löschen von OP-Einträgen durch Bearbeiten (%1): "
                                          "05.03.2024 / 5400 / 90001 / Text / 4711 / 1.000,00")
                               .arg(b.BuchungsID)));

    // A cash payment to the supplier records the payment row until the settlement dialog comes.
    tMaskenZustand zahlung = maske(1, "6", 1600, 90001, "50,00", "A");
    zahlung.Rechnungsnummer = QStringLiteral("4711");
    ASSERT_TRUE(speichern(zahlung, b));
    EXPECT_EQ(zahl(QStringLiteral("SELECT ZahlBetrag FROM OffenePosten WHERE BuchungsID=?"),
                   {b.BuchungsID}),
              5000);
    const qint64 zeilenId = zahl(QStringLiteral("SELECT max(ID) FROM OffenePosten"));
    // The delete helper asks first, and the answer Yes lets it mark the row as deleted.
    fragen.antworten = {Antwort::Ja};
    EXPECT_TRUE(OPZeileLoeschen(daten(), zeilenId));
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM OffenePosten WHERE ID=? AND Geloescht=1"),
                   {zeilenId}),
              1);
}

TEST_F(Buchung, FaelligkeitsteileMuessenCentgenauAufgehen) {
    const Betrag summe = Betrag::ausCent(100000);
    const QDate d(2024, 4, 1);
    const struct {
        std::vector<tFaelligkeitsteil> teile;
        const char* fehler;
    } faelle[] = {
        {{{d, Betrag::ausCent(40000)}, {d.addDays(30), Betrag::ausCent(60000)}}, ""},
        {{{d, Betrag::ausCent(40000)}, {d.addDays(30), Betrag::ausCent(59999)}},
         "Der Rechnungsbetrag (1.000,00) ist nicht komplett aufgeteilt!"},
        {{{d, Betrag::ausCent(40000)}, {d.addDays(-1), Betrag::ausCent(60000)}},
         "Datum liegt vor der ersten Fälligkeit!"},
        {{{d, Betrag::ausCent(40000)}, {QDate(), Betrag::ausCent(60000)}},
         "Datum liegt vor der ersten Fälligkeit!"},
        {{{d, Betrag::ausCent(110000)}, {d.addDays(3), Betrag::ausCent(-10000)}},
         "Negative Beträge sind nicht zulässig!"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(FaelligkeitsAufteilungPruefen(summe, f.teile), QString::fromUtf8(f.fehler));
}

// Carried balances after the booking date move with it.
TEST_F(Buchung, SpaetereSaldenvortraegeWerdenNachgefuehrt) {
    // A balance carried into 1 April, after the booking date.
    daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo, Endsaldo) VALUES "
                                      "(1600, '2024-04-01', 10000, 10000)"));
    tBuchung b;
    ASSERT_TRUE(speichern(maske(1, "5", 1600, 6300, "30,00", "E"), b));
    // 30,00 of income on 5 March raises April's carried balance to 13000. The balance of 1 March
    // lies before the booking and stays at 10000.
    EXPECT_EQ(zahl(QStringLiteral("SELECT Saldo FROM Salden WHERE Datum='2024-04-01'")), 13000);
    EXPECT_EQ(zahl(QStringLiteral("SELECT Saldo FROM Salden WHERE Datum='2024-03-01'")), 10000);
    tMaskenZustand edit = maske(1, "5", 1600, 6300, "10,00", "A");
    edit.BearbeitungsID = b.BuchungsID;
    // The edit takes back the +3000 and applies -1000: 10000-1000=9000.
    ASSERT_TRUE(speichern(edit, b));
    EXPECT_EQ(zahl(QStringLiteral("SELECT Saldo FROM Salden WHERE Datum='2024-04-01'")), 9000);
    EXPECT_EQ(
        SaldoBerechnen(daten(), 1600, QDate(2024, 4, 1), QDate(2024, 4, 1)).Anfangssaldo.cent(),
        9000);
}

TEST_F(Buchung, FehlerMittenImSpeichernLaesstAllesWieVorher) {
    tMaskenZustand m = maske(3, "5", 5400, 90001, "100,00", "A");
    m.Rechnungsnummer = QStringLiteral("R9");
    m.Bankeinzug =
        KontoZVDatenLaden(archiv(), QStringLiteral("1000"), QStringLiteral("90001")).Bankeinzug;
    m.AufteilungAktiv = true;
    // The split and the invoice number make the save write to both the booking table and the
    // open-item table.
    m.Aufteilung = {{"5400", "0,00", "0", "Rest"}, {"6300", "10,00", "0", "Teil"}};
    tBuchung b;
    ASSERT_TRUE(speichern(m, b));
    const QString vorher = tabelleninhalt();
    // The trigger makes every later insert into OffenePosten fail, and this happens in the middle
    // of the edit's save.
    daten().skript(QStringLiteral("CREATE TRIGGER kaputt BEFORE INSERT ON OffenePosten BEGIN "
                                  "SELECT RAISE(ABORT, 'Platte voll'); END"));
    tMaskenZustand edit = m;
    edit.BearbeitungsID = b.BuchungsID;
    edit.Spalten[4] = QStringLiteral("120,00");
    tBuchung b2;
    EXPECT_FALSE(speichern(edit, b2));
    EXPECT_TRUE(fragen.details.join(u'\n').contains(QStringLiteral("Platte voll")));
    // Saving failed after some of its writes had already been done. The unchanged tables show that
    // those writes were undone as well.
    EXPECT_EQ(tabelleninhalt(), vorher);
}

TEST_F(Buchung, GesperrtesArchivLaesstDieErfassungGespeichertUndHoltDenVermerkNach) {
    bueroTextschluesselAnlegen();
    // The archive gives up on a locked database after this wait instead of hanging.
    archiv().wartezeitSetzen(20);
    const auto verwendet = [&] {
        return archiv()
            .ganzzahlWert(QStringLiteral("SELECT Verwendet FROM Textschluessel WHERE "
                                         "TSName='BUERO'"))
            .value_or(-1);
    };
    tMaskenZustand buero = maske(1, "4", 1600, 6310, "11,90", "A", "1", QStringLiteral("Büro"));
    buero.Spalten[1] = QStringLiteral("BUERO");
    tBuchung b;
    {
        // An open transaction on a second connection to the archive file keeps the archive locked.
        // The block ends it before the next save.
        Datenbank andererArbeitsplatz;
        andererArbeitsplatz.oeffnen(archiv().datei(), false);
        Transaktion sperre(andererArbeitsplatz);
        // The booking itself is saved, and only the note about the archive fails.
        ASSERT_TRUE(speichern(buero, b));
    }
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE BuchungsID=? AND "
                                  "TSName='BUERO'"),
                   {b.BuchungsID}),
              1);
    ASSERT_EQ(fragen.meldungen.size(), 1u);
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Die Erfassung ist gespeichert.\rIm Archiv konnte nicht vermerkt "
                             "werden, dass der Textschlüssel \"BUERO\" verwendet wird. Das wird "
                             "beim nächsten Speichern nachgeholt."));
    EXPECT_TRUE(fragen.details.last().contains(QStringLiteral("database is locked")));
    // The note that the text key is used is still missing from the archive.
    EXPECT_EQ(verwendet(), 0);

    // The next save, which has no text key, adds the missing note and shows no new message.
    ASSERT_TRUE(speichern(maske(1, "5", 1600, 6300, "1,00", "A", "2"), b));
    EXPECT_EQ(verwendet(), 1);
    EXPECT_EQ(fragen.meldungen.size(), 1u);
}

} // namespace

namespace {

class OffenePostenZaehlen : public Buchungsumgebung {
protected:
    // Rows are stored with BuchungsID -1, no direct debit, no value days and a document date of 1
    // March 2024.
    void op(qint64 konto, const char* nr, qint64 rech, qint64 zahl, int netto, int skontoTage,
            double satz, bool geloescht = false) {
        daten().ausfuehren(
            QStringLiteral("INSERT INTO OffenePosten (BuchungsID, Konto, "
                           "Rechnungsnummer, Bankeinzug, Belegdatum, RechBetrag, "
                           "ZahlBetrag, NettoTage, ValutaTage, SkontoTage, "
                           "SkontoSatz, Geloescht) VALUES (-1, ?, ?, 0, "
                           "'2024-03-01', ?, ?, ?, 0, ?, ?, ?)"),
            {konto, QString::fromLatin1(nr), rech, zahl, netto, skontoTage, satz, geloescht});
    }
};

TEST_F(OffenePostenZaehlen, FaelligeUndGeloeschteZeilen) {
    op(90001, "A", 10000, 0, 10, 0, 0);
    op(90002, "B", 5000, 0, 60, 5, 0);
    op(90003, "C", 3000, 3000, 0, 0, 0);
    op(90004, "D", 7000, 0, 0, 0, 0, true);
    // On 20 March, the fixture's day as the stamps above show, A's 10 net days are over, so A is
    // due. B is not due yet. C is fully paid and D is deleted, so neither counts. The accounts are
    // filtered to the range 80000 to 99999.
    const tFaelligeOPs f = FaelligeOPsZaehlen(daten(), false, 80000, 99999);
    EXPECT_EQ(f.Anzahl, 2);
    EXPECT_EQ(f.Faellig, 1);
    EXPECT_EQ(f.FaelligePosten, (std::vector<std::pair<qint64, QString>>{{90001, "A"}}));
    op(90001, "R1", 1000, 0, 0, 0, 2);
    op(90001, "R1", 1000, 0, 0, 0, 3);
    // Two live rows under R1 with different skonto rates.
    EXPECT_TRUE(MehrereSkontosaetzeVorhanden(daten(), 90001, QStringLiteral("R1")));
    OPPostenLoeschen(daten(), 90002, QStringLiteral("B"));
    // Back to 2 after deleting B, so the two R1 rows count as a single item.
    EXPECT_EQ(FaelligeOPsZaehlen(daten(), false, 80000, 99999).Anzahl, 2);
    // Once the rate-3 row is marked as deleted, only one rate is left among the live rows.
    daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET Geloescht=1 WHERE SkontoSatz=3"));
    EXPECT_FALSE(MehrereSkontosaetzeVorhanden(daten(), 90001, QStringLiteral("R1")));
    EXPECT_TRUE(ZahlungsverkehrAktiv(daten(), true));
    EXPECT_FALSE(ZahlungsverkehrAktiv(daten(), false));
}

} // namespace
