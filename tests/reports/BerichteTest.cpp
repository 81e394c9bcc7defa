/*
 * Renders the cash, bank and goods-receipt area reports, account sheets, open-item lists and the
 * payment-collective report from rows the fixture writes. Text renderings are compared with
 * expected files, and PDFs are checked against the texts pdftotext extracts. SetUp spreads one
 * March booking set over three areas and adds one April row that no March report may show.
 * offenePostenUndSammler adds open items and collective 7 only where a test calls it, so reports
 * built before that call see none of it.
 */
#include "Bankensammlerbericht.h"
#include "Bereichsdruck.h"
#include "BerichtZeichnen.h"
#include "Berichtsumgebung.h"
#include "Golddatei.h"
#include "Kontoblatt.h"
#include "OPListenbericht.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

class Berichte : public Berichtsumgebung {
protected:
    void SetUp() override {
        Berichtsumgebung::SetUp();
        // Opening balance of the bank account 1800 in cents, -120,00 on 1 March, which the bank
        // report starts from.
        daten().ausfuehren(QStringLiteral("INSERT INTO Salden (Konto, Datum, Saldo) VALUES "
                                          "(1800, '2024-03-01', -12000)"));
        // The March cash rows give the end balance the tests expect: 100,00 + 50,00 − 180,55 −
        // 20,00 + 51,05 = 0,50, with the balance below zero after the 180,55 payment.
        zeile(1, true, 1, "2024-03-02", 1600, 8400, 5000, "E", "Tageseinnahme", "K-1");
        zeile(2, true, 1, "2024-03-05", 1600, 90001, 18055, "A", "Zahlung Großhandel", "K-2",
              "R-77");
        // Booking 3 is a main row of 20,00 with two split rows of 12,00 and 8,00 against 6300 and
        // 6310; the splits add up to the main row.
        zeile(3, true, 1, "2024-03-06", 1600, 1590, 2000, "A", "Porto und Büro", "K-3");
        zeile(3, false, 1, "2024-03-06", 1590, 6300, 1200, "A", "Porto", "K-3");
        zeile(3, false, 1, "2024-03-06", 1590, 6310, 800, "A", "Büro", "K-3");
        zeile(4, true, 1, "2024-03-07", 1600, 69500, 5105, "E", "Zahlung Kundin", "K-4", "A-5");
        zeile(5, true, 2, "2024-03-10", 1800, 90001, 30000, "A", "Überweisung Großhandel", "B-1",
              "R-78");
        zeile(6, true, 2, "2024-03-12", 1800, 90001, 3000, "E", "Gutschrift Großhandel", "B-2");
        zeile(7, true, 3, "2024-03-03", 5400, 90001, 119000, "A", "Wareneingang März", "W-1",
              "R-77");
        zeile(8, true, 3, "2024-03-04", 5300, 90001, 10700, "A", "Ware ermäßigt", "W-2", "R-79");
        zeile(9, true, 3, "2024-03-08", 5400, 90001, 5950, "E", "Gutschrift Retoure", "W-3", "G-1");
        // Dated April, so every March selection has to leave it out.
        zeile(10, true, 1, "2024-04-02", 1600, 8400, 99900, "E", "April", "K-5");
    }

