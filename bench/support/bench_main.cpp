// The benchmarks' main: the backends a world runs on (as the app's start-up installs them), then
// every benchmark.
#include <benchmark/benchmark.h>

#include "app/backend_wiring.h"

int main(int argc, char** argv) {
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    td::app::InstallPhysicsBackend();
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
