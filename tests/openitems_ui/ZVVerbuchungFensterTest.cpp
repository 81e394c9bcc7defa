/*
 * Tests for the collective payment page TfrmZVAusdrucke and the posting dialog TformZVVerbuchung,
 * driven through real widgets. Each test builds collectives with sammler() and adds lines with
 * ueberweisung(), where amounts are in cents and negative ones make direct debits. It then clicks
 * buttons and checks tables, labels and the messages recorded in fragen, whose queued antworten
 * answer the questions in order. Dialogs opened by ZVVerbuchungAbfrage::aktuell() or by the
 * booking mask are handled through sobaldOffen callbacks, and gebuchtVon reads back a collective's
 * posting state.
 */
#include "../openitems/ZVSammlerUmgebung.h"
#include "Benutzerrechte.h"
#include "Erfassungsmaske.h"
#include "Fensterhilfen.h"
#include "TformZVVerbuchung.h"
#include "TfrmFastReportNavigator.h"
#include "TfrmZVAusdrucke.h"

#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

// The fixture keeps the Anmeldung from TformZVVerbuchung::Anmelden for the whole test, so every
// test that calls ZVVerbuchungAbfrage::aktuell() or uses the booking mask gets the dialog.
class ZVVerbuchungFenster : public ZVSammlerUmgebung {
protected:
    // Returns the texts of one column from top to bottom. It expects an item in every row of that
    // column.
    static QStringList spalte(QTableWidget* t, int spalte) {
        QStringList texte;
        for (int z = 0; z < t->rowCount(); ++z)
            texte << t->item(z, spalte)->text();
        return texte;
    }
    // Selects the row whose ID column shows id. A failed ASSERT here only returns from this
    // helper, and the calling test then goes on with the old selection.
    static void waehlen(TfrmZVAusdrucke* l, qint64 id) {
        const int z =
            int(spalte(l->Sammler, TfrmZVAusdrucke::SpalteID).indexOf(QString::number(id)));
        ASSERT_GE(z, 0) << id;
        // Changing the current row is what makes the page re-evaluate the lock label and the
        // transfer table for that collective.
        l->Sammler->setCurrentCell(z, 0);
    }

    // Declared before anmeldung, so it is constructed first and destroyed after it, and outlives
    // the registration that uses it as parent.
    QWidget fenster;
    std::unique_ptr<ZVVerbuchungAbfrage::Anmeldung> anmeldung =
        TformZVVerbuchung::Anmelden(dm, &fenster);
};

// The overview lists every collective, removed ones too, shows a recipient's total once on its
// last line and locks a collective without bookings for a user lacking the account rights.
TEST_F(ZVVerbuchungFenster, UebersichtMitSummenUndSperre) {
    // Passing true builds the overview; the posting dialog's list is the false case and hides the
    // reversal and mail buttons.
    TfrmZVAusdrucke seite(dm, true);
    seite.show();
    // Before any collective exists, only the empty-list hint is visible.
    EXPECT_TRUE(seite.laKeineUeberweisungen->isVisible());
    EXPECT_EQ(seite.laKeineUeberweisungen->text(), QStringLiteral("Keine Überweisungen vorhanden"));

    const qint64 lastschriften = sammler();
    ueberweisung(lastschriften, 10001, QStringLiteral("Kunde"), -3000);
    const qint64 entfernt = sammler();
    ueberweisung(entfernt, 90001, QStringLiteral("Alpha"), 100);
    SammlerEntfernen(daten(), entfernt);
    const qint64 id = sammler();
    ueberweisung(id, 90001, QStringLiteral("Alpha"), 5000);
    ueberweisung(id, 90002, QStringLiteral("Beta"), 10000);
    ueberweisung(id, 90001, QStringLiteral("Alpha"), 2500);
    // The page was built before the data existed, so it must be refilled to see the three
    // collectives.
    seite.UeberweisungenEintragen(true);
    EXPECT_FALSE(seite.laKeineUeberweisungen->isVisible());
    // Rows come newest ID first, and the removed collective still appears in the overview.
    EXPECT_EQ(spalte(seite.Sammler, TfrmZVAusdrucke::SpalteID),
              (QStringList{QString::number(id), QString::number(entfernt),
                           QString::number(lastschriften)}));
    EXPECT_EQ(spalte(seite.Sammler, TfrmZVAusdrucke::SpalteZahlart),
              (QStringList{QStringLiteral("Überweisungen"), QStringLiteral("Überweisungen"),
                           QStringLiteral("Lastschriften")}));
    // 5000 + 10000 + 2500 cents give 175,00 for the whole collective.
    EXPECT_EQ(seite.Sammler->item(0, TfrmZVAusdrucke::SpalteSumme)->text(),
              QStringLiteral("175,00"));
    EXPECT_EQ(
        spalte(seite.Ueberweisungen, TfrmZVAusdrucke::UEmpfaenger),
        (QStringList{QStringLiteral("Alpha"), QStringLiteral("Alpha"), QStringLiteral("Beta")}));
    // Both Alpha lines are grouped, and only the last one carries the recipient total: 5000 + 2500
    // cents = 75,00.
    EXPECT_EQ(spalte(seite.Ueberweisungen, TfrmZVAusdrucke::USumme),
              (QStringList{QString(), QStringLiteral("75,00"), QStringLiteral("100,00")}));
    EXPECT_FALSE(seite.laGesperrt->isVisible());

    // The lowered status takes effect on the next selection, without refilling the page.
    Sitzung().UserStatus = StatusBenutzer;
    waehlen(&seite, lastschriften);
    EXPECT_TRUE(seite.laGesperrt->isVisible());
    EXPECT_EQ(seite.laGesperrt->text(), QStringLiteral("Dieser Sammler ist für Sie gesperrt!"));
    EXPECT_FALSE(seite.Ueberweisungen->isVisible());
    // A locked collective hides its transfer table and also clears its rows.
    EXPECT_EQ(seite.Ueberweisungen->rowCount(), 0);
}

