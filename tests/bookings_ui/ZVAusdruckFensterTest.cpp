/*
 * Checks the "ZV-Ausdruck" command of the bookings list. The fixture stores one collective with
 * one transfer tied to booking 5 and leaves booking 6 without one. The test moves the current row,
 * watches whether the command is enabled and reads the report shown in the preview.
 */
#include "../reports/Berichtsumgebung.h"
#include "Fensterhilfen.h"
#include "TformBerichtsvorschau.h"
#include "TfrmErfassungen.h"
#include "TfrmErfassungsliste.h"
#include "TfrmFastReportNavigator.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTreeView>

namespace {

// The bank booking 5 posted collective 3; booking 6 posted none.
class ZVAusdruckFenster : public Berichtsumgebung {
protected:
    void SetUp() override {
        Berichtsumgebung::SetUp();
        daten().ausfuehren(
            QStringLiteral("INSERT INTO ZVBegleitschreiben (ID, BereichsBezeichnung, ErstelltAm, "
                           "AusfuehrungsDatum, AusgefuehrtVon, BuchungID) VALUES (3, 'Stadtbank', "
                           "'2024-03-15', '2024-03-18', 'AD', 5)"));
        daten().ausfuehren(QStringLiteral(
            "INSERT INTO ZVUeberweisungen (ID, Konto, Empfaenger, Rechnungsnummer, IBAN, "
            "ZahlBetrag, Summe) VALUES (3, 90001, 'Großhandel Nord', 'R-77', "
            "'DE02120300000000202051', 128550, 0)"));
        zeile(5, true, 2, "2024-03-18", 1800, 1460, 128550, "A", "Sammler #3", "B-1");
        zeile(6, true, 2, "2024-03-19", 1800, 90001, 3000, "E", "Gutschrift", "B-2");
        // Only booking 5 points at collective 3, and every other row gets -1.
        daten().ausfuehren(QStringLiteral("UPDATE Erfassungen SET ZVAusdruckID=CASE BuchungsID "
                                          "WHEN 5 THEN 3 ELSE -1 END"));
    }
    void waehlen(TfrmErfassungen& seite, qint64 buchungsId) {
        QTreeView* raster = seite.Liste->Raster;
        // Steps the current index row by row until the current row carries the wanted BuchungsID.
        for (int z = 0; z < raster->model()->rowCount(); ++z) {
            raster->setCurrentIndex(raster->model()->index(z, 0));
            if (seite.Liste->AktuelleZeile()->BuchungsID == buchungsId)
                return;
        }
        // FAIL only leaves this helper, so the calling test carries on after a missing row.
        FAIL() << "Buchung " << buchungsId << " fehlt in der Liste";
    }
};

// "ZV-Ausdruck" stands in the list's menu, is offered only for a booking that posted a
// collective, and shows that collective in the preview.
TEST_F(ZVAusdruckFenster, ZeigtDenSammlerDerBuchungInDerVorschau) {
    TfrmErfassungen seite(dm);
    seite.BereichAnzeigen(2);
    seite.show();
    ASSERT_TRUE(seite.pmErfassungsliste->actions().contains(seite.acErfassungZVAusdruck));
    EXPECT_EQ(seite.acErfassungZVAusdruck->text(), QStringLiteral("ZV-Ausdruck"));

    waehlen(seite, 6);
    EXPECT_FALSE(seite.acErfassungZVAusdruck->isEnabled());
    waehlen(seite, 5);
    ASSERT_TRUE(seite.acErfassungZVAusdruck->isEnabled());

    QString titel;
    QString inhalt;
    // The callback records the report's title and text, checks that it has one page and closes the
    // preview with its button.
    sobaldOffen<TformBerichtsvorschau>([&](TformBerichtsvorschau* d) {
        ASSERT_TRUE(d->Navigator->HatBericht());
        titel = d->Navigator->Bericht()->Rahmen.Berichtsname;
        inhalt = BerichtAlsText(*d->Navigator->Bericht());
        EXPECT_EQ(d->Navigator->Seitenanzahl(), 1);
        QTest::mouseClick(d->Navigator->btnSchliessen, Qt::LeftButton);
    });
    // Triggering the action opens the preview, and the callback runs there.
    seite.acErfassungZVAusdruck->trigger();
    // The title carries the collective's ID 3, and the text carries the recipient of its transfer.
    EXPECT_EQ(titel, QStringLiteral("Sammler # 3"));
    EXPECT_TRUE(inhalt.contains(QStringLiteral("Großhandel Nord"))) << inhalt.toStdString();
    // No message was shown along the way.
    EXPECT_TRUE(fragen.meldungen.empty());
}

} // namespace
