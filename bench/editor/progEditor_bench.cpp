// Program editor: the compiler's character source over a 32,767-line program with blocks and
// comments (goal: at least 200 MB/s, no allocation), the keyword recogniser (goal: under 30 ns
// an identifier) and pasting 10,000 lines of the private clipboard format (goal: under 50 ms).
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

#include "editor/cProgEditor.h"
#include "editor/keywordTable.h"
#include "platform/clip/zClipboard.h"
#include "platform/clip/zClipboardStore.h"
#include "platform/font/zFont.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/test/zTestApp.h"

// Allocations of the whole program, counted so that a benchmark can show it made none.
namespace {
std::atomic<int64_t> allocations{0};
}
void* operator new(size_t n) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, size_t) noexcept { std::free(p); }

namespace {
struct offscreen {
    offscreen() { setenv("QT_QPA_PLATFORM", "offscreen", 0); }
} const useOffscreen;

zTestApp& app() {
    static zTestApp t;
    return t;
}

struct programEditor {
    zWindow frame{nullptr};
    std::unique_ptr<zFont> font;
    std::unique_ptr<cProgEditor> ed;
    programEditor() {
        app();
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Cell", 500, 800, 200)});
        font = std::make_unique<zFont>("Cell", -20);
        frame.move(0, 0, 1400, 1300);
        ed = std::make_unique<cProgEditor>(&frame, nullptr, 0, 0, 0);
        ed->setFonts(font.get(), font.get());
        ed->move(0, 0, 1200, 1200);
        ed->show();
        app().driver().idle();
    }
};

// 32,767 lines: blocks of eight lines (first, six inside, last) holding statements with
// backquote comments, every fourth block commented out.
void fillProgram(cProgEditor& ed) {
    ed.clearText();
    const std::string body = "x = x + sin(y) * 2.5 `step` + z";
    for (int32_t i = 0; i < cProgEditor::programLineLimit; ++i) {
        const int32_t k = i % 8;
        std::string line;
        line += char((i / 8) % 4 == 3 ? 17 : 16);
        line += char(k == 0 ? 20 : k == 7 ? 21 : 18);
        line += body;
        ed.insertLineAsIs(i, line.data(), int32_t(line.size()));
    }
    ed.text().opManager().clear();
}

void BM_NextSourceChar(benchmark::State& state) {
    programEditor p;
    fillProgram(*p.ed);
    int64_t bytes = 0, allocated = 0;
    for (auto _ : state) {
        const int64_t before = allocations.load();
        p.ed->resetSource();
        int c, sum = 0;
        while ((c = p.ed->nextSourceChar()) != 0) sum += c;
        benchmark::DoNotOptimize(sum);
        allocated += allocations.load() - before;
        for (int32_t i = 0; i < p.ed->lineCount(); ++i) bytes += p.ed->text().cTextStream::lineLength(i);
    }
    state.SetBytesProcessed(bytes);
    state.counters["allocations"] = double(allocated);
}
BENCHMARK(BM_NextSourceChar)->Unit(benchmark::kMillisecond);

void BM_MatchKeyword(benchmark::State& state) {
    const char* words[] = {"while", "x", "unpackcomplex", "sinus", "PRINTLN", "total_sum", "e", "readtab"};
    size_t i = 0;
    const int64_t before = allocations.load();
    for (auto _ : state) {
        const char* w = words[i++ & 7];
        benchmark::DoNotOptimize(matchKeywordText(w, 13));
    }
    state.counters["allocations"] = double(allocations.load() - before);
}
BENCHMARK(BM_MatchKeyword)->Unit(benchmark::kNanosecond);

void BM_PasteTenThousandPrivateLines(benchmark::State& state) {
    programEditor p;
    zClipboard clip{std::make_unique<zMemoryClipboardStore>()};
    cProgEditor::setClipboard(&clip);
    // One block of 10,000 lines in the private format.
    std::string data = "\x10\x14" "first line of the block\n";
    for (int32_t i = 1; i < 9999; ++i) data += "y = y + " + std::to_string(i) + "\n";
    data += "\x15" "last\n";
    for (auto _ : state) {
        state.PauseTiming();
        p.ed->clearText();
        p.ed->insertLineAsIs(0, nullptr, 0);
        p.ed->undoRing().reset();
        p.ed->text().opManager().clear();
        p.ed->syncScrollRange();
        p.ed->setCaret(0, 0);
        clip.empty();
        clip.setData(zClipboard::registerFormat("Cavorin-Editor"), data.data(), data.size());
        state.ResumeTiming();
        p.ed->paste();
    }
    cProgEditor::setClipboard(nullptr);
}
BENCHMARK(BM_PasteTenThousandPrivateLines)->Unit(benchmark::kMillisecond);
}  // namespace