// "Bankensammler drucken" shows the selected collective in the preview in place of list and
// buttons; closing the preview brings them back. A locked collective prints nothing.
TEST_F(ZVVerbuchungFenster, BankensammlerDruckenInDerVorschau) {
    const qint64 id = sammler();
    ueberweisung(id, 90001, QStringLiteral("Alpha"), 5000);
    ueberweisung(id, 90002, QStringLiteral("Beta"), 10000);
    TfrmZVAusdrucke seite(dm, true);
    seite.show();
    waehlen(&seite, id);
    QTest::mouseClick(seite.btnBankensammlerDrucken, Qt::LeftButton);
    // While the preview is open it replaces the collective list and the buttons.
    ASSERT_TRUE(seite.Vorschau->isVisible());
    EXPECT_FALSE(seite.Sammler->isVisible());
    EXPECT_FALSE(seite.btnStornieren->isVisible());
    const QString text = BerichtAlsText(*seite.Vorschau->Bericht());
    EXPECT_TRUE(text.startsWith(QStringLiteral("Titel: Sammler # %1\n").arg(id)))
        << text.toStdString();
    // 5000 + 10000 cents give the printed total of 150,00.
    EXPECT_TRUE(text.contains(QStringLiteral("Summe{3 Spalten} | 150,00"))) << text.toStdString();
    QTest::mouseClick(seite.Vorschau->btnSchliessen, Qt::LeftButton);
    EXPECT_FALSE(seite.Vorschau->isVisible());
    EXPECT_TRUE(seite.Sammler->isVisible());
    EXPECT_TRUE(seite.btnBankensammlerDrucken->isVisible());

    Sitzung().UserStatus = StatusBenutzer;
    // Refilled after the status change, then selected, so the same collective now shows as locked.
    seite.UeberweisungenEintragen(true);
    waehlen(&seite, id);
    ASSERT_TRUE(seite.laGesperrt->isVisible());
    QTest::mouseClick(seite.btnBankensammlerDrucken, Qt::LeftButton);
    // For the locked collective the print click opens no preview.
    EXPECT_FALSE(seite.Vorschau->isVisible());
}

// "Zahllauf stornieren" serves collectives not yet posted nor reversed, and only in the overview.
TEST_F(ZVVerbuchungFenster, StornierenNurImUebersichtFuerOffeneSammler) {
    const qint64 offen = sammler();
    // sammler(55) creates a collective already posted by booking 55, which gebuchtVon later
    // reports.
    const qint64 gebucht = sammler(55);
    TfrmZVAusdrucke seite(dm, true);
    seite.show();
    EXPECT_EQ(seite.btnStornieren->text(), QStringLiteral("Zahllauf stornieren"));
    waehlen(&seite, gebucht);
    EXPECT_FALSE(seite.btnStornieren->isEnabled());
    waehlen(&seite, offen);
    ASSERT_TRUE(seite.btnStornieren->isEnabled());

    // A collective without lines and file: confirmed, then reversed without the file.
    fragen.antworten = {Antwort::Ja, Antwort::Nein};
    // The collective has no lines, so the confirmation reports 0 items reopened.
    QTest::mouseClick(seite.btnStornieren, Qt::LeftButton);
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Der Zahllauf des Sammlers %1 ist storniert, 0 Posten sind wieder "
                             "offen.")
                  .arg(offen));
    // Selected again before the reversal date is read from the current row.
    waehlen(&seite, offen);
    EXPECT_EQ(
        seite.Sammler->item(seite.Sammler->currentRow(), TfrmZVAusdrucke::SpalteStorniert)->text(),
        QStringLiteral("20.03.2024"));
    EXPECT_FALSE(seite.btnStornieren->isEnabled());
    // Reversal leaves it unposted at -1.
    EXPECT_EQ(gebuchtVon(offen), -1);

    TformZVVerbuchung dialog(dm);
    // Within the posting dialog the list never offers reversal.
    EXPECT_TRUE(dialog.Liste->btnStornieren->isHidden());
}