    // Two invoices of the supplier in the user's print buffer, one of them with a deleted row
    // and a discount; and the payment collective 7 with two lines for him and one for another.
    void offenePostenUndSammler() {
        // R-77 has 1.190,00 invoiced, 180,55 paid and a deleted 50,00 payment with a remark; row 4
        // is the second invoice R-79 and gets booking ID -1, while the others reuse their own ID.
        for (const auto& [id, rech, datum, rechCent, zahlCent, skonto, geloescht, bemerkung] :
             {std::tuple{1, "R-77", "2024-03-03", 119000, 0, 0, 0, ""},
              std::tuple{2, "R-77", "2024-03-05", 0, 18055, 0, 0, ""},
              std::tuple{3, "R-77", "2024-03-06", 0, 5000, 0, 1, "Irrtum"},
              std::tuple{4, "R-79", "2024-03-04", 10700, 0, 214, 0, ""}})
            daten().ausfuehren(
                QStringLiteral("INSERT INTO OffenePosten (ID, BuchungsID, Konto, Rechnungsnummer, "
                               "Belegdatum, RechBetrag, ZahlBetrag, SkontoSatz, Skonto, Bemerkung, "
                               "Geloescht, NettoTage, SkontoTage, ValutaTage) VALUES (?, ?, 90001, "
                               "?, ?, ?, ?, 2, ?, ?, ?, 30, 10, 0)"),
                {id, id == 4 ? -1 : id, rech, datum, rechCent, zahlCent, skonto, bemerkung,
                 geloescht});
        // The user's proposal rows: R-77 still owes 1.190,00 − 180,55 = 1.009,45, and R-79 pays
        // 107,00 less its 2,14 discount = 104,86. Together they make the 1.114,31 the OP list PDF
        // must show.
        for (const auto& [id, rech, rechCent, zuzahlen, skonto, zahl] :
             {std::tuple{1, "R-77", 119000, 100945, 0, 100945},
              std::tuple{2, "R-79", 10700, 10700, 214, 10486}})
            daten().ausfuehren(
                QStringLiteral("INSERT INTO ZVVorschlagslisten (ID, BenutzerID, Konto, "
                               "Bezeichnung, Rechnungsnummer, Belegdatum, Faelligkeitsdatum, "
                               "zuzahlen, RechBetrag, Skontodatum, SkontoSatz, Skonto, Zahlbetrag, "
                               "Summe, Geloescht) VALUES (?, ?, 90001, 'Großhandel Nord', ?, "
                               "'2024-03-03', '2024-04-02', ?, ?, '2024-03-13', 2, ?, ?, 0, 0)"),
                {id, inst.benutzerId(), rech, zuzahlen, rechCent, skonto, zahl});
        // Collective 7, created 15 March and to be executed 18 March; both dates appear in the
        // collective report's PDF.
        daten().ausfuehren(QStringLiteral(
            "INSERT INTO ZVBegleitschreiben (ID, BereichsBezeichnung, ErstelltAm, "
            "AusfuehrungsDatum, ErstellerBankleitzahl, ErstellerKontonummer, AusgefuehrtVon, "
            "BuchungID) VALUES (7, 'Stadtbank', '2024-03-15 09:00:00', '2024-03-18', "
            "'10020030', '4711', 'AD', 0)"));
        // All three lines share collective ID 7: 1.009,45 + 104,86 + 171,19 = 1.285,50, the total
        // the collective report prints. One of the three lines belongs to a different account.
        for (const auto& [konto, empfaenger, rech, cent] :
             {std::tuple{90001, "Großhandel Nord", "R-77", 100945},
              std::tuple{90001, "Großhandel Nord", "R-79", 10486},
              std::tuple{90002, "Labor Süd", "L-1", 17119}})
            daten().ausfuehren(
                QStringLiteral("INSERT INTO ZVUeberweisungen (ID, Konto, Empfaenger, "
                               "Bankleitzahl, Kontonummer, IBAN, Rechnungsnummer, Belegdatum, "
                               "ZahlBetrag, Summe) VALUES (7, ?, ?, '', '', "
                               "'DE02120300000000202051', ?, '2024-03-15', ?, 0)"),
                {konto, empfaenger, rech, cent});
    }

    // Selection of one booking area over all of March, sorted by document date.
    tBereichsdruckAuswahl maerz(int bereich) {
        return {bereich, QDate(2024, 3, 1), QDate(2024, 3, 31), Erfassungssortierung::Belegdatum};
    }
};

// Cash book from an opening balance of 100,00: a payment turns the balance red, split rows
// print in italics on silver without date and balance, and the end balance of 0,50 keeps its
// leading zero. The bank starts at -120,00 with 120,00 in the payments of its opening line.
TEST_F(Berichte, GeldkontenUndJournalWieErwartet) {
    // Each area report is rendered to text and compared with its own expected file.
    for (const auto& [bereich, datei] :
         {std::pair{1, "kasse_maerz.txt"}, std::pair{2, "bank_maerz.txt"},
          std::pair{3, "wareneingang_maerz.txt"}}) {
        // An empty result means the report was refused, and the assertion stops the test before
        // rendering.
        const std::optional<tBericht> b = BereichDruckVorbereiten(dm, maerz(bereich));
        ASSERT_TRUE(b);
        EXPECT_TRUE(WieErwartet(BerichtAlsText(*b).toUtf8(), golddatei(datei)));
    }
    // Building the three reports must not raise any message.
    EXPECT_TRUE(fragen.meldungen.empty());
}

// The customer 69500 lies above 69000 but in the chart's customer range: what she pays stands
// positive in "Bezahlung". The supplier's sheet collects invoices and payments of all areas; the
// cash account's sheet carries its opening balance in the head.
TEST_F(Berichte, KontoblaetterWieErwartet) {
    for (const auto& [konto, datei] :
         {std::pair{90001, "kontoblatt_90001.txt"}, std::pair{69500, "kontoblatt_69500.txt"},
          std::pair{1600, "kontoblatt_1600.txt"}}) {
        // The sheets cover only March, so the April row stays out.
        const std::optional<tBericht> b =
            KontoblattDrucken(dm, konto, QDate(2024, 3, 1), QDate(2024, 3, 31));
        ASSERT_TRUE(b);
        EXPECT_TRUE(WieErwartet(BerichtAlsText(*b).toUtf8(), golddatei(datei)));
    }
}

