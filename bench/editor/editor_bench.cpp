// Text editor: a keystroke at line 50,000 of 100,000 lines under 1,000 folds with its row
// repaint (goal: under 0.5 ms), a 60 x 120 repaint near the end (goal: under 5 ms), 60
// consecutive row conversions with 1,000 folds against 10 (goal: within 2x), and Find of a
// missing word in 100,000 lines of 40 characters (goal: under 30 ms).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "editor/cTextEditor.h"
#include "platform/font/zFont.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/test/zTestApp.h"

namespace {
struct offscreen {
    offscreen() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
} const useOffscreen;

zTestApp& testApp() {
    static zTestApp t;
    return t;
}

struct bigEditor {
    zWindow frame{nullptr};
    std::unique_ptr<zFont> font;
    std::unique_ptr<cTextEditor> ed;
    // 100,000 lines of 40 characters; every 100th line heads a fold of 5 lines.
    explicit bigEditor(int32_t folds) {
        testApp();
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Cell", 500, 800, 200)});
        font = std::make_unique<zFont>("Cell", -20);
        frame.move(0, 0, 1400, 1300);
        ed = std::make_unique<cTextEditor>(&frame, nullptr, 0, 0, font.get(), nullptr);
        ed->move(0, 0, 10 + 1200 + zScrollBarThickness, 5 + 1200 + zScrollBarThickness);
        ed->show();
        ed->setFocus();
        testApp().driver().idle();
        const std::string line = "the quick brown fox jumps over a lazy do";
        for (int32_t i = 0; i < 100000; ++i) ed->insertLineAsIs(i, line.data(), int32_t(line.size()));
        const int32_t step = folds > 0 ? 100000 / folds : 0;
        for (int32_t k = 0; k < folds; ++k) ed->foldList().addBlock(k * step + 1, 5);
        ed->undoRing().reset();
        ed->text().opManager().clear();
        ed->syncScrollRange();
    }
};

void BM_KeystrokeAtLine50000(benchmark::State& state) {
    bigEditor b(1000);
    b.ed->goToLine(50000, 10);
    bool type = true;
    for (auto _ : state) {
        b.ed->typeChar(type ? 'x' : 8);
        type = !type;
    }
}
BENCHMARK(BM_KeystrokeAtLine50000)->Unit(benchmark::kMicrosecond);

void BM_Repaint60x120NearTheEnd(benchmark::State& state) {
    bigEditor b(1000);
    b.ed->goToLine(99900, 0);
    for (auto _ : state) {
        b.ed->invalidate(false);
        b.ed->update();
    }
}
BENCHMARK(BM_Repaint60x120NearTheEnd)->Unit(benchmark::kMillisecond);

void BM_SixtyRowConversions(benchmark::State& state) {
    bigEditor b(int32_t(state.range(0)));
    cFoldList& f = b.ed->foldList();
    int32_t first = 50000;
    for (auto _ : state) {
        int32_t sum = 0;
        for (int32_t r = 0; r < 60; ++r) sum += f.visibleToReal(first + r);
        benchmark::DoNotOptimize(sum);
        first = first == 50000 ? 20000 : 50000;
    }
}
BENCHMARK(BM_SixtyRowConversions)->Arg(10)->Arg(1000)->Unit(benchmark::kNanosecond);

void BM_FindMissingWord(benchmark::State& state) {
    bigEditor b(0);
    for (auto _ : state) {
        b.ed->setCaret(0, 0);
        benchmark::DoNotOptimize(b.ed->find("zebra", 0, 0, 0, nullptr));
    }
}
BENCHMARK(BM_FindMissingWord)->Unit(benchmark::kMillisecond);
}  // namespace