// With a given amount of -1.500,00: nothing chosen, then a collective two cents off are refused
// with their messages; that one is removed from the list, and the one of 1.500,00 is taken.
TEST_F(ZVVerbuchungFenster, VerbuchenPruefenUndEntfernen) {
    const qint64 passend = sammler();
    ueberweisung(passend, 90001, QStringLiteral("Alpha"), 150000);
    const qint64 daneben = sammler();
    // 150002 cents is 1.500,02, two cents more than the requested amount.
    ueberweisung(daneben, 90002, QStringLiteral("Beta"), 150002);
    const qint64 entfernt = sammler();
    SammlerEntfernen(daten(), entfernt);
    const qint64 gebucht = sammler(55);
    // The single Ja is used up by the removal question; the two refusals before it are plain
    // messages.
    fragen.antworten = {Antwort::Ja};
    // The callback runs when the dialog opens, which happens inside the aktuell() call below.
    sobaldOffen<TformZVVerbuchung>([&](TformZVVerbuchung* d) {
        // The requested -150000 cents appear in the title without a sign, as 1.500,00.
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Sammler-Verbuchung [Betrag: 1.500,00]"));
        TfrmZVAusdrucke* l = d->Liste;
        // Only the two open collectives are offered, newest first; the removed one and the posted
        // one are left out.
        EXPECT_EQ(spalte(l->Sammler, TfrmZVAusdrucke::SpalteID),
                  (QStringList{QString::number(daneben), QString::number(passend)}));
        // Row -1 clears the selection, which triggers the first refusal.
        l->Sammler->setCurrentCell(-1, 0);
        QTest::mouseClick(d->btnVerbuchen, Qt::LeftButton);
        EXPECT_EQ(fragen.letzterText(),
                  QStringLiteral("Wählen Sie bitte den zu verbuchenden Sammler aus!"));
        EXPECT_EQ(fragen.meldungen.back().art, Meldungsart::Information) << "a hint, no question";
        waehlen(l, daneben);
        QTest::mouseClick(d->btnVerbuchen, Qt::LeftButton);
        EXPECT_EQ(fragen.letzterText(), QStringLiteral("Wählen Sie bitte den entsprechenden "
                                                       "Sammler über \"1.500,00\" aus!"));
        // A mismatching amount keeps the dialog open for another choice.
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(d->btnEntfernen, Qt::LeftButton);
        EXPECT_EQ(fragen.letzterText(),
                  QStringLiteral("Möchten Sie den Sammler wirklich aus der Liste entfernen!"));
        EXPECT_EQ(spalte(l->Sammler, TfrmZVAusdrucke::SpalteID),
                  (QStringList{QString::number(passend)}));
        waehlen(l, passend);
        // Accepting the matching collective closes the dialog and makes aktuell() return the
        // choice.
        QTest::mouseClick(d->btnVerbuchen, Qt::LeftButton);
    });
    const std::optional<tSammlerWahl> wahl =
        ZVVerbuchungAbfrage::aktuell()(Betrag::ausCent(-150000));
    ASSERT_TRUE(wahl.has_value());
    EXPECT_EQ(wahl->SammlerID, passend);
    EXPECT_EQ(wahl->Summe.cent(), 150000);
    // Three messages were shown: the selection hint, the amount mismatch and the removal question.
    EXPECT_EQ(fragen.meldungen.size(), 3u);
    EXPECT_EQ(gebuchtVon(daneben), -1);
    // Being chosen only moves the collective from -1 to 0.
    EXPECT_EQ(gebuchtVon(passend), 0) << "erst das Speichern der Buchung verbucht ihn";
    EXPECT_EQ(gebuchtVon(gebucht), 55);
    EXPECT_EQ(gebuchtVon(entfernt), -1);
}

