/*
 * Checks the master-data lists: customers and suppliers in each display choice, business data,
 * text keys and general-ledger accounts. It compares them against golden files, checks them as
 * PDFs and runs them through the admin tool's batch print command. The fixture edits and adds
 * archive rows for suppliers and customers, payment data and bank connections, all keyed to the
 * installation's mnr(); one customer belongs to another number and is marked non-public.
 * StammdatenlistenBefehl joins this fixture with KivoAdminAufruf, so command runs read the same
 * seeded data.
 */
#include "../tools/KivoAdminAufruf.h"
#include "BerichtZeichnen.h"
#include "Berichtsumgebung.h"
#include "Firmendaten.h"
#include "Firmendatenbericht.h"
#include "Golddatei.h"
#include "KundenLieferantenbericht.h"
#include "Sachkontenbericht.h"
#include "Textschluesselbericht.h"

#include <QFile>
#include <QTemporaryDir>

namespace {

// Two goods suppliers, one with payment terms and a checked SEPA connection, one with only a
// post box; a cost supplier; the customer with her direct-debit mandate and a Dutch IBAN; and
// a customer of another business, which no list of this one shows.
class Stammdatenlisten : public Berichtsumgebung {
protected:
    void SetUp() override {
        Berichtsumgebung::SetUp();
        // Gives supplier 90001 a full address and contact data, so address blocks have content and
        // the town search has something to match.
        archiv().ausfuehren(QStringLiteral(
            "UPDATE Lieferanten SET Strasse='Hafenstr. 5', PLZ='20457', Ort='Hamburg', "
            "Telefonnummer='040 123456', eMailAdresse='info@grosshandel.de' WHERE Konto=90001"));
        // Supplier 90002 gets only a post box and no street, which covers the address block's
        // other form.
        archiv().ausfuehren(QStringLiteral("UPDATE Lieferanten SET Bezeichnung='Labor Süd', "
                                           "Postfach='1234' WHERE Konto=90002"));
        // The cost supplier is public and created by this installation's mnr, bound through the
        // placeholder.
        archiv().ausfuehren(QStringLiteral("INSERT INTO Lieferanten (Konto, Bezeichnung, "
                                           "Oeffentlich, AngelegtVonMNr) VALUES (80001, "
                                           "'Stadtwerke', 1, ?)"),
                            {inst.mnr()});
        archiv().ausfuehren(QStringLiteral("UPDATE Kunden SET PLZ='10115', Ort='Berlin' WHERE "
                                           "Konto=69500"));
        // The foreign customer is neither public nor created by this mnr, so it must appear in no
        // list.
        archiv().ausfuehren(QStringLiteral("INSERT INTO Kunden (Konto, Bezeichnung, Oeffentlich, "
                                           "AngelegtVonMNr) VALUES (20100, 'Fremdkunde', 0, "
                                           "'99999')"));
        // ?1 binds the one mnr to both rows: supplier 90001 with open items, 30 net days and 2 %
        // discount within 10 days, and customer 69500 with direct debit and a mandate reference
        // dated 15 January 2024.
        archiv().ausfuehren(
            QStringLiteral("INSERT INTO KontoZVDaten (MNr, Konto, Bankeinzug, OPOS, NettoTage, "
                           "SkontoTage, SkontoSatz, Kundennummer, StandardBankVerbindung, "
                           "Mandatsreferenz, MandatsunterschriftDatum) VALUES "
                           "(?1, 90001, 0, 1, 30, 10, 2, 'K-4711', 0, NULL, NULL), "
                           "(?1, 69500, 1, 0, 14, 0, 0, '', 0, 'M-2024-01', '2024-01-15')"),
            {inst.mnr()});
        // Only the supplier's connection is marked as checked; the customer's has a foreign IBAN
        // with empty bank code and account number.
        archiv().ausfuehren(
            QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto, IBAN, BIC, "
                           "Bankleitzahl, Kontonummer, geprueft) VALUES "
                           "(0, ?1, 90001, 'DE89370400440532013000', 'COBADEFFXXX', '37040044', "
                           "'532013000', 1), (0, ?1, 69500, 'NL91ABNA0417164300', 'ABNANL2A', "
                           "'', '', 0)"),
            {inst.mnr()});
    }
};

