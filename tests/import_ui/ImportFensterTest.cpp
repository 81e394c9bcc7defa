/*
 * Exercises the import dialog and the import pool shown in the entry mask. The dialog tests
 * prepare TformImportAuswahl, queue file paths and answers in the fixture's fragen and click its
 * buttons, then check the summary, the info text, OKiDO and the pool's row count. maskeOeffnen
 * builds the service that the page register offers and opens the mask on area 2 with the pool tab
 * shown. The pool tests then drive the pool's buttons, the booking line and the info panel.
 * TearDown destroys the mask before the service that offers its pool.
 */
#include "../import/Importumgebung.h"
#include "Buchungsbereiche.h"
#include "Fensterhilfen.h"
#include "ImportPoolReiter.h"
#include "ImportSeiten.h"
#include "OPListenModell.h"
#include "Seitenregister.h"
#include "TformImportAuswahl.h"
#include "TformOPAusgleich.h"
#include "TframeErfassungsmaske.h"
#include "TfrmErfassungen.h"
#include "TfrmErfassungenImport.h"
#include "TfrmImportInfo.h"
#include "TfrmZahlungsverkehrNeu.h"
#include "ZVVerbuchung.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

class ImportFenster : public Importumgebung {
protected:
    // The loop searches the summary's top-level items by the text of column 0 and returns column
    // 1. It returns "?" when the key is missing, so a failed expectation shows that the key was
    // absent.
    QString zusammenfassung(TformImportAuswahl& d, const QString& schluessel) {
        for (int i = 0; i < d.lvZusammenfassung->topLevelItemCount(); ++i)
            if (d.lvZusammenfassung->topLevelItem(i)->text(0) == schluessel)
                return d.lvZusammenfassung->topLevelItem(i)->text(1);
        return QStringLiteral("?");
    }
    qint64 poolzeilen() { return zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import")); }

    // As long as this pointer lives, ImportPoolAnbieter::aktuell() reports a provider, as
    // PoolAlsReiterDerErfassungsmaske shows.
    std::shared_ptr<void> dienst;
    std::unique_ptr<TframeErfassungsmaske> f;
    // This pointer does not own the pool; it points into the mask f and is valid only while f
    // lives.
    TfrmErfassungenImport* pool = nullptr;

    // The entry mask on the bank area, shown, with the pool the window offers under its second
    // tab.
    void maskeOeffnen() {
        Seitenregister r;
        ImportSeitenRegistrieren(r);
        ASSERT_EQ(r.dienste().size(), 1u);
        // The service is created before the mask so that the mask finds a pool to offer under its
        // second tab.
        dienst = r.dienste().front()(dm, nullptr);
        // Without this option the mask shows no tab row, as OptionDatenimportSteuertDenPool
        // checks.
        Sitzung().Optionen.DatenImportAktiv = true;
        f = std::make_unique<TframeErfassungsmaske>(dm);
        f->resize(1200, 600);
        f->show();
        // The mask is made the active window so that the key clicks sent to
        // QApplication::focusWidget() reach it.
        QApplication::setActiveWindow(f.get());
        f->BereichOeffnen(2);
        // Tab index 1 is the pool. Showing it also assigns the rows.
        f->DockTabSet1->setCurrentIndex(1);
        pool = qobject_cast<TfrmErfassungenImport*>(f->ImportPool);
        ASSERT_TRUE(pool);
    }
    void TearDown() override {
        // The mask is destroyed before the service that offers its pool, and both go before the
        // base TearDown.
        f.reset();
        dienst.reset();
        Importumgebung::TearDown();
    }
};

// The file's connection is the area's: it is checked, the summary counts the month, Import
// fills the pool; the same file again is asked about.
TEST_F(ImportFenster, DateiWaehlenVerbindungErkennenImportieren) {
    const QString pfad = datei(maerz);
    // The first pass imports the file. The second pass finds it already imported, and its Nein
    // leaves the pool at 2.
    for (const bool zweites : {false, true}) {
        TformImportAuswahl d(dm);
        ASSERT_TRUE(d.Vorbereiten(3, 2024, 2, 2, 1800));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Datenimport"));
        EXPECT_EQ(d.cbBankFormate->currentText(), QStringLiteral("MT940 Kontoauszug"));
        EXPECT_FALSE(d.btnImport->isEnabled());
        fragen.dateien.push_back(pfad);
        QTest::mouseClick(d.btnFileSelect, Qt::LeftButton);
        ASSERT_EQ(d.clbBanken->count(), 1);
        EXPECT_TRUE(
            d.clbBanken->item(0)->text().startsWith(QStringLiteral("1. 37040044 / 0532013000 - ")));
        EXPECT_EQ(d.clbBanken->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(d.memInfo->toPlainText(),
                  QStringLiteral("In der Importdatei befinden sich Datensätze für eine "
                                 "Bankverbindung."));
        EXPECT_EQ(zusammenfassung(d, QStringLiteral("Anzahl der importierbaren Sätze:")),
                  QStringLiteral("2"));
        EXPECT_EQ(zusammenfassung(d, QStringLiteral("importierbarer Bereich:")),
                  QStringLiteral("01.03.2024-02.03.2024"));
        EXPECT_EQ(zusammenfassung(d, QStringLiteral("bereits importiert:")),
                  zweites ? QStringLiteral("ja, am 20.03.2024 10:00:00") : QStringLiteral("nein"));
        EXPECT_EQ(zusammenfassung(d, QStringLiteral("Beanstandungen:")), QStringLiteral("keine"));
        ASSERT_TRUE(d.btnImport->isEnabled());
        if (zweites)
            fragen.antworten.push_back(Antwort::Nein);
        QTest::mouseClick(d.btnImport, Qt::LeftButton);
        // OKiDO is false after Nein, and the dialog did not import.
        EXPECT_EQ(d.OKiDO, !zweites);
        EXPECT_EQ(poolzeilen(), 2);
    }
    EXPECT_EQ(
        fragen.letzterText(),
        QStringLiteral("Die ausgewählte Datei wurde schon einmal importiert!\r\rMöchten Sie die "
                       "Datei trotzdem importieren?"));
    // "Ja" imports it once more.
    TformImportAuswahl d(dm);
    ASSERT_TRUE(d.Vorbereiten(3, 2024, 2, 2, 1800));
    fragen.dateien.push_back(pfad);
    QTest::mouseClick(d.btnFileSelect, Qt::LeftButton);
    // With Ja the same two rows go into the pool a second time, which makes 4.
    fragen.antworten.push_back(Antwort::Ja);
    QTest::mouseClick(d.btnImport, Qt::LeftButton);
    EXPECT_TRUE(d.OKiDO);
    EXPECT_EQ(poolzeilen(), 4);
}

// Another workstation imports the file while the dialog shows it as new: the import is
// refused in its own write transaction and the summary then says so.
TEST_F(ImportFenster, InzwischenImportierteDateiWirdVerweigert) {
    const QString pfad = datei(maerz);
    TformImportAuswahl d(dm);
    ASSERT_TRUE(d.Vorbereiten(3, 2024, 2, 2, 1800));
    fragen.dateien.push_back(pfad);
    QTest::mouseClick(d.btnFileSelect, Qt::LeftButton);
    EXPECT_EQ(zusammenfassung(d, QStringLiteral("bereits importiert:")), QStringLiteral("nein"));
    // This import outside the dialog acts as another workstation that imports between the summary
    // and the click.
    ASSERT_EQ(importieren(pfad), 2);
    QTest::mouseClick(d.btnImport, Qt::LeftButton);
    // The check runs again at the moment of import, so the stale "nein" of the summary does not
    // let the file in twice.
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Die Datei \"maerz.sta\" wurde am 20.03.2024 10:00:00 schon für "
                             "03.2024 importiert; sie wird nicht noch einmal importiert."));
    EXPECT_FALSE(d.OKiDO);
    EXPECT_EQ(poolzeilen(), 2);
    // After the refusal the summary shows the import found at the moment of the click.
    EXPECT_EQ(zusammenfassung(d, QStringLiteral("bereits importiert:")),
              QStringLiteral("ja, am 20.03.2024 10:00:00"));
}

