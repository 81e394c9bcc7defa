/*
 * Tests the text search index on a table t with columns a and b. SuchindexEinrichten builds the
 * index, SuchindexAusdruck and SuchindexTreffer form the query, and SuchindexSammlung gathers a
 * transaction's changes into it. The first test compares every search with an upper-case LIKE over
 * the table, with rows written both before and after the index exists. The other tests check that
 * the index follows inserts, updates, key changes, deletes and rollbacks, and that setting it up
 * twice is harmless. A collection that is not taken over before the commit must leave rows, index
 * and trigger as they were.
 */
#include "Suchindex.h"
#include "Datenbank.h"
#include "TestVerzeichnis.h"
#include "Text.h"

#include <gtest/gtest.h>

namespace {

class SuchindexTest : public ::testing::Test {
protected:
    TestVerzeichnis dir;
    Datenbank db;

    void SetUp() override {
        db.oeffnen(dir.datei(QStringLiteral("t.db")));
        db.skript(QStringLiteral("CREATE TABLE t (ID INTEGER PRIMARY KEY, a TEXT, b TEXT)"));
    }
    void einrichten() {
        SuchindexEinrichten(db, QStringLiteral("t"), {QStringLiteral("a"), QStringLiteral("b")});
    }
    void zeile(qint64 id, const QString& a, const QString& b = {}) {
        // An omitted b stores NULL rather than an empty string, so searches in b meet rows without
        // a value.
        db.ausfuehren(QStringLiteral("INSERT INTO t (ID, a, b) VALUES (?, ?, ?)"),
                      {id, a, b.isNull() ? Wert() : Wert(b)});
    }
    std::vector<qint64> ids(const QString& sql, std::initializer_list<Wert> werte) {
        std::vector<qint64> r;
        // ORDER BY 1 sorts by the first result column, so index hits and LIKE hits compare as
        // ordered lists.
        Abfrage q(db, sql + QStringLiteral(" ORDER BY 1"), werte);
        while (q.naechste())
            r.push_back(q.ganzzahl(0));
        return r;
    }
    std::vector<qint64> treffer(const QString& ausdruck) {
        // The search expression is bound as the single parameter instead of being spliced into the
        // SQL.
        return ids(SuchindexTreffer(QStringLiteral("t"), QStringLiteral("?")), {ausdruck});
    }
    // What the searches found before there was an index.
    std::vector<qint64> wieLike(const QString& spalte, const QString& text) {
        return ids(
            QStringLiteral("SELECT ID FROM t WHERE GROSS(%1) LIKE ? ESCAPE '\\'").arg(spalte),
            {u'%' + LikeLiteral(GrossSchreiben(text)) + u'%'});
    }
};

TEST_F(SuchindexTest, FindetTeileVonTextenWieDerVergleichInGrossschrift) {
    const QStringList texte = {"Bürobedarf",  "BÜRO 100% sicher", "miete_märz", "MieteXMärz",
                               "Straße",      "STRASSE",          "École",      "école",
                               "Zitat \"x\"", "ÖL und öl",        "abc"};
    // Half of the rows exist before the index, half come after it.
    for (int i = 0; i < texte.size(); ++i) {
        // texte has 11 entries, so the index is created at i = 5. Rows 1 to 5 reach it through the
        // build, and rows 6 to 11 through later writes.
        if (i == texte.size() / 2)
            einrichten();
        // Rows with i = 0, 3, 6 and 9 get NULL in b. The others get values such as R-1_x, so
        // searches in b meet both NULL and an underscore.
        zeile(i + 1, texte[i], i % 3 ? QStringLiteral("R-%1_x").arg(i) : QString());
    }
    for (const char* gesucht :
         {"büro", "ÜRO", "BÜROB", "100%", "% s", "e_m", "E_M", "straße", "STRASSE", "éco", "ÉCO",
          "\"x\"", "t \"", "öl ", "abc", "xyz", "r-2", "-1_"}) {
        const QString text = QString::fromUtf8(gesucht);
        // Every search here must count as suitable, or the comparison below would not test the
        // index at all.
        ASSERT_TRUE(SuchindexTauglich(text)) << gesucht;
        for (const QString& spalte : {QStringLiteral("a"), QStringLiteral("b")})
            EXPECT_EQ(treffer(SuchindexAusdruck(spalte, text)), wieLike(spalte, text))
                << gesucht << " in " << spalte.toStdString();
    }
    // Joining two expressions with AND narrows the hits to row 3: its a holds miete_märz, and its
    // b is R-2_x because i = 2.
    EXPECT_EQ(treffer(SuchindexAusdruck(QStringLiteral("a"), QStringLiteral("märz")) +
                      QStringLiteral(" AND ") +
                      SuchindexAusdruck(QStringLiteral("b"), QStringLiteral("r-2"))),
              std::vector<qint64>({3}));
    // The empty text, a two-character text and these two short texts with a wildcard or quotes are
    // all reported unsuitable.
    for (const char* kurz : {"", "ab", "ä%", "\"\""})
        EXPECT_FALSE(SuchindexTauglich(QString::fromUtf8(kurz))) << kurz;
}

TEST_F(SuchindexTest, FolgtJedemSchreibenUndEntstehtNurEinmal) {
    zeile(1, QStringLiteral("Porto"));
    einrichten();
    // A second setup must neither duplicate the index nor change the results.
    einrichten();
    const auto porto = [&] {
        return treffer(SuchindexAusdruck(QStringLiteral("a"), "porto"));
    };
    EXPECT_EQ(porto(), std::vector<qint64>({1}));
    zeile(2, QStringLiteral("Portokasse"));
    // The new row 2 matches through its prefix, and renaming row 1 removes it from the hits.
    db.ausfuehren(QStringLiteral("UPDATE t SET a='Miete' WHERE ID=1"));
    EXPECT_EQ(porto(), std::vector<qint64>({2}));
    // Changing the key moves the hit to the new ID, so the index follows ID changes and not just
    // text changes.
    db.ausfuehren(QStringLiteral("UPDATE t SET ID=7 WHERE ID=2"));
    EXPECT_EQ(porto(), std::vector<qint64>({7}));
    db.ausfuehren(QStringLiteral("UPDATE t SET b='neu' WHERE ID=7"));
    EXPECT_EQ(porto(), std::vector<qint64>({7}));
    {
        // A Transaktion left without bestaetigen is rolled back on leaving scope, taking the index
        // deletion with it.
        Transaktion t(db);
        db.ausfuehren(QStringLiteral("DELETE FROM t WHERE ID=7"));
    }
    EXPECT_EQ(porto(), std::vector<qint64>({7})) << "rolled back with the writer";
    db.ausfuehren(QStringLiteral("DELETE FROM t WHERE ID=7"));
    EXPECT_TRUE(porto().empty());
    EXPECT_EQ(treffer(SuchindexAusdruck(QStringLiteral("a"), "miete")), std::vector<qint64>({1}));
}

// A run's rows reach the index in one step before its commit: afterwards the index holds exactly
// what the trigger would have given it; a run that stops early leaves rows, index and trigger as
// they were.
TEST_F(SuchindexTest, SammlungUebernimmtDieZeilenEinesLaufsInEinemSchritt) {
    zeile(1, QStringLiteral("Porto"));
    zeile(2, QStringLiteral("Miete"));
    einrichten();
    const auto inhalt = [&] {
        QStringList z;
        Abfrage q(db, QStringLiteral("SELECT rowid, a, b FROM t_Suche ORDER BY rowid"));
        while (q.naechste())
            z << q.text(0) + u'|' + q.text(1) + u'|' + q.text(2);
        return z;
    };
    const auto wieGebaut = [&] {
        QStringList z;
        Abfrage q(db, QStringLiteral("SELECT ID, GROSS(a), GROSS(b) FROM t ORDER BY ID"));
        while (q.naechste())
            z << q.text(0) + u'|' + q.text(1) + u'|' + q.text(2);
        return z;
    };
    const QStringList spalten{QStringLiteral("a"), QStringLiteral("b")};
    const QStringList vorher = inhalt();
    {
        Transaktion t(db);
        // The collection lives inside the transaction. Leaving the scope without uebernehmen or a
        // commit must restore rows, index and trigger.
        SuchindexSammlung sammlung(db, QStringLiteral("t"), spalten);
        zeile(3, QStringLiteral("Portokasse"));
        db.ausfuehren(QStringLiteral("UPDATE t SET a='Büromiete' WHERE ID=2"));
        // The run fails before its commit.
    }
    EXPECT_EQ(inhalt(), vorher);
    EXPECT_EQ(AnzahlDatensaetze(db, QStringLiteral("SELECT 1 FROM t")), 2);
    // Outside any transaction a collection is refused with std::logic_error.
    EXPECT_THROW(SuchindexSammlung(db, QStringLiteral("t"), spalten), std::logic_error);
    {
        Transaktion t(db);
        SuchindexSammlung sammlung(db, QStringLiteral("t"), spalten);
        // Inserts 998 rows, 3 to 1000. Together with the updates and the deletes of rows 1 and 7
        // below, the collection sees every kind of write.
        for (int i = 3; i <= 1000; ++i)
            zeile(i, QStringLiteral("Lauf %1").arg(i), QStringLiteral("R-%1").arg(i));
        db.ausfuehren(QStringLiteral("UPDATE t SET a='Portoerstattung' WHERE ID=5"));
        db.ausfuehren(QStringLiteral("UPDATE t SET a='Büromiete' WHERE ID=2"));
        db.ausfuehren(QStringLiteral("DELETE FROM t WHERE ID IN (1, 7)"));
        // uebernehmen comes before bestaetigen so that the index rows are written within the same
        // transaction.
        sammlung.uebernehmen();
        t.bestaetigen();
    }
    EXPECT_EQ(inhalt(), wieGebaut());
    // Only row 5 holds Porto now: row 1 was deleted, and row 3 from the failed run never stayed.
    EXPECT_EQ(treffer(SuchindexAusdruck(QStringLiteral("a"), "porto")), std::vector<qint64>({5}));
    // "lauf 99" matches Lauf 99 and Lauf 990 to 999, eleven rows in all.
    EXPECT_EQ(treffer(SuchindexAusdruck(QStringLiteral("a"), "lauf 99")).size(), 11u);
    // The trigger is back for every later writer.
    zeile(1001, QStringLiteral("Porto nachher"));
    EXPECT_EQ(treffer(SuchindexAusdruck(QStringLiteral("a"), "porto")),
              std::vector<qint64>({5, 1001}));
}

} // namespace
