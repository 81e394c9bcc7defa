/*
 * Tests how booking areas are saved, loaded, checked, listed and deleted against the fixture's
 * test databases, and also covers the pure receipt-mask helpers. The fixture helper `bereich`
 * writes area rows straight into the table, `kasse` builds a complete cash-area record, and `zahl`
 * reads one integer back. Most tests call a save or delete function and then check three things:
 * the boolean result, the last message captured by `fragen`, and the rows left in
 * `Buchungsbereiche`, `Salden` and the related tables. Tables are cleared inside a loop whenever
 * its cases must not see each other's rows.
 */
#include "Buchungsbereiche.h"
#include "Belegmaske.h"
#include "Stammdatenumgebung.h"

namespace {

class Buchungsbereiche : public Stammdatenumgebung {
protected:
    // Inserts an area row directly and skips all save logic, so no start balance and no split
    // accounts are written. This lets a test occupy area numbers or plant inactive areas cheaply.
    // The name is derived from the ID (id 3 gives "B3") and BelegNrVergabe is always 1.
    void bereich(int id, int art, qint64 konto, bool aktiv = true, bool aktiviert = true) {
        daten().ausfuehren(QStringLiteral("INSERT INTO Buchungsbereiche (BereichID, Bereichsart, "
                                          "Konto, Bezeichnung, Aktiv, Aktiviert, BelegNrVergabe) "
                                          "VALUES (?, ?, ?, ?, ?, ?, 1)"),
                           {id, art, konto, QStringLiteral("B%1").arg(id), aktiv, aktiviert});
    }
    // Builds a cash-area record with no BereichID yet. Its start month of March 2024 and start
    // balance of 50000 cents are what saving writes into `Salden`; later checks read these values
    // back.
    tGeldkonto kasse(qint64 konto) {
        tGeldkonto g;
        g.Bereichsart = Bereichsart::Kasse;
        g.Konto = konto;
        g.Bezeichnung = QStringLiteral("Kasse");
        g.Aktiv = true;
        g.BelegMaske = QStringLiteral("ww_mm_");
        g.AnfangsMonat = QDate(2024, 3, 1);
        g.AnfangsSaldo = Betrag::ausCent(50000);
        return g;
    }
    // Returns -1 when the query yields no value, so a missing result can never be mistaken for a
    // count of 0.
    qint64 zahl(const QString& sql, std::initializer_list<Wert> werte = {}) {
        return daten().ganzzahlWert(sql, werte).value_or(-1);
    }
};

// The new area gets the smallest free number from 1 upward, and numbers of 50 or more are ignored.
// For example, with 1, 2 and 60 taken the result is 3; with 2, 49 and 99 taken it is 1.
TEST_F(Buchungsbereiche, NeueIDIstDieKleinsteFreieUnter50) {
    const struct {
        std::vector<int> vorhanden;
        int erwartet;
    } faelle[] = {{{}, 1}, {{1, 2, 60}, 3}, {{1, 3}, 2}, {{2, 49, 99}, 1}};
    for (const auto& f : faelle) {
        // Both tables are emptied for each case because every successful save also writes a start
        // row into Salden.
        daten().ausfuehren(QStringLiteral("DELETE FROM Buchungsbereiche"));
        daten().ausfuehren(QStringLiteral("DELETE FROM Salden"));
        for (int id : f.vorhanden)
            bereich(id, 5, 6000 + id, false, false);
        tGeldkonto g = kasse(1600);
        ASSERT_TRUE(GeldkontoSpeichern(dm, g, true));
        EXPECT_EQ(g.BereichID, f.erwartet);
        // The saved area must be stored once, with S_H='S' and Aktiviert=1.
        EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Buchungsbereiche WHERE BereichID=? "
                                      "AND S_H='S' AND Aktiviert=1"),
                       {f.erwartet}),
                  1);
    }
}