// A connection the area does not know is listed unchecked; checking it asks before its rows
// go into this area: "Nein" writes and remembers nothing, "Ja" with "merken" makes it the
// area's import connection, which is then imported without asking.
TEST_F(ImportFenster, FremdeVerbindungNurNachRueckfrage) {
    // The file holds one debit row on the connection 12345678/4711, which area 2 does not know.
    const QString pfad = datei(":20:X\n:25:12345678/4711\n:60F:C240301EUR10,00\n"
                               ":61:2403050305D9,99NTRFNONREF\n"
                               ":86:105?00LASTSCHRIFT?32STROM AG\n:62F:C240305EUR0,01\n",
                               QStringLiteral("strom.sta"));
    // The helper compares VerbindungWaehlen's result for this connection against the area's loaded
    // connections with 0. After Ja it is true, after Nein it is false.
    const auto gemerkt = [this] {
        return VerbindungWaehlen({{{QStringLiteral("12345678"), QStringLiteral("4711"), {}}, {}}},
                                 BereichsverbindungenLaden(dm, 2)) == 0;
    };
    for (const bool ja : {false, true}) {
        SCOPED_TRACE(ja ? "ja" : "nein");
        TformImportAuswahl d(dm);
        ASSERT_TRUE(d.Vorbereiten(3, 2024, 2, 2, 1800));
        d.show();
        fragen.dateien.push_back(pfad);
        QTest::mouseClick(d.btnFileSelect, Qt::LeftButton);
        ASSERT_EQ(d.clbBanken->count(), 1);
        QListWidgetItem* eintrag = d.clbBanken->item(0);
        EXPECT_EQ(eintrag->checkState(), Qt::Unchecked);
        EXPECT_TRUE(d.memInfo->toPlainText().contains(QStringLiteral("nicht eindeutig zuordnen")));
        EXPECT_FALSE(d.btnImport->isEnabled());
        // A click at the centre of the item toggles its check state. Only then is Import enabled.
        QTest::mouseClick(d.clbBanken->viewport(), Qt::LeftButton, {},
                          d.clbBanken->visualItemRect(eintrag).center());
        EXPECT_EQ(eintrag->checkState(), Qt::Checked);
        ASSERT_TRUE(d.btnImport->isEnabled());
        // The click lands near the left edge of the check box, at mid height.
        QTest::mouseClick(d.chkMerken, Qt::LeftButton, {}, QPoint(6, d.chkMerken->height() / 2));
        ASSERT_TRUE(d.chkMerken->isChecked());
        fragen.antworten.push_back(ja ? Antwort::Ja : Antwort::Nein);
        QTest::mouseClick(d.btnImport, Qt::LeftButton);
        EXPECT_EQ(fragen.letzterText(),
                  QStringLiteral("Die Bankverbindung 12345678 / 4711 ist weder die des "
                                 "Erfassungsbereichs \"%1\" (37040044 / 532013000) noch seine "
                                 "gemerkte Import-Bankverbindung.\r\rMöchten Sie ihre Umsätze "
                                 "trotzdem in diesen Erfassungsbereich importieren und die "
                                 "Bankverbindung als Import-Bankverbindung merken?")
                      .arg(BuchungsbereichLaden(daten(), 2).Bezeichnung));
        EXPECT_EQ(d.OKiDO, ja);
        // Nein writes no row and remembers nothing. Ja imports the one row and stores the
        // connection.
        EXPECT_EQ(poolzeilen(), ja ? 1 : 0);
        EXPECT_EQ(gemerkt(), ja);
    }
    // Remembered, it is checked and imported without a question.
    daten().skript(
        QStringLiteral("DELETE FROM Erfassungen_Import; DELETE FROM ImportierteDateien"));
    // If the number of messages is unchanged after the import, no question was asked.
    const std::size_t gefragt = fragen.meldungen.size();
    TformImportAuswahl d(dm);
    ASSERT_TRUE(d.Vorbereiten(3, 2024, 2, 2, 1800));
    fragen.dateien.push_back(pfad);
    QTest::mouseClick(d.btnFileSelect, Qt::LeftButton);
    EXPECT_EQ(d.clbBanken->item(0)->checkState(), Qt::Checked);
    QTest::mouseClick(d.btnImport, Qt::LeftButton);
    EXPECT_TRUE(d.OKiDO);
    EXPECT_EQ(poolzeilen(), 1);
    EXPECT_EQ(fragen.meldungen.size(), gefragt);
}

