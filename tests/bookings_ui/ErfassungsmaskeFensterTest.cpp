/*
 * GoogleTest cases that drive the booking entry frame `f` the way a user would: by key presses,
 * mouse clicks and dialog callbacks. Each test then checks the widgets, the mask's `Maske.Z` state
 * and the stored rows. Each case starts from the fixture's opened frame and data; several first
 * write rows straight into `archiv()` or `daten()` and call `BereichOeffnen` again so the frame
 * reloads them. Modal dialogs are answered by a callback registered with `sobaldOffen` before the
 * action that opens them, and queued answers in `fragen` reply to yes/no questions. The cash
 * balance label `Saldo[2]` is read by its last characters after each save to follow the running
 * total.
 */
#include "Benutzerrechte.h"
#include "Buchungsbereiche.h"
#include "Erfassungsfenster.h"
#include "ErfassungslistenModell.h"
#include "Erfassungsverlauf.h"
#include "Fensterhilfen.h"
#include "OffenePosten.h"
#include "Optionen.h"
#include "Textschluessel.h"
#include "TformErfassungLoeschen.h"
#include "TformKonto.h"
#include "TformKontoauswahl.h"
#include "TframeArbeitsmonat.h"
#include "TframeAufteilung.h"
#include "TframeErfassungsmaske.h"
#include "TframeZVDaten.h"
#include "TfrmErfassungen.h"
#include "TfrmErfassungsliste.h"
#include "TfrmPersonenkonten.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QStyle>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeView>

