/*
 * Tests how the import pool is posted into bookings. The fixture turns on open items for supplier
 * 90001, gives it the invoice R-1 of 10050 cents and adds one learning entry for each payee.
 * poolFuellen imports the March statement and assigns its two rows. Each test then calls
 * VerbuchungStarten, Sammlerbuchung or AnfangsSaldoPruefen and checks the pool, Erfassungen,
 * OffenePosten and the balances with SQL through zahl. The settlement dialog and the collective
 * dialog are replaced by callbacks through their Anmeldung objects, and the tests hold these
 * objects in locals for the whole run.
 */
#include "ImportVerbuchung.h"
#include "Importumgebung.h"
#include "LernEintraege.h"
#include "OPAusgleich.h"
#include "OffenePosten.h"
#include "Salden.h"
#include "Suchindex.h"
#include "ZVVerbuchung.h"

namespace {

// The March pool of the bank area, assigned: MUSTER GMBH to revenue 4400, VERMIETER AG to the
// supplier 90001, who keeps open items and has an open invoice R-1 of 100,50.
class Verbuchung : public Importumgebung {
protected:
    void SetUp() override {
        Importumgebung::SetUp();
        // Both the session option and the KontoZVDaten row with OPOS=1 are set, so that postings
        // on 90001 go through the open-item handling.
        Sitzung().Optionen.OPOS = true;
        archiv().ausfuehren(QStringLiteral("INSERT INTO KontoZVDaten (MNr, Konto, OPOS) VALUES "
                                           "(?, 90001, 1)"),
                            {inst.mnr()});
        // The invoice starts with ZahlBetrag 0, so offen() returns 10050 until a payment settles
        // it.
        daten().ausfuehren(QStringLiteral("INSERT INTO OffenePosten (BuchungsID, Konto, "
                                          "Rechnungsnummer, Belegdatum, RechBetrag, ZahlBetrag, "
                                          "Geloescht) VALUES (0, 90001, 'R-1', '2024-02-15', "
                                          "10050, 0, 0)"));
        // ImportBuchungenKontieren later uses these entries to fill GKonto: MUSTER gets 4400 and
        // VERMIETER gets 90001.
        for (const auto& [text, konto] : {std::pair{"MUSTER", 4400}, std::pair{"VERMIETER", 90001}})
            archiv().ausfuehren(QStringLiteral("INSERT INTO LernEintraege (AngelegtVonMNr, "
                                               "BereichID, Suchart, Suchtext, Konto, Steuer, "
                                               "TSID) VALUES (?, -1, 1, ?, ?, '0', -1)"),
                                {inst.mnr(), text, konto});
    }
    void poolFuellen() {
        // The ASSERT stops the test if the file did not yield exactly two rows, because every
        // later count assumes two.
        ASSERT_EQ(importieren(datei(maerz)), 2);
        // This call has to come before the UPDATE, because the UPDATE selects by GKonto=90001 and
        // only this assignment sets it.
        ImportBuchungenKontieren(dm, 2, 3, 2024);
        // The invoice the payment settles, as the user enters it in the mask.
        daten().ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET Rechnungsnummer='R-1' "
                                          "WHERE GKonto=90001"));
    }
    qint64 poolzeilen() { return zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import")); }
    qint64 vermieter() {
        return zahl(QStringLiteral("SELECT ID FROM Erfassungen_Import WHERE "
                                   "mt940_Empfaenger='VERMIETER AG'"));
    }
    // The result is sum(RechBetrag) minus sum(ZahlBetrag) for R-1: 10050 while the invoice is open
    // and 0 once it is fully paid.
    qint64 offen() {
        return zahl(QStringLiteral("SELECT sum(RechBetrag) - sum(ZahlBetrag) FROM OffenePosten "
                                   "WHERE Konto=90001 AND Rechnungsnummer='R-1'"));
    }
    static qint64 transit() {
        // This is the first account of the clearing range. The tests expect it as the counter
        // account of payments that are routed through the settlement or a collective.
        return KontenbereichGrenzen(Sitzung().Kontenbereiche, Kontenbereich::Geldtransit).KontoVon;
    }
    // Every row of the tables a posting writes.
    QString stand() { return tabelleninhalt() + pool(); }

    // The window's settlement dialog: the user checks every item of the account with its full
    // amount, or cancels.
    int dialoge = 0;
    // Each call of the callback increments dialoge, which lets the tests count how often the
    // dialog was asked. A false argument makes it answer like Cancel. Otherwise it loads every
    // open item of the account, pays each one in full and reports success only when OPsAusgleichen
    // returns an empty text.
    std::unique_ptr<OPAusgleichAbfrage::Anmeldung> ausgleichsdialog(bool ausgleichen) {
        return std::make_unique<OPAusgleichAbfrage::Anmeldung>(
            [this, ausgleichen](tBuchung& b, qint64 konto, const QDate& datum, Betrag betrag) {
                ++dialoge;
                if (!ausgleichen)
                    return false;
                tOPFilter f;
                f.Konto = konto;
                // Posten is filled by OffenePostenLaden with the account filter. The last member
                // stays default-constructed.
                tOPAusgleich a{konto, datum, betrag, OffenePostenLaden(dm, f), {}};
                for (tZVListeEintrag& e : a.Posten) {
                    e.Zahlbetrag = e.zuzahlen;
                    e.Haken = true;
                }
                return OPsAusgleichen(dm, a, b).isEmpty();
            });
    }
};

