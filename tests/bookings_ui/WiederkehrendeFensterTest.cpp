/*
 * Drives the booking window by keys and clicks to check recurring bookings. F8 on a typed booking
 * opens a template tab, and F9 then saves the booking and the template together. The recurring
 * area lists due occurrences in a pool and templates in a second list, both of which can be booked
 * or deleted from there. The fixture turns the option on and opens area 1 before each test, and
 * mieteTippen supplies a shared booking line. Results are read back from widgets and from SQL
 * counts on Erfassungen and Erfassungen_Dauer, while queued answers in fragen reply to each
 * question the window asks.
 */
#include "Buchungsbereiche.h"
#include "Erfassungsfenster.h"
#include "TframeErfassungsmaske.h"
#include "TframeWiederholungen.h"
#include "TfrmWiederkListe.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

class WiederkehrendeFenster : public Erfassungsfenster {
protected:
    void SetUp() override {
        Erfassungsfenster::SetUp();
        // The option is set before the area is opened, so the window is built with recurring
        // entries enabled.
        Sitzung().Optionen.WiederkErfassungenAktiv = true;
        f->BereichOeffnen(1);
    }
    // The page's index in pcErfassung is looked up, so this reports whether the tab is shown at
    // all, not whether it is the current one.
    bool reiterSichtbar(QWidget* seite) const {
        return f->pcErfassung->isTabVisible(f->pcErfassung->indexOf(seite));
    }
    // The rent of the cash box as a booking typed into the line, 50,00 to 6310 on the 5th.
    void mieteTippen() {
        // Moves focus one cell back so that the day is typed first.
        QTest::keyClick(fokus(), Qt::Key_Backtab);
        tippen("5");
        // The two Returns leave the cells between the day and the counter account as they are.
        taste(Qt::Key_Return, 2);
        tippen("6310");
        taste(Qt::Key_Return);
        tippen("5000");
        // The amount 5000 shows as 50,00, and the four Returns walk past the remaining cells to
        // the text cell.
        taste(Qt::Key_Return, 4);
        // Selecting all first makes "Miete" replace whatever text the cell already offers.
        f->Zelle[Spalte::Text]->selectAll();
        tippen("Miete");
    }
};

TEST_F(WiederkehrendeFenster, F8SpeichertEineMonatlicheVorlageMitDerBuchung) {
    // The template tab stays hidden until F8 asks for a recurrence.
    EXPECT_FALSE(reiterSichtbar(f->Wiederholungen));
    mieteTippen();
    taste(Qt::Key_F8);
    ASSERT_TRUE(reiterSichtbar(f->Wiederholungen));
    // The defaults are monthly, every 1, with the unit "Monate", and the unit label follows
    // whichever radio button is chosen.
    EXPECT_TRUE(f->Wiederholungen->rbMonatlich->isChecked());
    EXPECT_EQ(f->Wiederholungen->edIntervall->value(), 1);
    EXPECT_EQ(f->Wiederholungen->laEinheit->text(), QStringLiteral("Monate"));
    f->Wiederholungen->rbWoechentlich->click();
    EXPECT_EQ(f->Wiederholungen->laEinheit->text(), QStringLiteral("Wochen"));
    f->Wiederholungen->rbMonatlich->click();
    // Monthly with interval 2 is what later shows up as IntervallOption 3 and IntervallWert 2.
    f->Wiederholungen->edIntervall->setValue(2);
    // Focus goes back to the line before F9, since the last clicks left it on the template tab.
    f->Zelle[Spalte::Text]->setFocus();
    taste(Qt::Key_F9);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE Buchungstext='Miete' "
                                  "AND Belegnummer='23_03_1'")),
              1);
    // The template holds the occurrence after the booked one: 05.03.2024 plus two months gives
    // 2024-05-05, and the amount stays 5000 as typed.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Dauer WHERE "
                                  "Belegdatum='2024-05-05' AND IntervallOption=3 AND "
                                  "IntervallWert=2 AND Betrag=5000")),
              1);
    // After saving, the template tab is hidden again for the next line.
    EXPECT_FALSE(reiterSichtbar(f->Wiederholungen));
}

