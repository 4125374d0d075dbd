// Drawing: filling and XOR-inverting a full-HD surface, 10,000 text runs of 40 bytes through a
// window display (goal: under 20 ms), and measuring a 1,000-byte run (goal: under 5 us).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

#include "platform/gdi/zWindowDisplay.h"
#include "platform/test/imageDisplay.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zFrameWindow.h"
#include "platform/win/zPane.h"
#include "platform/win/zSizer.h"

namespace {
struct offscreen {
    // Runs during static initialisation, before testApp() is first called from a benchmark. The
    // last argument 0 keeps a platform already set in the environment.
    offscreen() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
} const useOffscreen;

// Built on the first call and then shared, so each benchmark calls it before making its displays,
// brushes or fonts.
zTestApp& testApp() {
    static zTestApp t;
    return t;
}

void BM_FillFullHd(benchmark::State& state) {
    testApp();
    ImageDisplay d(1920, 1080);
    zBrush a(zRgb(10, 20, 30)), b(zRgb(200, 100, 50));
    bool flip = false;
    for (auto _ : state) {
        // The two brushes alternate, so each fill changes the colour of the whole surface.
        d.fillRect({0, 0, 1920, 1080}, flip ? a : b);
        flip = !flip;
        benchmark::DoNotOptimize(d.at(5, 5));
    }
}
BENCHMARK(BM_FillFullHd)->Unit(benchmark::kMillisecond);

void BM_XorInvertFullHd(benchmark::State& state) {
    testApp();
    ImageDisplay d(1920, 1080);
    for (auto _ : state) {
        d.patBlt(0, 0, 1920, 1080, zGdi::dstInvert);
        benchmark::DoNotOptimize(d.at(5, 5));
    }
}
BENCHMARK(BM_XorInvertFullHd)->Unit(benchmark::kMillisecond);

struct textPane : zPane {
    explicit textPane(zWindow* parent) : zPane(parent, new zFillSizer) {}
};

void BM_TextRunsThroughWindowDisplay(benchmark::State& state) {
    testApp();
    zFrameWindow frame("Bench");
    textPane pane(&frame);
    frame.move(0, 0, 1280, 1024);
    frame.show();
    pane.show();
    // Lets the pending events of the move and the shows be handled before the display is made on
    // the pane.
    testApp().app().processEvents();
    zWindowDisplay d(pane);
    zFont font("Times New Roman", -16);
    d.pushFont(&font);
    const std::string run = "The quick brown fox jumps over the lazy ";  // 40 bytes
    for (auto _ : state) {
        // The runs cycle through 200 places, four columns 300 apart and 50 rows 19 apart: i = 205
        // draws at x 300, y 19. The length 40 must match the text above.
        for (int i = 0; i < 10000; ++i) d.textOut((i % 4) * 300, (i / 4 % 50) * 19, run.data(), 40);
    }
    d.popFont();
    state.SetItemsProcessed(state.iterations() * 10000);
}
BENCHMARK(BM_TextRunsThroughWindowDisplay)->Unit(benchmark::kMillisecond);

void BM_MeasureThousandBytes(benchmark::State& state) {
    testApp();
    ImageDisplay d(8, 8);
    zFont font("Times New Roman", -16);
    d.pushFont(&font);
    std::string text;
    // Cycles through the printable ASCII codes 32 to 126; i = 95 is a space again.
    for (int i = 0; i < 1000; ++i) text += char(32 + i % 95);
    for (auto _ : state) benchmark::DoNotOptimize(d.getTextExtent(text.data(), 1000));
    d.popFont();
}
BENCHMARK(BM_MeasureThousandBytes);

}  // namespace
