#include "../import/Importumgebung.h"
#include "Fensterhilfen.h"
#include "ImportSeiten.h"
#include "Seitenregister.h"
#include "TformImportAuswahl.h"
#include "TformOPAusgleich.h"
#include "TfrmErfassungenImport.h"
#include "TfrmZahlungsverkehrNeu.h"
#include "ZVVerbuchung.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTreeWidget>

namespace {

class ImportFenster : public Importumgebung {
protected:
    QString zusammenfassung(TformImportAuswahl& d, const QString& schluessel) {
        for (int i = 0; i < d.lvZusammenfassung->topLevelItemCount(); ++i)
            if (d.lvZusammenfassung->topLevelItem(i)->text(0) == schluessel)
                return d.lvZusammenfassung->topLevelItem(i)->text(1);
        return QStringLiteral("?");
    }
    qint64 poolzeilen() { return zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import")); }
};

// The file's connection is the area's: it is checked, the summary counts the month, Import
// fills the pool; the same file again is asked about.
TEST_F(ImportFenster, DateiWaehlenVerbindungErkennenImportieren) {
    const QString pfad = datei(maerz);
    for (const bool zweites : {false, true}) {
        TformImportAuswahl d(dm);
        ASSERT_TRUE(d.Vorbereiten(3, 2024, 2, 2, 1800));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Datenimport"));
        EXPECT_EQ(d.cbBankFormate->currentText(), QStringLiteral("MT940 Kontoauszug"));
        EXPECT_FALSE(d.btnImport->isEnabled());
        fragen.dateien.push_back(pfad);
        QTest::mouseClick(d.btnFileSelect, Qt::LeftButton);
        ASSERT_EQ(d.clbBanken->count(), 1);
        EXPECT_TRUE(
            d.clbBanken->item(0)->text().startsWith(QStringLiteral("1. 37040044 / 0532013000 - ")));
        EXPECT_EQ(d.clbBanken->item(0)->checkState(), Qt::Checked);
        EXPECT_EQ(d.memInfo->toPlainText(),
                  QStringLiteral("In der Importdatei befinden sich Datensätze für eine "
                                 "Bankverbindung."));
        EXPECT_EQ(zusammenfassung(d, QStringLiteral("Anzahl der importierbaren Sätze:")),
                  QStringLiteral("2"));
        EXPECT_EQ(zusammenfassung(d, QStringLiteral("importierbarer Bereich:")),
                  QStringLiteral("01.03.2024-02.03.2024"));
        EXPECT_EQ(zusammenfassung(d, QStringLiteral("bereits importiert:")),
                  zweites ? QStringLiteral("ja, am 20.03.2024 10:00:00") : QStringLiteral("nein"));
        ASSERT_TRUE(d.btnImport->isEnabled());
        if (zweites)
            fragen.antworten.push_back(Antwort::Nein);
        QTest::mouseClick(d.btnImport, Qt::LeftButton);
        EXPECT_EQ(d.OKiDO, !zweites);
        EXPECT_EQ(poolzeilen(), 2);
    }
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Die ausgewählte Datei wurde schonmal importiert!\r\rMöchten Sie die "
                             "Datei trotzdem importieren?"));
}

// A connection the area does not know is listed unchecked; checking it and "merken" makes it
// the area's import connection.
TEST_F(ImportFenster, FremdeVerbindungWaehlenUndMerken) {
    TformImportAuswahl d(dm);
    ASSERT_TRUE(d.Vorbereiten(3, 2024, 2, 2, 1800));
    fragen.dateien.push_back(datei(":20:X\n:25:12345678/4711\n:61:2403050305D9,99NTRFNONREF\n"
                                   ":86:105?00LASTSCHRIFT?32STROM AG\n"));
    QTest::mouseClick(d.btnFileSelect, Qt::LeftButton);
    ASSERT_EQ(d.clbBanken->count(), 1);
    EXPECT_EQ(d.clbBanken->item(0)->checkState(), Qt::Unchecked);
    EXPECT_TRUE(d.memInfo->toPlainText().contains(QStringLiteral("nicht eindeutig zuordnen")));
    EXPECT_FALSE(d.btnImport->isEnabled());
    d.clbBanken->item(0)->setCheckState(Qt::Checked);
    ASSERT_TRUE(d.btnImport->isEnabled());
    d.chkMerken->setChecked(true);
    QTest::mouseClick(d.btnImport, Qt::LeftButton);
    EXPECT_EQ(poolzeilen(), 1);
    EXPECT_EQ(VerbindungWaehlen({{{QStringLiteral("12345678"), QStringLiteral("4711"), {}}, {}}},
                                BereichsverbindungenLaden(dm, 2)),
              0);
}

TEST_F(ImportFenster, BereichOhneSchnittstelle) {
    TformImportAuswahl d(dm);
    EXPECT_FALSE(d.Vorbereiten(3, 2024, 1, 1, 1600));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Für diesen Erfassungsbereich gibt es keine Importschnittstelle!"));
}