TEST_F(WiederkehrendeFenster, FaelligeWerdenAusDemPoolEinzelnVerbucht) {
    // Two monthly templates, for the 5th and the 7th of February and each every 1 month, feed the
    // pool.
    for (const char* datum : {"2024-02-05", "2024-02-07"})
        daten().ausfuehren(
            QStringLiteral("INSERT INTO Erfassungen_Dauer (Hauptbuchung, BuchungsBereich, "
                           "Belegdatum, Konto, GKonto, Betrag, Buchungsseite, Steuer, "
                           "Buchungstext, IntervallOption, IntervallWert) VALUES (1, 1, ?, 1600, "
                           "6310, 5000, 'A', '0', 'Miete', 3, 1)"),
            {QString::fromLatin1(datum)});
    // Each inserted row gets a BuchungsID equal to its own ID.
    daten().ausfuehren(QStringLiteral("UPDATE Erfassungen_Dauer SET BuchungsID=ID"));
    // Opening the recurring area shows the pool and locks the booking line until an occurrence is
    // chosen.
    f->BereichOeffnen(BereichWiederkErfassungen);
    EXPECT_TRUE(reiterSichtbar(f->WiederkPool));
    EXPECT_FALSE(reiterSichtbar(f->tabInfo));
    EXPECT_FALSE(f->BuchungsZeile->isEnabled());
    // Up to the working month 03/2024, each template has a February and a March occurrence, which
    // gives four pool rows, and row 2 is the 5th of March.
    ASSERT_EQ(f->WiederkPool->Liste->topLevelItemCount(), 4);
    ASSERT_EQ(f->WiederkVorgaben->Liste->topLevelItemCount(), 2);
    // The template list shows the next date beyond the pool, 05.04.2024, and the interval as "1
    // Monate".
    EXPECT_EQ(f->WiederkVorgaben->Liste->topLevelItem(0)->text(0), QStringLiteral("05.04.2024"));
    EXPECT_EQ(f->WiederkVorgaben->Liste->topLevelItem(0)->text(7), QStringLiteral("1 Monate"));
    EXPECT_EQ(f->WiederkPool->Liste->topLevelItem(2)->text(0), QStringLiteral("05.03.2024"));

    // The March occurrences, one after the other; the second is discarded with F2.
    f->WiederkPool->Liste->topLevelItem(2)->setSelected(true);
    f->WiederkPool->Liste->topLevelItem(3)->setSelected(true);
    // With two rows selected, Verbuchen loads the first one with number 1, and after F9 the second
    // one follows with number 2.
    f->WiederkPool->btnVerbuchen->click();
    EXPECT_TRUE(f->BuchungsZeile->isEnabled());
    EXPECT_EQ(f->Zelle[Spalte::Datum]->text(), QStringLiteral("05.03.2024"));
    EXPECT_EQ(f->Zelle[Spalte::Nummer]->text(), QStringLiteral("1"));
    taste(Qt::Key_F9);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE "
                                  "Belegdatum='2024-03-05' AND Belegnummer='23_03_1'")),
              1);
    // The booked occurrence leaves the pool, so the count goes from 4 to 3.
    EXPECT_EQ(f->WiederkPool->Liste->topLevelItemCount(), 3);
    EXPECT_EQ(f->Zelle[Spalte::Datum]->text(), QStringLiteral("07.03.2024"));
    EXPECT_EQ(f->Zelle[Spalte::Nummer]->text(), QStringLiteral("2"));
    // F2 drops the loaded 7th of March without booking it: the line locks, the pool keeps its
    // three rows and Erfassungen still holds one.
    taste(Qt::Key_F2);
    EXPECT_FALSE(f->BuchungsZeile->isEnabled());
    EXPECT_EQ(f->WiederkPool->Liste->topLevelItemCount(), 3);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen")), 1);

    // A February occurrence cannot go into March.
    f->WiederkPool->Liste->topLevelItem(0)->setSelected(true);
    // Row 0 is now the 5th of February, which lies outside the working month, so F9 is refused
    // with the message and nothing is written.
    f->WiederkPool->btnVerbuchen->click();
    taste(Qt::Key_F9);
    EXPECT_EQ(f->BuchungFehlerLabel->text(),
              QStringLiteral("Das Belegdatum liegt nicht im Arbeitsmonat 03/2024!"));
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen")), 1);

    // Deleting asks first.
    taste(Qt::Key_F2);
    // The answer is queued before the click, because the delete asks straight away.
    fragen.antworten.push_back(Antwort::Ja);
    f->WiederkPool->Liste->topLevelItem(0)->setSelected(true);
    f->WiederkPool->btnLoeschen->click();
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Möchten Sie wirklich die ausgewählten Dauererfassungen löschen?"));
    // The confirmed delete removes the February row and leaves two.
    EXPECT_EQ(f->WiederkPool->Liste->topLevelItemCount(), 2);

    // A template that is deleted repeats no more.
    fragen.antworten.push_back(Antwort::Ja);
    // Deleting template 1 leaves one row both in the list and in Erfassungen_Dauer.
    f->WiederkVorgaben->Liste->topLevelItem(1)->setSelected(true);
    f->WiederkVorgaben->btnLoeschen->click();
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Sind Sie sicher, dass Sie die ausgewählten "
                                                   "Erfassungen löschen möchten?"));
    EXPECT_EQ(f->WiederkVorgaben->Liste->topLevelItemCount(), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Dauer")), 1);
}

