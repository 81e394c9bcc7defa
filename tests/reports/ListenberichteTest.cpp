/*
 * Checks three list reports against golden text files and as PDFs: the booking search, the staged
 * import rows without an area, and the list of SEPA bank connections. The fixture seeds March
 * bookings in three areas, a split booking whose two rows run against clearing account 1590, an
 * April booking outside the period and one deleted booking. Each test builds its report through
 * the production print function, then compares BerichtAlsText with a golden file or checks the
 * PDF's text. suchen() hands the search the visibility settings and visible areas that the
 * session's connections report, so it finds only what the logged-in user may see.
 */
#include "BerichtZeichnen.h"
#include "Berichtsumgebung.h"
#include "Erfassungssuchebericht.h"
#include "Golddatei.h"
#include "ImportUnzugeordnetBericht.h"
#include "SEPAInfobericht.h"
#include "Sichtbarkeit.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class Listenberichte : public Berichtsumgebung {
protected:
    void SetUp() override {
        // The base SetUp runs first so the installation, session and data module exist before any
        // rows are inserted.
        Berichtsumgebung::SetUp();
        zeile(1, true, 1, "2024-03-02", 1600, 8400, 5000, "E", "Tageseinnahme", "K-1");
        zeile(2, true, 1, "2024-03-05", 1600, 90001, 18055, "A", "Zahlung Großhandel", "K-2",
              "R-77");
        zeile(3, true, 1, "2024-03-06", 1600, 1590, 2000, "A", "Porto und Büro", "K-3");
        // The split rows of booking 3 add up to its main row: 1200 + 800 = 2000 cents.
        zeile(3, false, 1, "2024-03-06", 1590, 6300, 1200, "A", "Porto", "K-3");
        zeile(3, false, 1, "2024-03-06", 1590, 6310, 800, "A", "Büro", "K-3");
        // Area 2 and area 3 below give the search hits outside the cash area, to be filtered by
        // visibility.
        zeile(5, true, 2, "2024-03-10", 1800, 90001, 30000, "A", "Überweisung Großhandel", "B-1",
              "R-78");
        zeile(7, true, 3, "2024-03-03", 5400, 90001, 119000, "A", "Wareneingang März", "W-1",
              "R-77");
        // Dated 2 April, so maerz() leaves this booking out.
        zeile(10, true, 1, "2024-04-02", 1600, 8400, 99900, "E", "April", "K-5");
        // The deleted booking sits only in Erfassungen_geloescht, so only a search over the
        // deleted table can find it.
        daten().ausfuehren(QStringLiteral(
            "INSERT INTO Erfassungen_geloescht (ID, BuchungsID, Hauptbuchung, BuchungsBereich, "
            "Belegdatum, Konto, GKonto, Betrag, Buchungsseite, Buchungstext, Steuer, Belegnummer, "
            "Rechnungsnummer, Bemerkung, ErstelltAm, ErstelltVon, Festgeschrieben, "
            "Systembuchung, BuchungKlaeren, Loeschdatum) VALUES (40, 40, 1, 1, '2024-03-04', "
            "1600, 8400, 2500, 'E', 'Doppelt erfasst', '0', 'K-9', '', 'Irrtum', "
            "'2024-03-04 09:00:00', 'AD', 0, 0, 0, '2024-03-05 08:00:00')"));
    }

    tBericht suchen(const tErfassungssuche& s) {
        // ErfassungsSuche runs the query under the visibility rules; ErfassungssucheDrucken turns
        // its hits into the report.
        return ErfassungssucheDrucken(
            daten(), s,
            ErfassungsSuche(s, SichtbarkeitLaden(dm.ADOConnection_Bereich),
                            SichtbareBereiche(dm.ADOConnection_Daten, dm.ADOConnection_Bereich)));
    }

    static tErfassungssuche maerz() {
        // Only the date bounds are set; every other criterion keeps its default.
        tErfassungssuche s;
        s.Von = QDate(2024, 3, 1);
        s.Bis = QDate(2024, 3, 31);
        return s;
    }

    // Staged rows of a DATEV data carrier: two of the user without an area (one staged with
    // 0, one without any), one of his with an area, one of another user without.
    void stagen() {
        const qint64 ich = inst.benutzerId();
        // The four values bind in order to the four placeholders; the last row gets another user's
        // id, so it must stay out of this user's list.
        daten().ausfuehren(
            QStringLiteral("INSERT INTO Erfassungen_DatevSelf (BenutzerID, Belegdatum, "
                           "Buchungsbereich, Betrag, Konto, GKonto, Buchungstext, Steuer, "
                           "Rechnungsnummer) VALUES (?, '2024-03-09', 0, 4711, 4980, 70001, "
                           "'Miete Lager', '9', 'M-3'), (?, '2024-03-02', NULL, 11900, 3400, "
                           "99999, 'Fremdware', '', ''), (?, '2024-03-01', 1, 5000, 1600, 8400, "
                           "'Kasse', '0', ''), (?, '2024-03-01', 0, 100, 4980, 70001, 'Andere', "
                           "'', '')"),
            {ich, ich, ich, ich + 1});
    }

    static std::vector<tSEPABankverbindung> sepaVerbindungen() {
        // Both connections have an empty reason, like the stored list; the SEPA test sets a reason
        // later.
        return {{QString(), 10001, QStringLiteral("Kundin Ost"), QString(), QString(),
                 QStringLiteral("532013000"), QStringLiteral("99999999"), QString()},
                {QString(), 90002, QStringLiteral("Labor Süd"), QString(), QString(),
                 QStringLiteral("12345"), QStringLiteral("10020030"), QString()}};
    }
};

