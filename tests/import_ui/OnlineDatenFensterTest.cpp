/*
 * Tests the dialog that lists downloaded files in a folder, refreshes them through an injected
 * fetch function and returns the chosen file through Execute's in-out parameter. The fixture's
 * abruf() builds a fetch that counts its calls, drops one new file into the temporary folder and
 * reports one of two names as failed, so the tests can check both the refreshed list and the
 * failure message.
 */
#include "FakeRueckfragen.h"
#include "TestVerzeichnis.h"
#include "TformOnlineDaten.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

class OnlineDatenFenster : public ::testing::Test {
protected:
    TestVerzeichnis ordner;
    FakeRueckfragen fragen;
    int abrufe = 0;

    // A fetch that brings one file and fails one package of two names.
    TformOnlineDaten::Abruf abruf() {
        // Fehlgeschlagen 1 of Gelistet 2 yields "1 von 2 Dateien konnten nicht abgeholt werden!".
        return [this](const QString& verzeichnis) {
            ++abrufe;
            ordner.schreiben(QStringLiteral("neu.csv"), "neu");
            tAbrufErgebnis e;
            e.Verbunden = true;
            e.Gelistet = 2;
            e.Abgeholt = 1;
            e.Fehlgeschlagen = 1;
            EXPECT_EQ(verzeichnis, ordner.pfad());
            return e;
        };
    }
};

// Packages and hidden files are not offered; removing a file deletes it.
TEST_F(OnlineDatenFenster, ListeOhnePaketeUndEntfernen) {
    ordner.schreiben(QStringLiteral("alt.sta"), "alt");
    ordner.schreiben(QStringLiteral("daten.import"), "rest");
    // Of these three files only alt.sta is listed afterwards, so names ending in .import and names
    // starting with a dot are left out.
    ordner.schreiben(QStringLiteral(".abruf-x"), "halb");
    TformOnlineDaten d(ordner.pfad(), abruf());
    QTest::mouseClick(d.btnAktualisieren, Qt::LeftButton);
    EXPECT_EQ(abrufe, 1);
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("1 von 2 Dateien konnten nicht abgeholt werden!"));
    ASSERT_EQ(d.lvDateien->topLevelItemCount(), 2);
    EXPECT_EQ(d.lvDateien->topLevelItem(0)->text(0), QStringLiteral("alt.sta"));
    // A three-byte file still shows as 0,00 KB.
    EXPECT_EQ(d.lvDateien->topLevelItem(0)->text(2), QStringLiteral("0,00 KB"));
    EXPECT_EQ(d.lvDateien->topLevelItem(1)->text(0), QStringLiteral("neu.csv"));
    // Open and Remove stay disabled until a row is selected.
    EXPECT_FALSE(d.btnOeffnen->isEnabled());
    EXPECT_FALSE(d.btnEntfernen->isEnabled());
    d.lvDateien->setCurrentItem(d.lvDateien->topLevelItem(0));
    ASSERT_TRUE(d.btnEntfernen->isEnabled());
    QTest::mouseClick(d.btnEntfernen, Qt::LeftButton);
    EXPECT_FALSE(QFile::exists(ordner.datei(QStringLiteral("alt.sta"))));
    ASSERT_EQ(d.lvDateien->topLevelItemCount(), 1);
}

// Opening hands over the chosen file; cancelling hands over none.
TEST_F(OnlineDatenFenster, OeffnenUndAbbrechen) {
    ordner.schreiben(QStringLiteral("gewaehlt.csv"), "x");
    {
        // With an empty fetch function the status label reports that fetching is not set up.
        TformOnlineDaten d(ordner.pfad(), {});
        // The zero-delay timer fires only once Execute's event loop runs, so the click reaches the
        // open dialog.
        QTimer::singleShot(0, &d, [&d] {
            d.lvDateien->setCurrentItem(d.lvDateien->topLevelItem(0));
            QTest::mouseClick(d.btnOeffnen, Qt::LeftButton);
        });
        QString datei = QStringLiteral("vorige.sta");
        EXPECT_TRUE(d.Execute(datei));
        EXPECT_EQ(datei, ordner.datei(QStringLiteral("gewaehlt.csv")));
        EXPECT_TRUE(d.laStatus->text().contains(u"nicht eingerichtet"));
    }
    TformOnlineDaten d(ordner.pfad(), abruf());
    QTimer::singleShot(0, &d, [&d] { QTest::mouseClick(d.btnAbbrechen, Qt::LeftButton); });
    QString datei = QStringLiteral("vorige.sta");
    EXPECT_FALSE(d.Execute(datei));
    // Cancelling clears the in-out file name instead of keeping vorige.sta.
    EXPECT_TRUE(datei.isEmpty());
}

} // namespace
