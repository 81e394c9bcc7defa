#include "../openitems/Zahllaufumgebung.h"
#include "Fensterhilfen.h"
#include "Kanzleikonfiguration.h"
#include "OPListenModell.h"
#include "Sitzung.h"
#include "TFormDateiVersand.h"
#include "Testserver.h"
#include "TformBerichtsvorschau.h"
#include "TfrmFastReportNavigator.h"
#include "TfrmZahllauf.h"
#include "TfrmZahlungsverkehrNeu.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTreeWidget>

namespace {

class ZahllaufFenster : public Zahllaufumgebung {};

// The one bank is chosen, the due invoice checked by the proposal; "Zahlung starten" writes the
// file, and the paid item leaves the list.
TEST_F(ZahllaufFenster, VorschlagUndZahlungStarten) {
    skontoRechnungBuchen(false);
    archiv().ausfuehren(QStringLiteral("UPDATE KontoBankverbindungen SET Geprueft=1"));
    daten().ausfuehren(
        QStringLiteral("UPDATE Buchungsbereiche SET ZVVerzeichnis=? WHERE BereichID=2"),
        {ordner.datei(QStringLiteral("zv"))});
    TfrmZahllauf seite(dm, ZVModus::Lieferantenueberweisungen);
    seite.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(seite.lvZahlbanken->topLevelItemCount(), 1);
    EXPECT_EQ(seite.lvZahlbanken->currentItem(), seite.lvZahlbanken->topLevelItem(0));
    TfrmZahlungsverkehrNeu* l = seite.Liste;
    ASSERT_EQ(l->Modell->rowCount(), 1);
    EXPECT_EQ(l->Modell->index(0, TfrmZahlungsverkehrNeu::Konto).data(Qt::CheckStateRole).toInt(),
              Qt::Checked);
    EXPECT_EQ(seite.lvZahlbanken->topLevelItem(0)->text(6), QStringLiteral("980,00"));

    // A choice of the user survives a refresh; "markieren" proposes anew.
    l->Modell->setData(l->Modell->index(0, TfrmZahlungsverkehrNeu::Konto), Qt::Unchecked,
                       Qt::CheckStateRole);
    l->OffenePostenVorschlagen();
    EXPECT_EQ(l->Modell->index(0, TfrmZahlungsverkehrNeu::Konto).data(Qt::CheckStateRole).toInt(),
              Qt::Unchecked);
    EXPECT_EQ(seite.lvZahlbanken->topLevelItem(0)->text(6), QStringLiteral("0,00"));
    QTest::mouseClick(seite.btnMarkieren, Qt::LeftButton);
    EXPECT_EQ(l->Modell->index(0, TfrmZahlungsverkehrNeu::Konto).data(Qt::CheckStateRole).toInt(),
              Qt::Checked);

    // The run tells the window, whose start page counts the due items.
    QSignalSpy gemeldet(&seite, &TfrmZahllauf::OffenePostenGeaendert);
    fragen.antworten = {Antwort::Ja};
    QTest::mouseClick(seite.btnZahlungStarten, Qt::LeftButton);
    EXPECT_EQ(gemeldet.count(), 1);
    EXPECT_TRUE(fragen.letzterText().startsWith(
        QStringLiteral("Die Datenträgeraustauschdatei(en) wurde(n) erfolgreich im Verzeichnis")))
        << fragen.letzterText().toStdString();
    EXPECT_EQ(fragen.meldungen.back().art, Meldungsart::Information) << "no question";
    EXPECT_TRUE(
        fragen.letzterText().endsWith(QStringLiteral("Datei: sepa_1000_L_0001_20240320.xml")));
    EXPECT_TRUE(QFile::exists(datei(QStringLiteral("sepa_1000_L_0001_20240320.xml"))));
    EXPECT_EQ(l->Modell->rowCount(), 0);
    EXPECT_TRUE(seite.btnZahlungStarten->isEnabled());
}

// With the option to print the collective, the run prints it; without a printer (as here) it
// opens in the preview window.
TEST_F(ZahllaufFenster, BankensammlerNachDemLaufGedruckt) {
    skontoRechnungBuchen(false);
    archiv().ausfuehren(QStringLiteral("UPDATE KontoBankverbindungen SET Geprueft=1"));
    daten().ausfuehren(
        QStringLiteral("UPDATE Buchungsbereiche SET ZVVerzeichnis=? WHERE BereichID=2"),
        {ordner.datei(QStringLiteral("zv"))});
    Sitzung().Optionen.BankensammlerDrucken = true;
    TfrmZahllauf seite(dm, ZVModus::Lieferantenueberweisungen);
    seite.show();
    QCoreApplication::processEvents();
    QString titel;
    sobaldOffen<TformBerichtsvorschau>([&](TformBerichtsvorschau* d) {
        titel = d->Navigator->Bericht()->Rahmen.Berichtsname;
        d->reject();
    });
    fragen.antworten = {Antwort::Ja};
    QTest::mouseClick(seite.btnZahlungStarten, Qt::LeftButton);
    EXPECT_EQ(titel, QStringLiteral("Sammler # 1"));
}

// The online installation offers the written file to the bank's contact by mail at once.
TEST_F(ZahllaufFenster, OnlineInstallationVersendetDieZahlungsdatei) {
    skontoRechnungBuchen(false);
    archiv().ausfuehren(QStringLiteral("UPDATE KontoBankverbindungen SET Geprueft=1"));
    TestVerzeichnis ablage;
    Testserver smtp = Testserver::Smtp(ablage.pfad());
    tKanzleikonfiguration k;
    k.smtp = smtp.url(QStringLiteral("smtp"));
    k.absender = QStringLiteral("kivo@kanzlei.example");
    ASSERT_EQ(KanzleikonfigurationSchreiben(dm.datenverzeichnis(), k), QString());
    Sitzung().Optionen.Online = true;
    Sitzung().Firma.eMailASPZV = QStringLiteral("zv@bank.example");
    TfrmZahllauf seite(dm, ZVModus::Lieferantenueberweisungen);
    seite.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(seite.Liste->Modell->rowCount(), 1);

    QString titel;
    sobaldOffen<TFormDateiVersand>([&](TFormDateiVersand* f) {
        titel = f->windowTitle();
        EXPECT_EQ(f->edEMail->text(), QStringLiteral("zv@bank.example"));
        f->cbSchuetzen->setChecked(false);
        QTest::mouseClick(f->btnSenden, Qt::LeftButton);
    });
    fragen.antworten = {Antwort::Ja};
    QTest::mouseClick(seite.btnZahlungStarten, Qt::LeftButton);
    Sitzung().Optionen.Online = false;
    EXPECT_EQ(titel, QStringLiteral("Versand der Zahlungsdatei"));
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Die Zahlungsdatei wurde an die E-Mail-Adresse "
                                                   "\"zv@bank.example\" gesendet!"));
    EXPECT_TRUE(QFile::exists(ablage.datei(QStringLiteral("1.eml"))));
}