// On the tab "Vorgabe" the line makes a template: start date in April, the bank account typed,
// no receipt number; a double click brings it back, and raising the amount keeps its interval
// and says what happens to the pool.
TEST_F(WiederkehrendeFenster, VorlageImReiterVorgabeAnlegenUndAendern) {
    // The pool is current when the area opens, so the line is locked, and switching to the
    // template tab unlocks it.
    f->BereichOeffnen(BereichWiederkErfassungen);
    EXPECT_FALSE(f->BuchungsZeile->isEnabled());
    f->pcErfassung->setCurrentWidget(f->WiederkVorgaben);
    ASSERT_TRUE(f->BuchungsZeile->isEnabled());
    // On that tab the date column is headed "Startdatum", and the recurrence settings show at once
    // without F8.
    EXPECT_EQ(f->Kopf[Spalte::Datum]->text(), QStringLiteral("Startdatum"));
    EXPECT_TRUE(reiterSichtbar(f->Wiederholungen));
    EXPECT_TRUE(f->Zelle[Spalte::Nummer]->text().isEmpty());
    ASSERT_EQ(fokus(), f->Zelle[Spalte::Datum]);
    tippen("30.04.2024");
    // Two Returns pass the empty number cell to reach the account.
    taste(Qt::Key_Return, 2);
    ASSERT_EQ(fokus(), f->Zelle[Spalte::Konto]);
    tippen("1600");
    taste(Qt::Key_Return);
    tippen("6310");
    taste(Qt::Key_Return);
    tippen("5000");
    // Three Returns after the amount reach the text cell.
    taste(Qt::Key_Return, 3);
    ASSERT_EQ(fokus(), f->Zelle[Spalte::Text]);
    f->Zelle[Spalte::Text]->selectAll();
    tippen("Miete");
    taste(Qt::Key_F9);
    EXPECT_EQ(f->BuchungFehlerLabel->text(), QString());
    // With no recurrence chosen the template is monthly every 1 month, Monatstag keeps the 30 of
    // the start date, and nothing goes into Erfassungen.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Dauer WHERE "
                                  "BuchungsBereich=1 AND Belegdatum='2024-04-30' AND Konto=1600 "
                                  "AND GKonto=6310 AND Betrag=5000 AND IntervallOption=3 AND "
                                  "IntervallWert=1 AND Monatstag=30")),
              1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen")), 0);
    ASSERT_EQ(f->WiederkVorgaben->Liste->topLevelItemCount(), 1);
    EXPECT_EQ(f->Kopf[Spalte::Datum]->text(), QStringLiteral("Startdatum"));

    QTreeWidgetItem* vorlage = f->WiederkVorgaben->Liste->topLevelItem(0);
    // The signal is emitted directly, as a double click on the row would, to load the template
    // back into the line.
    Q_EMIT f->WiederkVorgaben->Liste->itemDoubleClicked(vorlage, 0);
    EXPECT_EQ(f->Zelle[Spalte::Datum]->text(), QStringLiteral("30.04.2024"));
    EXPECT_EQ(f->Zelle[Spalte::Betrag]->text(), QStringLiteral("50,00"));
    // Weekly every 2 is later checked as IntervallOption 2 and IntervallWert 2.
    f->Wiederholungen->rbWoechentlich->click();
    f->Wiederholungen->edIntervall->setValue(2);
    ASSERT_EQ(fokus(), f->Zelle[Spalte::Datum]);
    // Passing the counter account offers its name as text; the template keeps its own.
    fragen.antworten = {Antwort::Nein};
    taste(Qt::Key_Return, 4);
    ASSERT_EQ(fokus(), f->Zelle[Spalte::Betrag]);
    f->Zelle[Spalte::Betrag]->selectAll();
    tippen("6000");
    // The Ok answer covers the note shown when the changed amount is saved.
    fragen.antworten = {Antwort::Ok};
    taste(Qt::Key_F9);
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Der neue Betrag von 60,00 gilt ab dem Vorkommen am 30.04.2024.\r"
                             "Im Pool liegen keine fälligen Vorkommen dieser Vorlage."));
    // The same row is changed in place: there is still one template, now weekly with amount 6000,
    // and its start date and Monatstag are unchanged.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Dauer WHERE "
                                  "Belegdatum='2024-04-30' AND Betrag=6000 AND IntervallOption=2 "
                                  "AND IntervallWert=2 AND Monatstag=30")),
              1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Dauer")), 1);

    // Back on the pool the line is locked again.
    f->pcErfassung->setCurrentWidget(f->WiederkPool);
    EXPECT_FALSE(f->BuchungsZeile->isEnabled());
    // Leaving the template tab brings back the normal heading from BuchungsZeilenDaten.
    EXPECT_EQ(f->Kopf[Spalte::Datum]->text(), BuchungsZeilenDaten(Spalte::Datum).Bezeichnung);
}

