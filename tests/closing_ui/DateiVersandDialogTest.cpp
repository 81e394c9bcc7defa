/*
 * Drives the file-send dialog and its notification mode through real widgets. Each test builds the
 * dialog with a fake mail route that counts sends and keeps the last recipients and raw message. A
 * callback given to sobaldOffen receives the open dialog and scripts the user's input. After the
 * dialog closes, the test checks the return value of Execute or ExecuteBenachrichtigung, the
 * captured message and the rows of the send log. Validation messages go to the fake question
 * service and are read back through letzterText.
 */
#include "DataModule.h"
#include "FakeRueckfragen.h"
#include "Fensterhilfen.h"
#include "Sitzung.h"
#include "TFormDateiVersand.h"
#include "TestInstallation.h"
#include "TestVerzeichnis.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

namespace {

class DateiVersandDialog : public ::testing::Test {
protected:
    TestInstallation inst;
    // dm is built from inst's data directory, so inst must be declared first, because members are
    // initialised in declaration order.
    TDataModule1 dm{inst.datenverzeichnis()};
    FakeRueckfragen fragen;
    TestVerzeichnis dir;
    QStringList empfaenger;
    QByteArray nachricht;
    // Counts calls to the mail callback; a value of 0 shows that validation or cancelling stopped
    // the send.
    int gesendet = 0;

    void SetUp() override { inst.anmelden(dm); }

    // The route's lambda captures this, overwrites the recipients and message on each call so only
    // the last send is kept, and always reports success.
    tMailweg weg() {
        return {QStringLiteral("versand@kanzlei.de"),
                [this](const QString&, const QStringList& an, const QByteArray& n) {
                    ++gesendet;
                    empfaenger = an;
                    nachricht = n;
                    return tSendeErgebnis{true, {}, {}};
                }};
    }

    // Joins status, password flag and file name of each log row with single spaces in ID order,
    // e.g. "OK 1 <path>.zip"; a row without a file name still ends in a space, as in "OK 0 ".
    QStringList protokoll() {
        dm.ADOConnection_LogVerbinden();
        Abfrage q(dm.ADOConnection_Log,
                  QStringLiteral("SELECT Status, Passwort, Dateiname FROM OnlineVersandInfo "
                                 "ORDER BY ID"));
        QStringList zeilen;
        while (q.naechste())
            zeilen << q.text(0) + u' ' + q.text(1) + u' ' + q.text(2);
        return zeilen;
    }

    void senden(TFormDateiVersand* f) { QTest::mouseClick(f->btnSenden, Qt::LeftButton); }
};

} // namespace