TEST_F(Verbuchung, PoolWirdZuBuchungenMitAusgeglichenemPostenUndSaldoDesAuszugs) {
    poolFuellen();
    EXPECT_TRUE(AnfangsSaldoPruefen(dm, 2));
    // The last argument true posts the whole pool. EinzelschrittBuchtEineZeile passes false and
    // gets one row.
    const tVerbuchungsErgebnis e = VerbuchungStarten(dm, 2, true, true);
    EXPECT_EQ(e.Gebucht, 2);
    EXPECT_TRUE(e.Leer);
    // HaltZeile is -1 when no row stopped the run.
    EXPECT_EQ(e.HaltZeile, -1);
    EXPECT_EQ(poolzeilen(), 0);
    // Both pool rows must appear as main bookings with a receipt counter, and the pool must then
    // be empty.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE Hauptbuchung=1 AND "
                                  "Erfassungskennzeichen=1 AND BelegZaehler>0")),
              2);
    EXPECT_EQ(zahl(QStringLiteral("SELECT sum(RechBetrag) - sum(ZahlBetrag) FROM OffenePosten "
                                  "WHERE Konto=90001 AND Rechnungsnummer='R-1'")),
              0);
    // The bank balance is the statement's closing balance.
    EXPECT_EQ(SaldenAnzeige(daten(), archiv(), 2, 3, 2024).Wert[2], Betrag::ausCent(114950));
}

TEST_F(Verbuchung, LieferantenzahlungImOPAusgleichAusgeglichen) {
    poolFuellen();
    const auto dialog = ausgleichsdialog(true);
    const tVerbuchungsErgebnis e = VerbuchungStarten(dm, 2, true, true);
    EXPECT_EQ(e.Gebucht, 2);
    // Only the supplier row has an open-item account, so the takings row never opens the dialog.
    EXPECT_EQ(dialoge, 1);
    EXPECT_EQ(poolzeilen(), 0);
    EXPECT_EQ(offen(), 0);
    // The payment books through the clearing account onto the invoice.
    EXPECT_EQ(zahl(QStringLiteral("SELECT GKonto FROM Erfassungen WHERE Hauptbuchung=1 AND "
                                  "Buchungsseite='A'")),
              transit());
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE Konto=? AND "
                                  "GKonto=90001 AND Betrag=10050"),
                   {transit()}),
              1);
    EXPECT_EQ(SaldenAnzeige(daten(), archiv(), 2, 3, 2024).Wert[2], Betrag::ausCent(114950));
}