// In the bank area, amount 0 against the clearing account opens the dialog when the amount is
// left: transfers are paid out (A), direct debits come in (E) with the positive amount; saving
// marks the collective posted by the booking.
TEST_F(ZVVerbuchungFenster, ErfassungsmaskeVerbuchtDenSammler) {
    // Clearing account 1460 must exist for the mask to accept it as counter account.
    archiv().ausfuehren(QStringLiteral("INSERT INTO Sachkonten (Konto, Bezeichnung, Steuer, "
                                       "Steuerbereich) VALUES (1460, 'Geldtransit', '0', 'kb')"));
    const qint64 ueberweisungen = sammler();
    ueberweisung(ueberweisungen, 90001, QStringLiteral("Alpha"), 150000);
    const qint64 lastschriften = sammler();
    ueberweisung(lastschriften, 10001, QStringLiteral("Kunde"), -3000);
    tErfassungsmaske m{dm};
    // Area 2 is the bank area in which the dialog is offered.
    m.BereichOeffnen(2);
    const struct {
        qint64 sammler;
        const char* betrag;
        const char* seite;
    } faelle[] = {{ueberweisungen, "1.500,00", "A"}, {lastschriften, "30,00", "E"}};
    for (const auto& f : faelle) {
        m.Cursor = Spalte::GKonto;
        m.Z.Spalten[Spalte::GKonto] = QStringLiteral("1460");
        // Leaving the counter account with the amount still empty opens the dialog, which gets no
        // amount, hence a title without a sum.
        ASSERT_TRUE(m.Wechseln(Spalte::Betrag)) << m.Fehler.toStdString();
        sobaldOffen<TformZVVerbuchung>([&](TformZVVerbuchung* d) {
            EXPECT_EQ(d->windowTitle(), QStringLiteral("Sammler-Verbuchung"));
            waehlen(d->Liste, f.sammler);
            QTest::mouseClick(d->btnVerbuchen, Qt::LeftButton);
        });
        ASSERT_TRUE(m.Wechseln(Spalte::Seite));
        // Both amounts come out positive: 150000 cents as 1.500,00, and -3000 cents as 30,00.
        EXPECT_EQ(m.Z.Spalten[Spalte::Betrag], QString::fromLatin1(f.betrag));
        // The collective's kind decides the side: transfers A, direct debits E.
        EXPECT_EQ(m.Z.Spalten[Spalte::Seite], QString::fromLatin1(f.seite));
        EXPECT_EQ(m.Z.Spalten[Spalte::Text],
                  QStringLiteral("Geldtransit #") + QString::number(f.sammler));
        EXPECT_EQ(m.Z.ZVAusdruckID, f.sammler);
        m.Cursor = Spalte::Text;
        ASSERT_TRUE(m.Speichern()) << m.Fehler.toStdString();
        // Saving records the booking's ID as the collective's posting.
        const qint64 buchung = gebuchtVon(f.sammler);
        EXPECT_GT(buchung, 0);
        EXPECT_EQ(
            zahl(QStringLiteral("SELECT ZVAusdruckID FROM Erfassungen WHERE ID=?"), {buchung}),
            f.sammler);
        // After saving, the mask is empty again and refers to no collective.
        EXPECT_EQ(m.Z.ZVAusdruckID, -1) << "die leere Maske verweist auf keinen Sammler";
    }
    // Saving the posting booking again after an edit keeps its link to the collective.
    ASSERT_TRUE(m.BuchungLaden(Erfassungstabelle::Erfassungen, gebuchtVon(ueberweisungen)));
    EXPECT_EQ(m.Z.ZVAusdruckID, ueberweisungen);
    m.Z.Spalten[Spalte::Text] = QStringLiteral("geändert");
    m.Cursor = Spalte::Text;
    ASSERT_TRUE(m.Speichern()) << m.Fehler.toStdString();
    EXPECT_EQ(ZVAusdruckDerBuchung(daten(), gebuchtVon(ueberweisungen)), ueberweisungen);
    // Another amount or counter account leaves the dialog closed.
    m.Cursor = Spalte::Betrag;
    m.Z.Spalten[Spalte::GKonto] = QStringLiteral("1460");
    // With a non-empty amount the dialog stays closed and the mask keeps no collective link.
    m.Z.Spalten[Spalte::Betrag] = QStringLiteral("5,00");
    ASSERT_TRUE(m.Wechseln(Spalte::Seite));
    EXPECT_EQ(m.Z.ZVAusdruckID, -1);
}

} // namespace
