/*
 * Tests the options dialog. The fixture logs in and registers all subsystem pages, so the dialog
 * builds its tabs from the register. sobaldOffen runs checks while Execute's modal loop is open,
 * and gespeichert reads the options back from the database to show what OK really stored. The
 * tests cover tab order, rights checks, range checks, the OPOS switch and its log entry, the
 * effect of OK and Cancel, the single-tab and online modes, and compressing the data file.
 */
#include "Benutzerrechte.h"
#include "DataModule.h"
#include "FakeRueckfragen.h"
#include "Fensterhilfen.h"
#include "Pfade.h"
#include "Seitenregister.h"
#include "Sitzung.h"
#include "TestInstallation.h"
#include "TformOptionen.h"
#include "TframeOptionenDatensicherung.h"
#include "TframeOptionenOffenePosten.h"
#include "TframeOptionenVerwaltung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// A subsystem's tab of the dialog, as the class its registration made.
template <typename T> T* reiter(TformOptionen* d) {
    // EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
    // void.
    T* t = d->findChild<T*>();
    EXPECT_NE(t, nullptr);
    return t;
}

class OptionenDialogTest : public ::testing::Test {
protected:
    TestInstallation inst;
    TDataModule1 dm{inst.datenverzeichnis()};
    FakeRueckfragen fragen;
    Seitenregister seiten;

    // Registering the pages is what lets the dialog add the subsystem tabs in the tests below.
    void SetUp() override {
        inst.anmelden(dm);
        SeitenRegistrieren(seiten);
    }

    // Loads into a fresh tOptionen, so the result reflects the database and not the copy held by
    // the session.
    tOptionen gespeichert() {
        tOptionen o;
        OptionenLaden(dm, o);
        return o;
    }
};

// The subsystems add their tabs themselves; with the dialog's own ones they give the usual
// tabs in the usual order.
TEST_F(OptionenDialogTest, RegistrierteReiterInGewohnterReihenfolge) {
    // Each pair holds the internal tab name that registerIndex accepts and the label the tab
    // shows. Position i must match both.
    const std::pair<const char*, const char16_t*> reiterfolge[] = {
        {"Allgemein", u"Allgemein"},           {"Erfassen", u"Erfassen"},
        {"Datensicherung", u"Datensicherung"}, {"OffenePosten", u"Offene Posten/ZV"},
        {"Verwaltung", u"Verwaltung"},         {"Onlineuebertragung", u"Onlineübertragung"},
    };
    TformOptionen dialog(dm, seiten);
    ASSERT_EQ(dialog.pcRegister->count(), int(std::size(reiterfolge)));
    for (int i = 0; i < dialog.pcRegister->count(); ++i) {
        const auto& [name, beschriftung] = reiterfolge[i];
        EXPECT_EQ(dialog.registerIndex(QString::fromLatin1(name)), i) << name;
        EXPECT_EQ(dialog.pcRegister->tabText(i), QString::fromUtf16(beschriftung));
    }
    // A name that no tab has gives -1.
    EXPECT_EQ(dialog.registerIndex(QStringLiteral("Unbekannt")), -1);
}

TEST_F(OptionenDialogTest, RechteWerdenVorDemOeffnenGeprueft) {
    struct Fall {
        int status;
        bool nurLesen;
        const char16_t* meldung;
    };
    // A read-only administrator is refused for lacking the right at all. A plain user is refused
    // for not being allowed to change options.
    const Fall faelle[] = {
        {StatusAdministrator, true, u"Sie haben hierfür keine Berechtigung!"},
        {StatusBenutzer, false, u"Sie sind nicht berechtigt die Optionen zu ändern!"},
    };
    for (const auto& f : faelle) {
        fragen.meldungen.clear();
        // Sitzung() is shared state, so each case sets both fields before the dialog is built.
        Sitzung().UserStatus = f.status;
        Sitzung().NurLesen = f.nurLesen;
        TformOptionen dialog(dm, seiten);
        EXPECT_FALSE(dialog.Execute());
        // Exactly one message per case, because the earlier messages were cleared at the top of
        // the loop.
        EXPECT_EQ(fragen.texte(), QStringList{QString::fromUtf16(f.meldung)});
    }
}

