/*
 * Google Test cases for deleting, moving and editing stored bookings. They also cover the checks
 * that gate those actions, the remark clearing, and the change history that records each saved
 * state. The fixture seeds rows straight into the tables with raw SQL and then calls the booking
 * functions through `dm` or `daten()`. The tests then compare the resulting tables, the carry
 * balances in `Salden`, the texts collected in `fragen` and the open-item log file against fixed
 * expectations. Several tests snapshot `tabelleninhalt()` before an action that must fail and
 * compare it afterwards, to prove nothing was partly written.
 */
#include "ErfassungBearbeiten.h"
#include "BuchungSpeichern.h"
#include "Buchungspruefung.h"
#include "Buchungsumgebung.h"
#include "Erfassungsverlauf.h"
#include "OffenePosten.h"
#include "Salden.h"

namespace {

// Fixture shared by every test here. Its helpers build bookings, split rows, open items and closed
// months without going through the save path, so each test controls every column exactly.
class ErfassungBearbeiten : public Buchungsumgebung {
protected:
    // Runs the base setup first, so the environment's data exists before the extra rows are added.
    void SetUp() override {
        Buchungsumgebung::SetUp();
        // Registers area 4 with account 8400; the outgoing-invoice test books into exactly this
        // area and account.
        bereich(4, 4, 8400, QString());
        // A zero carry for account 1800 at the start of 2023; the month-end test later expects it
        // to stay 0 after moving its 2023 booking.
        daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES "
                                          "(1800, '2023-01-01', 0)"));
    }

    // A main row as earlier saves left it, with every column filled; returns its BuchungsID.
    qint64 buchung(int bereichId, const char* datum, qint64 konto, qint64 gkonto, qint64 cent,
                   const char* seite, const QString& rechnungsnummer = {},
                   const QString& tabelle = QStringLiteral("Erfassungen")) {
        // Every column gets a fixed value, for example Bemerkung 'eigene', AnzahlAenderungen 2,
        // creator AB on 2024-03-02 08:15:00 and Erfassungskennzeichen 1. Later checks count on
        // these values: a change raises the count to 3, and history shows such rows as Import. The
        // table name is spliced in with arg, so pool and template tables can be filled the same
        // way.
        daten().ausfuehren(
            QStringLiteral(
                "INSERT INTO %1 (BuchungsID, Hauptbuchung, BuchungsBereich, Belegdatum, TSName, "
                "Konto, GKonto, Buchungstext, Betrag, Buchungsseite, Steuer, BelegMaske, "
                "BelegZaehler, Belegnummer, Rechnungsnummer, Bemerkung, NichtAufteilungskonto, "
                "AufteilungsSeite, ErstelltAm, ErstelltVon, LetzteAenderung, AenderungVon, "
                "AnzahlAenderungen, AenderungSteuerRelevant, BuchungKlaeren, Festgeschrieben, "
                "Systembuchung, ZVAusdruckID, Erfassungskennzeichen) VALUES (0, 1, ?, ?, 'TS', ?, "
                "?, 'Miete', ?, ?, '9', '24_03_', 7, '24_03_7', ?, 'eigene', 3, 2, "
                "'2024-03-02 08:15:00', 'AB', '2024-03-03 09:00:00', 'CD', 2, 0, 1, 1, 1, 5, 1)")
                .arg(tabelle),
            {bereichId, QString::fromLatin1(datum), konto, gkonto, cent, QString::fromLatin1(seite),
             rechnungsnummer});
        // The row is inserted with BuchungsID 0 because the new ID is only known afterwards. The
        // following UPDATE makes the main row's BuchungsID equal its own ID, which `aufteilung`
        // and the `op` calls rely on.
        const qint64 id = daten().letzteId();
        daten().ausfuehren(QStringLiteral("UPDATE %1 SET BuchungsID=ID WHERE ID=?").arg(tabelle),
                           {id});
        return id;
    }
    // Adds a split row (Hauptbuchung 0) by copying area, remark and creation data from the main
    // row whose ID is `buchungsId`. This only works because `buchung` set ID and BuchungsID equal.
    // It always writes to Erfassungen.
    void aufteilung(qint64 buchungsId, const char* datum, qint64 konto, qint64 gkonto, qint64 cent,
                    const char* seite) {
        daten().ausfuehren(
            QStringLiteral("INSERT INTO Erfassungen (BuchungsID, Hauptbuchung, BuchungsBereich, "
                           "Belegdatum, Konto, GKonto, Betrag, Buchungsseite, Bemerkung, "
                           "ErstelltAm, ErstelltVon) SELECT BuchungsID, 0, BuchungsBereich, ?, ?, "
                           "?, ?, ?, Bemerkung, ErstelltAm, ErstelltVon FROM Erfassungen WHERE "
                           "ID=?"),
            {QString::fromLatin1(datum), konto, gkonto, cent, QString::fromLatin1(seite),
             buchungsId});
    }
    // Adds one open item with fixed payment terms of 30 net days and 10 value days. The move test
    // checks that these terms survive. The `geloescht` flag lets a test seed an item that is
    // already deleted.
    void op(qint64 buchungsId, qint64 konto, const QString& nr, qint64 rech, qint64 zahl,
            bool geloescht = false, const char* datum = "2024-03-05") {
        daten().ausfuehren(
            QStringLiteral("INSERT INTO OffenePosten (BuchungsID, Konto, "
                           "Rechnungsnummer, Belegdatum, RechBetrag, ZahlBetrag, "
                           "NettoTage, ValutaTage, Geloescht) VALUES (?, ?, ?, ?, "
                           "?, ?, 30, 10, ?)"),
            {buchungsId, konto, nr, QString::fromLatin1(datum), rech, zahl, geloescht});
    }
    // Marks month/year as closed. Tests remove these rows again with DELETE FROM Abschluss.
    void abschliessen(int monat, int jahr) {
        daten().ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr) VALUES (?, ?)"),
                           {monat, jahr});
    }
    // Reads the stored carry balance for one account and first-of-month date, in cents.
    qint64 saldo(qint64 konto, const char* datum) {
        return zahl(QStringLiteral("SELECT Saldo FROM Salden WHERE Konto=? AND Datum=?"),
                    {konto, QString::fromLatin1(datum)});
    }
    // Returns an empty string when the log file cannot be opened. An empty result therefore also
    // covers the case where no open-item log was ever written.
    QString opLog() {
        QFile f(Sitzung().Datenverzeichnis + QStringLiteral("/logs/1000_logfile.csv"));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll());
    }
    // Checking comes first, and && skips the save when the mask check fails, as an edit through
    // the entry form would.
    bool speichern(const tMaskenZustand& m, tBuchung& b) {
        return BuchungPruefenMaske(dm, m, b) && AktuelleBuchungSpeichern(dm, b, m);
    }
};

