/*
 * Tests account handling. The pure range functions of the chart of accounts are checked first. The
 * fixture-based tests then cover number allocation, saving with text keys and bank connections,
 * per-business visibility of shared accounts, bulk loads that must match single loads,
 * payment-data defaults, rules for shared accounts, deletion checked across businesses,
 * similar-name hints, and bank directory lookups. All businesses share one archive database, while
 * each business has its own data file. The second business's file is opened through the fixture so
 * the checks that span businesses can see it.
 */
#include "Konten.h"
#include "Bankverbindungen.h"
#include "Einrichtung.h"
#include "Stammdatenumgebung.h"
#include "Textschluessel.h"

#include <QFile>

namespace {

// Kind 1 covers 10000–69999, kind 2 covers 80000–89999 and kind 0 covers 90000–99999. Anything
// else, including 70000, gives -1. Kinds 0 and 2 read from the Lieferanten table and kind 1 from
// Kunden.
TEST(Kontenplan, ArtTabelleUndGrenzen) {
    const struct {
        qint64 konto;
        int art;
    } faelle[] = {{9999, -1}, {10000, 1}, {69999, 1}, {70000, -1}, {80000, 2},
                  {89999, 2}, {90000, 0}, {99999, 0}, {100000, -1}};
    for (const auto& f : faelle) {
        EXPECT_EQ(KontoArtErmitteln(f.konto), f.art) << f.konto;
        EXPECT_EQ(IstPersonenkonto(f.konto), f.art >= 0) << f.konto;
    }
    EXPECT_EQ(KontoTabelle(0), QStringLiteral("Lieferanten"));
    EXPECT_EQ(KontoTabelle(2), QStringLiteral("Lieferanten"));
    EXPECT_EQ(KontoTabelle(1), QStringLiteral("Kunden"));
    EXPECT_EQ(KontoTabelle(-1), QString());
}

// The open-item lists, payment runs and the SEPA conversion take all suppliers as one range.
TEST(Kontenplan, AlleLieferantenUndKunden) {
    // AlleLieferanten spans both supplier kinds, 80000–99999. The kind -1 matches no account at
    // all.
    const struct {
        qint64 konto;
        bool lieferant, kunde;
    } faelle[] = {{9999, false, false},   {10000, false, true},  {69999, false, true},
                  {70000, false, false},  {79999, false, false}, {80000, true, false},
                  {89999, true, false},   {90000, true, false},  {99999, true, false},
                  {100000, false, false}, {0, false, false}};
    for (const auto& f : faelle) {
        EXPECT_EQ(KontoInArt(f.konto, KontoArt::AlleLieferanten), f.lieferant) << f.konto;
        EXPECT_EQ(KontoInArt(f.konto, KontoArt::Kunde), f.kunde) << f.konto;
        EXPECT_EQ(KontoInArt(f.konto, -1), false) << f.konto;
    }
    EXPECT_EQ(KontoTabelle(KontoArt::AlleLieferanten), QStringLiteral("Lieferanten"));
}

// Each name maps to a block of 100 numbers. Leading blanks are skipped and a lowercase name still
// finds its block. Names starting with an umlaut or a digit fall back to 29000–69999, and an empty
// name gets the whole customer range.
TEST(Kontenplan, KundenblockNachName) {
    const struct {
        const char16_t* name;
        qint64 von;
        qint64 bis;
    } faelle[] = {
        {u"Schmidt", 22000, 22099}, {u"Stein", 22100, 22199},   {u"Sauer", 21900, 21999},
        {u"Zander", 22800, 22899},  {u"  adler", 20100, 20199}, {u"Ömer", 29000, 69999},
        {u"3M", 29000, 69999},      {u"", 10000, 69999},        {u"Tee", 22200, 22299},
    };
    for (const auto& f : faelle) {
        const tKontenGrenzen g = KundenNummernblock(QString::fromUtf16(f.name));
        EXPECT_EQ(g.KontoVon, f.von) << QString::fromUtf16(f.name).toStdString();
        EXPECT_EQ(g.KontoBis, f.bis) << QString::fromUtf16(f.name).toStdString();
    }
}

TEST(Kontenplan, PersonenNameUndMandatsreferenz) {
    EXPECT_EQ(PersonenName(QStringLiteral("Meier"), QStringLiteral("Dr."), QStringLiteral("Hans")),
              QStringLiteral("Meier Dr., Hans"));
    EXPECT_EQ(PersonenName(QStringLiteral("Meier"), QString(), QStringLiteral("Hans")),
              QStringLiteral("Meier, Hans"));
    EXPECT_EQ(PersonenName(QStringLiteral("Meier"), QString(), QString()), QStringLiteral("Meier"));
    // Umlauts and ß are spelled out, and blanks and '&' are dropped.
    EXPECT_EQ(MandatsreferenzAusName(QStringLiteral("Müller & Söhne GmbH")),
              QStringLiteral("MuellerSoehneGmbH"));
    EXPECT_EQ(MandatsreferenzAusName(QStringLiteral("Straße")), QStringLiteral("Strasse"));
    // The result is cut to 35 characters.
    EXPECT_EQ(MandatsreferenzAusName(QString(40, QLatin1Char('x'))).size(), 35);
    const struct {
        const char* ref;
        bool ok;
    } faelle[] = {
        {"", true}, {"AB-1/2:(3)?+,.", true}, {"AB 1", false}, {"A&B", false}, {"X ", false}};
    for (const auto& f : faelle)
        EXPECT_EQ(MandatsreferenzGueltig(QString::fromLatin1(f.ref)), f.ok) << f.ref;
    EXPECT_FALSE(MandatsreferenzGueltig(QString(36, QLatin1Char('A'))));
}

class Konten : public Stammdatenumgebung {
protected:
    // Inserts an account row straight into the archive table and returns its new row ID. The save
    // logic is skipped, so tests can plant duplicates of a number across businesses.
    qint64 konto(const char* tabelle, qint64 nummer, const QString& name, bool oeffentlich,
                 const QString& mnr) {
        archiv().ausfuehren(QStringLiteral("INSERT INTO %1 (Konto, Bezeichnung, Oeffentlich, "
                                           "AngelegtVonMNr) VALUES (?, ?, ?, ?)")
                                .arg(QLatin1String(tabelle)),
                            {nummer, name, oeffentlich, mnr});
        return archiv().letzteId();
    }
    // Creates business "2000" with its own data file, next to the fixture's business "1000".
    void zweiterBetrieb() {
        BetriebAnlegen(inst.datenverzeichnis(), inst.bereich(),
                       {QStringLiteral("2000"), QStringLiteral("Zweite Apotheke"), QString(),
                        QDate(2024, 1, 1)});
    }
    // Opened anew for every use, as another workstation would.
    Datenbank zweite;
    // Closes and reopens the file on every call, so each use sees what is stored on disk. Closing
    // also releases the file before a test overwrites it.
    Datenbank& zweiteDaten() {
        zweite.schliessen();
        zweite.oeffnen(
            DatenDateiname(inst.datenverzeichnis(), inst.bereich(), QStringLiteral("2000")), false);
        return zweite;
    }
    // The record has only a kind and a name, and its Konto stays 0 until a save assigns a number.
    tKontoDaten neu(int art, const QString& name) {
        tKontoDaten k;
        k.KontoArt = art;
        k.Bezeichnung = name;
        return k;
    }
};

TEST_F(Konten, NummernziehungUeberAlleBetriebe) {
    // Account 22000 is private to business 2000, yet it still blocks the number for business 1000.
    // The next free number for the name is therefore 22002.
    konto("Kunden", 22000, QStringLiteral("Schulz"), false, QStringLiteral("2000"));
    konto("Kunden", 22001, QStringLiteral("Schuster"), true, QStringLiteral("1000"));
    EXPECT_EQ(NaechsteFreieKontonummer(archiv(), KontoArt::Kunde, QStringLiteral("Schmidt")),
              22002);
    // Once the block 20100–20199 is full, the next free number moves on to 23000.
    for (qint64 n = 20100; n <= 20199; ++n)
        konto("Kunden", n, QStringLiteral("A"), true, QStringLiteral("1000"));
    EXPECT_EQ(NaechsteFreieKontonummer(archiv(), KontoArt::Kunde, QStringLiteral("Adler")), 23000);
    EXPECT_EQ(NaechsteFreieKontonummer(archiv(), KontoArt::LieferantKosten, QString()), 89000);
    {
        // All 6000 supplier numbers are written in one transaction and committed together.
        Transaktion t(archiv());
        for (qint64 n = 94000; n <= 99999; ++n)
            konto("Lieferanten", n, QStringLiteral("L"), true, QStringLiteral("1000"));
        t.bestaetigen();
    }
    // With the supplier range full, 0 means no number is left.
    EXPECT_EQ(NaechsteFreieKontonummer(archiv(), KontoArt::Lieferant, QStringLiteral("X")), 0);
    tKontoDaten k = neu(KontoArt::Lieferant, QStringLiteral("Voll"));
    // The refused save also writes no text key.
    EXPECT_FALSE(KontoSpeichern(dm, k, QStringLiteral("VOLL")));
    EXPECT_EQ(
        fragen.letzterText(),
        QStringLiteral("Es ist keine Anlage von Konten mehr möglich! Maximalanzahl erreicht!"));
    EXPECT_EQ(archiv().ganzzahlWert(
                  QStringLiteral("SELECT count(*) FROM Textschluessel WHERE TSName='VOLL'")),
              0);
}

TEST_F(Konten, SpeichernMitTextschluesselBankverbindungenUndEigentuemer) {
    tKontoDaten k = neu(KontoArt::Lieferant, QStringLiteral("Phoenix Pharmahandel"));
    k.ZV.Bankeinzug = false;
    k.ZV.StandardBank = 1;
    // StandardBank 1 selects the second connection, which has an IBAN but no bank code or account
    // number.
    k.Bankverbindungen = {{QStringLiteral("DE89370400440532013000"), {}, {}, {}, {}, true},
                          {QStringLiteral("DE02120300000000202051"), {}, {}, {}, {}, false}};
    ASSERT_TRUE(KontoSpeichern(dm, k, QStringLiteral("PHOENIX")));
    // The supplier range is still empty, so the first number is 94000.
    EXPECT_EQ(k.Konto, 94000);
    EXPECT_EQ(archiv().ganzzahlWert(QStringLiteral(
                  "SELECT count(*) FROM Textschluessel WHERE TSName='phoenix' AND Konto=94000 "
                  "AND Buchungsseite='A'")),
              1);
    tBankverbindung b;
    // Loading returns false for the standard connection because it has no bank code or account
    // number. It still fills the IBAN.
    EXPECT_FALSE(
        BankverbindungLaden(archiv(), Sitzung().Kontenbereiche, QStringLiteral("1000"), 94000, b))
        << "no bank code or account number";
    EXPECT_EQ(b.IBAN, QStringLiteral("DE02120300000000202051")) << "the standard row";

    // A second key of the same name refuses the whole save.
    tKontoDaten zweiter = neu(KontoArt::Lieferant, QStringLiteral("Andere"));
    // The text key name is taken, so the whole save is refused. No account number is assigned and
    // no second supplier row exists.
    EXPECT_FALSE(KontoSpeichern(dm, zweiter, QStringLiteral("Phoenix")));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Der Textschlüsselname \"Phoenix\" ist bereits vergeben!"));
    EXPECT_EQ(zweiter.Konto, 0);
    EXPECT_EQ(archiv().ganzzahlWert(QStringLiteral("SELECT count(*) FROM Lieferanten")), 1);

    // Another business edits the shared account: the owner stays.
    Sitzung().MNr = QStringLiteral("2000");
    // Loaded for business 2000, the record carries the two connections stored under business 1000.
    std::optional<tKontoDaten> geladen =
        KontoDatenLaden(archiv(), QStringLiteral("2000"), KontoArt::Lieferant, 94000);
    ASSERT_TRUE(geladen);
    EXPECT_EQ(geladen->Bankverbindungen.size(), 2u) << "another business's connections";
    geladen->Strasse = QStringLiteral("Hauptstr. 1");
    // The save keeps 1000 as the owner and writes the two connections under business 2000.
    ASSERT_TRUE(KontoSpeichern(dm, *geladen, QString()));
    EXPECT_EQ(archiv().ganzzahlWert(
                  QStringLiteral("SELECT count(*) FROM Lieferanten WHERE AngelegtVonMNr='1000'")),
              1);
    EXPECT_EQ(archiv().ganzzahlWert(
                  QStringLiteral("SELECT count(*) FROM KontoBankverbindungen WHERE MNr='2000'")),
              2);
}

