#include "../openitems/OPUmgebung.h"
#include "OPListenModell.h"
#include "TfrmZahlungsverkehrNeu.h"

#include <QCoreApplication>
#include <QTableView>

namespace {

// A supplier's list longer than a screen, every item with a booking of its own receipt number.
class OPListeBelegnummern : public OPUmgebung {
protected:
    static constexpr int Anzahl = 300;

    void SetUp() override {
        OPUmgebung::SetUp();
        Transaktion t(daten());
        for (int i = 0; i < Anzahl; ++i) {
            const QString nummer = QStringLiteral("R%1").arg(i, 3, 10, QLatin1Char('0'));
            const qint64 b = buchung(5400, 90001, QStringLiteral("2024-03-01"));
            daten().ausfuehren(QStringLiteral("UPDATE Erfassungen SET Belegnummer=? WHERE ID=?"),
                               {QStringLiteral("B-") + nummer, b});
            op(90001, nummer, 10000, 0, "2024-03-01", 0, 0, b);
        }
        t.bestaetigen();
        seite.resize(900, 500);
        seite.show();
    }

    QString zelle(int zeile, int spalte) {
        return seite.Modell->index(zeile, spalte).data().toString();
    }
    // The rows the view shows now.
    std::pair<int, int> sichtbar() {
        const int oben = seite.Raster->rowAt(0);
        const int unten = seite.Raster->rowAt(seite.Raster->viewport()->height() - 1);
        return {oben, unten < 0 ? seite.Modell->rowCount() - 1 : unten};
    }

    TfrmZahlungsverkehrNeu seite{dm, ZVModus::OPListeLieferanten};
};

// The receipt numbers of the rows on screen are there before the view draws them, also after
// scrolling to the end.
TEST_F(OPListeBelegnummern, SichtbareZeilenSindVorDemZeichnenGelesen) {
    ASSERT_EQ(seite.Modell->rowCount(), Anzahl);
    for (bool ende : {false, true}) {
        if (ende)
            seite.Raster->scrollToBottom();
        const auto [oben, unten] = sichtbar();
        ASSERT_GE(oben, 0);
        ASSERT_LT(oben, unten);
        if (ende)
            EXPECT_EQ(unten, Anzahl - 1);
        for (int z = oben; z <= unten; ++z)
            EXPECT_EQ(zelle(z, TfrmZahlungsverkehrNeu::Belegnummer),
                      QStringLiteral("B-") + zelle(z, TfrmZahlungsverkehrNeu::Rechnungsnummer))
                << z;
    }
    // A row the view reaches unread shows its number right after drawing.
    const int mitte = Anzahl / 2;
    EXPECT_EQ(zelle(mitte, TfrmZahlungsverkehrNeu::Belegnummer), QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(zelle(mitte, TfrmZahlungsverkehrNeu::Belegnummer),
              QStringLiteral("B-") + zelle(mitte, TfrmZahlungsverkehrNeu::Rechnungsnummer));
    EXPECT_TRUE(fragen.meldungen.empty());
}

// A database that fails while the user scrolls gives one message per read, not one per repaint;
// drawing reads nothing and the rows show no receipt number.
TEST_F(OPListeBelegnummern, DatenbankfehlerWirdEinmalGemeldet) {
    daten().ausfuehren(QStringLiteral("ALTER TABLE Erfassungen RENAME TO Erfassungen_weg"));
    seite.Raster->scrollToBottom();
    ASSERT_EQ(fragen.meldungen.size(), 1u);
    EXPECT_EQ(fragen.meldungen[0].art, Meldungsart::Fehler);
    QString nummer = QStringLiteral("?");
    EXPECT_NO_THROW(nummer = zelle(Anzahl - 1, TfrmZahlungsverkehrNeu::Belegnummer));
    EXPECT_EQ(nummer, QString());
    EXPECT_NO_THROW(seite.Raster->viewport()->repaint());
    QCoreApplication::processEvents();
    EXPECT_EQ(fragen.meldungen.size(), 1u);
    // A row nobody read ahead is read after drawing, inside the boundary.
    const int mitte = Anzahl / 2;
    EXPECT_NO_THROW(nummer = zelle(mitte, TfrmZahlungsverkehrNeu::Belegnummer));
    EXPECT_EQ(nummer, QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(fragen.meldungen.size(), 2u);
    EXPECT_EQ(zelle(mitte, TfrmZahlungsverkehrNeu::Belegnummer), QString());
    QCoreApplication::processEvents();
    EXPECT_EQ(fragen.meldungen.size(), 2u);
}

} // namespace