// Deleting a booking with one split row and two open items, next to a second booking that must
// stay untouched.
TEST_F(ErfassungBearbeiten, LoeschenArchiviertJedeSpalteMarkiertPostenUndFuehrtVortraegeNach) {
    const qint64 id = buchung(2, "2024-03-05", 1800, 90001, 10000, "A", QStringLiteral("R1"));
    aufteilung(id, "2024-03-05", 1800, 6300, 2000, "A");
    const qint64 andere = buchung(2, "2024-03-06", 1800, 90002, 500, "A", QStringLiteral("R2"));
    op(id, 90001, QStringLiteral("R1"), 0, 10000);
    op(id, 90001, QStringLiteral("R1"), 0, 500);
    op(andere, 90002, QStringLiteral("R2"), 0, 500);
    daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES (1800, "
                                      "'2024-04-01', 5000)"));
    // The description is read before deletion, because afterwards the rows are gone and the log
    // line must still match it.
    const QString beschreibung = BuchungsBeschreibung(daten(), id);

    // Every column of both rows is captured as text in ID order, so the archive can be compared
    // column by column.
    std::vector<std::vector<QString>> vorher;
    QStringList spalten;
    {
        Abfrage q(daten(),
                  QStringLiteral("SELECT * FROM Erfassungen WHERE BuchungsID=? ORDER BY "
                                 "ID"),
                  {id});
        for (int i = 0; i < q.spaltenAnzahl(); ++i)
            spalten << q.spaltenName(i);
        while (q.naechste()) {
            vorher.emplace_back();
            for (int i = 0; i < q.spaltenAnzahl(); ++i)
                vorher.back().push_back(q.text(i));
        }
    }
    // 30 columns are pinned here so that a schema change makes this comparison fail loudly rather
    // than silently skip a column.
    ASSERT_EQ(spalten.size(), 30);
    // Quotes, an apostrophe and SQL-like text check that the reason is stored literally rather
    // than being spliced into a statement.
    const QString grund = QStringLiteral("Storno \"doppelt\" O'Neil; DROP TABLE Salden");

    EXPECT_EQ(LoeschbareErfassungen(dm, Erfassungstabelle::Erfassungen, {id}),
              std::vector<qint64>{id});
    ASSERT_TRUE(ErfassungenLoeschen(dm, Erfassungstabelle::Erfassungen, {id}, grund));

    // The archive is read in ID order, which matches the order of the `vorher` snapshot.
    Abfrage q(daten(), QStringLiteral("SELECT * FROM Erfassungen_geloescht ORDER BY ID"));
    size_t zeile = 0;
    for (; q.naechste(); ++zeile) {
        // Guards the index into `vorher`, so an extra archive row fails the test instead of
        // reading past the snapshot.
        ASSERT_LT(zeile, vorher.size());
        for (int i = 0; i < spalten.size(); ++i) {
            // Only the remark is replaced by the deletion reason; here 'eigene' becomes `grund`,
            // and every other column must be carried over unchanged.
            const QString erwartet = spalten[i] == u"Bemerkung" ? grund : vorher[zeile][size_t(i)];
            EXPECT_EQ(q.text(spalten[i]), erwartet) << spalten[i].toStdString();
        }
        // Each archived row also gets the deletion timestamp; the test expects 2024-03-20 10:00:00
        // and user AD below.
        EXPECT_EQ(q.text("Loeschdatum"), QStringLiteral("2024-03-20 10:00:00"));
    }
    EXPECT_EQ(zeile, 2u);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE BuchungsID=?"), {id}), 0);
    // Both open items of the deleted booking are flagged deleted, not removed, and the other
    // booking's item keeps its state.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM OffenePosten WHERE BuchungsID=? AND "
                                  "Geloescht=1 AND GeloeschtVon='AD'"),
                   {id}),
              2);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM OffenePosten WHERE BuchungsID=? AND "
                                  "coalesce(Geloescht, 0)=0"),
                   {andere}),
              1);
    // The deleted expenses of 100,00 and 20,00 no longer lower the April carry.
    EXPECT_EQ(saldo(1800, "2024-04-01"), 5000 + 12000);
    EXPECT_EQ(
        SaldoBerechnen(daten(), 1800, QDate(2024, 4, 1), QDate(2024, 4, 1)).Anfangssaldo.cent(),
        17000);
    // The log entry carries level 2 and the booking description captured before deletion.
    EXPECT_TRUE(opLog().contains(
        QStringLiteral(";2;Löschen von OP-Einträgen durch Löschen von Erfassung: ") +
        beschreibung));
}

