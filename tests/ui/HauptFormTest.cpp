/*
 * Tests the main window after a scripted login. It checks titles and labels, navigation between
 * groups and pages, function keys and F1 help, closing with unsaved changes, switching user,
 * keeping settings and column layout across a restart, the backup options shortcut, locked pages
 * and the options dialog. The HauptForm fixture fixes the clock to Tuesday 5 March 2024, 14:07,
 * resets the session and registers the pages. Its anmelden handler answers the login dialog either
 * by typing the installation's password or by pressing Programmende. oeffnen logs in first and
 * only then builds and shows the window, which is handed anmelden and calls it again on a user
 * switch.
 */
#include "DataModule.h"
#include "FakeRueckfragen.h"
#include "Fensterhilfen.h"
#include "Hauptfensterdaten.h"
#include "Hilfe.h"
#include "Optionen.h"
#include "Programmversion.h"
#include "SicherungsEinstellungen.h"
#include "Sitzung.h"
#include "TestInstallation.h"
#include "TformAnmeldung.h"
#include "TformHauptForm.h"
#include "TformOptionen.h"
#include "TfrmBenutzer.h"
#include "Uhr.h"

#include <QAction>
#include <QDockWidget>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTextBrowser>
#include <QToolBox>
#include <QToolButton>
#include <algorithm>
#include <functional>

namespace {

// The window after the real login of the test installation's administrator.
class HauptForm : public ::testing::Test {
protected:
    TestInstallation inst;
    // Declared after inst because members are built in declaration order, so the data module
    // receives the directory of an installation that already exists.
    TDataModule1 dm{inst.datenverzeichnis()};
    FakeRueckfragen fragen;
    Seitenregister seitenregister;
    int anmeldungen = 0;
    bool anmeldenAbbrechen = false;
    // What the test looks at while the login dialog is up.
    std::function<void()> waehrendDerAnmeldung;
    // Counts calls and runs the test's hook before the dialog exists, so the hook sees the window
    // as it is left behind the login. The cancel flag is copied at call time, so changing
    // anmeldenAbbrechen later only affects the next login.
    LoginAusfuehren anmelden = [this](TDataModule1& d) {
        ++anmeldungen;
        if (waehrendDerAnmeldung)
            waehrendDerAnmeldung();
        const bool abbrechen = anmeldenAbbrechen;
        sobaldOffen<TformAnmeldung>([this, abbrechen](TformAnmeldung* f) {
            if (abbrechen) {
                f->btnProgrammende->click();
                return;
            }
            QTest::keyClicks(f->edPasswort, inst.passwort());
            f->btnAnmelden->click();
        });
        // The result of Execute is what the tests treat as login success or failure.
        TformAnmeldung dialog(d, QString());
        return dialog.Execute();
    };

