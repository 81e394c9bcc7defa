/*
 * Tests the test-data generator and the admin tool's payment run on the data it generates. The
 * first test calls the generator directly and checks three things: each distinct booking key in
 * the generated bookings exists in the area's archive, each such key books the same account on the
 * same side, and a second business of the same area adds no new keys. The fixture-based test
 * drives the command-line tool through KivoAdminAufruf. It first runs testdaten with a payment-run
 * count, then runs zahllauf twice, once for suppliers and once for customers, and checks that
 * nothing stays open afterwards.
 */
#include "Testdaten.h"
#include "Datenbank.h"
#include "Einrichtung.h"
#include "KivoAdminAufruf.h"
#include "Pfade.h"
#include "TestInstallation.h"
#include "Textschluessel.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(Testdaten, ErfassungenMitTextschluesselnWieVomSachbearbeiter) {
    TestInstallation inst;
    const QString d = inst.datenverzeichnis();
    // 900 bookings are generated for the installation's own business; the count check just below
    // expects exactly this number.
    TestdatenErzeugen(d, inst.bereich(), inst.mnr(), 900);
    Datenbank daten;
    daten.oeffnen(DatenDateiname(d, inst.bereich(), inst.mnr()), false);
    Datenbank archiv;
    // The archive file name takes the area and the fixed number 77 but no business number, which
    // is why the second business further down finds the same keys in it.
    archiv.oeffnen(ArchivDateiname(d, inst.bereich(), 77), false);
    EXPECT_EQ(daten.ganzzahlWert(QStringLiteral("SELECT count(*) FROM Erfassungen")), 900);
    // Every booking names a key, which books its own account on its own side.
    Abfrage q(daten, QStringLiteral("SELECT DISTINCT TSName, GKonto, Buchungsseite FROM "
                                    "Erfassungen"));
    // ASSERT_TRUE inside the loop ends the test at the first key missing from the archive, and
    // SCOPED_TRACE puts that key's name into the failure output.
    while (q.naechste()) {
        SCOPED_TRACE(q.text(0).toStdString());
        const auto ts = TextschluesselLesen(archiv, q.text(0));
        ASSERT_TRUE(ts);
        EXPECT_EQ(ts->Konto, q.ganzzahl(1));
        EXPECT_EQ(ts->Buchungsseite, q.text(2));
    }
    // 50 supplier keys plus one key for takings and one for costs give 52, matching the 50
    // suppliers counted next.
    EXPECT_EQ(archiv.ganzzahlWert(QStringLiteral("SELECT count(*) FROM Textschluessel")), 52)
        << "takings, costs and one key per supplier";
    EXPECT_EQ(archiv.ganzzahlWert(QStringLiteral("SELECT count(*) FROM Lieferanten")), 50);

    // A second business of the area books with the keys the first one made.
    BetriebAnlegen(d, inst.bereich(), {"2000", "Zweite Apotheke", "", QDate(2024, 1, 1)});
    // Generating 30 bookings for the new business 2000 must reuse the existing keys, so the count
    // stays at 52.
    TestdatenErzeugen(d, inst.bereich(), QStringLiteral("2000"), 30);
    EXPECT_EQ(archiv.ganzzahlWert(QStringLiteral("SELECT count(*) FROM Textschluessel")), 52);
}

// The generated payment data as the benchmark script runs it: the supplier run pays every
// generated invoice in one file and the direct-debit run collects every customer's, so no item
// stays open; 150 accounts are more than one block of the run's account reads. A count beyond the
// accounts' range is refused before anything is written.
class TestdatenZahllauf : public testing::Test, protected KivoAdminAufruf {
protected:
    TestInstallation inst;
    TestVerzeichnis ordner;

    // Runs zahllauf for the installation's business with the fixed argument "2" and an output
    // folder zv inside the test directory. Extra arguments such as kunden are appended to choose
    // the run, and the user's password is written to standard input, followed by a newline.
    int zahllauf(const QStringList& art) {
        return starten(QStringList{QStringLiteral("zahllauf"), inst.datenverzeichnis(),
                                   inst.bereich(), inst.mnr(), inst.benutzer(), QStringLiteral("2"),
                                   QStringLiteral("--verzeichnis"),
                                   ordner.datei(QStringLiteral("zv"))} +
                           art,
                       inst.passwort().toUtf8() + '\n');
    }
};

TEST_F(TestdatenZahllauf, JedeRechnungBezahltUndJedeLastschriftEingezogen) {
    const QString d = inst.datenverzeichnis();
    // 10001 is one above the limit of 10000 named in the message, so the tool exits with 1 and
    // prints this error.
    ASSERT_EQ(starten({QStringLiteral("testdaten"), d, inst.bereich(), inst.mnr(),
                       QStringLiteral("0"), QStringLiteral("--zahllauf"), QStringLiteral("10001")}),
              1);
    EXPECT_EQ(fehler, QStringLiteral("kivo-admin: Ein Zahllauf kann höchstens 10000 Lieferanten "
                                     "und Kunden bekommen.\n"));
    ASSERT_EQ(starten({QStringLiteral("testdaten"), d, inst.bereich(), inst.mnr(),
                       QStringLiteral("0"), QStringLiteral("--zahllauf"), QStringLiteral("150")}),
              0)
        << fehler.toStdString();
    Datenbank daten;
    daten.oeffnen(DatenDateiname(d, inst.bereich(), inst.mnr()), false);
    // Sums RechBetrag of the open items whose account lies in [von, bis] and formats the absolute
    // value as amount text. value_or(0) covers an empty range, and qAbs drops the sign so the text
    // compares with the run's reported total.
    const auto summe = [&daten](qint64 von, qint64 bis) {
        return BetragText(Betrag::ausCent(
            qAbs(daten
                     .ganzzahlWert(QStringLiteral("SELECT sum(RechBetrag) FROM OffenePosten WHERE "
                                                  "Konto BETWEEN ? AND ?"),
                                   {von, bis})
                     .value_or(0))));
    };
    // Both totals are read before the runs settle the items: suppliers in accounts 80000–89999,
    // customers in 20000–29999.
    const QString lieferanten = summe(80000, 89999);
    const QString kunden = summe(20000, 29999);

    // The run without a type argument pays the suppliers; its last output line names 150 payments,
    // the supplier total and collector 1.
    ASSERT_EQ(zahllauf({}), 0) << fehler.toStdString();
    EXPECT_TRUE(
        aus.endsWith(QStringLiteral("\n150 Zahlungen über %1 EUR, Sammler 1\n").arg(lieferanten)))
        << aus.toStdString();
    // The customer run becomes collector 2, so exactly two files are expected in the zv folder
    // afterwards.
    ASSERT_EQ(zahllauf({QStringLiteral("kunden")}), 0) << fehler.toStdString();
    EXPECT_TRUE(
        aus.endsWith(QStringLiteral("\n150 Zahlungen über %1 EUR, Sammler 2\n").arg(kunden)))
        << aus.toStdString();
    EXPECT_EQ(QDir(ordner.datei(QStringLiteral("zv"))).entryList(QDir::Files).size(), 2);
    // Counts invoices whose invoiced and paid sums differ; zero means the two runs left no item
    // open.
    EXPECT_EQ(daten.ganzzahlWert(
                  QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM OffenePosten GROUP BY Konto, "
                                 "Rechnungsnummer HAVING sum(RechBetrag)<>sum(ZahlBetrag))")),
              0);
}

} // namespace