TEST_F(Verbuchung, AbbrechenImOPAusgleichLaesstDieZeileImPool) {
    poolFuellen();
    // Only the supplier row stays, so the cancelled dialog is the only thing that can keep a row
    // back.
    daten().ausfuehren(QStringLiteral("DELETE FROM Erfassungen_Import WHERE GKonto<>90001"));
    const QString vorher = stand();
    const auto dialog = ausgleichsdialog(false);
    const tVerbuchungsErgebnis e = VerbuchungStarten(dm, 2, true, true);
    EXPECT_EQ(e.Gebucht, 0);
    EXPECT_EQ(dialoge, 1);
    EXPECT_EQ(stand(), vorher);
    // In SQLite, BEGIN fails inside an open transaction, so this call succeeding shows that the
    // cancelled run committed or rolled back everything it began.
    EXPECT_NO_THROW(daten().skript(QStringLiteral("BEGIN IMMEDIATE; ROLLBACK;")));
}

// Without the dialog (batch runs) only an item the payment pays to the cent is settled; else
// the row waits in the pool with the reason instead of becoming an item of its own.
TEST_F(Verbuchung, OhneDialogNurEindeutigerAusgleich) {
    poolFuellen();
    // Without an invoice number, the run has to match the payment by its amount alone.
    daten().ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET Rechnungsnummer=''"));
    // RechBetrag 10000 no longer equals the payment of 10050, so no item is paid to the cent. The
    // takings still post, and the run halts at the supplier row.
    daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET Bankeinzug=1, RechBetrag=10000"));
    const QString grund = QStringLiteral("Die Zahlung lässt sich keinem offenen Posten eindeutig "
                                         "zuordnen. Bitte gleichen Sie sie im OP-Ausgleich aus.");
    tVerbuchungsErgebnis e = VerbuchungStarten(dm, 2, true, true);
    EXPECT_EQ(e.Gebucht, 1);
    EXPECT_EQ(e.HaltZeile, vermieter());
    EXPECT_EQ(e.Fehlertext, grund);
    // Two items of the amount: neither is taken.
    daten().ausfuehren(QStringLiteral("UPDATE OffenePosten SET RechBetrag=10050"));
    // R-2 has the same amount as R-1, so two items now match and the match is ambiguous.
    daten().ausfuehren(QStringLiteral("INSERT INTO OffenePosten (BuchungsID, Konto, "
                                      "Rechnungsnummer, Bankeinzug, Belegdatum, RechBetrag, "
                                      "ZahlBetrag, Geloescht) VALUES (0, 90001, 'R-2', 1, "
                                      "'2024-02-20', 10050, 0, 0)"));
    const QString vorher = stand();
    e = VerbuchungStarten(dm, 2, true, true);
    EXPECT_EQ(e.Gebucht, 0);
    EXPECT_EQ(e.Fehlertext, grund);
    // The refused row leaves every table as it was, and it does not become a new open item.
    EXPECT_EQ(stand(), vorher);
    // With R-2 gone the match is unique again, and the supplier row posts.
    daten().ausfuehren(QStringLiteral("DELETE FROM OffenePosten WHERE Rechnungsnummer='R-2'"));
    e = VerbuchungStarten(dm, 2, true, true);
    EXPECT_EQ(e.Gebucht, 1);
    EXPECT_TRUE(e.Leer);
    EXPECT_EQ(offen(), 0);
    // The booking carries R-1 even though the pool row had an empty invoice number, so the number
    // comes from the matched item.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE Konto=? AND "
                                  "GKonto=90001 AND Rechnungsnummer='R-1'"),
                   {transit()}),
              1);
}

