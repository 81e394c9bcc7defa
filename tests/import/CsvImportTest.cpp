#include "Buchungsbereiche.h"
#include "CsvLeser.h"
#include "Importumgebung.h"

#include <QFile>

namespace {

QString fixtur(const char* name) {
    return QStringLiteral(KIVO_QUELL_DIR "/tests/import/daten/csv/") + QString::fromUtf8(name);
}

class CsvImport : public Importumgebung {
protected:
    tImportFormat schnittstelle(int id, int bereichsart = 2) {
        for (const tImportFormat& f : ImportFormateLaden(stamm(), bereichsart))
            if (f.ID == id)
                return f;
        ADD_FAILURE() << "keine Schnittstelle " << id;
        return {};
    }
    Datenbank& stamm() { return dm.ADOConnection_Stamm; }
    QString bereitgestellt() {
        QString s;
        Abfrage q(daten(), QStringLiteral("SELECT * FROM Erfassungen_CSV ORDER BY rowid"));
        while (q.naechste())
            for (int i = 0; i < q.spaltenAnzahl(); ++i)
                s += q.text(i) + u'|';
        return s;
    }

    // The pool as "date|side|cents|Konto|GKonto|text|recipient|purpose|receipt|invoice|tax".
    QStringList poolzeilen() {
        QStringList z;
        Abfrage q(daten(),
                  QStringLiteral("SELECT Belegdatum, Buchungsseite, Betrag, Konto, GKonto, "
                                 "Buchungstext, mt940_Empfaenger, mt940_Verwendung, "
                                 "Belegnummer, Rechnungsnummer, Steuer FROM "
                                 "Erfassungen_Import ORDER BY ID"));
        while (q.naechste()) {
            QStringList w;
            for (int i = 0; i < q.spaltenAnzahl(); ++i)
                w << q.text(i);
            z << w.join(u'|');
        }
        return z;
    }
};

struct tBankfall {
    const char* datei;
    int schnittstelle;
    // The file names the area's account (in a column or before the header).
    bool mitKonto;
    QStringList pool;
};

// Every shipped bank interface reads its bank's export: the test run counts the rows of March
// and their sum, the import run stages them and moves them into the pool with their texts;
// the proposal finds the interface from the file alone.
TEST_F(CsvImport, JedeBankschnittstelleMitIhremExport) {
    const QString miete = QStringLiteral("2024-03-02|A|10050|1800|0|VERMIETER AG|VERMIETER AG|"
                                         "MIETE MÄRZ|||0");
    const QString muster = QStringLiteral("2024-03-01|E|25000|1800|0|MUSTER GMBH|MUSTER GMBH|RE "
                                          "4711 KD 12|||0");
    const std::vector<tBankfall> faelle{
        {"sparkasse.csv", 20, true, {miete, muster}},
        {"volksbank.csv", 21, true, {muster, miete}},
        {"deutschebank.csv", 22, true, {miete, muster}},
        {"commerzbank.csv",
         23,
         true,
         {QStringLiteral("2024-03-02|A|10050|1800|0|VERMIETER AG MIETE MÄRZ|VERMIETER AG MIETE "
                         "MÄRZ|VERMIETER AG MIETE MÄRZ|||0"),
          QStringLiteral("2024-03-01|E|25000|1800|0|MUSTER GMBH RE 4711 KD 12|MUSTER GMBH RE 4711 "
                         "KD 12|MUSTER GMBH RE 4711 KD 12|||0")}},
        {"ing.csv", 24, true, {miete, muster}},
        {"dkb.csv", 25, true, {miete, muster}},
        {"postbank.csv", 26, true, {miete, muster}},
    };
    const std::vector<tImportFormat> formate = ImportFormateLaden(stamm(), 2);
    for (const tBankfall& f : faelle) {
        SCOPED_TRACE(f.datei);
        daten().skript(QStringLiteral("DELETE FROM Erfassungen_Import; DELETE FROM "
                                      "ImportierteDateien"));
        const int vorschlag =
            SchnittstelleVorschlagen(stamm(), formate, DateianfangLesen(fixtur(f.datei)));
        ASSERT_GE(vorschlag, 0);
        EXPECT_EQ(formate[size_t(vorschlag)].ID, f.schnittstelle);
        const std::unique_ptr<tImportLeser> leser =
            ImportLeserFuer(schnittstelle(f.schnittstelle), stamm());
        ASSERT_TRUE(leser);
        ASSERT_TRUE(leser->lesen(fixtur(f.datei))) << leser->lesefehler().join(u'\n').toStdString();
        EXPECT_EQ(leser->lesefehler(), QStringList());
        const tImportTestErgebnisListe liste = leser->testergebnis(3, 2024);
        ASSERT_EQ(liste.size(), 1u);
        EXPECT_EQ(VerbindungWaehlen(liste, BereichsverbindungenLaden(dm, 2)), f.mitKonto ? 0 : -1);
        const tImportTestErgebnis2& info = liste.front().Info;
        EXPECT_EQ(info.AnzahlSaetzeGesamt, 3);
        EXPECT_EQ(info.AnzahlSaetzeMonat, 2);
        EXPECT_EQ(info.SummeMonat, Betrag::ausCent(14950));
        EXPECT_EQ(info.kleinesDatumGesamt, QDate(2024, 2, 29));
        EXPECT_EQ(leser->importieren(daten(), liste.front().Konto, {2, 1800, 3, 2024},
                                     Erfassungstext::Empfaenger,
                                     ImportDateiBeschreiben(fixtur(f.datei)), false),
                  2);
        EXPECT_EQ(poolzeilen(), f.pool);
        EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_CSV")), 2);
    }
}

// The cash book of a merchandise system: accounts, receipt and invoice numbers and tax keys
// come from the file; the cash box's account is the pool row's own.
TEST_F(CsvImport, KassenbuchMitKontenUndBelegnummern) {
    const std::unique_ptr<tImportLeser> leser = ImportLeserFuer(schnittstelle(27, 1), stamm());
    ASSERT_TRUE(leser->lesen(fixtur("kassenbuch.csv")));
    const tImportTestErgebnisListe liste = leser->testergebnis(3, 2024);
    ASSERT_EQ(liste.size(), 1u);
    EXPECT_EQ(liste.front().Info.AnzahlSaetzeMonat, 2);
    EXPECT_EQ(liste.front().Info.AnzahlBelegnummern, 2);
    EXPECT_EQ(liste.front().Info.SummeMonat, Betrag::ausCent(6900));
    EXPECT_EQ(
        leser->unpassendeSaetze(dm, BuchungsbereichLaden(daten(), 1), liste.front().Konto, 3, 2024),
        QStringList());
    EXPECT_EQ(leser->importieren(daten(), liste.front().Konto, {1, 1600, 3, 2024},
                                 Erfassungstext::Empfaenger,
                                 ImportDateiBeschreiben(fixtur("kassenbuch.csv")), false),
              2);
    EXPECT_EQ(poolzeilen(),
              (QStringList{QStringLiteral("2024-03-01|E|11900|1600|4400|Barverkauf|||K-1||3"),
                           QStringLiteral("2024-03-02|A|5000|1600|90001|Ware; Lieferant|||K-2|"
                                          "RE-55|0")}));
}

// A file with a faulty row is refused whole, with the line and the reason; nothing is staged
// or written. Before, such rows vanished or went in with an amount of 0.
TEST_F(CsvImport, FehlerhafteZeileVerhindertDenImport) {
    QByteArray inhalt;
    {
        QFile f(fixtur("volksbank.csv"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        inhalt = f.readAll().replace("-100,50", "-100.50");
    }
    const QString pfad = datei(inhalt, QStringLiteral("vb.csv"));
    const std::unique_ptr<tImportLeser> leser = ImportLeserFuer(schnittstelle(21), stamm());
    ASSERT_TRUE(leser->lesen(pfad));
    EXPECT_EQ(leser->fehlerhafteSaetze(), 1);
    EXPECT_EQ(leser->lesefehler(),
              QStringList{QStringLiteral("Zeile 4: Betrag: \"-100.50\" ist kein Betrag.")});
    const tImportTestErgebnisListe liste = leser->testergebnis(3, 2024);
    EXPECT_EQ(leser->importieren(daten(), liste.front().Konto, {2, 1800, 3, 2024},
                                 Erfassungstext::Empfaenger, ImportDateiBeschreiben(pfad), false),
              std::nullopt);
    EXPECT_EQ(fragen.texte(), QStringList{QStringLiteral("Die Importdatei enthält 1 fehlerhafte "
                                                         "Sätze; es wurde nichts importiert.")});
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_CSV")), 0);
    EXPECT_EQ(pool(), QString());
}

// A closed month refuses the move; the staged rows stay for the user, the pool is untouched.
TEST_F(CsvImport, AbgeschlossenerMonatWirdAbgelehnt) {
    daten().ausfuehren(QStringLiteral("INSERT INTO Abschluss (Monat, Jahr) VALUES (3, 2024)"));
    const std::unique_ptr<tImportLeser> leser = ImportLeserFuer(schnittstelle(20), stamm());
    ASSERT_TRUE(leser->lesen(fixtur("sparkasse.csv")));
    const tImportTestErgebnisListe liste = leser->testergebnis(3, 2024);
    EXPECT_EQ(leser->importieren(daten(), liste.front().Konto, {2, 1800, 3, 2024},
                                 Erfassungstext::Empfaenger,
                                 ImportDateiBeschreiben(fixtur("sparkasse.csv")), false),
              std::nullopt);
    EXPECT_EQ(fragen.texte().size(), 1);
    EXPECT_EQ(pool(), QString());
}

} // namespace

namespace {

// Staging and moving each run in one transaction: a failure at the second row leaves the
// user's earlier staged rows, and the pool and the register of imported files, as they were.
TEST_F(CsvImport, BereitstellenUndVerschiebenGanzOderGarNicht) {
    const std::unique_ptr<tImportLeser> leser = ImportLeserFuer(schnittstelle(20), stamm());
    ASSERT_TRUE(leser->lesen(fixtur("sparkasse.csv")));
    const tKontoKennung konto = leser->testergebnis(3, 2024).front().Konto;
    const tImportDatei datei = ImportDateiBeschreiben(fixtur("sparkasse.csv"));
    const auto importieren = [&] {
        return leser->importieren(daten(), konto, {2, 1800, 3, 2024}, Erfassungstext::Empfaenger,
                                  datei, false);
    };
    daten().ausfuehren(QStringLiteral("INSERT INTO Erfassungen_CSV (BenutzerID, Buchungsbereich, "
                                      "Belegdatum, Betrag) VALUES (?, 2, '2024-01-05', 1)"),
                       {Sitzung().BenutzerID});
    const QString vorher = bereitgestellt();
    daten().skript(QStringLiteral("CREATE TRIGGER zweite AFTER INSERT ON Erfassungen_CSV WHEN "
                                  "(SELECT count(*) FROM Erfassungen_CSV) > 1 BEGIN SELECT "
                                  "RAISE(ABORT, 'Platte voll'); END"));
    EXPECT_THROW(importieren(), DatenbankFehler);
    EXPECT_EQ(bereitgestellt(), vorher);
    daten().skript(QStringLiteral("DROP TRIGGER zweite; CREATE TRIGGER zweite AFTER INSERT ON "
                                  "Erfassungen_Import WHEN (SELECT count(*) FROM "
                                  "Erfassungen_Import) > 1 BEGIN SELECT RAISE(ABORT, 'Platte "
                                  "voll'); END"));
    EXPECT_THROW(importieren(), DatenbankFehler);
    EXPECT_EQ(pool(), QString());
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM ImportierteDateien")), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT count(*) FROM Erfassungen_CSV")), 2);
    daten().skript(QStringLiteral("DROP TRIGGER zweite"));
    EXPECT_EQ(importieren(), 2);
}

} // namespace

