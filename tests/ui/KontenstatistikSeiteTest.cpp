/*
 * Tests the account statistics page. The fixture logs in for March 2024 and inserts one active
 * cash area on account 1600 with two takings bookings. The tests drive the period, the account
 * group and the show button, then compare the count labels, the booking list and the monthly bar
 * chart. A reversed period must be refused with a message and leave the results empty.
 */
#include "DataModule.h"
#include "FakeRueckfragen.h"
#include "TestInstallation.h"
#include "TfrmErfassungsliste.h"
#include "TfrmKontenstatistik.h"

#include <QBarCategoryAxis>
#include <QBarSeries>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Takings of 100,00 in January and 50,00 in March 2024 in the cash box.
class KontenstatistikSeite : public ::testing::Test {
protected:
    TestInstallation inst;
    TDataModule1 dm{inst.datenverzeichnis()};
    FakeRueckfragen fragen;

    void SetUp() override {
        inst.anmelden(dm, 3, 2024);
        // Rows are written straight to the data connection, so the page sees them only through its
        // own queries.
        Datenbank& d = dm.ADOConnection_Daten;
        d.ausfuehren(QStringLiteral("INSERT INTO Buchungsbereiche (BereichID, Bereichsart, Konto, "
                                    "Bezeichnung, Aktiv, Aktiviert) VALUES (1, 1, 1600, 'Kasse', "
                                    "1, 1)"));
        // Amounts are in cents: 10000 is 100,00 and 5000 is 50,00, both on side E against account
        // 4400.
        for (const auto& [id, datum, cent] :
             {std::tuple{1, "2024-01-15", 10000}, std::tuple{2, "2024-03-02", 5000}})
            d.ausfuehren(QStringLiteral("INSERT INTO Erfassungen (BuchungsID, Hauptbuchung, "
                                        "BuchungsBereich, Belegdatum, Konto, GKonto, Betrag, "
                                        "Buchungsseite) VALUES (?, 1, 1, ?, 1600, 4400, ?, 'E')"),
                         {id, QString::fromLatin1(datum), cent});
    }
};

// The keyboard path: the period typed, the group chosen, Enter on "anzeigen"; the chart has a
// bar pair for every month of the period, the list and the sums agree with it.
TEST_F(KontenstatistikSeite, AnzeigenZeigtDiagrammListeUndSummen) {
    TfrmKontenstatistik seite(dm, nullptr);
    seite.resize(1200, 700);
    seite.show();
    ASSERT_GE(seite.cbKontenbereich->count(), 1);
    EXPECT_EQ(seite.cbKontenbereich->itemText(0), QStringLiteral("Erlöse"));
    seite.deVon->setDate(QDate(2024, 1, 1));
    seite.deBis->setDate(QDate(2024, 3, 31));
    seite.cbKontenbereich->setCurrentIndex(0);
    // A Space key press on the button triggers its click, just as a mouse click would.
    QTest::keyClick(seite.btnAnzeigen, Qt::Key_Space);

    EXPECT_EQ(seite.laAnzahl->text(), QStringLiteral("2"));
    // 100,00 in January plus 50,00 in March gives the 150,00 shown in the takings sum.
    EXPECT_EQ(seite.laEinnahmen->text(), QStringLiteral("150,00"));
    EXPECT_EQ(seite.laAusgaben->text(), QStringLiteral("0,00"));
    EXPECT_EQ(seite.Liste->Anzahl(), 2);
    const auto reihen = seite.Diagramm->chart()->series();
    ASSERT_EQ(reihen.size(), 1);
    const auto* balken = qobject_cast<QBarSeries*>(reihen[0]);
    ASSERT_NE(balken, nullptr);
    // Two bar sets: the takings come first, and a second set carries the other side.
    ASSERT_EQ(balken->barSets().size(), 2);
    EXPECT_EQ(balken->barSets()[0]->label(), QStringLiteral("Einnahmen"));
    // One value per month of the period: January to March gives 3. February has no booking, so its
    // bar is 0.
    ASSERT_EQ(balken->barSets()[0]->count(), 3);
    EXPECT_DOUBLE_EQ(balken->barSets()[0]->at(0), 100.0);
    EXPECT_DOUBLE_EQ(balken->barSets()[0]->at(1), 0.0);
    const auto achsen = seite.Diagramm->chart()->axes(Qt::Horizontal);
    ASSERT_EQ(achsen.size(), 1);
    // Category labels use the month/year form, one for each bar index.
    EXPECT_EQ(qobject_cast<QBarCategoryAxis*>(achsen[0])->categories(),
              (QStringList{"01/2024", "02/2024", "03/2024"}));
}

TEST_F(KontenstatistikSeite, UmgekehrterZeitraumWirdAbgelehnt) {
    TfrmKontenstatistik seite(dm, nullptr);
    seite.show();
    seite.deVon->setDate(QDate(2024, 3, 1));
    seite.deBis->setDate(QDate(2024, 1, 1));
    // Calls Anzeigen directly, skipping the button, to check the validation on its own.
    seite.Anzeigen();
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Das Enddatum darf nicht kleiner als der Beginn sein!"));
    // The count label stays empty, which shows that nothing was computed after the refusal.
    EXPECT_EQ(seite.laAnzahl->text(), QString());
}

} // namespace
