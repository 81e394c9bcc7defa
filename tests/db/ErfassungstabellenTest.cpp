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
        // ASSERT_TRUE ends SetUp if the file cannot be built, so no test body runs against a
        // missing database. The definition is taken from the source tree through KIVO_QUELL_DIR.
        ASSERT_TRUE(StrukturAktualisieren(
            QDir(QStringLiteral(KIVO_QUELL_DIR)).filePath(QStringLiteral("mdbdfs/daten.mdbdf")),
            datei));
        daten.oeffnen(datei, false);
    }
};

TEST_F(ErfassungstabellenTest, JedeTabelleBeginntMitDenSpaltenInIhrerReihenfolge) {
    for (const Erfassungstabelle t : AlleErfassungstabellen) {
        const QString name = Tabellenname(t);
        QStringList spalten;
        Abfrage q(daten, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"),
                  {name});
        // Only the first ErfassungsspaltenAnzahl columns are collected, so a table may carry
        // further columns after the shared ones. Ordering by cid keeps the stored order.
        while (q.naechste() && spalten.size() < ErfassungsspaltenAnzahl)
            spalten << q.text(0);
        // Streaming the table name makes a failure report which of the tables differs.
        EXPECT_EQ(spalten.join(QStringLiteral(", ")), ErfassungsSpaltenliste())
            << name.toStdString();
    }
}

TEST_F(ErfassungstabellenTest, ImportspaltenFolgenInIhrerReihenfolge) {
    QStringList gespeichert;
    // cid counts from zero, so the shared columns sit at 0 to ErfassungsspaltenAnzahl-1. Every
    // column from that count onward is import-only and must appear in the order of the
    // Importspalte values 0 to ImportspaltenAnzahl-1.
    Abfrage q(daten,
              QStringLiteral("SELECT name FROM pragma_table_info('Erfassungen_Import') WHERE "
                             "cid>=? ORDER BY cid"),
              {ErfassungsspaltenAnzahl});
    while (q.naechste())
        gespeichert << q.text(0);
    QStringList bekannt;
    for (int i = 0; i < ImportspaltenAnzahl; ++i)
        bekannt << Spaltenname(Importspalte(i));
    EXPECT_EQ(gespeichert, bekannt);
}

// Rows of another column set must not run through the statement of the one before.
TEST_F(ErfassungstabellenTest, SchreiberFolgtDenSpaltenJederZeile) {
    using S = Erfassungsspalte;
    // The middle row has another column set than its neighbours, so the writer must switch
    // statements twice. The expected rows show that each row gets only its own columns.
    tErfassungsschreiber schreiber(daten, Erfassungstabelle::Import);
    schreiber.einfuegen(tImportsatz()
                            .setzen(S::Buchungstext, QStringLiteral("eins"))
                            .setzen(Importspalte::mt940_Empfaenger, QStringLiteral("Bank")));
    schreiber.einfuegen(tErfassungssatz().setzen(S::Konto, 4711));
    schreiber.einfuegen(tImportsatz()
                            .setzen(S::Buchungstext, QStringLiteral("drei"))
                            .setzen(Importspalte::mt940_Empfaenger, QStringLiteral("Post")));
    Abfrage q(daten, QStringLiteral("SELECT Buchungstext, Konto, mt940_Empfaenger FROM "
                                    "Erfassungen_Import ORDER BY ID"));
    // Maps NULL to "-" so an unset column can be told apart from an empty string in the expected
    // rows.
    const auto feld = [&q](int i) {
        return q.istNull(i) ? QStringLiteral("-") : q.text(i);
    };
    QStringList zeilen;
    while (q.naechste())
        zeilen << feld(0) + u'|' + feld(1) + u'|' + feld(2);
    EXPECT_EQ(zeilen, QStringList({QStringLiteral("eins|-|Bank"), QStringLiteral("-|4711|-"),
                                   QStringLiteral("drei|-|Post")}));
    tErfassungsschreiber buchungen(daten, Erfassungstabelle::Erfassungen);
    // A writer opened for Erfassungstabelle::Erfassungen refuses an import set with
    // std::logic_error.
    EXPECT_THROW(buchungen.einfuegen(tImportsatz()), std::logic_error);
}

