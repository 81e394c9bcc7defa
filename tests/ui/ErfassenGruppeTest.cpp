/*
 * Tests the Erfassen and Stammdaten navigation groups of the main window against a real
 * installation. The Erfassen tests cover which booking areas appear for the working month, the
 * area context menu and its completion status, keyboard entry of a cash receipt in the booking
 * mask, and the width of the Erfassen ribbon on a small window. The Stammdaten tests cover the
 * order of the items, the start-page behaviour and how saved advisor data refresh the start page.
 * The fixture's bereich helper stores money accounts through GeldkontoSpeichern, so each test logs
 * in first and only then adds areas and builds the window.
 */
#include "Buchungsbereiche.h"
#include "DataModule.h"
#include "FakeRueckfragen.h"
#include "Fensterhilfen.h"
#include "Hauptfensterdaten.h"
#include "Hauptfensterumgebung.h"
#include "Optionen.h"
#include "Sitzung.h"
#include "TestInstallation.h"
#include "TformAnmeldung.h"
#include "TformAufteilungskontenAuswahl.h"
#include "TformBerichtsvorschau.h"
#include "TformHauptForm.h"
#include "TframeErfassungsmaske.h"
#include "TfrmFastReportNavigator.h"
#include "TfrmFirmendaten.h"
#include "TfrmGeldkonten.h"
#include "TfrmKMBDaten.h"
#include "Uhr.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTest>
#include <QToolBox>
#include <QToolButton>

namespace {

// The master-data pages in the window of the test installation's administrator.
class StammdatenImHauptfenster : public Hauptfensterumgebung {
protected:
    // Stores a booking area of kind art on account konto that starts in month anfang, optionally
    // inactive or with an opening balance. A false result from GeldkontoSpeichern fails the test,
    // but ASSERT_TRUE only leaves this helper, so the calling test goes on.
    void bereich(int art, qint64 konto, const char* name, QDate anfang, bool aktiv = true,
                 Betrag saldo = Betrag()) {
        tGeldkonto g;
        g.Bereichsart = art;
        g.Konto = konto;
        g.Bezeichnung = QString::fromUtf8(name);
        g.Aktiv = aktiv;
        g.AnfangsMonat = anfang;
        g.AnfangsSaldo = saldo;
        ASSERT_TRUE(GeldkontoSpeichern(dm, g, true));
    }

