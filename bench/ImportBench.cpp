// The import of bank statements on a fresh business of its own: reading and storing 10,000
// transactions, assigning 10,000 pool rows from 2,000 learning entries, posting 1,000 rows;
// reading a bank CSV export of 100,000 rows into the pool.

#include "Anmeldung.h"
#include "CsvLeser.h"
#include "DataModule.h"
#include "Einrichtung.h"
#include "ImportPool.h"
#include "ImportVerbuchung.h"
#include "JaSager.h"
#include "LernEintraege.h"
#include "Optionen.h"
#include "Pfade.h"
#include "Sitzung.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

// The area and member number of the fresh business, used both to create it and to name its
// database files.
const QString bereich = QStringLiteral("Bench");
const QString mnr = QStringLiteral("40000");

// A statement of March 2024 for the bank 37040044 / 532013000: n transactions of 500 payees,
// each with a purpose naming an invoice.
QByteArray auszug(int n, int versatz) {
    // The :25: field carries the same bank code and account that are stored for account 1800 and
    // passed to PoolzeilenBilden.
    QByteArray text = ":20:BENCH\r\n:25:37040044/0532013000\r\n:28C:00001/001\r\n"
                      ":60F:C240229EUR100000,00\r\n";
    for (int i = 0; i < n; ++i) {
        const int tag = 1 + i % 28;
        // MT940 value date YYMMDD followed by entry date MMDD: day 5 gives "2403050305".
        const QByteArray datum =
            QByteArray::number(240300 + tag) + QByteArray::number(300 + tag).rightJustified(4, '0');
        // For versatz 0 and i = 1234 the amount is "13,34"; for versatz 100000 and i = 5 it is
        // "1001,05". Runs with different offsets therefore never share an amount.
        const QByteArray betrag = QByteArray::number((versatz + i) / 100 + 1) + ',' +
                                  QByteArray::number((versatz + i) % 100).rightJustified(2, '0');
        // Two of every three transactions are debits; those with i divisible by 3 are credits.
        text += ":61:" + datum + (i % 3 ? "D" : "C") + betrag + "NTRFNONREF\r\n";
        // The invoice numbers repeat every 2,000 rows and the payees every 500, for example "FIRMA
        // 0042".
        text += ":86:105?00LASTSCHRIFT?20EREF+" + QByteArray::number(i) + "?21SVWZ+RECHNUNG " +
                QByteArray::number(i % 2000) +
                "?30COBADEFFXXX?31DE02120300000000202051\r\n?32FIRMA " +
                QByteArray::number(i % 500).rightJustified(4, '0') + " GMBH\r\n";
    }
    return text + ":62F:C240331EUR0,00\r\n";
}

// A Sparkasse CSV-CAMT V2 export of March 2024 with n rows of 500 payees, as the bank writes
// it (Windows-1252, every field quoted).
QByteArray sparkassenExport(int n) {
    QByteArray text = "\"Auftragskonto\";\"Buchungstag\";\"Valutadatum\";\"Buchungstext\";"
                      "\"Verwendungszweck\";\"Glaeubiger ID\";\"Mandatsreferenz\";"
                      "\"Kundenreferenz (End-to-End)\";\"Sammlerreferenz\";"
                      "\"Lastschrift Ursprungsbetrag\";\"Auslagenersatz Ruecklastschrift\";"
                      "\"Beguenstigter/Zahlungspflichtiger\";\"Kontonummer/IBAN\";"
                      "\"BIC (SWIFT-Code)\";\"Betrag\";\"Waehrung\";\"Info\"\r\n";
    for (int i = 0; i < n; ++i) {
        const QByteArray datum = QByteArray::number(1 + i % 28).rightJustified(2, '0') + ".03.24";
        // For i = 99999 the amount is "1000,99", positive because 99999 is divisible by 3; all
        // other indices give negative amounts.
        const QByteArray betrag = (i % 3 ? "-" : "") + QByteArray::number(i / 100 % 5000 + 1) +
                                  ',' + QByteArray::number(i % 100).rightJustified(2, '0');
        text += "\"DE89370400440532013000\";\"" + datum + "\";\"" + datum +
                "\";\"FOLGELASTSCHRIFT\";\"RECHNUNG " + QByteArray::number(i % 2000) +
                " KD 4711\";\"DE98ZZZ09999999999\";\"M-" + QByteArray::number(i) +
                "\";\"\";\"\";\"\";\"\";\"FIRMA " +
                QByteArray::number(i % 500).rightJustified(4, '0') +
                " GMBH\";\"DE02120300000000202051\";\"BYLADEM1001\";\"" + betrag +
                "\";\"EUR\";\"Umsatz gebucht\"\r\n";
    }
    return text;
}

