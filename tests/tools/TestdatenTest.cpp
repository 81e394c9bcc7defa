#include "Testdaten.h"
#include "Datenbank.h"
#include "Einrichtung.h"
#include "Pfade.h"
#include "TestInstallation.h"
#include "Textschluessel.h"

#include <gtest/gtest.h>

namespace {

TEST(Testdaten, ErfassungenMitTextschluesselnWieVomSachbearbeiter) {
    TestInstallation inst;
    const QString d = inst.datenverzeichnis();
    TestdatenErzeugen(d, inst.bereich(), inst.mnr(), 900);
    Datenbank daten;
    daten.oeffnen(DatenDateiname(d, inst.bereich(), inst.mnr()), false);
    Datenbank archiv;
    archiv.oeffnen(ArchivDateiname(d, inst.bereich(), 77), false);
    EXPECT_EQ(daten.ganzzahlWert(QStringLiteral("SELECT count(*) FROM Erfassungen")), 900);
    // Every booking names a key, which books its own account on its own side.
    Abfrage q(daten, QStringLiteral("SELECT DISTINCT TSName, GKonto, Buchungsseite FROM "
                                    "Erfassungen"));
    while (q.naechste()) {
        SCOPED_TRACE(q.text(0).toStdString());
        const auto ts = TextschluesselLesen(archiv, q.text(0));
        ASSERT_TRUE(ts);
        EXPECT_EQ(ts->Konto, q.ganzzahl(1));
        EXPECT_EQ(ts->Buchungsseite, q.text(2));
    }
    EXPECT_EQ(archiv.ganzzahlWert(QStringLiteral("SELECT count(*) FROM Textschluessel")), 52)
        << "takings, costs and one key per supplier";
    EXPECT_EQ(archiv.ganzzahlWert(QStringLiteral("SELECT count(*) FROM Lieferanten")), 50);

    // A second business of the area books with the keys the first one made.
    BetriebAnlegen(d, inst.bereich(), {"2000", "Zweite Apotheke", "", QDate(2024, 1, 1)});
    TestdatenErzeugen(d, inst.bereich(), QStringLiteral("2000"), 30);
    EXPECT_EQ(archiv.ganzzahlWert(QStringLiteral("SELECT count(*) FROM Textschluessel")), 52);
}

} // namespace
