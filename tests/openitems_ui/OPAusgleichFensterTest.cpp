/*
 * UI tests for the open-item settlement dialog and the open-item list page. The fixture keeps the
 * dialog's registration alive for each test. Each test books a payment with speichern and drives
 * the dialog from a sobaldOffen callback that runs once the dialog appears. After the dialog
 * closes, the test checks balances, questions and table contents. The list page is also shown on
 * its own, to check its rows, its heading, its detail table and its print view.
 */
#include "../openitems/OPUmgebung.h"
#include "Fensterhilfen.h"
#include "OPListenModell.h"
#include "TformAuswahlRechNr.h"
#include "TformBerichtsvorschau.h"
#include "TformOPAusgleich.h"
#include "TfrmFastReportNavigator.h"
#include "TfrmZahlungsverkehrNeu.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

namespace {

class OPAusgleichFenster : public OPUmgebung {
protected:
    // Checks a row through the model's CheckStateRole on the Konto column rather than by a click,
    // so the list reacts as to any model change.
    static void abhaken(TfrmZahlungsverkehrNeu* l, int zeile) {
        l->Modell->setData(l->Modell->index(zeile, TfrmZahlungsverkehrNeu::Konto), Qt::Checked,
                           Qt::CheckStateRole);
    }
    // The cell editor the list opened.
    static QLineEdit* offenerEditor(TfrmZahlungsverkehrNeu* l) {
        // Looks only at the viewport's visible line edits and returns the first; nullptr means no
        // cell editor is open.
        for (QLineEdit* e : l->Raster->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                return e;
        return nullptr;
    }
    // Makes the cell current before opening its editor. An ASSERT failure here returns only from
    // this helper, not from the calling test.
    static void eintragen(TfrmZahlungsverkehrNeu* l, int zeile, int spalte, const QString& text) {
        l->Raster->setCurrentIndex(l->Modell->index(zeile, spalte));
        l->Raster->edit(l->Modell->index(zeile, spalte));
        QLineEdit* editor = offenerEditor(l);
        ASSERT_NE(editor, nullptr);
        // Selects the old value so the typed text replaces it; Return then commits the entry.
        editor->selectAll();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The list takes the value once the editor closes.
        QCoreApplication::processEvents();
    }

    // Parent for the registration. As it is declared first, it is destroyed after anmeldung.
    QWidget fenster;
    // Held for the whole test, so every speichern in it can open the settlement dialog.
    std::unique_ptr<OPAusgleichAbfrage::Anmeldung> anmeldung =
        TformOPAusgleich::Anmelden(dm, &fenster);
};

// The supplier's invoice with 2 % discount, paid from the bank: the dialog proposes the
// discount and the payment leaves the item settled.
TEST_F(OPAusgleichFenster, BankzahlungMitSkonto) {
    skontoRechnungBuchen();
    // Runs when the dialog opens during the speichern call below.
    sobaldOffen<TformOPAusgleich>([](TformOPAusgleich* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("OP-Ausgleich - L"));
        TfrmZahlungsverkehrNeu* l = d->Liste;
        ASSERT_EQ(l->Modell->rowCount(), 1);
        // With nothing checked, the rest equals the 980,00 payment; checking the row with its
        // 20,00 discount brings the rest to 0,00.
        EXPECT_EQ(l->Modell->index(0, TfrmZahlungsverkehrNeu::Skonto).data().toString(),
                  QStringLiteral("20,00"));
        EXPECT_EQ(l->laZahlbetragText->text(), QStringLiteral("Abbuchungsbetrag:"));
        EXPECT_EQ(l->laRest->text(), QStringLiteral("980,00"));
        // This first click with nothing checked raises the on-account question, answered Nein
        // below. The dialog therefore stays open for the check and the second click.
        QTest::mouseClick(d->btnAusgleichen, Qt::LeftButton);
        abhaken(l, 0);
        EXPECT_EQ(l->laRest->text(), QStringLiteral("0,00"));
        QTest::mouseClick(d->btnAusgleichen, Qt::LeftButton);
    });
    tBuchung b;
    // Nothing checked: the payment may go on account; declined, the dialog stays.
    fragen.antworten = {Antwort::Nein};
    ASSERT_TRUE(speichern(maske(2, "10", 1800, 90001, "980,00", "A"), b));
    // Only one question was asked, so the second click settled without asking.
    EXPECT_EQ(fragen.texte().size(), 1u);
    EXPECT_TRUE(fragen.letzterText().startsWith(
        QStringLiteral("Der Restzahlbetrag muss 0 ergeben!\r\rMöchten Sie die Zahlung ohne "
                       "Ausgleich als Akontozahlung buchen?")));
    EXPECT_EQ(saldo(90001, QStringLiteral("4711")), 0);
    // The booking leaves exactly three capture rows under its ID.
    EXPECT_EQ(
        zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE BuchungsID=?"), {b.BuchungsID}),
        3);
}

TEST_F(OPAusgleichFenster, AbbrechenSpeichertNichts) {
    op(90001, QStringLiteral("R1"), 10000);
    // Snapshot of every table, compared after the cancelled dialog.
    const QString vorher = tabelleninhalt();
    sobaldOffen<TformOPAusgleich>([](TformOPAusgleich* d) {
        abhaken(d->Liste, 0);
        // Cancelling after a row is checked makes speichern return false and must leave no trace.
        QTest::mouseClick(d->btnAbbrechen, Qt::LeftButton);
    });
    tBuchung b;
    EXPECT_FALSE(speichern(maske(2, "10", 1800, 90001, "100,00", "A"), b));
    EXPECT_EQ(tabelleninhalt(), vorher);
}

// Typing 25 into "offen" of a customer's item pays -25,00; too much is refused and the cell
// keeps its value. The rest of 95,00 of a 120,00 payment needs a number for the credit.
TEST_F(OPAusgleichFenster, KundeTeilzahlungUndUeberzahlung) {
    op(10001, QStringLiteral("K1"), -10000);
    op(10001, QStringLiteral("K2"), -5000);
    sobaldOffen<TformOPAusgleich>([this](TformOPAusgleich* d) {
        TfrmZahlungsverkehrNeu* l = d->Liste;
        ASSERT_EQ(l->Modell->rowCount(), 2);
        EXPECT_EQ(l->laZahlbetragText->text(), QStringLiteral("Überweisungsbetrag:"));
        abhaken(l, 0);
        // -100,01 is one cent more than the item's open -100,00; it is refused with a message and
        // the amount stays at -10000 cents.
        eintragen(l, 0, TfrmZahlungsverkehrNeu::Offen, QStringLiteral("-100,01"));
        EXPECT_EQ(fragen.letzterText(), QStringLiteral("Ungültiger Zahlbetrag!"));
        EXPECT_EQ(l->Eintraege()[0].Zahlbetrag.cent(), -10000);
        // The editor opens again only after pending events run; Escape closes it without a new
        // value.
        QCoreApplication::processEvents();
        ASSERT_NE(offenerEditor(l), nullptr) << "der Editor öffnet wieder";
        QTest::keyClick(offenerEditor(l), Qt::Key_Escape);
        // A plain 25 becomes -25,00 on this customer item. 120,00 minus 25,00 leaves 95,00, shown
        // as -95,00.
        eintragen(l, 0, TfrmZahlungsverkehrNeu::Offen, QStringLiteral("25"));
        EXPECT_EQ(l->Eintraege()[0].Zahlbetrag.cent(), -2500);
        EXPECT_EQ(l->Modell->index(0, TfrmZahlungsverkehrNeu::Offen).data().toString(),
                  QStringLiteral("-25,00"));
        EXPECT_EQ(l->laRest->text(), QStringLiteral("-95,00"));
        // Registered before the click on btnAusgleichen, because the rest of the payment brings up
        // the invoice-number dialog. An empty number is refused with a message; "UE-1" is taken.
        sobaldOffen<TformAuswahlRechNr>([this](TformAuswahlRechNr* a) {
            EXPECT_EQ(a->cbRechnungsnummer->count(), 1);
            a->cbRechnungsnummer->setEditText(QString());
            QTest::mouseClick(a->btnOK, Qt::LeftButton);
            EXPECT_EQ(fragen.letzterText(),
                      QStringLiteral("Bitte geben Sie eine Rechnungsnummer ein!"));
            a->cbRechnungsnummer->setEditText(QStringLiteral("UE-1"));
            QTest::mouseClick(a->btnOK, Qt::LeftButton);
        });
        QTest::mouseClick(d->btnAusgleichen, Qt::LeftButton);
    });
    tBuchung b;
    ASSERT_TRUE(speichern(maske(1, "10", 1600, 10001, "120,00", "E"), b));
    // -10000 + 2500 = -7500 on K1, K2 stays untouched, and the 95,00 rest becomes a new item UE-1
    // of 9500.
    EXPECT_EQ(saldo(10001, QStringLiteral("K1")), -7500);
    EXPECT_EQ(saldo(10001, QStringLiteral("K2")), -5000);
    EXPECT_EQ(saldo(10001, QStringLiteral("UE-1")), 9500);
}

// A checked row shows its info panel: its discount and amount open for entry, and a rest
// the discount can take once the payment falls short.
TEST_F(OPAusgleichFenster, InfoPanelDerAbgehaktenZeile) {
    op(90001, QStringLiteral("R1"), 10000);
    op(90001, QStringLiteral("R2"), 50000);
    sobaldOffen<TformOPAusgleich>([](TformOPAusgleich* d) {
        TfrmZahlungsverkehrNeu* l = d->Liste;
        ASSERT_EQ(l->Modell->rowCount(), 2);
        // Row 0 is made current while still unchecked, so the panel stays hidden until the check.
        l->Raster->setCurrentIndex(l->Modell->index(0, 0));
        EXPECT_TRUE(l->Info->isHidden());
        abhaken(l, 0);
        ASSERT_FALSE(l->Info->isHidden());
        EXPECT_EQ(l->laInfo->text(), QStringLiteral("L (RN: R1)"));
        // With only R1 checked, 590,00 - 100,00 leaves 490,00, which is no shortfall, so the
        // button stays off. With R2 checked too, 590,00 - 600,00 = -10,00, and the button turns
        // those 10,00 into R2's discount.
        EXPECT_FALSE(l->btnRestbetragIstSkonto->isEnabled());
        abhaken(l, 1);
        l->Raster->setCurrentIndex(l->Modell->index(1, 0));
        EXPECT_EQ(l->laInfo->text(), QStringLiteral("L (RN: R2)"));
        EXPECT_EQ(l->laRest->text(), QStringLiteral("-10,00"));
        ASSERT_TRUE(l->btnRestbetragIstSkonto->isEnabled());
        QTest::mouseClick(l->btnRestbetragIstSkonto, Qt::LeftButton);
        EXPECT_EQ(l->Eintraege()[1].Skonto.cent(), 1000);
        EXPECT_EQ(l->laRest->text(), QStringLiteral("0,00"));
        // Each button must open an editor in its own column; Escape discards it so no value
        // changes.
        for (auto [knopf, spalte] : {std::pair{l->btnSkontoeingabe, TfrmZahlungsverkehrNeu::Skonto},
                                     std::pair{l->btnTeilzahlung, TfrmZahlungsverkehrNeu::Offen}}) {
            QTest::mouseClick(knopf, Qt::LeftButton);
            ASSERT_NE(offenerEditor(l), nullptr);
            EXPECT_EQ(l->Raster->currentIndex().column(), spalte);
            QTest::keyClick(offenerEditor(l), Qt::Key_Escape);
        }
        l->Modell->setData(l->Modell->index(1, TfrmZahlungsverkehrNeu::Konto), Qt::Unchecked,
                           Qt::CheckStateRole);
        EXPECT_TRUE(l->Info->isHidden());
        // Cancelled, so the speichern call below returns false.
        QTest::mouseClick(d->btnAbbrechen, Qt::LeftButton);
    });
    tBuchung b;
    EXPECT_FALSE(speichern(maske(2, "10", 1800, 90001, "590,00", "A"), b));
}

// The suppliers' list shows every open item with its detail rows and its print view.
TEST_F(OPAusgleichFenster, ListeMitEinzelpostenUndDruckansicht) {
    // The booking gives R1 the receipt number B-7 through the op's last argument. R2 has no
    // booking, so its receipt cell stays empty.
    const qint64 rechnung = buchung(5400, 90001, QStringLiteral("2024-03-01"));
    daten().ausfuehren(QStringLiteral("UPDATE Erfassungen SET Belegnummer='B-7' WHERE ID=?"),
                       {rechnung});
    op(90001, QStringLiteral("R1"), 10000, 0, "2024-03-01", 0, 0, rechnung);
    op(90002, QStringLiteral("R2"), -3000);
    op(10001, QStringLiteral("K1"), -5000);
    TfrmZahlungsverkehrNeu seite(dm, ZVModus::OPListeLieferanten);
    seite.show();
    // The customer item K1 is not in the suppliers' list; 100,00 - 30,00 gives the 70,00 total.
    ASSERT_EQ(seite.Modell->rowCount(), 2);
    EXPECT_EQ(seite.laUeberschrift->text(), QStringLiteral("OP-Liste (Lieferanten)"));
    EXPECT_EQ(seite.laZahlbetrag->text(), QStringLiteral("70,00"));
    EXPECT_FALSE(seite.Modell->index(0, TfrmZahlungsverkehrNeu::Offen).flags() &
                 Qt::ItemIsEditable);
    EXPECT_EQ(seite.Modell->index(0, TfrmZahlungsverkehrNeu::Belegnummer).data().toString(),
              QStringLiteral("B-7"));
    EXPECT_EQ(seite.Modell->index(1, TfrmZahlungsverkehrNeu::Belegnummer).data().toString(),
              QString());
    // Making R2 current fills the detail table with its single row.
    seite.Raster->setCurrentIndex(seite.Modell->index(1, 0));
    ASSERT_EQ(seite.Einzelposten->rowCount(), 1);
    EXPECT_EQ(seite.Einzelposten->item(0, 9)->text(), QStringLiteral("manuell angelegt"));
    // Typing a customer account moves the account box to index 1, and showing it is refused with a
    // message.
    QTest::keyClicks(seite.edKonto, QStringLiteral("10001"));
    EXPECT_EQ(seite.cbKonten->currentIndex(), 1);
    QTest::mouseClick(seite.btnAnzeigen, Qt::LeftButton);
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Wählen Sie bitte ein Personenkonto aus!"));
    seite.edKonto->setText(QStringLiteral("90002"));
    QTest::mouseClick(seite.btnAnzeigen, Qt::LeftButton);
    ASSERT_EQ(seite.Modell->rowCount(), 1);
    // A single account prints the detailed list: the invoice's group and its row.
    sobaldOffen<TformBerichtsvorschau>([](TformBerichtsvorschau* d) {
        const tBericht* b = d->Navigator->Bericht();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->Rahmen.Berichtsname, QStringLiteral("OP-Liste (Lieferanten)"));
        EXPECT_TRUE(BerichtAlsText(*b).contains(QStringLiteral("Rechnungsnummer: R2")));
        d->reject();
    });
    // Opens the preview handled by the callback above, which checks the report and rejects it.
    QTest::mouseClick(seite.btnDruckansicht, Qt::LeftButton);
}