// A new area gets the default split accounts of its kind at once, and saving again adds none.
TEST_F(Buchungsbereiche, NeuerBereichBekommtSeineAufteilungskonten) {
    // Counts the template split accounts for the company's effective chart of accounts and the
    // cash kind, read from the master database.
    const qint64 vorlage =
        dm.ADOConnection_Stamm
            .ganzzahlWert(QStringLiteral("SELECT count(*) FROM AufteilungskontenArchiv WHERE "
                                         "Kontenplan=? AND Bereichsart=?"),
                          {WirksamerKontenplan(Sitzung().Firma.Kontenplan), Bereichsart::Kasse})
            .value_or(0);
    // Without templates the test would pass trivially with a count of 0, so it stops here instead.
    ASSERT_GT(vorlage, 0);
    tGeldkonto g = kasse(1600);
    // The first pass creates the area and assigns BereichID. The second pass saves the same record
    // again, and the count must not grow.
    for (int mal = 0; mal < 2; ++mal) {
        ASSERT_TRUE(GeldkontoSpeichern(dm, g, true));
        EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM AufteilungskontenBereich WHERE "
                                      "BereichID=?"),
                       {g.BereichID}),
                  vorlage);
    }
}

// All 49 numbers are taken by inactive placeholder areas.
TEST_F(Buchungsbereiche, SindAlle49VergebenWirdNichtsAngelegt) {
    for (int id = 1; id <= 49; ++id)
        bereich(id, 5, 6000 + id, false, false);
    tGeldkonto g = kasse(1600);
    EXPECT_FALSE(GeldkontoSpeichern(dm, g, true));
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Es kann kein weiterer Erfassungsbereich "
                                                   "angelegt werden, da alle Bereichsnummern "
                                                   "vergeben sind!"));
    // A refused save leaves no trace: the table still has exactly the 49 planted rows and no start
    // balance row exists.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Buchungsbereiche")), 49);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Salden")), 0);
}

// Saving an existing area with a new start amount and an earlier month updates the one start row
// instead of adding a second one, which is why EinzigerSaldo is true.
TEST_F(Buchungsbereiche, AnfangssaldoWirdGeschriebenOderVerweigert) {
    tGeldkonto g = kasse(1600);
    ASSERT_TRUE(GeldkontoSpeichern(dm, g, true));
    g.AnfangsSaldo = Betrag::ausCent(12345);
    g.AnfangsMonat = QDate(2024, 2, 1);
    ASSERT_TRUE(GeldkontoSpeichern(dm, g, true));
    tSaldoStart s = SaldoStartLaden(daten(), 1600);
    EXPECT_EQ(s.Saldo.cent(), 12345);
    EXPECT_EQ(s.Datum, QDate(2024, 2, 1));
    EXPECT_TRUE(s.EinzigerSaldo);

    // The account moves: the start row moves along.
    g.Konto = 1610;
    // Only Konto changes here, so the start row must follow from 1600 to 1610 and keep its amount
    // of 12345 cents.
    ASSERT_TRUE(GeldkontoSpeichern(dm, g, true));
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Salden WHERE Konto=1600")), 0);
    EXPECT_EQ(SaldoStartLaden(daten(), 1610).Saldo.cent(), 12345);

    // With a carry-forward the start cannot change silently, and the area stays as it was.
    daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES "
                                      "(1610, '2024-03-01', 99)"));
    // With the March row present, changing the start amount is refused. The name change made in
    // the same save is not written either.
    g.AnfangsSaldo = Betrag::ausCent(1);
    g.Bezeichnung = QStringLiteral("Neu");
    EXPECT_FALSE(GeldkontoSpeichern(dm, g, true));
    EXPECT_TRUE(fragen.letzterText().contains(QStringLiteral("Saldenvorträge")));
    EXPECT_EQ(BuchungsbereichLaden(daten(), g.BereichID).Bezeichnung, QStringLiteral("Kasse"));
    // Restoring the stored start amount lets the save pass even though the carry-forward row is
    // still there.
    g.AnfangsSaldo = Betrag::ausCent(12345);
    EXPECT_TRUE(GeldkontoSpeichern(dm, g, true)) << "unchanged start passes";
}

