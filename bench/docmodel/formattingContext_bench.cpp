// The formatting context's per-run calls: selecting the font already in force (goal: returns at
// once), switching between two cached fonts, and rounding a layout length to device pixels.
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "docmodel/cDocInfo.h"
#include "platform/core/zToolkit.h"
#include "platform/test/recordingDisplay.h"
#include "shell/sharedLists.h"

namespace {
struct offscreen {
    offscreen() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
} const useOffscreen;

// A context whose screen display keeps no log: what a paint of many runs costs in the context.
struct screenContext {
    cDocInfo info;
    RecordingDisplay screen{zDisplay::kindWindow};
    cInstalledFontList installed;
    screenContext() {
        ensureToolkit();
        screen.setFilter([](const std::string&) { return false; });
        installed.build({"Arial", "Times New Roman"}, {});
        info.fonts.findOrAdd("Times New Roman", 1);
        info.fonts.findOrAdd("Arial", 0);
        info.vScale = 96.0 / 25.4;
        info.screenDisplay = &screen;
        info.attachInstalledFonts(installed);
    }
};

void BM_SelectScreenFontUnchanged(benchmark::State& state) {
    screenContext c;
    c.info.selectScreenFont(0, 12, 0xFF);
    for (auto _ : state) benchmark::DoNotOptimize(c.info.selectScreenFont(0, 12, 0xFF));
}
BENCHMARK(BM_SelectScreenFontUnchanged);

void BM_SelectScreenFontAlternating(benchmark::State& state) {
    screenContext c;
    int32_t font = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(c.info.selectScreenFont(font, 12, 0xFF));
        font ^= 1;
    }
    if (c.info.screenFonts().count() > 2) state.SkipWithError("the cache made more than two fonts");
}
BENCHMARK(BM_SelectScreenFontAlternating);

void BM_CeilToDevice(benchmark::State& state) {
    cDocInfo info;
    info.layoutScale = 96.0 / 25.4;
    double length = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(info.ceilToDevice(length));
        length += 0.001;
    }
}
BENCHMARK(BM_CeilToDevice);
}  // namespace
