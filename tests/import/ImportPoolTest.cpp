/*
 * Tests writing a parsed MT940 statement into the import pool Erfassungen_Import through the
 * fixture's importieren. The tests check the value of each column in a pool row and how IDs are
 * given. They check the register ImportierteDateien, which refuses a second import of the same
 * file for the same month unless erneut is set. They also check the rollback of a failed write,
 * the refusal of a closed month, and which bank connection is chosen for an area. Several tests
 * take the whole pool as text through pool() before an operation that must fail, and compare it
 * with the pool afterwards.
 */
#include "Importumgebung.h"

#include "Buchungspruefung.h"

#include <QFile>

namespace {

using ImportPool = Importumgebung;

// Each transaction of the March file becomes one pool row, in file order.
TEST_F(ImportPool, SchreibtDieUmsaetzeDesMonatsAlsEigeneBuchungen) {
    ASSERT_EQ(importieren(datei(maerz)), 2);
    Abfrage q(daten(), QStringLiteral("SELECT ID, BuchungsID, BuchungsBereich, Konto, Belegdatum, "
                                      "Betrag, Buchungsseite, Buchungstext, "
                                      "mt940_BuchungstextUrsprung, Steuer, Belegnummer, "
                                      "mt940_Auszug, mt940_Blatt, mt940_Buchungstext, "
                                      "mt940_Empfaenger, mt940_Verwendung, mt940_Saldo, "
                                      "ErstelltAm FROM Erfassungen_Import ORDER BY ID"));
    ASSERT_TRUE(q.naechste());
    // BuchungsID equals the row's own ID, so each row stands as a posting of its own.
    EXPECT_EQ(q.ganzzahl(1), q.ganzzahl(0));
    EXPECT_EQ(q.ganzzahl(2), 2);
    // 1800 is area 2's bank account, as set up by the fixture's KontoBankverbindungen row.
    EXPECT_EQ(q.ganzzahl(3), 1800);
    EXPECT_EQ(q.datum(4), QDate(2024, 3, 1));
    // 250,00 is stored as 25000 cents, and the C of the :61: line becomes side E.
    EXPECT_EQ(q.betrag(5), Betrag::ausCent(25000));
    EXPECT_EQ(q.text(6), QStringLiteral("E"));
    EXPECT_EQ(q.text(7), QStringLiteral("MUSTER GMBH"));
    EXPECT_EQ(q.text(8), QStringLiteral("MUSTER GMBH"));
    // The tax code is stored as the text '0', not as a number.
    EXPECT_EQ(q.text(9), QStringLiteral("0"));
    // The file gives no receipt number, so the row has none.
    EXPECT_EQ(q.text(10), QString());
    // Statement 12 and sheet 1 come from ":28C:00012/001", with the leading zeros dropped.
    EXPECT_EQ(q.ganzzahl(11), 12);
    EXPECT_EQ(q.ganzzahl(12), 1);
    EXPECT_EQ(q.text(13), QStringLiteral("GUTSCHRIFT"));
    EXPECT_EQ(q.text(14), QStringLiteral("MUSTER GMBH"));
    // The ?20 and ?21 subfields of :86: are joined with CRLF.
    EXPECT_EQ(q.text(15), QStringLiteral("RE 4711\r\nKD 12"));
    // The running balance after the row: 1.000,00 + 250,00 = 1.250,00; for the next row 1.250,00 −
    // 100,50 = 1.149,50.
    EXPECT_EQ(q.betrag(16), Betrag::ausCent(125000));
    // ErstelltAm is the test clock's time, which the snapshot below shows as 2024-03-20 10:00:00.
    EXPECT_EQ(q.zeitpunkt(17), Jetzt());
    ASSERT_TRUE(q.naechste());
    EXPECT_EQ(q.ganzzahl(1), q.ganzzahl(0));
    EXPECT_EQ(q.text(6), QStringLiteral("A"));
    EXPECT_EQ(q.text(7), QStringLiteral("VERMIETER AG"));
    // The debit row's balance is 1.149,50, which matches the file's closing balance.
    EXPECT_EQ(q.betrag(16), Betrag::ausCent(114950));
    EXPECT_FALSE(q.naechste());
}

// Every column of the pool rows as stored, values and their types, also those the import leaves
// at their defaults.
TEST_F(ImportPool, JedeSpalteWieGespeichert) {
    ASSERT_EQ(importieren(datei(maerz)), 2);
    QStringList werte;
    {
        // Reads the column names in table order and wraps each one in quote(), so text appears in
        // quotes, numbers bare and NULL as NULL.
        Abfrage q(daten(),
                  QStringLiteral("SELECT name FROM pragma_table_info('Erfassungen_Import') "
                                 "ORDER BY cid"));
        while (q.naechste())
            werte << QStringLiteral("quote(%1)").arg(q.text(0));
    }
    // Joins all quoted columns with '|' into one text per row.
    Abfrage q(daten(), QStringLiteral("SELECT %1 FROM Erfassungen_Import ORDER BY ID")
                           .arg(werte.join(QStringLiteral(" || '|' || "))));
    QStringList zeilen;
    while (q.naechste())
        zeilen << q.text(0);
    // Any column that is added, moved or changed in type or default breaks this snapshot. The
    // debit is stored as a positive 10050 with side 'A'.
    EXPECT_EQ(zeilen.join(u'\n'),
              QStringLiteral("1|1|1|2|'2024-03-01'|NULL|1800|0|'MUSTER "
                             "GMBH'|25000|'E'|'0'|NULL|NULL|''|NULL|NULL|NULL|NULL|'2024-03-20 "
                             "10:00:00'|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|0|NULL|"
                             "NULL|NULL|NULL|0|0|0|0|0|0|0|0|12|1|''|''|'GUTSCHRIFT'|'MUSTER "
                             "GMBH'|'MUSTER GMBH'|'RE 4711\r\nKD 12'|125000|NULL\n"
                             "2|2|1|2|'2024-03-02'|NULL|1800|0|'VERMIETER "
                             "AG'|10050|'A'|'0'|NULL|NULL|''|NULL|NULL|NULL|NULL|'2024-03-20 "
                             "10:00:00'|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|NULL|0|NULL|"
                             "NULL|NULL|NULL|0|0|0|0|0|0|0|0|12|1|''|''|'LASTSCHRIFT'|'VERMIETER "
                             "AG'|'VERMIETER AG'|'MIETE MAERZ'|114950|NULL"))
        << zeilen.join(u'\n').toStdString();
}

// The number of a posted or deleted row is not given again.
TEST_F(ImportPool, NummernEntfernterZeilenBleibenVergeben) {
    ASSERT_EQ(importieren(datei(maerz)), 2);
    const qint64 hoechste = zahl(QStringLiteral("SELECT max(ID) FROM Erfassungen_Import"));
    // Empties the pool as posting or deleting would.
    daten().ausfuehren(QStringLiteral("DELETE FROM Erfassungen_Import"));
    // A new file name, so the register does not refuse the same content.
    ASSERT_EQ(importieren(datei(maerz, QStringLiteral("kopie.sta"))), 2);
    // The new rows start after the highest ID ever given, not at 1 again.
    EXPECT_EQ(zahl(QStringLiteral("SELECT min(ID) FROM Erfassungen_Import")), hoechste + 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import WHERE BuchungsID=ID")),
              2);
}

// A file counts as already imported only for the same month and the same description: the checks
// below show that both name and size matter.
TEST_F(ImportPool, ZweiterImportDerDateiWirdErkannt) {
    const QString pfad = datei(maerz);
    const tImportDatei d = ImportDateiBeschreiben(pfad);
    EXPECT_EQ(ImportDateiInfoText(ImportDateiInfoBekommen(daten(), d, 3, 2024)),
              QStringLiteral("nein"));
    ASSERT_EQ(importieren(pfad), 2);
    EXPECT_EQ(ImportDateiInfoText(ImportDateiInfoBekommen(daten(), d, 3, 2024)),
              QStringLiteral("ja, am 20.03.2024 10:00:00"));
    // Another month, or the file changed, is another import.
    EXPECT_FALSE(ImportDateiInfoBekommen(daten(), d, 4, 2024));
    tImportDatei geaendert = d;
    geaendert.Groesse += 1;
    EXPECT_FALSE(ImportDateiInfoBekommen(daten(), geaendert, 3, 2024));
    // A name with quotes is only a value.
    tImportDatei anders = d;
    anders.Name = QStringLiteral("a\"b'c.sta");
    EXPECT_FALSE(ImportDateiInfoBekommen(daten(), anders, 3, 2024));
    // Moves the clock on, so that the time of the repeated import can be told apart from the first
    // one.
    UhrFestsetzen(QDateTime(QDate(2024, 3, 21), QTime(9, 30)));
    // Again only when asked for: the register is read in the transaction that writes.
    const QString vorher = pool();
    // Without erneut the import returns nullopt, tells the user when and for which month the file
    // was imported, and leaves the pool as it was.
    EXPECT_EQ(importieren(pfad), std::nullopt);
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Die Datei \"maerz.sta\" wurde am 20.03.2024 10:00:00 schon für "
                             "03.2024 importiert; sie wird nicht noch einmal importiert."));
    EXPECT_EQ(pool(), vorher);
    // With erneut two more rows are written. The register keeps one entry for the file and takes
    // the new time.
    ASSERT_EQ(importieren(pfad, true), 2);
    EXPECT_EQ(ImportDateiInfoText(ImportDateiInfoBekommen(daten(), d, 3, 2024)),
              QStringLiteral("ja, am 21.03.2024 09:30:00"));
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM ImportierteDateien")), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import")), 4);
}