TEST_F(Konten, ErsterTextschluesselNachKontoart) {
    const struct {
        int art;
        const char* name;
        const char* seite;
        const char* steuer;
    } faelle[] = {{KontoArt::Lieferant, "WARE", "A", ""},
                  {KontoArt::LieferantKosten, "KOSTEN", "A", "9"},
                  {KontoArt::Kunde, "KUNDE", "E", ""}};
    // For each kind, the first text key takes the lowercase account name as its booking text.
    // Suppliers get side A and customers side E. Only cost suppliers get tax "9". The private flag
    // is copied from the account, and both split flags stay false.
    for (const auto& f : faelle) {
        const QString name = QString::fromLatin1(f.name);
        tKontoDaten k = neu(f.art, name.toLower());
        k.Oeffentlich = false;
        ASSERT_TRUE(KontoSpeichern(dm, k, name)) << f.name;
        const std::optional<tTextschluessel> ts = TextschluesselLesen(archiv(), name);
        ASSERT_TRUE(ts) << f.name;
        EXPECT_EQ(ts->Konto, k.Konto) << f.name;
        EXPECT_EQ(ts->Buchungstext, name.toLower()) << f.name;
        EXPECT_EQ(ts->Buchungsseite, QString::fromLatin1(f.seite)) << f.name;
        EXPECT_EQ(ts->Steuer, QString::fromLatin1(f.steuer)) << f.name;
        EXPECT_FALSE(ts->Oeffentlich) << f.name;
        EXPECT_FALSE(ts->ArchivAufteilungsKontenAusblenden) << f.name;
        EXPECT_FALSE(ts->ErstesAufteilungskontoHauptkonto) << f.name;
    }
}

