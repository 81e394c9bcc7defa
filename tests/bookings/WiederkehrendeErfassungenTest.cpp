/*
 * Tests recurring entries. Templates live in Erfassungen_Dauer, each with a main row and optional
 * split rows that share its BuchungsID. Generating copies every occurrence due up to a given day
 * into Erfassungen_DauerPool and moves the template date on with NaechsterTermin. The mask tests
 * create or edit templates on the Vorgabe tab and post a pool occurrence as a normal booking,
 * which removes it from the pool. Deletion by BuchungsID removes all rows of an occurrence or
 * template.
 */
#include "WiederkehrendeErfassungen.h"
#include "Buchungspruefung.h"
#include "Buchungsumgebung.h"
#include "Datum.h"
#include "Erfassungsmaske.h"

namespace {

// Takes day, month and year in that order, with 2024 as the default year.
QDate D(int tag, int monat, int jahr = 2024) {
    return QDate(jahr, monat, tag);
}

// Option 1 counts days, 2 weeks and 3 months, and in this table option 9 also advances by days.
// For months the day is clamped to the target month: 31.1 gives 29.2 in 2024 and 28.2 in 2023. A
// monatstag of 31 restores the 31st after a short month, so 29.2 becomes 31.3, while 31.3 gives
// 30.4 because April has no 31st. Two months from 31.1 go straight to 31.3.
TEST(NaechsterTermin, TageWochenUndMonateMitMonatsende) {
    const struct {
        int option;
        int wert;
        QDate von;
        int monatstag;
        QDate erwartet;
    } faelle[] = {
        {1, 1, D(31, 12, 2023), 0, D(1, 1)},
        {1, 10, D(25, 2), 0, D(6, 3)},
        {2, 2, D(1, 3), 0, D(15, 3)},
        {3, 1, D(31, 1), 0, D(29, 2)},
        {3, 1, D(31, 1, 2023), 0, D(28, 2, 2023)},
        {3, 1, D(29, 2), 31, D(31, 3)},
        {3, 1, D(31, 3), 31, D(30, 4)},
        {3, 2, D(31, 1), 0, D(31, 3)},
        {3, 3, D(10, 3), 0, D(10, 6)},
        {3, 1, D(15, 12), 0, D(15, 1, 2025)},
        {9, 4, D(1, 3), 0, D(5, 3)},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(NaechsterTermin(f.option, f.wert, f.von, f.monatstag), f.erwartet)
            << f.option << ' ' << f.wert << ' ' << DatumText(f.von).toStdString();
}

class WiederkehrendeErfassungen : public Buchungsumgebung {
protected:
    // A template of the cash box paying 500,00 rent to account 6310, with split rows of the
    // given amounts.
    qint64 vorlage(const QDate& start, int option, int wert, std::vector<int> aufteilung = {}) {
        // Inserts one row dated start with the fixed accounts, text and 14 net days, and returns
        // its new ID.
        const auto zeile = [&](bool haupt, int cent, qint64 buchungsId) {
            daten().ausfuehren(
                QStringLiteral(
                    "INSERT INTO Erfassungen_Dauer (BuchungsID, Hauptbuchung, BuchungsBereich, "
                    "Belegdatum, Konto, GKonto, Betrag, Buchungsseite, Steuer, Buchungstext, "
                    "IntervallOption, IntervallWert, NettoTage) VALUES (?, ?, 1, ?, 1600, 6310, "
                    "?, 'A', '0', 'Miete', ?, ?, 14)"),
                {buchungsId, haupt, start, cent, option, wert});
            return daten().letzteId();
        };
        // The main row is written first with BuchungsID 0 and then set to its own ID. Split rows
        // can only carry that ID once it is known.
        const qint64 id = zeile(true, 5000, 0);
        daten().ausfuehren(QStringLiteral("UPDATE Erfassungen_Dauer SET BuchungsID=ID WHERE ID=?"),
                           {id});
        for (const int cent : aufteilung)
            zeile(false, cent, id);
        return id;
    }
    // Reads only main rows in ID order, so the list shows occurrences in the order they were
    // generated, not how many rows each one has.
    QList<QDate> poolDaten() {
        QList<QDate> liste;
        Abfrage q(daten(), QStringLiteral("SELECT Belegdatum FROM Erfassungen_DauerPool WHERE "
                                          "Hauptbuchung=1 ORDER BY ID"));
        while (q.naechste())
            liste << q.datum(0);
        return liste;
    }
    QDate vorlagendatum(qint64 id) {
        Abfrage q(daten(), QStringLiteral("SELECT Belegdatum FROM Erfassungen_Dauer WHERE ID=?"),
                  {id});
        // Returns an invalid date if the template no longer exists.
        return q.naechste() ? q.datum(0) : QDate();
    }
    // The default beginning lies far enough back that no test occurrence is dropped because of it.
    int erzeugen(const QDate& heute, const QDate& beginn = D(1, 1, 2020)) {
        return WiederkehrendeErfassungenErzeugen(daten(), heute, beginn);
    }
};

TEST_F(WiederkehrendeErfassungen, ErzeugtJedesFaelligeVorkommenBisHeuteUndRueckt) {
    const struct {
        const char* fall;
        int option;
        int wert;
        QDate start;
        QDate heute;
        QList<QDate> vorkommen;
        QDate naechstes;
    } faelle[] = {
        {"täglich", 1, 1, D(18, 3), D(20, 3), {D(18, 3), D(19, 3), D(20, 3)}, D(21, 3)},
        {"wöchentlich alle 2",
         2,
         2,
         D(1, 2),
         D(14, 3),
         {D(1, 2), D(15, 2), D(29, 2), D(14, 3)},
         D(28, 3)},
        {"monatlich am 31.", 3, 1, D(31, 1), D(15, 4), {D(31, 1), D(29, 2), D(31, 3)}, D(30, 4)},
        {"alle 3 Monate", 3, 3, D(10, 3), D(20, 3), {D(10, 3)}, D(10, 6)},
        {"verpasste Jahre",
         3,
         6,
         D(30, 8, 2022),
         D(1, 3),
         {D(30, 8, 2022), D(28, 2, 2023), D(30, 8, 2023), D(29, 2)},
         D(30, 8)},
        {"Start in der Zukunft", 3, 1, D(21, 3), D(20, 3), {}, D(21, 3)},
        {"Intervall 0", 3, 0, D(1, 3), D(20, 3), {}, D(1, 3)},
        {"Intervall negativ", 1, -2, D(1, 3), D(20, 3), {}, D(1, 3)},
        {"unbekannte Art", 4, 1, D(1, 3), D(20, 3), {}, D(1, 3)},
    };
    // Both tables are cleared so that each case sees only its own template.
    for (const auto& f : faelle) {
        daten().ausfuehren(QStringLiteral("DELETE FROM Erfassungen_DauerPool"));
        daten().ausfuehren(QStringLiteral("DELETE FROM Erfassungen_Dauer"));
        const qint64 id = vorlage(f.start, f.option, f.wert);
        // Monthly on the 31st from 31.1 up to 15.4 gives 31.1, 29.2 and 31.3, and the template
        // waits at 30.4. Every six months from 30.8.2022 gives 28.2.2023, 30.8.2023 and 29.2.2024,
        // then 30.8. Interval 0, a negative interval and the unknown option 4 generate nothing and
        // leave the date as it was.
        EXPECT_EQ(erzeugen(f.heute), f.vorkommen.size()) << f.fall;
        EXPECT_EQ(poolDaten(), f.vorkommen) << f.fall;
        EXPECT_EQ(vorlagendatum(id), f.naechstes) << f.fall;
        // A second run the same day finds nothing due.
        EXPECT_EQ(erzeugen(f.heute), 0) << f.fall;
        EXPECT_EQ(poolDaten(), f.vorkommen) << f.fall;
    }
}

TEST_F(WiederkehrendeErfassungen, NachEinemTagDesAusbleibensKommenDieVerpasstenInReihenfolge) {
    vorlage(D(10, 1), 3, 1);
    vorlage(D(5, 2), 2, 2);
    // On 10.1 only the monthly template is due. The two-weekly one starts on 5.2.
    EXPECT_EQ(erzeugen(D(10, 1)), 1);
    // Six occurrences are missed up to 20.3. They enter the pool sorted by date across both
    // templates, not template by template.
    EXPECT_EQ(erzeugen(D(20, 3)), 6);
    EXPECT_EQ(poolDaten(),
              (QList<QDate>{D(10, 1), D(5, 2), D(10, 2), D(19, 2), D(4, 3), D(10, 3), D(18, 3)}));
}

TEST_F(WiederkehrendeErfassungen, VorkommenVorDemErfassungsbeginnEntfallen) {
    const qint64 id = vorlage(D(15, 12, 2023), 3, 1);
    // With the beginning set to 1.2, the occurrences of 15.12.2023 and 15.1 are dropped, not
    // pooled, but the template still moves past them to 15.4.
    EXPECT_EQ(erzeugen(D(20, 3), D(1, 2)), 2);
    EXPECT_EQ(poolDaten(), (QList<QDate>{D(15, 2), D(15, 3)}));
    EXPECT_EQ(vorlagendatum(id), D(15, 4));
}

TEST_F(WiederkehrendeErfassungen, AufteilungszeilenTragenDieBuchungsIDIhrerHauptzeile) {
    // Main row 5000 plus splits 3000 and 2000. Monthly from 1.2 up to 1.3 gives two occurrences.
    vorlage(D(1, 2), 3, 1, {3000, 2000});
    ASSERT_EQ(erzeugen(D(1, 3)), 2);
    Abfrage q(daten(), QStringLiteral("SELECT BuchungsID, Belegdatum, count(*), sum(Hauptbuchung), "
                                      "sum(ID=BuchungsID AND Hauptbuchung=1), sum(Betrag), "
                                      "min(NettoTage), min(IntervallOption) FROM "
                                      "Erfassungen_DauerPool GROUP BY BuchungsID ORDER BY 1"));
    // Each occurrence keeps all three rows with one main row whose ID equals its BuchungsID. Its
    // amounts add up to 10000, and net days and interval option are copied from the template.
    for (const QDate d : {D(1, 2), D(1, 3)}) {
        ASSERT_TRUE(q.naechste());
        EXPECT_EQ(q.datum(1), d);
        EXPECT_EQ(q.ganzzahl(2), 3);
        EXPECT_EQ(q.ganzzahl(3), 1);
        EXPECT_EQ(q.ganzzahl(4), 1);
        EXPECT_EQ(q.ganzzahl(5), 10000);
        EXPECT_EQ(q.ganzzahl(6), 14);
        EXPECT_EQ(q.ganzzahl(7), 3);
    }
    EXPECT_FALSE(q.naechste());
}

TEST_F(WiederkehrendeErfassungen, FaelligeAnzahlZaehltHauptzeilenDesMonats) {
    // Every 7 days from 20.2 up to 20.3 gives 20.2 and 27.2 in February and 5.3, 12.3 and 19.3 in
    // March. The two split rows per occurrence must not be counted.
    vorlage(D(20, 2), 1, 7, {100, 200});
    erzeugen(D(20, 3));
    EXPECT_EQ(FaelligeWiederkehrendeAnzahl(daten(), 2, 2024), 2);
    EXPECT_EQ(FaelligeWiederkehrendeAnzahl(daten(), 3, 2024), 3);
    EXPECT_EQ(FaelligeWiederkehrendeAnzahl(daten(), 3, 2023), 0);
}

// In the pseudo area on the tab "Vorgabe": a template dated in another month, without receipt
// number, goes to the area of its account with option, interval, day of month and payment terms.
TEST_F(WiederkehrendeErfassungen, VorgabeDirektAnlegen) {
    tErfassungsmaske m{dm};
    // In the pseudo area a row stays locked until VorgabeBeginnen starts a template, and the
    // receipt number column stays inactive.
    m.BereichOeffnen(BereichWiederkErfassungen);
    EXPECT_TRUE(m.ZeileGesperrt());
    m.VorgabeBeginnen();
    EXPECT_FALSE(m.ZeileGesperrt());
    EXPECT_TRUE(m.Z.WiederholungenAktiv);
    EXPECT_FALSE(m.Aktiv[Spalte::Nummer]);
    m.Z.Spalten[Spalte::Datum] = QStringLiteral("31.05.2024");
    m.Z.Spalten[Spalte::Konto] = QStringLiteral("1700");
    m.Z.Spalten[Spalte::GKonto] = QStringLiteral("6310");
    m.Z.Spalten[Spalte::Betrag] = QStringLiteral("500,00");
    m.Z.Spalten[Spalte::Text] = QStringLiteral("Miete");
    m.Z.IntervallOption = Intervallart::Woechentlich;
    m.Z.Intervall = 2;
    m.Z.Nettotage = 14;
    m.Cursor = Spalte::Text;
    // Account 1700 has no active entry area, so the template cannot be placed anywhere.
    EXPECT_FALSE(m.Speichern());
    EXPECT_EQ(m.Fehler, QStringLiteral("Zum Konto \"1700\" gibt es keinen aktiven "
                                       "Erfassungsbereich!"));
    m.Z.Spalten[Spalte::Konto] = QStringLiteral("1600");
    ASSERT_TRUE(m.Speichern()) << m.Fehler.toStdString() << fragen.texte().join(u'|').toStdString();
    Abfrage q(daten(), QStringLiteral("SELECT BuchungsBereich, Belegdatum, IntervallOption, "
                                      "IntervallWert, Monatstag, NettoTage, "
                                      "coalesce(Belegnummer, ''), Betrag FROM Erfassungen_Dauer"));
    ASSERT_TRUE(q.naechste());
    EXPECT_EQ(q.ganzzahl(0), 1);
    EXPECT_EQ(q.datum(1), D(31, 5));
    EXPECT_EQ(std::tuple(q.ganzzahl(2), q.ganzzahl(3), q.ganzzahl(4), q.ganzzahl(5)),
              std::tuple(2, 2, 31, 14));
    EXPECT_EQ(q.text(6), QString());
    EXPECT_EQ(q.ganzzahl(7), 50000);
    EXPECT_FALSE(q.naechste());
    // The mask stays on the tab for the next template.
    EXPECT_EQ(m.Z.Reiter, Erfassungsreiter::WiederkVorgabe);
    EXPECT_EQ(m.Z.ErfassungsTabelle, Erfassungstabelle::Dauer);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen")), 0);
}

// A monthly template of the 31st, now waiting for 29 February with two occurrences in the pool:
// raising the amount keeps option, interval, the 31st and the terms; the pool keeps the old
// amount and the note says so.
TEST_F(WiederkehrendeErfassungen, VorgabeBearbeitenBehaeltEinstellungen) {
    const qint64 id = vorlage(D(31, 12, 2023), Intervallart::Monatlich, 1);
    // Up to 20.2 the pool holds 31.12.2023 and 31.1, and the template waits at the clamped 29.2.
    erzeugen(D(20, 2));
    ASSERT_EQ(poolDaten(), (QList<QDate>{D(31, 12, 2023), D(31, 1)}));
    ASSERT_EQ(vorlagendatum(id), D(29, 2));
    tErfassungsmaske m{dm};
    m.BereichOeffnen(BereichWiederkErfassungen);
    // Loading shows the waiting date 29.02.2024 with the stored option, interval and net days, and
    // the row is editable.
    ASSERT_TRUE(m.VorlageLaden(id));
    EXPECT_EQ(m.Z.Spalten[Spalte::Datum], QStringLiteral("29.02.2024"));
    EXPECT_EQ(std::tuple(m.Z.IntervallOption, m.Z.Intervall, m.Z.Nettotage), std::tuple(3, 1, 14));
    EXPECT_FALSE(m.ZeileGesperrt());
    m.Z.Spalten[Spalte::Betrag] = QStringLiteral("550,00");
    m.Cursor = Spalte::Text;
    // Confirms the note about pool occurrences that keep their old amount.
    fragen.antworten = {Antwort::Ok};
    ASSERT_TRUE(m.Speichern()) << m.Fehler.toStdString() << fragen.texte().join(u'|').toStdString();
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Der neue Betrag von 550,00 gilt ab dem Vorkommen am "
                             "29.02.2024.\rBereits fällige Vorkommen im Pool (2) behalten den "
                             "alten Betrag von 50,00; ändern Sie sie beim Verbuchen oder löschen "
                             "Sie sie im Pool."));
    Abfrage q(daten(), QStringLiteral("SELECT IntervallOption, IntervallWert, Monatstag, "
                                      "NettoTage, Betrag, BuchungsID FROM Erfassungen_Dauer"));
    ASSERT_TRUE(q.naechste());
    EXPECT_EQ(std::tuple(q.ganzzahl(0), q.ganzzahl(1), q.ganzzahl(2), q.ganzzahl(3), q.ganzzahl(4)),
              std::tuple(3, 1, 31, 14, 55000));
    // The two earlier pool occurrences still hold 5000.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_DauerPool WHERE Betrag=5000")),
              2);
    // The save brought the occurrence of 29 February with the new amount; the next falls on the
    // 31st again.
    erzeugen(D(31, 3));
    EXPECT_EQ(poolDaten(), (QList<QDate>{D(31, 12, 2023), D(31, 1), D(29, 2), D(31, 3)}));
    // The 29.2 and 31.3 occurrences carry 55000, so the stored Monatstag 31 took effect after the
    // clamped February date.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_DauerPool WHERE Betrag=55000")),
              2);
}

