/*
 * Checks the SEPA conversion dialog and its info dialog from the outside. The start button stays
 * disabled until a mandate reference is chosen, and Execute hands the choice back in
 * MandatsreferenzAuswahl. The info dialog's print opens a report preview of the connections that
 * were not converted. UhrFestsetzen fixes the clock so the shown signature date is known. Because
 * the dialogs run modally, each one is handled by a callback armed with sobaldOffen before Execute
 * or the click that opens it.
 */
#include "Fensterhilfen.h"
#include "TformBerichtsvorschau.h"
#include "TformSEPAUmstellung.h"
#include "TfrmFastReportNavigator.h"
#include "Uhr.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTimer>

namespace {

// "starten" waits for a choice of the mandate reference, and passes it on.
TEST(SEPAUmstellungDialog, StartenNurMitAuswahl) {
    // With the clock fixed, the mandate date reads 15.03.2024.
    UhrFestsetzen(QDateTime(QDate(2024, 3, 15), QTime(10, 0)));
    for (int wahl : {0, 1}) {
        TformSEPAUmstellung d;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("SEPA-Umstellung"));
        // No choice is made at start.
        EXPECT_EQ(d.cbMandatsreferenz->currentIndex(), -1);
        EXPECT_EQ(d.cbMandatsreferenz->itemText(1),
                  QStringLiteral("Kundenname (Nachname/Firmenname)"));
        EXPECT_EQ(d.laMandatsdatum->text(),
                  QStringLiteral("Datum Mandatsunterschrift: 15.03.2024"));
        EXPECT_FALSE(d.btnStarten->isEnabled());
        sobaldOffen<TformSEPAUmstellung>([wahl](TformSEPAUmstellung* f) {
            // Clicked while disabled, the button does nothing, so the dialog stays open.
            f->btnStarten->click();
            EXPECT_TRUE(f->isVisible());
            f->cbMandatsreferenz->setCurrentIndex(wahl);
            EXPECT_TRUE(f->btnStarten->isEnabled());
            // mouseClick sends real mouse events, so the enabled button is checked through the
            // path a user takes.
            QTest::mouseClick(f->btnStarten, Qt::LeftButton);
        });
        EXPECT_TRUE(d.Execute());
        EXPECT_EQ(d.MandatsreferenzAuswahl, wahl);
    }
    TformSEPAUmstellung d;
    sobaldOffen<TformSEPAUmstellung>([](TformSEPAUmstellung* f) {
        // Even with a choice made, Abbrechen makes Execute return false.
        f->cbMandatsreferenz->setCurrentIndex(0);
        f->btnAbbrechen->click();
    });
    EXPECT_FALSE(d.Execute());
    UhrFestsetzen({});
}

// "drucken" prints the connections that could not be converted, from the stored protocol as
// right after the conversion, where the reasons print with them.
TEST(SEPAUmstellungDialog, DruckenZeigtDieFehlerhaftenVerbindungen) {
    const tSEPABankverbindung verbindung{QString(),
                                         10001,
                                         QStringLiteral("Kundin Ost"),
                                         QString(),
                                         QString(),
                                         QStringLiteral("532013000"),
                                         QStringLiteral("99999999"),
                                         QStringLiteral("Bankleitzahl unbekannt")};
    // Both ways must print the same line. The stored protocol has no reasons, so its report has
    // one column fewer (6 against 7).
    for (const bool gespeichert : {true, false}) {
        TformSEPAUmstellungInfo d;
        if (gespeichert) {
            tSEPABankverbindung ohneGrund = verbindung;
            // The stored path carries no reason, so the reason is cleared here to match it.
            ohneGrund.Grund.clear();
            d.GespeichertesZeigen({ohneGrund});
        } else {
            tSEPAProtokoll p;
            p.NichtUmgewandelt = {verbindung};
            d.ProtokollZeigen(p);
        }
        bool offen = false;
        // offen shows that the preview opened at all; a callback that never ran would otherwise
        // let the test pass silently.
        sobaldOffen<TformBerichtsvorschau>([&offen, gespeichert](TformBerichtsvorschau* v) {
            offen = true;
            const tBericht* b = v->Navigator->Bericht();
            ASSERT_TRUE(b);
            EXPECT_EQ(b->Rahmen.Berichtsname, QStringLiteral("SEPA Umstellung"));
            EXPECT_EQ(b->Rahmen.Zusatzzeilen,
                      QStringList{QStringLiteral("Fehlerhafte SEPA Bankverbindungen")});
            ASSERT_EQ(b->Zeilen.size(), 1u);
            // Column 1 holds the name and column 5 the bank code.
            EXPECT_EQ(b->Zeilen[0].Zellen[1].Text, QStringLiteral("Kundin Ost"));
            EXPECT_EQ(b->Zeilen[0].Zellen[5].Text, QStringLiteral("99999999"));
            EXPECT_EQ(b->Spalten.size(), gespeichert ? 6u : 7u);
            v->reject();
        });
        QTest::mouseClick(d.btnDrucken, Qt::LeftButton);
        EXPECT_TRUE(offen) << gespeichert;
    }
    // Return still closes the protocol instead of printing; a preview it opened is closed again.
    TformSEPAUmstellungInfo d;
    d.GespeichertesZeigen({verbindung});
    d.show();
    bool gedruckt = false;
    // Queued for the next turn of the event loop, to catch a preview that Return might have
    // opened.
    QTimer::singleShot(0, [&gedruckt] {
        if (auto* v = qobject_cast<TformBerichtsvorschau*>(QApplication::activeModalWidget())) {
            gedruckt = true;
            v->reject();
        }
    });
    QTest::keyClick(d.lvNichtUmgewandelt, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(gedruckt);
    EXPECT_FALSE(d.isVisible());
    // Return accepts the dialog rather than rejecting it.
    EXPECT_EQ(d.result(), QDialog::Accepted);
}

} // namespace