namespace {

// The default area hides the payment-terms page; area 3 shows it, as `ZVDatenImWareneingang`
// checks.
TEST_F(Erfassungsfenster, KassenbuchNurMitDerTastatur) {
    EXPECT_EQ(fokus(), f->Zelle[Spalte::TS]);
    EXPECT_FALSE(f->pcErfassung->isTabVisible(f->pcErfassung->indexOf(f->tabZVDaten)));
    // Receipt: date, no key, counter account, amount, side, text, F9.
    QTest::keyClick(fokus(), Qt::Key_Backtab);
    EXPECT_EQ(fokus(), f->Zelle[Spalte::Datum]);
    tippen("5");
    taste(Qt::Key_Return, 2);
    // Typing only the day "5" and confirming completes it to 05.03.2024, the month and year coming
    // from the working month.
    EXPECT_EQ(f->Zelle[Spalte::Datum]->text(), QStringLiteral("05.03.2024"));
    EXPECT_EQ(fokus(), f->Zelle[Spalte::GKonto]);
    tippen("1600");
    taste(Qt::Key_Return);
    // The test expects 1600 to be refused as counter account: focus stays put, so the field is
    // selected and overwritten with 6300.
    EXPECT_EQ(fokus(), f->Zelle[Spalte::GKonto]);
    f->Zelle[Spalte::GKonto]->selectAll();
    tippen("6300");
    taste(Qt::Key_Return);
    EXPECT_EQ(fokus(), f->Zelle[Spalte::Betrag]);
    tippen("-2500");
    // The test expects the leading minus to move the date back one day, from 05.03 to 04.03, while
    // the digits still form the amount, which reads 25,00 after Enter.
    EXPECT_EQ(f->Zelle[Spalte::Datum]->text(), QStringLiteral("04.03.2024"));
    taste(Qt::Key_Return);
    EXPECT_EQ(f->Zelle[Spalte::Betrag]->text(), QStringLiteral("25,00"));
    // "E" sets the side of the receipt, and three more Enters carry the cursor from the side over
    // the columns between it and the text field.
    tippen("E");
    taste(Qt::Key_Return, 3);
    EXPECT_EQ(fokus(), f->Zelle[Spalte::Text]);
    f->Zelle[Spalte::Text]->selectAll();
    tippen("Verkauf");
    taste(Qt::Key_F9);
    // The amount is stored in cents, 25,00 as 2500, and the date in ISO form.
    EXPECT_EQ(
        anzahl("Betrag=2500 AND Buchungsseite='E' AND GKonto=6300 AND "
               "Belegdatum='2024-03-04' AND Belegnummer='23_03_1' AND Buchungstext='Verkauf'"),
        1);
    // The balance goes from 100,00 to 125,00 after the receipt of 25,00; only the tail of the
    // label is compared, leaving out anything before the figure.
    EXPECT_EQ(f->Saldo[2]->text().right(6), QStringLiteral("125,00"));
    EXPECT_EQ(fokus(), f->Zelle[Spalte::TS]);
    // After a save the cursor goes back to the key field and the running number moves on to 2.
    EXPECT_EQ(f->Zelle[Spalte::Nummer]->text(), QStringLiteral("2"));

    // Payment with a text key: the list follows the typing, Enter takes the key over.
    tippen("bu");
    // "bu" already selects the first row of the key list, and Enter takes that key over.
    EXPECT_EQ(f->TSListe->currentRow(), 0);
    taste(Qt::Key_Return);
    EXPECT_EQ(fokus(), f->Zelle[Spalte::Betrag]);
    EXPECT_EQ(f->Zelle[Spalte::Text]->text(), QStringLiteral("Bürobedarf"));
    // A key that brings its own counter account locks the counter account field.
    EXPECT_TRUE(f->Zelle[Spalte::GKonto]->isReadOnly());
    taste(Qt::Key_F9);
    EXPECT_EQ(anzahl("TSName='BUERO' AND Betrag=1190 AND Buchungsseite='A' AND GKonto=6310"), 1);
    // The 11,90 payment lowers the balance from 125,00 to 113,10.
    EXPECT_EQ(f->Saldo[2]->text().right(6), QStringLiteral("113,10"));

    // A split: 40,00 against 6300, F5, 15,00 on 6310 in the list, F9.
    taste(Qt::Key_Tab);
    EXPECT_EQ(fokus(), f->Zelle[Spalte::GKonto]);
    tippen("6300");
    taste(Qt::Key_Return);
    tippen("4000");
    // F5 opens the split. The typed counter account 6300 with the full 40,00 becomes the first
    // split row, and the line's counter account shows 1490.
    taste(Qt::Key_F5);
    EXPECT_EQ(fokus(), f->tabAufteilung->AufteilungsListe);
    EXPECT_EQ(f->Zelle[Spalte::GKonto]->text(), QStringLiteral("1490"));
    EXPECT_EQ(f->tabAufteilung->AufteilungsListe->item(0, 1)->text(), QStringLiteral("40,00"));
    // The second, empty row's account cell is made current, so Insert there opens the account
    // picker for it.
    f->tabAufteilung->AufteilungsListe->setCurrentCell(1, 0);
    // The callback is registered before Insert because the picker runs modally and the key press
    // only returns once it is closed. It picks the exact 6310 row in the current tab.
    sobaldOffen<TformKontoauswahl>([](TformKontoauswahl* d) {
        auto* liste = d->tabs->currentWidget()->findChild<QTableWidget*>();
        ASSERT_NE(liste, nullptr);
        const auto treffer = liste->findItems(QStringLiteral("6310"), Qt::MatchExactly);
        ASSERT_EQ(treffer.size(), 1);
        liste->selectRow(treffer.first()->row());
        d->btnUebernehmen->click();
    });
    QTest::keyClick(f->tabAufteilung->AufteilungsListe, Qt::Key_Insert);
    // The test platform does not hand the activation back after the modal picker.
    QApplication::setActiveWindow(f.get());
    EXPECT_EQ(f->tabAufteilung->AufteilungsListe->item(1, 0)->text(), QStringLiteral("6310"));
    // The choice reaches both the table cell and the mask's split data.
    EXPECT_EQ(f->Maske.Z.Aufteilung[1].Konto, QStringLiteral("6310"));
    // Typed into the cell and confirmed with Enter, the amount is taken as with Tab.
    f->tabAufteilung->AufteilungsListe->setCurrentCell(1, 1);
    // The amount is typed character by character into the cell's editor with the decimal comma.
    for (const char* zeichen : {"1", "5", ",", "0", "0"})
        tippen(zeichen);
    taste(Qt::Key_Return);
    // Confirming 15,00 in row 1 lowers row 0 from 40,00 to 25,00, so the rows keep adding up to
    // the 40,00 of the line.
    EXPECT_EQ(f->Maske.Z.Aufteilung[1].Betrag, QStringLiteral("15,00"));
    EXPECT_EQ(f->tabAufteilung->AufteilungsListe->item(1, 1)->text(), QStringLiteral("15,00"));
    EXPECT_EQ(f->tabAufteilung->AufteilungsListe->item(0, 1)->text(), QStringLiteral("25,00"));
    // A second Enter must leave the 15,00 as it is, neither taking it again nor changing the other
    // row.
    taste(Qt::Key_Return);
    EXPECT_EQ(f->tabAufteilung->AufteilungsListe->item(1, 1)->text(), QStringLiteral("15,00"));
    // F5 again closes the split and puts the cursor on the number column.
    taste(Qt::Key_F5);
    EXPECT_EQ(fokus(), f->Zelle[Spalte::Nummer]);
    taste(Qt::Key_F9);
    // The split is stored as one main row on 1490 with the full amount and one non-main row per
    // split line: 25,00 on 6300 and 15,00 on 6310.
    EXPECT_EQ(anzahl("Hauptbuchung=1 AND GKonto=1490 AND Betrag=4000"), 1);
    EXPECT_EQ(anzahl("Hauptbuchung=0 AND GKonto=6300 AND Betrag=2500"), 1);
    EXPECT_EQ(anzahl("Hauptbuchung=0 AND GKonto=6310 AND Betrag=1500"), 1);
    // The balance drops by the 40,00 of the main row, from 113,10 to 73,10.
    EXPECT_EQ(f->Saldo[2]->text().right(5), QStringLiteral("73,10"));
}

// Every field of the booking line shows its whole value: the key field fits the widest key of
// the list, a long typed value widens its field.
TEST_F(Erfassungsfenster, FelderZeigenIhrenGanzenWert) {
    // A key whose name, GELDTRANSIT, is wider than the usual ones; the area is reopened so the key
    // list and the field width are rebuilt with it.
    tTextschluessel ts;
    ts.TSName = QStringLiteral("GELDTRANSIT");
    ts.Buchungstext = QStringLiteral("Geldtransit zur Bank");
    ts.Buchungsseite = QStringLiteral("A");
    ts.Steuer = QStringLiteral("0");
    ts.Konto = 1490;
    ASSERT_TRUE(TextschluesselSpeichern(archiv(), inst.mnr(), ts, false));
    f->BereichOeffnen(1);
    // True when the text's pixel width fits inside the field, less the style's frame on both sides
    // and 4 pixels of inner margin.
    const auto passt = [](const QLineEdit* feld, const QString& text) {
        const int rahmen = feld->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, feld);
        return feld->fontMetrics().horizontalAdvance(text) <= feld->width() - 2 * rahmen - 4;
    };
    // On failure the field's actual width is printed for diagnosis.
    EXPECT_TRUE(passt(f->Zelle[Spalte::TS], QStringLiteral("GELDTRANSIT")))
        << f->Zelle[Spalte::TS]->width();
    // A value that matches no key must widen the key field while it is typed.
    const QString lang = QStringLiteral("XYZLANGERNAMEOHNESCHLUESSEL");
    QLineEdit* text = f->Zelle[Spalte::TS];
    text->setFocus();
    QTest::keyClicks(text, lang);
    EXPECT_TRUE(passt(text, lang)) << text->width();
}

