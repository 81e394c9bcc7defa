/*
 * Drives the update information page and the update progress window through real widget clicks and
 * key presses. The fixture logs a test installation into its data module, fixes the clock and
 * starts the account update before each TEST_F body runs. The helpers read combo box entries and
 * table columns as string lists to compare. The two TformUpdate tests do without the fixture: they
 * feed progress through Benutzer() and, in the last test, run a whole program update against a
 * signed Updatequelle served over HTTP.
 */
#include "../updates/Updatequelle.h"
#include "DataModule.h"
#include "FakeRueckfragen.h"
#include "Kanzleikonfiguration.h"
#include "Kontenupdate.h"
#include "Optionen.h"
#include "Programmupdate.h"
#include "TestInstallation.h"
#include "Testserver.h"
#include "TformUpdate.h"
#include "TfrmUpdateInfo.h"
#include "Uhr.h"
#include "Updatelader.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class UpdateFenster : public ::testing::Test {
protected:
    TestInstallation inst;
    // Members are built in declaration order, so inst must stay above dm, which takes inst's data
    // folder.
    TDataModule1 dm{inst.datenverzeichnis()};
    FakeRueckfragen fragen;

    void SetUp() override {
        inst.anmelden(dm);
        UhrFestsetzen(QDateTime(QDate(2024, 3, 20), QTime(10, 0)));
        // A fatal failure in SetUp keeps the test body from running at all.
        ASSERT_TRUE(KontenUpdateStarten(dm));
    }
    Datenbank& stamm() { return dm.ADOConnection_Stamm; }

    static QStringList eintraege(QComboBox* c) {
        QStringList l;
        for (int i = 0; i < c->count(); ++i)
            l << c->itemText(i);
        return l;
    }
    // Every row must have an item in column s, since item(i, s) is dereferenced without a check.
    static QStringList spalte(QTableWidget* t, int s) {
        QStringList l;
        for (int i = 0; i < t->rowCount(); ++i)
            l << t->item(i, s)->text();
        return l;
    }
};

TEST_F(UpdateFenster, KontenupdateStartenUndFiltern) {
    // A new supplier and a renamed account 650 give the account update two changes; they appear in
    // the grid as 90011, then 650.
    stamm().ausfuehren(QStringLiteral("INSERT INTO Lieferanten (Kontenplan, Kreditorennummer, "
                                      "Kontobezeichnung, Suchname) VALUES (77, 90011, 'Muster "
                                      "GmbH', 'MUSTER')"));
    stamm().ausfuehren(QStringLiteral("UPDATE Sachkonten SET KontobezeichnungFibu='Neu' WHERE "
                                      "Kontonummer=650"));
    TfrmUpdateInfo seite(dm);
    seite.show();
    // The click goes to the centre of tab index 1, as a user's would; before the button is pressed
    // the page shows only the empty label.
    QTest::mouseClick(seite.pcUpdate->tabBar(), Qt::LeftButton, {},
                      seite.pcUpdate->tabBar()->tabRect(1).center());
    EXPECT_TRUE(seite.laKeineElemente->isVisible());

    QTest::mouseClick(seite.btnKontenupdate, Qt::LeftButton);
    EXPECT_EQ(eintraege(seite.cbUpdateDatum), QStringList{QStringLiteral("01.01.2024")});
    EXPECT_EQ(spalte(seite.gridKontenUpdate, 0),
              (QStringList{QStringLiteral("90011"), QStringLiteral("650")}));
    EXPECT_FALSE(seite.laKeineElemente->isVisible());

    seite.cbFilter->setFocus();
    // Each Key_Down moves the filter one entry. The first step shows no rows, the second only the
    // renamed account's note, and the third only the supplier, whose column 2 holds the search
    // name.
    QTest::keyClick(seite.cbFilter, Qt::Key_Down);
    EXPECT_EQ(seite.cbFilter->currentText(), QStringLiteral("Fehler bei Textschlüsselanlage"));
    EXPECT_EQ(seite.gridKontenUpdate->rowCount(), 0);
    EXPECT_TRUE(seite.laKeineElemente->isVisible());
    QTest::keyClick(seite.cbFilter, Qt::Key_Down);
    EXPECT_EQ(spalte(seite.gridKontenUpdate, 3),
              QStringList{QStringLiteral("alter Kontenname \"Büroeinrichtung\"!")});
    QTest::keyClick(seite.cbFilter, Qt::Key_Down);
    EXPECT_EQ(spalte(seite.gridKontenUpdate, 2), QStringList{QStringLiteral("MUSTER")});
    // No message was raised through fragen during the whole run.
    EXPECT_TRUE(fragen.meldungen.empty());
}