TEST_F(ImportPool, AbgebrochenerImportLaesstDenPoolWieVorher) {
    ASSERT_EQ(importieren(datei(maerz, QStringLiteral("erster.sta"))), 2);
    const QString vorher = pool();
    // The second row of the next import fails, as a full disk or a lost lock would.
    daten().skript(QStringLiteral(
        "CREATE TRIGGER abbruch BEFORE INSERT ON Erfassungen_Import WHEN "
        "(SELECT count(*) FROM Erfassungen_Import) >= 3 BEGIN SELECT RAISE(ABORT, 'voll'); END"));
    // The failure surfaces as DatenbankFehler, and neither the rows already written nor a register
    // entry remain.
    EXPECT_THROW(importieren(datei(maerz, QStringLiteral("zweiter.sta"))), DatenbankFehler);
    EXPECT_EQ(pool(), vorher);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM ImportierteDateien")), 1);
}

TEST_F(ImportPool, AbgeschlossenerMonatNimmtNichtsAn) {
    daten().ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr) VALUES (3, 2024)"));
    // A closed month is refused with its message before any row is written.
    EXPECT_EQ(importieren(datei(maerz)), std::nullopt);
    EXPECT_EQ(fragen.letzterText(), MonatAbgeschlossenText(3, 2024));
    EXPECT_EQ(pool(), QString());
}