// A damaged file shows what is wrong in the summary and is asked about before the import:
// "Nein" writes nothing, "Ja" imports the readable rows.
TEST_F(ImportFenster, BeschaedigteDateiFragtVorDemImport) {
    for (const bool ja : {false, true})
        for (const tBeschaedigteDatei& f : beschaedigteDateien()) {
            SCOPED_TRACE(f.name.toStdString() + (ja ? " ja" : " nein"));
            daten().skript(QStringLiteral("DELETE FROM Erfassungen_Import"));
            TformImportAuswahl d(dm);
            ASSERT_TRUE(d.Vorbereiten(3, 2024, 2, 2, 1800));
            fragen.dateien.push_back(datei(f.inhalt, f.name));
            QTest::mouseClick(d.btnFileSelect, Qt::LeftButton);
            ASSERT_EQ(d.clbBanken->count(), 1);
            EXPECT_EQ(d.clbBanken->item(0)->checkState(), Qt::Checked);
            EXPECT_NE(zusammenfassung(d, QStringLiteral("Beanstandungen:")),
                      QStringLiteral("keine"));
            const QList<QTreeWidgetItem*> befund =
                d.lvZusammenfassung->findItems(f.befund, Qt::MatchExactly, 1);
            EXPECT_EQ(befund.size(), 1);
            ASSERT_TRUE(d.btnImport->isEnabled());
            fragen.antworten.push_back(ja ? Antwort::Ja : Antwort::Nein);
            QTest::mouseClick(d.btnImport, Qt::LeftButton);
            EXPECT_TRUE(fragen.letzterText().startsWith(
                QStringLiteral("Die Importdatei ist nicht vollständig lesbar oder ihre Salden "
                               "gehen nicht auf:\r\r") +
                f.befund))
                << fragen.letzterText().toStdString();
            EXPECT_TRUE(fragen.letzterText().endsWith(
                QStringLiteral("\r\rMöchten Sie die lesbaren Umsätze trotzdem importieren?")));
            EXPECT_EQ(d.OKiDO, ja);
            // Ja imports only the rows that could be read, as counted in the fixture's lesbar, and
            // records the file once.
            EXPECT_EQ(poolzeilen(), ja ? f.lesbar : 0);
            EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM ImportierteDateien WHERE "
                                          "DateiName=?"),
                           {f.name}),
                      ja ? 1 : 0);
        }
}