TEST_F(Konten, SichtbarkeitEigeneZeileVorGeteilter) {
    archiv().ausfuehren(QStringLiteral("INSERT INTO Sachkonten (Konto, Bezeichnung, Steuer) "
                                       "VALUES (650, 'Büroeinrichtung', '0')"));
    // Number 20150 exists twice: shared and owned by business 2000, and private to business 1000.
    konto("Kunden", 20150, QStringLiteral("Geteilt"), true, QStringLiteral("2000"));
    konto("Kunden", 20150, QStringLiteral("Eigen"), false, QStringLiteral("1000"));
    konto("Kunden", 20160, QStringLiteral("Fremd"), false, QStringLiteral("2000"));
    // A business's own row wins over a shared row with the same number. The other business sees
    // the shared one.
    EXPECT_EQ(PersonenkontoLaden(archiv(), QStringLiteral("1000"), 20150)->Bezeichnung,
              QStringLiteral("Eigen"));
    EXPECT_EQ(PersonenkontoLaden(archiv(), QStringLiteral("2000"), 20150)->Bezeichnung,
              QStringLiteral("Geteilt"));
    // A private account of another business is invisible, and 4930 is not a person account.
    EXPECT_FALSE(PersonenkontoLaden(archiv(), QStringLiteral("1000"), 20160));
    EXPECT_FALSE(PersonenkontoLaden(archiv(), QStringLiteral("1000"), 4930));
    // KontoVorhanden also finds the ledger account 650.
    EXPECT_TRUE(KontoVorhanden(archiv(), QStringLiteral("1000"), 650));
    EXPECT_FALSE(KontoVorhanden(archiv(), QStringLiteral("1000"), 20160));
    const std::optional<tSachkonto> s = SachkontoLaden(archiv(), QStringLiteral("650"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->Bezeichnung, QStringLiteral("Büroeinrichtung"));
    // The stored Steuer '0' loads as the Steuerbereich "kb".
    EXPECT_EQ(s->Steuerbereich, QStringLiteral("kb"));
    // Text that is not a number finds no ledger account.
    EXPECT_FALSE(SachkontoLaden(archiv(), QStringLiteral("65x")));
}

// Lists and runs read thousands of accounts in blocks of a hundred: each account gets what it
// gets alone, for either business, across the blocks' borders.
TEST_F(Konten, VieleKontenAufEinmalWieEinzeln) {
    konto("Kunden", 20150, QStringLiteral("Geteilt"), true, QStringLiteral("2000"));
    konto("Kunden", 20150, QStringLiteral("Eigen"), false, QStringLiteral("1000"));
    konto("Kunden", 20160, QStringLiteral("Fremd"), false, QStringLiteral("2000"));
    std::vector<qint64> konten{20150, 20160, 4930, 1800};
    // 230 supplier numbers starting at 95000 are requested. Every i with i % 7 == 3 (33 of them)
    // gets no rows at all, so 197 accounts exist. Only those with even i are shared, so business
    // 2000 sees fewer.
    for (int i = 0; i < 230; ++i) {
        const qint64 nummer = 95000 + i;
        konten.push_back(nummer);
        if (i % 7 == 3)
            continue;
        konto("Lieferanten", nummer, QStringLiteral("L%1").arg(i), i % 2 == 0,
              QStringLiteral("1000"));
        // Each created supplier gets payment data and three connections. The standard connection
        // index cycles through 0, 1 and 2.
        archiv().ausfuehren(QStringLiteral("INSERT INTO KontoZVDaten (MNr, Konto, Kundennummer, "
                                           "StandardBankVerbindung) VALUES ('1000', ?, ?, ?)"),
                            {nummer, QStringLiteral("K%1").arg(i), i % 3});
        for (int id = 0; id < 3; ++id)
            archiv().ausfuehren(
                QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto, "
                               "Bankleitzahl, Kontonummer) VALUES (?, '1000', ?, ?, ?)"),
                {id, nummer, QStringLiteral("3704004%1").arg(id), QString::number(i)});
    }
    // Account 1800 has a connection but no person account.
    archiv().ausfuehren(QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto, "
                                       "Bankleitzahl, Kontonummer) VALUES (0, '1000', 1800, "
                                       "'37040044', '532013000')"));
    const std::vector<tKontenbereich> bereiche = Sitzung().Kontenbereiche;
    for (const QString& mnr : {QStringLiteral("1000"), QStringLiteral("2000")}) {
        const auto namen = PersonenkontenLaden(archiv(), mnr, konten);
        const auto zv = KontenZVDatenLaden(archiv(), mnr, konten);
        const auto verbindungen = BankverbindungenLaden(archiv(), bereiche, mnr, konten);
        // The bulk results must equal the single loads for every number. The payment-data and
        // connection maps also hold an entry for each number that has no rows, since at() must not
        // throw.
        for (const qint64 k : konten) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(mnr).arg(k).toStdString());
            const auto name = PersonenkontoLaden(archiv(), mnr, k);
            ASSERT_EQ(namen.contains(k), name.has_value());
            if (name) {
                EXPECT_EQ(namen.at(k).Bezeichnung, name->Bezeichnung);
            }
            const tKontoZVDaten z = KontoZVDatenLaden(archiv(), mnr, QString::number(k));
            EXPECT_EQ(zv.at(k).Kundennummer, z.Kundennummer);
            EXPECT_EQ(zv.at(k).Gefunden, z.Gefunden);
            EXPECT_EQ(zv.at(k).Bankeinzug, z.Bankeinzug);
            tBankverbindung v;
            BankverbindungLaden(archiv(), bereiche, mnr, k, v);
            EXPECT_EQ(verbindungen.at(k).Bankleitzahl, v.Bankleitzahl);
            EXPECT_EQ(verbindungen.at(k).Kontonummer, v.Kontonummer);
        }
    }
    // Business 1000 sees 198 accounts: its own 20150 plus the 197 suppliers.
    EXPECT_EQ(PersonenkontenLaden(archiv(), QStringLiteral("1000"), konten).size(), 198u);
}

