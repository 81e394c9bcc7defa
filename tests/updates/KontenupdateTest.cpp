/*
 * Tests the account update, which brings a firm's accounts, customers, suppliers, bank connections
 * and text keys from the reference database into the area's archive and logs each change in
 * KontenUpdateInfo. The fixture logs in, fixes the clock at 20 March 2024 and runs the first
 * start. Each test then changes reference or archive data, runs KontenUpdateStarten again and
 * reads the results. It reads the archive tables, the log rows through KontenUpdateZeilen with a
 * filter number, and the count of transaction 2 in the area database. Further tests cover runs
 * once per reference date, an empty archive and an aborted run that changes nothing.
 */
#include "Kontenupdate.h"
#include "DataModule.h"
#include "FakeRueckfragen.h"
#include "KontenUpdateInfo.h"
#include "Sitzung.h"
#include "TestInstallation.h"
#include "Textschluessel.h"
#include "Uhr.h"

#include <gtest/gtest.h>

namespace {

// Business "1000" with chart 77; the firm's account list of 1 January 2024 lies in the
// reference database of the installation. The first start fills the new area's archive.
class Kontenupdate : public ::testing::Test {
protected:
    TestInstallation inst;
    // Declared after inst, because C++ builds members in declaration order and dm needs inst's
    // data directory.
    TDataModule1 dm{inst.datenverzeichnis()};
    // Records the messages the update gives; the tests read them through meldungen and
    // letzterText.
    FakeRueckfragen fragen;