// Each display choice prints its blocks with the columns it names; a search and "nur
// verwendete" stand in the title lines, IBANs print in groups of four.
TEST_F(Stammdatenlisten, KundenUndLieferantenWieErwartet) {
    tPersonenkontoSuche hamburg;
    hamburg.Feld = Suchfeld::Ort;
    // The search text is a lower-case fragment of the town set for 90001 in SetUp.
    hamburg.Text = QStringLiteral("ham");
    struct Fall {
        int kontoArt;
        int anzeige;
        tPersonenkontenFilter filter;
        const char* datei;
    };
    for (const Fall& f : {
             // Each case pairs an account kind, a display choice and a filter with the golden file
             // its report must match.
             Fall{KontoArt::Lieferant, AnzeigeArt::AdresseUndZVDaten, {}, "lieferanten_alles.txt"},
             Fall{KontoArt::AlleLieferanten, AnzeigeArt::NurAdresse, {}, "lieferanten_adresse.txt"},
             Fall{KontoArt::Lieferant,
                  AnzeigeArt::NurZVDaten,
                  {hamburg, false},
                  "lieferanten_zv_suche.txt"},
             Fall{KontoArt::Kunde, AnzeigeArt::AdresseUndZVDaten, {}, "kunden_alles.txt"},
         }) {
        const tBericht b = KundenLieferantenDrucken(dm, {f.kontoArt, f.filter, f.anzeige});
        EXPECT_TRUE(WieErwartet(BerichtAlsText(b).toUtf8(), golddatei(f.datei)));
    }
}

// A long list breaks between accounts, never inside an account's blocks.
TEST_F(Stammdatenlisten, KontoBleibtAufSeinerSeite) {
    // Sixty more suppliers, 94000 to 94059, with two-digit zero-padded names, make the list run
    // past two pages.
    for (int i = 0; i < 60; ++i)
        archiv().ausfuehren(
            QStringLiteral("INSERT INTO Lieferanten (Konto, Bezeichnung, "
                           "Strasse, PLZ, Ort, Oeffentlich, AngelegtVonMNr) "
                           "VALUES (?, ?, 'Weg 1', '12345', 'Ort', 1, ?)"),
            {94000 + i, QStringLiteral("Lieferant %1").arg(i, 2, 10, QChar(u'0')), inst.mnr()});
    const tBericht b =
        KundenLieferantenDrucken(dm, {KontoArt::Lieferant, {}, AnzeigeArt::AdresseUndZVDaten});
    ASSERT_GT(b.Seiten.size(), 2u);
    // A row with a single cell opens an account, so every page must start with such a row.
    for (const tBerichtsseite& s : b.Seiten) {
        EXPECT_EQ(b.Zeilen[size_t(s.ErsteZeile)].Zellen.size(), 1u)
            << "Seite beginnt mit Zeile " << s.ErsteZeile;
    }
}

TEST_F(Stammdatenlisten, FirmendatenTextschluesselUndSachkontenWieErwartet) {
    // The session's business is copied; the changed fields reach only the printed copy, not the
    // session.
    tFirma f = Sitzung().Firma;
    f.Strasse = QStringLiteral("Marktplatz 1");
    f.PLZ = QStringLiteral("04109");
    f.Ort = QStringLiteral("Leipzig");
    f.GlaeubigerID = QStringLiteral("DE98ZZZ09999999999");
    f.ErfassungsBeginn = QDate(2024, 1, 1);
    EXPECT_TRUE(WieErwartet(BerichtAlsText(FirmendatenDrucken(f)).toUtf8(),
                            golddatei(QStringLiteral("firmendaten.txt"))));

    // The standard office text keys are created first; the three keys below add mixed-case names,
    // one with an empty text and one without an account.
    bueroTextschluesselAnlegen();
    for (const auto& [name, text, konto] :
         {std::tuple{"GROSS", "", 90001}, std::tuple{"bank", "Bankgebühren", 6300},
          std::tuple{"Kasse", "Kassendifferenz", 0}}) {
        tTextschluessel ts;
        ts.TSName = QString::fromUtf8(name);
        ts.Buchungstext = QString::fromUtf8(text);
        ts.Buchungsseite = QStringLiteral("E");
        ts.Steuer = QStringLiteral("0");
        ts.Konto = konto;
        // ASSERT stops the test if a save fails, since the golden file would otherwise differ for
        // the wrong reason.
        ASSERT_TRUE(TextschluesselSpeichern(archiv(), inst.mnr(), ts, false));
    }
    EXPECT_TRUE(WieErwartet(
        BerichtAlsText(TextschluesselDrucken(dm, {}, QStringLiteral("alle anzeigen"))).toUtf8(),
        golddatei(QStringLiteral("textschluessel.txt"))));

    EXPECT_TRUE(WieErwartet(BerichtAlsText(SachkontenDrucken(dm, 0, QString())).toUtf8(),
                            golddatei(QStringLiteral("sachkonten.txt"))));
    // The lower-case search term is echoed in quotes as the report's extra header line.
    const tBericht gesucht = SachkontenDrucken(dm, 0, QStringLiteral("kasse"));
    EXPECT_EQ(gesucht.Rahmen.Zusatzzeilen, QStringList(QStringLiteral("Suchbegriff: \"kasse\"")));
    // The search leaves two rows, the first being the account named Kasse.
    ASSERT_EQ(gesucht.Zeilen.size(), 2u);
    EXPECT_EQ(gesucht.Zeilen[0].Zellen[1].Text, QStringLiteral("Kasse"));
}