// The shared values reach every row, also the rows after a change of columns, which prepares
// another statement.
TEST_F(ErfassungstabellenTest, GemeinsameWerteInJederZeile) {
    using S = Erfassungsspalte;
    // The third argument is the shared set. Konto 1800 is expected in every row, including the
    // middle row that sets only GKonto and so prepares another statement.
    tErfassungsschreiber schreiber(daten, Erfassungstabelle::Erfassungen,
                                   tErfassungssatz().setzen(S::Konto, 1800));
    schreiber.einfuegen(tErfassungssatz().setzen(S::Buchungstext, QStringLiteral("eins")));
    schreiber.einfuegen(tErfassungssatz().setzen(S::GKonto, 4711));
    schreiber.einfuegen(tErfassungssatz().setzen(S::Buchungstext, QStringLiteral("drei")));
    // quote() renders NULL as the bare word NULL and text in single quotes, so the expected
    // strings keep a missing value distinct from text.
    Abfrage q(daten, QStringLiteral("SELECT quote(Konto) || '|' || quote(GKonto) || '|' || "
                                    "quote(Buchungstext) FROM Erfassungen ORDER BY ID"));
    QStringList zeilen;
    while (q.naechste())
        zeilen << q.text(0);
    EXPECT_EQ(zeilen,
              QStringList({QStringLiteral("1800|NULL|'eins'"), QStringLiteral("1800|4711|NULL"),
                           QStringLiteral("1800|NULL|'drei'")}));
    // A row that sets a column already given in the shared values, here Konto, is refused.
    EXPECT_THROW(schreiber.einfuegen(tErfassungssatz().setzen(S::Konto, 1)), std::logic_error);
    // A shared import set is refused as soon as a writer for the Dauer table is constructed.
    EXPECT_THROW(tErfassungsschreiber(daten, Erfassungstabelle::Dauer, tImportsatz()),
                 std::logic_error);
}

// Numbers once given are not given again, even when their rows are gone.
TEST_F(ErfassungstabellenTest, NaechsteIdFolgtDerHoechstenJeVergebenen) {
    tErfassungsschreiber schreiber(daten, Erfassungstabelle::Erfassungen);
    // On an empty table the next number is 1.
    EXPECT_EQ(schreiber.naechsteId(), 1);
    // An explicitly set ID is kept: einfuegen returns 41, and naechsteId moves on to 42.
    const qint64 erste = schreiber.einfuegen(tErfassungssatz().setzen(Erfassungsspalte::ID, 41));
    EXPECT_EQ(erste, 41);
    EXPECT_EQ(schreiber.naechsteId(), 42);
    daten.ausfuehren(QStringLiteral("DELETE FROM Erfassungen"));
    // After every row is deleted the next number stays 42. It follows the highest number ever
    // given, not max(ID) of the remaining rows, which would start again at 1.
    EXPECT_EQ(schreiber.naechsteId(), 42);
}

TEST_F(ErfassungstabellenTest, SatzSchreibtNurDieGesetztenSpalten) {
    using S = Erfassungsspalte;
    tErfassungssatz neu;
    neu.setzen(S::Buchungstext, QStringLiteral("Porto"))
        .setzen(S::Betrag, Betrag::ausCent(1250))
        .setzen(S::Bemerkung, QStringLiteral("alt"));
    tErfassungsschreiber schreiber(daten, Erfassungstabelle::Import);
    const qint64 id = schreiber.einfuegen(neu);
    tErfassungssatz aenderung;
    aenderung.setzen(S::Bemerkung, QStringLiteral("neu")).setzen(S::BelegZaehler, Wert());
    // aendern writes only the columns set on aenderung. Bemerkung is replaced, and BelegZaehler,
    // set to an empty Wert(), becomes NULL. Buchungstext and Betrag keep what einfuegen wrote.
    aenderung.aendern(daten, Erfassungstabelle::Import, id);
    Abfrage q(daten,
              QStringLiteral("SELECT %1 FROM Erfassungen_Import").arg(ErfassungsSpaltenliste()));
    ASSERT_TRUE(q.naechste());
    EXPECT_EQ(q.ganzzahl(int(S::ID)), id);
    EXPECT_EQ(q.text(int(S::Buchungstext)), u"Porto");
    EXPECT_EQ(q.betrag(int(S::Betrag)), Betrag::ausCent(1250));
    EXPECT_EQ(q.text(int(S::Bemerkung)), u"neu");
    EXPECT_TRUE(q.istNull(int(S::BelegZaehler)));
    // Konto was never set by either set, so it stays NULL.
    EXPECT_TRUE(q.istNull(int(S::Konto)));
    // Exactly one row exists, so aendern updated that row rather than adding one.
    EXPECT_FALSE(q.naechste());
}

} // namespace
