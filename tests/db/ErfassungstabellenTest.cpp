#include "Erfassungstabellen.h"
#include "Datenbank.h"
#include "Strukturaktualisierung.h"
#include "TestVerzeichnis.h"

#include <QDir>
#include <gtest/gtest.h>

namespace {

class ErfassungstabellenTest : public ::testing::Test {
protected:
    TestVerzeichnis dir;
    Datenbank daten;

    void SetUp() override {
        const QString datei = dir.datei(QStringLiteral("daten.mdb"));
        ASSERT_TRUE(StrukturAktualisieren(
            QDir(QStringLiteral(KIVO_QUELL_DIR)).filePath(QStringLiteral("mdbdfs/daten.mdbdf")),
            datei));
        daten.oeffnen(datei, false);
    }
};

TEST_F(ErfassungstabellenTest, JedeTabelleBeginntMitDenSpaltenInIhrerReihenfolge) {
    for (const Erfassungstabelle t : AlleErfassungstabellen) {
        const QString name = Tabellenname(t);
        EXPECT_EQ(ErfassungstabelleZumNamen(name), t);
        QStringList spalten;
        Abfrage q(daten, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"),
                  {name});
        while (q.naechste() && spalten.size() < ErfassungsspaltenAnzahl)
            spalten << q.text(0);
        EXPECT_EQ(spalten.join(QStringLiteral(", ")), ErfassungsSpaltenliste())
            << name.toStdString();
    }
    for (const char* fremd : {"Erfassungen_CSV", "erfassungen", "Erfassungen; DROP TABLE x", ""})
        EXPECT_FALSE(ErfassungstabelleZumNamen(QString::fromUtf8(fremd))) << fremd;
    EXPECT_FALSE(ArbeitstabelleZumNamen(QStringLiteral("Erfassungen_Verlauf")));
    EXPECT_EQ(ArbeitstabelleZumNamen(QStringLiteral("Erfassungen_Import")),
              Erfassungstabelle::Import);
}

TEST_F(ErfassungstabellenTest, SatzSchreibtNurDieGesetztenSpalten) {
    using S = Erfassungsspalte;
    tErfassungssatz neu;
    neu.setzen(S::Buchungstext, QStringLiteral("Porto"))
        .setzen(S::Betrag, Betrag::ausCent(1250))
        .setzen(S::Bemerkung, QStringLiteral("alt"));
    const qint64 id = neu.einfuegen(daten, Erfassungstabelle::Import);
    tErfassungssatz aenderung;
    aenderung.setzen(S::Bemerkung, QStringLiteral("neu")).setzen(S::BelegZaehler, Wert());
    aenderung.aendern(daten, Erfassungstabelle::Import, id);
    Abfrage q(daten,
              QStringLiteral("SELECT %1 FROM Erfassungen_Import").arg(ErfassungsSpaltenliste()));
    ASSERT_TRUE(q.naechste());
    EXPECT_EQ(q.ganzzahl(int(S::ID)), id);
    EXPECT_EQ(q.text(int(S::Buchungstext)), u"Porto");
    EXPECT_EQ(q.betrag(int(S::Betrag)), Betrag::ausCent(1250));
    EXPECT_EQ(q.text(int(S::Bemerkung)), u"neu");
    EXPECT_TRUE(q.istNull(int(S::BelegZaehler)));
    EXPECT_TRUE(q.istNull(int(S::Konto)));
    EXPECT_FALSE(q.naechste());
}

} // namespace