// Each new kind as a PDF: the file is a PDF and shows the title, a text and the count.
TEST_F(Stammdatenlisten, PdfJeBerichtsart) {
    QTemporaryDir ordner;
    // This fixture adds no text keys, so that list counts 0; the ledger list counts 9 accounts.
    const std::pair<tBericht, QStringList> faelle[] = {
        {KundenLieferantenDrucken(dm, {KontoArt::Lieferant, {}, AnzeigeArt::AdresseUndZVDaten}),
         {QStringLiteral("Lieferanten"), QStringLiteral("Großhandel Nord (90001)"),
          QStringLiteral("DE89 3704 0044 0532 0130 00"), QStringLiteral("Anzahl Konten: 2")}},
        {KundenLieferantenDrucken(dm, {KontoArt::Kunde, {}, AnzeigeArt::NurZVDaten}),
         {QStringLiteral("Kunden"), QStringLiteral("M-2024-01"),
          QStringLiteral("Anzahl Konten: 1")}},
        {FirmendatenDrucken(Sitzung().Firma),
         {QStringLiteral("Firmendaten"), QStringLiteral("Löwen-Apotheke"),
          QStringLiteral("Gläubiger-ID:")}},
        {TextschluesselDrucken(dm, {}, QStringLiteral("alle anzeigen")),
         {QStringLiteral("Textschlüssel"), QStringLiteral("alle anzeigen"),
          QStringLiteral("Anzahl Textschlüssel: 0")}},
        {SachkontenDrucken(dm, 0, QString()),
         {QStringLiteral("Sachkonten"), QStringLiteral("Kasse"),
          QStringLiteral("Anzahl Sachkonten: 9")}},
    };
    int i = 0;
    for (const auto& [bericht, texte] : faelle) {
        alsPdfPruefen(bericht, ordner.filePath(QStringLiteral("%1.pdf").arg(i++)), texte);
    }
}

// Multiple inheritance gives the command tests both the seeded data and starten(), aus and fehler.
class StammdatenlistenBefehl : public Stammdatenlisten, protected KivoAdminAufruf {};

// The batch command prints the same lists; the display choice is named in words.
TEST_F(StammdatenlistenBefehl, DruckSchreibtDieListen) {
    QTemporaryDir ablage;
    // One PDF path serves every case.
    const QString pdf = ablage.filePath(QStringLiteral("liste.pdf"));
    struct Fall {
        QStringList bericht;
        QString text;
    };
    for (const Fall& f : {
             Fall{{"lieferanten", "zv"}, QStringLiteral("Stadtwerke (80001)")},
             Fall{{"kunden", "adresse"}, QStringLiteral("10115 Berlin")},
             Fall{{"textschluessel"}, QStringLiteral("Anzahl Textschlüssel")},
             Fall{{"sachkonten"}, QStringLiteral("Anzahl Sachkonten")},
             Fall{{"betriebsdaten"}, QStringLiteral("Beginn Wirtschaftsjahr:")},
         }) {
        // The trace names the report arguments of the case that fails.
        SCOPED_TRACE(f.bericht.join(u' ').toStdString());
        // Deleting the previous case's PDF keeps an old file from passing the text check.
        QFile::remove(pdf);
        // The fixed arguments name the data folder, area, mnr and user; the case's report words
        // follow, then --pdf with the target, and one line is fed on standard input.
        ASSERT_EQ(starten(QStringList{QStringLiteral("druck"), inst.datenverzeichnis(),
                                      inst.bereich(), inst.mnr(), QStringLiteral("Admin")} +
                              f.bericht + QStringList{QStringLiteral("--pdf"), pdf},
                          "geheim\n"),
                  0)
            << fehler.toStdString();
        // On success the command writes the PDF path, a tab and 1 on standard output.
        EXPECT_EQ(aus, pdf + QStringLiteral("\t1\n"));
        EXPECT_TRUE(pdfText(pdf).contains(f.text)) << pdfText(pdf).toStdString();
    }
    // An unknown display word must end with exit code 1 and an error naming the three allowed
    // words.
    EXPECT_EQ(starten({QStringLiteral("druck"), inst.datenverzeichnis(), inst.bereich(), inst.mnr(),
                       QStringLiteral("Admin"), QStringLiteral("kunden"), QStringLiteral("alle"),
                       QStringLiteral("--pdf"), pdf},
                      "geheim\n"),
              1);
    EXPECT_TRUE(fehler.contains(QStringLiteral("\"alle\" ist weder \"adresse\" noch \"zv\" noch "
                                               "\"alles\".")))
        << fehler.toStdString();
}

} // namespace