    // Returns the texts of all list items in display order, for comparing a navigation group with
    // an expected list.
    static QStringList eintraege(QListWidget* liste) {
        QStringList l;
        for (int i = 0; i < liste->count(); ++i)
            l << liste->item(i)->text();
        return l;
    }
};

TEST_F(StammdatenImHauptfenster, ErfassenZeigtDieBereicheDesArbeitsmonats) {
    ASSERT_TRUE(anmelden(dm));
    // Start months are spread around the working month of March 2024: February, April and June,
    // plus an inactive area from January.
    bereich(Bereichsart::Kasse, 1600, "Kasse Laden", QDate(2024, 2, 1));
    bereich(Bereichsart::Bank, 1750, "Sparkasse", QDate(2024, 4, 1));
    bereich(Bereichsart::Kosten, 6300, "Kostenbuch", QDate(2024, 6, 1));
    bereich(Bereichsart::Bank, 1760, "Volksbank", QDate(2024, 1, 1), false);
    TformHauptForm f(dm, seitenregister, anmelden);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_EQ(f.dxNavBar3->itemText(0), QStringLiteral("Erfassen"));
    // Selects another group and then Erfassen again, bringing the Erfassen group forward before
    // its entries are read.
    f.dxNavBar3->setCurrentIndex(1);
    f.dxNavBar3->setCurrentIndex(0);
    // The bank starts in April and the inactive one is left out; journals show in every month.
    EXPECT_EQ(eintraege(f.gruppen[Navigationsgruppe::Erfassen]),
              (QStringList{QStringLiteral("Kasse Laden"), QStringLiteral("Kostenbuch"),
                           QStringLiteral("Erfassungen klären")}));
    EXPECT_TRUE(fragen.meldungen.empty()) << fragen.letzterText().toStdString();

    // The area menu: the completion status of the working month; nothing for the pseudo area.
    const auto& anbieter = seitenregister.erfassen();
    ASSERT_TRUE(anbieter && anbieter->Kontextmenue);
    // Builds a new context menu for the item at index and returns its action with the given text,
    // or nullptr. Each menu is parented to the window, so the menus from earlier calls live until
    // the window is destroyed.
    const auto menuepunkt = [&](int index, const QString& text) -> QAction* {
        auto* menu = new QMenu(&f);
        anbieter->Kontextmenue(dm, &f, index, *menu);
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    };
    // Index 2 is the pseudo area "Erfassungen klären", which gets neither the edit entry nor the
    // split accounts entry.
    EXPECT_EQ(menuepunkt(2, QStringLiteral("Erfassungsbereich bearbeiten")), nullptr);
    EXPECT_EQ(menuepunkt(2, QStringLiteral("Aufteilungskonten")), nullptr);
    QAction* aufteilung = menuepunkt(0, QStringLiteral("Aufteilungskonten"));
    ASSERT_NE(aufteilung, nullptr);
    // The handler is set up before trigger, which opens the dialog; the dialog's title carries the
    // name of the area it was opened for.
    sobaldOffen<TformAufteilungskontenAuswahl>([](TformAufteilungskontenAuswahl* a) {
        EXPECT_EQ(a->windowTitle(), QStringLiteral("Aufteilungskonten [Kasse Laden]"));
        a->reject();
    });
    aufteilung->trigger();

    // Each status offers only the other one; the item's image follows the status.
    QListWidget* liste = f.gruppen[Navigationsgruppe::Erfassen];
    const auto bild = [](const QIcon& i) {
        return i.pixmap(16, 16).toImage();
    };
    // Kasse Laden and Kostenbuch start with different symbols, and symbol 28 must differ from 54
    // for the status checks below to tell anything.
    EXPECT_EQ(bild(liste->item(0)->icon()), bild(NavigationsSymbol(54)));
    EXPECT_EQ(bild(liste->item(1)->icon()), bild(NavigationsSymbol(52)));
    EXPECT_NE(bild(NavigationsSymbol(28)), bild(NavigationsSymbol(54)));
    // Each case first expects the opposite entry to be missing, then triggers its own entry and
    // checks the item's symbol and the stored status. The order matters: the first case needs the
    // starting incomplete state, and the second undoes the first, from status 1 with symbol 28
    // back to status 0 with symbol 54.
    const struct {
        const char* text;
        const char* anderer;
        int status;
        int symbol;
    } faelle[] = {{"Erfassungsbereich vollständig", "Erfassungsbereich unvollständig", 1, 28},
                  {"Erfassungsbereich unvollständig", "Erfassungsbereich vollständig", 0, 54}};
    for (const auto& fall : faelle) {
        EXPECT_EQ(menuepunkt(0, QString::fromUtf8(fall.anderer)), nullptr) << fall.text;
        QAction* a = menuepunkt(0, QString::fromUtf8(fall.text));
        ASSERT_NE(a, nullptr) << fall.text;
        a->trigger();
        // Re-selecting the group rebuilds the items, so the changed symbol becomes visible.
        f.dxNavBar3->setCurrentIndex(1);
        f.dxNavBar3->setCurrentIndex(0);
        EXPECT_EQ(bild(liste->item(0)->icon()), bild(NavigationsSymbol(fall.symbol))) << fall.text;
        // Loads the areas of March 2024 with a filter that accepts every area and takes the first
        // one's BereichID to read its stored status.
        EXPECT_EQ(dm.ADOConnection_Daten.ganzzahlWert(
                      QStringLiteral("SELECT Status FROM BuchungsbereicheStatus WHERE Monat=3 "
                                     "AND Jahr=2024 AND BereichID=?"),
                      {BuchungsbereicheLaden(dm.ADOConnection_Daten, 3, 2024, false,
                                             [](int) { return true; })[0]
                           .BereichID}),
                  fall.status)
            << fall.text;
    }
}

// A cash receipt typed from the keyboard after clicking the area: the Erfassen tab carries the
// mask's commands and belongs to the bookings page only.
TEST_F(StammdatenImHauptfenster, KasseOeffnenUndEinnahmeBuchen) {
    ASSERT_TRUE(anmelden(dm));
    // The opening balance of 10000 cents is shown as "Endsaldo: 100,00" once the mask opens.
    bereich(Bereichsart::Kasse, 1600, "Kasse Laden", QDate(2024, 2, 1), true,
            Betrag::ausCent(10000));
    // Adds archive accounts for the cash account 1600 and the revenue account 4400, each with its
    // own tax code and tax area, so the counter account typed below exists.
    for (const auto& [konto, steuer, sb] :
         {std::tuple{1600, "0", "kb"}, std::tuple{4400, "3", "u"}})
        dm.ADOConnection_Archiv.ausfuehren(
            QStringLiteral("INSERT INTO Sachkonten (Konto, Bezeichnung, Steuer, Steuerbereich) "
                           "VALUES (?, 'Erlöse', ?, ?)"),
            {konto, QString::fromLatin1(steuer), QString::fromLatin1(sb)});
    TformHauptForm f(dm, seitenregister, anmelden);
    f.resize(1200, 800);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QCoreApplication::processEvents();
    // Key clicks go to QApplication::focusWidget, which is only set inside the active window.
    QApplication::setActiveWindow(&f);
    QListWidget* liste = f.gruppen[Navigationsgruppe::Erfassen];
    const auto items = liste->findItems(QStringLiteral("Kasse Laden"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    // A real click at the item's centre, so the area opens through the list's own mouse handling.
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                      liste->visualItemRect(items[0]).center());
    ASSERT_EQ(f.cxPageControl1->currentWidget(), f.cxTabSheet_Erfassungen);
    auto* maske = f.cxTabSheet_Erfassungen->findChild<TframeErfassungsmaske*>();
    ASSERT_NE(maske, nullptr);
    EXPECT_EQ(f.dxRibbon1->currentWidget(), f.tabErfassen);
    EXPECT_EQ(f.laUeberschriftKlein->text(),
              QStringLiteral("Belegerfassung [") + Sitzung().Firma.Firmenname + u']');
    EXPECT_EQ(f.laUeberschriftGross->text(), QStringLiteral("Kasse Laden"));
    QStringList knoepfe;
    for (auto* k : f.tabErfassen->findChildren<QToolButton*>())
        knoepfe << k->text().replace(u'\n', u' ');
    EXPECT_EQ(knoepfe,
              (QStringList{
                  QStringLiteral("F2 - verwerfen"), QStringLiteral("F3 - klären"),
                  QStringLiteral("F4 - Bemerkungen"), QStringLiteral("F5 - aufteilen und zurück"),
                  QStringLiteral("F6 - Textschlüssel anlegen"), QStringLiteral("F9 - speichern"),
                  QStringLiteral("F10 - Konto bearbeiten"),
                  QStringLiteral("F11 - Textschlüssel bearbeiten"),
                  QStringLiteral("Aufteilung an/aus"), QStringLiteral("Bereich drucken")}));
    EXPECT_EQ(maske->Saldo[2]->text(), QStringLiteral("Endsaldo: 100,00"));

    // Counter account, amount, side; the account's name becomes the text; F9 saves.
    EXPECT_EQ(QApplication::focusWidget(), maske->Zelle[Spalte::TS]);
    const auto tippen = [](const QString& text) {
        QTest::keyClicks(QApplication::focusWidget(), text);
    };
    const auto taste = [](Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
    };
    // Tab moves on from the key column to the counter account, where 4400 is typed; Return then
    // moves on to the amount.
    taste(Qt::Key_Tab);
    tippen(QStringLiteral("4400"));
    taste(Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), maske->Zelle[Spalte::Betrag]);
    tippen(QStringLiteral("2500"));
    taste(Qt::Key_Return);
    tippen(QStringLiteral("E"));
    taste(Qt::Key_F9);
    EXPECT_TRUE(fragen.meldungen.empty()) << fragen.letzterText().toStdString();
    // The booking date is the first day of the working month, and the text must not be empty
    // because the account's name fills it in.
    EXPECT_EQ(dm.ADOConnection_Daten.ganzzahlWert(
                  QStringLiteral("SELECT count(*) FROM Erfassungen WHERE Konto=1600 AND "
                                 "GKonto=4400 AND Betrag=2500 AND Buchungsseite='E' AND "
                                 "Belegdatum='2024-03-01' AND Buchungstext<>''")),
              1);
    // The typed 2500 is stored as 2500 cents: 10000 + 2500 = 12500 cents, shown as "125,00".
    EXPECT_EQ(maske->Saldo[2]->text(), QStringLiteral("Endsaldo: 125,00"));
    EXPECT_EQ(QApplication::focusWidget(), maske->Zelle[Spalte::TS]);

    // The area print of the working month opens in its own preview window.
    QString gedruckt;
    // Keeps the first two lines of the report text, which hold the title and the period.
    sobaldOffen<TformBerichtsvorschau>([&](TformBerichtsvorschau* d) {
        gedruckt = BerichtAlsText(*d->Navigator->Bericht()).section(u'\n', 0, 1);
        d->reject();
    });
    maske->acBereichDrucken->trigger();
    EXPECT_EQ(gedruckt,
              QStringLiteral("Titel: Kasse Laden\nZusatz: vom 01.03.2024 bis 31.03.2024"));

    // Another page hides the Erfassen tab.
    QTest::mouseClick(knopf(f.dxNavBar3, QStringLiteral("Stammdaten")), Qt::LeftButton);
    // Leaving the bookings page hides the Erfassen tab instead of only switching away from it.
    EXPECT_FALSE(f.dxRibbon1->isTabVisible(f.dxRibbon1->indexOf(f.tabErfassen)));
}

// With recurring bookings on, the Erfassen bar fits a window of the smallest screen a pharmacy
// still uses, without scrolling: each caption on two lines.
TEST_F(StammdatenImHauptfenster, ErfassenleistePasstAufKleineBildschirme) {
    ASSERT_TRUE(anmelden(dm));
    bereich(Bereichsart::Kasse, 1600, "Kasse Laden", QDate(2024, 2, 1));
    tOptionen o = Sitzung().Optionen;
    OptionenLaden(dm, o);
    o.WiederkErfassungenAktiv = true;
    OptionenSpeichern(dm, o);
    TformHauptForm f(dm, seitenregister, anmelden);
    // 1366×768 is the window size the Erfassen bar must fit without scrolling.
    f.resize(1366, 768);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QListWidget* liste = f.gruppen[Navigationsgruppe::Erfassen];
    const auto items = liste->findItems(QStringLiteral("Kasse Laden"), Qt::MatchExactly);
    ASSERT_EQ(items.size(), 1);
    QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                      liste->visualItemRect(items[0]).center());
    QCoreApplication::processEvents();
    QStringList knoepfe;
    for (auto* k : f.tabErfassen->findChildren<QToolButton*>())
        if (k->isVisibleTo(&f))
            knoepfe << k->text();
    // One more button than the ten listed when recurring bookings are off; the extra button is F8.
    ASSERT_EQ(knoepfe.size(), 11);
    EXPECT_TRUE(knoepfe.contains(QStringLiteral("F8 - Erfassung\nwiederholen")))
        << knoepfe.join(u'|').toStdString();
    auto* flaeche = f.tabErfassen->findChild<QScrollArea*>();
    ASSERT_NE(flaeche, nullptr);
    // A maximum of 0 means the bar's content fits the viewport; on failure the message prints both
    // widths.
    EXPECT_EQ(flaeche->horizontalScrollBar()->maximum(), 0)
        << flaeche->widget()->sizeHint().width() << " > " << flaeche->viewport()->width();
}