// Pool rows and templates number their rows on their own: open items of the stored booking
// with the same number stay, templates are not archived.
TEST_F(ErfassungBearbeiten, PoolsUndVorlagenLassenOffenePostenInRuhe) {
    // For each table kind, `archiviert` is the number of archive rows the test expects after the
    // deletion: 1 for the pool and import tables and 0 for the template table.
    const struct {
        Erfassungstabelle art;
        qint64 archiviert;
    } faelle[] = {{Erfassungstabelle::DauerPool, 1},
                  {Erfassungstabelle::Import, 1},
                  {Erfassungstabelle::Dauer, 0}};
    for (const auto& f : faelle) {
        const QString tabelle = Tabellenname(f.art);
        // Each pass starts from empty tables, so counts from an earlier case cannot leak into the
        // next one.
        daten().skript(QStringLiteral("DELETE FROM Erfassungen; DELETE FROM OffenePosten; DELETE "
                                      "FROM Erfassungen_geloescht; DELETE FROM %1")
                           .arg(tabelle));
        const qint64 poolId = buchung(3, "2024-03-05", 5400, 90001, 1000, "A", "P1", tabelle);
        // A stored booking is given the same ID and BuchungsID as the pool row. The SQLite
        // parameter ?1 binds poolId twice, so the open item below matches both rows by number.
        daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (ID, BuchungsID, Hauptbuchung, "
                                          "BuchungsBereich, Belegdatum, Konto, GKonto, Betrag, "
                                          "Buchungsseite) VALUES (?1, ?1, 1, 3, '2024-03-05', "
                                          "5400, 90001, 1000, 'A')"),
                           {poolId});
        op(poolId, 90001, QStringLiteral("P1"), -1000, 0);
        // Deleting from the pool must not touch that stored booking: its row and its open item
        // stay.
        EXPECT_EQ(LoeschbareErfassungen(dm, f.art, {poolId}), std::vector<qint64>{poolId});
        ASSERT_TRUE(ErfassungenLoeschen(dm, f.art, {poolId}, QString()));
        EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM %1").arg(tabelle)), 0)
            << tabelle.toStdString();
        EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_geloescht")), f.archiviert)
            << tabelle.toStdString();
        EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM OffenePosten WHERE "
                                      "coalesce(Geloescht, 0)=0")),
                  1)
            << tabelle.toStdString();
        EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen")), 1);
    }
    // The archive table itself is not a valid source for deletion, so the call is expected to
    // fail.
    EXPECT_TRUE(ErfassungenLoeschen(dm, Erfassungstabelle::Geloescht, {1}, {}) == false);
}