TEST_F(Verbuchung, SammlerbuchungBuchtDieZeileAufDenSammler) {
    poolFuellen();
    // The ID of this row serves as the collective's ID in ZVUeberweisungen, in the dialog's choice
    // and in the final check of BuchungID.
    daten().ausfuehren(QStringLiteral("INSERT INTO ZVBegleitschreiben (ErstelltAm, BuchungID) "
                                      "VALUES ('2024-02-28', 0)"));
    const qint64 sammler = daten().letzteId();
    daten().ausfuehren(QStringLiteral("INSERT INTO ZVUeberweisungen (ID, Konto, Empfaenger, "
                                      "ZahlBetrag) VALUES (?, 90002, 'L', 10050)"),
                       {sammler});
    std::optional<Betrag> gefragt;
    // The callback records the amount it was asked with and always chooses this collective for
    // 10050.
    const ZVVerbuchungAbfrage::Anmeldung dialog([&](std::optional<Betrag> betrag) {
        gefragt = betrag;
        return std::optional(tSammlerWahl{sammler, Betrag::ausCent(10050)});
    });
    EXPECT_TRUE(Sammlerbuchung(dm, {vermieter()}));
    // The rent goes out, so the selected rows sum to a negative 100,50.
    EXPECT_EQ(gefragt, Betrag::ausCent(-10050));
    // Marked, the collective is no longer free for other rows.
    const qint64 muster =
        zahl(QStringLiteral("SELECT ID FROM Erfassungen_Import WHERE ID<>?"), {vermieter()});
    const QString markiert = pool();
    // Sammlerbuchung refuses the takings row because the collective is already tied to the rent
    // row, and the pool stays unchanged.
    EXPECT_FALSE(Sammlerbuchung(dm, {muster}));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Der Sammler #%1 ist bereits Buchungen des Import-Pools zugeordnet!")
                  .arg(sammler));
    EXPECT_EQ(pool(), markiert);
    // The learning entry for the payee no longer assigns the row.
    ImportBuchungenKontieren(dm, 2, 3, 2024);
    EXPECT_EQ(
        zahl(QStringLiteral("SELECT GKonto FROM Erfassungen_Import WHERE ID=?"), {vermieter()}),
        transit());
    ASSERT_EQ(VerbuchungStarten(dm, 2, true, true).Gebucht, 2);
    // The posting writes the clearing booking's BuchungsID into the collective.
    EXPECT_EQ(
        zahl(QStringLiteral("SELECT BuchungID FROM ZVBegleitschreiben WHERE ID=?"), {sammler}),
        zahl(QStringLiteral("SELECT BuchungsID FROM Erfassungen WHERE GKonto=?"), {transit()}));
    // The payment went to the collective and not onto the invoice, so R-1 stays open with its full
    // 10050.
    EXPECT_EQ(offen(), 10050);
}

TEST_F(Verbuchung, SammlerbuchungNurUeberBuchungenEinesTages) {
    poolFuellen();
    const std::vector<qint64> alle = PoolzeilenDesMonats(dm, 2, 3, 2024);
    // An empty selection is refused before the dates are looked at.
    EXPECT_EQ(MarkierteBuchungenFuerSammlerPruefen(daten(), {}).Fehler,
              QStringLiteral("Wählen Sie erst die Buchungen aus, die zu einem Sammler gehören!"));
    // The two statement rows have different dates, so the whole month is refused.
    EXPECT_EQ(MarkierteBuchungenFuerSammlerPruefen(daten(), alle).Fehler,
              QStringLiteral("Es ist eine Sammlerverbuchung nur über Buchungen eines Tages "
                             "möglich!"));
    daten().ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET Belegdatum='2024-03-02'"));
    const tSammlerPruefung p = MarkierteBuchungenFuerSammlerPruefen(daten(), alle);
    EXPECT_TRUE(p.Fehler.isEmpty());
    // With both rows on one day, the sum is the takings 25000 minus the rent 10050, which is 14950
    // cents.
    EXPECT_EQ(p.Summe, Betrag::ausCent(25000 - 10050));
    // Without a collective chosen nothing changes.
    const QString vorher = stand();
    // No collective dialog is registered here, so Sammlerbuchung returns false and writes nothing.
    EXPECT_FALSE(Sammlerbuchung(dm, alle));
    EXPECT_EQ(stand(), vorher);
}

