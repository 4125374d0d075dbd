// A fixture for assembled programs run headless: build, run, and read the main program's
// variables and the error the run stopped with.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "support/assembler.h"
#include "support/runHarness.h"

class VmProgram : public ::testing::Test {
protected:
    cRunHarness h;

    // Builds and runs to the end; the loop's last result (0, or minus the stopping error).
    int32_t run(cAssembler& a) {
        cExModule* m = a.build();
        EXPECT_NE(m, nullptr);
        if (!m) return -1;
        h.start(m);
        m->functions[0]->stepStatus = 0;
        return h.run();
    }
    cVar* var(int slot) { return h.module()->functions[0]->vars[slot]; }
    const char* errorName() { return h.executor().keptVarName ? h.executor().keptVarName : h.executor().errorVarName; }

    static std::vector<double> reals(const cVar* v) {
        std::vector<double> out;
        if (!v || !v->data) return out;
        if (v->rank == 0) return {v->data->realValue()};
        for (uint32_t i = 0; i < v->dims[0]; ++i) out.push_back(v->data->realAt(i));
        return out;
    }
    static std::vector<double> imags(const cVar* v) {
        std::vector<double> out;
        if (!v || !v->data) return out;
        if (v->rank == 0) return {v->data->imagValue()};
        for (uint32_t i = 0; i < v->dims[0]; ++i) out.push_back(v->data->imagAt(i));
        return out;
    }
    static std::vector<int> bools(const cVar* v) {
        std::vector<int> out;
        if (!v || !v->data) return out;
        if (v->rank == 0) return {v->data->boolValue()};
        for (uint32_t i = 0; i < v->dims[0]; ++i) out.push_back(v->data->boolAt(i));
        return out;
    }
};

// Pushes the real constants of a list and builds them into a vector (BUILD_ROW).
inline void pushVector(cAssembler& a, cAsmFunction& f, std::initializer_list<double> values) {
    for (double x : values) f.op(opPUSH_CONST, a.constReal(x));
    f.op(opBUILD_ROW, int(values.size()));
}