// Goods received (kind 3) read no file; cash boxes read cash books.
TEST_F(ImportFenster, BereichOhneSchnittstelle) {
    // The DATEV interfaces serve every kind of area.
    dm.ADOConnection_Stamm.ausfuehren(
        QStringLiteral("DELETE FROM Schnittstellen WHERE Bereichsart=0"));
    TformImportAuswahl d(dm);
    // Without the interfaces of Bereichsart 0, area 3 has no interface, so Vorbereiten returns
    // false and says so.
    EXPECT_FALSE(d.Vorbereiten(3, 2024, 3, 3, 5400));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Für diesen Erfassungsbereich gibt es keine Importschnittstelle!"));
}

// The interface's three-line description shows whole, without scrolling.
TEST_F(ImportFenster, SchnittstellenbeschreibungUngeschnitten) {
    TformImportAuswahl d(dm);
    d.show();
    d.memSchnittstellenInfo->setPlainText(QStringLiteral(
        "Kontoauszug im MT940-Format\nvon allen deutschen Banken\nje Datei ein Monat"));
    // Processing events lets the layout take the new text before the scroll bar is read. A maximum
    // of 0 means that all three lines fit.
    QCoreApplication::processEvents();
    EXPECT_EQ(d.memSchnittstellenInfo->verticalScrollBar()->maximum(), 0);
}

// The pool under the entry mask's second tab: showing it assigns the rows; the automatic run
// saves what passes the check and loads the row it refuses into the line, where the user
// completes it and saves it with F9.
TEST_F(ImportFenster, PoolInDerErfassungsmaskeVerbuchen) {
    ASSERT_EQ(importieren(datei(maerz)), 2);
    // This entry assigns only the first row to 4400. The second row stays without a counter
    // account and is later refused by the automatic run.
    archiv().ausfuehren(QStringLiteral("INSERT INTO LernEintraege (AngelegtVonMNr, BereichID, "
                                       "Suchart, Suchtext, Konto, Steuer, TSID) VALUES (?, -1, "
                                       "0, 'muster', 4400, '0', -1)"),
                        {inst.mnr()});
    maskeOeffnen();
    ASSERT_TRUE(f->DockTabSet1->isVisible());
    EXPECT_EQ(f->DockTabSet1->tabText(1), QStringLiteral("Import-Pool (2)"));
    EXPECT_EQ(f->Maske.Z.ErfassungsTabelle, Erfassungstabelle::Import);
    // The line is disabled until a run loads a row into it.
    EXPECT_FALSE(f->BuchungsZeile->isEnabled());
    ASSERT_EQ(pool->Liste->rowCount(), 2);
    EXPECT_EQ(pool->Liste->item(0, 5)->text(), QStringLiteral("4400"));
    EXPECT_EQ(pool->Liste->item(1, 5)->text(), QString());
    // Column 7 shows the receipt number the pool proposes for the row.
    EXPECT_EQ(pool->Liste->item(1, 7)->text(), QStringLiteral("1_03_< auto >"));

    QTest::mouseClick(pool->btnVerbuchungAutomatisch, Qt::LeftButton);
    EXPECT_EQ(pool->Liste->rowCount(), 1);
    EXPECT_EQ(f->DockTabSet1->tabText(1), QStringLiteral("Import-Pool (1)"));
    EXPECT_TRUE(f->BuchungsZeile->isEnabled());
    // The refused row is loaded into the line with the error. Its number 2 follows the 1 that the
    // first saved row used.
    EXPECT_EQ(f->BuchungFehlerLabel->text(), QStringLiteral("Ungültiges Gegenkonto!"));
    EXPECT_EQ(f->Zelle[Spalte::Betrag]->text(), QStringLiteral("100,50"));
    EXPECT_EQ(f->Zelle[Spalte::Nummer]->text(), QStringLiteral("2"));
    EXPECT_TRUE(pool->btnVerbuchungStoppen->isVisibleTo(pool));

    QTest::mouseClick(f->Zelle[Spalte::GKonto], Qt::LeftButton);
    QTest::keyClicks(f->Zelle[Spalte::GKonto], QStringLiteral("6300"));
    // The save asks one question, and Nein is the answer that lets it go on.
    fragen.antworten.push_back(Antwort::Nein);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F9);
    EXPECT_EQ(pool->Liste->rowCount(), 0);
    EXPECT_EQ(f->DockTabSet1->tabText(1), QStringLiteral("Import-Pool (0)"));
    EXPECT_FALSE(f->BuchungsZeile->isEnabled());
    EXPECT_FALSE(pool->btnVerbuchungStoppen->isVisibleTo(pool));
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE Hauptbuchung=1 AND "
                                  "Erfassungskennzeichen=1")),
              2);
    // The saved receipt number is the prefix 1_03_ followed by the number 2 from the line.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE GKonto=6300 AND "
                                  "Belegnummer='1_03_2'")),
              1);
}

