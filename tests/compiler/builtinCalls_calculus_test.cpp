/*
 * Checks what the compiler makes of calls for roots, integrals and derivatives, over tabulated
 * arrays and over a formula in $. Most tests run one grammar rule by number on hand-made
 * descriptors, where the first pass gives the code and depth change and the final pass gives the
 * messages and result. The code of the formula forms is read from whole compiled functions
 * instead. The rule numbers must agree with the grammar's; a number without an action fails in the
 * harness.
 */
#include <gtest/gtest.h>

#include "compiler/actionFixture.h"
#include "compiler/builtinCallsHarness.h"

namespace {

// The tabulated forms: ordinates first, abscissae second.
TEST(BuiltinCallsCalculus, TabulatedForms) {
    // Ordinates of type 4 against abscissae of type 5 show where the result's type comes from:
    // AINTEG and ADERIV keep the ordinates' type and rank, while AROOT and ADEFINT give a scalar
    // of type 5.
    const cExprDesc v = desc(5, 1), iv = desc(4, 1), n = desc(5, 0);
    const BuiltinRow rows[] = {
        {"AROOT(y, x)", 515, opAROOT, 0, -1, {iv, v}, 5, 0},
        {"AINTEG(y, x)", 518, opAINTEG, 0, -1, {iv, v}, 4, 1},
        {"ADEFINT(y, x)", 521, opADEFINT, 0, -1, {iv, v}, 5, 0},
        {"ADEFINT(y, x, a, b)", 522, opADEFINT, 1, -3, {iv, v, n, n}, 5, 0},
        {"ADERIV(y, x)", 525, opADERIV, 0, -1, {iv, v}, 4, 1},
    };
    for (const auto& r : rows) checkRow(r);
}

// The numbers in brackets are the ranks of the arguments complained about: a rank 2 third limit
// beside a scalar fourth gives (2,0). The whole list is compared, so an empty one demands silence.
TEST(BuiltinCallsCalculus, Warnings) {
    const cExprDesc v = desc(5, 1), n = desc(5, 0), m = desc(5, 2), z = desc(7, 1);
    const struct {
        int rule;
        std::vector<cExprDesc> args;
        Messages expected;
    } cases[] = {
        {515, {z, v}, {"2035 ARoot - Argument seems to be Complex (must be Real)"}},
        {518, {m, v}, {"2002 AInteg - Arguments must be 1-dimensional (2,1)"}},
        {525, {v, v}, {}},
        {522, {v, v, m, n}, {"2015 ADefint - Arguments 3 and 4 must be scalars (2,0)"}},
        {522, {v, v, n, v}, {"2015 ADefint - Arguments 3 and 4 must be scalars (0,1)"}},
        {522, {v, v, n, n}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        ActionCall call(c.rule, c.args);
        EXPECT_EQ(call.messages, c.expected);
    }
}

// The formula forms through the parser: the formula between its markers, then the remaining
// arguments, an empty value for a missing tolerance, and the opcode with the formula's number.
TEST(BuiltinCallsCalculus, FormulaForms) {
    constexpr int B = opFORMAL_BEGIN, E = opFORMAL_END, N = opPUSH_NONE;
    const struct {
        const char* text;
        // An entry of -1 accepts whatever opcode stands there but still holds its place. In the
        // first row three such slots cover $ - a and one covers b, which puts opROOT eighth.
        std::vector<int> opcodes;
        int opcode;
    } cases[] = {
        {"ROOT($ - a, b)", {B, -1, -1, -1, E, -1, N, opROOT}, opROOT},
        {"ROOT($, b, a)", {B, -1, E, -1, -1, opROOT}, opROOT},
        {"INTEG($, b)", {B, -1, E, -1, N, opINTEG}, opINTEG},
        {"DEFINT($, a, b)", {B, -1, E, -1, -1, N, opDEFINT}, opDEFINT},
        {"DEFINT($, a, b, a)", {B, -1, E, -1, -1, -1, opDEFINT}, opDEFINT},
        {"DERIV($, b)", {B, -1, E, -1, opDERIV}, opDERIV},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CompiledText t(std::string("FUNCTION f(a, b) = ") + c.text);
        // Function 1 is f, as 0 is the main program. Without an opening marker the result is
        // empty, and the size check below stops the test before anything is indexed.
        auto code = codeFrom(t.code(1), B);
        ASSERT_GE(code.size(), c.opcodes.size());
        for (size_t i = 0; i < c.opcodes.size(); ++i) {
            if (c.opcodes[i] >= 0) {
                EXPECT_EQ(code[i].first, c.opcodes[i]) << i;
            }
        }
        // The loop has matched this opcode already; the pair adds the operand, 0 for the first
        // formula.
        EXPECT_EQ(code[c.opcodes.size() - 1], std::make_pair(c.opcode, 0));
        EXPECT_EQ(t.p.errorCount, 0) << (t.messages().empty() ? "" : t.messages().front());
    }
    // The second formula of a function has number 1.
    CompiledText two("FUNCTION f(a, b) = DERIV($, a) + DERIV($, b)");
    int derivs = 0;
    for (auto& [op, operand] : two.code(1)) {
        if (op == opDERIV) {
            EXPECT_EQ(operand, derivs);
            ++derivs;
        }
    }
    // Without this count the loop would pass on code holding no opDERIV at all.
    EXPECT_EQ(derivs, 2);
}

// Formula forms: the head's descriptor is the formula; the start, points or limits and the
// tolerance follow it.
TEST(BuiltinCallsCalculus, FormulaWarnings) {
    const cExprDesc n = desc(5, 0), v = desc(5, 1);
    const struct {
        int rule;
        std::vector<cExprDesc> args;
        Messages expected;
    } cases[] = {
        {517, {n, v}, {"2033 Tolerance must be a scalar"}},
        {517, {v, desc(7, 0)}, {"2036 Tolerance seems to be Complex (must be Real)"}},
        {523, {n, v}, {"2009 Defint - Arguments must have the same dimension (0,1)"}},
        {524, {v, v, n}, {}},
        {519, {n}, {"2023 Integ - Second argument must be 1-dimensional (0)"}},
        {526, {desc(7, 1)}, {"2035 Deriv - Argument seems to be Complex (must be Real)"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        ActionCall call(c.rule, c.args);
        EXPECT_EQ(call.messages, c.expected);
        // The rank holds even when a warning was given: a scalar start with a rank 1 tolerance
        // still yields rank 0.
        EXPECT_EQ(call.result.rank, c.args[0].rank);  // shaped like the start, points or lower limit
    }
}

}  // namespace