// A separate business in a temporary directory, so these benchmarks write only there. The members
// are initialised in declaration order: the folder before the path, and the path before the data
// module; `ja` comes before the login that holds a reference to it.
struct Umgebung {
    QTemporaryDir ordner;
    QString verzeichnis = ordner.filePath(QStringLiteral("kivo"));
    TDataModule1 dm{verzeichnis};
    JaSager ja;
    RueckfragenAnmeldung anmeldung{ja};
    // Counts runs of Verbuchen1000; it moves each run's amounts to a range of their own.
    int verbuchungslauf = 0;

    Umgebung() {
        DatenverzeichnisAnlegen(QStringLiteral(KIVO_BUILD_DIR), verzeichnis);
        BereichAnlegen(verzeichnis, bereich);
        BetriebAnlegen(
            verzeichnis, bereich,
            {mnr, QStringLiteral("Bench-Apotheke"), QStringLiteral("Inhaber"), QDate(2024, 1, 1)});
        // The returned ID picks the new user out of BenutzerErmitteln below, so only that user is
        // logged in.
        const qint64 id = BenutzerAnlegen(verzeichnis, bereich,
                                          {QStringLiteral("Bench"), QStringLiteral("BE"),
                                           QStringLiteral("bench"), Benutzerart::Administrator});
        tSitzung& s = Sitzung();
        s.Datenverzeichnis = verzeichnis;
        dm.ADOConnection_BereichVerbinden(BereichDateiname(verzeichnis, bereich), true);
        dm.ADOConnection_DatenVerbinden(DatenDateiname(verzeichnis, bereich, mnr), true);
        for (const tBenutzerEintrag& b : BenutzerErmitteln(dm.ADOConnection_Bereich, mnr))
            if (b.ID == id)
                AnmeldungAbschliessen(dm, bereich, mnr, b);
        // The session period is March 2024, the month of the generated statements.
        s.Monat = 3;
        s.Jahr = 2024;
        OptionenLaden(dm, s.Optionen);
        Datenbank& daten = dm.ADOConnection_Daten;
        Datenbank& archiv = dm.ADOConnection_Archiv;
        // Booking area 2 on bank account 1800 is the area that importieren,
        // ImportBuchungenKontieren and VerbuchungStarten use below.
        daten.ausfuehren(QStringLiteral("INSERT INTO Buchungsbereiche (BereichID, Bereichsart, "
                                        "Konto, Bezeichnung, Aktiv, Aktiviert, BelegNrVergabe, "
                                        "BelegNrNeuBeginnen, BelegMaske) VALUES (2, 2, 1800, "
                                        "'Bank', 1, 1, 1, 4, 'B_mm_')"));
        // Accounts 1800, 4400 and 6300 are the bank, the targets of the learning entries and the
        // contra account set before posting.
        for (const qint64 konto : {1800, 4400, 6300})
            archiv.ausfuehren(QStringLiteral("INSERT INTO Sachkonten (Konto, Bezeichnung, Steuer, "
                                             "Steuerbereich) VALUES (?, 'K', '0', 'kb')"),
                              {konto});
        // Links account 1800 to the bank code and account named in the statements.
        archiv.ausfuehren(QStringLiteral("INSERT INTO KontoBankverbindungen (ID, MNr, Konto, "
                                         "Bankleitzahl, Kontonummer) VALUES (1, ?, 1800, "
                                         "'37040044', '532013000')"),
                          {mnr});
        // 2,000 learning entries: 500 payees, 1,000 invoices of the purpose, 500 amounts.
        Transaktion t(archiv);
        // All 2,000 inserts run in one transaction, committed at its end.
        for (int i = 0; i < 2000; ++i) {
            // Indices 0–499 are payees, 500–1499 invoice texts and 1500–1999 amounts.
            const int art = i < 500    ? Suchart::Empfaenger
                            : i < 1500 ? Suchart::Verwendung
                                       : Suchart::Betrag;
            // Payee texts run from "FIRMA 0000" to "FIRMA 0499", the same strings the statements
            // carry. Invoice texts such as "RECHNUNG 500 " end with a space.
            const QString text = art == Suchart::Empfaenger
                                     ? QStringLiteral("FIRMA %1").arg(i, 4, 10, QLatin1Char('0'))
                                 : art == Suchart::Verwendung
                                     ? QStringLiteral("RECHNUNG %1 ").arg(i)
                                     : QString::number(i);
            archiv.ausfuehren(QStringLiteral("INSERT INTO LernEintraege (AngelegtVonMNr, "
                                             "BereichID, Suchart, Suchtext, Suchbetrag, Konto, "
                                             "Steuer, TSID) VALUES (?, -1, ?, ?, ?, ?, '0', -1)"),
                              {mnr, art, text, Betrag::ausCent(art == Suchart::Betrag ? i : 0),
                               i % 2 ? 4400 : 6300});
        }
        t.bestaetigen();
    }
    // Created lazily on first use and shared by every benchmark in this file, so whatever one
    // leaves in the pool is seen by the next.
    static Umgebung& get() {
        static Umgebung u;
        return u;
    }