// Deleting two bookings where the second fails, either while archiving it or while removing it.
// All changes, including those for the first booking, must be undone.
TEST_F(ErfassungBearbeiten, FehlerMittenImLoeschenLaesstAllesWieVorher) {
    const qint64 erste = buchung(2, "2024-03-05", 1800, 90001, 10000, "A", QStringLiteral("R1"));
    const qint64 zweite = buchung(2, "2024-03-06", 1800, 90002, 500, "A", QStringLiteral("R2"));
    op(erste, 90001, QStringLiteral("R1"), 0, 10000);
    op(zweite, 90002, QStringLiteral("R2"), 0, 500);
    daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES (1800, "
                                      "'2024-04-01', 5000)"));
    const QString vorher = tabelleninhalt();
    for (const char* ausloeser : {"BEFORE INSERT ON Erfassungen_geloescht WHEN NEW.BuchungsID=%1",
                                  "BEFORE DELETE ON Erfassungen WHEN OLD.BuchungsID=%1"}) {
        // The inner arg puts zweite's ID into the trigger condition, and the outer one puts that
        // condition into the CREATE TRIGGER text. RAISE(ABORT) then fails only the statement for
        // the second booking.
        daten().skript(QStringLiteral("CREATE TRIGGER kaputt %1 BEGIN SELECT RAISE(ABORT, 'Platte "
                                      "voll'); END")
                           .arg(QString::fromLatin1(ausloeser).arg(zweite)));
        EXPECT_FALSE(ErfassungenLoeschen(dm, Erfassungstabelle::Erfassungen, {erste, zweite},
                                         QStringLiteral("weg")));
        // The database error text must reach the message details.
        EXPECT_TRUE(fragen.details.join(u'\n').contains(QStringLiteral("Platte voll")));
        EXPECT_EQ(tabelleninhalt(), vorher) << ausloeser;
        // The trigger is dropped so the next case starts with only its own failure.
        daten().skript(QStringLiteral("DROP TRIGGER kaputt"));
    }
    // With the archive table renamed away, the archiving step fails for the very first booking.
    daten().skript(QStringLiteral("ALTER TABLE Erfassungen_geloescht RENAME TO weg"));
    EXPECT_FALSE(ErfassungenLoeschen(dm, Erfassungstabelle::Erfassungen, {erste}, {}));
    daten().skript(QStringLiteral("ALTER TABLE weg RENAME TO Erfassungen_geloescht"));
    EXPECT_EQ(tabelleninhalt(), vorher);
    // No open-item log is written when the deletion fails.
    EXPECT_EQ(opLog(), QString());
}

// Bookings in area 4 on account 8400 with side E need a non-blank reason to be deleted; the cash
// booking in area 1 does not.
TEST_F(ErfassungBearbeiten, AusgangsrechnungBrauchtEineBegruendung) {
    const qint64 ausgang = buchung(4, "2024-03-08", 8400, 10001, 23456, "E", "A-1");
    const qint64 kasse = buchung(1, "2024-03-08", 1600, 6300, 100, "E");
    // Returns deletion details for one booking: whether a reason is required, plus date, text and
    // amount for display.
    const auto a = LoeschAngabenLesen(daten(), Erfassungstabelle::Erfassungen, ausgang);
    ASSERT_TRUE(a);
    EXPECT_TRUE(a->BegruendungNoetig);
    EXPECT_EQ(a->Belegdatum, QDate(2024, 3, 8));
    EXPECT_EQ(a->Buchungstext, QStringLiteral("Miete"));
    EXPECT_EQ(a->Betrag.cent(), 23456);
    EXPECT_FALSE(
        LoeschAngabenLesen(daten(), Erfassungstabelle::Erfassungen, kasse)->BegruendungNoetig);
    // An unknown ID gives an empty result and shows a not-found message.
    EXPECT_FALSE(LoeschAngabenLesen(daten(), Erfassungstabelle::Erfassungen, 999));
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Die Erfassung konnte nicht gefunden werden!"));

    // A reason of only spaces counts as missing.
    EXPECT_FALSE(ErfassungenLoeschen(dm, Erfassungstabelle::Erfassungen, {ausgang}, "  "));
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Für das Löschen dieser Erfassung müssen Sie "
                                                   "eine Begründung eingeben!"));
    EXPECT_TRUE(ErfassungenLoeschen(dm, Erfassungstabelle::Erfassungen, {kasse}, {}));
    EXPECT_TRUE(ErfassungenLoeschen(dm, Erfassungstabelle::Erfassungen, {ausgang}, "Irrtum"));
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_geloescht WHERE "
                                  "Bemerkung='Irrtum' AND BuchungsID=?"),
                   {ausgang}),
              1);
    // Without a required reason, the archived remark is stored as an empty string.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_geloescht WHERE "
                                  "Bemerkung='' AND BuchungsID=?"),
                   {kasse}),
              1);
}