// The date is written into the mask's columns directly rather than typed, so the test starts on a
// dated line.
TEST_F(Erfassungsfenster, FehlerImLabelUndF3Klaeren) {
    f->Maske.Z.Spalten[Spalte::Datum] = QStringLiteral("05.03.2024");
    taste(Qt::Key_Tab);
    tippen("6300");
    taste(Qt::Key_Return);
    tippen("100");
    taste(Qt::Key_Return, 4);
    EXPECT_EQ(fokus(), f->Zelle[Spalte::Text]);
    f->Zelle[Spalte::Text]->selectAll();
    taste(Qt::Key_Backspace);
    // F3 checks the "Erfassung klären" action. Even so, F9 on a line with an empty text is refused
    // with the message in the label, and the cursor goes to the text field.
    taste(Qt::Key_F3);
    EXPECT_TRUE(f->acErfassungKlaeren->isChecked());
    taste(Qt::Key_F9);
    EXPECT_EQ(f->BuchungFehlerLabel->text(),
              QStringLiteral("Geben Sie bitte einen Buchungstext ein!"));
    EXPECT_EQ(fokus(), f->Zelle[Spalte::Text]);
    // The test expects F2 to clear the line: the clarify mark, the error label and the counter
    // account field are all emptied.
    taste(Qt::Key_F2);
    EXPECT_FALSE(f->acErfassungKlaeren->isChecked());
    EXPECT_TRUE(f->BuchungFehlerLabel->text().isEmpty());
    EXPECT_EQ(f->Zelle[Spalte::GKonto]->text(), QString());
}

TEST_F(Erfassungsfenster, ZVDatenImWareneingang) {
    // Area 3 shows the payment page, which area 1 hides.
    f->BereichOeffnen(3);
    EXPECT_TRUE(f->pcErfassung->isTabVisible(f->pcErfassung->indexOf(f->tabZVDaten)));
    // The amount is written into the mask's columns, not typed.
    f->Maske.Z.Spalten[Spalte::Betrag] = QStringLiteral("100,00");
    f->tabZVDaten->edSkontoSatz->setText(QStringLiteral("2"));
    // `setText` does not emit `editingFinished`, so the signal is emitted by hand to run the rate
    // handler. A 2 % discount on 100,00 gives 98,00 to pay, and the rate is shown formatted as
    // "2,00 %".
    Q_EMIT f->tabZVDaten->edSkontoSatz->editingFinished();
    EXPECT_EQ(f->tabZVDaten->laZahlbetrag->text(), QStringLiteral("Zahlbetrag: 98,00"));
    EXPECT_EQ(f->tabZVDaten->edSkontoSatz->text(), QStringLiteral("2,00 %"));
}

// The supplier's note pops up once when its text key is taken: on the payment page, which comes
// forward, while the cursor stays in the booking line.
TEST_F(Erfassungsfenster, ZusatztextDesGegenkontos) {
    // The note and its popup flag are set on supplier 90001 in the archive before the key pointing
    // at that account is created.
    archiv().ausfuehren(QStringLiteral("UPDATE Lieferanten SET ZusatztextPopup=1, "
                                       "Zusatztext='Nur per Lastschrift!' WHERE Konto=90001"));
    tTextschluessel ts;
    ts.TSName = QStringLiteral("LIEF");
    ts.Buchungstext = QStringLiteral("Ware");
    ts.Buchungsseite = QStringLiteral("A");
    ts.Steuer = QStringLiteral("0");
    ts.Konto = 90001;
    ASSERT_TRUE(TextschluesselSpeichern(archiv(), inst.mnr(), ts, false));
    f->BereichOeffnen(3);
    // Before the key is taken over the note field is hidden on the payment page.
    EXPECT_FALSE(f->tabZVDaten->memZusatztext->isVisibleTo(f->tabZVDaten));
    tippen("LIEF");
    taste(Qt::Key_Return);
    EXPECT_TRUE(f->tabZVDaten->memZusatztext->isVisibleTo(f->tabZVDaten));
    EXPECT_EQ(f->tabZVDaten->memZusatztext->toPlainText(), QStringLiteral("Nur per Lastschrift!"));
    EXPECT_EQ(f->pcErfassung->currentWidget(), f->tabZVDaten);
    // The focused widget still belongs to the booking line, so the note does not take the cursor
    // away.
    EXPECT_EQ(fokus()->parentWidget(), f->BuchungsZeile);
}