// The manual run loads every row into the line; F2 ends the run and keeps the row.
TEST_F(ImportFenster, ManuelleVerbuchungUndVerwerfen) {
    ASSERT_EQ(importieren(datei(maerz)), 2);
    bueroTextschluesselAnlegen();
    maskeOeffnen();
    QTest::mouseClick(pool->btnVerbuchungManuell, Qt::LeftButton);
    // The manual run loads the first row even though it is assigned, and proposes the number 1.
    EXPECT_EQ(f->Zelle[Spalte::Betrag]->text(), QStringLiteral("250,00"));
    EXPECT_EQ(f->Zelle[Spalte::Nummer]->text(), QStringLiteral("1"));
    // A text key keeps the bank's amount and side.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("BUERO"));
    fragen.antworten.push_back(Antwort::Nein);
    // Tab leaves the text key field. The key fills in 6310 but keeps the row's amount and side E.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(f->Zelle[Spalte::GKonto]->text(), QStringLiteral("6310"));
    EXPECT_EQ(f->Zelle[Spalte::Betrag]->text(), QStringLiteral("250,00"));
    EXPECT_EQ(f->Zelle[Spalte::Seite]->text(), QStringLiteral("E"));
    // F2 ends the run without saving. The row stays in the pool and the stop button is hidden
    // again.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    EXPECT_FALSE(f->BuchungsZeile->isEnabled());
    EXPECT_FALSE(pool->btnVerbuchungStoppen->isVisibleTo(pool));
    EXPECT_EQ(pool->Liste->rowCount(), 2);

    // "Belegnummer hier nicht vergeben" on the first row: the line proposes no number for it.
    pool->Liste->selectRow(0);
    // The action clears the proposed number in column 7. Return on the row then loads it with only
    // the prefix.
    pool->acBelegnummerNichtVergeben->trigger();
    EXPECT_EQ(pool->Liste->item(0, 7)->text(), QString());
    pool->Liste->setCurrentCell(0, 0);
    QTest::keyClick(pool->Liste, Qt::Key_Return);
    EXPECT_TRUE(f->BuchungsZeile->isEnabled());
    EXPECT_EQ(f->Zelle[Spalte::Praefix]->text(), QStringLiteral("1_03_"));
    EXPECT_EQ(f->Zelle[Spalte::Nummer]->text(), QString());

    // Back to the bookings the line takes new bookings again.
    f->DockTabSet1->setCurrentIndex(0);
    // Back on the bookings tab, the line writes into Erfassungen again and is enabled for new
    // bookings.
    EXPECT_EQ(f->Maske.Z.ErfassungsTabelle, Erfassungstabelle::Erfassungen);
    EXPECT_TRUE(f->BuchungsZeile->isEnabled());

    // A closed month keeps its pool shut.
    daten().ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr) VALUES (3, 2024)"));
    f->DockTabSet1->setCurrentIndex(1);
    EXPECT_EQ(f->DockTabSet1->currentIndex(), 0);
    EXPECT_FALSE(pool->isVisible());
}