// A bank area stores its payment connection in the archive under business '1000' and the area's
// account, with ID 0.
TEST_F(Buchungsbereiche, BankSchreibtZahlungsverbindung) {
    tGeldkonto g = kasse(1700);
    g.Bereichsart = Bereichsart::Bank;
    // The sixth member is the checked flag, which is read back as Zahlung.Geprueft after loading.
    g.Zahlung = {QStringLiteral("DE89370400440532013000"),
                 QStringLiteral("COBADEFFXXX"),
                 QStringLiteral("37040044"),
                 QStringLiteral("532013000"),
                 {},
                 true};
    ASSERT_TRUE(GeldkontoSpeichern(dm, g, true));
    // Saving a second time must update the connection row, not add one, so the count below stays
    // 1.
    ASSERT_TRUE(GeldkontoSpeichern(dm, g, true));
    EXPECT_EQ(archiv().ganzzahlWert(QStringLiteral("SELECT count(*) FROM KontoBankverbindungen "
                                                   "WHERE MNr='1000' AND Konto=1700 AND ID=0")),
              1);
    const std::optional<tGeldkonto> geladen = GeldkontoLaden(dm, g.BereichID);
    ASSERT_TRUE(geladen);
    EXPECT_EQ(geladen->Zahlung.IBAN, QStringLiteral("DE89370400440532013000"));
    EXPECT_TRUE(geladen->Zahlung.Geprueft);
    // The start balance from kasse() comes back through GeldkontoLaden together with the
    // connection.
    EXPECT_EQ(geladen->AnfangsSaldo.cent(), 50000);
}

// Areas from before the setting have no value and keep the older schemas.
TEST_F(Buchungsbereiche, SEPAFormatDerZahlbank) {
    // Inserted through `bereich`, the row has no SEPAFormat value, so loading falls back to
    // DK_002.
    bereich(3, Bereichsart::Bank, 1800);
    std::optional<tGeldkonto> g = GeldkontoLaden(dm, 3);
    ASSERT_TRUE(g);
    EXPECT_EQ(g->SEPAFormat, SEPAFormat::DK_002);
    g->SEPAFormat = SEPAFormat::GBIC_4;
    ASSERT_TRUE(GeldkontoSpeichern(dm, *g, false));
    // GBIC_4 is stored as the number 1 in the column.
    EXPECT_EQ(zahl(QStringLiteral("SELECT SEPAFormat FROM Buchungsbereiche WHERE BereichID=3")), 1);
    EXPECT_EQ(GeldkontoLaden(dm, 3)->SEPAFormat, SEPAFormat::GBIC_4);
    // The number 7 also maps to DK_002, the same result as an area with no stored value.
    EXPECT_EQ(SEPAFormatAusZahl(7), SEPAFormat::DK_002);
}

// Area 1 is active on account 1610. Area 2 is inactive and not activated on 1620.
TEST_F(Buchungsbereiche, KontoKorrektPrueftBereichUndVergabe) {
    bereich(1, 1, 1610);
    bereich(2, 1, 1620, false, false);
    const struct {
        int art;
        int id;
        const char* text;
        const char* meldung;
    } faelle[] = {
        {1, -1, "abc", "Das Konto \"abc\" ist ungültig!"},
        {1, -1, "1700", "Das Konto \"1700\" ist ungültig!"},
        {2, -1, "1600", "Das Konto \"1600\" ist ungültig!"},
        {1, -1, "1610", "Das Konto \"1610\" ist bereits vergeben!"},
        {1, 1, "1610", nullptr},
        {1, -1, "1620", nullptr},
        {2, -1, "1750", nullptr},
        {5, 7, "4930", "Das Konto \"4930\" ist ungültig!"},
        {5, 7, "6300", nullptr},
        {3, 7, "12000", "Das Konto \"12000\" ist ungültig!"},
        {3, 7, "5400", nullptr},
    };
    // The message list is cleared for every case, so letzterText shows only this call's message. A
    // null expected message means the check passes and nothing is shown.
    for (const auto& f : faelle) {
        fragen.meldungen.clear();
        // An ID of -1 checks a new area. In that case 1610 counts as taken, but checking area 1
        // itself against 1610 passes. Account 1620 belongs only to the inactive area 2 and is
        // accepted. Each kind accepts its own account range, as the paired cases for kinds 2, 3
        // and 5 show.
        const bool ok =
            KontoKorrekt(dm, Sitzung().Kontenbereiche, f.art, f.id, QString::fromLatin1(f.text));
        EXPECT_EQ(ok, f.meldung == nullptr) << f.text;
        EXPECT_EQ(fragen.letzterText(), f.meldung ? QString::fromUtf8(f.meldung) : QString())
            << f.text;
    }
}