// Posting through the entry mask: the cash box in March 2024.
class WiederkehrendeVerbuchen : public WiederkehrendeErfassungen {
protected:
    // The mask under test, built on the same database connection as the fixture.
    tErfassungsmaske m{dm};
    void SetUp() override {
        WiederkehrendeErfassungen::SetUp();
        // Area 1 is the cash box used by the templates of this file.
        m.BereichOeffnen(1);
    }
    qint64 vorkommen() {
        // The smallest BuchungsID in the pool is the main row of the oldest occurrence.
        return zahl(QStringLiteral("SELECT min(BuchungsID) FROM Erfassungen_DauerPool"));
    }
};

TEST_F(WiederkehrendeVerbuchen, F8SpeichertDieBuchungAlsVorlageEinIntervallSpaeter) {
    m.Z = maske(1, QStringLiteral("10.03.2024"), 1600, 6310, QStringLiteral("50,00"),
                QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("Miete"));
    m.Z.WiederholungenAktiv = true;
    m.Z.IntervallOption = 3;
    m.Z.Intervall = 3;
    m.Z.Nettotage = 10;
    m.Cursor = Spalte::Text;
    // Saving with repetition active stores the booking and a template one interval later: 3 months
    // after 10.3 is 10.6. The template has no receipt number, its BuchungsID equals its ID, and
    // the repetition flag is cleared afterwards.
    ASSERT_TRUE(m.Speichern()) << m.Fehler.toStdString();
    Abfrage q(daten(), QStringLiteral("SELECT Belegdatum, IntervallOption, IntervallWert, "
                                      "NettoTage, Betrag, Buchungstext, Belegnummer, "
                                      "BuchungsID=ID FROM Erfassungen_Dauer"));
    ASSERT_TRUE(q.naechste());
    EXPECT_EQ(q.datum(0), D(10, 6));
    EXPECT_EQ(q.ganzzahl(1), 3);
    EXPECT_EQ(q.ganzzahl(2), 3);
    EXPECT_EQ(q.ganzzahl(3), 10);
    EXPECT_EQ(q.ganzzahl(4), 5000);
    EXPECT_EQ(q.text(5), QStringLiteral("Miete"));
    EXPECT_TRUE(q.istNull(6));
    EXPECT_TRUE(q.wahr(7));
    EXPECT_FALSE(q.naechste());
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen")), 1);
    EXPECT_FALSE(m.Z.WiederholungenAktiv);
}

