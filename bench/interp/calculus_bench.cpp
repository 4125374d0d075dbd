// ROOT and DEFINT of a formula that calls a program function, f(a) = EXP(a) - 2, the way a
// program writes ROOT(f($), 1) and DEFINT(f($), 0, 2): every evaluation is a nested run of the
// formula and a call of f. Items are the function values the routines asked for, counted once
// by running the same routines over the same function in C++.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "support/assembler.h"
#include "support/runHarness.h"
#include "timedRuns.h"
#include "values/cUserFunction.h"
#include "values/numeric/functionCalculus.h"

namespace {
constexpr int repeats = 100;
constexpr double tolerance = 1e-10;

// The same function in C++, counting the points it is asked for.
struct cCountedFunction final : cUserFunction {
    int64_t points = 0;
    void evalUserFunction(const double* x, uint32_t n, double* y, int32_t*) override {
        points += n;
        for (uint32_t i = 0; i < n; ++i) y[i] = std::exp(x[i]) - 2;
    }
};

int64_t pointsPerRoot() {
    cCountedFunction f;
    int32_t status = 0;
    functionRootKernel(f, 1.0, tolerance, &status);
    return f.points;
}

int64_t pointsPerIntegral() {
    cCountedFunction f;
    int32_t status = 0;
    double f0 = 0;
    f.evalUserFunction(&f0, 1, &f0, &status);
    simpsonIntegral(f, 0.0, 2.0, &f0, tolerance, &status);
    return f.points;
}

int resultSlot = 0;

// r = ROOT(f($), 1, tol) or r = DEFINT(f($), 0, 2, tol), `repeats` times in one statement run.
cExModule* program(bool root) {
    cAssembler a;
    auto& f = a.function("f", {"a"});
    f.op(opPARAMS, 1).op(opLINE, 1).op(opPUSH_VAR, 1).op(opEXP).op(opPUSH_CONST, a.constReal(2)).op(opSUB)
        .op(opRETURN_VALUE);
    auto& m = a.main();
    resultSlot = m.var("r", 0);
    const int fn = a.functionNumber(f);
    m.op(opLINE, 0);
    const int formula = m.beginFormal();
    m.op(opPUSH_DOLLAR).op(opCALL, fn).endFormal();
    const int zero = a.constReal(0), one = a.constReal(1), two = a.constReal(2), tol = a.constReal(tolerance);
    for (int i = 0; i < repeats; ++i) {
        if (root)
            m.op(opPUSH_CONST, one).op(opPUSH_CONST, tol).op(opROOT, formula);
        else
            m.op(opPUSH_CONST, zero).op(opPUSH_CONST, two).op(opPUSH_CONST, tol).op(opDEFINT, formula);
        m.op(opASSIGN, resultSlot);
    }
    m.op(opLINE, 2).op(opEND);
    return a.build();
}

void runCalculus(benchmark::State& state, bool root) {
    const int64_t points = root ? pointsPerRoot() : pointsPerIntegral();
    const double want = root ? std::log(2.0) : std::exp(2.0) - 5.0;
    timeRuns(state, [&] { return program(root); }, [&](const cExModule& m) -> std::string {
        const cVar* r = m.functions[0]->vars[resultSlot];
        if (!r->data || r->data->realValue() - want > 1e-8 || want - r->data->realValue() > 1e-8) return "wrong result";
        return "";
    });
    state.SetItemsProcessed(int64_t(state.iterations()) * points * repeats);
}

void BM_RootOfProgramFunction(benchmark::State& state) { runCalculus(state, true); }
void BM_DefintOfProgramFunction(benchmark::State& state) { runCalculus(state, false); }
}  // namespace

BENCHMARK(BM_RootOfProgramFunction)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DefintOfProgramFunction)->Unit(benchmark::kMillisecond);