namespace {

// A row the bank has only noted, not booked, would come a second time once booked: the file
// is refused with that row named.
TEST_F(CsvImport, VorgemerkterUmsatzIstKeineBuchung) {
    QFile f(fixtur("dkb.csv"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString pfad =
        datei(f.readAll().replace("\"02.03.24\";\"Gebucht\"", "\"02.03.24\";\"Vorgemerkt\""),
              QStringLiteral("dkb.csv"));
    const std::unique_ptr<tImportLeser> leser = ImportLeserFuer(schnittstelle(25), stamm());
    ASSERT_TRUE(leser->lesen(pfad));
    EXPECT_EQ(leser->lesefehler(),
              QStringList{
                  QStringLiteral("Zeile 6: Der Umsatz ist erst vorgemerkt, noch nicht gebucht.")});
    EXPECT_EQ(leser->fehlerhafteSaetze(), 1);
}

} // namespace

namespace {

// A cash book whose counter account is a bank account or another cash box does not suit the
// cash box: each such row is named, its proper rows are not.
TEST_F(CsvImport, UnpassendeKontenImKassenbuch) {
    const QString pfad =
        datei("Belegdatum;Belegnummer;Gegenkonto;Betrag;Steuer;Buchungstext;Rechnungsnummer\n"
              "01.03.2024;K-1;4400;119,00;3;Barverkauf;\n"
              "02.03.2024;K-2;1800;-500,00;0;Einzahlung Bank;\n"
              "03.03.2024;K-3;1610;-20,00;0;Wechselgeld Kasse 2;\n",
              QStringLiteral("kasse.csv"));
    const std::unique_ptr<tImportLeser> leser = ImportLeserFuer(schnittstelle(27, 1), stamm());
    ASSERT_TRUE(leser->lesen(pfad));
    const tImportTestErgebnisListe liste = leser->testergebnis(3, 2024);
    EXPECT_EQ(
        leser->unpassendeSaetze(dm, BuchungsbereichLaden(daten(), 1), liste.front().Konto, 3, 2024),
        (QStringList{QStringLiteral("Zeile 3: Konto 1600 und Gegenkonto 1800 passen nicht "
                                    "zum Erfassungsbereich."),
                     QStringLiteral("Zeile 4: Konto 1600 und Gegenkonto 1610 passen nicht "
                                    "zum Erfassungsbereich.")}));
}

} // namespace

namespace {

// Moving the staged rows into the pool: only the user's rows of the area and month, in their
// staging order, each its own booking; a cash box as counter account or an own account outside
// the ledger range trade places with the side flipped; an empty tax key is "0", an empty
// invoice number none.
TEST_F(CsvImport, BereitgestellteZeilenGehenMitDenRegelnDesPoolsInDenPool) {
    struct tBereitgestellt {
        qint64 benutzer;
        const char* datum;
        qint64 konto;
        qint64 gkonto;
        const char* seite;
        const char* steuer;
        const char* rechnung;
    };
    const qint64 ich = Sitzung().BenutzerID;
    const tBereitgestellt zeilen[] = {
        {ich, "2024-03-05", 1800, 4400, "E", "", ""},
        {ich, "2024-03-01", 1800, 1610, "A", "3", "RE-1"},
        {ich, "2024-02-29", 1800, 4400, "E", "", ""},
        {ich + 1, "2024-03-02", 1800, 4400, "E", "", ""},
        {ich, "2024-03-31", 70001, 4400, "E", "0", ""},
    };
    for (const tBereitgestellt& z : zeilen)
        daten().ausfuehren(
            QStringLiteral("INSERT INTO Erfassungen_CSV (BenutzerID, "
                           "Buchungsbereich, Belegdatum, Konto, GKonto, "
                           "Buchungsseite, Steuer, Rechnungsnummer, Betrag, "
                           "Buchungstext) VALUES (?, 2, ?, ?, ?, ?, ?, ?, 100, 'T')"),
            {z.benutzer, QString::fromLatin1(z.datum), z.konto, z.gkonto,
             QString::fromLatin1(z.seite), QString::fromLatin1(z.steuer),
             QString::fromLatin1(z.rechnung)});
    const qint64 erste = zahl(QStringLiteral("SELECT coalesce(max(ID), 0) + 1 FROM "
                                             "Erfassungen_Import"));
    const tImportZiel ziel{2, 1800, 3, 2024};
    EXPECT_EQ(ImportPoolSchreiben(
                  daten(),
                  [&](qint64 ersteId, const QDateTime& jetzt) {
                      return CsvBereitgestellteVerschieben(daten(), ich, ziel, ersteId, jetzt);
                  },
                  ziel, {QStringLiteral("k.csv"), {}, 1}, false),
              3);
    QStringList pool;
    Abfrage q(daten(),
              QStringLiteral("SELECT ID - ?, BuchungsID = ID, Belegdatum, Konto, GKonto, "
                             "Buchungsseite, Steuer, coalesce(Rechnungsnummer, 'NULL'), "
                             "mt940_BuchungstextUrsprung, mt940_Empfaenger IS NOT NULL "
                             "FROM Erfassungen_Import ORDER BY ID"),
              {erste});
    while (q.naechste()) {
        QStringList w;
        for (int i = 0; i < q.spaltenAnzahl(); ++i)
            w << q.text(i);
        pool << w.join(u'|');
    }
    EXPECT_EQ(pool, (QStringList{QStringLiteral("0|1|2024-03-05|1800|4400|E|0|NULL|T|1"),
                                 QStringLiteral("1|1|2024-03-01|1610|1800|E|3|RE-1|T|1"),
                                 QStringLiteral("2|1|2024-03-31|4400|70001|A|0|NULL|T|1")}));
}

} // namespace