TEST_F(Buchungsbereiche, ListeFuerDieNavigation) {
    // Areas 1 to 5 have kinds 1, 5, 2, 1 and 3, and area 4 is inactive.
    bereich(1, 1, 1600);
    bereich(2, 5, 6000);
    bereich(3, 2, 1700);
    bereich(4, 1, 1610, false);
    bereich(5, 3, 5400);
    // Account 1600 (area 1) starts in March and account 1700 (area 3) in January. The other areas
    // have no start row.
    daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES "
                                      "(1600, '2024-03-01', 100), (1700, '2024-01-01', 0)"));
    daten().ausfuehren(QStringLiteral("UPDATE Buchungsbereiche SET BelegNrVergabe=0, AutoBeleg=? "
                                      "WHERE BereichID=?"),
                       {false, 3});
    // Sets a status for area 5 in February 2024 only, so its Symbol differs between the two months
    // loaded below.
    BuchungsbereichStatusSetzen(daten(), 5, 2, 2024, 1);
    auto ids = [](const tBereichsListe& l) {
        std::vector<int> v;
        for (const auto& b : l)
            v.push_back(b.BereichID);
        return v;
    };
    auto alle = [](int) {
        return true;
    };
    // In February, area 1 is missing because its start is in March, and area 4 is missing because
    // it is inactive. In both months the areas appear in order of kind (1, 2, 3, 5), followed by
    // the pseudo entry -1.
    const tBereichsListe februar = BuchungsbereicheLaden(daten(), 2, 2024, false, alle);
    EXPECT_EQ(ids(februar), (std::vector<int>{3, 5, 2, -1}));
    // Area 3 had BelegNrVergabe set to 0 with AutoBeleg false, and it is listed with 3.
    EXPECT_EQ(februar[0].BelegNrVergabe, 3);
    EXPECT_EQ(februar[1].Symbol, 28);
    EXPECT_EQ(februar[2].Symbol, 52);
    EXPECT_EQ(februar[3].Bezeichnung, QStringLiteral("Erfassungen klären"));
    // Passing true appends the second pseudo entry, -2.
    const tBereichsListe maerz = BuchungsbereicheLaden(daten(), 3, 2024, true, alle);
    EXPECT_EQ(ids(maerz), (std::vector<int>{1, 3, 5, 2, -1, -2}));
    EXPECT_EQ(maerz[0].AnfangsSaldo.cent(), 100);
    EXPECT_EQ(maerz[2].Symbol, 53) << "status of another month";
    EXPECT_EQ(maerz.back().Bezeichnung, QStringLiteral("Wiederk. Erfassungen"));
    // The predicate receives each area ID; returning false for 3 drops that area and keeps the
    // pseudo entries.
    const tBereichsListe ohneRecht =
        BuchungsbereicheLaden(daten(), 3, 2024, false, [](int id) { return id != 3; });
    EXPECT_EQ(ids(ohneRecht), (std::vector<int>{1, 5, 2, -1}));
}

