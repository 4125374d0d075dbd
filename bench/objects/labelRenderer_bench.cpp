// The label renderer as a graph's layout uses it: measuring a tick number with an exponent and
// a title with Greek letters and a superscript (fonts made per call, as the renderer does).
#include <benchmark/benchmark.h>

#include <cstdlib>

#include "docmodel/cDocInfo.h"
#include "objects/labelRenderer.h"
#include "platform/core/zToolkit.h"
#include "platform/test/recordingDisplay.h"

namespace {
struct offscreen {
    offscreen() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
} const useOffscreen;

struct labelContext {
    cDocInfo doc;
    RecordingDisplay screen{zDisplay::kindWindow};
    labelContext() {
        ensureToolkit();
        screen.setFilter([](const std::string&) { return false; });
        int16_t n = 0;
        for (const char* face : {"Times New Roman", "Arial", "Symbol", "Courier New"}) doc.fonts.findOrAdd(face, n++);
        doc.vScale = doc.hScale = 96.0 / 25.4;
        doc.currentDisplay = &screen;
    }
};

void BM_MeasureNumberLabel(benchmark::State& state) {
    labelContext c;
    const cGraphFontSpec spec{0, 1, 10, 0};
    for (auto _ : state) benchmark::DoNotOptimize(measureNumberLabel(c.doc, spec, "-2.5E-010"));
}
BENCHMARK(BM_MeasureNumberLabel);

void BM_MeasureRichLabel(benchmark::State& state) {
    labelContext c;
    const cGraphFontSpec spec{1, 0, 12, 0};
    zRect box;
    for (auto _ : state) {
        measureRichLabel(c.doc, spec, 0, "Decay of \\ga\\g0  and \\gb\\g0 : e\\sp-t/\\gt\\s0  [s]", box);
        benchmark::DoNotOptimize(box);
    }
}
BENCHMARK(BM_MeasureRichLabel);
}  // namespace