// Transfers are executed today; a direct debit is proposed for the next TARGET2 business day,
// since the bank must have it one business day before collection.
TEST_F(ZahllaufFenster, AusfuehrenAmNachLaufart) {
    TfrmZahllauf ueberweisung(dm, ZVModus::Lieferantenueberweisungen);
    EXPECT_EQ(ueberweisung.deAusfuehrung->date(), QDate(2024, 3, 20));
    TfrmZahllauf rueckzahlung(dm, ZVModus::Kundenrueckzahlungen);
    EXPECT_EQ(rueckzahlung.deAusfuehrung->date(), QDate(2024, 3, 20));
    TfrmZahllauf lastschrift(dm, ZVModus::Kundenlastschriften);
    EXPECT_EQ(lastschrift.deAusfuehrung->date(), QDate(2024, 3, 21));

    // Shown again on Good Friday, the page no longer offers a day the bank cannot collect on.
    UhrFestsetzen(QDateTime(QDate(2024, 3, 29), QTime(8, 0)));
    lastschrift.show();
    QCoreApplication::processEvents();
    EXPECT_EQ(lastschrift.deAusfuehrung->date(), QDate(2024, 4, 3));
}

// The total is named after what the run does with the money.
TEST_F(ZahllaufFenster, SummeHeisstNachLaufart) {
    const struct {
        ZVModus modus;
        const char* text;
    } faelle[] = {{ZVModus::Kundenlastschriften, "Einzugsbetrag:"},
                  {ZVModus::Kundenrueckzahlungen, "Überweisungsbetrag:"},
                  {ZVModus::Lieferantenueberweisungen, "Zahlbetrag:"}};
    for (const auto& f : faelle) {
        TfrmZahllauf seite(dm, f.modus);
        seite.Liste->SummenBilden();
        EXPECT_EQ(seite.Liste->laZahlbetragText->text(), QString::fromUtf8(f.text));
    }
}