// The hits of March: split rows in italics on silver without date and balance, counted once
// with their main row; a split row found without its main row counts; deleted bookings struck
// out; the criteria in the head.
TEST_F(Listenberichte, ErfassungssucheWieErwartet) {
    tErfassungssuche nurAufteilung = maerz();
    // Account 6300 with at least 10,00 matches only the 12,00 split row of booking 3, not its main
    // row on 1590.
    nurAufteilung.Konto = 6300;
    nurAufteilung.BetragVon = Betrag::ausCent(1000);
    tErfassungssuche geloescht = maerz();
    geloescht.Tabelle = Erfassungstabelle::Geloescht;
    geloescht.Buchungstext = QStringLiteral("doppelt");
    // Each search is paired with its golden file, and a failure names the file.
    for (const auto& [suche, datei] :
         {std::pair{maerz(), "suche_maerz.txt"}, std::pair{nurAufteilung, "suche_aufteilung.txt"},
          std::pair{geloescht, "suche_geloescht.txt"}})
        EXPECT_TRUE(WieErwartet(BerichtAlsText(suchen(suche)).toUtf8(), golddatei(datei))) << datei;
}

TEST(Erfassungssuchekriterien, NurGefuellteFelder) {
    tErfassungssuche s;
    // An empty search yields no criteria lines at all.
    EXPECT_EQ(ErfassungssucheKriterien(s), QStringList());
    s.Von = QDate(2024, 1, 1);
    // With only a start date the line reads "ab"; once both dates are set it becomes "vom … bis".
    EXPECT_EQ(ErfassungssucheKriterien(s), QStringList{QStringLiteral("ab 01.01.2024")});
    s.Bis = QDate(2024, 3, 20);
    s.TSName = QStringLiteral("BUERO");
    s.BetragVon = Betrag::ausCent(1000);
    // 250000 cents prints with a thousands point as 2.500,00.
    s.BetragBis = Betrag::ausCent(250000);
    s.Rechnungsnummer = QStringLiteral("R-7");
    EXPECT_EQ(ErfassungssucheKriterien(s),
              (QStringList{QStringLiteral("vom 01.01.2024 bis 20.03.2024"),
                           QStringLiteral("Textschlüssel: BUERO, Betrag: 10,00 bis 2.500,00, "
                                          "Rech-Nr.: R-7")}));
}

