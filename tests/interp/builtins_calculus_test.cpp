// Calculus opcodes at the machine level: argument checks, the tolerance rule, a formula whose
// evaluation fails or is broken off by the user, and the diffraction integral's special cases.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "builtinsProgram.h"
#include "platform/heap.h"
#include "platform/messageBox.h"
#include "platform/messagePump.h"
#include "values/runErrors.h"

namespace {
using CalculusBuiltins = BuiltinProgram;

// The formula $ * $ - 2, number 0 of the main program.
void squareMinusTwo(cAssembler& a, cAsmFunction& m) {
    m.beginFormal();
    m.op(opPUSH_DOLLAR).op(opPUSH_DOLLAR).op(opMUL).op(opPUSH_CONST, a.constReal(2)).op(opSUB).endFormal();
}
// A variable that is never given a value.
cPush undefinedVar() {
    return [](cAssembler&, cAsmFunction& f) { f.op(opPUSH_VAR, f.var("nothing", 0)); };
}

TEST_F(CalculusBuiltins, ArgumentErrors) {
    struct Case { const char* what; cPush push; int op, operand, want; };
    const Case cases[] = {
        {"AROOT one point", args({vec({1}), vec({1})}), opAROOT, 0, errLengthMismatch},
        {"AROOT lengths", args({vec({1, -1}), vec({1, 2, 3})}), opAROOT, 0, errLengthMismatch},
        {"AROOT complex y", args({complexVec({{1, 1}, {-1, 0}}), vec({1, 2})}), opAROOT, 0, errComplexIllegal},
        {"AROOT matrix y", args({mat({{1, 2}, {3, 4}}), vec({1, 2})}), opAROOT, 0, errDimension},
        {"AROOT missing x", args({vec({1, -1}), none()}), opAROOT, 0, errStack},
        {"AROOT undefined y", args({undefinedVar(), vec({1, 2})}), opAROOT, 0, errUndefined},
        {"AINTEG complex x", args({vec({1, 2}), complexVec({{1, 1}, {2, 0}})}), opAINTEG, 0, errComplexIllegal},
        {"AINTEG string y", args({textVec({"a", "b"}), vec({1, 2})}), opAINTEG, 0, errType},
        {"ADERIV scalar x", args({vec({1, 2}), real(1)}), opADERIV, 0, errDimension},
        {"ADEFINT vector limit", args({vec({1, 2}), vec({1, 2}), real(1), vec({1, 2})}), opADEFINT, 1, errDimension},
        {"ADEFINT complex limit", args({vec({1, 2}), vec({1, 2}), complexValue(1, 1), real(2)}), opADEFINT, 1,
         errComplexIllegal},
        {"ADEFINT missing limit", args({vec({1, 2}), vec({1, 2}), real(1), none()}), opADEFINT, 1, errStack},
        // Limits are checked before the table.
        {"ADEFINT limits first", args({vec({1}), vec({1}), undefinedVar(), real(2)}), opADEFINT, 1, errUndefined},
        {"ROOT missing start", args({none(), none()}), opROOT, 0, errStack},
        {"ROOT undefined start", args({undefinedVar(), none()}), opROOT, 0, errUndefined},
        {"ROOT string start", args({text("a"), none()}), opROOT, 0, errType},
        {"ROOT complex start", args({complexValue(1, 1), none()}), opROOT, 0, errComplexIllegal},
        {"ROOT undefined tolerance", args({real(1), undefinedVar()}), opROOT, 0, errUndefined},
        {"ROOT vector tolerance", args({real(1), vec({1, 2})}), opROOT, 0, errDimension},
        {"INTEG scalar start", args({real(1), none()}), opINTEG, 0, errDimension},
        {"INTEG matrix", args({mat({{1, 2}, {3, 4}}), none()}), opINTEG, 0, errDimension},
        {"DEFINT ranks differ", args({real(0), vec({1, 2}), none()}), opDEFINT, 0, errDimension},
        {"DEFINT lengths differ", args({vec({0, 1}), vec({1, 2, 3}), none()}), opDEFINT, 0, errLengthMismatch},
        {"DEFINT missing limit", args({real(0), none(), none()}), opDEFINT, 0, errStack},
        {"DERIV complex", complexValue(0, 1), opDERIV, 0, errComplexIllegal},
        {"DERIV of a formula that does not exist", real(1), opDERIV, 5, errInternal},
    };
    for (const Case& c : cases) EXPECT_EQ(apply(c.push, c.op, c.operand, squareMinusTwo), -c.want) << c.what;

    // A formula whose value has no number for the routine.
    const auto formula = [](cPush value) {
        return [=](cAssembler& a, cAsmFunction& m) {
            m.beginFormal();
            value(a, m);
            m.endFormal();
        };
    };
    EXPECT_EQ(apply(args({real(1), none()}), opROOT, 0, formula(text("x"))), -errType);
    EXPECT_EQ(apply(real(1), opDERIV, 0, formula(mask({1, 0}))), -errType);
}

TEST_F(CalculusBuiltins, ArgumentNamesInErrors) {
    struct Case { const char* what; std::vector<double> xs; int op; const char* name; int want; };
    const Case cases[] = {
        {"AROOT abscissae not monotonic", {1, 3, 2}, opAROOT, "xs", errNotMonotonic},
        {"ADERIV lengths", {1, 2}, opADERIV, "xs", errLengthMismatch},
    };
    for (const Case& c : cases) {
        cAssembler a;
        auto& m = a.main();
        int xs = m.var("xs", 0), r = m.var("r", 0);
        m.op(opLINE, 0);
        vec(c.xs)(a, m);
        m.op(opASSIGN, xs);
        vec({1, -1, -2})(a, m);
        m.op(opPUSH_VAR, xs).op(c.op).op(opASSIGN, r).op(opEND);
        EXPECT_EQ(run(a), -c.want) << c.what;
        EXPECT_STREQ(errorName(), c.name) << c.what;
    }
}

// No tolerance, 0 and -1 all mean 1e-6; a coarse one gives another estimate.
TEST_F(CalculusBuiltins, ToleranceDefault) {
    auto rootWith = [&](const cPush& tol) {
        EXPECT_EQ(apply(args({real(1), tol}), opROOT, 0, squareMinusTwo), 0);
        EXPECT_TRUE(stackKept());
        return reals(result()).at(0);
    };
    const double standard = rootWith(real(1e-6));
    EXPECT_NEAR(standard, std::sqrt(2.0), 1e-6);
    EXPECT_EQ(rootWith(none()), standard);
    EXPECT_EQ(rootWith(real(0)), standard);
    EXPECT_EQ(rootWith(real(-1)), standard);
    EXPECT_NE(rootWith(real(0.3)), standard);
}

// An error inside the formula becomes the opcode's error, names its variable, and leaves the
// frame as it was: the statement's stack below, the cursor after the opcode.
TEST_F(CalculusBuiltins, ErrorInsideTheFormula) {
    cAssembler a;
    auto& m = a.main();
    const int r = m.var("r", 0), u = m.var("u", 0), after = m.var("after", 0);
    m.op(opLINE, 7);
    m.beginFormal();
    m.op(opPUSH_DOLLAR).op(opPUSH_VAR, u).op(opADD).endFormal();
    m.op(opPUSH_CONST, a.constReal(1)).op(opPUSH_NONE).op(opROOT, 0).op(opASSIGN, r);
    m.op(opLINE, 8).op(opPUSH_CONST, a.constReal(5)).op(opASSIGN, after).op(opEND);
    EXPECT_EQ(run(a), -errUndefined);
    EXPECT_STREQ(errorName(), "u");
    EXPECT_EQ(h.executor().errorLine, 7);
    EXPECT_EQ(var(after)->data, nullptr);
    cExFunction* main = h.module()->functions[0];
    EXPECT_EQ(main->nativeEntry, 0);
    EXPECT_EQ(main->formalArgument->data, nullptr);
}

// Escape during a long integration, answered Yes, stops it with "User Break".
TEST_F(CalculusBuiltins, UserBreakDuringIntegration) {
    scriptedPump().clear();
    scriptedBoxes().clear();
    scriptedPump().queue(pumpedMessage::escapeKeyUp);
    scriptedBoxes().queueAnswer(idYes);
    h.setClock(1000, 1);
    cAssembler a;
    auto& m = a.main();
    const int r = m.var("r", 0);
    m.op(opLINE, 0);
    m.beginFormal();
    // A wiggly integrand that needs many evaluations.
    m.op(opPUSH_DOLLAR).op(opPUSH_CONST, a.constReal(50)).op(opMUL).op(opSIN).endFormal();
    vec({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10})(a, m);
    m.op(opPUSH_CONST, a.constReal(1e-12)).op(opINTEG, 0).op(opASSIGN, r).op(opEND);
    EXPECT_EQ(run(a), -errUserBreak);
    ASSERT_EQ(scriptedBoxes().log().size(), 1u);
    EXPECT_EQ(scriptedBoxes().log()[0].text, "Interrupt Process?");
    EXPECT_EQ(var(r)->data, nullptr);
    EXPECT_EQ(h.executor().interruptRequest, 0);
    scriptedPump().clear();
    scriptedBoxes().clear();
}

// Memory running out at any allocation of a run of the routines stops it with "Memory allocation
// failed" and loses nothing (the sanitizers see every block freed); with enough memory it finishes.
TEST_F(CalculusBuiltins, MemoryRunningOutAnywhereStopsCleanly) {
    struct cHeapGuard { ~cHeapGuard() { heapFailAfter(-1); } } guard;
    for (int ok = 0;; ++ok) {
        cAssembler a;
        auto& f = a.function("f", {"a"});
        f.op(opPARAMS, 1).op(opLINE, 1).op(opPUSH_VAR, 1).op(opEXP).op(opPUSH_CONST, a.constReal(2)).op(opSUB)
            .op(opRETURN_VALUE);
        auto& m = a.main();
        const int r = m.var("r", 0), s = m.var("s", 0), t = m.var("t", 0), d = m.var("d", 0), e = m.var("e", 0),
                  g = m.var("g", 0);
        m.op(opLINE, 0);
        const int root = m.beginFormal();
        m.op(opPUSH_DOLLAR).op(opCALL, a.functionNumber(f)).endFormal();
        const int square = m.beginFormal();
        m.op(opPUSH_DOLLAR).op(opPUSH_DOLLAR).op(opMUL).endFormal();
        m.op(opPUSH_CONST, a.constReal(1)).op(opPUSH_NONE).op(opROOT, root).op(opASSIGN, r);
        vec({0, 1, 2})(a, m);
        m.op(opPUSH_NONE).op(opINTEG, square).op(opASSIGN, s);
        vec({1, 4, 9})(a, m);
        vec({1, 2, 3})(a, m);
        m.op(opAINTEG).op(opASSIGN, t);
        vec({0, 1})(a, m);
        m.op(opDERIV, square).op(opASSIGN, d);
        m.op(opPUSH_CONST, a.constReal(0)).op(opPUSH_CONST, a.constReal(1)).op(opPUSH_NONE).op(opDEFINT, root)
            .op(opASSIGN, e);
        mat({{1, 1}, {1, 1}})(a, m);
        m.op(opPUSH_CONST, a.constReal(1)).op(opPUSH_CONST, a.constReal(5e-7));
        for (int k = 0; k < 4; ++k) vec({0, 1e-3})(a, m);
        m.op(opHFDI).op(opASSIGN, g).op(opLINE, 2).op(opEND);
        h.start(a.build());
        h.module()->functions[0]->stepStatus = 0;
        heapFailAfter(ok);
        const int32_t code = h.run();
        heapFailAfter(-1);
        if (code == 0) {
            EXPECT_NEAR(reals(var(r)).at(0), std::log(2.0), 1e-6);
            EXPECT_NEAR(reals(var(s)).at(2), 8.0 / 3, 1e-6);
            EXPECT_EQ(reals(var(t)).size(), 3u);
            EXPECT_EQ(reals(var(d)).size(), 2u);
            EXPECT_NEAR(reals(var(e)).at(0), std::exp(1.0) - 3, 1e-6);
            EXPECT_EQ(var(g)->type, typeComplex);
            break;
        }
        ASSERT_EQ(code, -errMemory) << "allocation " << ok;
        ASSERT_LT(ok, 100000);
    }
}

// The end of a formula in a function's own code would yield at the same place for ever: such code
// is refused before it can run.
TEST_F(CalculusBuiltins, FormulaEndOutsideAFormulaIsRefused) {
    for (bool stray : {false, true}) {
        cAssembler a;
        auto& m = a.main();
        m.op(opLINE, 0);
        squareMinusTwo(a, m);
        if (stray) m.op(opFORMAL_END);
        m.op(opEND);
        std::unique_ptr<cExModule> module(a.build());
        ASSERT_NE(module, nullptr);
        EXPECT_EQ(module->ok != 0, !stray);
    }
}

TEST_F(CalculusBuiltins, DiffractionIntegralSpecialCases) {
    const cPush field = mat({{1, 1}, {1, 1}});
    const cPush grid = vec({0, 1e-3});
    // Wavelength 0: "Must be positive".
    EXPECT_EQ(apply(args({field, real(1), real(0), grid, grid, grid, grid}), opHFDI), -errMustBePositive);
    EXPECT_EQ(apply(args({field, real(1), real(5e-7), vec({0, 1, 2}), grid, grid, grid}), opHFDI),
              -errLengthMismatch);
    EXPECT_EQ(apply(args({vec({1, 1}), real(1), real(5e-7), grid, grid, grid, grid}), opHFDI), -errDimension);
    // Distance 0: the integral has no value there.
    EXPECT_EQ(apply(args({field, real(0), real(5e-7), grid, grid, grid, grid}), opHFDI), -errNumeric);
    // A real distance gives a complex matrix, one row per t and one column per s.
    ASSERT_EQ(apply(args({field, real(1), real(5e-7), grid, grid, vec({0, 1e-3, 2e-3}), grid}), opHFDI), 0);
    EXPECT_TRUE(stackKept());
    EXPECT_EQ(result()->type, typeComplex);
    EXPECT_EQ(sizes(result()), (std::vector<uint32_t>{2, 3}));
}
}  // namespace
