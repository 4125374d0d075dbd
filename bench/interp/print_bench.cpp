// PRINT of a 100,000-element array into a Draft that discards what it is given: the statement's
// formatting of every element through the output stream, not the document's text handling.
#include <benchmark/benchmark.h>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "interp/runHost.h"
#include "support/assembler.h"
#include "support/runHarness.h"

namespace {

class cDiscardingDocument : public cRunDocument {
public:
    size_t bytes = 0;
    void appendProgramText(const char*, size_t length) override { bytes += length; }
};

constexpr int printsPerRun = 20;

// a = 1 .. n/7 LEN n (values with fractions to format), then PRINTLN a, `printsPerRun` times.
cExModule* printArray(double length, int outWidth) {
    cAssembler a;
    auto& m = a.main();
    int arr = m.var("a", typeNumeric, 1);
    int first = a.constReal(1), last = a.constReal(length / 7), n = a.constReal(length);
    m.op(opLINE, 0).op(opPUSH_CONST, first).op(opPUSH_CONST, last).op(opPUSH_CONST, n).op(opRANGE_LEN)
        .op(opASSIGN, arr).op(opOUT_WIDTH, outWidth);
    for (int i = 0; i < printsPerRun; ++i) m.op(opPUSH_VAR, arr).op(opPRINTLN, 1);
    m.op(opLINE, 1).op(opEND);
    return a.build();
}

void BM_PrintArray(benchmark::State& state) {
    const double length = double(state.range(0));
    const int outWidth = int(state.range(1));
    cRunHarness h;
    cDiscardingDocument sink;
    for (auto _ : state) {
        state.PauseTiming();
        h.start(printArray(length, outWidth));
        h.executor().draftEditor = &sink;
        h.module()->functions[0]->stepStatus = 0;
        state.ResumeTiming();
        h.run();
    }
    if (h.executor().errorCode > 4 || sink.bytes == 0) state.SkipWithError("the program did not print");
    state.SetItemsProcessed(int64_t(state.iterations()) * printsPerRun * int64_t(length));
    state.counters["prints/s"] = benchmark::Counter(double(state.iterations()) * printsPerRun, benchmark::Counter::kIsRate);
}
// Width 0 (one blank after each value) and a field width of 12.
BENCHMARK(BM_PrintArray)->Args({100000, 0})->Args({100000, 12})->Unit(benchmark::kMillisecond);

}  // namespace