// The checks run in a fixed order: address, then password length, then password match. Each
// failure keeps the dialog open and moves focus to the field at fault.
TEST_F(DateiVersandDialog, PruefungHaeltDenDialogOffenUndSetztDenFokus) {
    const QString pain = dir.schreiben("pain.xml", "<Document/>");
    TFormDateiVersand dialog(dm, weg());
    sobaldOffen<TFormDateiVersand>([&](TFormDateiVersand* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Versand der Zahlungsdatei(en)"));
        EXPECT_EQ(f->laDatei->text(), QStringLiteral("Zahlungsdatei:"));
        EXPECT_EQ(f->pcSeiten->currentIndex(), 0);
        EXPECT_EQ(f->focusWidget(), f->edEMail);
        EXPECT_FALSE(f->cbSchuetzen->isChecked());
        EXPECT_FALSE(f->edPasswort->isEnabled());
        EXPECT_FALSE(f->edPasswort2->isEnabled());
        EXPECT_TRUE(f->laHinweis->text().contains(QStringLiteral("7-Zip")));

        // Execute pre-fills an address, so it is cleared before typing one without an ending,
        // which is rejected.
        f->edEMail->clear();
        QTest::keyClicks(f->edEMail, QStringLiteral("bank@beispiel"));
        senden(f);
        EXPECT_EQ(fragen.letzterText(), QStringLiteral("Ungültige E-Mail-Adresse!"));
        EXPECT_EQ(f->focusWidget(), f->edEMail);
        QTest::keyClicks(f->edEMail, QStringLiteral(".de"));

        // Space toggles the checkbox from the keyboard, which enables both password fields.
        QTest::keyClick(f->cbSchuetzen, Qt::Key_Space);
        EXPECT_TRUE(f->edPasswort->isEnabled());
        EXPECT_TRUE(f->edPasswort2->isEnabled());
        // Five characters, one short of the six the message asks for.
        QTest::keyClicks(f->edPasswort, QStringLiteral("12345"));
        QTest::keyClicks(f->edPasswort2, QStringLiteral("12345"));
        senden(f);
        EXPECT_EQ(fragen.letzterText(),
                  QStringLiteral("Vergeben Sie ein Passwort mit mindestens 6 Stellen!"));
        EXPECT_EQ(f->focusWidget(), f->edPasswort);

        f->edPasswort->setText(QStringLiteral("geheim1"));
        f->edPasswort2->setText(QStringLiteral("geheim2"));
        senden(f);
        EXPECT_EQ(fragen.letzterText(), QStringLiteral("Die Passwörter stimmen nicht überein!"));
        EXPECT_EQ(f->focusWidget(), f->edPasswort2);
        EXPECT_TRUE(f->isVisible());
        // None of the three rejected attempts reached the mail callback.
        EXPECT_EQ(gesendet, 0);

        f->edPasswort2->setText(QStringLiteral("geheim1"));
        senden(f);
    });
    // The file list holds an empty second entry, yet only one log row is expected, so that entry
    // produces neither an attachment nor a row.
    EXPECT_TRUE(dialog.Execute(QStringLiteral("Versand der Zahlungsdatei(en)"),
                               QStringLiteral("info@apotheke.de"), true,
                               QStringLiteral("Zahlungsdatei"), {pain, QString()}));
    EXPECT_EQ(empfaenger, QStringList({"bank@beispiel.de"}));
    // With protection on, the attachment is the file with ".zip" appended.
    EXPECT_TRUE(nachricht.contains("filename=\"pain.xml.zip\""));
    EXPECT_EQ(protokoll(), QStringList({"OK 1 " + QDir::toNativeSeparators(pain + ".zip")}));
    // A successful protected send stores the choice in the session options.
    EXPECT_TRUE(Sitzung().Optionen.DTAUSVerschluesselung);
}

TEST_F(DateiVersandDialog, AbbrechenMerktDenSchutzUndProtokolliert) {
    const QString pain = dir.schreiben("pain.xml", "<Document/>");
    // A stored protection choice ticks the box on opening but leaves the password empty.
    DateischutzMerken(dm.ADOConnection_Daten, true);
    TFormDateiVersand dialog(dm, weg());
    sobaldOffen<TFormDateiVersand>([&](TFormDateiVersand* f) {
        EXPECT_TRUE(f->cbSchuetzen->isChecked());
        EXPECT_TRUE(f->edPasswort->isEnabled());
        EXPECT_TRUE(f->edPasswort->text().isEmpty());
        QTest::keyClick(f->cbSchuetzen, Qt::Key_Space);
        QTest::mouseClick(f->btnAbbrechen, Qt::LeftButton);
    });
    // Cancelling returns false, logs "Abbruch" with flag 0 for the plain file, and stores the
    // unticked choice.
    EXPECT_FALSE(dialog.Execute({}, QStringLiteral("info@apotheke.de"), true,
                                QStringLiteral("Zahlungsdatei"), {pain}));
    // An empty title argument leaves the dialog's default title.
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Datei-Versand..."));
    EXPECT_EQ(gesendet, 0);
    EXPECT_EQ(protokoll(), QStringList({"Abbruch 0 " + QDir::toNativeSeparators(pain)}));
    EXPECT_FALSE(Sitzung().Optionen.DTAUSVerschluesselung);
}

TEST_F(DateiVersandDialog, KanzleiverschluesselungBlendetDenSchutzAus) {
    const QString pain = dir.schreiben("pain.xml", "<Document/>");
    // With both session options set, the protection controls are hidden and the file goes out as
    // it is, without ".zip", with flag 0.
    Sitzung().Optionen.DTAUSVerschluesselung = true;
    Sitzung().Optionen.KelmbrandMailVerschluesselung = true;
    TFormDateiVersand dialog(dm, weg());
    sobaldOffen<TFormDateiVersand>([&](TFormDateiVersand* f) {
        EXPECT_FALSE(f->cbSchuetzen->isVisible());
        EXPECT_FALSE(f->edPasswort->isVisible());
        EXPECT_TRUE(f->laHinweis->text().contains(QStringLiteral("persönlichen Passwort")));
        senden(f);
    });
    EXPECT_TRUE(dialog.Execute({}, QStringLiteral("info@apotheke.de"), true,
                               QStringLiteral("Zahlungsdatei"), {pain}));
    // The option is switched back off in the shared session right after Execute.
    Sitzung().Optionen.KelmbrandMailVerschluesselung = false;
    EXPECT_TRUE(nachricht.contains("filename=\"pain.xml\""));
    EXPECT_EQ(protokoll(), QStringList({"OK 0 " + QDir::toNativeSeparators(pain)}));
}

