#include "Benchbetrieb.h"
#include "Pfade.h"
#include "TfrmZahlungsverkehrNeu.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

// The suppliers' open-item list from opening the page to its first drawn screen.
void OPListeErsterBildschirm(benchmark::State& state) {
    Umgebung& u = Umgebung::get();
    static const bool bereich = [&u] {
        u.dm.ADOConnection_BereichVerbinden(BereichDateiname(u.verzeichnis, "Bench"), true);
        return true;
    }();
    benchmark::DoNotOptimize(bereich);
    for (auto _ : state) {
        TfrmZahlungsverkehrNeu seite(u.dm, ZVModus::OPListeLieferanten);
        seite.resize(1300, 800);
        seite.show();
        benchmark::DoNotOptimize(seite.grab());
    }
}
BENCHMARK(OPListeErsterBildschirm)->Unit(benchmark::kMillisecond);

} // namespace

// The page needs the widgets' application object; without a display it draws off screen.
int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