    void SetUp() override {
        // The fixed time gives the clock text checked after login and makes March 2024 the working
        // month.
        UhrFestsetzen(QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
        // Sitzung() is shared across tests; replacing it keeps one test's login from carrying over
        // into the next.
        Sitzung() = tSitzung();
        Sitzung().Datenverzeichnis = inst.datenverzeichnis();
        SeitenRegistrieren(seitenregister);
    }
    // Sets the clock back to an empty value after each test.
    void TearDown() override { UhrFestsetzen({}); }

    // Uses EXPECT rather than ASSERT because gtest's ASSERT macros need a void function; if the
    // login fails, the window is still built and returned.
    std::unique_ptr<TformHauptForm> oeffnen() {
        EXPECT_TRUE(anmelden(dm));
        auto f = std::make_unique<TformHauptForm>(dm, seitenregister, anmelden);
        f->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        QCoreApplication::processEvents();
        return f;
    }

    static void gruppeKlicken(TformHauptForm& f, const QString& gruppe) {
        QAbstractButton* k = knopf(f.dxNavBar3, gruppe);
        ASSERT_NE(k, nullptr) << gruppe.toStdString();
        QTest::mouseClick(k, Qt::LeftButton);
    }

    // Fails unless exactly one item carries this text, then clicks at that item's centre.
    static void eintragKlicken(QListWidget* liste, const QString& text) {
        const auto items = liste->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(items.size(), 1) << text.toStdString();
        QTest::mouseClick(liste->viewport(), Qt::LeftButton, {},
                          liste->visualItemRect(items[0]).center());
    }

    static QStringList gruppen(TformHauptForm& f) {
        QStringList l;
        for (int i = 0; i < f.dxNavBar3->count(); ++i)
            l << f.dxNavBar3->itemText(i);
        return l;
    }
};

TEST_F(HauptForm, NachDerAnmeldung) {
    auto f = oeffnen();
    const tSitzung& s = Sitzung();
    EXPECT_EQ(f->windowTitle(), Fenstertitel(ProgrammVersion()));
    EXPECT_EQ(f->laBenutzer->text(), QStringLiteral("angemeldet ist: Admin"));
    EXPECT_EQ(f->laApotheke->text(), s.MNr + u' ' + s.Firma.Firmenname);
    // The fixed clock of 5 March 2024, 14:07 falls on a Tuesday.
    EXPECT_EQ(f->laUhrzeit->text(), QStringLiteral("Dienstag, 05.03.2024 14:07 Uhr"));
    EXPECT_EQ(f->laUeberschriftGross->text(), QStringLiteral("Startseite"));
    EXPECT_EQ(f->dpNavigation->windowTitle(), QStringLiteral("Menü [Startseite]"));
    EXPECT_EQ(f->cxPageControl1->currentWidget(), f->cxTabSheet_NoSelect);
    EXPECT_FALSE(f->dxRibbon1->isTabVisible(f->dxRibbon1->indexOf(f->tabErfassen)));
    // The master data provide the booking areas, so the Erfassen group comes first.
    EXPECT_EQ(gruppen(*f),
              (QStringList{QStringLiteral("Erfassen"), QStringLiteral("Stammdaten"),
                           QStringLiteral("Auswertungen"), QStringLiteral("Datensicherung"),
                           QStringLiteral("Monatsabschluss"), QStringLiteral("Zahlungsverkehr")}));
    EXPECT_EQ(s.Monat, 3);
    EXPECT_EQ(s.Jahr, 2024);
    EXPECT_TRUE(fragen.meldungen.empty()) << fragen.letzterText().toStdString();
}

// News of a new version is plain information, no question.
TEST_F(HauptForm, NeueProgrammversionIstEineInformation) {
    ASSERT_TRUE(anmelden(dm));
    dm.ADOConnection_Bereich.ausfuehren(QStringLiteral("UPDATE Benutzer SET LetzteVersion=?"),
                                        {QStringLiteral("0.0.1")});
    TformHauptForm f(dm, seitenregister, anmelden);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    QCoreApplication::processEvents();
    const auto neu = std::find_if(fragen.meldungen.begin(), fragen.meldungen.end(), [](auto& m) {
        return m.text.startsWith(QStringLiteral("Seit Ihrer letzten Anmeldung"));
    });
    ASSERT_NE(neu, fragen.meldungen.end());
    EXPECT_EQ(neu->art, Meldungsart::Information);
}

TEST_F(HauptForm, NavigationWechseltSeitenUndUeberschriften) {
    auto f = oeffnen();
    EXPECT_EQ(gruppen(*f),
              (QStringList{QStringLiteral("Erfassen"), QStringLiteral("Stammdaten"),
                           QStringLiteral("Auswertungen"), QStringLiteral("Datensicherung"),
                           QStringLiteral("Monatsabschluss"), QStringLiteral("Zahlungsverkehr")}));
    // The account sheet takes its place by its rank, behind the open-item lists.
    EXPECT_EQ(f->gruppen[Navigationsgruppe::Auswertungen]->item(3)->text(),
              QStringLiteral("Kontoblatt"));

    struct Schritt {
        const char16_t* gruppe;  // a group header to click, or
        const char16_t* eintrag; // an item of the current group
        const char16_t* panel;
        const char* seite; // the action whose page is shown; nullptr for the start page
        const char16_t* ueberschrift;
    };
    // Clicking a group shows the start page, except for Monatsabschluss, whose single item is run
    // at once; item steps click inside Auswertungen only.
    const Schritt schritte[] = {
        // One item: the group runs it.
        {u"Monatsabschluss", nullptr, u"Menü [Monatsabschluss]", "acDatenMonatsabschluss",
         u"Monatsabschluss"},
        {u"Auswertungen", nullptr, u"Menü [Auswertungen]", nullptr, u"Startseite"},
        {nullptr, u"Suche", u"Menü [Auswertungen]", "acAuswSuche", u"Suche"},
        {u"Stammdaten", nullptr, u"Menü [Stammdaten]", nullptr, u"Startseite"},
        {u"Auswertungen", nullptr, u"Menü [Auswertungen]", nullptr, u"Startseite"},
        {nullptr, u"Kontoblatt", u"Menü [Auswertungen]", "acAuswKontoblatt", u"Kontoblatt"},
        {u"Erfassen", nullptr, u"Menü [Erfassen]", nullptr, u"Startseite"},
    };
    for (const Schritt& s : schritte) {
        if (s.gruppe)
            gruppeKlicken(*f, QString::fromUtf16(s.gruppe));
        else
            eintragKlicken(f->gruppen[Navigationsgruppe::Auswertungen],
                           QString::fromUtf16(s.eintrag));
        EXPECT_EQ(f->dpNavigation->windowTitle(), QString::fromUtf16(s.panel));
        EXPECT_EQ(f->laUeberschriftGross->text(), QString::fromUtf16(s.ueberschrift));
        if (s.seite) {
            EXPECT_EQ(f->cxPageControl1->currentWidget(), f->cxTabSheet_Sonstiges);
            QWidget* seite = f->seite(QString::fromLatin1(s.seite));
            ASSERT_NE(seite, nullptr);
            EXPECT_TRUE(seite->isVisible());
        } else {
            EXPECT_EQ(f->cxPageControl1->currentWidget(), f->cxTabSheet_NoSelect);
        }
        // No step opens a booking area, so the Erfassen tab stays hidden throughout.
        EXPECT_FALSE(f->dxRibbon1->isTabVisible(f->dxRibbon1->indexOf(f->tabErfassen)));
    }
    f->aktion(QStringLiteral("acBenutzer"))->trigger();
    EXPECT_NE(qobject_cast<TfrmBenutzer*>(f->seite(QStringLiteral("acBenutzer"))), nullptr);
    // acStartseite shows the start page, while the panel keeps the title of the last clicked
    // group, Erfassen.
    f->acStartseite->trigger();
    EXPECT_EQ(f->cxPageControl1->currentWidget(), f->cxTabSheet_NoSelect);
    EXPECT_EQ(f->dpNavigation->windowTitle(), QStringLiteral("Menü [Erfassen]"));
}

TEST_F(HauptForm, FunktionstastenErreichenIhreAktionen) {
    int gespeichert = 0;
    // Registers an extra action bound to F9 whose callback only counts, so one key press can be
    // traced to it.
    seitenregister.eintragen({.Aktion = QStringLiteral("acErfassungSpeichern"),
                              .Beschriftung = QStringLiteral("speichern"),
                              .Taste = QKeySequence(Qt::Key_F9),
                              .Ausfuehren = [&gespeichert](TDataModule1&, QWidget*) {
                                  ++gespeichert;
                              }});
    auto f = oeffnen();
    f->activateWindow();
    // Shortcuts only reach the window while it is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    QTest::keyClick(f.get(), Qt::Key_F9);
    EXPECT_EQ(gespeichert, 1);
    // F1 helps on the start page, and the ribbon offers "Hilfe" as well.
    QTest::keyClick(f.get(), Qt::Key_F1);
    // F1 on the start page opens help without any message or question.
    EXPECT_TRUE(fragen.texte().isEmpty());
    auto* hilfe = f->findChild<THilfeFenster*>();
    ASSERT_NE(hilfe, nullptr);
    EXPECT_EQ(hilfe->aktuellesKapitel(), QStringLiteral("startseite"));
    bool hilfeknopf = false;
    // The ribbon's help button counts only if it carries acHilfe and is not hidden.
    for (QToolButton* k : f->tabSonstiges->findChildren<QToolButton*>())
        hilfeknopf = hilfeknopf || (k->defaultAction() == f->acHilfe && !k->isHidden());
    EXPECT_TRUE(hilfeknopf);
}

// Each registered page and command names a chapter of the help that exists, and F1 anywhere on
// a page, or in the navigation beside it, opens that chapter.
TEST_F(HauptForm, F1OeffnetAufJederRegistriertenSeiteIhrKapitel) {
    auto f = oeffnen();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    const std::vector<tHilfekapitel> kapitel = HilfekapitelLaden(QString());
    // Focuses w, presses F1, and returns the chapter and the document title shown by the help
    // window. It then deletes that window, so the next lookup finds a new one instead of the
    // previous one.
    const auto hilfeZu = [&](QWidget* w) {
        w->setFocus();
        QTest::keyClick(w, Qt::Key_F1);
        auto* hilfe = f->findChild<THilfeFenster*>();
        const QString gezeigt = hilfe ? hilfe->aktuellesKapitel() : QString();
        const QString titel = hilfe ? hilfe->Text->documentTitle() : QString();
        delete hilfe;
        return std::pair{gezeigt, titel};
    };
    int seiten = 0;
    for (const tSeitenEintrag& e : seitenregister.eintraege()) {
        SCOPED_TRACE(e.Aktion.toStdString());
        ASSERT_FALSE(e.Hilfekapitel.isEmpty());
        const tHilfekapitel* k = HilfekapitelSuchen(kapitel, e.Hilfekapitel);
        ASSERT_NE(k, nullptr) << e.Hilfekapitel.toStdString();
        // Entries without a page are commands, so only their chapter is checked.
        if (!e.Seite)
            continue;
        f->aktion(e.Aktion)->trigger();
        QWidget* seite = f->seite(e.Aktion);
        ASSERT_NE(seite, nullptr);
        ASSERT_TRUE(seite->isVisible());
        // The deepest field that takes the focus, or the page itself.
        QWidget* feld = seite;
        // Takes the last visible child that can take the focus, or the page itself if none can.
        for (QWidget* w : seite->findChildren<QWidget*>())
            if (w->isVisible() && w->focusPolicy() != Qt::NoFocus)
                feld = w;
        EXPECT_EQ(hilfeZu(feld), std::pair(e.Hilfekapitel, k->Titel));
        // F1 in the navigation beside an open page also gives that page's chapter.
        EXPECT_EQ(hilfeZu(f->dxNavBar3).first, e.Hilfekapitel);
        ++seiten;
    }
    // More than 15 pages must have been checked, so a register that lost its pages fails.
    EXPECT_GT(seiten, 15);
    f->acStartseite->trigger();
    EXPECT_EQ(hilfeZu(f->dxNavBar3).first, QStringLiteral("startseite"));
}

TEST_F(HauptForm, SchliessenMitAbbrechenLaesstDasFensterOffen) {
    const QString frage =
        QStringLiteral("Möchten Sie die Änderungen an den Firmendaten speichern?");
    // A page whose close check asks frage through AenderungenKlaeren, so closing the program after
    // the page was opened reaches the fake answers.
    seitenregister.eintragen(
        {.Aktion = QStringLiteral("acTestseite"),
         .Beschriftung = QStringLiteral("Testseite"),
         .Gruppen = {Navigationsgruppe::Stammdaten},
         .Seite = [](TDataModule1&, QWidget* e) -> QWidget* { return new QLabel(e); },
         .SchliessenErlaubt =
             [frage](QWidget*) {
                 return AenderungenKlaeren(
                     frage, [] { return true; }, [] {});
             }});
    auto f = oeffnen();
    // Before its page was opened there is nothing unsaved to ask about.
    f->aktion(QStringLiteral("acTestseite"))->trigger();

    // Abbrechen keeps the window and the data connection open, and the question was asked exactly
    // once.
    fragen.antworten = {Antwort::Abbrechen};
    f->acProgrammende->trigger();
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(dm.ADOConnection_Daten.offen());
    EXPECT_EQ(fragen.texte(), QStringList{frage});

    // Nein lets the program end, closing the window and both the data and area connections.
    fragen.antworten = {Antwort::Nein};
    f->acProgrammende->trigger();
    EXPECT_FALSE(f->isVisible());
    EXPECT_FALSE(dm.ADOConnection_Daten.offen() || dm.ADOConnection_Bereich.offen());
}

TEST_F(HauptForm, BenutzerwechselMeldetNeuAnUndLaedtDieOptionen) {
    struct Fall {
        bool abbrechen;
        bool offen;
    };
    // Two cases: the new login succeeds and the window stays open, or it is cancelled and the
    // window closes with the area connection shut.
    for (const Fall fall : {Fall{false, true}, Fall{true, false}}) {
        anmeldungen = 0;
        anmeldenAbbrechen = false;
        auto f = oeffnen();
        f->aktion(QStringLiteral("acBenutzer"))->trigger();
        // Another workstation changes the business's options meanwhile.
        tOptionen o = Sitzung().Optionen;
        // Stores the flipped option while the session keeps the old value, standing for a change
        // made elsewhere; after a successful new login the session must carry the stored value.
        o.KontoAnzeige = !o.KontoAnzeige;
        OptionenSpeichern(dm, o);
        Sitzung().Optionen.KontoAnzeige = !o.KontoAnzeige;

        anmeldenAbbrechen = fall.abbrechen;
        // The previous user's import staging rows go with the login; another user's stay.
        for (const qint64 benutzer : {Sitzung().BenutzerID, Sitzung().BenutzerID + 1000})
            dm.ADOConnection_Daten.ausfuehren(
                QStringLiteral("INSERT INTO Erfassungen_CSV (BenutzerID) VALUES (?)"), {benutzer});
        // Behind the login nothing of the previous user is left to read.
        waehrendDerAnmeldung = [this, &f] {
            // The hook runs inside anmelden before the dialog opens, when the window must already
            // have dropped its pages, areas and user label.
            EXPECT_EQ(dm.ADOConnection_Daten.ganzzahlWert(
                          QStringLiteral("SELECT sum(BenutzerID) FROM Erfassungen_CSV")),
                      Sitzung().BenutzerID + 1000);
            // Empties the table so the next case starts without leftover rows.
            dm.ADOConnection_Daten.ausfuehren(QStringLiteral("DELETE FROM Erfassungen_CSV"));
            EXPECT_EQ(f->cxPageControl1->currentWidget(), f->cxTabSheet_NoSelect);
            EXPECT_EQ(f->seite(QStringLiteral("acBenutzer")), nullptr);
            EXPECT_EQ(f->gruppen[Navigationsgruppe::Erfassen]->count(), 0);
            EXPECT_TRUE(f->laBenutzer->text().isEmpty());
        };
        f->acBenutzerWechseln->trigger();
        // The hook holds a reference to f, which ends with this loop pass, so it is cleared before
        // the next case logs in.
        waehrendDerAnmeldung = {};
        EXPECT_EQ(anmeldungen, 2);
        EXPECT_EQ(f->isVisible(), fall.offen);
        if (fall.offen) {
            EXPECT_EQ(Sitzung().Optionen.KontoAnzeige, o.KontoAnzeige);
            EXPECT_EQ(f->cxPageControl1->currentWidget(), f->cxTabSheet_NoSelect);
            EXPECT_EQ(f->seite(QStringLiteral("acBenutzer")), nullptr)
                << "pages of the previous login are built anew";
            f->close();
        } else {
            EXPECT_FALSE(dm.ADOConnection_Bereich.offen());
        }
    }
}

TEST_F(HauptForm, EinstellungenUndGridLayoutUeberstehenDenNeustart) {
    // A four-column model shared by the area page of both windows; it is declared before them, so
    // it outlives both.
    QStandardItemModel modell(0, 4);
    seitenregister.erfassenAnbieten(
        {.BuchungsbereicheLaden =
             [](TDataModule1&) {
                 return std::vector<tErfassenEintrag>{{QStringLiteral("Kasse"), 54}};
             },
         .Seite = [&modell](TDataModule1&, QWidget* e) -> QWidget* {
             auto* v = new QTableView(e);
             v->setModel(&modell);
             return v;
         },
         .BereichOeffnen = [](TDataModule1&, QWidget*, int) { return QStringLiteral("Kasse"); },
         .Kopfzeilen =
             [](QWidget* s) {
                 // Kopfzeilen hands the window the headers whose layout it stores and restores.
                 return std::vector<QHeaderView*>{static_cast<QTableView*>(s)->horizontalHeader()};
             }});
    {
        auto f = oeffnen();
        ASSERT_EQ(gruppen(*f).value(0), QStringLiteral("Erfassen"));
        gruppeKlicken(*f, QStringLiteral("Stammdaten"));
        gruppeKlicken(*f, QStringLiteral("Erfassen"));
        eintragKlicken(f->gruppen[Navigationsgruppe::Erfassen], QStringLiteral("Kasse"));
        EXPECT_EQ(f->cxPageControl1->currentWidget(), f->cxTabSheet_Erfassungen);
        EXPECT_EQ(f->dxRibbon1->currentWidget(), f->tabErfassen);
        auto* kopf = f->cxTabSheet_Erfassungen->findChild<QTableView*>()->horizontalHeader();
        // Moves column 0 to visual position 3 and sets column 1 to 77 pixels; after the restart
        // both must be back.
        kopf->moveSection(0, 3);
        kopf->resizeSection(1, 77);
        // A user setting added in memory must come back after closing and a new login, with the
        // same values.
        f->BenutzerEinstellungen.push_back({.EID1 = 5,
                                            .EID2 = 6,
                                            .anzeigen = false,
                                            .Hoehe = 10,
                                            .Breite = 20,
                                            .MNr = Sitzung().MNr});
        // Closing inside this block ends the first window before the second one logs in.
        f->close();
    }
    auto f = oeffnen();
    // The areas stand open after the login; opening one names its group in the header.
    ASSERT_EQ(f->dpNavigation->windowTitle(), QStringLiteral("Menü [Startseite]"));
    eintragKlicken(f->gruppen[Navigationsgruppe::Erfassen], QStringLiteral("Kasse"));
    EXPECT_EQ(f->dpNavigation->windowTitle(), QStringLiteral("Menü [Erfassen]"));
    ASSERT_EQ(f->BenutzerEinstellungen.size(), 1u);
    EXPECT_EQ(f->BenutzerEinstellungen[0].EID1, 5);
    EXPECT_FALSE(f->BenutzerEinstellungen[0].anzeigen);
    EXPECT_EQ(f->BenutzerEinstellungen[0].Breite, 20);
    gruppeKlicken(*f, QStringLiteral("Stammdaten"));
    gruppeKlicken(*f, QStringLiteral("Erfassen"));
    eintragKlicken(f->gruppen[Navigationsgruppe::Erfassen], QStringLiteral("Kasse"));
    auto* kopf = f->cxTabSheet_Erfassungen->findChild<QTableView*>()->horizontalHeader();
    EXPECT_EQ(kopf->visualIndex(0), 3);
    EXPECT_EQ(kopf->sectionSize(1), 77);
    f->close();
}

} // namespace

namespace {

// A page the user may not open says so instead of doing nothing.
// "Einstellungen bearbeiten" of the backup page opens the options on the backup tab alone.
TEST_F(HauptForm, SicherungsEinstellungenZeigenNurDenSicherungsreiter) {
    auto f = oeffnen();
    // aktuell() gives a callable, which must exist before it is called further down.
    ASSERT_TRUE(SicherungsEinstellungen::aktuell());
    bool geoeffnet = false;
    sobaldOffen<TformOptionen>([&geoeffnet](TformOptionen* d) {
        geoeffnet = true;
        // Only the backup tab may be visible, and it must be the current one.
        const int sicherung = d->registerIndex(QStringLiteral("Datensicherung"));
        EXPECT_EQ(d->pcRegister->tabText(sicherung), QStringLiteral("Datensicherung"));
        EXPECT_EQ(d->pcRegister->currentIndex(), sicherung);
        for (int i = 0; i < d->pcRegister->count(); ++i)
            EXPECT_EQ(d->pcRegister->isTabVisible(i), i == sicherung) << i;
        d->reject();
    });
    // Calling the function opens the options dialog handled above; after that dialog is rejected,
    // it returns false.
    EXPECT_FALSE(SicherungsEinstellungen::aktuell()());
    EXPECT_TRUE(geoeffnet);
}

TEST_F(HauptForm, GesperrteSeiteNenntDenGrund) {
    auto f = oeffnen();
    // Disables the action, then emits the item click for the Stammdaten entry whose user data
    // names acBenutzer; the window must answer with the permission message and open no page.
    f->aktion(QStringLiteral("acBenutzer"))->setEnabled(false);
    QListWidget* stammdaten = f->gruppen[Navigationsgruppe::Stammdaten];
    for (int i = 0; i < stammdaten->count(); ++i)
        if (stammdaten->item(i)->data(Qt::UserRole).toString() == u"acBenutzer")
            Q_EMIT stammdaten->itemClicked(stammdaten->item(i));
    EXPECT_EQ(fragen.texte(), QStringList{QStringLiteral("Sie haben hierfür keine Berechtigung!")});
    EXPECT_EQ(f->seite(QStringLiteral("acBenutzer")), nullptr);
    f->close();
}

// OK in the options leaves the user on the page she was working on.
TEST_F(HauptForm, OptionenMitOKLassenDieSeiteOffen) {
    auto f = oeffnen();
    // Opens the options and presses OK through the handler set up just before the trigger.
    const auto optionenMitOK = [&f] {
        sobaldOffen<TformOptionen>([](TformOptionen* d) { d->btnOK->click(); });
        f->acOptionen->trigger();
    };

    f->aktion(QStringLiteral("acAuswSuche"))->trigger();
    optionenMitOK();
    EXPECT_EQ(f->cxPageControl1->currentWidget(), f->cxTabSheet_Sonstiges);
    EXPECT_TRUE(f->seite(QStringLiteral("acAuswSuche"))->isVisible());
    EXPECT_EQ(f->laUeberschriftGross->text(), QStringLiteral("Suche"));

    gruppeKlicken(*f, QStringLiteral("Erfassen"));
    QListWidget* bereiche = f->gruppen[Navigationsgruppe::Erfassen];
    ASSERT_GE(bereiche->count(), 1);
    // Opens the first area whatever its name and keeps its heading for comparison after OK.
    eintragKlicken(bereiche, bereiche->item(0)->text());
    const QString ueberschrift = f->laUeberschriftGross->text();
    optionenMitOK();
    EXPECT_EQ(f->cxPageControl1->currentWidget(), f->cxTabSheet_Erfassungen);
    EXPECT_TRUE(f->dxRibbon1->isTabVisible(f->dxRibbon1->indexOf(f->tabErfassen)));
    EXPECT_EQ(f->laUeberschriftGross->text(), ueberschrift);
    // The area's row in the list also stays current.
    EXPECT_EQ(bereiche->currentRow(), 0);
    EXPECT_TRUE(fragen.meldungen.empty()) << fragen.letzterText().toStdString();
    f->close();
}

} // namespace
