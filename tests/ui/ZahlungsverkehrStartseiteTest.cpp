/*
 * Tests how the main window shows payment functions on its start page and in the Zahlungsverkehr
 * navigation group. The fixture's helpers insert open items dated 1 March 2024, switch the OPOS
 * option and build the window. Two more helpers tell whether the group is in the navigation bar
 * and fetch a start button by its action name. The tests check counts of open and due items per
 * kind, a recount each time the start page is triggered, a list of due items with Shift held, and
 * how the group comes and goes with OPOS and open items.
 */
#include "Hauptfensterumgebung.h"
#include "Optionen.h"
#include "TfrmZahlungsverkehrNeu.h"

#include <QAction>
#include <QListWidget>
#include <QStackedWidget>
#include <QToolBox>

namespace {

// The start page's payment buttons and the "Zahlungsverkehr" group in the administrator's window.
class ZahlungsverkehrImHauptfenster : public Hauptfensterumgebung {
protected:
    // One open-item row; nettoTage from 1 March 2024 decide whether it is due on 5 March.
    void op(qint64 konto, const char* nummer, qint64 rech, bool bankeinzug, int nettoTage) {
        // Fixed columns: BuchungsID -1, nothing paid, no value or discount days, not deleted. The
        // bound values fill account, number, direct-debit flag, invoice amount and net days, in
        // that order.
        dm.ADOConnection_Daten.ausfuehren(
            QStringLiteral("INSERT INTO OffenePosten (BuchungsID, Konto, Rechnungsnummer, "
                           "Bankeinzug, Belegdatum, RechBetrag, ZahlBetrag, NettoTage, "
                           "ValutaTage, SkontoTage, SkontoSatz, Skonto, Geloescht) VALUES (-1, ?, "
                           "?, ?, '2024-03-01', ?, 0, ?, 0, 0, 0, 0, 0)"),
            {konto, QString::fromLatin1(nummer), bankeinzug, rech, nettoTage});
    }

    // Only the stored options change; the session copy is not touched here.
    void oposSetzen(bool an) {
        tOptionen o = Sitzung().Optionen;
        OptionenLaden(dm, o);
        o.OPOS = an;
        OptionenSpeichern(dm, o);
    }

    std::unique_ptr<TformHauptForm> oeffnen() {
        auto f = std::make_unique<TformHauptForm>(dm, seitenregister, anmelden);
        f->show();
        // EXPECT rather than ASSERT, because gtest's ASSERT macros can only be used in functions
        // that return void.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(f.get()));
        // Queued events are handled, so the start page's counts are in place before the caller
        // checks them.
        QCoreApplication::processEvents();
        return f;
    }