// In each case the list holds one blocking row, and deleting area 3 (account 1700) must then be
// refused. The first case books under area 9, but its counter account is 1700, which also blocks.
TEST_F(Buchungsbereiche, LoeschenVerweigertBeiBuchungenUndPool) {
    const struct {
        const char* sql;
        const char* teil;
    } faelle[] = {
        {"INSERT INTO Erfassungen (BuchungsBereich, Konto, GKonto) VALUES (9, 4930, 1700)",
         "bereits Erfassungen getätigt"},
        {"INSERT INTO Erfassungen (BuchungsBereich, Konto, GKonto) VALUES (3, 1600, 4930)",
         "bereits Erfassungen getätigt"},
        {"INSERT INTO Erfassungen_Import (BuchungsBereich, Konto) VALUES (3, 4930)",
         "Import- oder Dauerpool"},
        {"INSERT INTO Erfassungen_DauerPool (BuchungsBereich, Konto) VALUES (3, 4930)",
         "Import- oder Dauerpool"},
    };
    for (const auto& f : faelle) {
        // Every case starts from area 3 alone and empty capture tables, so only this case's row
        // can cause the refusal.
        daten().ausfuehren(QStringLiteral("DELETE FROM Buchungsbereiche"));
        for (const char* t : {"Erfassungen", "Erfassungen_Import", "Erfassungen_DauerPool"})
            daten().ausfuehren(QStringLiteral("DELETE FROM %1").arg(QLatin1String(t)));
        bereich(3, 2, 1700);
        daten().ausfuehren(QString::fromLatin1(f.sql));
        EXPECT_FALSE(BuchungsbereichLoeschen(dm, 3)) << f.sql;
        EXPECT_TRUE(fragen.letzterText().contains(QString::fromUtf8(f.teil))) << f.sql;
        // The area still exists with its kind 2 after the refused delete.
        EXPECT_EQ(BereichsartErmitteln(daten(), 3), 2);
    }
}

TEST_F(Buchungsbereiche, LoeschenEntferntAllesWasZurIDGehoert) {
    bereich(3, 2, 1700);
    bereich(4, 2, 1710);
    // Both areas get the same dependent rows, so the checks can show that only rows for ID 3 go.
    // The user rights row has ID 5, RID1 0 and RID2 set to the area number.
    for (int id : {3, 4}) {
        daten().ausfuehren(
            QStringLiteral("INSERT INTO Erfassungen_Dauer (BuchungsBereich, Konto) VALUES (?, 1)"),
            {id});
        daten().ausfuehren(QStringLiteral("INSERT INTO AufteilungskontenBereich (BereichID, "
                                          "AufteilungsKonto, Reihenfolge) VALUES (?, 4930, 1)"),
                           {id});
        BuchungsbereichStatusSetzen(daten(), id, 3, 2024, 1);
        dm.ADOConnection_Bereich.ausfuehren(
            QStringLiteral("INSERT INTO Benutzerrechte (ID, MNr, RID1, RID2) VALUES (5, ?, 0, ?)"),
            {QStringLiteral("1000"), id});
        archiv().ausfuehren(QStringLiteral("INSERT INTO LernEintraege (BereichID, "
                                           "AngelegtVonMNr, Konto) VALUES (?, '1000', 4930)"),
                            {id});
    }
    // A second business also holds a right on area 3. This right must survive, because it lives
    // under another business number.
    dm.ADOConnection_Bereich.ausfuehren(QStringLiteral(
        "INSERT INTO Benutzerrechte (ID, MNr, RID1, RID2) VALUES (5, '2000', 0, 3)"));
    // The standard payment bank is stored as area 3 so the delete has to reset it.
    Sitzung().Optionen.StandardZahlbank = 3;
    OptionenSpeichern(dm, Sitzung().Optionen);

    ASSERT_TRUE(BuchungsbereichLoeschen(dm, 3));
    for (const char* sql : {"SELECT count(*) FROM Erfassungen_Dauer WHERE BuchungsBereich=?",
                            "SELECT count(*) FROM AufteilungskontenBereich WHERE BereichID=?",
                            "SELECT count(*) FROM BuchungsbereicheStatus WHERE BereichID=?",
                            "SELECT count(*) FROM Buchungsbereiche WHERE BereichID=?"}) {
        // Every table loses its area 3 rows and keeps the area 4 rows.
        EXPECT_EQ(zahl(QString::fromLatin1(sql), {3}), 0) << sql;
        EXPECT_EQ(zahl(QString::fromLatin1(sql), {4}), 1) << sql;
    }
    Abfrage r(
        dm.ADOConnection_Bereich,
        QStringLiteral("SELECT MNr, RID2 FROM Benutzerrechte WHERE RID1=0 ORDER BY MNr, RID2"));
    QStringList rechte;
    while (r.naechste())
        rechte << r.text(0) + QLatin1Char('/') + QString::number(r.ganzzahl(1));
    // Of business '1000' only the right on area 4 is left, while the '2000' right on area 3 stays.
    EXPECT_EQ(rechte, (QStringList{QStringLiteral("1000/4"), QStringLiteral("2000/3")}));
    // One of the two learn entries remains.
    EXPECT_EQ(archiv().ganzzahlWert(QStringLiteral("SELECT count(*) FROM LernEintraege")), 1);
    tOptionen o;
    OptionenLaden(dm, o);
    // The reset is both written to the stored options and applied to the session.
    EXPECT_EQ(o.StandardZahlbank, -1);
    EXPECT_EQ(Sitzung().Optionen.StandardZahlbank, -1);
}

