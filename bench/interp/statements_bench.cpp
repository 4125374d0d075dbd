// Assembled loops of the statement and operator opcodes: scalar accumulation s = s + i, and
// element reads and writes of a vector, a[k] = a[k] + 1.
#include <benchmark/benchmark.h>

#include <string>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "support/assembler.h"
#include "support/runHarness.h"

namespace {
// The test stands at the bottom: s takes i before i grows, and the jump back is taken while i <
// rounds. So s ends as 0 + 1 + ... + (rounds - 1), 3 for three rounds, and even zero rounds make
// one pass.
cExModule* accumulate(double rounds) {
    cAssembler a;
    auto& m = a.main();
    int s = m.var("s"), i = m.var("i");
    int zero = a.constReal(0), one = a.constReal(1), n = a.constReal(rounds);
    int top = m.newLabel();
    m.op(opLINE, 0).op(opPUSH_CONST, zero).op(opASSIGN, s).op(opPUSH_CONST, zero).op(opASSIGN, i)
        .label(top).op(opPUSH_VAR, s).op(opPUSH_VAR, i).op(opADD).op(opASSIGN, s)
        .op(opPUSH_VAR, i).op(opPUSH_CONST, one).op(opADD).op(opASSIGN, i)
        .op(opPUSH_VAR, i).op(opPUSH_CONST, n).op(opLT).op(opJUMP_IF_TRUE, top).op(opLOOP_MARK)
        .op(opLINE, 1).op(opEND);
    return a.build();
}

// a[k] = a[k] + 1 for k = 1 .. length, repeated.
cExModule* elementLoop(double length, double rounds) {
    cAssembler a;
    auto& m = a.main();
    int arr = m.var("a", 0), k = m.var("k"), r = m.var("r");
    int zero = a.constReal(0), one = a.constReal(1), n = a.constReal(length), reps = a.constReal(rounds);
    int outer = m.newLabel(), inner = m.newLabel();
    // The vector is shaped before the loops because the inner one reads a[k] before writing it. k
    // restarts at 1 and is tested with opLE, r starts at 0 and is tested with opLT, so length 3
    // and rounds 2 make six updates.
    m.op(opLINE, 0).op(opPUSH_CONST, n).op(opMAKE_INDEX, 1).op(opPUSH_CONST, zero).op(opSHAPE, arr)
        .op(opPUSH_CONST, zero).op(opASSIGN, r)
        .label(outer).op(opPUSH_CONST, one).op(opASSIGN, k)
        .label(inner)
        .op(opPUSH_VAR, k).op(opMAKE_INDEX, 1).op(opPUSH_ELEMENT, arr).op(opPUSH_CONST, one).op(opADD)
        .op(opPUSH_VAR, k).op(opMAKE_INDEX, 1).op(opASSIGN_ELEMENT, arr)
        .op(opPUSH_CONST, one).op(opADD_ASSIGN, k)
        .op(opPUSH_VAR, k).op(opPUSH_CONST, n).op(opLE).op(opJUMP_IF_TRUE, inner).op(opLOOP_MARK)
        .op(opPUSH_CONST, one).op(opADD_ASSIGN, r)
        .op(opPUSH_VAR, r).op(opPUSH_CONST, reps).op(opLT).op(opJUMP_IF_TRUE, outer)
        .op(opLINE, 1).op(opEND);
    return a.build();
}

// Times only the run: each iteration builds and starts a new module with the clock paused.
// `elements` is the work of one iteration and serves only the items rate.
void runModule(benchmark::State& state, cExModule* (*make)(double, double), double x, double y, double elements) {
    cRunHarness h;
    int32_t failed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        cExModule* m = make(x, y);
        h.start(m);
        m->functions[0]->stepStatus = 0;
        state.ResumeTiming();
        // A failing run does not end the loop; the last nonzero code is kept and reported after
        // it.
        if (int32_t code = h.run(); code != 0) failed = code;
        benchmark::DoNotOptimize(h.module()->functions[0]->vars[1]->data);
    }
    if (failed != 0) state.SkipWithError(("run stopped with " + std::to_string(failed)).c_str());
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(elements));
}

void BM_ScalarAccumulate(benchmark::State& state) {
    const double rounds = double(state.range(0));
    // The lambda fits the one-argument accumulate to the two-argument pointer, so the 0 passed as
    // y is ignored.
    runModule(state, [](double n, double) { return accumulate(n); }, rounds, 0, rounds);
}
BENCHMARK(BM_ScalarAccumulate)->Arg(10000000)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ElementReadWrite(benchmark::State& state) {
    const double length = double(state.range(0)), rounds = 100;
    // With length 10000 the 100 rounds make 1,000,000 element updates per iteration, which is the
    // count given for the rate.
    runModule(state, elementLoop, length, rounds, length * rounds);
}
BENCHMARK(BM_ElementReadWrite)->Arg(10000)->Unit(benchmark::kMillisecond);
}  // namespace