TEST_F(StammdatenImHauptfenster, StammdatenGruppeUndErsteSchritte) {
    ASSERT_TRUE(anmelden(dm));
    TformHauptForm f(dm, seitenregister, anmelden);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    const QStringList erwartet = {
        QStringLiteral("Firmendaten"), QStringLiteral("Kelmbranddaten"),
        QStringLiteral("Benutzer"),    QStringLiteral("Erfassungsbereiche"),
        QStringLiteral("Lieferanten"), QStringLiteral("Lieferanten (Kosten)"),
        QStringLiteral("Kunden"),      QStringLiteral("Sachkonten")};
    const QStringList liste = eintraege(f.gruppen[Navigationsgruppe::Stammdaten]);
    // Checks order, not adjacency: each expected entry must stand after the one before it. Because
    // vorher starts at -1, the -1 that indexOf returns for a missing entry also fails.
    qsizetype vorher = -1;
    for (const QString& e : erwartet) {
        const qsizetype i = liste.indexOf(e);
        EXPECT_GT(i, vorher) << e.toStdString();
        vorher = i;
    }
    QPushButton* geldkonten = nullptr;
    // If several buttons carry this text, the last one found is used; at least one must exist on
    // the start page.
    for (auto* k : f.findChildren<QPushButton*>())
        if (k->text() == QStringLiteral("Geldkonten einrichten"))
            geldkonten = k;
    ASSERT_NE(geldkonten, nullptr);
    EXPECT_EQ(f.findChild<QGroupBox*>(QStringLiteral("ErsteSchritte"))->title(),
              QStringLiteral("Erste Schritte"));
    geldkonten->click();
    EXPECT_NE(qobject_cast<TfrmGeldkonten*>(f.seite(QStringLiteral("acErfassungsbereiche"))),
              nullptr);

    // Opening the group again shows the start page, so no item of it may look open.
    QListWidget* stamm = f.gruppen[Navigationsgruppe::Stammdaten];
    // Selects a row, leaves the group and comes back; the row must then be unselected.
    QTest::mouseClick(knopf(f.dxNavBar3, QStringLiteral("Stammdaten")), Qt::LeftButton);
    stamm->setCurrentRow(0);
    QTest::mouseClick(knopf(f.dxNavBar3, QStringLiteral("Erfassen")), Qt::LeftButton);
    QTest::mouseClick(knopf(f.dxNavBar3, QStringLiteral("Stammdaten")), Qt::LeftButton);
    EXPECT_TRUE(stamm->selectedItems().isEmpty());

    // Unsaved company data stop the closing when the question is cancelled.
    f.aktion(QStringLiteral("acFirmendaten"))->trigger();
    auto* firma = qobject_cast<TfrmFirmendaten*>(f.seite(QStringLiteral("acFirmendaten")));
    ASSERT_NE(firma, nullptr);
    firma->btnBearbeiten->click();
    QTest::keyClicks(firma->edInhaber, QStringLiteral("Erika"));
    // Answering Abbrechen to the save question keeps the window open and the page in edit mode;
    // answering Nein afterwards lets the window close.
    fragen.antworten = {Antwort::Abbrechen};
    EXPECT_FALSE(f.close());
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Möchten Sie die Änderungen an den Firmendaten speichern?"));
    EXPECT_TRUE(firma->IsEingabeModus());
    fragen.antworten = {Antwort::Nein};
    EXPECT_TRUE(f.close());
}