TEST_F(Buchungsbereiche, StandardZahlbankNurFuerBanken) {
    bereich(1, 1, 1600);
    bereich(3, 2, 1700);
    // Area 1 has kind 1, so it cannot become the standard payment bank.
    EXPECT_FALSE(StandardZahlbankUmschalten(dm, 1));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Der ausgewählte Bereich konnte nicht als Standardzahlbank gesetzt "
                             "werden!"));
    ASSERT_TRUE(StandardZahlbankUmschalten(dm, 3));
    EXPECT_EQ(Sitzung().Optionen.StandardZahlbank, 3);
    // Calling again for the area that is already the standard bank clears the setting and stores
    // -1.
    ASSERT_TRUE(StandardZahlbankUmschalten(dm, 3));
    tOptionen o;
    OptionenLaden(dm, o);
    EXPECT_EQ(o.StandardZahlbank, -1);
}

// Each case resolves a mask for a month, a year and a fiscal-year start month, with 0 passed for
// the two numbers that fill "a" and "b". The "ww" field is the two-digit fiscal year: March 2024
// gives 23 when the fiscal year starts in July and 24 when it starts in January. "wwww" gives four
// digits, "jj" gives the calendar year and "m" the month without padding. With both numbers 0,
// "aa/bb" stays literal.
TEST(Belegmaske, AufloesenUndNeubeginn) {
    const struct {
        const char* maske;
        int monat;
        int jahr;
        int wjBeginn;
        const char* erwartet;
    } faelle[] = {
        {"ww_mm_", 3, 2024, 7, "23_03_"},     {"ww_mm_", 3, 2024, 1, "24_03_"},
        {"wwww/mm-", 9, 2024, 7, "2024/09-"}, {"jj_aa/bb_", 1, 2025, 1, "25_aa/bb_"},
        {"KA-m-", 11, 2024, 1, "KA-11-"},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(
            BelegMaskeAufloesen(f.jahr, f.monat, 0, 0, QString::fromLatin1(f.maske), f.wjBeginn),
            QString::fromLatin1(f.erwartet))
            << f.maske;
    // With the numbers 7 and 2, "aa" becomes "07" and "b" becomes "2".
    EXPECT_EQ(BelegMaskeAufloesen(2024, 3, 7, 2, QStringLiteral("aa/b"), 1),
              QStringLiteral("07/2"));
    // Among these masks only "KA-" allows choosing a restart.
    EXPECT_TRUE(NeubeginnWaehlbar(QStringLiteral("KA-")));
    EXPECT_FALSE(NeubeginnWaehlbar(QStringLiteral("ww_mm_")));
    EXPECT_FALSE(NeubeginnWaehlbar(QStringLiteral("Sammel_")));
    EXPECT_FALSE(NeubeginnWaehlbar(QStringLiteral("jj-")));
}

} // namespace