TEST_F(Konten, ZVDatenVorgaben) {
    // Without a payment-data row, supplier 95000 gets direct debit on, no standard bank (-1), open
    // items on and Gefunden false. Customer 20000 gets direct debit off.
    const tKontoZVDaten l =
        KontoZVDatenLaden(archiv(), QStringLiteral("1000"), QStringLiteral("95000"));
    EXPECT_TRUE(l.Bankeinzug);
    EXPECT_EQ(l.StandardBank, -1);
    EXPECT_TRUE(l.OPOS);
    EXPECT_FALSE(l.Gefunden);
    EXPECT_FALSE(
        KontoZVDatenLaden(archiv(), QStringLiteral("1000"), QStringLiteral("20000")).Bankeinzug);
    archiv().ausfuehren(QStringLiteral("INSERT INTO KontoZVDaten (MNr, Konto, SkontoSatz) "
                                       "VALUES ('1000', 95000, 2.5)"));
    // The row sets only SkontoSatz, so its nulls load as open items on and direct debit off.
    const tKontoZVDaten z =
        KontoZVDatenLaden(archiv(), QStringLiteral("1000"), QStringLiteral("95000"));
    EXPECT_TRUE(z.Gefunden);
    EXPECT_TRUE(z.OPOS) << "Null counts as open items";
    EXPECT_FALSE(z.Bankeinzug) << "Null counts as no direct debit";
    EXPECT_DOUBLE_EQ(z.SSatz, 2.5);
}

