// Dispatch speed of the virtual machine on an assembled counting loop: per round a line marker,
// loads of a variable and a constant, an addition, an assignment, a comparison, a conditional
// jump and a loop marker.
#include <benchmark/benchmark.h>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "support/assembler.h"
#include "support/runHarness.h"
#include "platform/clock.h"

namespace {
constexpr int opsPerRound = 10;

cExModule* countingLoop(double rounds) {
    cAssembler a;
    auto& m = a.main();
    int i = m.var("i");
    int zero = a.constReal(0), one = a.constReal(1), n = a.constReal(rounds);
    int top = m.newLabel();
    m.op(opLINE, 0).op(opPUSH_CONST, zero).op(opASSIGN, i)
        .label(top).op(opLINE, 1).op(opPUSH_VAR, i).op(opPUSH_CONST, one).op(opADD).op(opASSIGN, i)
        .op(opPUSH_VAR, i).op(opPUSH_CONST, n).op(opLT).op(opJUMP_IF_TRUE, top).op(opLOOP_MARK)
        .op(opLINE, 2).op(opEND);
    return a.build();
}

void BM_CountingLoop(benchmark::State& state) {
    const double rounds = double(state.range(0));
    cRunHarness h;
    setClockSource(nullptr);   // the real clock: markers read it as in a real run
    bool counted = true;
    for (auto _ : state) {
        h.start(countingLoop(rounds));
        const int32_t result = h.run();
        const cVar* i = h.module()->functions[0]->vars[0];
        counted = counted && result == 0 && i->data && i->data->realValue() == rounds;
        benchmark::DoNotOptimize(i->data);
    }
    if (!counted) state.SkipWithError("the run failed or did not count to its end");
    state.SetItemsProcessed(int64_t(state.iterations()) * int64_t(rounds) * opsPerRound);
    state.counters["ops/s"] = benchmark::Counter(double(state.iterations()) * rounds * opsPerRound,
                                                 benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CountingLoop)->Arg(100000)->Unit(benchmark::kMillisecond);
}  // namespace
