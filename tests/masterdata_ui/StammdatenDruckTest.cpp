/*
 * Checks that the print commands of the master-data pages open a report preview with the expected
 * content. The shown report is turned into text with BerichtAlsText and searched. vorschauNach
 * arms a handler for the preview, runs the given click, and returns the text captured while the
 * preview was open.
 */
#include "../masterdata/Stammdatenumgebung.h"
#include "Fensterhilfen.h"
#include "TformBerichtsvorschau.h"
#include "TfrmFastReportNavigator.h"
#include "TfrmFirmendaten.h"
#include "TfrmPersonenkonten.h"
#include "TfrmSachkonten.h"
#include "TfrmTextschluessel.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

class StammdatenDruck : public Stammdatenumgebung {
protected:
    // Clicks the page's print command and returns the text of the report the preview shows.
    QString vorschauNach(const std::function<void()>& klick) {
        QString text;
        // Armed before klick() because the preview opens inside it. If no preview appears, text
        // stays empty, and the checks on it fail.
        sobaldOffen<TformBerichtsvorschau>([&text](TformBerichtsvorschau* d) {
            const tBericht* b = d->Navigator->Bericht();
            ASSERT_TRUE(b);
            text = BerichtAlsText(*b);
            // Closing through the navigator's own button ends the preview so that klick() can
            // return.
            d->Navigator->btnSchliessen->click();
        });
        klick();
        return text;
    }
};

// The supplier page prints what its list shows, as the display box asks; the picker hides
// the print.
TEST_F(StammdatenDruck, LieferantenlisteDrucktDieGewaehlteAnzeige) {
    archiv().ausfuehren(QStringLiteral("INSERT INTO Lieferanten (Konto, Bezeichnung, Ort, "
                                       "Oeffentlich, AngelegtVonMNr) VALUES (94000, 'Großhandel "
                                       "Nord', 'Hamburg', 1, ?), (80001, 'Stadtwerke', 'Leipzig', "
                                       "1, ?)"),
                        {inst.mnr(), inst.mnr()});
    TfrmLieferanten seite(dm, true, false);
    seite.show();
    // Index 1 is the display named 'nur Adresse' in the report's second line.
    seite.cbAnzeige->setCurrentIndex(1);
    const QString text =
        vorschauNach([&seite] { QTest::mouseClick(seite.btnDrucken, Qt::LeftButton); });
    EXPECT_TRUE(text.startsWith(QStringLiteral("Titel: Lieferanten\nZusatz: nur Adresse\n")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Großhandel Nord (94000)")));
    EXPECT_TRUE(text.contains(QStringLiteral("PLZ/Ort: | Hamburg")));
    EXPECT_FALSE(text.contains(QStringLiteral("Stadtwerke")));
    // The address view leaves out the direct-debit field.
    EXPECT_FALSE(text.contains(QStringLiteral("Bankeinzug")));
    // In picker mode the print button and the display box are hidden.
    seite.AuswahlModus(true);
    EXPECT_TRUE(seite.btnDrucken->isHidden());
    EXPECT_TRUE(seite.cbAnzeige->isHidden());
}

TEST_F(StammdatenDruck, FirmendatenTextschluesselUndSachkontenOeffnenDieVorschau) {
    archiv().ausfuehren(QStringLiteral("INSERT INTO Sachkonten (Konto, Bezeichnung, Steuer) "
                                       "VALUES (1600, 'Kasse', '0'), (8400, 'Erlöse', '3')"));
    TfrmFirmendaten firma(dm);
    firma.show();
    EXPECT_TRUE(vorschauNach([&firma] {
                    QTest::mouseClick(firma.btnDruckansicht, Qt::LeftButton);
                }).contains(QStringLiteral("Mandantennummer: | ") + inst.mnr()));

    TfrmTextschluessel ts(dm);
    ts.show();
    // Filter index 3 gives the 'Zusatz: Kunden' line checked below.
    ts.cbTSFilter->setCurrentIndex(3);
    EXPECT_TRUE(vorschauNach([&ts] {
                    ts.acTextschluesselDrucken->trigger();
                }).startsWith(QStringLiteral("Titel: Textschlüssel\nZusatz: Kunden\n")));

    TfrmSachkonten sk(dm);
    sk.show();
    QTest::keyClicks(sk.edSuche, QStringLiteral("erl"));
    // Return starts the search, so only 'Erlöse' is printed.
    QTest::keyClick(sk.edSuche, Qt::Key_Return);
    const QString text = vorschauNach([&sk] { QTest::mouseClick(sk.btnDrucken, Qt::LeftButton); });
    EXPECT_TRUE(text.contains(QStringLiteral("8400 | Erlöse | 3")));
    EXPECT_FALSE(text.contains(QStringLiteral("Kasse")));
}

} // namespace