TEST_F(WiederkehrendeFenster, OhneDieOptionGibtEsWederBereichNochBefehl) {
    // Lists the area ids for March 2024 with the option as it is currently set, and the filter
    // accepts every id, so only the option decides.
    const auto bereiche = [&] {
        QList<int> ids;
        for (const tBuchungsbereich& b :
             BuchungsbereicheLaden(daten(), 3, 2024, Sitzung().Optionen.WiederkErfassungenAktiv,
                                   [](int) { return true; }))
            ids << b.BereichID;
        return ids;
    };
    EXPECT_TRUE(bereiche().contains(BereichWiederkErfassungen));
    EXPECT_TRUE(f->acErfassungWiederholen->isVisible());
    EXPECT_TRUE(f->Aktionen().contains(f->acErfassungWiederholen));

    // Clearing the option and reopening area 1 rebuilds the window without the recurring parts.
    Sitzung().Optionen.WiederkErfassungenAktiv = false;
    f->BereichOeffnen(1);
    EXPECT_FALSE(bereiche().contains(BereichWiederkErfassungen));
    EXPECT_FALSE(f->acErfassungWiederholen->isVisible());
    EXPECT_FALSE(f->Aktionen().contains(f->acErfassungWiederholen));
    mieteTippen();
    // F8 has no effect here, and F9 then saves only the booking.
    taste(Qt::Key_F8);
    EXPECT_FALSE(reiterSichtbar(f->Wiederholungen));
    taste(Qt::Key_F9);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen")), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Dauer")), 0);
}

} // namespace
