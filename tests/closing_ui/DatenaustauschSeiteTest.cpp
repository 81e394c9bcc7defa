/*
 * Tests the data-exchange page for two tasks: closing a month through the closing question dialog,
 * and sending a closed month to a local FTP test server, then opening the send log. Each test
 * creates an installation, a data module and fake questions, logs in for 1/2024 and pins the clock
 * to 10 Feb 2024. It releases the clock with a null QDateTime at the end. Dialogs opened by button
 * clicks are handled in sobaldOffen callbacks that run during the click.
 */
#include "DataModule.h"
#include "FakeRueckfragen.h"
#include "Fensterhilfen.h"
#include "Kanzleikonfiguration.h"
#include "Sitzung.h"
#include "TestInstallation.h"
#include "Testserver.h"
#include "TformMonatsabschlussFrage.h"
#include "TformOnlineVersandLog.h"
#include "TfrmDatenaustausch.h"
#include "Uhr.h"

#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace {

TEST(DatenaustauschSeite, MonatAbschliessenMitDerAbschlussfrage) {
    TestInstallation inst;
    TDataModule1 dm{inst.datenverzeichnis()};
    FakeRueckfragen fragen;
    inst.anmelden(dm, 1, 2024);
    UhrFestsetzen(QDateTime(QDate(2024, 2, 10), QTime(9, 0)));

    TfrmDatenaustausch seite(dm);
    seite.show();
    // At the pinned date the button offers January and is enabled.
    EXPECT_EQ(seite.btnMonatAbschliessen->text(), QStringLiteral("Monat 1/2024 abschließen!"));
    EXPECT_TRUE(seite.btnMonatAbschliessen->isEnabled());
    EXPECT_EQ(seite.lvAbschluesse->topLevelItemCount(), 0);

    sobaldOffen<TformMonatsabschlussFrage>([&](TformMonatsabschlussFrage* f) {
        // The long message is shown whole, not cut by a dialog sized before it was set.
        EXPECT_GE(f->laMeldung->height(), f->laMeldung->heightForWidth(f->laMeldung->width()));
        // An address without a full domain is refused with a message, and the dialog stays open
        // for correction.
        f->edEMail->clear();
        QTest::keyClicks(f->edEMail, QStringLiteral("info@b"));
        QTest::mouseClick(knopf(f, QStringLiteral("Ja")), Qt::LeftButton);
        EXPECT_EQ(fragen.letzterText(),
                  QStringLiteral("Geben Sie eine korrekte E-Mail-Adresse ein!"));
        EXPECT_TRUE(f->isVisible());
        QTest::keyClicks(f->edEMail, QStringLiteral(".de"));
        QTest::mouseClick(knopf(f, QStringLiteral("Ja")), Qt::LeftButton);
    });
    // Nein answers the question about transferring online, so closing ends without a transfer.
    fragen.antworten = {Antwort::Nein};
    QTest::mouseClick(seite.btnMonatAbschliessen, Qt::LeftButton);
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Möchten Sie die Monatsdatei jetzt online übertragen?"));
    // The corrected address is written both to the session and to the Firmendaten table.
    EXPECT_EQ(Sitzung().Firma.eMail, QStringLiteral("info@b.de"));
    EXPECT_EQ(dm.ADOConnection_Daten.ganzzahlWert(
                  QStringLiteral("SELECT count(*) FROM Firmendaten WHERE eMail='info@b.de'")),
              1);
    ASSERT_EQ(seite.lvAbschluesse->topLevelItemCount(), 1);
    EXPECT_EQ(seite.lvAbschluesse->topLevelItem(0)->text(1), QStringLiteral("Januar"));
    // After closing, the button moves on to 2/2024 but is disabled at the pinned date.
    EXPECT_EQ(seite.btnMonatAbschliessen->text(), QStringLiteral("Monat 2/2024 abschließen!"));
    EXPECT_FALSE(seite.btnMonatAbschliessen->isEnabled());
    UhrFestsetzen(QDateTime());
}

// The selected closed month goes to the firm's server; the list marks it and the log window
// shows the transfer.
TEST(DatenaustauschSeite, DatenOnlineUebertragenUndLog) {
    TestInstallation inst;
    TDataModule1 dm{inst.datenverzeichnis()};
    FakeRueckfragen fragen;
    inst.anmelden(dm, 1, 2024);
    UhrFestsetzen(QDateTime(QDate(2024, 2, 10), QTime(9, 0)));
    // An already closed January with Uebertragen 0 gives the page one row to send.
    dm.ADOConnection_Daten.ausfuehren(
        QStringLiteral("INSERT INTO Abschluss (Monat, Jahr, ErstelltVon, ErstelltAm, "
                       "Uebertragen) VALUES (1, 2024, 'Admin', '2024-02-01T08:00:00', 0)"));
    Sitzung().Firma.VBSachbearbeiterEMail = QStringLiteral("sb@kanzlei.example");
    TestVerzeichnis server;
    // The server is rooted in a temporary folder, and the settings written next use the same user
    // and password; an empty return means writing succeeded.
    Testserver ftp = Testserver::Ftp(server.pfad(), QStringLiteral("k"), QStringLiteral("p"));
    tKanzleikonfiguration k;
    k.ftp = ftp.url(QStringLiteral("ftp"));
    k.ftpBenutzer = QStringLiteral("k");
    k.ftpPasswort = QStringLiteral("p");
    ASSERT_EQ(KanzleikonfigurationSchreiben(inst.datenverzeichnis(), k), QString());

    TfrmDatenaustausch seite(dm);
    seite.show();
    ASSERT_EQ(seite.lvAbschluesse->topLevelItemCount(), 1);
    EXPECT_EQ(seite.lvAbschluesse->topLevelItem(0)->text(4), QString());
    // Nein answers a question asked during the transfer.
    fragen.antworten = {Antwort::Nein};
    QTest::mouseClick(seite.btnDatenOnlineUebertragen, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo::exists(server.datei(QStringLiteral("ftp/1000/1000_2024.mdaten"))));
    // Column 4 gets the transfer date from the pinned clock in dd.MM.yyyy form.
    EXPECT_EQ(seite.lvAbschluesse->topLevelItem(0)->text(4), QStringLiteral("10.02.2024"));

    sobaldOffen<TformOnlineVersandLog>([&](TformOnlineVersandLog* log) {
        ASSERT_EQ(log->lvLog->topLevelItemCount(), 1);
        EXPECT_EQ(log->lvLog->topLevelItem(0)->text(1),
                  QStringLiteral("Monatsdatei (Online-Übertragung)"));
        EXPECT_EQ(log->lvLog->topLevelItem(0)->text(5), QStringLiteral("OK"));
        // reject closes the log window so that the click on the log button returns.
        log->reject();
    });
    QTest::mouseClick(seite.btnOnlineVersandLog, Qt::LeftButton);
    UhrFestsetzen(QDateTime());
}

} // namespace
