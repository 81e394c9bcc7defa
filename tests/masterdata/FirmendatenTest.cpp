/*
 * Tests that company data is read and written by business number, that the capture start is
 * validated, that changes to capture and fiscal start are locked once data exists, and that a
 * company name is required.
 */
#include "Stammdatenumgebung.h"
#include "Uhr.h"

namespace {

class Firmendaten : public Stammdatenumgebung {};

// The table holds only a row for business 9999, so loading '1000' must return defaults instead of
// that row.
TEST_F(Firmendaten, LesenUndSchreibenNachMNr) {
    // A foreign row first in the table (a copied file) must not be taken for this business.
    daten().ausfuehren(QStringLiteral("DELETE FROM Firmendaten"));
    daten().ausfuehren(QStringLiteral("INSERT INTO Firmendaten (MNr, Firmenname) VALUES "
                                      "('9999', 'Fremd')"));
    // The clock is fixed so the default capture start can be predicted: 17 May 2024 gives 1 May
    // 2024. It is released right after loading so later code sees real time again.
    UhrFestsetzen(QDateTime(QDate(2024, 5, 17), QTime(10, 0)));
    tFirma f = FirmendatenLaden(daten(), QStringLiteral("1000"));
    UhrFestsetzen(QDateTime());
    EXPECT_EQ(f.MNr, QStringLiteral("1000"));
    EXPECT_EQ(f.Firmenname, QStringLiteral("Firma (1000)"));
    EXPECT_EQ(f.ErfassungsBeginn, QDate(2024, 5, 1));
    EXPECT_EQ(f.WirtschaftsBeginn, 1);
    EXPECT_EQ(f.HRNummer, QStringLiteral("HRA"));
    EXPECT_EQ(f.Kontenplan, 77);

    f.Firmenname = QStringLiteral("Löwen-Apotheke \"Süd\"");
    f.WirtschaftsBeginn = 7;
    f.ErfassungsBeginn = QDate(2023, 1, 1);
    // The capture start is changed in the record but not written, so the reload below still shows
    // 1 May 2024.
    FirmendatenSpeichern(daten(), f, false);
    f.VBBerater = QStringLiteral("Frau Berater");
    // Writes the adviser field and the branch number 4, which NiederlassungLaden then returns.
    KMBDatenSpeichern(daten(), f, 4);
    const tFirma g = FirmendatenLaden(daten(), QStringLiteral("1000"));
    EXPECT_EQ(g.Firmenname, QStringLiteral("Löwen-Apotheke \"Süd\""));
    EXPECT_EQ(g.WirtschaftsBeginn, 7);
    EXPECT_EQ(g.ErfassungsBeginn, QDate(2024, 5, 1)) << "not editable, not written";
    EXPECT_EQ(g.VBBerater, QStringLiteral("Frau Berater"));
    EXPECT_EQ(NiederlassungLaden(daten(), QStringLiteral("1000")), 4);
    // The foreign row keeps its own name after business '1000' was written.
    EXPECT_EQ(FirmendatenLaden(daten(), QStringLiteral("9999")).Firmenname,
              QStringLiteral("Fremd"));
}

TEST_F(Firmendaten, ErfassungsBeginnPruefen) {
    // A start row for March 2024 means any capture start after March is refused.
    daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES "
                                      "(1600, '2024-03-01', 0)"));
    const struct {
        int monat;
        const char* jahr;
        Firmenfeld feld;
        const char* meldung;
    } faelle[] = {
        {0, "2024", Firmenfeld::Monat, "Wählen Sie einen Monat aus!"},
        {3, "1899", Firmenfeld::Jahr, "Ungültiges Jahr!"},
        {3, "abc", Firmenfeld::Jahr, "Ungültiges Jahr!"},
        {4, "2024", Firmenfeld::Monat,
         "Ungültiger Erfassungsbeginn!\rSie haben bereits Geldkonten zu einem früheren Zeitpunkt "
         "aktiviert!"},
        {3, "2024", Firmenfeld::Keines, nullptr},
        {1, "2020", Firmenfeld::Keines, nullptr},
    };
    // Each case returns the field to blame, or Keines when the check passes. Month 0 and a year of
    // 1899 or non-numeric text are refused; a start in 2020 passes.
    for (const auto& f : faelle) {
        fragen.meldungen.clear();
        QDate beginn;
        EXPECT_EQ(ErfassungsBeginnPruefen(daten(), f.monat, QString::fromLatin1(f.jahr), beginn),
                  f.feld)
            << f.monat << f.jahr;
        EXPECT_EQ(fragen.letzterText(), f.meldung ? QString::fromUtf8(f.meldung) : QString());
    }
    // Any row in Erfassungen locks the capture start, and any Abschluss row locks the fiscal-year
    // start.
    EXPECT_TRUE(ErfassungsBeginnAenderbar(daten()));
    daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen (Konto) VALUES (1600)"));
    EXPECT_FALSE(ErfassungsBeginnAenderbar(daten()));
    EXPECT_TRUE(WirtschaftsBeginnAenderbar(daten()));
    daten().ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr) VALUES (1, 2024)"));
    EXPECT_FALSE(WirtschaftsBeginnAenderbar(daten()));
}

// Company data without a name is refused: the name heads reports and the monthly file.
TEST(FirmendatenPruefung, FirmennameIstPflicht) {
    tFirma f;
    // Both the empty name and a name of blanks only are refused.
    for (const char* name : {"", "   "}) {
        f.Firmenname = QString::fromLatin1(name);
        EXPECT_EQ(FirmendatenPruefen(f),
                  std::pair(Firmenfeld::Firmenname,
                            QStringLiteral("Geben Sie bitte einen Firmennamen ein!")));
    }
    f.Firmenname = QStringLiteral("Sonnen-Apotheke");
    EXPECT_EQ(FirmendatenPruefen(f).first, Firmenfeld::Keines);
}

} // namespace