// A supplier invoice typed with its payment terms: the due date typed on the payment page
// sets the net days, a date before the valuta date is refused, and the open item carries them.
TEST_F(Erfassungsfenster, LieferantenrechnungMitFaelligkeit) {
    // Payment terms for 90001 are stored directly: open items on, 30 net days, 10 discount days at
    // 2 % and a customer number. No IBAN is stored, which the page shows as "-".
    archiv().ausfuehren(QStringLiteral("INSERT INTO KontoZVDaten (MNr, Konto, Bankeinzug, OPOS, "
                                       "NettoTage, SkontoTage, SkontoSatz, Kundennummer) VALUES "
                                       "(?, 90001, 0, 1, 30, 10, 2, 'K-77')"),
                        {inst.mnr()});
    f->BereichOeffnen(3);
    taste(Qt::Key_Tab);
    EXPECT_EQ(fokus(), f->Zelle[Spalte::GKonto]);
    // Supplier 90001 as counter account with 119,00 as the amount, in cents as typed.
    tippen("90001");
    taste(Qt::Key_Return);
    tippen("11900");
    taste(Qt::Key_Return);
    EXPECT_EQ(f->tabZVDaten->laKundennummer->text(), QStringLiteral("K-77"));
    EXPECT_EQ(f->tabZVDaten->laIBAN->text(), QStringLiteral("-"));
    EXPECT_TRUE(f->tabZVDaten->cbBankeinzug->isVisibleTo(f->tabZVDaten));
    // With the document date 01.03.2024, 10 discount days give 11.03 and 30 net days give 31.03. A
    // 2 % discount on 119,00 leaves 116,62.
    EXPECT_EQ(f->tabZVDaten->edSkontoDatum->text(), QStringLiteral("11.03.2024"));
    EXPECT_EQ(f->tabZVDaten->edFaelligkeitsDatum->text(), QStringLiteral("31.03.2024"));
    EXPECT_EQ(f->tabZVDaten->laZahlbetrag->text(), QStringLiteral("Zahlbetrag: 116,62"));

    // F9 without an invoice number brings the payment page forward with the cursor in it.
    taste(Qt::Key_F9);
    EXPECT_EQ(f->BuchungFehlerLabel->text(), QStringLiteral("Rechnungsnummer fehlt!"));
    EXPECT_EQ(f->pcErfassung->currentWidget(), f->tabZVDaten);
    EXPECT_EQ(fokus(), f->tabZVDaten->edRechNr);
    // Enter walks from the invoice number through the valuta days and valuta date to the discount
    // date.
    tippen("R-4711");
    taste(Qt::Key_Return);
    EXPECT_EQ(fokus(), f->tabZVDaten->edValutaTage);
    taste(Qt::Key_Return);
    EXPECT_EQ(fokus(), f->tabZVDaten->edValutaDatum);
    taste(Qt::Key_Return);
    EXPECT_EQ(fokus(), f->tabZVDaten->edSkontoDatum);
    f->tabZVDaten->edFaelligkeitsDatum->setFocus();
    f->tabZVDaten->edFaelligkeitsDatum->selectAll();
    // The test expects a due date before the valuta date to be refused: the cursor stays in the
    // field and the mask's net days read 0.
    tippen("15.02.2024");
    taste(Qt::Key_Return);
    EXPECT_EQ(fokus(), f->tabZVDaten->edFaelligkeitsDatum);
    EXPECT_EQ(f->Maske.Z.Nettotage, 0);
    f->tabZVDaten->edFaelligkeitsDatum->selectAll();
    // 15.04.2024 is 45 days after 01.03.2024 (30 to 31.03 plus 15), so the net days become 45 and
    // Enter returns to the booking line.
    tippen("15.04.2024");
    taste(Qt::Key_Return);
    EXPECT_EQ(fokus(), f->Zelle[Spalte::Nummer]);
    EXPECT_EQ(f->tabZVDaten->edNettoTage->text(), QStringLiteral("45"));
    taste(Qt::Key_F9);
    EXPECT_TRUE(f->BuchungFehlerLabel->text().isEmpty())
        << f->BuchungFehlerLabel->text().toStdString();
    // The open item is stored with the invoice number, the document date and the terms, including
    // the 45 net days computed from the due date.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM OffenePosten WHERE Konto=90001 AND "
                                  "Rechnungsnummer='R-4711' AND Belegdatum='2024-03-01' AND "
                                  "NettoTage=45 AND SkontoTage=10 AND SkontoSatz=2")),
              1);

    // Instalments replace the discount and net terms; without an amount there is nothing to
    // split.
    f->tabZVDaten->btnFaelligkeitAufteilen->click();
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Der Rechnungsbetrag ist ungültig!"));
    // While this object lives, its lambda answers the instalment dialog. For 100,00 it returns
    // 50,00 on the first date and 50,00 thirty days later.
    auto aufteilung = std::make_unique<FaelligkeitsAbfrage::Anmeldung>([](Betrag betrag,
                                                                          const QDate& erste) {
        return std::optional<std::vector<tFaelligkeitsteil>>(
            {{erste, betrag - Betrag::ausCent(5000)}, {erste.addDays(30), Betrag::ausCent(5000)}});
    });
    f->Maske.Z.Spalten[Spalte::Betrag] = QStringLiteral("100,00");
    f->tabZVDaten->btnFaelligkeitAufteilen->click();
    ASSERT_TRUE(f->Maske.Z.Faelligkeitsaufteilung.has_value());
    EXPECT_EQ(f->Maske.Z.Faelligkeitsaufteilung->size(), 2u);
    // Instalments disable the discount rate and the due date fields.
    EXPECT_FALSE(f->tabZVDaten->edSkontoSatz->isEnabled());
    EXPECT_FALSE(f->tabZVDaten->edFaelligkeitsDatum->isEnabled());

    // Cancelling keeps the instalments; removing them brings the terms back.
    aufteilung.reset();
    aufteilung = std::make_unique<FaelligkeitsAbfrage::Anmeldung>(
        [](Betrag, const QDate&) -> std::optional<std::vector<tFaelligkeitsteil>> {
            // `nullopt` stands for a cancelled dialog, after which the two instalments must
            // remain.
            return std::nullopt;
        });
    f->tabZVDaten->btnFaelligkeitAufteilen->click();
    ASSERT_TRUE(f->Maske.Z.Faelligkeitsaufteilung.has_value());
    EXPECT_EQ(f->Maske.Z.Faelligkeitsaufteilung->size(), 2u);
    EXPECT_FALSE(f->tabZVDaten->edSkontoSatz->isEnabled());
    aufteilung.reset();
    aufteilung = std::make_unique<FaelligkeitsAbfrage::Anmeldung>([](Betrag, const QDate&) {
        // An empty list, unlike `nullopt`, removes the instalments and enables the terms fields
        // again.
        return std::optional<std::vector<tFaelligkeitsteil>>(std::vector<tFaelligkeitsteil>{});
    });
    f->tabZVDaten->btnFaelligkeitAufteilen->click();
    EXPECT_FALSE(f->Maske.Z.Faelligkeitsaufteilung.has_value());
    EXPECT_TRUE(f->tabZVDaten->edSkontoSatz->isEnabled());
    EXPECT_TRUE(f->tabZVDaten->edFaelligkeitsDatum->isEnabled());
}

} // namespace

