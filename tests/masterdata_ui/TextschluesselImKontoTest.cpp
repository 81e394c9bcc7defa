/*
 * Checks how text keys are tied to supplier accounts in TformKonto, and how TformTextschluessel
 * fills its booking text. An existing account without a key is refused until one is added through
 * the nested key dialog, which writes the key at once. Deleting the key in a later dialog also
 * removes it from the archive. Nested dialogs are handled by handlers armed inside the outer
 * handler, before the click that opens them.
 */
#include "../masterdata/Stammdatenumgebung.h"
#include "Fensterhilfen.h"
#include "Konten.h"
#include "Textschluessel.h"
#include "TformKonto.h"
#include "TformPlatzhalter.h"
#include "TformTextschluessel.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

class TextschluesselImKonto : public Stammdatenumgebung {};

TEST_F(TextschluesselImKonto, BestehendesKontoBrauchtEinenTextschluessel) {
    // A stored supplier without any text key.
    archiv().ausfuehren(QStringLiteral("INSERT INTO Lieferanten (Konto, Bezeichnung, Oeffentlich, "
                                       "AngelegtVonMNr) VALUES (95000, 'Ohne Schlüssel', 1, ?)"),
                        {Sitzung().MNr});
    sobaldOffen<TformKonto>([this](TformKonto* d) {
        // For an existing account, the key list is shown instead of the single key field.
        EXPECT_TRUE(d->gbTextschluessel->isVisible());
        EXPECT_FALSE(d->edTextschluessel->isVisible());
        EXPECT_EQ(d->tvTextschluessel->rowCount(), 0);
        d->btnOK->click();
        EXPECT_TRUE(d->isVisible());
        // OK is refused, the dialog stays open, and the key box is marked.
        EXPECT_FALSE(d->gbTextschluessel->styleSheet().isEmpty());

        // The key is written at once; the dialog's cancel then only closes.
        sobaldOffen<TformTextschluessel>([](TformTextschluessel* t) {
            // The key dialog opens with the account number and the account name filled in.
            EXPECT_EQ(t->edKonto->text(), QStringLiteral("95000"));
            EXPECT_EQ(t->edBuchungstextIndividuell->text(), QStringLiteral("Ohne Schlüssel"));
            t->edTSName->setText(QStringLiteral("OHNE"));
            t->btnOK->click();
            EXPECT_FALSE(t->isVisible()) << t->laTSAnlageFehler->text().toStdString();
            // Closes a dialog left open, so the test goes on instead of hanging.
            if (t->isVisible())
                t->reject();
        });
        d->btnTSHinzufuegen->click();
        ASSERT_EQ(d->tvTextschluessel->rowCount(), 1);
        EXPECT_EQ(d->tvTextschluessel->item(0, 0)->text(), QStringLiteral("OHNE"));
        // Once a key has been written, the cancel button reads Schließen.
        EXPECT_EQ(d->btnAbbrechen->text(), QStringLiteral("Schließen"));
        // The key is already in the archive before the account dialog's OK.
        EXPECT_TRUE(TextschluesselLesen(archiv(), QStringLiteral("OHNE")).has_value());
        d->btnOK->click();
        EXPECT_FALSE(d->isVisible());
        if (d->isVisible())
            d->reject();
    });
    // This KontoBearbeiten call opens the dialog handled above and returns true after its OK.
    EXPECT_TRUE(TformKonto(dm).KontoBearbeiten(KontoArt::Lieferant, 95000));

    sobaldOffen<TformKonto>([this](TformKonto* d) {
        // A fresh dialog, with nothing written yet, shows Abbrechen again.
        EXPECT_EQ(d->btnAbbrechen->text(), QStringLiteral("Abbrechen"));
        d->tvTextschluessel->selectRow(0);
        // Answers the deletion prompt with Yes.
        fragen.antworten = {Antwort::Ja};
        d->btnTSLoeschen->click();
        EXPECT_EQ(d->tvTextschluessel->rowCount(), 0);
        // Cancelling the account dialog does not undo the deletion, as the archive check after it
        // shows.
        d->btnAbbrechen->click();
    });
    TformKonto(dm).KontoBearbeiten(KontoArt::Lieferant, 95000);
    EXPECT_FALSE(TextschluesselLesen(archiv(), QStringLiteral("OHNE")).has_value());
}

