#include <QCoreApplication>
#include <benchmark/benchmark.h>

// The benchmarks of a business need Qt's application object for the core's text and file
// functions, so they start here rather than in benchmark_main.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
