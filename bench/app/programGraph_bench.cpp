// A program drawing a graph of 10^7 points, run by the desktop program's own window (the real
// main frame, program window and Draft, offscreen): the time from Run until the run has ended
// and the Draft with the graph is laid out and painted, and the growth of the process's peak
// resident memory over the run against the size of the graph's x and y data (goal: at most
// 1.2 times the data). The peak is process-wide: it is reset to the present resident size just
// before Run, and the growth above that size is reported.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "appBench.h"
#include "app/cMain.h"
#include "doceditor/cDocument.h"
#include "editor/cEditor.h"
#include "graph/cGraph.h"
#include "platform/core/zApp.h"
#include "program/cProgram.h"
#include "program/cProgramRun.h"

namespace {
using namespace appBench;

// One line of /proc/self/status in bytes (VmHWM: the peak resident memory, VmRSS: the present
// one), 0 when it cannot be read.
double statusBytes(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == field) {
            double kb = 0;
            status >> kb;
            return kb * 1024;
        }
        status.ignore(1 << 16, '\n');
    }
    return 0;
}

// The second argument: 0 graphs the named Y (y = x * x, GRAPH y : x), 1 the expression itself
// (GRAPH x * x : x), whose array the graph takes from the value stack instead of copying it.
void pointCounts(benchmark::internal::Benchmark* b) {
    b->Args({100000, 0})->Args({100000, 1});
    if (!std::getenv("CAVORIN_BENCH_SMOKE")) b->Args({10000000, 0})->Args({10000000, 1});
}

void BM_GraphIntoDraft(benchmark::State& state) {
    zApp* app = application();
    if (!app) {
        state.SkipWithError("no toolkit");
        return;
    }
    const int64_t n = state.range(0);
    double growth = 0;
    int32_t graphs = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<std::string> lines = {"x = 0 .. 1 LEN " + std::to_string(n)};
        if (state.range(1)) {
            lines.push_back("GRAPH x * x : x");
        } else {
            lines.push_back("y = x * x");
            lines.push_back("GRAPH y : x");
        }
        auto w = std::make_unique<programWindow>(*app, lines);
        w->command(8401);
        app->processEvents();
        // The peak starts again from the present resident size, so earlier work does not hide
        // the run's own peak.
        std::ofstream("/proc/self/clear_refs") << "5";
        const double before = statusBytes("VmRSS:");
        state.ResumeTiming();

        w->command(8403);
        w->waitUntil([&] { return w->settled(); });

        state.PauseTiming();
        growth = statusBytes("VmHWM:") - before;
        graphs = 0;
        for (int32_t i = 0; i < w->draft->objectList.count(); ++i)
            graphs += dynamic_cast<cGraph*>(w->draft->objectList.object(i)) != nullptr;
        w.reset();
        state.ResumeTiming();
    }
    if (graphs != 1) {
        state.SkipWithError("the run made no graph");
        return;
    }
    const double data = 2.0 * double(n) * sizeof(double);
    state.counters["dataMB"] = data / 1e6;
    state.counters["peakGrowthMB"] = growth / 1e6;
    state.counters["peakPerData"] = growth / data;
}
BENCHMARK(BM_GraphIntoDraft)->Apply(pointCounts)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
