#include "Kontenstatistik.h"
#include "DataModule.h"
#include "FakeRueckfragen.h"
#include "Sitzung.h"
#include "TestInstallation.h"

#include <gtest/gtest.h>

namespace {

// Business 1000 with a cash box: in 2024 takings in January and March (one of them split into
// 7 % and 19 %), rent in March, a booking outside the accounts and one after the period.
class Statistik : public ::testing::Test {
protected:
    TestInstallation inst;
    TDataModule1 dm{inst.datenverzeichnis()};
    FakeRueckfragen fragen;

    void SetUp() override {
        inst.anmelden(dm, 3, 2024);
        daten().ausfuehren(QStringLiteral("INSERT INTO Buchungsbereiche (BereichID, Bereichsart, "
                                          "Konto, Bezeichnung, Aktiv, Aktiviert) VALUES (1, 1, "
                                          "1600, 'Kasse', 1, 1)"));
        zeile(1, true, "2024-01-15", 1600, 4400, 10000, "E");
        zeile(2, true, "2024-03-02", 1600, 1490, 5000, "E");
        zeile(2, false, "2024-03-02", 1600, 4300, 2000, "E");
        zeile(2, false, "2024-03-02", 1600, 4400, 3000, "E");
        zeile(3, true, "2024-03-20", 1600, 6310, 80000, "A");
        zeile(4, true, "2024-03-21", 1600, 6800, 500, "A");
        zeile(5, true, "2024-04-01", 1600, 4400, 999, "E");
        // The entry mask stores a split's lines against the clearing account.
        zeile(6, true, "2024-03-25", 1600, 1490, 700, "E");
        zeile(6, false, "2024-03-25", 1490, 4400, 400, "E");
        zeile(6, false, "2024-03-25", 1490, 4300, 300, "E");
    }

    Datenbank& daten() { return dm.ADOConnection_Daten; }
    void zeile(qint64 buchung, bool haupt, const char* datum, qint64 konto, qint64 gkonto,
               qint64 cent, const char* seite) {
        daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (BuchungsID, Hauptbuchung, "
                                          "BuchungsBereich, Belegdatum, Konto, GKonto, Betrag, "
                                          "Buchungsseite, ErstelltAm) VALUES (?, ?, 1, ?, ?, ?, ?, "
                                          "?, ?)"),
                           {buchung, haupt, QString::fromLatin1(datum), konto, gkonto, cent,
                            QString::fromLatin1(seite), QString::fromLatin1(datum)});
    }
    tKontenstatistik berechnen(std::vector<tKontenspanne> spannen) {
        return KontenstatistikBerechnen(dm, spannen, QDate(2024, 1, 1), QDate(2024, 3, 31),
                                        Erfassungssortierung::Belegdatum);
    }
};

TEST(KontenstatistikGruppen, DerKontenplanBringtSeineGruppenMit) {
    TestInstallation inst;
    TDataModule1 dm{inst.datenverzeichnis()};
    inst.anmelden(dm);
    const auto gruppen = KontenstatistikGruppenLaden(dm.ADOConnection_Stamm, 77);
    ASSERT_FALSE(gruppen.empty());
    EXPECT_EQ(gruppen.front().Bezeichnung, QStringLiteral("Erlöse"));
    ASSERT_EQ(gruppen.front().Spannen.size(), 1u);
    EXPECT_EQ(gruppen.front().Spannen[0].Von, 4000);
    EXPECT_EQ(gruppen.front().Spannen[0].Bis, 4899);
    for (const auto& g : gruppen)
        EXPECT_FALSE(g.Spannen.empty()) << g.Bezeichnung.toStdString();
    EXPECT_TRUE(KontenstatistikGruppenLaden(dm.ADOConnection_Stamm, 12345).empty());
}

// The takings count with their split rows (the accounts of a split booking are on them); every
// month of the period has its entry.
TEST_F(Statistik, ErloeseMitAufteilungszeilenJeMonat) {
    const tKontenstatistik s = berechnen({{4000, 4899}});
    EXPECT_EQ(s.Anzahl, 5);
    EXPECT_EQ(s.Einnahmen, Betrag::ausCent(15700));
    EXPECT_EQ(s.Ausgaben, Betrag());
    ASSERT_EQ(s.Monate.size(), 3u);
    EXPECT_EQ(s.Monate[0].Monat, QDate(2024, 1, 1));
    EXPECT_EQ(s.Monate[0].Einnahmen, Betrag::ausCent(10000));
    EXPECT_EQ(s.Monate[1].Anzahl, 0);
    EXPECT_EQ(s.Monate[2].Einnahmen, Betrag::ausCent(5700));
    EXPECT_EQ(ErfassungenZaehlen(daten(), s.Abfrage), 5);
}

TEST_F(Statistik, MehrereSpannenUndEinzelnesKonto) {
    const tKontenstatistik kosten = berechnen({{6300, 6349}, {6800, 6899}});
    EXPECT_EQ(kosten.Anzahl, 2);
    EXPECT_EQ(kosten.Ausgaben, Betrag::ausCent(80500));
    // Each split booking counts once: by its split rows where they carry the cash account, by
    // its main row where they carry the clearing account.
    const tKontenstatistik kasse = berechnen({{1600, 1600}});
    EXPECT_EQ(kasse.Anzahl, 6);
    EXPECT_EQ(kasse.Einnahmen, Betrag::ausCent(15700));
    EXPECT_EQ(kasse.Ausgaben, Betrag::ausCent(80500));
}

TEST_F(Statistik, GruppeOhneKontenMeldetSich) {
    const tKontenstatistik s = berechnen({});
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Dem ausgewählten Kontobereich ist kein Konto zugeordnet!"));
    EXPECT_EQ(s.Anzahl, 0);
    EXPECT_TRUE(s.Monate.empty());
}

} // namespace