// Shared by all businesses; each business gets its payment data once, however often called.
TEST_F(Konten, SammelkontoKundenEinmalJeBetrieb) {
    // The function is called twice for business 1000 and once for 2000. This leaves one account
    // row and one payment-data row per business.
    for (const char* mnr : {"1000", "1000", "2000"})
        SammelkontoKundenAnlegen(archiv(), QString::fromLatin1(mnr));
    const std::optional<tPersonenkonto> k =
        PersonenkontoLaden(archiv(), QStringLiteral("2000"), 69999);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->Bezeichnung, QStringLiteral("Sammelkonto Kunden"));
    EXPECT_EQ(
        archiv().ganzzahlWert(QStringLiteral("SELECT count(*) FROM Kunden WHERE Konto=69999")), 1);
    EXPECT_EQ(archiv().ganzzahlWert(
                  QStringLiteral("SELECT count(*) FROM KontoZVDaten WHERE Konto=69999")),
              2);
    const tKontoZVDaten z =
        KontoZVDatenLaden(archiv(), QStringLiteral("2000"), QStringLiteral("69999"));
    EXPECT_TRUE(z.Gefunden && z.OPOS && !z.Bankeinzug);
}

TEST_F(Konten, FilialuebergreifendRegeln) {
    const qint64 geteilt =
        konto("Kunden", 20150, QStringLiteral("A"), true, QStringLiteral("1000"));
    tKontoDaten k = neu(KontoArt::Kunde, QStringLiteral("B"));
    k.Konto = 20150;
    k.Oeffentlich = false;
    // A private new account on the shared number 20150 is refused as already present in this
    // business. A shared one is refused with a different message. The free number 20170 passes
    // with an empty string.
    EXPECT_EQ(FilialuebergreifendPruefen(dm, k),
              QStringLiteral("Dieses Konto kann nicht angelegt werden, da dieses Konto bereits "
                             "in diesem Betrieb vorhanden ist!"));
    k.Oeffentlich = true;
    EXPECT_TRUE(FilialuebergreifendPruefen(dm, k).contains(QStringLiteral("filialübergreifend "
                                                                          "angelegt")));
    k.Konto = 20170;
    EXPECT_EQ(FilialuebergreifendPruefen(dm, k), QString());

    // Un-sharing while another business books on it is refused.
    zweiterBetrieb();
    // An open item of business 2000 on the shared account blocks making it private until that item
    // is gone.
    zweiteDaten().ausfuehren(
        QStringLiteral("INSERT INTO OffenePosten (Konto, RechBetrag) VALUES (20150, 100)"));
    tKontoDaten vorhanden =
        *KontoDatenLaden(archiv(), QStringLiteral("1000"), KontoArt::Kunde, 20150);
    ASSERT_EQ(vorhanden.ID, geteilt);
    vorhanden.Oeffentlich = false;
    EXPECT_TRUE(FilialuebergreifendPruefen(dm, vorhanden)
                    .contains(QStringLiteral("anderen "
                                             "Betrieben")));
    zweiteDaten().ausfuehren(QStringLiteral("DELETE FROM OffenePosten"));
    EXPECT_EQ(FilialuebergreifendPruefen(dm, vorhanden), QString());
}