// Enter in the text field refuses a supplier invoice without number like F9 does: the payment
// page comes forward with the cursor in the field at fault. Typing on in the line afterwards
// stays in the line.
TEST_F(Erfassungsfenster, EnterZeigtDasFeldDesFehlers) {
    // The same terms as in the invoice test, but without a customer number.
    archiv().ausfuehren(QStringLiteral("INSERT INTO KontoZVDaten (MNr, Konto, Bankeinzug, OPOS, "
                                       "NettoTage, SkontoTage, SkontoSatz) VALUES (?, 90001, 0, "
                                       "1, 30, 10, 2)"),
                        {inst.mnr()});
    f->BereichOeffnen(3);
    taste(Qt::Key_Tab);
    tippen("90001");
    taste(Qt::Key_Return);
    tippen("11900");
    // Enter is pressed until the text field has focus. The bound of `Spalte::Anzahl` presses stops
    // the loop if the field is never reached, and the `ASSERT` below then fails.
    for (int i = 0; i < Spalte::Anzahl && fokus() != f->Zelle[Spalte::Text]; ++i)
        taste(Qt::Key_Return);
    ASSERT_EQ(fokus(), f->Zelle[Spalte::Text]);
    // Another page is put in front first, so the check below shows that the error brings the
    // payment page forward.
    f->pcErfassung->setCurrentWidget(f->tabInfo);
    taste(Qt::Key_Return);
    EXPECT_EQ(f->BuchungFehlerLabel->text(), QStringLiteral("Rechnungsnummer fehlt!"));
    EXPECT_EQ(f->pcErfassung->currentWidget(), f->tabZVDaten);
    EXPECT_EQ(fokus(), f->tabZVDaten->edRechNr);

    // Clicking into the amount and pressing Enter must keep the info page in front and the cursor
    // in the booking line, because that Enter only moves within the line.
    f->pcErfassung->setCurrentWidget(f->tabInfo);
    QTest::mouseClick(f->Zelle[Spalte::Betrag], Qt::LeftButton);
    ASSERT_EQ(fokus(), f->Zelle[Spalte::Betrag]);
    taste(Qt::Key_Return);
    EXPECT_EQ(f->pcErfassung->currentWidget(), f->tabInfo);
    EXPECT_EQ(fokus()->parentWidget(), f->BuchungsZeile);

    // A discount above the invoice amount puts the cursor on the discount amount.
    f->tabZVDaten->edRechNr->setText(QStringLiteral("R-1"));
    // `setText` alone does not emit `editingFinished`, so the signal is emitted to store the
    // invoice number in the mask.
    Q_EMIT f->tabZVDaten->edRechNr->editingFinished();
    // A discount of 200,00 exceeds the 119,00 invoice, so Enter in the text field reports an error
    // and focuses the discount amount field.
    f->Maske.SkontoBetragSetzen(Betrag::ausCent(20000));
    QTest::mouseClick(f->Zelle[Spalte::Text], Qt::LeftButton);
    taste(Qt::Key_Return);
    EXPECT_FALSE(f->BuchungFehlerLabel->text().isEmpty());
    EXPECT_EQ(fokus(), f->tabZVDaten->edSkontoBetrag);
}

// Typing a key in capitals marks the one best match in the list beside it, not the rows
// between the first letter's match and it.
TEST_F(Erfassungsfenster, TextschluesselListeMarkiertDenBestenTreffer) {
    // Three keys sharing the prefix LIEF, so every prefix typed before the last letter matches
    // several rows.
    for (const char* name : {"LIEFA", "LIEFB", "LIEFC"}) {
        tTextschluessel ts;
        ts.TSName = QString::fromLatin1(name);
        ts.Buchungstext = QStringLiteral("Ware");
        ts.Buchungsseite = QStringLiteral("A");
        ts.Steuer = QStringLiteral("0");
        ts.Konto = 90001;
        ASSERT_TRUE(TextschluesselSpeichern(archiv(), inst.mnr(), ts, false));
    }
    f->BereichOeffnen(3);
    ASSERT_EQ(fokus(), f->Zelle[Spalte::TS]);
    // The Shift modifier types the name in capitals.
    QTest::keyClicks(fokus(), QStringLiteral("LIEFC"), Qt::ShiftModifier);
    const QModelIndexList zeilen = f->TSListe->selectionModel()->selectedRows();
    ASSERT_EQ(zeilen.size(), 1);
    EXPECT_EQ(f->TSListe->item(zeilen.front().row(), 0)->text(), QStringLiteral("LIEFC"));
    // Exactly one row is selected, it holds LIEFC, and it is also the current row.
    EXPECT_EQ(f->TSListe->currentRow(), zeilen.front().row());
}

// The tax list comes to the front while the cursor stands in the tax column; the switch hides
// the key list and the choice outlives the frame.
TEST_F(Erfassungsfenster, SteuerlisteUndTextschluesselSchalter) {
    // The key list is the panel shown beside the line before any column is entered.
    EXPECT_EQ(f->paErfassungZusatz->currentWidget(), f->TSListe);
    f->Maske.Z.Spalten[Spalte::Datum] = QStringLiteral("05.03.2024");
    taste(Qt::Key_Tab);
    tippen("4400");
    taste(Qt::Key_Return);
    tippen("100");
    taste(Qt::Key_Return);
    tippen("E");
    taste(Qt::Key_Return);
    ASSERT_EQ(fokus(), f->Zelle[Spalte::Steuer]);
    EXPECT_EQ(f->paErfassungZusatz->currentWidget(), f->SteuerListe);
    // At least two rows are needed so that the second row can be chosen.
    ASSERT_GT(f->SteuerListe->rowCount(), 1);
    const QString zweiter = f->SteuerListe->item(1, 0)->text();
    // The double click is emitted as a signal rather than clicked, and it copies the row's first
    // cell into the tax field.
    Q_EMIT f->SteuerListe->cellDoubleClicked(1, 0);
    EXPECT_EQ(f->Zelle[Spalte::Steuer]->text(), zweiter);
    taste(Qt::Key_Return);
    // Leaving the tax column with Enter brings the key list back.
    EXPECT_EQ(f->paErfassungZusatz->currentWidget(), f->TSListe);

    EXPECT_EQ(f->btnTSAnzeigenSwitch->text(), QStringLiteral("Textschlüsselliste ausblenden"));
    f->btnTSAnzeigenSwitch->click();
    EXPECT_TRUE(f->paErfassungZusatz->isHidden());
    EXPECT_EQ(f->btnTSAnzeigenSwitch->text(), QStringLiteral("Textschlüsselliste anzeigen"));
    // A newly built frame reads the stored choice and starts with the panel hidden.
    TframeErfassungsmaske neu(dm);
    EXPECT_TRUE(neu.paErfassungZusatz->isHidden());
}