// The page assigns on showing, posts the pool and stops at a row the check refuses.
TEST_F(ImportFenster, PoolSeiteKontiertUndVerbucht) {
    ASSERT_EQ(importieren(datei(maerz)), 2);
    archiv().ausfuehren(QStringLiteral("INSERT INTO LernEintraege (AngelegtVonMNr, BereichID, "
                                       "Suchart, Suchtext, Konto, Steuer, TSID) VALUES (?, -1, "
                                       "0, 'muster', 4400, '0', -1)"),
                        {inst.mnr()});
    TfrmErfassungenImport seite(dm);
    seite.show();
    ASSERT_EQ(seite.cbBereich->count(), 1);
    ASSERT_EQ(seite.Liste->rowCount(), 2);
    EXPECT_EQ(seite.laPool->text(), QStringLiteral("Import-Pool (2)"));
    EXPECT_EQ(seite.Liste->item(0, 5)->text(), QStringLiteral("4400"));
    EXPECT_EQ(seite.Liste->item(1, 5)->text(), QString());
    QTest::mouseClick(seite.btnVerbuchungAutomatisch, Qt::LeftButton);
    EXPECT_EQ(seite.Liste->rowCount(), 1);
    EXPECT_EQ(seite.BuchungFehlerLabel->text(), QStringLiteral("Ungültiges Gegenkonto!"));
    EXPECT_EQ(seite.laPool->text(), QStringLiteral("Import-Pool (1)"));
    // A learning entry from the row: the next assignment books it on 6300.
    seite.Liste->selectRow(0);
    fragen.eingaben.push_back(QStringLiteral("6300"));
    QTest::mouseClick(seite.btnLernEintrag, Qt::LeftButton);
    EXPECT_EQ(seite.Liste->item(0, 5)->text(), QStringLiteral("6300"));
    seite.Liste->selectRow(0);
    fragen.antworten.push_back(Antwort::Ja);
    QTest::mouseClick(seite.btnLoeschen, Qt::LeftButton);
    EXPECT_EQ(seite.Liste->rowCount(), 0);
    EXPECT_EQ(poolzeilen(), 0);
}

// The supplier's direct debit goes through the window's settlement dialog: "Abbrechen" leaves
// it in the pool, the invoice checked and "Ausgleichen" settles it.
TEST_F(ImportFenster, VerbuchungGleichtImOPAusgleichAus) {
    Sitzung().Optionen.OPOS = true;
    archiv().ausfuehren(QStringLiteral("INSERT INTO KontoZVDaten (MNr, Konto, OPOS) VALUES (?, "
                                       "90001, 1)"),
                        {inst.mnr()});
    daten().ausfuehren(QStringLiteral("INSERT INTO OffenePosten (BuchungsID, Konto, "
                                      "Rechnungsnummer, Bankeinzug, Belegdatum, RechBetrag, "
                                      "ZahlBetrag, Geloescht) VALUES (0, 90001, 'R-1', 1, "
                                      "'2024-02-15', 10050, 0, 0)"));
    ASSERT_EQ(importieren(datei(maerz)), 2);
    daten().ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET GKonto=CASE WHEN "
                                      "Buchungsseite='A' THEN 90001 ELSE 4400 END"));
    QWidget fenster;
    const auto dialog = TformOPAusgleich::Anmelden(dm, &fenster);
    TfrmErfassungenImport seite(dm);
    seite.show();
    sobaldOffen<TformOPAusgleich>(
        [](TformOPAusgleich* d) { QTest::mouseClick(d->btnAbbrechen, Qt::LeftButton); });
    QTest::mouseClick(seite.btnVerbuchungAutomatisch, Qt::LeftButton);
    EXPECT_EQ(seite.laPool->text(), QStringLiteral("Import-Pool (1)"));
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen WHERE GKonto=90001")), 0);
    sobaldOffen<TformOPAusgleich>([](TformOPAusgleich* d) {
        ASSERT_EQ(d->Liste->Raster->rowCount(), 1);
        d->Liste->Raster->item(0, TfrmZahlungsverkehrNeu::Konto)->setCheckState(Qt::Checked);
        QTest::mouseClick(d->btnAusgleichen, Qt::LeftButton);
    });
    QTest::mouseClick(seite.btnVerbuchungAutomatisch, Qt::LeftButton);
    EXPECT_EQ(poolzeilen(), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT sum(RechBetrag) - sum(ZahlBetrag) FROM OffenePosten "
                                  "WHERE Rechnungsnummer='R-1'")),
              0);
}

// "Sammlerbuchung" asks the posting dialog with the selected rows' sum and marks them.
TEST_F(ImportFenster, SammlerbuchungDerMarkiertenZeile) {
    ASSERT_EQ(importieren(datei(maerz)), 2);
    std::optional<Betrag> gefragt;
    const ZVVerbuchungAbfrage::Anmeldung dialog([&](std::optional<Betrag> betrag) {
        gefragt = betrag;
        return std::optional(tSammlerWahl{7, Betrag::ausCent(10050)});
    });
    TfrmErfassungenImport seite(dm);
    seite.show();
    seite.Liste->selectRow(1);
    QTest::mouseClick(seite.btnSammlerbuchung, Qt::LeftButton);
    EXPECT_EQ(gefragt, Betrag::ausCent(-10050));
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_Import WHERE mt940_ZVID=7 "
                                  "AND LernID=-1")),
              1);
    EXPECT_EQ(
        seite.Liste->item(1, 5)->text(),
        QString::number(
            KontenbereichGrenzen(Sitzung().Kontenbereiche, Kontenbereich::Geldtransit).KontoVon));
}

TEST(ImportRegistrierung, PoolSeiteAufDerStartleiste) {
    Seitenregister r;
    ImportSeitenRegistrieren(r);
    ASSERT_EQ(r.eintraege().size(), 1u);
    EXPECT_EQ(r.eintraege()[0].Aktion, QStringLiteral("acImportPool"));
    EXPECT_EQ(r.eintraege()[0].Karte, Registerkarte::Start);
}

} // namespace
