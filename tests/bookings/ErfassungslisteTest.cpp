/*
 * These tests check how booking rows are listed, counted, paged, sorted and searched, using a
 * database fixture from Buchungsumgebung. The Erfassungsliste fixture writes rows straight into
 * the tables with SQL through zeile(). It then builds a query either with maerz() for a month list
 * or with ErfassungsSuche for a search. Each test reads the result back and compares the booking
 * texts in the order they were returned. Sorting is changed with ErfassungsReihenfolgeSetzen on an
 * existing query before reading. The rows a query may return also depend on the tSichtbarkeit and
 * on the list of visible areas passed in, so the tests vary both.
 */
#include "Erfassungsliste.h"
#include "../util/QtAusgabe.h"
#include "BuchungSpeichern.h"
#include "Buchungsbereiche.h"
#include "Buchungspruefung.h"
#include "Buchungsumgebung.h"
#include "ErfassungBearbeiten.h"
#include "Steuer.h"
#include "Suchindex.h"

#include <QStringList>

namespace {

// A booking row as the tests store it; the text names it in the expectations.
struct Z {
    // Serves as the row's identity: every expectation compares these texts, in the order they were
    // returned.
    QString text;
    int bereich = 1;
    QString datum = QStringLiteral("2024-03-10");
    qint64 konto = 1600;
    qint64 gkonto = 6300;
    // Amount in cents, stored in Betrag as is.
    qint64 cent = 1000;
    QString seite = QStringLiteral("A");
    QString belegnummer;
    QString rechnungsnummer;
    QString ts;
    bool klaeren = false;
    // Creator code; visibility rules compare it with tSichtbarkeit::Kuerzel.
    QString von = QStringLiteral("AD");
    QString erstelltAm = QStringLiteral("2024-03-10 10:00:00");
};

// Fixture that adds row-writing and list-building helpers to the shared database environment;
// every test gets fresh rows through zeile().
class Erfassungsliste : public Buchungsumgebung {
protected:
    // Area IDs passed as the visible areas in most tests; area 99 is left out on purpose, and the
    // tests check it is never listed even when passed.
    std::vector<int> alle{1, 2, 3, 4};

    // Stores the row (with hauptbuchung false as a split row of booking buchungsId) and returns
    // its ID. The archive has no numbering of its own: it keeps the deleted rows' IDs.
    qint64 zeile(const Z& z, bool hauptbuchung = true, qint64 buchungsId = 0,
                 const QString& tabelle = QStringLiteral("Erfassungen")) {
        // Rows in Erfassungen get their ID from the database (NULL is bound). Archive rows get the
        // next value of archivId instead, so the first one is 501.
        const qint64 id = tabelle == u"Erfassungen" ? 0 : ++archivId;
        // Every row is stored with tax key '9'. SteuerbezeichnungNachGueltigkeit reads the labels
        // for that key.
        daten().ausfuehren(
            QStringLiteral(
                "INSERT INTO %1 (ID, BuchungsID, Hauptbuchung, BuchungsBereich, Belegdatum, Konto, "
                "GKonto, Betrag, Buchungsseite, Buchungstext, Belegnummer, Rechnungsnummer, "
                "TSName, "
                "BuchungKlaeren, ErstelltVon, ErstelltAm, Steuer) VALUES (?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, '9')")
                .arg(tabelle),
            {id ? Wert(id) : Wert(), buchungsId, hauptbuchung, z.bereich, z.datum, z.konto,
             z.gkonto, z.cent, z.seite, z.text, z.belegnummer, z.rechnungsnummer, z.ts, z.klaeren,
             z.von, z.erstelltAm});
        // letzteId is only meaningful when the database assigned the ID, so an explicit archive ID
        // is returned unchanged.
        const qint64 neu = id ? id : daten().letzteId();
        // A main row points BuchungsID at itself, which can only be set after the insert has
        // produced the ID. Split rows instead carry the main row's ID passed as buchungsId.
        if (hauptbuchung)
            daten().ausfuehren(
                QStringLiteral("UPDATE %1 SET BuchungsID=ID WHERE ID=?").arg(tabelle), {neu});
        return neu;
    }

    // Visibility with UserStatus 1 and every other field left at its default; the tests use it as
    // the unrestricted case.
    tSichtbarkeit admin() const {
        tSichtbarkeit s;
        s.UserStatus = 1;
        return s;
    }