// The list under the mask follows every save; a booking opened from it is changed and keeps its
// earlier state in the history; a deleted one stands with its reason in the archive.
TEST_F(Erfassungsfenster, ListeBearbeitenVerlaufUndLoeschen) {
    TfrmErfassungsliste* liste = f->Erfassungen->Liste;
    EXPECT_EQ(f->pcErfassung->currentWidget(), f->tabInfo);
    EXPECT_EQ(liste->Anzahl(), 0);
    // Two receipts of 25,00 and 10,00 on 6300 with the same date and text; the balance goes from
    // 100,00 to 135,00.
    for (const char* betrag : {"2500", "1000"}) {
        f->Maske.Z.Spalten[Spalte::Datum] = QStringLiteral("05.03.2024");
        taste(Qt::Key_Tab);
        tippen("6300");
        taste(Qt::Key_Return);
        tippen(betrag);
        taste(Qt::Key_Return);
        tippen("E");
        taste(Qt::Key_Return, 3);
        f->Zelle[Spalte::Text]->selectAll();
        tippen("Verkauf");
        taste(Qt::Key_F9);
    }
    ASSERT_EQ(liste->Anzahl(), 2);
    EXPECT_EQ(f->Saldo[2]->text().right(6), QStringLiteral("135,00"));

    // Newest first: the 10,00 receipt is on top; a double click loads it into the mask, and the
    // keyboard goes on there.
    const QModelIndex erste = liste->Raster->model()->index(0, 0);
    liste->Raster->setCurrentIndex(erste);
    // The top row is read before the double click so its ID and amount can be compared with what
    // the mask loads.
    const std::optional<tErfassungsZeile> oben = liste->AktuelleZeile();
    ASSERT_TRUE(oben);
    EXPECT_EQ(oben->Betrag.cent(), 1000);
    const QPoint p = liste->Raster->visualRect(erste).center();
    // Click, double click and release are sent at the cell's centre, and `processEvents` lets any
    // queued reaction to the double click run before the checks.
    QTest::mouseClick(liste->Raster->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(liste->Raster->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(liste->Raster->viewport(), Qt::LeftButton, {}, p);
    QApplication::processEvents();
    // Loading a saved booking sets the mask's edit ID to that booking's ID, so the next save
    // changes it instead of adding a new one.
    EXPECT_EQ(f->Maske.Z.BearbeitungsID, oben->BuchungsID);
    EXPECT_EQ(f->Zelle[Spalte::Betrag]->text(), QStringLiteral("10,00"));
    EXPECT_EQ(fokus(), f->Zelle[Spalte::TS]);
    taste(Qt::Key_Tab);
    EXPECT_EQ(fokus(), f->Zelle[Spalte::GKonto]);
    // The account's name would replace the text: no.
    fragen.antworten.push_back(Antwort::Nein);
    taste(Qt::Key_Return);
    EXPECT_EQ(fokus(), f->Zelle[Spalte::Betrag]);
    tippen("1200");
    taste(Qt::Key_F9);
    // Saving the edit keeps two rows and raises the balance by 2,00, from 135,00 to 137,00.
    EXPECT_EQ(liste->Anzahl(), 2);
    EXPECT_EQ(f->Saldo[2]->text().right(6), QStringLiteral("137,00"));
    // The history of the booking holds the old state with 10,00 first and the new one with 12,00
    // last.
    const std::vector<tVerlaufsZeile> verlauf = ErfassungsVerlauf(daten(), oben->BuchungsID);
    ASSERT_EQ(verlauf.size(), 2u);
    EXPECT_EQ(verlauf.front().Zeile.Betrag.cent(), 1000);
    EXPECT_EQ(verlauf.back().Zeile.Betrag.cent(), 1200);

    // The other booking goes with a reason.
    liste->Raster->setCurrentIndex(liste->Raster->model()->index(1, 0));
    const qint64 zweite = liste->AktuelleZeile()->BuchungsID;
    ASSERT_NE(zweite, oben->BuchungsID);
    // The delete dialog is answered with a reason and yes before the action that opens it is
    // triggered.
    sobaldOffen<TformErfassungLoeschen>([](TformErfassungLoeschen* d) {
        d->edBegruendung->setText(QStringLiteral("doppelt erfasst"));
        d->btnJa->click();
    });
    f->Erfassungen->acErfassungLoeschen->trigger();
    EXPECT_EQ(liste->Anzahl(), 1);
    // The deleted row appears in the deleted-bookings table with its reason and its 25,00; the
    // balance falls from 137,00 to 112,00.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_geloescht WHERE BuchungsID=? "
                                  "AND Bemerkung='doppelt erfasst' AND Betrag=2500"),
                   {zweite}),
              1);
    EXPECT_EQ(f->Saldo[2]->text().right(6), QStringLiteral("112,00"));
}

namespace {

// Without the right "Geldkontensalden anzeigen" the mask shows no cash balance.
TEST_F(Erfassungsfenster, SaldenNurMitDemRecht) {
    EXPECT_FALSE(f->Saldo[0]->text().isEmpty());
    // The session is switched to a plain user status and the area reopened, after which every
    // balance label is empty.
    Sitzung().UserStatus = StatusBenutzer;
    f->BereichOeffnen(1);
    for (QLabel* l : f->Saldo)
        EXPECT_TRUE(l->text().isEmpty());
}

} // namespace