// Checks the deletability rules and which message wins when several apply.
TEST_F(ErfassungBearbeiten, LoeschbarePruefungenInIhrerReihenfolge) {
    const Erfassungstabelle t = Erfassungstabelle::Erfassungen;
    const qint64 bezahlt = buchung(3, "2024-03-05", 5400, 90001, 10000, "A", "R7");
    const qint64 offen = buchung(3, "2024-03-05", 5400, 90002, 10000, "A", "R8");
    const qint64 zahlung = buchung(2, "2024-03-09", 1800, 90001, 10000, "A", "R7");
    // `bezahlt` has its invoice row, and the payment's item with the same number R7 belongs to
    // `zahlung`, a different booking, so `bezahlt` counts as paid. `offen` has only its own
    // invoice row.
    op(bezahlt, 90001, QStringLiteral("R7"), 10000, 0);
    op(zahlung, 90001, QStringLiteral("R7"), 0, 10000);
    op(offen, 90002, QStringLiteral("R8"), 10000, 0);
    // A bank payment is no invoice journal: its paid item does not hold it.
    EXPECT_EQ(LoeschbareErfassungen(dm, t, {bezahlt, offen, zahlung}),
              (std::vector<qint64>{offen, zahlung}));
    // With several bookings selected, the paid one is dropped silently, with no message.
    EXPECT_TRUE(fragen.meldungen.empty());
    EXPECT_TRUE(LoeschbareErfassungen(dm, t, {bezahlt}).empty());
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Diese Rechnung kann nicht mehr bearbeitet "
                                                   "oder gelöscht werden, da sie schon teilweise "
                                                   "oder ganz bezahlt wurde!"));

    // Cash: 100,00 + 50,00 - 120,00; without the receipt the box runs short on 10 March.
    const qint64 einnahme = buchung(1, "2024-03-05", 1600, 6300, 5000, "E");
    buchung(1, "2024-03-10", 1600, 6300, 12000, "A");
    // The first shortfall question is answered No, so nothing is deletable. The second is answered
    // Yes, so the receipt is returned.
    fragen.antworten = {Antwort::Nein, Antwort::Ja};
    EXPECT_TRUE(LoeschbareErfassungen(dm, t, {einnahme}).empty());
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Das Löschen der aktuellen Erfassung wird am 10.03.2024 zu einem "
                             "negativen Kassenbestand von -20,00 € führen. Möchten Sie die "
                             "Erfassung trotzdem löschen?"));
    EXPECT_EQ(LoeschbareErfassungen(dm, t, {einnahme}), std::vector<qint64>{einnahme});

    // Closing March blocks every deletion in that month, including the booking that was deletable
    // before.
    abschliessen(3, 2024);
    EXPECT_TRUE(LoeschbareErfassungen(dm, t, {offen}).empty());
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Der Monat 3/2024 ist bereits abgeschlossen!\r"
                                                   "Sie können daher keine Erfassungen in diesem "
                                                   "Monat löschen."));
    // March is still closed here, yet the permission message appears, so read-only mode is checked
    // before the closed month.
    Sitzung().NurLesen = true;
    EXPECT_TRUE(LoeschbareErfassungen(dm, t, {offen}).empty());
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Sie haben hierfür keine Berechtigung!"));
    // Deletion itself repeats the check and leaves the row in place.
    EXPECT_FALSE(ErfassungenLoeschen(dm, t, {offen}, QStringLiteral("x")));
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE BuchungsID=?"), {offen}),
              1);
}

// Each case seeds one booking on area 3 and account 5400 against `gkonto`, plus one open item. The
// item belongs to the booking itself when `eigene` is set, and to another booking (id + 100)
// otherwise. `bezahlt` is the answer the test expects from RechnungBezahlt.
TEST_F(ErfassungBearbeiten, RechnungBezahltNurDurchPostenAndererBuchungen) {
    const struct Fall {
        qint64 gkonto;
        const char* nummer;
        const char* opNummer;
        bool eigene;
        qint64 rech, zahl;
        bool geloescht;
        bool bezahlt;
    } faelle[] = {
        {90001, "R1", "R1", false, -5000, 0, false, true},  // supplier credit
        {90001, "R1", "R1", false, 0, 3000, false, true},   // part payment
        {90001, "R1", "r1", false, 0, 3000, false, true},   // any case
        {90001, "R1", "R1", false, 5000, 0, false, false},  // another invoice row only
        {90001, "R1", "R1", true, 0, 3000, false, false},   // its own payment
        {90001, "R1", "R1", false, 0, 3000, true, false},   // deleted payment
        {90001, "R1", "R2", false, 0, 3000, false, false},  // other invoice
        {90001, "", "", false, 0, 3000, false, false},      // no invoice number
        {85001, "R1", "R1", false, 0, 3000, false, true},   // cost supplier
        {10001, "R1", "R1", false, 5000, 0, false, true},   // customer invoice
        {10001, "R1", "R1", false, -5000, 0, false, false}, // customer credit
        {10001, "R1", "R1", false, 0, -3000, false, true},  // customer payment
        {6300, "R1", "R1", false, 0, 3000, false, false},   // ledger account
        {75000, "R1", "R1", false, 0, 3000, false, false},  // no person account
    };
    for (const Fall& f : faelle) {
        // Tables are emptied per case, so only the single seeded item can decide the result.
        daten().skript(QStringLiteral("DELETE FROM Erfassungen; DELETE FROM OffenePosten"));
        const qint64 id =
            buchung(3, "2024-03-05", 5400, f.gkonto, 10000, "A", QString::fromLatin1(f.nummer));
        op(f.eigene ? id : id + 100, f.gkonto, QString::fromLatin1(f.opNummer), f.rech, f.zahl,
           f.geloescht);
        EXPECT_EQ(RechnungBezahlt(daten(), id, false), f.bezahlt)
            << f.gkonto << " " << f.opNummer << " " << f.rech << " " << f.zahl;
    }
    EXPECT_TRUE(fragen.meldungen.empty());
    // With the third argument true, a paid invoice also adds exactly one message.
    const qint64 id = buchung(3, "2024-03-05", 5400, 90001, 10000, "A", "X");
    op(id + 1, 90001, QStringLiteral("X"), 0, 100);
    EXPECT_TRUE(RechnungBezahlt(daten(), id, true));
    EXPECT_EQ(fragen.meldungen.size(), 1u);
}