    static bool gruppeDa(TformHauptForm& f) {
        // indexOf gives -1 when the group's widget is no page of the navigation box, so >= 0 means
        // the group is shown.
        return f.dxNavBar3->indexOf(f.gruppen[Navigationsgruppe::Zahlungsverkehr]) >= 0;
    }
    static QPushButton* startknopf(TformHauptForm& f, const char* aktion) {
        return f.startknoepfe.at(QString::fromLatin1(aktion));
    }
};

TEST_F(ZahlungsverkehrImHauptfenster, StartseiteZaehltOffeneUndFaelligePosten) {
    ASSERT_TRUE(anmelden(dm));
    // R1 and R2 are supplier transfers. R1 is due at once; R2 is due only 60 days after 1 March,
    // so not on 5 March. The supplier kind therefore has 2 open and 1 due. R3 has direct debit set
    // and counts in neither of the kinds checked here.
    op(90001, "R1", 10000, false, 0);
    op(90002, "R2", 5000, false, 60);
    op(90003, "R3", 2000, true, 0);
    auto f = oeffnen();
    QPushButton* lieferanten = startknopf(*f, "acZahlLieferantenueberweisung");
    QPushButton* kunden = startknopf(*f, "acZahlKundenlastschrift");
    ASSERT_FALSE(lieferanten->isHidden());
    // The button uses the singular label and the action the plural; the button is bold because
    // something is due.
    EXPECT_EQ(lieferanten->text(), QStringLiteral("Lieferantenüberweisung (1 fällig)"));
    EXPECT_TRUE(lieferanten->font().bold());
    QAction* a = f->aktion(QStringLiteral("acZahlLieferantenueberweisung"));
    EXPECT_EQ(a->text(), QStringLiteral("Lieferantenüberweisungen (1 fällig)"));
    EXPECT_EQ(a->toolTip(), QStringLiteral("Startet die Lieferantenüberweisung\n"
                                           "---------------------------\n"
                                           "2 offene Rechnung(en)\n1 davon heute fällig"));
    ASSERT_FALSE(kunden->isHidden());
    // With nothing due the button drops the count and is not bold, while the action still reads
    // "(0 fällig)".
    EXPECT_EQ(kunden->text(), QStringLiteral("Kundenlastschriften"));
    EXPECT_FALSE(kunden->font().bold());
    EXPECT_EQ(f->aktion(QStringLiteral("acZahlKundenlastschrift"))->text(),
              QStringLiteral("Kundenlastschriften (0 fällig)"));

    // A customer's due direct debit counts once the start page is shown again.
    op(10001, "K1", -3000, true, 0);
    // Triggering the start page recounts. K1, with a negative amount on customer account 10001 and
    // direct debit set, now counts as one due customer debit.
    f->acStartseite->trigger();
    EXPECT_EQ(kunden->text(), QStringLiteral("Kundenlastschriften (1 fällig)"));
    EXPECT_TRUE(kunden->font().bold());
    EXPECT_TRUE(fragen.meldungen.empty());

    // With Shift held while the start page counts, each kind lists its due items.
    QTest::keyPress(f->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
    f->acStartseite->trigger();
    QTest::keyRelease(f->windowHandle(), Qt::Key_Shift, Qt::ShiftModifier);
    // One message per kind, suppliers first, lists each due item as account and number; R2 is
    // missing because it is not yet due.
    EXPECT_EQ(fragen.texte(), (QStringList{QStringLiteral("Fällige OPs:\r\r90001 R1"),
                                           QStringLiteral("Fällige OPs:\r\r10001 K1")}));
    // Clicking the start button opens the supplier transfer page on the Sonstiges tab.
    QTest::mouseClick(lieferanten, Qt::LeftButton);
    EXPECT_NE(qobject_cast<QWidget*>(f->seite(QStringLiteral("acZahlLieferantenueberweisung"))),
              nullptr);
    EXPECT_EQ(f->cxPageControl1->currentWidget(), f->cxTabSheet_Sonstiges);
}

// Without open-item keeping the payment functions stay while items are open, and go once a
// page reports that the last one was settled.
TEST_F(ZahlungsverkehrImHauptfenster, ZahlungsverkehrNurMitOPOSOderOffenenPosten) {
    ASSERT_TRUE(anmelden(dm));
    // With OPOS off and no open item, the first window shows no group, a hidden button and an
    // invisible action.
    oposSetzen(false);
    {
        auto f = oeffnen();
        EXPECT_FALSE(gruppeDa(*f));
        EXPECT_TRUE(startknopf(*f, "acZahlLieferantenueberweisung")->isHidden());
        EXPECT_FALSE(f->aktion(QStringLiteral("acZahlLieferantenueberweisung"))->isVisible());
        // The lists of the Auswertungen group stay.
        EXPECT_TRUE(f->aktion(QStringLiteral("acAuswOPListeLieferanten"))->isEnabled());
    }
    // After one open item is added, a newly opened window brings the group and button back.
    op(90001, "R1", 10000, false, 0);
    auto f = oeffnen();
    ASSERT_TRUE(gruppeDa(*f));
    EXPECT_FALSE(startknopf(*f, "acZahlLieferantenueberweisung")->isHidden());
    f->aktion(QStringLiteral("acAuswOPListeLieferanten"))->trigger();
    auto* liste =
        qobject_cast<TfrmZahlungsverkehrNeu*>(f->seite(QStringLiteral("acAuswOPListeLieferanten")));
    ASSERT_NE(liste, nullptr);
    // All items are marked deleted, and the page's signal is raised by hand. The window then
    // removes the group and button, and stays on the Sonstiges tab.
    dm.ADOConnection_Daten.ausfuehren(QStringLiteral("UPDATE OffenePosten SET Geloescht=1"));
    Q_EMIT liste->OffenePostenGeaendert();
    EXPECT_FALSE(gruppeDa(*f));
    EXPECT_TRUE(startknopf(*f, "acZahlLieferantenueberweisung")->isHidden());
    EXPECT_EQ(f->cxPageControl1->currentWidget(), f->cxTabSheet_Sonstiges);

    // An item that came from elsewhere (a booking) shows once the user moves on.
    op(90002, "R2", 5000, false, 0);
    // Clicking another navigation group is enough for the window to recheck. The group returns
    // while Stammdaten stays selected.
    QTest::mouseClick(knopf(f->dxNavBar3, QStringLiteral("Stammdaten")), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(gruppeDa(*f));
    EXPECT_EQ(f->dxNavBar3->itemText(f->dxNavBar3->currentIndex()), QStringLiteral("Stammdaten"));
    EXPECT_TRUE(fragen.meldungen.empty()) << fragen.letzterText().toStdString();
}

} // namespace