    // Keeps the order of the rows, so comparing the lists also checks the sorting.
    static QStringList texte(const std::vector<tErfassungsZeile>& zeilen) {
        QStringList t;
        for (const auto& z : zeilen)
            t << z.Buchungstext;
        return t;
    }
    // Reads from offset 0 with a limit of 1000, more than any test here expects through this
    // helper.
    QStringList alleTexte(const tErfassungsAbfrage& a) {
        return texte(ErfassungenLesen(daten(), a, 0, 1000));
    }
    // List of area bereichId for March 2024, newest ErstelltAm first; mitAufteilungen decides
    // whether split rows are included.
    tErfassungsAbfrage maerz(int bereichId, bool mitAufteilungen, const tSichtbarkeit& s,
                             const std::vector<int>& bereiche) {
        return ErfassungsListeBereich(Erfassungstabelle::Erfassungen, bereichId, QDate(2024, 3, 1),
                                      QDate(2024, 3, 31), mitAufteilungen,
                                      Erfassungssortierung::ErstelltAmAbsteigend, s, bereiche);
    }

private:
    // Counter for explicit archive IDs, advanced before each use.
    qint64 archivId = 500;
};

// Split rows are listed only on request, and are counted or skipped to match. Rows outside the
// month or the area never appear.
TEST_F(Erfassungsliste, MonatMitUndOhneAufteilungszeilen) {
    const qint64 a = zeile({.text = "A", .erstelltAm = "2024-03-10 09:00:00"});
    zeile({.text = "A1", .konto = 1600, .gkonto = 4400, .erstelltAm = "2024-03-10 09:00:00"}, false,
          a);
    zeile({.text = "A2", .konto = 1600, .gkonto = 1000, .erstelltAm = "2024-03-10 09:00:00"}, false,
          a);
    const qint64 b = zeile({.text = "B", .gkonto = 9000, .erstelltAm = "2024-03-12 08:00:00"});
    zeile({.text = "April", .datum = "2024-04-01"});
    zeile({.text = "Bank", .bereich = 2, .konto = 1800});

    const tErfassungsAbfrage ohne = maerz(1, false, admin(), alle);
    // B was created on 03-12, later than A on 03-10, so it comes first. A's split rows, the April
    // row and the area-2 row are missing.
    EXPECT_EQ(alleTexte(ohne), QStringList({"B", "A"}));
    EXPECT_EQ(ErfassungenZaehlen(daten(), ohne), 2);
    // Offset 1 skips B; the limit of 5 is more than what remains, so only A is returned.
    EXPECT_EQ(texte(ErfassungenLesen(daten(), ohne, 1, 5)), QStringList({"A"}));
    // Only A has split rows, so asking for both B and A yields A1 and A2.
    EXPECT_EQ(texte(AufteilungszeilenLesen(daten(), Erfassungstabelle::Erfassungen, {b, a})),
              QStringList({"A1", "A2"}));
    EXPECT_EQ(ErfassungsAnzahlImBereich(daten(), Erfassungstabelle::Erfassungen, 1, 2024, 3), 2);
    EXPECT_TRUE(ErfassungGelistet(daten(), ohne, a));
    EXPECT_EQ(ErfassungLesen(daten(), Erfassungstabelle::Erfassungen, a)->Buchungstext, u"A");

    tErfassungsAbfrage mit = maerz(1, true, admin(), alle);
    // With splits, they follow directly after their main row.
    EXPECT_EQ(alleTexte(mit), QStringList({"B", "A", "A1", "A2"}));
    EXPECT_EQ(ErfassungenZaehlen(daten(), mit), 4);
    // Counts bookings, not rows: A and B give 2 both with and without the split rows.
    EXPECT_EQ(BuchungenZaehlen(daten(), mit), 2);
    EXPECT_EQ(BuchungenZaehlen(daten(), ohne), 2);
    // Sorted by a value the split rows do not share, they still follow their main row.
    ASSERT_TRUE(ErfassungsReihenfolgeSetzen(mit, QStringLiteral("GKonto"), false));
    // Counter-account ascending: A has 6300 and B has 9000, so A comes first. A1 (4400) and A2
    // (1000) stay right behind A even though they are lower than both.
    EXPECT_EQ(alleTexte(mit), QStringList({"A", "A1", "A2", "B"}));
    ASSERT_TRUE(ErfassungsReihenfolgeSetzen(mit, QStringLiteral("GKonto"), true));
    // Descending puts B (9000) first, and A keeps its split rows behind it.
    EXPECT_EQ(alleTexte(mit), QStringList({"B", "A", "A1", "A2"}));
}

// Pages read one after the other give the whole list, whichever way each page is read.
TEST_F(Erfassungsliste, SeitenLueckenlosUndOhneDoppelte) {
    {
        // One transaction for all 450 inserts; without bestaetigen() the rows would not be
        // committed.
        Transaktion t(daten());
        // Dates cycle through March 1..31 and amounts through 100..106 cents, so sorting by date
        // or amount produces many ties.
        for (int i = 0; i < 450; ++i)
            zeile({.text = QString::number(i),
                   .datum = QDate(2024, 3, 1 + i % 31).toString(Qt::ISODate),
                   .cent = 100 + i % 7});
        t.bestaetigen();
    }
    tErfassungssuche ohne;
    tErfassungssuche betrag;
    // Amounts of 100 and 101 cents (i % 7 of 0 or 1) are excluded, which gives the paging a
    // filtered case.
    betrag.BetragVon = Betrag::ausCent(102);
    for (const auto& s : {ohne, betrag}) {
        // An empty name keeps the default sort. The other two are sort fields with many equal
        // values; pages must still join without gaps or repeats despite those ties.
        for (const char* feld : {"", "Belegdatum", "Betrag2"}) {
            tErfassungsAbfrage a = ErfassungsSuche(s, admin(), alle);
            if (*feld)
                ASSERT_TRUE(ErfassungsReihenfolgeSetzen(a, QString::fromLatin1(feld), true));
            const QStringList ganz = alleTexte(a);
            QStringList seiten;
            // Offsets 0, 200 and 400; the last page is shorter than 200.
            for (qint64 ab = 0; ab < 450; ab += 200)
                seiten += texte(ErfassungenLesen(daten(), a, ab, 200));
            EXPECT_EQ(seiten, ganz) << feld;
            EXPECT_EQ(ganz.size(), ErfassungenZaehlen(daten(), a)) << feld;
        }
    }
    // Without criteria, all 450 rows are found.
    EXPECT_EQ(alleTexte(ErfassungsSuche(ohne, admin(), alle)).size(), 450);
}

TEST_F(Erfassungsliste, OhnePrivatkontenrechtNurEigenePrivatbuchungen) {
    // Counted as the user's own row although the creator is "ab" and the Kuerzel is "AB", so the
    // test expects the creator comparison to ignore case.
    zeile({.text = "eigene privat", .gkonto = 2100, .von = "ab"});
    zeile({.text = "fremde privat", .gkonto = 2150, .von = "XY"});
    // Another creator's row where 2299 is the account, not the counter-account; it is hidden like
    // the one with 2150 as counter-account.
    zeile({.text = "fremde privat Konto", .konto = 2299, .gkonto = 1600, .von = "XY"});
    zeile({.text = "fremde normal", .von = "XY"});
    tSichtbarkeit s;
    s.UserStatus = 2;
    s.Kuerzel = QStringLiteral("AB");
    s.Privatkonten = false;
    // Account ranges come from the current session.
    s.Kontenbereiche = Sitzung().Kontenbereiche;
    // For this visibility the filter produces a non-empty SQL condition, here with table alias
    // "e".
    ASSERT_FALSE(BuchungsFilter(s, QStringLiteral("e")).sql.isEmpty());
    tErfassungsAbfrage liste = maerz(1, false, s, alle);
    // Sorting by ID ascending gives insertion order.
    ASSERT_TRUE(ErfassungsReihenfolgeSetzen(liste, QStringLiteral("ID"), false));
    EXPECT_EQ(alleTexte(liste), QStringList({"eigene privat", "fremde normal"}));
    tErfassungssuche suche;
    suche.Buchungstext = QStringLiteral("privat");
    // The search applies the same restriction as the month list.
    EXPECT_EQ(alleTexte(ErfassungsSuche(suche, s, alle)), QStringList({"eigene privat"}));
    s.Privatkonten = true;
    // With private-account rights, all four rows are counted.
    EXPECT_EQ(ErfassungenZaehlen(daten(), maerz(1, false, s, alle)), 4);
}

// The special area ID lists rows flagged for clarification from all given areas in the month.
TEST_F(Erfassungsliste, KlaerenListetMarkierteDesMonatsInSichtbarenBereichen) {
    zeile({.text = "Kasse", .klaeren = true, .erstelltAm = "2024-03-01 10:00:00"});
    zeile({.text = "Bank", .bereich = 2, .klaeren = true, .erstelltAm = "2024-03-02 10:00:00"});
    zeile({.text = "Waren ohne Recht", .bereich = 3, .klaeren = true});
    zeile({.text = "April", .datum = "2024-04-02", .klaeren = true});
    zeile({.text = "nicht markiert"});
    // Area 3 is not in the visible areas, April lies outside the month and the last row is not
    // flagged. Bank was created on 03-02, after Kasse on 03-01, so it comes first.
    const tErfassungsAbfrage a = maerz(BereichErfassungenKlaeren, false, admin(), {1, 2});
    EXPECT_EQ(alleTexte(a), QStringList({"Bank", "Kasse"}));
    EXPECT_EQ(ErfassungenZaehlen(daten(), a), 2);
    // No visible areas yields no rows at all.
    EXPECT_EQ(ErfassungenZaehlen(daten(), maerz(BereichErfassungenKlaeren, false, admin(), {})), 0);
}

TEST_F(Erfassungsliste, SichtbareBereicheNachBereichsrechtOhne99) {
    // Area 4 is created and then set inactive; area 99 is added as well.
    bereich(4, 2, 1810, QString());
    daten().ausfuehren(QStringLiteral("UPDATE Buchungsbereiche SET Aktiv=0 WHERE BereichID=4"));
    bereich(99, 1, 1610, QString());
    // The inactive area 4 is still visible; area 99 is not.
    EXPECT_EQ(SichtbareBereiche(daten(), dm.ADOConnection_Bereich), std::vector<int>({1, 2, 3, 4}));
    tSitzung& s = Sitzung();
    const int status = s.UserStatus;
    // With UserStatus 2, only the areas granted in Benutzerrechte count: rights for 4 and 99 give
    // just {4}.
    s.UserStatus = 2;
    dm.ADOConnection_Bereich.ausfuehren(
        QStringLiteral("INSERT INTO Benutzerrechte (ID, MNr, RID1, RID2) VALUES (?, ?, 0, 4), "
                       "(?, ?, 0, 99)"),
        {s.BenutzerID, s.MNr, s.BenutzerID, s.MNr});
    EXPECT_EQ(SichtbareBereiche(daten(), dm.ADOConnection_Bereich), std::vector<int>({4}));
    // Restores the session status for the tests that follow.
    s.UserStatus = status;
}

// Each case runs one search over the same rows and checks both the returned texts and the count.
TEST_F(Erfassungsliste, Suchkriterien) {
    bereich(4, 2, 1810, QString());
    daten().ausfuehren(QStringLiteral("UPDATE Buchungsbereiche SET Aktiv=0 WHERE BereichID=4"));
    zeile({.text = "Vormonat", .datum = "2024-02-29", .cent = 500});
    zeile({.text = "Porto 100% sicher", .datum = "2024-03-05", .belegnummer = "23_03_7"});
    zeile({.text = "Porto 100 Prozent", .datum = "2024-03-06", .cent = 1001});
    zeile({.text = "Bürobedarf",
           .bereich = 2,
           .datum = "2024-03-07",
           .konto = 1800,
           .gkonto = 4400,
           .cent = 2500,
           .seite = "E",
           .belegnummer = "B_03_12"});
    zeile({.text = "Miete_März",
           .bereich = 2,
           .datum = "2024-03-08",
           .konto = 1800,
           .gkonto = 90001,
           .cent = 999,
           .rechnungsnummer = "RE-2024_1"});
    zeile({.text = "MieteXMärz",
           .bereich = 2,
           .datum = "2024-03-08",
           .konto = 1800,
           .gkonto = 90002,
           .cent = 999,
           .belegnummer = "B0312",
           .rechnungsnummer = "RE-2024X1"});
    zeile({.text = "Wareneingang",
           .bereich = 3,
           .datum = "2024-03-09",
           .konto = 5400,
           .gkonto = 90002,
           .cent = 9999,
           .ts = "WARE"});
    // Area 99 is never found by any case below, even when 99 is in the list of areas.
    zeile({.text = "Porto Bereich 99", .bereich = 99, .datum = "2024-03-09"});
    zeile({.text = "Porto stillgelegt", .bereich = 4, .datum = "2024-03-10", .konto = 1810});
    // Stored in the archive table, so only a search of the deleted rows finds it.
    zeile({.text = "Porto gelöscht", .datum = "2024-03-11"}, true, 0,
          QStringLiteral("Erfassungen_geloescht"));

    struct Fall {
        const char* name;
        tErfassungssuche suche;
        std::vector<int> bereiche;
        QStringList erwartet;
    };
    // Builds a search with default fields and lets the case set only its criteria.
    const auto suche = [](auto setzen) {
        tErfassungssuche s;
        setzen(s);
        return s;
    };
    const auto cent = [](qint64 c) {
        return Betrag::ausCent(c);
    };
    // Every row in the main table except area 99, including the row in the inactive area 4.
    const QStringList alleImArchivlosen = {"Vormonat",     "Porto 100% sicher", "Porto 100 Prozent",
                                           "Bürobedarf",   "Miete_März",        "MieteXMärz",
                                           "Wareneingang", "Porto stillgelegt"};
    const std::vector<Fall> faelle = {
        {"ohne Kriterien, ohne Bereich 99", {}, alle, alleImArchivlosen},
        {"Betrag von bis einschließlich",
         suche([&](auto& s) { s.BetragVon = cent(999), s.BetragBis = cent(1000); }),
         alle,
         {"Porto 100% sicher", "Miete_März", "MieteXMärz", "Porto stillgelegt"}},
        {"nur Betrag von: dieser und höhere",
         suche([&](auto& s) { s.BetragVon = cent(1000); }),
         alle,
         {"Porto 100% sicher", "Porto 100 Prozent", "Bürobedarf", "Wareneingang",
          "Porto stillgelegt"}},
        {"nur Betrag bis: bis dahin",
         suche([&](auto& s) { s.BetragBis = cent(999); }),
         alle,
         {"Vormonat", "Miete_März", "MieteXMärz"}},
        {"Prozentzeichen wörtlich",
         suche([](auto& s) { s.Buchungstext = QStringLiteral("100%"); }),
         alle,
         {"Porto 100% sicher"}},
        {"Unterstrich wörtlich",
         suche([](auto& s) { s.Buchungstext = QStringLiteral("miete_"); }),
         alle,
         {"Miete_März"}},
        {"Umlaute ohne Groß und Klein",
         suche([](auto& s) { s.Buchungstext = QStringLiteral("BÜRO"); }),
         alle,
         {"Bürobedarf"}},
        {"Umlaut klein gesucht",
         suche([](auto& s) { s.Buchungstext = QStringLiteral("märz"); }),
         alle,
         {"Miete_März", "MieteXMärz"}},
        {"Konto als Gegenkonto",
         suche([](auto& s) { s.Konto = 90002; }),
         alle,
         {"MieteXMärz", "Wareneingang"}},
        {"Konto als Konto", suche([](auto& s) { s.Konto = 1810; }), alle, {"Porto stillgelegt"}},
        {"Belegnummer mit Unterstrich",
         suche([](auto& s) { s.Belegnummer = QStringLiteral("_03_1"); }),
         alle,
         {"Bürobedarf"}},
        {"Rechnungsnummer",
         suche([](auto& s) { s.Rechnungsnummer = QStringLiteral("re-2024_"); }),
         alle,
         {"Miete_März"}},
        {"Textschlüssel",
         suche([](auto& s) { s.TSName = QStringLiteral("war"); }),
         alle,
         {"Wareneingang"}},
        {"nur Datum von, einschließlich",
         suche([](auto& s) { s.Von = QDate(2024, 3, 9); }),
         alle,
         {"Wareneingang", "Porto stillgelegt"}},
        {"nur Datum bis, einschließlich",
         suche([](auto& s) { s.Bis = QDate(2024, 3, 5); }),
         alle,
         {"Vormonat", "Porto 100% sicher"}},
        {"Zeitraum",
         suche([](auto& s) { s.Von = QDate(2024, 3, 6), s.Bis = QDate(2024, 3, 7); }),
         alle,
         {"Porto 100 Prozent", "Bürobedarf"}},
        {"Bereichsrecht: stillgelegter Bereich gefunden, 99 nie",
         suche([](auto& s) { s.Buchungstext = QStringLiteral("porto"); }),
         {1, 4, 99},
         {"Porto 100% sicher", "Porto 100 Prozent", "Porto stillgelegt"}},
        {"Bereichsrecht: nur Bank",
         suche([](auto& s) { s.Buchungstext = QStringLiteral("e"); }),
         {2},
         {"Bürobedarf", "Miete_März", "MieteXMärz"}},
        {"gelöschte Erfassungen",
         suche([](auto& s) {
             // Switches the search to the deleted rows; the search text is matched regardless of
             // case.
             s.Tabelle = Erfassungstabelle::Geloescht;
             s.Buchungstext = QStringLiteral("PORTO");
         }),
         alle,
         {"Porto gelöscht"}},
    };
    // Every case is checked twice: the list read must have exactly as many rows as the count
    // reports.
    for (const Fall& f : faelle) {
        const tErfassungsAbfrage a = ErfassungsSuche(f.suche, admin(), f.bereiche);
        EXPECT_EQ(alleTexte(a), f.erwartet) << f.name;
        EXPECT_EQ(ErfassungenZaehlen(daten(), a), f.erwartet.size()) << f.name;
    }
    tErfassungssuche geloescht;
    geloescht.Tabelle = Erfassungstabelle::Geloescht;
    // Sets the deletion time on every archive row, so the read below can check it comes back
    // unchanged.
    daten().ausfuehren(QStringLiteral("UPDATE Erfassungen_geloescht SET Loeschdatum=?"),
                       {QDateTime(QDate(2024, 3, 12), QTime(8, 30))});
    const auto archiv = ErfassungenLesen(daten(), ErfassungsSuche(geloescht, admin(), alle), 0, 5);
    ASSERT_EQ(archiv.size(), 1u);
    EXPECT_EQ(archiv[0].Loeschdatum, QDateTime(QDate(2024, 3, 12), QTime(8, 30)));
}

// Rechnung() gives the amount a sign from the side and the area kind. In kind 4, E is positive and
// A negative; in kind 1 it is the other way round.
TEST_F(Erfassungsliste, RechnungNachBereichsart) {
    // Redefines area 4 with kind 4, the kind being the second argument.
    bereich(4, 4, 1410, QString());
    zeile({.text = "Ausgang E", .bereich = 4, .cent = 1000, .seite = "E"});
    zeile({.text = "Ausgang A", .bereich = 4, .cent = 300, .seite = "A"});
    zeile({.text = "Kasse E", .bereich = 1, .cent = 1000, .seite = "E"});
    zeile({.text = "Kasse A", .bereich = 1, .cent = 300, .seite = "A"});
    tErfassungsAbfrage a = ErfassungsSuche({}, admin(), alle);
    ASSERT_TRUE(ErfassungsReihenfolgeSetzen(a, QStringLiteral("ID"), false));
    QStringList rechnung;
    for (const auto& z : ErfassungenLesen(daten(), a, 0, 10))
        rechnung << z.Buchungstext + u'=' + QString::number(z.Rechnung().cent()) + u'/' +
                        QString::number(z.Bereichsart);
    EXPECT_EQ(rechnung, QStringList({"Ausgang E=1000/4", "Ausgang A=-300/4", "Kasse E=-1000/1",
                                     "Kasse A=300/1"}));
    // Betrag2 sorts by the signed value: -1000, -300, 300, 1000.
    ASSERT_TRUE(ErfassungsReihenfolgeSetzen(a, QStringLiteral("Betrag2"), false));
    EXPECT_EQ(alleTexte(a), QStringList({"Kasse E", "Ausgang A", "Kasse A", "Ausgang E"}));
}

// Document numbers are sorted by the number in their trailing digits. A number without digits
// sorts first, and 9 comes before 10 and 100 rather than after them.
TEST_F(Erfassungsliste, BelegnummerNachEndziffernSortiert) {
    for (const char* nr : {"24_03_10", "24_03_9", "R-2", "24_03_100", "ohne", "A007"})
        zeile({.text = nr, .belegnummer = nr});
    tErfassungsAbfrage a = maerz(1, false, admin(), alle);
    ASSERT_TRUE(ErfassungsReihenfolgeSetzen(a, QStringLiteral("Belegnummer"), false));
    EXPECT_EQ(alleTexte(a),
              QStringList({"ohne", "R-2", "A007", "24_03_9", "24_03_10", "24_03_100"}));
    ASSERT_TRUE(ErfassungsReihenfolgeSetzen(a, QStringLiteral("Belegnummer"), true));
    EXPECT_EQ(alleTexte(a),
              QStringList({"24_03_100", "24_03_10", "24_03_9", "A007", "R-2", "ohne"}));
    // Fields the list does not allow to sort by are refused, including text carrying extra SQL;
    // the function returns false.
    for (const char* feld : {"Steuerbezeichnung", "Loeschdatum", "ID; DROP TABLE Erfassungen"})
        EXPECT_FALSE(ErfassungsReihenfolgeSetzen(a, QString::fromUtf8(feld), false)) << feld;
}

TEST_F(Erfassungsliste, SteuerbezeichnungNachGueltigkeit) {
    // The label table read from the master data must agree with the single lookup for each date.
    const tSteuerbezeichnungen st(dm.ADOConnection_Stamm);
    for (const QDate& tag : {QDate(2024, 3, 10), QDate(2020, 8, 1)})
        EXPECT_EQ(st.Bezeichnung(QStringLiteral("9"), tag),
                  SteuerBezeichnung(dm, QStringLiteral("9"), tag));
    // The label of a key depends on the date given.
    EXPECT_EQ(st.Bezeichnung(QStringLiteral("9"), QDate(2020, 8, 1)),
              QStringLiteral("Vorsteuer 16 %"));
    EXPECT_EQ(st.Bezeichnung(QStringLiteral("0"), QDate(2024, 3, 10)),
              QStringLiteral("ohne Steuer"));
}

// The same searches must give the same results with the search index, after it is dropped, and
// after it is rebuilt.
TEST_F(Erfassungsliste, TextsucheFindetMitSuchindexDasselbeWieOhne) {
    const qint64 buero = zeile({.text = "Bürobedarf",
                                .belegnummer = "23_03_1",
                                .rechnungsnummer = "RE-2024_1",
                                .ts = "BÜRO"});
    // A split row of the Bürobedarf booking, found by text searches like any main row.
    zeile({.text = "BÜROMÖBEL Rest"}, false, buero);
    zeile({.text = "Porto 100% sicher", .belegnummer = "23_03_12"});
    zeile({.text = "Miete_März", .rechnungsnummer = "re-2024x1"});
    zeile({.text = "MieteXMärz \"Zitat\"", .ts = "WARE"});
    zeile({.text = "Straße", .belegnummer = "B_03_7"});
    const auto suche = [](const char* text, const char* beleg = "", const char* rechnung = "",
                          const char* ts = "") {
        tErfassungssuche s;
        s.Buchungstext = QString::fromUtf8(text);
        s.Belegnummer = QString::fromUtf8(beleg);
        s.Rechnungsnummer = QString::fromUtf8(rechnung);
        s.TSName = QString::fromUtf8(ts);
        return s;
    };
    // Case folding covers umlauts but not ß: "STRASSE" finds nothing, while "straße" finds Straße.
    // Given criteria must all hold, for example text "ie" together with invoice number "2024"
    // matches only Miete_März.
    const std::vector<std::pair<tErfassungssuche, QStringList>> faelle = {
        {suche("büro"), {"Bürobedarf", "BÜROMÖBEL Rest"}},
        {suche("ÖBEL"), {"BÜROMÖBEL Rest"}},
        {suche("100%"), {"Porto 100% sicher"}},
        {suche("e_m"), {"Miete_März"}},
        {suche("ÄRZ"), {"Miete_März", "MieteXMärz \"Zitat\""}},
        {suche("\"zitat\""), {"MieteXMärz \"Zitat\""}},
        {suche("STRASSE"), {}},
        {suche("straße"), {"Straße"}},
        {suche("mi"), {"Miete_März", "MieteXMärz \"Zitat\""}},
        {suche("ä"), {"Miete_März", "MieteXMärz \"Zitat\""}},
        {suche("", "03_1"), {"Bürobedarf", "Porto 100% sicher"}},
        {suche("", "", "RE-2024_"), {"Bürobedarf"}},
        {suche("", "", "", "WAR"), {"MieteXMärz \"Zitat\""}},
        {suche("", "", "", "ür"), {"Bürobedarf"}},
        {suche("bedarf", "_1"), {"Bürobedarf"}},
        {suche("ie", "", "2024"), {"Miete_März"}},
    };
    ASSERT_TRUE(SuchindexVorhanden(daten(), QStringLiteral("Erfassungen")));
    const auto allePruefen = [&](const char* wie) {
        for (size_t i = 0; i < faelle.size(); ++i) {
            const tErfassungsAbfrage a = ErfassungsSuche(faelle[i].first, admin(), alle);
            EXPECT_EQ(alleTexte(a), faelle[i].second) << wie << " " << i;
            EXPECT_EQ(ErfassungenZaehlen(daten(), a), faelle[i].second.size()) << wie << " " << i;
        }
    };
    allePruefen("mit Suchindex");
    // Without the index table, searches must still give the same results.
    daten().skript(QStringLiteral("DROP TABLE Erfassungen_Suche"));
    allePruefen("ohne Suchindex");
    // A file from before the index gets it when it is opened with the structure update.
    dm.ADOConnection_DatenVerbinden(daten().datei(), true);
    ASSERT_TRUE(SuchindexVorhanden(daten(), QStringLiteral("Erfassungen")));
    allePruefen("neu aufgebaut");
}

TEST_F(Erfassungsliste, SuchindexFolgtSpeichernVerschiebenUndLoeschen) {
    // Runs a text-only search with default sort and returns the texts found.
    const auto gefunden = [&](const char* text) {
        tErfassungssuche s;
        s.Buchungstext = QString::fromUtf8(text);
        return alleTexte(ErfassungsSuche(s, admin(), alle));
    };
    tMaskenZustand m =
        maske(1, "4", 1600, 6300, "5,00", "E", "1", QStringLiteral("Fahrtkosten Januar"));
    tBuchung b;
    // The form is checked first; saving happens only if the check passes, and the new row is found
    // through the index at once.
    ASSERT_TRUE(BuchungPruefenMaske(dm, m, b) && AktuelleBuchungSpeichern(dm, b, m));
    EXPECT_EQ(gefunden("KOSTEN JAN"), QStringList({"Fahrtkosten Januar"}));
    // With BearbeitungsID set, the next save changes this booking instead of adding a new one.
    m.BearbeitungsID = b.BuchungsID;
    // Column 9 holds the booking text, as the searches that follow show.
    m.Spalten[9] = QStringLiteral("Fahrtkosten Februar");
    ASSERT_TRUE(BuchungPruefenMaske(dm, m, b) && AktuelleBuchungSpeichern(dm, b, m));
    // The old text no longer matches, so saving replaced its index entry.
    EXPECT_TRUE(gefunden("januar").isEmpty());
    EXPECT_EQ(gefunden("februar"), QStringList({"Fahrtkosten Februar"}));
    // After ErfassungenVerschieben, the row is still found by its text.
    ASSERT_TRUE(ErfassungenVerschieben(dm, {b.BuchungsID}, 2, 2024));
    EXPECT_EQ(gefunden("februar"), QStringList({"Fahrtkosten Februar"}));
    // After deletion, the default search of Erfassungen no longer finds the row.
    ASSERT_TRUE(ErfassungenLoeschen(dm, Erfassungstabelle::Erfassungen, {b.BuchungsID}, {}));
    EXPECT_TRUE(gefunden("februar").isEmpty());
}

// More rows than an Eingrenzung may find: wide searches are counted by their complement, and
// every count must be the number of rows the list holds.
TEST_F(Erfassungsliste, BreiteSuchenZaehlenJedeZeileDerListe) {
    bereich(4, 2, 1810, QString());
    {
        Transaktion t(daten());
        // One prepared statement, bound and run 12000 times within a single transaction.
        Abfrage neu(daten(), QStringLiteral("INSERT INTO Erfassungen (Hauptbuchung, "
                                            "BuchungsBereich, Belegdatum, Konto, GKonto, Betrag, "
                                            "Buchungsseite, Buchungstext, ErstelltVon) VALUES (1, "
                                            "?, ?, ?, ?, ?, 'A', ?, ?)"));
        for (int i = 0; i < 12000; ++i) {
            // Every 97th row goes to area 99, every 211th has no date and every 53rd uses account
            // 2100. Every 59th uses counter-account 6000 and every 301st has no amount. Row 0 has
            // all of these at once.
            neu.binden(1, i % 97 ? 1 + i % 4 : 99)
                .binden(2, i % 211 ? Wert(QDate(2023, 1, 1).addDays(i % 700)) : Wert())
                .binden(3, i % 53 ? 1600 : 2100)
                .binden(4, i % 59 ? 6300 : 6000)
                .binden(5, i % 301 ? Wert(Betrag::ausCent(100 + i * 37 % 5000)) : Wert())
                .binden(6, QStringLiteral("Zeile %1").arg(i))
                .binden(7, i % 2 ? QStringLiteral("AD") : QStringLiteral("XY"))
                .ausfuehren();
            // Clears the bound values before the next row is bound.
            neu.zuruecksetzen();
        }
        t.bestaetigen();
    }
    tSichtbarkeit ohneRechte;
    ohneRechte.UserStatus = 2;
    ohneRechte.Kuerzel = QStringLiteral("AD");
    ohneRechte.Privatkonten = false;
    ohneRechte.Personalkonten = false;
    ohneRechte.Kontenbereiche = Sitzung().Kontenbereiche;
    const auto suche = [](auto setzen) {
        tErfassungssuche s;
        setzen(s);
        return s;
    };
    const struct {
        tErfassungssuche suche;
        tSichtbarkeit sichtbarkeit;
        std::vector<int> bereiche;
    } faelle[] = {
        {suche([](auto& s) {
             // The date range and a minimum amount leave out rows with no date or no amount.
             s.Von = QDate(2000, 1, 1), s.Bis = QDate(2030, 12, 31);
             s.BetragVon = Betrag::ausCent(1);
         }),
         ohneRechte,
         {1, 2, 3}},
        {suche([](auto& s) {
             s.BetragVon = Betrag::ausCent(1), s.BetragBis = Betrag::ausCent(4500);
         }),
         admin(),
         {1, 2, 4, 99}},
        {suche(
             [](auto& s) { s.Von = QDate(2023, 2, 1), s.Buchungstext = QStringLiteral("zeile"); }),
         ohneRechte,
         {1, 2, 3, 4}},
        {suche([](auto& s) { s.Buchungstext = QStringLiteral("EILE 1"); }), admin(), alle},
        {suche([](auto& s) { s.Buchungstext = QStringLiteral("zeile"), s.Belegnummer = "x"; }),
         admin(), alle},
        {suche([](auto& s) { s.BetragVon = Betrag::ausCent(1); }), admin(), {}},
    };
    for (size_t i = 0; i < std::size(faelle); ++i) {
        const tErfassungsAbfrage a =
            ErfassungsSuche(faelle[i].suche, faelle[i].sichtbarkeit, faelle[i].bereiche);
        // Rebuilds the full condition, with any text condition added by AND, to count the rows
        // directly as a reference.
        QString bedingung = a.Bedingung;
        std::vector<std::pair<QString, Wert>> werte = a.Werte;
        if (!a.Texte.Bedingung.isEmpty()) {
            bedingung += QStringLiteral(" AND ") + a.Texte.Bedingung;
            werte.insert(werte.end(), a.Texte.Werte.begin(), a.Texte.Werte.end());
        }
        // The table alias "e" matches the alias used in the query's conditions.
        Abfrage alleZeilen(daten(),
                           QStringLiteral("SELECT count(*) FROM Erfassungen e WHERE ") + bedingung);
        for (const auto& [name, wert] : werte)
            alleZeilen.binden(name, wert);
        ASSERT_TRUE(alleZeilen.naechste());
        // For the first four cases the count must exceed 1000; for the rest, -1 allows a count of
        // zero.
        EXPECT_GT(alleZeilen.ganzzahl(0), i < 4 ? 1000 : -1) << i;
        // Whichever way ErfassungenZaehlen counts, the result must equal the direct count.
        EXPECT_EQ(ErfassungenZaehlen(daten(), a), alleZeilen.ganzzahl(0)) << i;
    }
}

} // namespace