    void SetUp() override {
        inst.anmelden(dm);
        UhrFestsetzen(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        ASSERT_TRUE(KontenUpdateStarten(dm));
        // The filling run records no transaction, so each test counts its own runs from zero.
        ASSERT_EQ(transaktionen(), 0);
    }

    Datenbank& stamm() { return dm.ADOConnection_Stamm; }
    Datenbank& archiv() { return dm.ADOConnection_Archiv; }
    Datenbank& bereich() { return dm.ADOConnection_Bereich; }

    void lieferant(qint64 nr, const QString& name, const QString& suchname,
                   std::initializer_list<Wert> banken = {}, const char* tabelle = "Lieferanten",
                   const char* nummer = "Kreditorennummer") {
        // The row belongs to chart 77; %1 is the table and %2 its number column.
        stamm().ausfuehren(QStringLiteral("INSERT INTO %1 (Kontenplan, %2, Kontobezeichnung, "
                                          "Suchname) VALUES (77, ?, ?, ?)")
                               .arg(QLatin1String(tabelle), QLatin1String(nummer)),
                           {nr, name, suchname});
        // The bank values come in pairs for slots 1, 2, 3 and so on. An even index sets
        // BankleitzahlN and an odd one KontonummerN, with N = i / 2 + 1. For example, {"10020030",
        // "4711", "0", "", "", "123"} sets Bankleitzahl1 and Kontonummer1 to 10020030 and 4711,
        // then 0 and empty for slot 2, then empty and 123 for slot 3.
        int i = 0;
        for (const Wert& w : banken) {
            const int n = i / 2 + 1;
            // The first arg fills %1 and %2, the next fills %3 with the slot number, and the last
            // fills %4 with the number column.
            stamm().ausfuehren(
                QStringLiteral("UPDATE %1 SET %2%3=? WHERE %4=?")
                    .arg(QLatin1String(tabelle),
                         i % 2 ? QStringLiteral("Kontonummer") : QStringLiteral("Bankleitzahl"))
                    .arg(n)
                    .arg(QLatin1String(nummer)),
                {w, nr});
            ++i;
        }
    }
    void kunde(qint64 nr, const QString& name, const QString& suchname) {
        // Customers use the supplier helper with the Kunden table and the Debitorennummer column.
        lieferant(nr, name, suchname, {}, "Kunden", "Debitorennummer");
    }
    void stammdatum(const QDate& d) {
        // Every Kontenupdate row in the reference database gets the new date; a changed date lets
        // the update run again.
        stamm().ausfuehren(QStringLiteral("UPDATE Kontenupdate SET Datum=?"), {d});
    }
    qint64 zahl(Datenbank& db, const QString& sql, std::initializer_list<Wert> werte = {}) {
        // Gives -1 when the query yields no value.
        return db.ganzzahlWert(sql, werte).value_or(-1);
    }
    qint64 transaktionen() {
        // Counts the rows of transaction 2 in the area database. In these tests it grows by one
        // for each run that is recorded.
        return zahl(bereich(), QStringLiteral("SELECT count(*) FROM UpdateTransaktionen WHERE "
                                              "TransaktionsID=2"));
    }
    qint64 logzeilen() {
        return zahl(archiv(), QStringLiteral("SELECT count(*) FROM KontenUpdateInfo"));
    }
    QString inhalt() {
        // Every cell of the six archive tables in rowid order, separated by '|', one line per
        // table. Two dumps are equal only if none of these tables changed.
        QString s;
        for (const char* t : {"Sachkonten", "Kunden", "Lieferanten", "Textschluessel",
                              "KontoBankverbindungen", "KontenUpdateInfo"}) {
            Abfrage q(archiv(), QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(t));
            while (q.naechste())
                for (int i = 0; i < q.spaltenAnzahl(); ++i)
                    s += q.text(i) + u'|';
            s += u'\n';
        }
        return s;
    }
    std::vector<tKontenUpdateZeile> zeilen(int filter) {
        // Log rows for the firm list of 1 January 2024. In these tests filter 1 yields error rows,
        // 2 changed accounts, 3 new suppliers, 4 new customers and 5 other new text keys.
        return KontenUpdateZeilen(archiv(), QDate(2024, 1, 1), filter);
    }
};

TEST_F(Kontenupdate, NeuerLieferantMitTextschluesselUndBankverbindungen) {
    lieferant(90011, QStringLiteral("Muster GmbH"), QStringLiteral("MUSTER"),
              {"10020030", "4711", "0", "", "", "123"});
    ASSERT_TRUE(KontenUpdateStarten(dm));

    Abfrage l(archiv(), QStringLiteral("SELECT Bezeichnung, VBSuchname, Oeffentlich FROM "
                                       "Lieferanten WHERE Konto=90011"));
    // The supplier enters the archive with its name and search name and is public.
    ASSERT_TRUE(l.naechste());
    EXPECT_EQ(l.text(0), QStringLiteral("Muster GmbH"));
    EXPECT_EQ(l.text(1), QStringLiteral("MUSTER"));
    EXPECT_TRUE(l.wahr(2));
    // A text key named after the search name is created for the supplier: tax code "9", side "A",
    // amount 0, public.
    const auto ts = TextschluesselLesen(archiv(), QStringLiteral("MUSTER"));
    ASSERT_TRUE(ts);
    EXPECT_EQ(ts->Konto, 90011);
    EXPECT_EQ(ts->Steuer, QStringLiteral("9"));
    EXPECT_EQ(ts->Buchungsseite, QStringLiteral("A"));
    EXPECT_EQ(ts->Betrag.cent(), 0);
    EXPECT_TRUE(ts->Oeffentlich);
    Abfrage b(archiv(), QStringLiteral("SELECT ID, MNr, Bankleitzahl, Kontonummer FROM "
                                       "KontoBankverbindungen WHERE Konto=90011 ORDER BY ID"));
    // Slot 1 becomes ID 0. Slot 2, with bank code "0" and no account number, adds no row. Slot 3
    // becomes ID 2 even without a bank code, so the ID is the slot number minus one.
    ASSERT_TRUE(b.naechste());
    EXPECT_EQ(b.ganzzahl(0), 0);
    EXPECT_EQ(b.text(1), QStringLiteral("1000"));
    EXPECT_EQ(b.text(2) + b.text(3), QStringLiteral("100200304711"));
    ASSERT_TRUE(b.naechste());
    EXPECT_EQ(b.ganzzahl(0), 2);
    EXPECT_EQ(b.text(3), QStringLiteral("123"));
    EXPECT_FALSE(b.naechste());

    // One new-supplier row without a remark, and exactly one recorded transaction.
    const auto neu = zeilen(3);
    ASSERT_EQ(neu.size(), 1u);
    EXPECT_EQ(neu[0].Konto, 90011);
    EXPECT_EQ(neu[0].Textschluessel, QStringLiteral("MUSTER"));
    EXPECT_TRUE(neu[0].Bemerkung.isEmpty());
    EXPECT_EQ(transaktionen(), 1);
    EXPECT_TRUE(fragen.meldungen.empty());
}

TEST_F(Kontenupdate, NeuerKundeBekommtSteuerDreiUndEinnahme) {
    kunde(10500, QStringLiteral("Kunde"), QStringLiteral("KUNDEX"));
    ASSERT_TRUE(KontenUpdateStarten(dm));
    const auto ts = TextschluesselLesen(archiv(), QStringLiteral("KUNDEX"));
    ASSERT_TRUE(ts);
    // A customer's key gets tax code "3" and side "E", and is logged under filter 4, not 3.
    EXPECT_EQ(ts->Steuer, QStringLiteral("3"));
    EXPECT_EQ(ts->Buchungsseite, QStringLiteral("E"));
    EXPECT_EQ(zeilen(4).size(), 1u);
    EXPECT_TRUE(zeilen(3).empty());
}

TEST_F(Kontenupdate, VergebenerTextschluesselWirdVermerktDasKontoKommtTrotzdem) {
    tTextschluessel vorhanden;
    vorhanden.TSName = QStringLiteral("MUSTER");
    vorhanden.Konto = 1600;
    // An existing key MUSTER for account 1600 blocks the supplier's key. The supplier is still
    // added, the old key keeps its account, and one error row names the key.
    ASSERT_TRUE(TextschluesselSpeichern(archiv(), inst.mnr(), vorhanden, false));
    lieferant(90011, QStringLiteral("Muster GmbH"), QStringLiteral("MUSTER"));
    ASSERT_TRUE(KontenUpdateStarten(dm));

    EXPECT_EQ(zahl(archiv(), QStringLiteral("SELECT count(*) FROM Lieferanten WHERE Konto=90011")),
              1);
    EXPECT_EQ(TextschluesselLesen(archiv(), QStringLiteral("MUSTER"))->Konto, 1600);
    const auto fehler = zeilen(1);
    ASSERT_EQ(fehler.size(), 1u);
    EXPECT_EQ(fehler[0].Bemerkung,
              QStringLiteral("Textschlüssel \"MUSTER\" konnte nicht angelegt werden!"));
}

TEST_F(Kontenupdate, UmbenanntesSachkontoZeigtDenAltenNamen) {
    // After the archive's name is changed, the update restores the reference name and logs the old
    // one under filter 2.
    archiv().ausfuehren(QStringLiteral("UPDATE Sachkonten SET Bezeichnung='Alter Name' WHERE "
                                       "Konto=650"));
    ASSERT_TRUE(KontenUpdateStarten(dm));
    EXPECT_EQ(zahl(archiv(), QStringLiteral("SELECT count(*) FROM Sachkonten WHERE Konto=650 "
                                            "AND Bezeichnung='Büroeinrichtung'")),
              1);
    const auto geaendert = zeilen(2);
    ASSERT_EQ(geaendert.size(), 1u);
    EXPECT_EQ(geaendert[0].Konto, 650);
    EXPECT_EQ(geaendert[0].Bezeichnung, QStringLiteral("Büroeinrichtung"));
    EXPECT_EQ(geaendert[0].Bemerkung, QStringLiteral("alter Kontenname \"Alter Name\"!"));
    // The rename is not also listed among the other rows.
    EXPECT_EQ(zeilen(5).size(), 0u);
}

TEST_F(Kontenupdate, NeueTextschluesselDerKanzleiVorhandeneBleiben) {
    tTextschluessel eigen;
    eigen.TSName = QStringLiteral("PORTO");
    eigen.Buchungstext = QStringLiteral("eigener Text");
    eigen.Konto = 4910;
    // The archive already has its own PORTO, and the reference brings PORTO and BUERO. PORTO keeps
    // its own text, and only BUERO is added.
    ASSERT_TRUE(TextschluesselSpeichern(archiv(), inst.mnr(), eigen, false));
    stamm().ausfuehren(QStringLiteral("INSERT INTO Textschluessel (Kontenplan, TSName, "
                                      "Buchungstext, Betrag, Buchungsseite, Steuer, Konto) "
                                      "VALUES (77, ?, ?, 250, 'A', '9', ?)"),
                       {"PORTO", "Porto der Kanzlei", 4910});
    stamm().ausfuehren(QStringLiteral("INSERT INTO Textschluessel (Kontenplan, TSName, "
                                      "Buchungstext, Betrag, Buchungsseite, Steuer, Konto) "
                                      "VALUES (77, ?, ?, 250, 'A', '9', ?)"),
                       {"BUERO", "Bürobedarf", 4930});
    ASSERT_TRUE(KontenUpdateStarten(dm));
    EXPECT_EQ(TextschluesselLesen(archiv(), QStringLiteral("PORTO"))->Buchungstext,
              QStringLiteral("eigener Text"));
    const auto neu = TextschluesselLesen(archiv(), QStringLiteral("BUERO"));
    ASSERT_TRUE(neu);
    // The reference amount 250 reads back as 250 cents, and the new key's geaendert column stays
    // 0.
    EXPECT_EQ(neu->Betrag.cent(), 250);
    EXPECT_TRUE(neu->Oeffentlich);
    EXPECT_EQ(zahl(archiv(), QStringLiteral("SELECT geaendert FROM Textschluessel WHERE "
                                            "TSName='BUERO'")),
              0);
    const auto sonstige = zeilen(5);
    ASSERT_EQ(sonstige.size(), 1u);
    EXPECT_EQ(sonstige[0].Textschluessel, QStringLiteral("BUERO"));
}

TEST_F(Kontenupdate, LeeresArchivWirdBeiJedemStartOhneProtokollGefuellt) {
    // With Sachkonten empty, the start fills the archive again, new supplier included. It writes
    // no log row and no transaction, and does the same on the next start.
    archiv().ausfuehren(QStringLiteral("DELETE FROM Sachkonten"));
    lieferant(90011, QStringLiteral("Muster GmbH"), QStringLiteral("MUSTER"));
    ASSERT_TRUE(KontenUpdateStarten(dm));
    EXPECT_GT(zahl(archiv(), QStringLiteral("SELECT count(*) FROM Sachkonten")), 0);
    EXPECT_EQ(zahl(archiv(), QStringLiteral("SELECT count(*) FROM Lieferanten WHERE Konto=90011")),
              1);
    EXPECT_EQ(logzeilen(), 0);
    EXPECT_EQ(transaktionen(), 0);

    archiv().ausfuehren(QStringLiteral("DELETE FROM Sachkonten"));
    ASSERT_TRUE(KontenUpdateStarten(dm));
    EXPECT_GT(zahl(archiv(), QStringLiteral("SELECT count(*) FROM Sachkonten")), 0);
    EXPECT_EQ(transaktionen(), 0);
}

TEST_F(Kontenupdate, LaeuftJeStammdatumNurEinmal) {
    // The first run after the filling counts one transaction. A later run with the same reference
    // date adds nothing, not even the waiting supplier.
    ASSERT_TRUE(KontenUpdateStarten(dm));
    EXPECT_EQ(transaktionen(), 1);
    lieferant(90011, QStringLiteral("Muster GmbH"), QStringLiteral("MUSTER"));
    ASSERT_TRUE(KontenUpdateStarten(dm));
    EXPECT_EQ(zahl(archiv(), QStringLiteral("SELECT count(*) FROM Lieferanten WHERE Konto=90011")),
              0);
    EXPECT_EQ(transaktionen(), 1);

    // Only a new reference date lets the supplier in and counts a second transaction.
    stammdatum(QDate(2024, 2, 1));
    ASSERT_TRUE(KontenUpdateStarten(dm));
    EXPECT_EQ(zahl(archiv(), QStringLiteral("SELECT count(*) FROM Lieferanten WHERE Konto=90011")),
              1);
    EXPECT_EQ(transaktionen(), 2);
    EXPECT_EQ(KontenUpdateDaten(archiv()), std::vector<QDate>{QDate(2024, 2, 1)});
}

TEST_F(Kontenupdate, ResteEinesGeloeschtenKontosWerdenErsetzt) {
    // Two rows for 90011 with no MNr, at IDs 0 and 1, are left over from a deleted account. After
    // the update, ID 0 holds the supplier's bank code and exactly two rows remain.
    for (int id : {0, 1})
        archiv().ausfuehren(QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto, "
                                           "Bankleitzahl, Kontonummer) VALUES (?, NULL, 90011, "
                                           "'alt', 'alt')"),
                            {id});
    lieferant(90011, QStringLiteral("Muster GmbH"), QStringLiteral("MUSTER"), {"10020030", "4711"});
    ASSERT_TRUE(KontenUpdateStarten(dm));
    Abfrage b(archiv(), QStringLiteral("SELECT ID, Bankleitzahl FROM KontoBankverbindungen "
                                       "WHERE Konto=90011 ORDER BY ID"));
    ASSERT_TRUE(b.naechste());
    EXPECT_EQ(b.text(1), QStringLiteral("10020030"));
    ASSERT_TRUE(b.naechste());
    EXPECT_EQ(b.ganzzahl(0), 1);
    EXPECT_FALSE(b.naechste());
}

TEST_F(Kontenupdate, EinFehlerAendertNichts) {
    // Three changes are waiting: a supplier with bank data, a renamed account and a new key BUERO.
    // The trigger aborts the log insert for BUERO, so the whole run must leave the archive
    // unchanged, record no transaction and show the error message.
    lieferant(90011, QStringLiteral("Muster GmbH"), QStringLiteral("MUSTER"), {"1", "2"});
    archiv().ausfuehren(QStringLiteral("UPDATE Sachkonten SET Bezeichnung='Alter Name' WHERE "
                                       "Konto=650"));
    // The last step fails: the text keys of the firm.
    stamm().ausfuehren(QStringLiteral("INSERT INTO Textschluessel (Kontenplan, TSName, "
                                      "Buchungstext, Betrag, Buchungsseite, Steuer, Konto) "
                                      "VALUES (77, 'BUERO', 'x', 0, 'A', '9', 4930)"));
    archiv().skript(QStringLiteral("CREATE TRIGGER kaputt BEFORE INSERT ON KontenUpdateInfo "
                                   "WHEN NEW.VBSuchname='BUERO' BEGIN SELECT RAISE(ABORT, "
                                   "'voll'); END"));
    const QString vorher = inhalt();
    EXPECT_FALSE(KontenUpdateStarten(dm));
    EXPECT_EQ(inhalt(), vorher);
    EXPECT_EQ(transaktionen(), 0);
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Es ist ein Fehler beim Kontenupdate "
                                                   "aufgetreten!"));
}

} // namespace
