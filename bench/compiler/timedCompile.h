// The timed loop the compile benchmarks share: whole compiles of one program text, reported in
// source lines per second.
#pragma once

#include <benchmark/benchmark.h>

#include "compiler/cProc.h"
#include "compiler/messageSink.h"
#include "compiler/textSource.h"

// A compile that fails or reports an error fails the benchmark: timing it would measure a
// compile cut short.
inline void timeCompiles(benchmark::State& state, cTextCharSource& source, int lines) {
    bool built = true;
    for (auto _ : state) {
        cMessageLog log;
        cProc holder;
        const int result = holder.compile(&source, &log, nullptr, nullptr);
        built = built && result >= 0 && holder.compiledModule != nullptr;
        benchmark::DoNotOptimize(holder.compiledModule);
    }
    if (!built) state.SkipWithError("the compile failed or reported errors");
    state.counters["lines/s"] = benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
}