// Only the user's staged rows without an area, by date.
TEST_F(Listenberichte, ImportUnzugeordnetWieErwartet) {
    stagen();
    // Reads the Self staging table for this user and frames the report with the session's header
    // plus a file line.
    const tBericht b = ErfassungenImportUnzugeordnetDrucken(
        daten(), DatevTabelle::Self, inst.benutzerId(),
        BerichtsrahmenDerSitzung(QStringLiteral("Nicht zugeordnete Erfassungen"),
                                 {QStringLiteral("Datei: ED00001")}));
    EXPECT_TRUE(WieErwartet(BerichtAlsText(b).toUtf8(), golddatei("import_unzugeordnet.txt")));
    // Nothing was staged into the CSV table, so its report has no rows.
    EXPECT_TRUE(ErfassungenImportUnzugeordnetDrucken(daten(), DatevTabelle::CSV, inst.benutzerId(),
                                                     BerichtsrahmenDerSitzung({}))
                    .Zeilen.empty());
}

// The stored list has no reasons and prints upright; right after the conversion the reasons
// take a column of their own on a landscape page.
TEST_F(Listenberichte, SEPAInfoWieErwartet) {
    const tBerichtsrahmen rahmen = BerichtsrahmenDerSitzung(
        QStringLiteral("SEPA Umstellung"), {QStringLiteral("Fehlerhafte SEPA Bankverbindungen")});
    std::vector<tSEPABankverbindung> v = sepaVerbindungen();
    const tBericht gespeichert = SEPAInfoDrucken(v, rahmen);
    EXPECT_TRUE(WieErwartet(BerichtAlsText(gespeichert).toUtf8(), golddatei("sepa_info.txt")));
    EXPECT_FALSE(gespeichert.Querformat);
    // A single reason is enough to switch the report to landscape and add the seventh column.
    v[0].Grund = QStringLiteral("Bankleitzahl nicht im Bankenverzeichnis");
    const tBericht mitGrund = SEPAInfoDrucken(v, rahmen);
    EXPECT_TRUE(mitGrund.Querformat);
    ASSERT_EQ(mitGrund.Spalten.size(), 7u);
    EXPECT_EQ(mitGrund.Spalten.back().Titel, QStringLiteral("Grund"));
    EXPECT_EQ(mitGrund.Zeilen[0].Zellen.back().Text, v[0].Grund);
    // A connection without a reason gets an empty cell in that column.
    EXPECT_EQ(mitGrund.Zeilen[1].Zellen.back().Text, QString());
}

// Each kind as a PDF: the file is a PDF and shows the title, a row and the total or the foot.
TEST_F(Listenberichte, PdfJeBerichtsart) {
    // Staging is needed so the import report has a row and an amount to find in its PDF.
    stagen();
    QTemporaryDir ordner;
    const std::pair<tBericht, QStringList> faelle[] = {
        {suchen(maerz()),
         {QStringLiteral("Erfassungssuche"), QStringLiteral("vom 01.03.2024 bis 31.03.2024"),
          QStringLiteral("Überweisung Großhandel"), QStringLiteral("Addition"),
          QStringLiteral("1.690,55")}},
        {ErfassungenImportUnzugeordnetDrucken(
             daten(), DatevTabelle::Self, inst.benutzerId(),
             BerichtsrahmenDerSitzung(QStringLiteral("Nicht zugeordnete Erfassungen"))),
         {QStringLiteral("Nicht zugeordnete Erfassungen"), QStringLiteral("Miete Lager"),
          QStringLiteral("47,11"), QStringLiteral("Seite 1 von 1")}},
        {SEPAInfoDrucken(
             sepaVerbindungen(),
             BerichtsrahmenDerSitzung(QStringLiteral("SEPA Umstellung"),
                                      {QStringLiteral("Fehlerhafte SEPA Bankverbindungen")})),
         {QStringLiteral("SEPA Umstellung"), QStringLiteral("Fehlerhafte SEPA Bankverbindungen"),
          QStringLiteral("Labor Süd"), QStringLiteral("10020030"),
          QStringLiteral("gedruckt von: Admin")}}};
    int i = 0;
    for (const auto& [bericht, texte] : faelle) {
        // The counter gives each report its own file name, 0.pdf, 1.pdf and so on, in one
        // temporary folder.
        alsPdfPruefen(bericht, ordner.filePath(QStringLiteral("%1.pdf").arg(i++)), texte);
    }
}

} // namespace