// The list of a central settler also holds its partners' items and its heading says so; a
// partner's own list holds only its own.
TEST_F(OPAusgleichFenster, ListeDesZentralregulierersNenntSeinePartner) {
    // Account 90001 is the main settler, with rows for partner 0 and for partner 90002.
    daten().ausfuehren(QStringLiteral("INSERT INTO Zentralregulierer (KHaupt, KPartner) VALUES "
                                      "(90001, 0), (90001, 90002)"));
    op(90001, QStringLiteral("R1"), 10000);
    op(90002, QStringLiteral("R2"), 3000);
    TfrmZahlungsverkehrNeu seite(dm, ZVModus::OPListeLieferanten);
    seite.show();
    const std::pair<const char*, const char*> faelle[] = {
        {"90001", "OP-Liste (Lieferanten): Konto 90001 mit seinem Zentralregulierungspartner "
                  "90002"},
        {"90002", "OP-Liste (Lieferanten)"}};
    for (const auto& [konto, ueberschrift] : faelle) {
        seite.edKonto->clear();
        QTest::keyClicks(seite.edKonto, QString::fromLatin1(konto));
        QTest::mouseClick(seite.btnAnzeigen, Qt::LeftButton);
        EXPECT_EQ(seite.laUeberschrift->text(), QString::fromUtf8(ueberschrift)) << konto;
    }
    // Shown again for 90001, the list holds its own R1 and its partner's R2.
    seite.edKonto->clear();
    QTest::keyClicks(seite.edKonto, QStringLiteral("90001"));
    QTest::mouseClick(seite.btnAnzeigen, Qt::LeftButton);
    EXPECT_EQ(seite.Modell->rowCount(), 2);
}