TEST_F(OptionenDialogTest, TageAusserhalbVon0Bis255WerdenAbgewiesen) {
    TformOptionen dialog(dm, seiten);
    sobaldOffen<TformOptionen>([this](TformOptionen* d) {
        auto* op = reiter<TframeOptionenOffenePosten>(d);
        // 256 is one above the allowed 0 to 255, so OK must keep the dialog open.
        op->edSkonto->setText(QStringLiteral("256"));
        d->btnOK->click();
        EXPECT_TRUE(d->isVisible()) << "the dialog stays open";
        EXPECT_EQ(fragen.letzterText(),
                  QStringLiteral("Es sind nur Zahlen zwischen 0 und 255 erlaubt!"));
        // The refusal switches to the tab that holds the bad field and puts the focus there.
        EXPECT_EQ(d->pcRegister->currentIndex(), d->registerIndex(QStringLiteral("OffenePosten")));
        EXPECT_EQ(d->focusWidget(), static_cast<QWidget*>(op->edSkonto));
        // Text that is not a number is refused in the same way.
        op->edSkonto->setText(QStringLiteral("x"));
        d->btnOK->click();
        EXPECT_TRUE(d->isVisible());
        op->edSkonto->setText(QStringLiteral("255"));
        d->btnOK->click();
    });
    EXPECT_TRUE(dialog.Execute());
    // 255, the upper bound, is accepted and stored.
    EXPECT_EQ(gespeichert().ZVSkontoTage, 255);
}