TEST_F(Konten, LoeschenNurEigeneDatenUndMitPruefungAllerBetriebe) {
    zweiterBetrieb();
    konto("Kunden", 20150, QStringLiteral("Eigen"), false, QStringLiteral("1000"));
    konto("Kunden", 20150, QStringLiteral("Andere Filiale"), false, QStringLiteral("2000"));
    // Each business gets its own private 20150 with payment data, a connection and a text key.
    for (const char* mnr : {"1000", "2000"}) {
        archiv().ausfuehren(
            QStringLiteral("INSERT INTO KontoZVDaten (MNr, Konto) VALUES (?, 20150)"),
            {QString::fromLatin1(mnr)});
        archiv().ausfuehren(QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto) "
                                           "VALUES (0, ?, 20150)"),
                            {QString::fromLatin1(mnr)});
        archiv().ausfuehren(
            QStringLiteral("INSERT INTO Textschluessel (TSName, Konto, "
                           "oeffentlich, AngelegtVonMNr) VALUES (?, 20150, 0, ?)"),
            {QStringLiteral("K") + QString::fromLatin1(mnr), QString::fromLatin1(mnr)});
    }
    // The other business books on its own account 20150: no reason to refuse ours.
    zweiteDaten().ausfuehren(
        QStringLiteral("INSERT INTO Erfassungen (Konto, GKonto) VALUES (1600, 20150)"));
    // The queued answer Ja confirms the delete question.
    fragen.antworten = {Antwort::Ja};
    ASSERT_TRUE(KontoLoeschen(dm, KontoArt::Kunde, 20150));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Möchten Sie das Konto \"20150\" wirklich löschen!"));
    // One row per table remains: the one belonging to business 2000.
    for (const char* t : {"Kunden", "KontoZVDaten", "KontoBankverbindungen", "Textschluessel"})
        EXPECT_EQ(
            archiv().ganzzahlWert(
                QStringLiteral("SELECT count(*) FROM %1 WHERE Konto=20150").arg(QLatin1String(t))),
            1)
            << t;

    // A shared account used in the second business names it and stays.
    konto("Lieferanten", 95000, QStringLiteral("Geteilt"), true, QStringLiteral("1000"));
    zweiteDaten().ausfuehren(
        QStringLiteral("INSERT INTO Erfassungen_DauerPool (Konto, GKonto) VALUES (95000, 1600)"));
    // Business 2000 uses the shared supplier in its recurring pool, so the delete is refused and
    // the message names that business.
    EXPECT_FALSE(KontoLoeschen(dm, KontoArt::Lieferant, 95000));
    EXPECT_EQ(fragen.letzterText(),
              QStringLiteral("Das Konto \"Geteilt\" kann nicht gelöscht werden, da bereits "
                             "Erfassungen bzw. offene Posten in folgenden Betrieben\r\r"
                             "2000 Zweite Apotheke\r\rvorhanden sind!"));

    // An unreadable business file refuses as well.
    zweiteDaten().ausfuehren(QStringLiteral("DELETE FROM Erfassungen_DauerPool"));
    const QString datei =
        DatenDateiname(inst.datenverzeichnis(), inst.bereich(), QStringLiteral("2000"));
    // The handle is closed before the file is overwritten with text that is not a database.
    zweite.schliessen();
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write("kaputt, keine Datenbank");
    f.close();
    // An unreadable business file also refuses the delete, and the supplier row stays.
    EXPECT_FALSE(KontoLoeschen(dm, KontoArt::Lieferant, 95000));
    EXPECT_TRUE(
        fragen.letzterText().contains(QStringLiteral("2000 (Datei kann nicht gelesen werden)")));
    EXPECT_EQ(archiv().ganzzahlWert(QStringLiteral("SELECT count(*) FROM Lieferanten")), 1);
}