TEST_F(Verbuchung, EinzelschrittBuchtEineZeile) {
    poolFuellen();
    // With false as the last argument, one row is posted, e.Leer reports that the pool is not
    // empty and one row stays.
    const tVerbuchungsErgebnis e = VerbuchungStarten(dm, 2, true, false);
    EXPECT_EQ(e.Gebucht, 1);
    EXPECT_FALSE(e.Leer);
    EXPECT_EQ(poolzeilen(), 1);
}

TEST_F(Verbuchung, HalteMarkierungUndFehlerhafteZeileHalten) {
    poolFuellen();
    daten().ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET StopMarkierung=1 WHERE "
                                      "mt940_Empfaenger='MUSTER GMBH'"));
    // The stop marker on the takings row stops the run before any row is posted, including the
    // supplier row.
    tVerbuchungsErgebnis e = VerbuchungStarten(dm, 2, true, true);
    EXPECT_EQ(e.Gebucht, 0);
    EXPECT_EQ(e.Fehlertext, QStringLiteral("Halte-Markierung"));
    // With every GKonto at 0, the first row by ID fails the check, HaltZeile names it and both
    // rows stay.
    daten().ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET StopMarkierung=0, GKonto=0"));
    e = VerbuchungStarten(dm, 2, true, true);
    EXPECT_EQ(e.Gebucht, 0);
    EXPECT_EQ(e.Fehlertext, QStringLiteral("Ungültiges Gegenkonto!"));
    EXPECT_EQ(e.HaltZeile, zahl(QStringLiteral("SELECT min(ID) FROM Erfassungen_Import")));
    EXPECT_EQ(poolzeilen(), 2);
}

// The run saves in batches: a save that fails takes back only its own booking. The rows before
// stay booked, the failing one and the rest stay in the pool, and no transaction stays open.
TEST_F(Verbuchung, FehlgeschlageneSpeicherungNimmtNurIhreZeileZurueck) {
    poolFuellen();
    // This picks the row that comes last by date and then ID. The trigger makes only its insert
    // fail.
    const qint64 zweite = zahl(QStringLiteral("SELECT GKonto FROM Erfassungen_Import ORDER BY "
                                              "Belegdatum DESC, ID DESC LIMIT 1"));
    const QString offenePosten = QStringLiteral("SELECT count(*) FROM OffenePosten");
    const qint64 posten = zahl(offenePosten);
    // A TEMP trigger exists only on this connection, and RAISE(ABORT) makes the INSERT of that one
    // booking fail.
    daten().ausfuehren(QStringLiteral("CREATE TEMP TRIGGER scheitern BEFORE INSERT ON Erfassungen "
                                      "WHEN new.GKonto=%1 BEGIN SELECT RAISE(ABORT, 'voll'); END")
                           .arg(zweite));
    const tVerbuchungsErgebnis e = VerbuchungStarten(dm, 2, true, true);
    EXPECT_EQ(e.Gebucht, 1);
    EXPECT_EQ(poolzeilen(), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT GKonto FROM Erfassungen_Import")), zweite);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE GKonto=?"), {zweite}), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(DISTINCT BuchungsID) FROM Erfassungen")), 1);
    // Booking the supplier row adds one OffenePosten row and booking the takings adds none, so the
    // expected count depends on which row survived.
    EXPECT_EQ(zahl(offenePosten), posten + (zweite == 90001 ? 0 : 1));
    // BEGIN succeeds only if the failed save left no transaction open.
    EXPECT_NO_THROW(daten().skript(QStringLiteral("BEGIN IMMEDIATE; ROLLBACK;")));
}

TEST_F(Verbuchung, DoppelteErfassungNurNachRueckfrage) {
    poolFuellen();
    ASSERT_EQ(VerbuchungStarten(dm, 2, true, true).Gebucht, 2);
    // The same statement imported again under another name.
    ASSERT_EQ(importieren(datei(maerz, QStringLiteral("kopie.sta"))), 2);
    ImportBuchungenKontieren(dm, 2, 3, 2024);
    // Nein refuses the duplicates, so nothing is posted and both rows stay.
    fragen.antworten.push_back(Antwort::Nein);
    const tVerbuchungsErgebnis e = VerbuchungStarten(dm, 2, true, true);
    EXPECT_EQ(e.Gebucht, 0);
    EXPECT_TRUE(fragen.letzterText().startsWith(
        QStringLiteral("Es wurden folgende Erfassungen bereits getätigt:\r\r01.03.2024")));
    EXPECT_TRUE(fragen.letzterText().endsWith(
        QStringLiteral("\rMöchten Sie die Erfassung trotzdem speichern?")));
    EXPECT_EQ(poolzeilen(), 2);
}

