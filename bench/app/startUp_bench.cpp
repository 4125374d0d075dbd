// Start-up of the desktop program offscreen: the toolkit with the program's resources, then the
// main frame from its construction to a shown main window holding its first program window,
// without the start-up's own waits (the first wait and the splash), which the process adds to
// this (goal: the main window within 0.3 s beyond those waits).
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "appBench.h"
#include "app/cMain.h"
#include "platform/core/zApp.h"

namespace {
using namespace appBench;

// The toolkit's start, timed at the first call: later runs of the benchmark find it running. Run
// alone (--benchmark_filter), no other benchmark of the program has started it before.
double toolkitStartMs() {
    static const double ms = [] {
        const auto start = std::chrono::steady_clock::now();
        application();
        return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    }();
    return ms;
}

void BM_StartUpToVisibleMainWindow(benchmark::State& state) {
    const double toolkitMs = toolkitStartMs();
    zApp* app = application();
    if (!app) {
        state.SkipWithError("no toolkit");
        return;
    }
    for (auto _ : state) {
        auto main = std::make_unique<cMain>(freshSetup());
        app->setMainFrame(main.get());
        main->show(1);
        app->processEvents();
        if (!main->isVisible() || main->programs().empty()) {
            state.SkipWithError("the main window is not shown with its program window");
            break;
        }
        state.PauseTiming();
        app->setMainFrame(nullptr);
        main.reset();
        app->processEvents();
        state.ResumeTiming();
    }
    state.counters["toolkitMs"] = toolkitMs;
}
BENCHMARK(BM_StartUpToVisibleMainWindow)->Unit(benchmark::kMillisecond);

}  // namespace
