/*
 * Checks how a row's receipt-number instruction combines with the numbering method of a booking
 * area. A table of cases tests the two pure functions: one picks the method a posting numbers the
 * row by, the other builds the text the pool list shows. The fixture tests import the March file
 * into area 2, set an instruction on pool rows, and check both the pool display and the numbers
 * the posting writes. Rows that arrive with their own numbers drop out of the display.
 */
#include "ImportBelegnummern.h"
#include "Belegnummer.h"
#include "Buchungsbereiche.h"
#include "ImportVerbuchung.h"
#include "Importumgebung.h"

namespace {

using A = BelegnummernAnweisung;

// Adds nothing to Importumgebung; it only gives these fixture tests their own suite name.
class ImportBelegnummern : public Importumgebung {};

// The row's instruction against the area's method: the method the posting numbers it by and
// what the pool list shows.
TEST(PoolBelegnummer, AnweisungGegenVergabeDesBereichs) {
    // One case: the area's method, the row's instruction, the method the posting must use and the
    // text the pool list must show, with an empty text meaning no display.
    struct Fall {
        int vergabe;
        A anweisung;
        int methode;
        const char* anzeige;
    };
    const Fall faelle[] = {
        {BelegNrVergabe::Automatisch, A::Standard, BelegNrVergabe::Automatisch, "B_03_< auto >"},
        {BelegNrVergabe::Automatisch, A::NichtVergeben, BelegNrVergabe::Keine, ""},
        {BelegNrVergabe::Schleppend, A::Standard, BelegNrVergabe::Schleppend,
         "B_03_< schleppend >"},
        {BelegNrVergabe::Schleppend, A::Erhoehen, BelegNrVergabe::Automatisch, "B_03_< +1 >"},
        {BelegNrVergabe::Schleppend, A::NichtVergeben, BelegNrVergabe::Keine, ""},
        {BelegNrVergabe::Keine, A::Standard, BelegNrVergabe::Keine, ""},
        {BelegNrVergabe::Keine, A::Vergeben, BelegNrVergabe::Automatisch, "B_03_< auto >"},
        {BelegNrVergabe::Alt, A::Standard, BelegNrVergabe::Keine, ""},
    };
    for (const Fall& f : faelle) {
        // Marks a failing case as the area method times ten plus the instruction's value.
        SCOPED_TRACE(f.vergabe * 10 + int(f.anweisung));
        // The instruction reaches this function as three flags, so Standard sets none of them and
        // the area's own method decides: Alt then yields Keine, as in the last case.
        EXPECT_EQ(PoolBelegNrVergabe(f.vergabe, f.anweisung == A::NichtVergeben,
                                     f.anweisung == A::Erhoehen, f.anweisung == A::Vergeben),
                  f.methode);
        EXPECT_EQ(PoolBelegnummerAnzeige(f.vergabe, QStringLiteral("B_03_"), f.anweisung),
                  QString::fromUtf8(f.anzeige));
    }
}

// "Belegnummer hier nicht vergeben" on the first row: the posting leaves it without a number
// and the next row takes the first counter.
TEST_F(ImportBelegnummern, AnweisungGiltBeimVerbuchen) {
    // The status goes from 0 for an empty pool to 1 once the import has written rows that carry no
    // receipt number.
    EXPECT_EQ(ImportBelegnummernStatus(daten(), 2, 3, 2024), 0);
    ASSERT_EQ(importieren(datei(maerz)), 2);
    EXPECT_EQ(ImportBelegnummernStatus(daten(), 2, 3, 2024), 1);
    // Both rows get counter account 6300, so the posting below can post both of them.
    daten().ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET GKonto=6300"));
    // IDs rise in import order, so the minimum is the row of 1 March and the maximum the row of 2
    // March.
    const qint64 erste = zahl(QStringLiteral("SELECT min(ID) FROM Erfassungen_Import"));
    const qint64 zweite = zahl(QStringLiteral("SELECT max(ID) FROM Erfassungen_Import"));
    ImportBelegnummernVergabe(daten(), {erste}, A::NichtVergeben);
    const auto anzeige =
        PoolBelegnummernAnzeigen(daten(), BuchungsbereichLaden(daten(), 2), 3, 2024);
    // The excluded row has no display text, and the next row takes the area's prefix with the
    // automatic marker.
    EXPECT_EQ(anzeige.at(erste), QString());
    EXPECT_EQ(anzeige.at(zweite), QStringLiteral("1_03_< auto >"));

    EXPECT_EQ(VerbuchungStarten(dm, 2, true, true).Gebucht, 2);
    // Ordering by Belegdatum puts the excluded row first, and coalesce turns its NULL number into
    // an empty string that compares equal to QString().
    Abfrage q(daten(), QStringLiteral("SELECT coalesce(Belegnummer, '') FROM Erfassungen WHERE "
                                      "Hauptbuchung=1 ORDER BY Belegdatum"));
    QStringList nummern;
    while (q.naechste())
        nummern << q.text(0);
    // The second row gets counter 1 because the first row used up no number.
    EXPECT_EQ(nummern, QStringList({QString(), QStringLiteral("1_03_1")}));
}

// Rows that came with receipt numbers keep them: the list shows nothing of its own.
TEST_F(ImportBelegnummern, ImportierteBelegnummernBleiben) {
    ASSERT_EQ(importieren(datei(maerz)), 2);
    // Every pool row now carries a number from the import, which moves the status to 2.
    daten().ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET Belegnummer='K-7'"));
    EXPECT_EQ(ImportBelegnummernStatus(daten(), 2, 3, 2024), 2);
    EXPECT_TRUE(
        PoolBelegnummernAnzeigen(daten(), BuchungsbereichLaden(daten(), 2), 3, 2024).empty());
}

} // namespace
