/*
 * Tests for mailing a collective's payment file, and the collective printed as a PDF, from the
 * overview page TfrmZVAusdrucke. The fixture links a fresh collective to a payment file name under
 * the subfolder zb_1 and builds paths inside the company's operating directory from the current
 * session. The tests check when the send buttons show, what is reported for a missing file or mail
 * setup, and then send to a local SMTP test server whose first stored mail is 1.eml. TearDown
 * resets the Online option, which tests set on the shared session.
 */
#include "../openitems/ZVSammlerUmgebung.h"
#include "Fensterhilfen.h"
#include "Kanzleikonfiguration.h"
#include "Pfade.h"
#include "Sitzung.h"
#include "TFormDateiVersand.h"
#include "TestVerzeichnis.h"
#include "Testserver.h"
#include "TfrmZVAusdrucke.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace {

class ZahlungsdateiZuschicken : public ZVSammlerUmgebung {
protected:
    // Sitzung() is shared session state, so Online is reset here to keep later tests from starting
    // online.
    void TearDown() override { Sitzung().Optionen.Online = false; }

    // Creates a collective and records only the file's folder and name; the file itself is not
    // written.
    qint64 sammlerMitDatei(const QString& name) {
        const qint64 id = sammler();
        daten().ausfuehren(QStringLiteral("UPDATE ZVBegleitschreiben SET SEPAVerzeichnis='zb_1', "
                                          "SEPADateiname2=? WHERE ID=?"),
                           {name, id});
        return id;
    }
    // Resolves a path relative to the operating directory of the session's data directory, area
    // and MNr, which is where the page looks for payment files.
    QString betriebsdatei(const QString& relativ) {
        const tSitzung& s = Sitzung();
        return QDir(BetriebsVerzeichnis(s.Datenverzeichnis, s.Bereich, s.MNr)).filePath(relativ);
    }
};

} // namespace

TEST_F(ZahlungsdateiZuschicken, NurOnlineUndNurMitVorhandenerDatei) {
    // The named file is never created, so sending must report it missing.
    sammlerMitDatei(QStringLiteral("sepa_fehlt.xml"));
    {
        TfrmZVAusdrucke seite(dm, true);
        seite.show();
        EXPECT_FALSE(seite.btnZuschicken->isVisible());
    }
    Sitzung().Optionen.Online = true;
    TfrmZVAusdrucke seite(dm, true);
    seite.show();
    ASSERT_TRUE(seite.btnZuschicken->isVisible());
    // Selects the only collective; the page's send button acts on the current row.
    seite.Sammler->setCurrentCell(0, 0);
    QTest::mouseClick(seite.btnZuschicken, Qt::LeftButton);
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Die Zahlungsdatei(en) für den ausgewählten "
                                                   "ZV-Ausdruck wurde(n) nicht gefunden!"));

    // With false, as in the posting dialog, the mail button stays hidden even online.
    TfrmZVAusdrucke buchen(dm, false);
    EXPECT_TRUE(buchen.btnZuschicken->isHidden());
}

TEST_F(ZahlungsdateiZuschicken, SendetDieDateiDesSammlersAnDenMailserver) {
    const QString datei = betriebsdatei(QStringLiteral("zb_1/sepa_10001.xml"));
    QDir().mkpath(QFileInfo(datei).absolutePath());
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Any content will do; the test only checks that this file is attached by name.
    f.write("<Document/>");
    f.close();
    sammlerMitDatei(QStringLiteral("sepa_10001.xml"));
    Sitzung().Optionen.Online = true;
    Sitzung().Firma.eMailASPZV = QStringLiteral("zv@apotheke.example");
    TfrmZVAusdrucke seite(dm, true);
    seite.show();
    seite.Sammler->setCurrentCell(0, 0);

    // No mail server is configured yet, so the click only reports that.
    QTest::mouseClick(seite.btnZuschicken, Qt::LeftButton);
    EXPECT_TRUE(fragen.letzterText().startsWith(
        QStringLiteral("Der E-Mail-Versand ist nicht eingerichtet")));

    TestVerzeichnis ablage;
    Testserver smtp = Testserver::Smtp(ablage.pfad());
    tKanzleikonfiguration k;
    k.smtp = smtp.url(QStringLiteral("smtp"));
    k.absender = QStringLiteral("versand@kanzlei.example");
    ASSERT_EQ(KanzleikonfigurationSchreiben(inst.datenverzeichnis(), k), QString());
    sobaldOffen<TFormDateiVersand>([&](TFormDateiVersand* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Versand der Zahlungsdatei(en)"));
        EXPECT_EQ(d->edEMail->text(), QStringLiteral("zv@apotheke.example"));
        // The dialog lists the file in native path form.
        EXPECT_EQ(d->laDateinamen->text(), QDir::toNativeSeparators(datei));
        QTest::mouseClick(d->btnSenden, Qt::LeftButton);
    });
    QTest::mouseClick(seite.btnZuschicken, Qt::LeftButton);
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Die Zahlungsdatei wurde an die "
                                                   "E-Mail-Adresse \"zv@apotheke.example\" "
                                                   "gesendet!"));
    QFile eml(ablage.datei(QStringLiteral("1.eml")));
    ASSERT_TRUE(eml.open(QIODevice::ReadOnly));
    EXPECT_TRUE(eml.readAll().contains("filename=\"sepa_10001.xml\""));
}

// The collective goes to the payment contact as a PDF made for this mail, in any installation.
TEST_F(ZahlungsdateiZuschicken, BankensammlerAlsPdfAnDenZahlungsverkehr) {
    // This collective has no payment file and Online is off, yet the PDF button is still offered.
    sammler();
    Sitzung().Firma.eMailASPZV = QStringLiteral("zv@apotheke.example");
    TestVerzeichnis ablage;
    Testserver smtp = Testserver::Smtp(ablage.pfad());
    tKanzleikonfiguration k;
    k.smtp = smtp.url(QStringLiteral("smtp"));
    k.absender = QStringLiteral("versand@kanzlei.example");
    ASSERT_EQ(KanzleikonfigurationSchreiben(inst.datenverzeichnis(), k), QString());
    TfrmZVAusdrucke seite(dm, true);
    seite.show();
    seite.Sammler->setCurrentCell(0, 0);
    ASSERT_TRUE(seite.btnBankensammlerZuschicken->isVisible());
    ASSERT_TRUE(seite.btnBankensammlerZuschicken->isEnabled());
    QString pdf;
    sobaldOffen<TFormDateiVersand>([&](TFormDateiVersand* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("Versand des Bankensammlers"));
        EXPECT_EQ(d->edEMail->text(), QStringLiteral("zv@apotheke.example"));
        // The label's native path is converted back so QFile can open the generated PDF.
        pdf = QDir::fromNativeSeparators(d->laDateinamen->text());
        QFile f(pdf);
        // The first four bytes of a PDF are %PDF.
        EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.read(4) == "%PDF") << pdf.toStdString();
        QTest::mouseClick(d->btnSenden, Qt::LeftButton);
    });
    QTest::mouseClick(seite.btnBankensammlerZuschicken, Qt::LeftButton);
    EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith(QStringLiteral("Bankensammler_")));
    EXPECT_TRUE(QFile::exists(ablage.datei(QStringLiteral("1.eml"))));
}