// Each case gives the sheet's account, the area kind, the booked account, the side and the amount,
// then the cents expected in Einnahme and Ausgabe. For 90001 a kind 3 row of 500 on side A lands
// as +500 in Einnahme and one of 60 on side E as −60. A kind 1 row goes to Ausgabe instead: +200
// for A, −30 for E. On the sheet of 1600 itself the choice flips: a kind 1 receipt of 90 goes to
// Einnahme, a kind 3 payment of 90 to Ausgabe.
TEST(KontoblattBetraege, SpaltenNachKontoartUndBereichsart) {
    struct Fall {
        qint64 blatt;
        int art;
        qint64 konto;
        const char* seite;
        qint64 betrag;
        qint64 einnahme;
        qint64 ausgabe;
    };
    for (const Fall& f : {
             // Customers 10001 and 69500 in a kind 1 area: a receipt on the cash account counts as
             // a positive Ausgabe. 69999 in kind 2 with side A gives −40.
             Fall{10001, 1, 1600, "E", 100, 0, 100},
             Fall{69500, 1, 1600, "E", 100, 0, 100},
             Fall{69999, 2, 1800, "A", 40, 0, -40},
             Fall{90001, 1, 1600, "A", 200, 0, 200},
             Fall{90001, 1, 1600, "E", 30, 0, -30},
             Fall{80001, 2, 1800, "E", 30, 0, -30},
             Fall{90001, 3, 5400, "A", 500, 500, 0},
             Fall{90001, 3, 5400, "E", 60, -60, 0},
             Fall{10001, 4, 4400, "E", 70, 70, 0},
             Fall{10001, 4, 4400, "A", 70, -70, 0},
             Fall{90001, 0, 1465, "E", 10, 0, 10},
             Fall{90001, 0, 1460, "E", 10, -10, 0},
             Fall{90001, 0, 1460, "A", 10, -10, 0},
             Fall{1600, 1, 1600, "E", 90, 90, 0},
             Fall{1600, 3, 1600, "A", 90, 0, 90},
         }) {
        tErfassungsZeile z;
        z.Bereichsart = f.art;
        z.Konto = f.konto;
        z.GKonto = f.blatt;
        z.Buchungsseite = QString::fromLatin1(f.seite);
        z.Betrag = Betrag::ausCent(f.betrag);
        // Only the sheet account and the row are passed in; the row's GKonto is set to that same
        // account.
        const tKontoblattBetraege w = KontoblattBetraege(f.blatt, z);
        EXPECT_EQ(w.Einnahme.cent(), f.einnahme) << f.blatt << ' ' << f.art << ' ' << f.seite;
        EXPECT_EQ(w.Ausgabe.cent(), f.ausgabe) << f.blatt << ' ' << f.art << ' ' << f.seite;
    }
}

// A reversed day range is refused with the message of the cash export instead of an empty
// report.
TEST_F(Berichte, UmgekehrterZeitraumMitMeldung) {
    // Swapping Von and Bis turns the range into 31 March to 1 March.
    tBereichsdruckAuswahl a = maerz(1);
    std::swap(a.Von, a.Bis);
    EXPECT_FALSE(BereichDruckVorbereiten(dm, a));
    EXPECT_FALSE(KontoblattDrucken(dm, 1600, a.Von, a.Bis));
    // Each refusal raises the same message once, so exactly two entries appear.
    EXPECT_EQ(
        fragen.texte(),
        QStringList(2, QStringLiteral("Das Enddatum darf nicht kleiner als der Beginn sein!")));
}

TEST_F(Berichte, KontoblattFuerTextschluessel) {
    // Creates the text key BUERO; the lookup accepts either an account number or a key name, and
    // BUERO resolves to 6310.
    bueroTextschluesselAnlegen();
    EXPECT_EQ(KontoblattKontoErmitteln(dm, QStringLiteral("1600")), 1600);
    EXPECT_EQ(KontoblattKontoErmitteln(dm, QStringLiteral("BUERO")), 6310);
    EXPECT_FALSE(KontoblattKontoErmitteln(dm, QStringLiteral("XYZ")));
    // Clearing the key's account turns the same lookup into a refusal with a message of its own.
    archiv().ausfuehren(QStringLiteral("UPDATE Textschluessel SET Konto=0 WHERE TSName='BUERO'"));
    EXPECT_FALSE(KontoblattKontoErmitteln(dm, QStringLiteral("BUERO")));
    EXPECT_EQ(
        fragen.texte(),
        (QStringList{QStringLiteral("Der Textschlüssel \"XYZ\" wurde nicht gefunden!"),
                     QStringLiteral("Dem Textschlüssel \"BUERO\" ist kein Konto hinterlegt!")}));
}