// Moves 31 January bookings into February. The day is cut to the target month's last day, for
// example 2024-02-29 and 2023-02-28.
TEST_F(ErfassungBearbeiten, VerschiebenAmMonatsendeMitVerlaufPostenUndVortraegen) {
    // Carry rows of -120,00 for February and March 2024 stand for the expense of 100,00 plus 20,00
    // booked in January.
    daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES (1800, "
                                      "'2024-02-01', -12000), (1800, '2024-03-01', -12000)"));
    Sitzung().Kuerzel = QStringLiteral("XY");
    const struct {
        const char* datum;
        int monat, jahr;
        const char* neu;
    } faelle[] = {{"2024-01-31", 2, 2024, "2024-02-29"}, {"2023-01-31", 2, 2023, "2023-02-28"}};
    for (const auto& f : faelle) {
        // Each case has a main row and a split row, one live open item and one already-deleted
        // open item, all dated on the old day.
        const qint64 id = buchung(2, f.datum, 1800, 90001, 10000, "A", "R1");
        aufteilung(id, f.datum, 1800, 6300, 2000, "A");
        op(id, 90001, QStringLiteral("R1"), 0, 10000, false, f.datum);
        op(id, 90001, QStringLiteral("R1"), 0, 500, true, f.datum);
        ASSERT_TRUE(ErfassungenVerschieben(dm, {id}, f.monat, f.jahr))
            << fragen.letzterText().toStdString();
        // Both rows get the new date, the change count goes from 2 to 3, and the change is marked
        // tax-relevant and made by XY.
        EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE BuchungsID=? AND "
                                      "Belegdatum=? AND AnzahlAenderungen=3 AND "
                                      "AenderungSteuerRelevant=1 AND AenderungVon='XY' AND "
                                      "LetzteAenderung='2024-03-20 10:00:00'"),
                       {id, QString::fromLatin1(f.neu)}),
                  2)
            << f.datum;
        // The history keeps both rows with their old date.
        EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Verlauf WHERE "
                                      "BuchungsID=? AND Belegdatum=?"),
                       {id, QString::fromLatin1(f.datum)}),
                  2);
        // Only the live open item follows the new date and keeps its 30/10 terms; the deleted item
        // stays on the old date.
        EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM OffenePosten WHERE BuchungsID=? AND "
                                      "Belegdatum=? AND NettoTage=30 AND ValutaTage=10 AND "
                                      "Geloescht=0"),
                       {id, QString::fromLatin1(f.neu)}),
                  1);
        EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM OffenePosten WHERE BuchungsID=? AND "
                                      "Belegdatum=? AND Geloescht=1"),
                       {id, QString::fromLatin1(f.datum)}),
                  1);
    }
    // The 2024 booking (-120,00) left January's carry into February; the 2023 one moved
    // inside a period without carry rows.
    EXPECT_EQ(saldo(1800, "2024-02-01"), 0);
    EXPECT_EQ(saldo(1800, "2024-03-01"), -12000);
    EXPECT_EQ(saldo(1800, "2023-01-01"), 0);
}