TEST_F(OptionenDialogTest, OposSetztRechnungsnummerPflichtUndSperrtSie) {
    TformOptionen dialog(dm, seiten);
    sobaldOffen<TformOptionen>([](TformOptionen* d) {
        auto* op = reiter<TframeOptionenOffenePosten>(d);
        // OPOS starts switched on, which locks the invoice number switch.
        EXPECT_TRUE(op->cbOPOS->isChecked());
        EXPECT_FALSE(op->cbRechNrPflicht->isEnabled());
        op->cbOPOS->click();
        EXPECT_TRUE(op->cbRechNrPflicht->isEnabled());
        op->cbRechNrPflicht->click();
        // Switching OPOS back on forces the invoice number switch on and locks it again.
        op->cbOPOS->click();
        EXPECT_TRUE(op->cbRechNrPflicht->isChecked());
        EXPECT_FALSE(op->cbRechNrPflicht->isEnabled());
        // Switching OPOS off once more unlocks the invoice number switch without clearing it, so
        // after OK OPOS is off and the switch stays on.
        op->cbOPOS->click();
        d->btnOK->click();
    });
    ASSERT_TRUE(dialog.Execute());
    const tOptionen o = gespeichert();
    EXPECT_FALSE(o.OPOS);
    EXPECT_TRUE(o.RechNrPflicht);
    // The switch leaves its line in the open-item log.
    QFile log(Sitzung().Datenverzeichnis + QStringLiteral("/logs/") + Sitzung().MNr +
              QStringLiteral("_logfile.csv"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    // The log line ends with the new value nein, the user name, 0 and the message.
    EXPECT_TRUE(QString::fromUtf8(log.readAll())
                    .trimmed()
                    .endsWith(QStringLiteral(";nein;%1;0;OPOS-Einstellung wurde auf nein geändert!")
                                  .arg(Sitzung().BenutzerName)));
}

TEST_F(OptionenDialogTest, UnbekanntesIntervallZeigtKeineUpdatepruefungUndOkSpeichertAlles) {
    // 14 is not one of the intervals in the list, so the combo falls back to no update check and
    // OK stores 0.
    Sitzung().Optionen.UpdateCheckIntervall = 14;
    OptionenSpeichern(dm, Sitzung().Optionen);
    TformOptionen dialog(dm, seiten);
    sobaldOffen<TformOptionen>([](TformOptionen* d) {
        EXPECT_EQ(d->cbProgrammupdate->currentText(), QStringLiteral("keine Updateprüfung"));
        // The focus starts on Cancel, so a stray Enter does not confirm.
        EXPECT_EQ(d->focusWidget(), static_cast<QWidget*>(d->btnAbbrechen));
        d->cbErstesEingabefeld->setCurrentIndex(3);
        // One click flips the warning box, which is stored as KassenmusbestandIgnorieren being
        // true.
        d->cbKassenminusWarnung->click();
        // Proxy index 8 is stored as mode 9, so the stored mode is the combo index plus one.
        d->cbProxyModus->setCurrentIndex(8);
        d->edProxyHost->setText(QStringLiteral("proxy.example"));
        d->btnOK->click();
    });
    ASSERT_TRUE(dialog.Execute());
    const tOptionen o = gespeichert();
    EXPECT_EQ(o.UpdateCheckIntervall, 0);
    EXPECT_EQ(o.ErstesEingabeFeld, 3);
    EXPECT_TRUE(o.KassenminusbestandIgnorieren);
    // The dialog does not show the split-rows switch, so it keeps its stored value.
    EXPECT_TRUE(o.AufteilungInBuchungsListeAnzeigen);
    EXPECT_EQ(o.FTPUebertragung.ProxyModus, 9);
    EXPECT_EQ(o.FTPUebertragung.ProxyHost, QStringLiteral("proxy.example"));
    // OK also updates the session copy, so it equals what was stored.
    EXPECT_EQ(Sitzung().Optionen, o);
}

TEST_F(OptionenDialogTest, EnterImVerzeichnisfeldBestaetigtDenDialog) {
    TformOptionen dialog(dm, seiten);
    sobaldOffen<TformOptionen>([](TformOptionen* d) {
        d->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(d));
        QLineEdit* feld = reiter<TframeOptionenDatensicherung>(d)->edDaSiVerzeichnis;
        feld->setFocus();
        QTest::keyClicks(feld, QStringLiteral("/srv/sicherung"));
        QTest::keyClick(feld, Qt::Key_Return);
        // Rejects only if Return failed to close the dialog, so a failure ends the test instead of
        // hanging it.
        if (d->isVisible())
            d->reject();
    });
    // Execute with a tab name opens the dialog on that tab.
    ASSERT_TRUE(dialog.Execute(QStringLiteral("Datensicherung")))
        << fragen.letzterText().toStdString();
    EXPECT_EQ(gespeichert().DaSiVerzeichnis, QStringLiteral("/srv/sicherung"));
}

TEST_F(OptionenDialogTest, AbbrechenAendertNichts) {
    const tOptionen vorher = gespeichert();
    TformOptionen dialog(dm, seiten);
    sobaldOffen<TformOptionen>([](TformOptionen* d) {
        d->cbKontoAnzeige->click();
        // Escape cancels, so the changed check box is never stored.
        QTest::keyClick(d, Qt::Key_Escape);
    });
    EXPECT_FALSE(dialog.Execute());
    EXPECT_EQ(gespeichert(), vorher);
}

TEST_F(OptionenDialogTest, EinzelnesRegisterUndOnlineInstallation) {
    // In an online installation the Datensicherung and Onlineuebertragung tabs are hidden, and the
    // update check is locked behind an online note.
    Sitzung().Optionen.Online = true;
    TformOptionen dialog(dm, seiten);
    sobaldOffen<TformOptionen>([](TformOptionen* d) {
        for (int i = 0; i < d->pcRegister->count(); ++i)
            EXPECT_EQ(d->pcRegister->isTabVisible(i),
                      i != d->registerIndex(QStringLiteral("Datensicherung")) &&
                          i != d->registerIndex(QStringLiteral("Onlineuebertragung")))
                << i;
        EXPECT_FALSE(d->cbProgrammupdate->isEnabled());
        EXPECT_TRUE(d->laProgrammupdateOnline->isVisibleTo(d));
        d->reject();
    });
    dialog.Execute();
    Sitzung().Optionen.Online = false;
    // The same dialog object is opened again. A tab name passed to Execute then shows that tab
    // alone.
    sobaldOffen<TformOptionen>([](TformOptionen* d) {
        for (int i = 0; i < d->pcRegister->count(); ++i)
            EXPECT_EQ(d->pcRegister->isTabVisible(i),
                      i == d->registerIndex(QStringLiteral("Verwaltung")))
                << i;
        d->reject();
    });
    dialog.Execute(QStringLiteral("Verwaltung"));
}

TEST_F(OptionenDialogTest, DatendateiKomprimierenNachRueckfrage) {
    // Queues Ja for the confirmation, so compressing goes ahead.
    fragen.antworten = {Antwort::Ja};
    TformOptionen dialog(dm, seiten);
    sobaldOffen<TformOptionen>([](TformOptionen* d) {
        auto* verwaltung = reiter<TframeOptionenVerwaltung>(d);
        EXPECT_TRUE(verwaltung->laDatendateiGroesse->text().endsWith(QStringLiteral(" kb")));
        verwaltung->btnDatendateiKomprimieren->click();
        d->reject();
    });
    dialog.Execute();
    // The confirmation question, then the success message, and nothing else.
    EXPECT_EQ(
        fragen.texte(),
        (QStringList{QStringLiteral("Möchten Sie die Datendatei wirklich komprimieren?\r\r"
                                    "Beachten Sie: Es müssen alle Benutzer aus diesem Betrieb "
                                    "abgemeldet sein!"),
                     QStringLiteral("Die Datendatei wurde erfolgreich komprimiert!")}));
    // The data connection is open again after compressing.
    EXPECT_TRUE(dm.ADOConnection_Daten.offen());
}

} // namespace
