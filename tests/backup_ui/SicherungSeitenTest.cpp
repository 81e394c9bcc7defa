/*
 * Drives the backup and restore forms through real widget clicks and key presses, on the fixed day
 * 5 March 2024 at 10:00 that the base fixture sets. Each test builds a form on the logged-in data
 * module, acts on it, and then checks three things: the widgets, the files written to the
 * temporary folders, and the last message caught by the fake prompt object. The fixture's own
 * SetUp must run after the base SetUp, because the session options it changes only exist once the
 * login is done.
 */
#include "../backup/Sicherungsumgebung.h"
#include "Datensicherung.h"
#include "Fensterhilfen.h"
#include "Kanzleikonfiguration.h"
#include "Sitzung.h"
#include "Testserver.h"
#include "TfrmDatenruecksicherung.h"
#include "TfrmDatensicherung.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTreeWidget>

namespace {

class SicherungSeiten : public Sicherungsumgebung {
protected:
    // 5 March 2024 is chosen so that day and month without zero padding come out as single digits,
    // which the file name checks below rely on.
    SicherungSeiten() : Sicherungsumgebung(QDate(2024, 3, 5)) {}

    void SetUp() override {
        Sicherungsumgebung::SetUp();
        // Backups go to the test's temporary folder, so the list on the form only ever shows files
        // that these tests wrote.
        Sitzung().Optionen.DaSiVerzeichnis = ablage.pfad();
        // With the mask empty, the form falls back to the default mask that the first test checks.
        Sitzung().Optionen.DaSiMaske.clear();
    }
};

TEST_F(SicherungSeiten, MaskeVerwirftUnzulaessigeZeichenUndSicherungWirdGelistet) {
    TfrmDatensicherung seite(dm);
    seite.show();
    // The default mask resolves against the fixed clock to Sicherung_2024_03_05, as the next line
    // shows.
    EXPECT_EQ(seite.edMaske->text(), QStringLiteral("Sicherung_%jjjj%_%mm%_%tt%"));
    EXPECT_EQ(seite.laDateiname->text(), QStringLiteral("Sicherung_2024_03_05.dasi"));
    seite.edMaske->clear();
    // The colon is dropped while it is typed, and the placeholders stay. %T% gives the day without
    // padding, 5, and %M% gives the month, 3, so the file name becomes 53.dasi.
    QTest::keyClicks(seite.edMaske, QStringLiteral("%T%:%M%"));
    EXPECT_EQ(seite.edMaske->text(), QStringLiteral("%T%%M%"));
    EXPECT_EQ(seite.laDateiname->text(), QStringLiteral("53.dasi"));

    QTest::mouseClick(seite.btnSicherungErstellen, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo(ablage.datei("53.dasi")).isFile());
    // The caught message joins the title and the text with a carriage return.
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Datensicherung\rDatensicherung erfolgreich erstellt!"));
    ASSERT_EQ(seite.lvSicherungen->topLevelItemCount(), 1);
    // The second column shows the backup's time, which is the 10:00 the base fixture set on the
    // clock.
    EXPECT_EQ(seite.lvSicherungen->topLevelItem(0)->text(1), QStringLiteral("05.03.2024 10:00:00"));
}

TEST_F(SicherungSeiten, OnlineUebertragenSendetDieGewaehlteSicherung) {
    TestVerzeichnis server;
    // The FTP test server serves the folder server, with user k and password p. The configuration
    // written below must use the same credentials.
    Testserver ftp = Testserver::Ftp(server.pfad(), QStringLiteral("k"), QStringLiteral("p"));
    tKanzleikonfiguration k;
    k.ftp = ftp.url(QStringLiteral("ftp"));
    k.ftpBenutzer = QStringLiteral("k");
    k.ftpPasswort = QStringLiteral("p");
    // An empty string back means the configuration was stored.
    ASSERT_EQ(KanzleikonfigurationSchreiben(dm.datenverzeichnis(), k), QString());
    TfrmDatensicherung seite(dm);
    seite.show();
    QTest::mouseClick(seite.btnOnlineUebertragen, Qt::LeftButton);
    // With nothing selected in the list, the upload only asks for a selection.
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Wählen Sie bitte eine Datensicherung aus!"));

    QTest::mouseClick(seite.btnSicherungErstellen, Qt::LeftButton);
    ASSERT_EQ(seite.lvSicherungen->topLevelItemCount(), 1);
    seite.lvSicherungen->setCurrentItem(seite.lvSicherungen->topLevelItem(0));
    QTest::mouseClick(seite.btnOnlineUebertragen, Qt::LeftButton);
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Die Datensicherung wurde erfolgreich übertragen!"));
    // The upload lands under the folder ftp, in a subfolder named after the session's MNr.
    EXPECT_TRUE(QFileInfo(server.datei(QStringLiteral("ftp/") + Sitzung().MNr +
                                       QStringLiteral("/Sicherung_2024_03_05.dasi")))
                    .isFile());
}

TEST_F(SicherungSeiten, EinstellungenBearbeitenLaedtOrdnerUndMaskeNeu) {
    {
        // This form is built and destroyed in its own block, before any settings hook is
        // registered, so that the button is hidden on it.
        TfrmDatensicherung ohne(dm);
        ohne.show();
        EXPECT_FALSE(ohne.btnEinstellungen->isVisible());
    }
    // The hook stays registered for as long as einstellungen lives, which is to the end of the
    // test. It changes both options and returns true, and the form then reloads them.
    SicherungsEinstellungen::Anmeldung einstellungen([this] {
        Sitzung().Optionen.DaSiVerzeichnis = ablage.datei("neu");
        Sitzung().Optionen.DaSiMaske = QStringLiteral("%T%");
        return true;
    });
    TfrmDatensicherung seite(dm);
    seite.show();
    ASSERT_TRUE(seite.btnEinstellungen->isVisible());
    QTest::mouseClick(seite.btnEinstellungen, Qt::LeftButton);
    EXPECT_EQ(seite.edVerzeichnis->text(), ablage.datei("neu"));
    // The new mask %T% on day 5 gives 5.dasi.
    EXPECT_EQ(seite.laDateiname->text(), QStringLiteral("5.dasi"));
}

TEST_F(SicherungSeiten, RuecksicherungErstNachDerWahlDesUmfangs) {
    TfrmDatenruecksicherung seite(dm);
    seite.show();
    // The file field and the start button wait until a restore scope has been chosen.
    EXPECT_FALSE(seite.edDatei->isVisible());
    EXPECT_FALSE(seite.btnRuecksicherungStarten->isEnabled());
    QTest::mouseClick(seite.rbRuecksicherungBetrieb, Qt::LeftButton);
    EXPECT_TRUE(seite.edDatei->isVisible());
    EXPECT_TRUE(seite.btnRuecksicherungStarten->isEnabled());

    // Enter on a listed backup takes it, as a double click does.
    const QString datei = ablage.datei("gelistet.dasi");
    ASSERT_TRUE(SicherungErstellen(dm, datei, false, false));
    // Hiding and showing the form again makes it list the backup that was just written. Without
    // this the list would still be empty.
    seite.hide();
    seite.show();
    ASSERT_EQ(seite.lvSicherungen->topLevelItemCount(), 1);
    seite.lvSicherungen->setFocus();
    seite.lvSicherungen->setCurrentItem(seite.lvSicherungen->topLevelItem(0));
    QTest::keyClick(seite.lvSicherungen, Qt::Key_Return);
    EXPECT_EQ(seite.edDatei->text(), datei);

    // A single click is the choice too: the start takes the backup selected.
    seite.edDatei->clear();
    // Clearing the current item makes the click below a real change of selection.
    seite.lvSicherungen->setCurrentItem(nullptr);
    QTreeWidgetItem* zeile = seite.lvSicherungen->topLevelItem(0);
    QTest::mouseClick(seite.lvSicherungen->viewport(), Qt::LeftButton, {},
                      seite.lvSicherungen->visualItemRect(zeile).center());
    EXPECT_EQ(seite.edDatei->text(), datei);
    // The answer No declines the restore confirmation, so no data is replaced. The test only
    // checks that the question was asked.
    fragen.antworten = {Antwort::Nein};
    QTest::mouseClick(seite.btnRuecksicherungStarten, Qt::LeftButton);
    EXPECT_TRUE(fragen.letzterText().startsWith(QStringLiteral("Möchten Sie die Datensicherung")))
        << fragen.letzterText().toStdString();

    seite.edDatei->setText(ablage.datei("fehlt.dasi"));
    QTest::mouseClick(seite.btnRuecksicherungStarten, Qt::LeftButton);
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Die angegebene Sicherungsdatei konnte nicht gefunden werden!"));
}

} // namespace