TEST_F(ImportPool, VerbindungDesBereichsUndDieAlternative) {
    // Candidate connections read from a file: a wrong account at the right bank code, area 2's
    // IBAN alone, and an unrelated bank.
    const tImportTestErgebnisListe liste = {
        {{QStringLiteral("37040044"), QStringLiteral("999"), {}}, {}},
        {{{}, {}, QStringLiteral("DE89370400440532013000")}, {}},
        {{QStringLiteral("12345678"), QStringLiteral("0000004711"), {}}, {}}};
    // Only the IBAN matches area 2's connection, so index 1 is chosen.
    EXPECT_EQ(VerbindungWaehlen(liste, BereichsverbindungenLaden(dm, 2)), 1);
    // With a stored alternative, index 2 is chosen over the IBAN match, even though the file
    // writes the account number with leading zeros.
    AlternativeVerbindungSpeichern(daten(), 2,
                                   {QStringLiteral("12345678"), QStringLiteral("4711"), {}});
    EXPECT_EQ(VerbindungWaehlen(liste, BereichsverbindungenLaden(dm, 2)), 2);
    // The cash box has no bank connection: nothing is chosen.
    EXPECT_EQ(VerbindungWaehlen(liste, BereichsverbindungenLaden(dm, 1)), -1);
}

} // namespace
