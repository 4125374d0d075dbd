// A program drawing a graph of 10^7 points, run by the desktop program's own window (the real
// main frame, program window and Draft, offscreen): the time from Run until the run has ended
// and the Draft with the graph is laid out and painted, and the growth of the process's peak
// resident memory over the run against the size of the graph's x and y data (goal: at most
// 1.2 times the data). The peak is process-wide: it is reset to the present resident size just
// before Run, and the growth above that size is reported. Beside it, the reference: gnuplot
// writing a PNG of the same points at the Draft graph's pixel size (read from a binary file of
// doubles written before the clock starts; its cairo terminal anti-aliases, the Draft does not).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <sys/resource.h>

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

// The pixel size of the graph the Draft shows, as the last run measured it.
struct pixelSize {
    int32_t width = 0, height = 0;
};
pixelSize& draftGraphSize() {
    static pixelSize size;
    return size;
}

// The graph objects of the Draft, and the screen size of the last.
int32_t graphsIn(cDocument& draft, pixelSize& size) {
    int32_t graphs = 0;
    for (int32_t i = 0; i < draft.doc().objects().count(); ++i)
        if (auto* g = dynamic_cast<cGraph*>(draft.doc().objects().object(i))) {
            ++graphs;
            size = {g->screenWidth, g->screenHeight};
        }
    return graphs;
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
        graphs = graphsIn(*w->draft, draftGraphSize());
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
    state.counters["width"] = draftGraphSize().width;
    state.counters["height"] = draftGraphSize().height;
}
BENCHMARK(BM_GraphIntoDraft)->Apply(pointCounts)->Unit(benchmark::kMillisecond)->Iterations(1);

// The size in a PNG file's header (zero when it is none).
pixelSize pngSize(const std::string& file) {
    unsigned char head[24] = {};
    std::ifstream(file, std::ios::binary).read(reinterpret_cast<char*>(head), sizeof head);
    if (head[1] != 'P' || head[2] != 'N' || head[3] != 'G') return {};
    auto be = [&](int at) { return int32_t(head[at]) << 24 | int32_t(head[at + 1]) << 16 | int32_t(head[at + 2]) << 8 | head[at + 3]; };
    return {be(16), be(20)};
}

// The Draft graph's pixel size: from a run of the benchmark above, else from a small graph
// statement run for it.
pixelSize measuredGraphSize() {
    if (draftGraphSize().width <= 0) {
        if (zApp* app = application()) {
            programWindow w(*app, {"x = 0 .. 1 LEN 100", "GRAPH x * x : x"});
            w.command(8401);
            w.command(8403);
            w.waitUntil([&] { return w.settled(); });
            graphsIn(*w.draft, draftGraphSize());
        }
    }
    return draftGraphSize();
}

// gnuplot, started afresh, drawing the same points (x = 0 .. 1 in n steps, y = x * x) joined by
// lines into a PNG of the Draft graph's size with its cairo terminal: from exec until it has
// written the file.
void BM_GnuplotSamePoints(benchmark::State& state) {
    if (std::system("command -v gnuplot >/dev/null 2>&1") != 0) {
        state.SkipWithError("gnuplot is not installed (Debian: gnuplot-nox), so the graph has no reference");
        return;
    }
    const pixelSize size = measuredGraphSize();
    if (size.width <= 0 || size.height <= 0) {
        state.SkipWithError("the Draft's graph has no size to draw at");
        return;
    }
    const int64_t n = state.range(0);
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "cavorin-bench-gnuplot";
    std::filesystem::create_directories(dir);
    const std::string data = (dir / "points.bin").string(), png = (dir / "points.png").string();
    {
        std::vector<double> xy(size_t(2 * n));
        for (int64_t i = 0; i < n; ++i) {
            const double x = n > 1 ? double(i) / double(n - 1) : 0;
            xy[size_t(2 * i)] = x;
            xy[size_t(2 * i + 1)] = x * x;
        }
        std::ofstream(data, std::ios::binary).write(reinterpret_cast<const char*>(xy.data()),
                                                   std::streamsize(xy.size() * sizeof(double)));
    }
    const std::string command = "gnuplot -e \"set terminal pngcairo size " + std::to_string(size.width) + "," +
                                std::to_string(size.height) + "; set output '" + png +
                                "'; plot '" + data + "' binary format='%float64%float64' using 1:2 with lines\"";
    // The benchmark's own CPU time is its waiting thread's: gnuplot's is counted apart.
    auto childCpu = [] {
        rusage u{};
        getrusage(RUSAGE_CHILDREN, &u);
        return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + 1e-6 * double(u.ru_utime.tv_usec + u.ru_stime.tv_usec);
    };
    const double cpuBefore = childCpu();
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0) {
            state.SkipWithError("gnuplot failed");
            break;
        }
    }
    state.counters["gnuplotCpuS"] = childCpu() - cpuBefore;
    if (pngSize(png).width != size.width || pngSize(png).height != size.height)
        state.SkipWithError("gnuplot wrote no picture of the graph's size");
    state.counters["dataMB"] = 2.0 * double(n) * sizeof(double) / 1e6;
    state.counters["width"] = size.width;
    state.counters["height"] = size.height;
    std::filesystem::remove_all(dir);
}
void gnuplotCounts(benchmark::internal::Benchmark* b) {
    b->Arg(100000);
    if (!std::getenv("CAVORIN_BENCH_SMOKE")) b->Arg(10000000);
}
BENCHMARK(BM_GnuplotSamePoints)->Apply(gnuplotCounts)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