namespace {

// "Aufteilung an/aus" stores the option and lists split rows as rows of their own, or not.
TEST_F(Erfassungsfenster, AufteilungAnAusSchaltetDieZeilenDerListe) {
    // The option is stored off first so the count below is taken without split rows.
    Sitzung().Optionen.AufteilungInBuchungsListeAnzeigen = false;
    OptionenSpeichern(dm, Sitzung().Optionen);
    // A row written with `buchungsId` 0 is a main booking and gets its own ID as `BuchungsID`.
    // Other rows are split rows pointing at the given main ID. The new row's ID is returned.
    const auto zeile = [this](qint64 buchungsId, qint64 gkonto, qint64 cent) {
        daten().ausfuehren(
            QStringLiteral("INSERT INTO Erfassungen (BuchungsID, Hauptbuchung, BuchungsBereich, "
                           "Belegdatum, Konto, GKonto, Betrag, Buchungsseite, Buchungstext) "
                           "VALUES (?, ?, 1, '2024-03-05', 1600, ?, ?, 'A', 'Einkauf')"),
            {buchungsId, buchungsId == 0, gkonto, cent});
        const qint64 id = daten().letzteId();
        if (buchungsId == 0)
            daten().ausfuehren(QStringLiteral("UPDATE Erfassungen SET BuchungsID=ID WHERE ID=?"),
                               {id});
        return id;
    };
    // One main booking of 30,00 with split rows of 10,00 and 20,00; the list is refreshed because
    // the rows bypass the mask.
    const qint64 haupt = zeile(0, 0, 3000);
    zeile(haupt, 6300, 1000);
    zeile(haupt, 6310, 2000);
    f->Erfassungen->Aktualisieren();
    const int vorher = f->Erfassungen->Liste->Modell->rowCount();

    // Switching on stores the option and adds the two split rows to the list; switching off stores
    // it back and removes them.
    f->acOptionenAufteilungSwitch->trigger();
    tOptionen gespeichert;
    OptionenLaden(dm, gespeichert);
    EXPECT_TRUE(gespeichert.AufteilungInBuchungsListeAnzeigen);
    EXPECT_EQ(f->Erfassungen->Liste->Modell->rowCount(), vorher + 2);

    f->acOptionenAufteilungSwitch->trigger();
    OptionenLaden(dm, gespeichert);
    EXPECT_FALSE(gespeichert.AufteilungInBuchungsListeAnzeigen);
    EXPECT_EQ(f->Erfassungen->Liste->Modell->rowCount(), vorher);
}

// "Erfassungen klären": the line waits for a booking from the list, then works by the rules of
// the booking's own area, and F3 and F9 take the booking off the list.
TEST_F(Erfassungsfenster, ErfassungenKlaerenLaedtUndSpeichertEineMarkierteErfassung) {
    // One booking marked for clarification, written directly with its number parts; the update
    // below makes its `BuchungsID` equal to its row ID.
    daten().ausfuehren(QStringLiteral(
        "INSERT INTO Erfassungen (Hauptbuchung, BuchungsBereich, Belegdatum, TSName, Konto, "
        "GKonto, Betrag, Buchungsseite, Steuer, Buchungstext, BuchungKlaeren, BelegMaske, "
        "BelegZaehler, Belegnummer) VALUES (1, 1, '2024-03-04', 'BUERO', 1600, 6310, 1190, 'A', "
        "'0', 'Bürobedarf', 1, '23_03_', 1, '23_03_1')"));
    daten().ausfuehren(QStringLiteral("UPDATE Erfassungen SET BuchungsID=ID"));
    // In the clarify area the line stays disabled until a booking is taken from the list.
    f->BereichOeffnen(BereichErfassungenKlaeren);
    EXPECT_FALSE(f->BuchungsZeile->isEnabled());
    TfrmErfassungsliste* liste = f->Erfassungen->Liste;
    ASSERT_EQ(liste->Anzahl(), 1);
    const QModelIndex erste = liste->Raster->model()->index(0, 0);
    liste->Raster->setCurrentIndex(erste);
    const QPoint p = liste->Raster->visualRect(erste).center();
    QTest::mouseClick(liste->Raster->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseDClick(liste->Raster->viewport(), Qt::LeftButton, {}, p);
    QTest::mouseRelease(liste->Raster->viewport(), Qt::LeftButton, {}, p);
    QApplication::processEvents();
    // After the double click the line is enabled, and the key list is filled from the booking's
    // own area.
    EXPECT_TRUE(f->BuchungsZeile->isEnabled());
    EXPECT_GT(f->TSListe->rowCount(), 0);
    EXPECT_EQ(f->Zelle[Spalte::TS]->text(), QStringLiteral("BUERO"));
    f->Zelle[Spalte::Betrag]->setFocus();
    // Both the widget focus and the mask's `Cursor` are moved to the amount before typing.
    f->Maske.Cursor = Spalte::Betrag;
    f->Zelle[Spalte::Betrag]->selectAll();
    tippen("1500");
    taste(Qt::Key_F3);
    taste(Qt::Key_F9);
    EXPECT_EQ(f->BuchungFehlerLabel->text(), QString());
    // The saved booking keeps its area and document number, has 15,00 as amount and no longer
    // carries the clarify mark.
    EXPECT_EQ(anzahl("Betrag=1500 AND BuchungKlaeren=0 AND BuchungsBereich=1 AND "
                     "Belegnummer='23_03_1'"),
              1);
    // The booking leaves the clarify list, and the line goes back to disabled.
    EXPECT_EQ(liste->Anzahl(), 0);
    EXPECT_FALSE(f->BuchungsZeile->isEnabled());
}

} // namespace

namespace {

// The toolbar's create button follows the area's kind; in the goods journal it makes a supplier
// whose first text key the list offers at once, and Insert offers only suppliers there.
TEST_F(Erfassungsfenster, LieferantAnlegenUndKontoauswahlNachBereichsart) {
    // Areas 4 and 5 are set up so the table below can open them.
    bereich(4, 4, 8400, QString());
    bereich(5, 5, 4900, QString());
    // The create button's text expected for each area ID.
    const struct {
        int bereichId;
        const char* text;
    } faelle[] = {{1, "Textschlüssel anlegen"},
                  {3, "Lieferant anlegen"},
                  {4, "Kunden anlegen"},
                  {5, "Lieferant (Kosten) anlegen"}};
    for (const auto& fall : faelle) {
        f->BereichOeffnen(fall.bereichId);
        EXPECT_EQ(f->acIndivAnlage->text(), QString::fromUtf8(fall.text)) << fall.bereichId;
    }

    f->BereichOeffnen(3);
    // The supplier dialog is filled and confirmed. If it is still open after OK, the save was
    // refused: the last question's text is reported as a failure and the dialog is rejected so
    // that its modal loop ends.
    sobaldOffen<TformKonto>([this](TformKonto* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Neuer Lieferant"));
        d->edBezeichnung->setText(QStringLiteral("Großhandel Süd"));
        d->edTextschluessel->setText(QStringLiteral("SUED"));
        d->btnOK->click();
        if (d->isVisible()) {
            ADD_FAILURE() << fragen.letzterText().toStdString();
            d->reject();
        }
    });
    f->acIndivAnlage->trigger();
    // The test expects the new supplier to be stored under account 94000, and its key SUED to
    // appear in the mask's key list at once.
    EXPECT_EQ(archiv().ganzzahlWert(QStringLiteral("SELECT count(*) FROM Lieferanten WHERE "
                                                   "Konto=94000")),
              1);
    EXPECT_TRUE(std::any_of(f->Maske.TSListe.begin(), f->Maske.TSListe.end(),
                            [](const tTextschluesselZeile& z) { return z.TSName == u"SUED"; }));

    // In the goods area the picker shows only the supplier tab. Its filter box starts checked and
    // is cleared so that row 94000 is looked up in the full list.
    sobaldOffen<TformKontoauswahl>([](TformKontoauswahl* d) {
        EXPECT_EQ(d->tabs->count(), 1);
        EXPECT_EQ(d->tabs->tabText(0), QStringLiteral("Lieferanten"));
        EXPECT_TRUE(d->frmLieferanten->chkNurVerwendete->isChecked());
        d->frmLieferanten->chkNurVerwendete->setChecked(false);
        for (int z = 0; z < d->frmLieferanten->tvKonten->rowCount(); ++z)
            if (d->frmLieferanten->tvKonten->item(z, 0)->text() == u"94000")
                d->frmLieferanten->tvKonten->selectRow(z);
        d->btnUebernehmen->click();
        // Rejecting a dialog that is still open keeps a failed pick from leaving the modal picker
        // waiting.
        if (d->isVisible())
            d->reject();
    });
    // Insert is no key the test library types.
    QKeyEvent einfg(QEvent::KeyPress, Qt::Key_Insert, Qt::NoModifier);
    QApplication::sendEvent(f->Zelle[Spalte::GKonto], &einfg);
    EXPECT_EQ(f->Zelle[Spalte::GKonto]->text(), QStringLiteral("94000"));
}

// A closed month shows a shut padlock in the month menu and leaves nothing to type or command;
// choosing an open month gives everything back and tells the area list.
TEST_F(Erfassungsfenster, AbgeschlossenerMonatSperrtDieBefehle) {
    // Bookings start in January 2024 and March 2024 is recorded as closed, so the area opens on a
    // closed month.
    Sitzung().Firma.ErfassungsBeginn = QDate(2024, 1, 1);
    daten().ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr) VALUES (3, 2024)"));
    f->BereichOeffnen(1);
    EXPECT_FALSE(f->BuchungsZeile->isVisible());
    EXPECT_TRUE(f->AbschlussHinweis->isVisible());
    EXPECT_TRUE(f->AbschlussHinweis->text().startsWith(
        QStringLiteral("Der Monat 3/2024 ist abgeschlossen")));
    EXPECT_TRUE(f->AbschlussHinweis->text().contains(QStringLiteral("Monatsmenü")));
    // Saving, clearing, creating and editing accounts are disabled in a closed month, while the
    // split switch stays usable.
    for (QAction* a :
         {f->acErfassungSpeichern, f->acErfassungLeeren, f->acIndivAnlage, f->acKontoBearbeiten})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_TRUE(f->acOptionenAufteilungSwitch->isEnabled());

