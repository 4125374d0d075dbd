// One timed run of a freshly built module per benchmark iteration: building and loading the
// module are not timed. A run that stops with a status code, or a result `check` finds wrong,
// ends the benchmark with that error.
#pragma once
#include <benchmark/benchmark.h>

#include <string>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "support/runHarness.h"

// `build` gives the module; `check` looks at the finished module and gives what is wrong with
// its result, empty when it is right.
template <class Build, class Check>
void timeRuns(benchmark::State& state, Build build, Check check) {
    cRunHarness h;
    for (auto _ : state) {
        state.PauseTiming();
        cExModule* m = build();
        h.start(m);
        m->functions[0]->stepStatus = 0;
        state.ResumeTiming();
        if (int32_t code = h.run(); code != 0) {
            state.SkipWithError(("run stopped with " + std::to_string(code)).c_str());
            break;
        }
        if (const std::string wrong = check(*h.module()); !wrong.empty()) {
            state.SkipWithError(wrong.c_str());
            break;
        }
    }
}