TEST_F(WiederkehrendeVerbuchen, OhneIntervallWirdNichtsGespeichert) {
    m.Z = maske(1, QStringLiteral("10.03.2024"), 1600, 6310, QStringLiteral("50,00"),
                QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("Miete"));
    m.Z.WiederholungenAktiv = true;
    m.Z.Intervall = 0;
    m.Cursor = Spalte::Text;
    // An interval of 0 stops the save before either table is written.
    EXPECT_FALSE(m.Speichern());
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Geben Sie einen Intervall ein!"));
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Dauer")), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen")), 0);
}

TEST_F(WiederkehrendeVerbuchen, VerbuchtWirdEsEineBuchungMitBelegnummerUndVerlaesstDenPool) {
    vorlage(D(5, 3), 3, 1, {3000, 2000});
    erzeugen(D(20, 3));
    // Loading the occurrence fills the date and proposes receipt number 1 without an error.
    ASSERT_TRUE(m.WiederkehrendeLaden(vorkommen()));
    EXPECT_EQ(m.Z.Spalten[Spalte::Datum], QStringLiteral("05.03.2024"));
    EXPECT_EQ(m.Z.Spalten[Spalte::Nummer], QStringLiteral("1"));
    EXPECT_TRUE(m.Fehler.isEmpty());
    // Posting removes all three pool rows and writes three rows to Erfassungen. The booking gets
    // the receipt number 23_03_1 and Erfassungskennzeichen 2, and LetzteAenderung is left empty.
    // The mask then returns to the normal tab.
    ASSERT_TRUE(m.Speichern()) << m.Fehler.toStdString();
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_DauerPool")), 0);
    Abfrage q(daten(), QStringLiteral("SELECT Belegnummer, Belegdatum, Betrag, "
                                      "Erfassungskennzeichen, LetzteAenderung FROM Erfassungen "
                                      "WHERE Hauptbuchung=1"));
    ASSERT_TRUE(q.naechste());
    EXPECT_EQ(q.text(0), QStringLiteral("23_03_1"));
    EXPECT_EQ(q.datum(1), D(5, 3));
    EXPECT_EQ(q.ganzzahl(2), 5000);
    EXPECT_EQ(q.ganzzahl(3), 2);
    EXPECT_TRUE(q.istNull(4));
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen")), 3);
    EXPECT_EQ(m.Z.Reiter, Erfassungsreiter::Erfassungen);
    EXPECT_EQ(m.Z.ErfassungsTabelle, Erfassungstabelle::Erfassungen);
}