    QMenu* menu = f->Arbeitsmonat->btnMonatauswahl->menu();
    // `aboutToShow` is emitted by hand so the month entries are built without opening the menu.
    Q_EMIT menu->aboutToShow();
    // Returns the menu action with the given text, or null if there is none.
    const auto monat = [menu](const QString& name) {
        for (QAction* a : menu->actions())
            if (a->text() == name)
                return a;
        return static_cast<QAction*>(nullptr);
    };
    QAction* maerz = monat(QStringLiteral("März"));
    QAction* februar = monat(QStringLiteral("Februar"));
    ASSERT_TRUE(maerz && februar);
    EXPECT_TRUE(maerz->isChecked());
    // The icons are compared as 16-pixel images: closed March differs from open February, and
    // February matches January.
    const auto bild = [](QAction* a) {
        return a->icon().pixmap(16).toImage();
    };
    EXPECT_NE(bild(maerz), bild(februar));
    EXPECT_EQ(bild(februar), bild(monat(QStringLiteral("Januar"))));
    // April, after the current month, cannot be chosen.
    EXPECT_FALSE(monat(QStringLiteral("April"))->isEnabled()) << "after the current month";

    // The spy counts how often the working-month change is signalled.
    QSignalSpy gewechselt(f.get(), &TframeErfassungsmaske::ArbeitsmonatGewechselt);
    // Choosing February sets the session month to 2, signals the change once, shows the line
    // again, hides the note and enables the four commands again.
    februar->trigger();
    EXPECT_EQ(Sitzung().Monat, 2);
    EXPECT_EQ(gewechselt.count(), 1);
    EXPECT_TRUE(f->BuchungsZeile->isVisible());
    EXPECT_FALSE(f->AbschlussHinweis->isVisible());
    for (QAction* a :
         {f->acErfassungSpeichern, f->acErfassungLeeren, f->acIndivAnlage, f->acKontoBearbeiten})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
}

} // namespace