// The booking info of the selected row: a manual assignment stays; selected bank text
// becomes the search of a new learning entry.
TEST_F(ImportFenster, BuchungsinfoDerGewaehltenZeile) {
    ASSERT_EQ(importieren(datei(maerz)), 2);
    maskeOeffnen();
    TfrmImportInfo* info = pool->ImportPanel;
    // With no row selected, saving only shows a message.
    info->btnSpeichern->click();
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Wählen Sie bitte eine Erfassung aus!"));

    pool->Liste->selectRow(1);
    EXPECT_EQ(info->edEmpfaengername->text(), QStringLiteral("VERMIETER AG"));
    EXPECT_EQ(info->edBetrag->text(), QStringLiteral("100,50"));
    EXPECT_EQ(info->lvLerneintraege->topLevelItemCount(), 0);
    // The first 9 characters of "VERMIETER AG" are "VERMIETER", and they become the search text of
    // a new learning entry.
    info->edEmpfaengername->setSelection(0, 9);
    EXPECT_EQ(info->laNeuerLerneintragWert->text(), QStringLiteral("VERMIETER"));

    info->rbManuelleKontierung->click();
    info->cbTSKonto->setEditText(QStringLiteral("6300"));
    // setEditText does not emit editingFinished, so the signal is emitted by hand to make the
    // panel react as it would to typing.
    Q_EMIT info->cbTSKonto->lineEdit()->editingFinished();
    EXPECT_EQ(info->cbManuellErfassungstext->currentText(), QStringLiteral("VERMIETER AG"));
    ASSERT_GE(info->cbManuellErfassungstext->count(), 2);
    EXPECT_EQ(info->cbManuellErfassungstext->itemText(0), QStringLiteral("K"));
    info->cbManuellErfassungstext->setCurrentIndex(0);
    info->btnSpeichern->click();
    EXPECT_EQ(pool->Liste->item(1, 5)->text(), QStringLiteral("6300"));
    EXPECT_EQ(pool->Liste->item(1, 6)->text(), QStringLiteral("K"));
    // Showing the pool again assigns it anew; the manual assignment stays.
    f->DockTabSet1->setCurrentIndex(0);
    f->DockTabSet1->setCurrentIndex(1);
    // The new assignment when the pool is shown keeps the manual 6300.
    EXPECT_EQ(pool->Liste->item(1, 5)->text(), QStringLiteral("6300"));

    // Two entries match the first row: it waits for a choice, which then stays; deleting the
    // chosen entry leaves the other one to assign it.
    for (const auto& [id, art, text, konto] :
         {std::tuple{11, 1, "MUSTER", 4400}, std::tuple{12, 4, "GUTSCHRIFT", 6300}})
        archiv().ausfuehren(QStringLiteral("INSERT INTO LernEintraege (ID, AngelegtVonMNr, "
                                           "BereichID, Suchart, Suchtext, Konto, Steuer, TSID) "
                                           "VALUES (?, ?, -1, ?, ?, ?, '0', -1)"),
                            {id, inst.mnr(), art, text, konto});
    pool->ImportBuchungenNeuLaden(true);
    EXPECT_EQ(pool->Liste->item(0, 5)->text(), QString());
    pool->Liste->selectRow(0);
    ASSERT_EQ(info->lvLerneintraege->topLevelItemCount(), 2);
    EXPECT_TRUE(info->rbLerneintraege->isChecked());
    // Item 1 is the entry that leads to 6300. Saving the choice fixes the row to it across
    // reloads.
    info->lvLerneintraege->setCurrentItem(info->lvLerneintraege->topLevelItem(1));
    info->btnSpeichern->click();
    pool->ImportBuchungenNeuLaden(true);
    EXPECT_EQ(pool->Liste->item(0, 5)->text(), QStringLiteral("6300"));
    pool->Liste->selectRow(0);
    info->lvLerneintraege->setCurrentItem(info->lvLerneintraege->topLevelItem(1));
    fragen.antworten.push_back(Antwort::Ja);
    // After the chosen entry is deleted, the remaining MUSTER entry assigns the row to 4400 again.
    info->btnLernEintragLoeschen->click();
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Möchten Sie den Lerneintrag \"GUTSCHRIFT\" wirklich löschen?"));
    EXPECT_EQ(pool->Liste->item(0, 5)->text(), QStringLiteral("4400"));
}

// The supplier's direct debit goes through the window's settlement dialog: "Abbrechen" leaves
// it in the pool, the invoice checked and "Ausgleichen" settles it.
TEST_F(ImportFenster, VerbuchungGleichtImOPAusgleichAus) {
    Sitzung().Optionen.OPOS = true;
    // The supplier is set up with open items and with the direct-debit invoice R-1 of 10050 cents,
    // as in the posting tests.
    archiv().ausfuehren(QStringLiteral("INSERT INTO KontoZVDaten (MNr, Konto, OPOS) VALUES (?, "
                                       "90001, 1)"),
                        {inst.mnr()});
    daten().ausfuehren(QStringLiteral("INSERT INTO OffenePosten (BuchungsID, Konto, "
                                      "Rechnungsnummer, Bankeinzug, Belegdatum, RechBetrag, "
                                      "ZahlBetrag, Geloescht) VALUES (0, 90001, 'R-1', 1, "
                                      "'2024-02-15', 10050, 0, 0)"));
    ASSERT_EQ(importieren(datei(maerz)), 2);
    // Every outgoing row goes to the supplier and every incoming row to revenue, so the run needs
    // no learning entries.
    daten().ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET GKonto=CASE WHEN "
                                      "Buchungsseite='A' THEN 90001 ELSE 4400 END"));
    QWidget fenster;
    // The window's real settlement dialog is registered with fenster as its parent, so the run
    // opens it instead of a callback.
    const auto dialog = TformOPAusgleich::Anmelden(dm, &fenster);
    maskeOeffnen();
    // The first run's dialog is cancelled, so the supplier row stays in the pool and nothing is
    // posted on 90001.
    sobaldOffen<TformOPAusgleich>(
        [](TformOPAusgleich* d) { QTest::mouseClick(d->btnAbbrechen, Qt::LeftButton); });
    QTest::mouseClick(pool->btnVerbuchungAutomatisch, Qt::LeftButton);
    EXPECT_EQ(f->DockTabSet1->tabText(1), QStringLiteral("Import-Pool (1)"));
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE GKonto=90001")), 0);
    sobaldOffen<TformOPAusgleich>([](TformOPAusgleich* d) {
        ASSERT_EQ(d->Liste->Modell->rowCount(), 1);
        // The only item is checked through the model's CheckStateRole on the Konto column, as a
        // click on its box would do.
        d->Liste->Modell->setData(d->Liste->Modell->index(0, TfrmZahlungsverkehrNeu::Konto),
                                  Qt::Checked, Qt::CheckStateRole);
        QTest::mouseClick(d->btnAusgleichen, Qt::LeftButton);
    });
    QTest::mouseClick(pool->btnVerbuchungAutomatisch, Qt::LeftButton);
    // After the settlement both rows are posted and R-1 is fully paid.
    EXPECT_EQ(poolzeilen(), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT sum(RechBetrag) - sum(ZahlBetrag) FROM OffenePosten "
                                  "WHERE Rechnungsnummer='R-1'")),
              0);
}

