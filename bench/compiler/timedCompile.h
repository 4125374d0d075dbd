// The timed loop the compile benchmarks share: whole compiles of one program text, reported in
// source lines per second.
#pragma once

#include <benchmark/benchmark.h>

#include "compiler/cProc.h"
#include "compiler/messageSink.h"
#include "compiler/textSource.h"

inline void timeCompiles(benchmark::State& state, cTextCharSource& source, int lines) {
    int result = 0;
    for (auto _ : state) {
        cMessageLog log;
        cProc holder;
        result = holder.compile(&source, &log, nullptr, nullptr);
        benchmark::DoNotOptimize(holder.compiledModule);
    }
    if (result < 0) state.SkipWithError("the compile failed");
    state.counters["lines/s"] = benchmark::Counter(double(lines) * double(state.iterations()), benchmark::Counter::kIsRate);
}