// The detail list shows its captions whole before an item is chosen; the settlement dialog is
// as wide as its list's columns, up to "Summe", as far as the screen allows.
TEST_F(OPAusgleichFenster, UeberschriftenUndSummeUngeschnitten) {
    // The long invoice number and large amount widen their columns.
    op(90001, QStringLiteral("RECHNUNG-2026-000815"), 238000);
    TfrmZahlungsverkehrNeu seite(dm, ZVModus::OPListeLieferanten);
    seite.show();
    QHeaderView* einzeln = seite.Einzelposten->horizontalHeader();
    // No caption of the detail table may be narrower than its size hint.
    for (int spalte = 0; spalte < einzeln->count(); ++spalte)
        EXPECT_GE(einzeln->sectionSize(spalte), einzeln->sectionSizeHint(spalte)) << spalte;

    sobaldOffen<TformOPAusgleich>([](TformOPAusgleich* d) {
        const QTableView* raster = d->Liste->Raster;
        const int summe = TfrmZahlungsverkehrNeu::Summe;
        const int rechts = raster->horizontalHeader()->sectionPosition(summe) +
                           raster->horizontalHeader()->sectionSize(summe);
        const int schirm = QGuiApplication::primaryScreen()->availableGeometry().width();
        // Passes if Summe's right edge fits in the viewport, or if the dialog has already grown to
        // the screen's width.
        EXPECT_TRUE(rechts <= raster->viewport()->width() || d->width() >= schirm)
            << rechts << " " << raster->viewport()->width() << " " << d->width();
        d->reject();
    });
    tBuchung b;
    // The callback rejects the dialog, so nothing is saved.
    EXPECT_FALSE(speichern(maske(2, "10", 1800, 90001, "2.380,00", "A"), b));
}

