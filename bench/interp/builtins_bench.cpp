// SUM, MEAN and SORT of a vector of 10^6 random elements, ten times per run after building the
// vector once: v = RAND(1 .. n in n steps); r = f(v) ten times.
#include <benchmark/benchmark.h>

#include <string>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "support/assembler.h"
#include "support/runHarness.h"
#include "timedRuns.h"

namespace {
constexpr double elements = 1e6;
constexpr int repeats = 10;
// Set by reduction() while it assembles the program and read by the check in runReduction(), so a
// module must be built before it is checked.
int vectorSlot = 0, resultSlot = 0;

cExModule* reduction(int op) {
    cAssembler a;
    auto& m = a.main();
    int v = vectorSlot = m.var("v", 0), r = resultSlot = m.var("r", 0);
    // Pushes 1, n and n for the range, whose values RAND turns into the random vector stored in v,
    // once ahead of the repeated calls.
    m.op(opLINE, 0).op(opPUSH_CONST, a.constReal(1)).op(opPUSH_CONST, a.constReal(elements))
        .op(opPUSH_CONST, a.constReal(elements)).op(opRANGE_LEN)
        .op(opRAND).op(opASSIGN, v);
    // Each round pushes v afresh and overwrites r, so only the tenth result is left at the end.
    for (int i = 0; i < repeats; ++i) m.op(opPUSH_VAR, v).op(op).op(opASSIGN, r);
    m.op(opLINE, 1).op(opEND);
    return a.build();
}

void runReduction(benchmark::State& state, int op) {
    // The check returns an empty string for a good run and a message otherwise. It tests that v is
    // a vector of exactly 1,000,000 elements; r has no fixed value to compare, as the input is
    // random.
    timeRuns(state, [&] { return reduction(op); }, [](const cExModule& m) -> std::string {
        const cVar* v = m.functions[0]->vars[vectorSlot];
        if (!v->data || v->rank != 1 || v->dims[0] != uint32_t(elements))
            return "vector not built, rank " + std::to_string(v->rank);
        benchmark::DoNotOptimize(m.functions[0]->vars[resultSlot]->data);
        return "";
    });
    // One iteration counts 10^6 x 10 = 10^7 elements, which would pass the 32-bit range after 214
    // iterations, hence the 64-bit product.
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(elements) * repeats);
}

void BM_Sum(benchmark::State& state) { runReduction(state, opSUM); }
void BM_Mean(benchmark::State& state) { runReduction(state, opMEAN); }
void BM_Sort(benchmark::State& state) { runReduction(state, opSORT); }
}  // namespace

BENCHMARK(BM_Sum)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Mean)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Sort)->Unit(benchmark::kMillisecond);