// "Sammlerbuchung" asks the posting dialog with the selected rows' sum and marks them.
TEST_F(ImportFenster, SammlerbuchungDerMarkiertenZeile) {
    ASSERT_EQ(importieren(datei(maerz)), 2);
    std::optional<Betrag> gefragt;
    // The callback records the sum it was asked with and chooses collective 7 for 10050.
    const ZVVerbuchungAbfrage::Anmeldung dialog([&](std::optional<Betrag> betrag) {
        gefragt = betrag;
        return std::optional(tSammlerWahl{7, Betrag::ausCent(10050)});
    });
    maskeOeffnen();
    pool->Liste->selectRow(1);
    QTest::mouseClick(pool->btnSammlerbuchung, Qt::LeftButton);
    // Row 1 is the rent going out, so the sum it is asked with is negative.
    EXPECT_EQ(gefragt, Betrag::ausCent(-10050));
    // Marking sets the collective's ID on the row, along with LernID -1.
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import WHERE mt940_ZVID=7 "
                                  "AND LernID=-1")),
              1);
    // The marked row shows the first account of the clearing range as its counter account.
    EXPECT_EQ(
        pool->Liste->item(1, 5)->text(),
        QString::number(
            KontenbereichGrenzen(Sitzung().Kontenbereiche, Kontenbereich::Geldtransit).KontoVon));
}

// The pool is offered to the mask for the window's life; without it the mask has no tab row.
// The learning entries are a command of the ribbon.
TEST_F(ImportFenster, PoolAlsReiterDerErfassungsmaske) {
    Seitenregister r;
    ImportSeitenRegistrieren(r);
    // The register holds one ribbon entry, the learning entries command on the Sonstiges tab, and
    // one service.
    ASSERT_EQ(r.eintraege().size(), 1u);
    EXPECT_EQ(r.eintraege()[0].Aktion, QStringLiteral("acLerneintraege"));
    EXPECT_EQ(r.eintraege()[0].Karte, Registerkarte::Sonstiges);
    ASSERT_EQ(r.dienste().size(), 1u);
    {
        const std::shared_ptr<void> dienst = r.dienste().front()(dm, nullptr);
        // The provider is current only while the service's pointer lives. Leaving the block ends
        // it.
        EXPECT_TRUE(ImportPoolAnbieter::aktuell());
    }
    EXPECT_FALSE(ImportPoolAnbieter::aktuell());
    TframeErfassungsmaske f(dm);
    f.show();
    f.BereichOeffnen(2);
    // Without a provider the mask gets no pool and hides its tab row.
    EXPECT_FALSE(f.ImportPool);
    EXPECT_FALSE(f.DockTabSet1->isVisible());
}

// The option '"Datenimport" aktivieren' governs the pool: off, the mask shows no tab row and
// so no import; turned off while the pool is shown, the mask goes back to its bookings.
TEST_F(ImportFenster, OptionDatenimportSteuertDenPool) {
    maskeOeffnen();
    ASSERT_TRUE(f->DockTabSet1->isVisible());
    ASSERT_EQ(f->InfoSeiten->currentWidget(), static_cast<QWidget*>(pool));

    Sitzung().Optionen.DatenImportAktiv = false;
    // Turning the option off while the pool is shown switches the mask back to the bookings and
    // hides the tabs. Reopening the area does not bring them back.
    f->OptionenAnwenden();
    EXPECT_FALSE(f->DockTabSet1->isVisible());
    EXPECT_EQ(f->DockTabSet1->currentIndex(), 0);
    EXPECT_EQ(f->InfoSeiten->currentWidget(), static_cast<QWidget*>(f->Erfassungen));
    f->BereichOeffnen(2);
    EXPECT_FALSE(f->DockTabSet1->isVisible());

    Sitzung().Optionen.DatenImportAktiv = true;
    // Turning the option on again shows the tab row without reopening the area.
    f->OptionenAnwenden();
    EXPECT_TRUE(f->DockTabSet1->isVisible());
}

} // namespace