TEST_F(TextschluesselImKonto, NeuerKostenlieferantOeffnetSeinenTextschluessel) {
    sobaldOffen<TformKonto>([](TformKonto* d) {
        // A new account shows no key list.
        EXPECT_FALSE(d->gbTextschluessel->isVisible());
        QTest::keyClicks(d->edBezeichnung, QStringLiteral("Stadtwerke"));
        QTest::keyClicks(d->edTextschluessel, QStringLiteral("STROM"));
        // Armed for the account dialog's OK, which opens the typed key STROM in edit mode with
        // only a closing button.
        sobaldOffen<TformTextschluessel>([](TformTextschluessel* t) {
            EXPECT_EQ(t->windowTitle(), QStringLiteral("Textschlüssel bearbeiten"));
            EXPECT_EQ(t->edTSName->text(), QStringLiteral("STROM"));
            EXPECT_EQ(t->btnOK->text(), QStringLiteral("Schließen"));
            EXPECT_FALSE(t->btnAbbrechen->isVisible());
            t->reject();
        });
        d->btnOK->click();
        if (d->isVisible())
            d->reject();
    });
    TformKonto dialog(dm);
    EXPECT_TRUE(dialog.NeuesKonto(0, KontoArt::LieferantKosten, QString()));
    // The new cost supplier got the number 89000.
    EXPECT_EQ(dialog.GespeichertKonto, 89000);
}

// The account's name proposed as the booking text is selected: typing replaces it.
TEST_F(TextschluesselImKonto, KontonameAlsTextWirdBeimTippenErsetzt) {
    archiv().ausfuehren(QStringLiteral("INSERT INTO Lieferanten (Konto, Bezeichnung, Oeffentlich, "
                                       "AngelegtVonMNr) VALUES (95001, 'Großhandel Süd', 1, ?)"),
                        {Sitzung().MNr});
    TformTextschluessel t(dm);
    sobaldOffen<TformTextschluessel>([](TformTextschluessel* d) {
        d->edKonto->setFocus();
        // Typing the account number fills in that account's name as the booking text.
        QTest::keyClicks(d->edKonto, QStringLiteral("95001"));
        EXPECT_EQ(d->edBuchungstextIndividuell->text(), QStringLiteral("Großhandel Süd"));
        d->edBuchungstextIndividuell->setFocus();
        // The proposed name is selected, so the first key typed replaces all of it.
        QTest::keyClicks(d->edBuchungstextIndividuell, QStringLiteral("Ware"));
        EXPECT_EQ(d->edBuchungstextIndividuell->text(), QStringLiteral("Ware"));
        d->reject();
    });
    t.NeuerTexschluessel(QString(), QString(), 0);
}

// The picker's placeholder goes in at the caret; a wholly selected text is kept before it.
TEST_F(TextschluesselImKonto, PlatzhalterAnDerEinfuegemarke) {
    TformTextschluessel t(dm);
    sobaldOffen<TformTextschluessel>([](TformTextschluessel* d) {
        // The placeholder button is enabled only while the individual booking text is chosen.
        EXPECT_EQ(d->btnPlatzhalter->isEnabled(), d->rbBuchungstextIndividuell->isChecked());
        d->rbBuchungstextIndividuell->setChecked(true);
        // Arms the picker handler and then clicks; zeile is the picker's top-level row.
        const auto waehlen = [d](int zeile) {
            sobaldOffen<TformPlatzhalter>([zeile](TformPlatzhalter* p) {
                p->lvPlatzhalter->setCurrentItem(p->lvPlatzhalter->topLevelItem(zeile));
                p->btnEinfuegen->click();
            });
            d->btnPlatzhalter->click();
        };
        d->edBuchungstextIndividuell->setText(QStringLiteral("Miete "));
        // With the whole text selected, the placeholder goes after the text instead of replacing
        // it.
        d->edBuchungstextIndividuell->selectAll();
        waehlen(4);
        // Row 4 of the picker inserts '%Monat2%'.
        EXPECT_EQ(d->edBuchungstextIndividuell->text(), QStringLiteral("Miete %Monat2%"));
        // With the caret at 0, the second insert lands in front of the text.
        d->edBuchungstextIndividuell->setCursorPosition(0);
        waehlen(4);
        EXPECT_EQ(d->edBuchungstextIndividuell->text(), QStringLiteral("%Monat2%Miete %Monat2%"));
        d->reject();
    });
    t.NeuerTexschluessel(QString(), QString(), 0);
}

} // namespace
