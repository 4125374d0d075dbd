// Equation layout and typing: every keystroke in the equation dialog runs its command inside
// an undo step, then lays out and draws the whole equation, so on a 2,000-position equation
// of 40 rows at zoom 2 layout and drawing must take under 10 ms and a keystroke under 5 ms.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "equation/testing/eqTestKit.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/test/imageDisplay.h"
#include "platform/test/zTestApp.h"

namespace {
struct offscreen {
    offscreen() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
} const useOffscreen;

zTestApp& testApp() {
    static zTestApp t;
    return t;
}

// 40 rows of fractions, radicals, scripts, sums and text, 50 positions each.
std::string bigEquation() {
    const std::string row = "{ab+c{[4,1]{x+1}{2y}}-{[7,1]{z}}+{[8,1]{n}}={[14,229]{k}{i=1}}+pq-rs}";
    std::string text = "{[1,4]";
    for (int i = 0; i < 40; ++i) text += row;
    return text + "}";
}

// The big equation in a writer laid out on an image display at zoom 2, as the dialog has it.
struct bigWriter {
    eqTestServices services;
    cDocInfo doc;
    ImageDisplay display{900, 4000};
    std::unique_ptr<cEqWriter> w;

    bigWriter() {
        testApp();
        zFontCatalogue::useInstalled();
        services.screen = &display;
        eqBindFonts(doc, services.faceNames);
        cEqModel m;
        eqParse(bigEquation(), m);
        m.zoom = 2;
        std::vector<uint8_t> tape = eqTapeOf(m);
        w = std::make_unique<cEqWriter>(tape.data(), uint32_t(tape.size()), services, doc);
        w->attachDialog(nullptr, &display);
        display.pushFont(zFont::stockDeviceDefault());
        w->buildSizeTables();
    }
    ~bigWriter() { display.popFont(); }
};

void BM_LayoutAndDrawAtZoomTwo(benchmark::State& state) {
    bigWriter big;
    cEqWriter& w = *big.w;
    if (!w.isValid()) {
        state.SkipWithError("the equation is not valid");
        return;
    }
    for (auto _ : state) {
        w.layout();
        w.draw();
    }
    state.counters["positions"] = w.length();
}
BENCHMARK(BM_LayoutAndDrawAtZoomTwo)->Unit(benchmark::kMillisecond);

// One keystroke in the middle row: the typing command with its undo recording, layout and
// drawing. A fixed count of keystrokes keeps the equation near its 2,000 positions.
void BM_KeystrokeInATwoThousandPositionEquation(benchmark::State& state) {
    bigWriter big;
    cEqWriter& w = *big.w;
    if (!w.isValid()) {
        state.SkipWithError("the equation is not valid");
        return;
    }
    // After "ab" of row 20.
    w.caret = 2 + 20 * 50 + 3;
    w.groups.findCurrent(w, w.caret);
    for (auto _ : state) {
        w.beginStep(43);
        if (!w.insertLetter('q')) {
            state.SkipWithError("typing failed");
            break;
        }
        w.layout();
        w.draw();
    }
    w.endStep();
    state.counters["positions"] = w.length();
}
BENCHMARK(BM_KeystrokeInATwoThousandPositionEquation)->Unit(benchmark::kMillisecond)->Iterations(200);
}  // namespace