TEST_F(WiederkehrendeVerbuchen, ScheitertDasSchreibenBleibtDasVorkommenImPool) {
    vorlage(D(5, 3), 3, 1);
    erzeugen(D(20, 3));
    ASSERT_TRUE(m.WiederkehrendeLaden(vorkommen()));
    // The temporary trigger makes every insert into Erfassungen fail, so the whole save must be
    // rolled back.
    daten().skript(QStringLiteral("CREATE TEMP TRIGGER sperre BEFORE INSERT ON Erfassungen BEGIN "
                                  "SELECT RAISE(ABORT, 'gesperrt'); END"));
    // Compares the whole table content before and after, so a partly written save would show up.
    const QString vorher = tabelleninhalt();
    EXPECT_FALSE(m.Speichern());
    EXPECT_EQ(tabelleninhalt(), vorher);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_DauerPool")), 1);
}

TEST_F(WiederkehrendeVerbuchen, MonatsregelnUndGeloeschteKontenHalten) {
    const struct {
        const char* fall;
        QDate start;
        const char* vorbereitung;
        const char* fehler;
        const char* meldung;
    } faelle[] = {
        {"anderer Monat", D(5, 2), "", "Das Belegdatum liegt nicht im Arbeitsmonat 03/2024!", ""},
        {"Monat abgeschlossen", D(5, 3), "", "",
         "Der Monat 3/2024 ist bereits abgeschlossen!\rSie können daher keine weiteren "
         "Erfassungen in diesem Monat mehr vornehmen."},
        {"Konto gelöscht", D(5, 3), "DELETE FROM Sachkonten WHERE Konto=6310",
         "Ungültiges Gegenkonto!", ""},
    };
    for (const auto& f : faelle) {
        daten().ausfuehren(QStringLiteral("DELETE FROM Erfassungen_DauerPool"));
        daten().ausfuehren(QStringLiteral("DELETE FROM Erfassungen_Dauer"));
        // Twelve months of interval leave exactly one occurrence in the pool by 20.3.
        vorlage(f.start, 3, 12);
        erzeugen(D(20, 3));
        // The deletion goes to the archive database, where the general-ledger accounts are kept.
        if (*f.vorbereitung)
            archiv().ausfuehren(QString::fromUtf8(f.vorbereitung));
        if (*f.meldung)
            daten().ausfuehren(
                QStringLiteral("INSERT INTO Abschluss (Monat, Jahr) VALUES (3, 2024)"));
        ASSERT_TRUE(m.WiederkehrendeLaden(vorkommen())) << f.fall;
        EXPECT_FALSE(m.Speichern()) << f.fall;
        // A date outside the working month and a deleted contra account are reported in Fehler. A
        // closed month leaves Fehler empty and shows a message instead.
        EXPECT_EQ(m.Fehler, QString::fromUtf8(f.fehler)) << f.fall;
        if (*f.meldung)
            EXPECT_EQ(fragen.letzterText(), QString::fromUtf8(f.meldung)) << f.fall;
        EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen")), 0) << f.fall;
        EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_DauerPool")), 1) << f.fall;
        // Removes the month closing so the next case starts with March open.
        daten().ausfuehren(QStringLiteral("DELETE FROM Abschluss"));
    }
}