TEST_F(StammdatenImHauptfenster, KelmbranddatenErneuernDieStartseite) {
    ASSERT_TRUE(anmelden(dm));
    TformHauptForm f(dm, seitenregister, anmelden);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.aktion(QStringLiteral("acKelmbranddaten"))->trigger();
    auto* seite = qobject_cast<TfrmKMBDaten*>(f.seite(QStringLiteral("acKelmbranddaten")));
    ASSERT_NE(seite, nullptr);
    seite->btnBearbeiten->click();
    seite->edBerater->setText(QStringLiteral("Dr. Berg"));
    // Clears the other contact fields, so the start page has to hide their labels.
    for (QLineEdit* leer :
         {seite->edBeraterTelefon, seite->edSachbearbeiter, seite->edSachbearbeiterTelefon,
          seite->edLohnSachbearbeiter, seite->edLohnSachbearbeiterTelefon})
        leer->clear();
    ASSERT_GT(seite->cbNiederlassung->count(), 0);
    // Chooses the last branch in the list; the start page must then show its street and city as
    // loaded from the data and master databases.
    seite->cbNiederlassung->setCurrentIndex(seite->cbNiederlassung->count() - 1);
    seite->btnSpeichern->click();
    EXPECT_TRUE(fragen.meldungen.empty()) << fragen.letzterText().toStdString();
    EXPECT_EQ(f.laBerater->text(), QStringLiteral("Ihr persönlicher Berater: Dr. Berg"));
    EXPECT_FALSE(f.laBerater->isHidden());
    // Lines the firm has not filled in are left out instead of ending in a bare colon.
    for (QLabel* leer : {f.laBeraterTelefon, f.laSachbearbeiter, f.laSachbearbeiterTelefon,
                         f.laLohnSachbearbeiter, f.laLohnSachbearbeiterTelefon})
        EXPECT_TRUE(leer->isHidden()) << leer->text().toStdString();
    const tNiederlassung n = NiederlassungLaden(dm.ADOConnection_Daten, dm.ADOConnection_Stamm);
    EXPECT_EQ(f.laNiederlassungStrasse->text(), n.Strasse);
    EXPECT_EQ(f.laNiederlassungOrt->text(), n.PLZOrt);
    f.close();
}

} // namespace