TEST_F(DateiVersandDialog, TestmailFragtUndSendetOhneAnhang) {
    const QString pain = dir.schreiben("pain.xml", "<Document/>");
    TFormDateiVersand dialog(dm, weg());
    sobaldOffen<TFormDateiVersand>([&](TFormDateiVersand* f) {
        // The preset Ja answers the confirmation that the test-mail button asks for.
        fragen.antworten = {Antwort::Ja};
        QTest::mouseClick(f->btnTestmail, Qt::LeftButton);
        EXPECT_EQ(fragen.letzterText(), QStringLiteral("Die Testmail wurde an die E-Mail-Adresse "
                                                       "\"info@apotheke.de\" gesendet!"));
        EXPECT_TRUE(f->isVisible());
        QTest::mouseClick(f->btnAbbrechen, Qt::LeftButton);
    });
    dialog.Execute({}, QStringLiteral("info@apotheke.de"), true, QStringLiteral("Zahlungsdatei"),
                   {pain});
    // Only the test mail was sent, and it carried no attachment; the cancel afterwards sent
    // nothing.
    EXPECT_EQ(gesendet, 1);
    EXPECT_FALSE(nachricht.contains("pain.xml"));
}

// The notice of a transferred month: the subject goes out without the label's "Betreff: ", the
// business's own text below the fixed lines, and only without an address can it be cancelled.
TEST_F(DateiVersandDialog, BenachrichtigungMitEigenemText) {
    TFormDateiVersand dialog(dm, weg());
    sobaldOffen<TFormDateiVersand>([&](TFormDateiVersand* f) {
        EXPECT_EQ(f->windowTitle(), QStringLiteral("Benachrichtigung Kelmbrand-Sachbearbeiter"));
        EXPECT_EQ(f->pcSeiten->currentIndex(), 1);
        EXPECT_FALSE(f->btnAbbrechen->isVisible());
        EXPECT_FALSE(f->laZahlungstraeger->isVisible());
        EXPECT_TRUE(
            f->laBetreff->text().startsWith(QStringLiteral("Betreff: Monatsdaten 11/2026 ")));
        // Part of the text is typed and the part with the umlaut is inserted directly; the message
        // must then carry it in encoded form after CRLF line ends.
        QTest::keyClicks(f->meZusatztext, QStringLiteral("Bitte um R"));
        f->meZusatztext->insertPlainText(QStringLiteral("ückruf"));
        senden(f);
    });
    EXPECT_TRUE(dialog.ExecuteBenachrichtigung(QStringLiteral("Monatsdatei (Benachrichtigung)"),
                                               QStringLiteral("sb@kanzlei.de"), 2026, 11));
    EXPECT_EQ(empfaenger, QStringList({"sb@kanzlei.de"}));
    EXPECT_TRUE(nachricht.contains("\r\nSubject: Monatsdaten 11/2026 "));
    EXPECT_TRUE(nachricht.contains("Text des Mandanten:\r\nBitte um R=C3=BCckruf"));
    // A notification logs no password flag and no file name.
    EXPECT_EQ(protokoll(), QStringList({"OK 0 "}));

    sobaldOffen<TFormDateiVersand>([&](TFormDateiVersand* f) {
        EXPECT_TRUE(f->btnAbbrechen->isVisible());
        QTest::mouseClick(f->btnAbbrechen, Qt::LeftButton);
    });
    // With an empty address the cancel button is shown, and cancelling returns false and adds an
    // "Abbruch" row after the first one.
    EXPECT_FALSE(dialog.ExecuteBenachrichtigung(QStringLiteral("Monatsdatei (Benachrichtigung)"),
                                                QString(), 2026, 11));
    EXPECT_EQ(protokoll(), QStringList({"OK 0 ", "Abbruch 0 "}));
}
