/*
 * Times two reports of the shared bench business, from the database query to a PDF file in the
 * working folder. The first is the cash book of the last full month. The second is the account
 * sheet of the account with the most bookings over the last twelve full months, built with or
 * without its PDF. `pdfSchreiben` writes, counts and deletes the file for both. The file has its
 * own main, which sets up an off-screen gui application before any benchmark runs.
 */
#include "Benchbetrieb.h"
#include "Bereichsdruck.h"
#include "BerichtZeichnen.h"
#include "Datenbank.h"
#include "Kontoblatt.h"
#include "Uhr.h"

#include <QFile>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

// Gives the first day of the month before today's: 2024-03-15 gives 2024-02-01, and 2024-01-10
// gives 2023-12-01.
QDate letzterVollerMonat() {
    const QDate heute = Heute();
    return QDate(heute.year(), heute.month(), 1).addMonths(-1);
}

// A non-empty result from BerichtAlsPdf counts as failure. The file is removed after every
// iteration, so repeated runs leave nothing behind.
void pdfSchreiben(benchmark::State& state, const tBericht& b) {
    const QString datei = PdfDateiImArbeitsordner(QStringLiteral("bench"));
    if (!BerichtAlsPdf(b, datei).isEmpty())
        state.SkipWithError("PDF nicht geschrieben");
    // The counter is overwritten on each iteration, so the page count of the last report is the
    // one reported.
    state.counters["Seiten"] = double(b.Seiten.size());
    QFile::remove(datei);
}

// The cash book of the last full month, from the query to the PDF file.
void KassenbuchMonatAlsPdf(benchmark::State& state) {
    Umgebung& u = Umgebung::get();
    const QDate von = letzterVollerMonat();
    for (auto _ : state) {
        // The range runs from the first to the last day of the month: 2024-02-01 to 2024-02-29.
        const std::optional<tBericht> b = BereichDruckVorbereiten(
            u.dm, {1, von, von.addMonths(1).addDays(-1), Erfassungssortierung::Belegdatum});
        if (!b) {
            state.SkipWithError("kein Bericht");
            // Returning leaves the loop, so no further iterations run after a missing report.
            return;
        }
        pdfSchreiben(state, *b);
    }
}
// Wall time is measured, so time spent in the database and in the file system counts as well.
BENCHMARK(KassenbuchMonatAlsPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// The account with the most bookings in the last twelve full months, and that period.
struct tBelebtestesKonto {
    qint64 Konto = 0;
    QDate Von;
    QDate Bis;
};
const tBelebtestesKonto& belebtestesKonto() {
    // The lambda runs only on the first call; every later benchmark shares its result.
    static const tBelebtestesKonto k = [] {
        tBelebtestesKonto k;
        // With a last full month of 2024-02, Bis is 2024-02-29 and Von is 2023-03-01, which covers
        // twelve full months.
        k.Bis = letzterVollerMonat().addMonths(1).addDays(-1);
        k.Von = k.Bis.addDays(1).addYears(-1);
        // UNION ALL counts an account once for each booking that names it as Konto and once for
        // each that names it as GKonto. If the period has no bookings, the account falls back to
        // 0.
        k.Konto = Umgebung::get()
                      .dm.ADOConnection_Daten
                      .ganzzahlWert(
                          QStringLiteral("SELECT k FROM (SELECT Konto AS k FROM Erfassungen WHERE "
                                         "Belegdatum BETWEEN ?1 AND ?2 UNION ALL SELECT GKonto "
                                         "FROM Erfassungen WHERE Belegdatum BETWEEN ?1 AND ?2) "
                                         "GROUP BY k ORDER BY count(*) DESC LIMIT 1"),
                          {k.Von, k.Bis})
                      .value_or(0);
        return k;
    }();
    return k;
}

// Its account sheet as a model, and from the query to the PDF file.
void KontoblattJahr(benchmark::State& state) {
    Umgebung& u = Umgebung::get();
    const tBelebtestesKonto& k = belebtestesKonto();
    state.counters["Konto"] = double(k.Konto);
    for (auto _ : state) {
        const std::optional<tBericht> b = KontoblattDrucken(u.dm, k.Konto, k.Von, k.Bis);
        if (!b) {
            state.SkipWithError("kein Bericht");
            return;
        }
        // Argument 0 times only building the model; argument 1 adds writing the PDF.
        if (state.range(0))
            pdfSchreiben(state, *b);
        else
            state.counters["Seiten"] = double(b->Seiten.size());
    }
}
BENCHMARK(KontoblattJahr)
    ->ArgName("pdf")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

// Reports paint text: they need a gui application, off screen.
int main(int argc, char** argv) {
    // The platform has to be set before the application object is constructed; this overrides any
    // value the environment already holds.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