// Without a paying bank chosen and only the bank's invoices wanted, nothing is listed; the run
// names the missing bank.
// Another workstation paid the listed item meanwhile: the run refuses, and the page reads its
// list again so a second click cannot pay it.
TEST_F(ZahllaufFenster, VeralteteListeWirdNachDerAblehnungNeuGeladen) {
    skontoRechnungBuchen(false);
    daten().ausfuehren(
        QStringLiteral("UPDATE Buchungsbereiche SET ZVVerzeichnis=? WHERE BereichID=2"),
        {ordner.datei(QStringLiteral("zv"))});
    TfrmZahllauf seite(dm, ZVModus::Lieferantenueberweisungen);
    seite.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(seite.Liste->Modell->rowCount(), 1);
    ASSERT_TRUE(ZahlungStarten(dm, auswahl(), false).Ok) << fragen.letzterText().toStdString();

    fragen.antworten = {Antwort::Ja};
    QTest::mouseClick(seite.btnZahlungStarten, Qt::LeftButton);
    EXPECT_TRUE(fragen.letzterText().startsWith(
        QStringLiteral("Der offene Posten Konto 90001, Rechnung 4711 wurde inzwischen geändert")))
        << fragen.letzterText().toStdString();
    EXPECT_EQ(seite.Liste->Modell->rowCount(), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM ZVBegleitschreiben")), 1);
}

TEST_F(ZahllaufFenster, OhneZahlbankNichtsZuZahlen) {
    skontoRechnungBuchen(false);
    daten().ausfuehren(QStringLiteral("INSERT INTO Buchungsbereiche (BereichID, Bereichsart, "
                                      "Konto, Bezeichnung, Aktiv, Aktiviert) VALUES (4, 2, 1810, "
                                      "'Zweitbank', 1, 1)"));
    TfrmZahllauf seite(dm, ZVModus::Lieferantenueberweisungen);
    seite.show();
    QCoreApplication::processEvents();
    ASSERT_EQ(seite.lvZahlbanken->topLevelItemCount(), 2);
    EXPECT_EQ(seite.lvZahlbanken->currentItem(), nullptr);
    EXPECT_EQ(seite.Liste->Modell->rowCount(), 0);
    seite.chkNurZugeordnete->setChecked(false);
    EXPECT_EQ(seite.Liste->Modell->rowCount(), 1);
    QSignalSpy gemeldet(&seite, &TfrmZahllauf::OffenePostenGeaendert);
    QTest::mouseClick(seite.btnZahlungStarten, Qt::LeftButton);
    EXPECT_EQ(fragen.letzterText(), QStringLiteral("Wählen Sie eine Zahlbank aus!"));
    EXPECT_EQ(gemeldet.count(), 0);
}

} // namespace