    // Returns the result of ImportPoolSchreiben, which the callers compare with the number of
    // transactions in the file.
    std::optional<int> importieren(const QByteArray& datei, const QString& name) {
        const tMt940Ergebnis gelesen = Mt940Lesen(datei);
        return ImportPoolSchreiben(
            dm.ADOConnection_Daten,
            PoolzeilenBilden(gelesen, {QStringLiteral("37040044"), QStringLiteral("532013000"), {}},
                             3, 2024, Erfassungstext::Empfaenger),
            {2, 1800, 3, 2024}, {name, QDateTime(QDate(2024, 4, 1), QTime(8, 0)), datei.size()},
            false);
    }
    // Empties both the pool and the list of imported files, so the same file name can be imported
    // again.
    void poolLeeren() {
        dm.ADOConnection_Daten.skript(
            QStringLiteral("DELETE FROM Erfassungen_Import; DELETE FROM ImportierteDateien;"));
    }
};

// Picks the import format by its interface name; if none matches, it returns a reader built from
// an empty format and empty columns.
tCsvLeser sparkassenLeser(Datenbank& stamm) {
    for (const tImportFormat& f : ImportFormateLaden(stamm, 2))
        if (f.Schnittstelle == u"Sparkasse (CSV-CAMT V2)")
            return tCsvLeser(f, SchnittstellenSpaltenLaden(stamm, f.ID));
    return tCsvLeser({}, {});
}

void CsvLesen100000(benchmark::State& state) {
    // The reader and the 100,000-row file are built once, outside the timed loop.
    tCsvLeser leser = sparkassenLeser(Umgebung::get().dm.ADOConnection_Stamm);
    const QByteArray datei = sparkassenExport(100000);
    // Every generated row lies in March 2024, so a full read counts exactly 100,000 rows for that
    // month.
    for (auto _ : state)
        if (!leser.lesenAus(datei, 2024) ||
            leser.testergebnis(3, 2024).front().Info.AnzahlSaetzeMonat != 100000)
            state.SkipWithError("Lesen fehlgeschlagen");
}
BENCHMARK(CsvLesen100000)->Unit(benchmark::kMillisecond);