// The payment's text names R2 and the payment is its amount: the dialog opens with R2 checked
// and nothing left to settle.
TEST_F(OPAusgleichFenster, GenannteRechnungIstAbgehakt) {
    // R1 and R2 are both 100,00, so only the booking text can pick R2; R3 is 200,00.
    op(90001, QStringLiteral("R1"), 10000);
    op(90001, QStringLiteral("R2"), 10000);
    op(90001, QStringLiteral("R3"), 20000);
    sobaldOffen<TformOPAusgleich>([](TformOPAusgleich* d) {
        TfrmZahlungsverkehrNeu* l = d->Liste;
        ASSERT_EQ(l->Modell->rowCount(), 3);
        for (const tZVListeEintrag& e : l->Eintraege())
            EXPECT_EQ(e.Haken, e.Rechnungsnummer == u"R2") << e.Rechnungsnummer.toStdString();
        EXPECT_EQ(l->laRest->text(), QStringLiteral("0,00"));
        QTest::mouseClick(d->btnAusgleichen, Qt::LeftButton);
    });
    tBuchung b;
    ASSERT_TRUE(speichern(
        maske(2, "10", 1800, 90001, "100,00", "A", {}, QStringLiteral("Rechnung R2 vom 01.03.")),
        b));
    EXPECT_EQ(saldo(90001, QStringLiteral("R1")), 10000);
    EXPECT_EQ(saldo(90001, QStringLiteral("R2")), 0);
    // No question or message came up, so settling R2 needed no confirmation.
    EXPECT_TRUE(fragen.meldungen.empty()) << fragen.letzterText().toStdString();
}

} // namespace