// Each case sets up one reason for refusing a move and expects that reason's message, with no
// table changed.
TEST_F(ErfassungBearbeiten, VerschiebenVerweigert) {
    const qint64 bank = buchung(2, "2024-03-05", 1800, 6300, 1000, "A");
    const qint64 bezahlt = buchung(3, "2024-03-05", 5400, 90001, 10000, "A", "R7");
    // The payment item belongs to another booking (bezahlt + 50) with the same number, so
    // `bezahlt` counts as paid.
    op(bezahlt + 50, 90001, QStringLiteral("R7"), 0, 10000);
    const qint64 einnahme = buchung(1, "2024-03-05", 1600, 6300, 5000, "E");
    const qint64 ausgabe = buchung(1, "2024-03-10", 1600, 6300, 12000, "A");
    const struct Fall {
        std::function<void()> vorher;
        qint64 id;
        int monat;
        const char* meldung;
    } faelle[] = {
        {[] { Sitzung().NurLesen = true; }, bank, 2, "Sie haben hierfür keine Berechtigung!"},
        {[this] { abschliessen(2, 2024); }, bank, 2,
         "Der Monat 2/2024 ist bereits abgeschlossen!\rSie können daher keine Erfassungen in "
         "diesen Monat verschieben."},
        {[this] { abschliessen(3, 2024); }, bank, 4,
         "Der Monat 3/2024 ist bereits abgeschlossen!\rSie können daher keine Erfassungen in "
         "diesem Monat verschieben."},
        {[] {}, bezahlt, 2,
         "Diese Rechnung kann nicht mehr bearbeitet oder gelöscht werden, da sie schon teilweise "
         "oder ganz bezahlt wurde!"},
        {[this] { fragen.antworten = {Antwort::Nein}; }, einnahme, 4,
         "Die Verbuchung Ihrer aktuellen Erfassung wird am 10.03.2024 zu einem negativen "
         "Kassenbestand von -20,00 € führen. Möchten Sie die Erfassung trotzdem speichern?"},
    };
    const QString vorher = tabelleninhalt();
    for (const Fall& f : faelle) {
        // Sets up the refusal for this case; the two lines after the check undo the read-only flag
        // and the closed months again.
        f.vorher();
        EXPECT_FALSE(ErfassungenVerschieben(dm, {f.id}, f.monat, 2024));
        EXPECT_EQ(fragen.letzterText(), QString::fromUtf8(f.meldung));
        Sitzung().NurLesen = false;
        daten().skript(QStringLiteral("DELETE FROM Abschluss"));
        EXPECT_EQ(tabelleninhalt(), vorher) << f.meldung;
    }
    // The expense moved into April finds the receipt before it.
    EXPECT_TRUE(ErfassungenVerschieben(dm, {ausgabe}, 4, 2024));
    EXPECT_EQ(
        zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE Belegdatum='2024-04-10'")), 1);
}

// Which months a booking may move to, and the confirmation before moving.
TEST_F(ErfassungBearbeiten, VerschiebeMonateUndRueckfrage) {
    using Monate = std::vector<std::pair<int, int>>;
    // Before the clock is fixed, no target months are offered.
    EXPECT_EQ(VerschiebeMonate(dm, 1), Monate{});
    UhrFestsetzen(QDateTime(QDate(2024, 6, 15), QTime(9, 0)));
    abschliessen(5, 2024);
    // With the clock at 15 June 2024 and May closed, area 1 is offered April and June: the closed
    // month is skipped and the current month is included.
    EXPECT_EQ(VerschiebeMonate(dm, 1), (Monate{{4, 2024}, {6, 2024}}));
    // Journals have no opening balance: the business's first booking month counts.
    EXPECT_EQ(VerschiebeMonate(dm, 3), (Monate{{1, 2024}, {2, 2024}, {4, 2024}, {6, 2024}}));

    const qint64 id = buchung(2, "2024-03-05", 1800, 6300, 1000, "A");
    // An empty selection is rejected before anything is asked.
    EXPECT_FALSE(VerschiebenBestaetigen(dm, {}, 2, 2024));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Wählen Sie bitte die zu verschiebende Erfassung aus!"));
    fragen.antworten = {Antwort::Ja};
    EXPECT_TRUE(VerschiebenBestaetigen(dm, {id}, 2, 2024));
    // The confirmation is asked as a warning and answered Yes.
    EXPECT_EQ(fragen.meldungen.back().art, Meldungsart::Warnung);
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Sind Sie sicher, dass Sie die markierten "
                                                   "Erfassungen in den Monat 2/2024 verschieben "
                                                   "möchten?"));
    abschliessen(3, 2024);
    // With March closed, the booking's own month blocks the move, whatever the target month.
    EXPECT_FALSE(VerschiebenBestaetigen(dm, {id}, 2, 2024));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Der aktuelle Erfassungsmonat ist bereits abgeschlossen!"));
    Sitzung().NurLesen = true;
    // March is still closed here, so the permission message is checked ahead of the closed month.
    EXPECT_FALSE(VerschiebenBestaetigen(dm, {id}, 2, 2024));
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Sie haben hierfür keine Berechtigung!"));
}