namespace {

QByteArray csvFixtur(const char* name) {
    // The file is read from the source tree. If it cannot be opened, the result is an empty
    // QByteArray, so a missing fixture shows up as failed expectations.
    QFile f(QStringLiteral(KIVO_QUELL_DIR "/tests/import/daten/csv/") + QString::fromUtf8(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A bank's CSV export chosen while MT940 is selected: the dialog proposes the interface whose
// columns the file has, reads it with that one and imports; another interface chosen reads
// the same file again and names the columns it lacks.
TEST_F(ImportFenster, CsvDateiSchlaegtIhreSchnittstelleVor) {
    const QString pfad = datei(csvFixtur("sparkasse.csv"), QStringLiteral("umsaetze.csv"));
    TformImportAuswahl d(dm);
    ASSERT_TRUE(d.Vorbereiten(3, 2024, 2, 2, 1800));
    EXPECT_EQ(d.cbBankFormate->currentText(), QStringLiteral("MT940 Kontoauszug"));
    fragen.dateien.push_back(pfad);
    QTest::mouseClick(d.btnFileSelect, Qt::LeftButton);
    // The file's columns decide the interface, so the chooser switches away from MT940 by itself.
    EXPECT_EQ(d.cbBankFormate->currentText(), QStringLiteral("Sparkasse (CSV-CAMT V2)"));
    EXPECT_TRUE(d.memInfo->toPlainText().startsWith(
        QStringLiteral("Die Spalten der Datei passen zur Schnittstelle \"Sparkasse (CSV-CAMT "
                       "V2)\"; sie wurde gewählt.\n\nIn der Importdatei befinden sich Datensätze "
                       "für eine Bankverbindung.")))
        << d.memInfo->toPlainText().toStdString();
    ASSERT_EQ(d.clbBanken->count(), 1);
    EXPECT_EQ(d.clbBanken->item(0)->checkState(), Qt::Checked);
    EXPECT_EQ(zusammenfassung(d, QStringLiteral("Anzahl der importierbaren Sätze:")),
              QStringLiteral("2"));
    EXPECT_EQ(zusammenfassung(d, QStringLiteral("Summe:")), QStringLiteral("149,50"));
    EXPECT_EQ(zusammenfassung(d, QStringLiteral("nicht lesbare Sätze:")), QStringLiteral("0"));
    EXPECT_TRUE(d.btnImport->isEnabled());

    // Volksbanken Raiffeisenbanken, the next in the list, lacks the Sparkasse's columns.
    d.cbBankFormate->setFocus();
    // Down on the focused combo box selects the next interface, which reads the same file again
    // and names the columns it lacks.
    QTest::keyClick(d.cbBankFormate, Qt::Key_Down);
    EXPECT_EQ(d.cbBankFormate->currentText(), QStringLiteral("Volksbanken Raiffeisenbanken (CSV)"));
    EXPECT_EQ(d.edDatei->text(), pfad);
    EXPECT_TRUE(d.memInfo->toPlainText().startsWith(
        QStringLiteral("Die Importdatei hat einen ungültigen Satzaufbau!\nEs fehlen die Spalten "
                       "\"IBAN Auftragskonto\"")))
        << d.memInfo->toPlainText().toStdString();
    EXPECT_FALSE(d.btnImport->isEnabled());
    // Up returns to the Sparkasse interface, which reads the file cleanly again and enables
    // Import.
    QTest::keyClick(d.cbBankFormate, Qt::Key_Up);
    ASSERT_TRUE(d.btnImport->isEnabled());
    QTest::mouseClick(d.btnImport, Qt::LeftButton);
    EXPECT_TRUE(d.OKiDO);
    EXPECT_EQ(poolzeilen(), 2);
}

// Faulty rows are counted and listed with their lines and reasons; Import stays disabled.
TEST_F(ImportFenster, CsvMitFehlerhaftenZeilenBleibtGesperrt) {
    const QString pfad = datei(csvFixtur("volksbank.csv")
                                   .replace("-100,50", "-100.50")
                                   .replace("01.03.2024;01.03.2024", "31.02.2024;01.03.2024"),
                               QStringLiteral("vb.csv"));
    TformImportAuswahl d(dm);
    ASSERT_TRUE(d.Vorbereiten(3, 2024, 2, 2, 1800));
    fragen.dateien.push_back(pfad);
    QTest::mouseClick(d.btnFileSelect, Qt::LeftButton);
    EXPECT_EQ(d.cbBankFormate->currentText(), QStringLiteral("Volksbanken Raiffeisenbanken (CSV)"));
    EXPECT_TRUE(d.memInfo->toPlainText().endsWith(
        QStringLiteral("Nicht lesbare Zeilen:\nZeile 3: Buchungstag: \"31.02.2024\" ist kein "
                       "gültiges Datum.\nZeile 4: Betrag: \"-100.50\" ist kein Betrag.")))
        << d.memInfo->toPlainText().toStdString();
    EXPECT_EQ(zusammenfassung(d, QStringLiteral("nicht lesbare Sätze:")), QStringLiteral("2"));
    // Two unreadable lines keep Import disabled, and nothing reaches the pool.
    EXPECT_FALSE(d.btnImport->isEnabled());
    EXPECT_EQ(poolzeilen(), 0);
}

} // namespace