// Read, staged in Erfassungen_CSV and moved into the pool: the whole import run of the dialog.
void CsvImport100000(benchmark::State& state) {
    Umgebung& u = Umgebung::get();
    tCsvLeser leser = sparkassenLeser(u.dm.ADOConnection_Stamm);
    const QByteArray datei = sparkassenExport(100000);
    // The pool is emptied before the first iteration; later iterations empty it untimed at the end
    // of each run.
    u.poolLeeren();
    for (auto _ : state) {
        leser.lesenAus(datei, 2024);
        const tImportTestErgebnisListe liste = leser.testergebnis(3, 2024);
        if (leser.importieren(u.dm.ADOConnection_Daten, liste.front().Konto, {2, 1800, 3, 2024},
                              Erfassungstext::Empfaenger,
                              {QStringLiteral("umsaetze.csv"),
                               QDateTime(QDate(2024, 4, 1), QTime(8, 0)), datei.size()},
                              false) != 100000)
            state.SkipWithError("Import fehlgeschlagen");
        // Clearing is paused out of the timing, so each iteration measures only an import into an
        // empty pool.
        state.PauseTiming();
        u.poolLeeren();
        state.ResumeTiming();
    }
}
BENCHMARK(CsvImport100000)->Unit(benchmark::kMillisecond);

void Mt940Lesen10000(benchmark::State& state) {
    const QByteArray datei = auszug(10000, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(Mt940Lesen(datei));
}
BENCHMARK(Mt940Lesen10000)->Unit(benchmark::kMillisecond);

void ImportLesenUndSpeichern10000(benchmark::State& state) {
    Umgebung& u = Umgebung::get();
    const QByteArray datei = auszug(10000, 0);
    for (auto _ : state) {
        // The same statement is imported each time, and the untimed clearing lets it yield 10,000
        // rows again.
        if (u.importieren(datei, QStringLiteral("maerz.sta")) != 10000)
            state.SkipWithError("Import fehlgeschlagen");
        state.PauseTiming();
        u.poolLeeren();
        state.ResumeTiming();
    }
}
BENCHMARK(ImportLesenUndSpeichern10000)->Unit(benchmark::kMillisecond);

void Kontieren10000Mit2000Lerneintraegen(benchmark::State& state) {
    Umgebung& u = Umgebung::get();
    // The pool is filled once before the loop, so each iteration assigns the same 10,000 rows; it
    // is emptied again afterwards.
    u.poolLeeren();
    u.importieren(auszug(10000, 0), QStringLiteral("maerz.sta"));
    for (auto _ : state)
        benchmark::DoNotOptimize(ImportBuchungenKontieren(u.dm, 2, 3, 2024));
    u.poolLeeren();
}
BENCHMARK(Kontieren10000Mit2000Lerneintraegen)->Unit(benchmark::kMillisecond);

// Each run posts amounts no earlier run posted, over all repetitions: a row that repeats a
// booking asks, and the run commits before every question.
void Verbuchen1000(benchmark::State& state) {
    Umgebung& u = Umgebung::get();
    for (auto _ : state) {
        state.PauseTiming();
        u.poolLeeren();
        // The counter is incremented before use, so the first run uses offset 100000 and no run
        // reuses an earlier run's amounts. The import is paused out of the timing.
        u.importieren(auszug(1000, 100000 * ++u.verbuchungslauf), QStringLiteral("teil.sta"));
        // Gives every pool row contra account 6300, so each row has something to post.
        u.dm.ADOConnection_Daten.ausfuehren(QStringLiteral("UPDATE Erfassungen_Import SET "
                                                           "GKonto=6300"));
        state.ResumeTiming();
        // The run counts as complete only if all 1,000 rows were posted.
        if (VerbuchungStarten(u.dm, 2, true, true).Gebucht != 1000)
            state.SkipWithError("Verbuchung unvollständig");
    }
}
BENCHMARK(Verbuchen1000)->Unit(benchmark::kMillisecond);

} // namespace