// Clearing the remark of a booking with one split row.
TEST_F(ErfassungBearbeiten, BemerkungLoeschenMitVerlauf) {
    const qint64 id = buchung(2, "2024-03-05", 1800, 6300, 1000, "A");
    aufteilung(id, "2024-03-05", 1800, 6310, 200, "A");
    const QString vorher = tabelleninhalt();
    Sitzung().NurLesen = true;
    EXPECT_FALSE(BemerkungLoeschen(dm, id));
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Sie haben hierfür keine Berechtigung!"));
    EXPECT_EQ(tabelleninhalt(), vorher);
    Sitzung().NurLesen = false;

    ASSERT_TRUE(BemerkungLoeschen(dm, id));
    // Both rows lose the remark and their change count rises from 2 to 3.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE BuchungsID=? AND "
                                  "Bemerkung='' AND AnzahlAenderungen=3"),
                   {id}),
              2);
    // The history keeps both rows with the old remark 'eigene'.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Verlauf WHERE BuchungsID=? "
                                  "AND Bemerkung='eigene'"),
                   {id}),
              2);
    // Nothing left to delete: no further history.
    ASSERT_TRUE(BemerkungLoeschen(dm, id));
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Verlauf")), 2);
}

// The history gets one entry per saved state, oldest first, and each entry is paired with the row
// as it was then.
TEST_F(ErfassungBearbeiten, VerlaufZeigtJedenStandMitSeinerZeile) {
    tBuchung b;
    // A new cash receipt of 50,00 is saved through the entry form path.
    tMaskenZustand m = maske(1, "4", 1600, 6300, "50,00", "E", "1", QStringLiteral("Einlage"));
    ASSERT_TRUE(speichern(m, b));
    const qint64 id = b.BuchungsID;
    std::vector<tVerlaufsZeile> v = ErfassungsVerlauf(daten(), id);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].Aenderung, QStringLiteral("20.03.2024 10:00:00 durch AD: Ursprungserfassung - "
                                             "Erfassungsart: manuell"));
    EXPECT_EQ(ErfassungsInfoText(v[0].Zeile),
              QStringLiteral("Erfassungsinfo:\r\rerfasst am 20.03.2024 10:00:00\rerfasst von "
                             "User \"AD\"\rArt der Erfassung: manuell"));

    UhrFestsetzen(QDateTime(QDate(2024, 3, 21), QTime(8, 0, 5)));
    Sitzung().Kuerzel = QStringLiteral("XY");
    // Setting BearbeitungsID makes the next save an edit of the same booking; Spalten[4] holds the
    // amount.
    m.BearbeitungsID = id;
    m.Spalten[4] = QStringLiteral("60,00");
    ASSERT_TRUE(speichern(m, b));
    UhrFestsetzen(QDateTime(QDate(2024, 3, 22), QTime(9, 30)));
    // Only the clarify flag changes in this save, so its entry is labelled as having no
    // tax-relevant change.
    m.Klaeren = true;
    ASSERT_TRUE(speichern(m, b));

    v = ErfassungsVerlauf(daten(), id);
    QStringList zeilen;
    for (const tVerlaufsZeile& z : v)
        zeilen << z.Aenderung;
    EXPECT_EQ(zeilen.join(u'\n').toStdString(),
              (QStringList{"20.03.2024 10:00:00 durch AD: Ursprungserfassung - Erfassungsart: "
                           "manuell",
                           "21.03.2024 08:00:05 durch XY",
                           "22.03.2024 09:30:00 durch XY (keine Änderung steuerrelevanter "
                           "Felder)"})
                  .join(u'\n')
                  .toStdString());
    // Each history entry carries the amount that applied at that state: 5000 first and 6000 after
    // the edit.
    EXPECT_EQ(v[0].Zeile.Betrag.cent(), 5000);
    EXPECT_EQ(v[1].Zeile.Betrag.cent(), 6000);
    EXPECT_EQ(v[1].Zeile.Bereichsart, 1);

    // A seeded row with change count 0 and no last-change time has only its original entry.
    const qint64 import = buchung(2, "2024-03-05", 1800, 6300, 1000, "A");
    daten().ausfuehren(QStringLiteral("UPDATE Erfassungen SET AnzahlAenderungen=0, "
                                      "LetzteAenderung=NULL WHERE ID=?"),
                       {import});
    v = ErfassungsVerlauf(daten(), import);
    ASSERT_EQ(v.size(), 1u);
    // Its original entry takes time and user from ErstelltAm and ErstelltVon, and the kind is
    // Import, which matches Erfassungskennzeichen 1 from `buchung`.
    EXPECT_EQ(v[0].Aenderung, QStringLiteral("02.03.2024 08:15:00 durch AB: Ursprungserfassung - "
                                             "Erfassungsart: Import"));
    EXPECT_TRUE(
        ErfassungsInfoText(v[0].Zeile).endsWith(QStringLiteral("Art der Erfassung: Import")));
}

} // namespace
