// The line store: appending a million lines, reading them in order and at random, and
// typing 100,000 characters with undo recording on.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "util/text/cTextStream.h"

namespace {

constexpr int32_t lineTotal = 1000000;
const char sample[] = "x = sin(t) * 2.5 + offset;";  // a short program line
constexpr int32_t sampleLength = sizeof sample - 1;

void fillStream(cTextStream& s) {
    for (int32_t i = 0; i < lineTotal; ++i) s.insertLine(i, sample, sampleLength - (i % 7));
}

void appendLines(benchmark::State& state) {
    for (auto _ : state) {
        cTextStream s(true, true);
        fillStream(s);
        benchmark::DoNotOptimize(s.lineCount());
        state.PauseTiming();
        // Memory per line: the line's buffer and its share of the record blocks.
        int64_t bytes = int64_t(s.lines().blockCount()) * int64_t(sizeof(cIndexBlock));
        for (int32_t i = 0; i < s.lineCount(); ++i) bytes += s.lines().line(i)->capacity;
        state.counters["bytesPerLine"] = double(bytes) / lineTotal;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * lineTotal);
}
BENCHMARK(appendLines)->Unit(benchmark::kMillisecond);

void readInOrder(benchmark::State& state) {
    cTextStream s(true, true);
    fillStream(s);
    for (auto _ : state) {
        int64_t sum = 0;
        for (int32_t i = 0; i < lineTotal; ++i) {
            const char* p = s.lineText(i, 0);
            sum += s.lineLength(i) + (p ? p[0] : 0);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * lineTotal);
}
BENCHMARK(readInOrder)->Unit(benchmark::kMillisecond);

void readAtRandom(benchmark::State& state) {
    cTextStream s(true, true);
    fillStream(s);
    std::mt19937 rng(7);
    std::vector<int32_t> order(100000);
    for (auto& n : order) n = int32_t(rng() % lineTotal);
    for (auto _ : state) {
        int64_t sum = 0;
        for (int32_t n : order) sum += s.lineLength(n);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * int64_t(order.size()));
}
BENCHMARK(readAtRandom)->Unit(benchmark::kMillisecond);

// Typing with undo recording: words of five letters, a group per word, a new line every
// twelve words, as an editor records keystrokes.
void typeWithUndo(benchmark::State& state) {
    constexpr int32_t chars = 100000;
    for (auto _ : state) {
        cTextStream s(true, true);
        int32_t line = 0, column = 0;
        for (int32_t i = 0; i < chars; ++i) {
            char c;
            if (i % 72 == 71) c = '\n';
            else if (i % 6 == 5) c = ' ';
            else c = char('a' + i % 26);
            s.insertChar(line, column, c);
            if (c == '\n') {
                ++line;
                column = 0;
            } else {
                ++column;
            }
            if (c == ' ' || c == '\n') s.opManager().closeGroup();
        }
        benchmark::DoNotOptimize(s.canUndo());
    }
    state.SetItemsProcessed(state.iterations() * chars);
}
BENCHMARK(typeWithUndo)->Unit(benchmark::kMillisecond);

}  // namespace