// The run keeps its bookings in one transaction until something may ask: the question finds
// every booking before it stored, for other workstations and the search alike.
TEST_F(Verbuchung, RueckfrageFindetJedeBuchungDavorGespeichertUndGefunden) {
    poolFuellen();
    ASSERT_EQ(VerbuchungStarten(dm, 2, true, true).Gebucht, 2);
    // Without the takings booking only the rent is a duplicate, and the run posts the takings
    // before the question is asked.
    daten().ausfuehren(QStringLiteral("DELETE FROM Erfassungen WHERE BuchungsID IN (SELECT "
                                      "BuchungsID FROM Erfassungen WHERE GKonto=4400)"));
    // Again under another name: the rent is a duplicate now, the takings are not.
    ASSERT_EQ(importieren(datei(maerz, QStringLiteral("kopie.sta"))), 2);
    ImportBuchungenKontieren(dm, 2, 3, 2024);
    daten().ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET Rechnungsnummer='R-1' "
                                      "WHERE GKonto=90001"));
    // A second connection on the same database file sees only what has been committed.
    Datenbank anderer;
    anderer.oeffnen(daten().datei(), false);
    // The search goes through the full-text table Erfassungen_Suche on the second connection, with
    // a MATCH expression for Buchungstext built by SuchindexAusdruck. -1 means that the query gave
    // no value.
    const auto zaehlen = [&](const char* text) {
        return anderer
            .ganzzahlWert(
                QStringLiteral("SELECT count(*) FROM Erfassungen_Suche WHERE "
                               "Erfassungen_Suche MATCH ?"),
                {SuchindexAusdruck(QStringLiteral("Buchungstext"), QString::fromUtf8(text))})
            .value_or(-1);
    };
    const qint64 vorher = zaehlen("muster");
    std::optional<qint64> beiDerFrage;
    // The callback runs while the question is open and records what the second connection sees at
    // that moment.
    fragen.beiFrage = [&](const QString&) {
        beiDerFrage = anderer
                          .ganzzahlWert(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE "
                                                       "GKonto=4400"))
                          .value_or(-1);
    };
    fragen.antworten.push_back(Antwort::Nein);
    EXPECT_EQ(VerbuchungStarten(dm, 2, true, true).Gebucht, 1);
    ASSERT_TRUE(beiDerFrage.has_value());
    // A count of 1 means the takings booking was committed before the question was asked.
    EXPECT_EQ(*beiDerFrage, 1);
    // The takings also reached the search index.
    EXPECT_EQ(zaehlen("muster"), vorher + 1);
    EXPECT_EQ(poolzeilen(), 1);
}

TEST_F(Verbuchung, AnfangssaldoWeichtAbFragtVorDemStart) {
    poolFuellen();
    // This sets the stored balance of 1800 to 900,00, while the import starts at 1.000,00.
    daten().ausfuehren(QStringLiteral("UPDATE Salden SET Saldo=90000 WHERE Konto=1800"));
    fragen.antworten.push_back(Antwort::Nein);
    EXPECT_FALSE(AnfangsSaldoPruefen(dm, 2));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Der Anfangssaldo des Imports (1.000,00) stimmt nicht mit dem "
                             "aktuellen Saldo (900,00) überein!\r\rMöchten Sie den Import "
                             "trotzdem starten?"));
    // With mt940_Saldo set to 0 on the pool rows, the check passes without asking.
    daten().ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET mt940_Saldo=0"));
    EXPECT_TRUE(AnfangsSaldoPruefen(dm, 2));
}

} // namespace