TEST_F(Konten, VorgegebeneLieferantenNichtLoeschbar) {
    konto("Lieferanten", 92000, QStringLiteral("Großhandel"), true, QStringLiteral("1000"));
    EXPECT_FALSE(KontoLoeschen(dm, KontoArt::Lieferant, 92000));
    // Exactly one message appears, so no delete question is asked before the refusal.
    EXPECT_EQ(fragen.texte(),
              QStringList{QStringLiteral("Das Konto \"Großhandel\" kann nicht gelöscht werden, da "
                                         "es von der Kelmbrand Nortal GmbH vorgegeben wurde!")});
}

TEST_F(Konten, AehnlicheNamenMitGebundenemText) {
    konto("Lieferanten", 95001, QStringLiteral("Müller Pharma"), true, QStringLiteral("1000"));
    konto("Lieferanten", 95002, QStringLiteral("Apotheke Müller"), true, QStringLiteral("1000"));
    konto("Lieferanten", 95003, QStringLiteral("100%_Quote\"s"), true, QStringLiteral("1000"));
    // A name of blanks only gives Symbol 0 and no hint.
    const tAehnlicheKonten leer = BezeichnungsPruefung(archiv(), 0, QStringLiteral("  "), 0);
    EXPECT_EQ(leer.Symbol, 0);
    // A name matching the start of 95001, in any case, gives Symbol 0 with a hint listing only
    // 95001.
    const tAehnlicheKonten anfang = BezeichnungsPruefung(archiv(), 0, QStringLiteral("MÜLLER"), 0);
    EXPECT_EQ(anfang.Symbol, 0);
    EXPECT_EQ(anfang.Hinweis, QStringLiteral("Ähnliche Konten:\r95001 Müller Pharma"));
    // A word found inside two names gives Symbol 1 and lists 95002 before 95001.
    const tAehnlicheKonten wort =
        BezeichnungsPruefung(archiv(), 0, QStringLiteral("Neue Müller GmbH"), 0);
    EXPECT_EQ(wort.Symbol, 1);
    EXPECT_EQ(wort.Hinweis, QStringLiteral("Ähnliche Konten:\r95002 Apotheke Müller\r95001 "
                                           "Müller Pharma"));
    EXPECT_EQ(BezeichnungsPruefung(archiv(), 0, QStringLiteral("Müller Pharma"), 95001).Symbol, 1);
    // '%' in the name is matched as part of the text, which finds 95003. "10_%" gets Symbol 2
    // instead. A double quote in the name works as well.
    EXPECT_EQ(BezeichnungsPruefung(archiv(), 0, QStringLiteral("100%"), 0).Hinweis,
              QStringLiteral("Ähnliche Konten:\r95003 100%_Quote\"s"));
    EXPECT_EQ(BezeichnungsPruefung(archiv(), 0, QStringLiteral("10_%"), 0).Symbol, 2);
    EXPECT_EQ(BezeichnungsPruefung(archiv(), 0, QStringLiteral("Quote\"s"), 0).Symbol, 1);
}

