#include "ImportVerbuchung.h"
#include "Importumgebung.h"
#include "LernEintraege.h"
#include "Salden.h"

namespace {

// The March pool of the bank area, assigned: MUSTER GMBH to revenue 4400, VERMIETER AG to the
// supplier 90001, who keeps open items and has an open invoice R-1 of 100,50.
class Verbuchung : public Importumgebung {
protected:
    void SetUp() override {
        Importumgebung::SetUp();
        Sitzung().Optionen.OPOS = true;
        archiv().ausfuehren(QStringLiteral("INSERT INTO KontoZVDaten (MNr, Konto, OPOS) VALUES "
                                           "(?, 90001, 1)"),
                            {inst.mnr()});
        daten().ausfuehren(QStringLiteral("INSERT INTO OffenePosten (BuchungsID, Konto, "
                                          "Rechnungsnummer, Belegdatum, RechBetrag, ZahlBetrag, "
                                          "Geloescht) VALUES (0, 90001, 'R-1', '2024-02-15', "
                                          "10050, 0, 0)"));
        for (const auto& [text, konto] : {std::pair{"MUSTER", 4400}, std::pair{"VERMIETER", 90001}})
            archiv().ausfuehren(QStringLiteral("INSERT INTO LernEintraege (AngelegtVonMNr, "
                                               "BereichID, Suchart, Suchtext, Konto, Steuer, "
                                               "TSID) VALUES (?, -1, 1, ?, ?, '0', -1)"),
                                {inst.mnr(), text, konto});
    }
    void poolFuellen() {
        ASSERT_EQ(importieren(datei(maerz)), 2);
        ImportBuchungenKontieren(dm, 2, 3, 2024);
        // The invoice the payment settles, as the user enters it in the mask.
        daten().ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET Rechnungsnummer='R-1' "
                                          "WHERE GKonto=90001"));
    }
    qint64 poolzeilen() { return zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import")); }
};

TEST_F(Verbuchung, PoolWirdZuBuchungenMitAusgeglichenemPostenUndSaldoDesAuszugs) {
    poolFuellen();
    EXPECT_TRUE(AnfangsSaldoPruefen(dm, 2));
    const tVerbuchungsErgebnis e = VerbuchungStarten(dm, 2, true, true);
    EXPECT_EQ(e.Gebucht, 2);
    EXPECT_TRUE(e.Leer);
    EXPECT_EQ(e.HaltZeile, -1);
    EXPECT_EQ(poolzeilen(), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE Hauptbuchung=1 AND "
                                  "Erfassungskennzeichen=1 AND BelegZaehler>0")),
              2);
    EXPECT_EQ(zahl(QStringLiteral("SELECT sum(RechBetrag) - sum(ZahlBetrag) FROM OffenePosten "
                                  "WHERE Konto=90001 AND Rechnungsnummer='R-1'")),
              0);
    // The bank balance is the statement's closing balance.
    EXPECT_EQ(SaldenAnzeige(daten(), archiv(), 2, 3, 2024).Wert[2], Betrag::ausCent(114950));
}

TEST_F(Verbuchung, EinzelschrittBuchtEineZeile) {
    poolFuellen();
    const tVerbuchungsErgebnis e = VerbuchungStarten(dm, 2, true, false);
    EXPECT_EQ(e.Gebucht, 1);
    EXPECT_FALSE(e.Leer);
    EXPECT_EQ(poolzeilen(), 1);
}

TEST_F(Verbuchung, HalteMarkierungUndFehlerhafteZeileHalten) {
    poolFuellen();
    daten().ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET StopMarkierung=1 WHERE "
                                      "mt940_Empfaenger='MUSTER GMBH'"));
    tVerbuchungsErgebnis e = VerbuchungStarten(dm, 2, true, true);
    EXPECT_EQ(e.Gebucht, 0);
    EXPECT_EQ(e.Fehlertext, QStringLiteral("Halte-Markierung"));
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
    const qint64 zweite = zahl(QStringLiteral("SELECT GKonto FROM Erfassungen_Import ORDER BY "
                                              "Belegdatum DESC, ID DESC LIMIT 1"));
    const QString offenePosten = QStringLiteral("SELECT count(*) FROM OffenePosten");
    const qint64 posten = zahl(offenePosten);
    daten().ausfuehren(QStringLiteral("CREATE TEMP TRIGGER scheitern BEFORE INSERT ON Erfassungen "
                                      "WHEN new.GKonto=%1 BEGIN SELECT RAISE(ABORT, 'voll'); END")
                           .arg(zweite));
    const tVerbuchungsErgebnis e = VerbuchungStarten(dm, 2, true, true);
    EXPECT_EQ(e.Gebucht, 1);
    EXPECT_EQ(poolzeilen(), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT GKonto FROM Erfassungen_Import")), zweite);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE GKonto=?"), {zweite}), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(DISTINCT BuchungsID) FROM Erfassungen")), 1);
    EXPECT_EQ(zahl(offenePosten), posten + (zweite == 90001 ? 0 : 1));
    EXPECT_NO_THROW(daten().skript(QStringLiteral("BEGIN IMMEDIATE; ROLLBACK;")));
}

TEST_F(Verbuchung, DoppelteErfassungNurNachRueckfrage) {
    poolFuellen();
    ASSERT_EQ(VerbuchungStarten(dm, 2, true, true).Gebucht, 2);
    // The same statement imported again under another name.
    ASSERT_EQ(importieren(datei(maerz, QStringLiteral("kopie.sta"))), 2);
    ImportBuchungenKontieren(dm, 2, 3, 2024);
    fragen.antworten.push_back(Antwort::Nein);
    const tVerbuchungsErgebnis e = VerbuchungStarten(dm, 2, true, true);
    EXPECT_EQ(e.Gebucht, 0);
    EXPECT_TRUE(fragen.letzterText().startsWith(
        QStringLiteral("Es wurden folgende Erfassungen bereits getätigt:\r\r01.03.2024")));
    EXPECT_TRUE(fragen.letzterText().endsWith(
        QStringLiteral("\rMöchten Sie die Erfassung trotzdem speichern?")));
    EXPECT_EQ(poolzeilen(), 2);
}

TEST_F(Verbuchung, AnfangssaldoWeichtAbFragtVorDemStart) {
    poolFuellen();
    daten().ausfuehren(QStringLiteral("UPDATE Salden SET Saldo=90000 WHERE Konto=1800"));
    fragen.antworten.push_back(Antwort::Nein);
    EXPECT_FALSE(AnfangsSaldoPruefen(dm, 2));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Der Anfangssaldo des Imports (1.000,00) stimmt nicht mit dem "
                             "aktuellen Saldo (900,00) überein!\r\rMöchten Sie den Import "
                             "trotzdem starten?"));
    daten().ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET mt940_Saldo=0"));
    EXPECT_TRUE(AnfangsSaldoPruefen(dm, 2));
}

} // namespace