TEST_F(UpdateFenster, VersionshinweiseMitFilter) {
    // Two rows share version 1.0.2, so the version combo lists each version once, newest first.
    // The change kinds list starts with "alle Änderungen".
    for (const auto& [id, version, art, betreff] :
         {std::tuple{1, "1.0.1", "Fehler", "alt"}, std::tuple{2, "1.0.2", "Fehler", "behoben"},
          std::tuple{3, "1.0.2", "Neu", "neu"}})
        stamm().ausfuehren(QStringLiteral("INSERT INTO Updateinfo (ID, Version, Datum, "
                                          "Aenderungsart, Kurzbeschreibung, Wichtig) VALUES (?, "
                                          "?, '2024-03-01', ?, ?, 1)"),
                           {id, version, art, betreff});
    TfrmUpdateInfo seite(dm);
    seite.show();
    EXPECT_EQ(eintraege(seite.cbVersion),
              (QStringList{QStringLiteral("1.0.2"), QStringLiteral("1.0.1")}));
    EXPECT_EQ(eintraege(seite.cbAenderungsart),
              (QStringList{QStringLiteral("alle Änderungen"), QStringLiteral("Fehler"),
                           QStringLiteral("Neu")}));
    // At first only the top version's rows show, id 3 before id 2; "alt" from 1.0.1 is left out.
    EXPECT_EQ(spalte(seite.gridUpdateInfo, 4),
              (QStringList{QStringLiteral("neu"), QStringLiteral("behoben")}));
    seite.cbAenderungsart->setFocus();
    QTest::keyClick(seite.cbAenderungsart, Qt::Key_Down);
    // Two steps move from "alle Änderungen" past "Fehler" to "Neu".
    QTest::keyClick(seite.cbAenderungsart, Qt::Key_Down);
    EXPECT_EQ(spalte(seite.gridUpdateInfo, 4), QStringList{QStringLiteral("neu")});
    seite.cbVersion->setFocus();
    // The filters combine: version 1.0.1 has no "Neu" row, so the grid ends up empty.
    QTest::keyClick(seite.cbVersion, Qt::Key_Down);
    EXPECT_TRUE(spalte(seite.gridUpdateInfo, 4).isEmpty());
}

TEST(TformUpdate, FortschrittOhneTeilungDurchNull) {
    FakeRueckfragen fragen;
    TformUpdate f(TformUpdate::Art::Programmupdate);
    Benutzer().fortschritt(0, 100, QStringLiteral("Paket \"a.zip\" wird heruntergeladen"));
    EXPECT_EQ(f.laZeile->text(), QStringLiteral("Paket \"a.zip\" wird heruntergeladen"));
    // At zero progress no remaining time is shown, so no rate is computed from a zero amount.
    EXPECT_EQ(f.laRestdauer->text(), QString());
    Benutzer().fortschritt(50, 100, QStringLiteral("Paket \"a.zip\" wird heruntergeladen"));
    // 50 of 100 shows as "50 %" and bar value 50.
    EXPECT_EQ(f.laGeladen->text(), QStringLiteral("50 %"));
    EXPECT_EQ(f.pbFortschritt->value(), 50);
    EXPECT_FALSE(Benutzer().abgebrochen());
    // The window's cancel button sets the flag that Benutzer().abgebrochen() reports.
    QTest::mouseClick(f.btnAbbrechen, Qt::LeftButton);
    EXPECT_TRUE(Benutzer().abgebrochen());
    // The other questions reach the window's usual answers.
    fragen.antworten = {Antwort::Nein};
    EXPECT_EQ(Benutzer().frage(Meldungsart::Bestaetigung, QStringLiteral("?"), Knoepfe::JaNein),
              Antwort::Nein);
}

TEST(TformUpdate, DownloadAbbrechenBrichtAb) {
    Updatequelle quelle;
    // Version 121 needs at least 100, and the installed build 120 is below 121, so an update to
    // one package is due.
    quelle.version(121, 100);
    quelle.paket(121, 1, QStringLiteral("kivo.zip"), {{QStringLiteral("kivo"), "neu"}});
    quelle.datei(1, 1, QStringLiteral("kivo"), QStringLiteral("<PROGRAMMVERZEICHNIS>"));
    quelle.signieren();
    TestVerzeichnis dir;
    // prog is the folder holding the installed file "kivo" with content "alt"; the package would
    // replace it with "neu".
    const QString prog = QFileInfo(dir.schreiben(QStringLiteral("prog/kivo"), "alt")).path();
    Testserver server = Testserver::Http(quelle.web());
    FakeRueckfragen fragen;
    TformUpdate f(TformUpdate::Art::Programmupdate);
    // Cancel is pressed before UpdateStarten, so the run ends as Fehler with a detail that
    // mentions "abgebrochen".
    QTest::mouseClick(f.btnAbbrechen, Qt::LeftButton);
    const tUpdateAuftrag a{.Datenverzeichnis = dir.datei(QStringLiteral("daten")),
                           .Programmverzeichnis = prog,
                           .Adresse = server.url(QStringLiteral("http")) +
                                      QStringLiteral("KIVOOnlineUpdate.mdb"),
                           .Schluessel = QString::fromLatin1(quelle.schluessel.Oeffentlich),
                           .Build = 120,
                           .Laden = UpdateLaderNetz(tKanzleikonfiguration{}, TFTPUebertragung{})};
    EXPECT_EQ(UpdateStarten(a), UpdateAusgang::Fehler);
    EXPECT_TRUE(fragen.details.join(u'|').contains(QStringLiteral("abgebrochen")))
        << fragen.details.join(u'|').toStdString();
    QFile k(prog + QStringLiteral("/kivo"));
    ASSERT_TRUE(k.open(QIODevice::ReadOnly));
    // The old file content is left in place.
    EXPECT_EQ(k.readAll(), "alt");
}

} // namespace