TEST_F(Konten, BankverzeichnisUndZahlbank) {
    Datenbank& stamm = dm.ADOConnection_Stamm;
    // Blanks around the bank code are ignored. An empty, non-numeric or unknown code gives empty
    // results.
    EXPECT_EQ(BICZurBLZ(stamm, QStringLiteral(" 37040044 ")), QStringLiteral("COBADEFFXXX"));
    EXPECT_EQ(BanknameZurBLZ(stamm, QStringLiteral("37040044")), QStringLiteral("Commerzbank"));
    for (const char* blz : {"", "-", "3704004X", "99999999"}) {
        EXPECT_EQ(BICZurBLZ(stamm, QString::fromLatin1(blz)), QString()) << blz;
        EXPECT_EQ(BanknameZurBLZ(stamm, QString::fromLatin1(blz)), QString()) << blz;
    }
    // Area 3 is active on account 1700, while area 4 on 1710 is inactive.
    daten().ausfuehren(
        QStringLiteral("INSERT INTO Buchungsbereiche (BereichID, Bereichsart, Konto, "
                       "Bezeichnung, Aktiv) VALUES (3, 2, 1700, 'Commerzbank', 1), "
                       "(4, 2, 1710, 'Alte Bank', 0)"));
    archiv().ausfuehren(QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto, "
                                       "Bankleitzahl, Kontonummer) VALUES (0, '1000', 1700, "
                                       "'37040044', '0532013000'), (0, '1000', 1710, '10000000', "
                                       "'99123')"));
    // The area's name is returned only when both bank code and account number match a connection
    // of an active area's account. Leading zeros of the account number do not matter. A partial
    // number or an inactive area gives an empty string.
    const struct {
        const char* blz;
        const char* nummer;
        const char* name;
    } faelle[] = {
        {"37040044", "532013000", "Commerzbank"},
        {"37040044", "0532013000", "Commerzbank"},
        {"", "532013000", ""},
        {"37040044", "", ""},
        {"", "", ""},
        {"37040044", "13000", ""},
        {"10000000", "99123", ""},
    };
    for (const auto& f : faelle)
        EXPECT_EQ(ZahlbankBezeichnung(dm, QStringLiteral("1000"), QString::fromLatin1(f.blz),
                                      QString::fromLatin1(f.nummer)),
                  QString::fromLatin1(f.name))
            << f.blz << "/" << f.nummer;
    tBankverbindung b;
    EXPECT_TRUE(
        BankverbindungLaden(archiv(), Sitzung().Kontenbereiche, QStringLiteral("1000"), 1700, b));
    EXPECT_EQ(b.Kontonummer, QStringLiteral("0532013000"));
    // Business 2000 has no connection for 1700. The call returns false and leaves b empty, even
    // though b was filled before.
    EXPECT_FALSE(
        BankverbindungLaden(archiv(), Sitzung().Kontenbereiche, QStringLiteral("2000"), 1700, b));
    EXPECT_TRUE(b.leer());
}

} // namespace
