// Floating-point trouble of arithmetic: overflow, division by zero and invalid results give
// their warnings at the statement that caused them, for scalars, compound assignments and
// arrays alike; results that are finite report nothing.
#include <gtest/gtest.h>

#include <cfenv>
#include <limits>

#include "values/runErrors.h"
#include "vmProgram.h"

namespace {
using ArithmeticFlags = VmProgram;

TEST_F(ArithmeticFlags, WarningsComeFromTheStatementThatRaisedThem) {
    constexpr double big = 1e308, tiny = 1e-300;
    enum Form { binary, compound, vector };
    struct Case { const char* what; Form form; int op; double a, b; int32_t want; };
    const Case cases[] = {
        {"1e308 * 10", binary, opMUL, big, 10, errOverflow},
        {"-1e308 - 1e308", binary, opSUB, -big, big, errOverflow},
        {"1 / 0", binary, opDIV, 1, 0, errDivisionByZero},
        {"0 / 0", binary, opDIV, 0, 0, errNumeric},
        {"x += 1e308", compound, opADD_ASSIGN, big, big, errOverflow},
        {"x /= 0", compound, opDIV_ASSIGN, 1, 0, errDivisionByZero},
        {"[1e308, 1] * 10", vector, opMUL, big, 10, errOverflow},
        {"1e-300 * 1e-300 underflows quietly", binary, opMUL, tiny, tiny, 0},
        {"1 / 3", binary, opDIV, 1, 3, 0},
    };
    for (const Case& c : cases) {
        std::feclearexcept(FE_ALL_EXCEPT);
        cAssembler a;
        auto& m = a.main();
        int x = m.var("x", 0), y = m.var("y");
        const int ka = a.constReal(c.a), kb = a.constReal(c.b);
        m.op(opLINE, 3).op(opPUSH_CONST, ka).op(opASSIGN, y).op(opLINE, 4);
        switch (c.form) {
        case binary: m.op(opPUSH_VAR, y).op(opPUSH_CONST, kb).op(c.op).op(opASSIGN, x); break;
        case compound: m.op(opPUSH_VAR, y).op(opASSIGN, x).op(opPUSH_CONST, kb).op(c.op, x); break;
        case vector: pushVector(a, m, {c.a, 1}); m.op(opPUSH_CONST, kb).op(c.op).op(opASSIGN, x); break;
        }
        // A warning stops the run at the next marker; otherwise a finite statement follows.
        m.op(opLINE, 5).op(opPUSH_VAR, y).op(opPUSH_CONST, kb).op(opADD).op(opASSIGN, y).op(opLINE, 6).op(opEND);
        EXPECT_EQ(run(a), -c.want) << c.what;
        if (c.want != 0) {
            EXPECT_EQ(h.executor().errorLine, 4) << c.what;
        }
    }
    std::feclearexcept(FE_ALL_EXCEPT);
}
}  // namespace