TEST_F(WiederkehrendeVerbuchen, LoeschenEntferntAlleZeilenVonVorkommenUndVorlage) {
    // Daily with one split row of 100, generated up to 3.3, gives three occurrences of two rows
    // each.
    vorlage(D(1, 3), 1, 1, {100});
    erzeugen(D(3, 3));
    const std::vector<tWiederkZeile> pool =
        WiederkListeLaden(daten(), Erfassungstabelle::DauerPool);
    // The list holds one entry per occurrence, not per row, and marks an occurrence with split
    // rows as Aufgeteilt.
    ASSERT_EQ(pool.size(), 3u);
    EXPECT_TRUE(pool[0].Aufgeteilt);
    EXPECT_EQ(pool[0].Belegdatum, D(1, 3));
    WiederkLoeschen(daten(), Erfassungstabelle::DauerPool,
                    {pool[0].BuchungsID, pool[2].BuchungsID});
    // Deleting the first and third occurrence removes their split rows as well, leaving the two
    // rows of 2.3.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_DauerPool")), 2);
    EXPECT_EQ(WiederkListeLaden(daten(), Erfassungstabelle::DauerPool).front().Belegdatum, D(2, 3));
    // Templates go the same way, with every row.
    const std::vector<tWiederkZeile> vorlagen =
        WiederkListeLaden(daten(), Erfassungstabelle::Dauer);
    ASSERT_EQ(vorlagen.size(), 1u);
    // After three daily occurrences the template waits at 4.3.
    EXPECT_EQ(vorlagen[0].Belegdatum, D(4, 3));
    EXPECT_EQ(vorlagen[0].IntervallOption, 1);
    WiederkLoeschen(daten(), Erfassungstabelle::Dauer, {vorlagen[0].BuchungsID});
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Dauer")), 0);
}

} // namespace