// Many rows break into pages that each repeat the column head; the foot counts them.
TEST_F(Berichte, SeitenumbruchUndLeererKopf) {
    // 150 rows of 1,00 each on 1600, all on one day.
    std::vector<tErfassungsZeile> zeilen(150);
    for (tErfassungsZeile& z : zeilen) {
        z.Belegdatum = QDate(2024, 3, 1);
        z.Konto = 1600;
        z.Buchungsseite = QStringLiteral("E");
        z.Betrag = Betrag::ausCent(100);
    }
    // A list holding one empty extra line still yields no extra lines in the frame.
    tBerichtsrahmen r = BerichtsrahmenDerSitzung(QStringLiteral("Kasse"), {QString()});
    EXPECT_TRUE(r.Zusatzzeilen.isEmpty());
    // Cash report for 1600 with a zero opening balance.
    const tBericht b = GeldkontenBericht(r, zeilen, Betrag(), 1600);
    ASSERT_EQ(b.Seiten.size(), 3u);
    int summe = 0;
    for (const tBerichtsseite& s : b.Seiten)
        summe += s.Anzahl;
    // The page counts add up to 153: the 150 bookings plus three further counted lines.
    EXPECT_EQ(summe, 153);
    // The end balance stays with the addition above it.
    EXPECT_GE(b.Seiten.back().Anzahl, 2);
    EXPECT_TRUE(BerichtAlsText(b).contains(QStringLiteral("Fuß: Seite 3 von 3")));
}

// Each kind as a PDF: the file is a PDF and shows the title, a booking and the total.
TEST_F(Berichte, PdfJeBerichtsart) {
    // The PDFs go to a temporary directory that is removed with the test.
    QTemporaryDir ordner;
    struct Fall {
        std::optional<tBericht> bericht;
        QStringList texte;
    };
    std::vector<Fall> faelle;
    // These three reports are built before offenePostenUndSammler runs, so they use the SetUp rows
    // only.
    faelle.push_back({BereichDruckVorbereiten(dm, maerz(1)),
                      {QStringLiteral("Kasse"), QStringLiteral("Zahlung Großhandel"),
                       QStringLiteral("Endsaldo"), QStringLiteral("0,50"),
                       QStringLiteral("Seite 1 von 1"), QStringLiteral("gedruckt von: Admin")}});
    faelle.push_back({BereichDruckVorbereiten(dm, maerz(3)),
                      {QStringLiteral("Wareneingang"), QStringLiteral("Ware ermäßigt"),
                       QStringLiteral("1.190,00")}});
    // 786,95 follows from the supplier's rows: invoices of 1.190,00 + 107,00 less a 59,50 credit,
    // minus payments of 180,55 + 300,00 less a 30,00 credit.
    faelle.push_back({KontoblattDrucken(dm, 90001, QDate(2024, 3, 1), QDate(2024, 3, 31)),
                      {QStringLiteral("Kontoblatt"), QStringLiteral("Überweisung Großhandel"),
                       QStringLiteral("786,95")}});
    // Open items and collective 7 must exist before the OP lists and the collective report are
    // built.
    offenePostenUndSammler();
    const qint64 benutzer = inst.benutzerId();
    // The label passed last must reappear in the PDF, next to the supplier's heading and the
    // 1.114,31 total.
    faelle.push_back(
        {OPListeDrucken(daten(), benutzer,
                        BerichtsrahmenDerSitzung(QStringLiteral("OP-Liste (Lieferanten)")),
                        QStringLiteral("Stadtbank")),
         {QStringLiteral("OP-Liste (Lieferanten)"), QStringLiteral("Großhandel Nord (90001)"),
          QStringLiteral("R-77"), QStringLiteral("1.114,31"), QStringLiteral("Stadtbank")}});
    // The single-item list shows R-77 with its remaining 1.009,45 and a discount column.
    faelle.push_back(
        {OPListeEinzelnDrucken(daten(), benutzer,
                               BerichtsrahmenDerSitzung(QStringLiteral("OP-Liste (Lieferanten)"))),
         {QStringLiteral("Rechnungsnummer: R-77"), QStringLiteral("Skonto"),
          QStringLiteral("1.009,45")}});
    faelle.push_back({BankensammlerDrucken(dm, 7),
                      {QStringLiteral("Sammler # 7"),
                       QStringLiteral("Ausdruck für die Zahlungen vom 15.03.2024"),
                       QStringLiteral("Großhandel Nord"), QStringLiteral("1.285,50"),
                       QStringLiteral("Sammler wird ausgeführt am: 18.03.2024")}});
    // Files are named by index, so each case writes its own PDF.
    for (size_t i = 0; i < faelle.size(); ++i) {
        ASSERT_TRUE(faelle[i].bericht);
        alsPdfPruefen(*faelle[i].bericht, ordner.filePath(QStringLiteral("%1.pdf").arg(i)),
                      faelle[i].texte);
    }
}

} // namespace
