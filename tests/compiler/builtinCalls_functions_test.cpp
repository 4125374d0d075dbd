/*
 * Checks the compiler actions for the mathematical functions, rules 461 to 493, mostly without
 * source text. Tables pair a rule number with argument descriptors written desc(type, rank).
 * checkRow or an ActionCall runs the rule on them, and the tests compare the opcode, stack depth
 * change, result descriptor and messages. The last test goes through the parser with CompiledText,
 * to tie the same opcodes to real function calls.
 */
#include <gtest/gtest.h>

#include "compiler/actionFixture.h"
#include "compiler/builtinCallsHarness.h"

namespace {

// Every production: opcode (operand 0), depth change and the result for a Boolean matrix (the
// one-argument functions) or a Numeric scalar order and a vector argument.
TEST(BuiltinCallsFunctions, EveryProduction) {
    // The Boolean matrix (type 3) must come back as Real (type 5) with its rank 2 kept, which
    // shows both the type promotion and the elementwise shape. Rows with {s, v} have depth change
    // -1 because two operands are replaced by one result; their rank 1 comes from the vector, not
    // from the scalar order.
    const cExprDesc b = desc(3, 2), s = desc(5, 0), v = desc(4, 1);
    const BuiltinRow rows[] = {
        {"SQRT", 461, opSQRT, 0, 0, {b}, 5, 2},        {"LOG", 462, opLOG, 0, 0, {b}, 5, 2},
        {"LOG10", 463, opLOG10, 0, 0, {b}, 5, 2},      {"SIN", 464, opSIN, 0, 0, {b}, 5, 2},
        {"COS", 465, opCOS, 0, 0, {b}, 5, 2},          {"TAN", 466, opTAN, 0, 0, {b}, 5, 2},
        {"COT", 467, opCOT, 0, 0, {b}, 5, 2},          {"SEC", 468, opSEC, 0, 0, {b}, 5, 2},
        {"CSC", 469, opCSC, 0, 0, {b}, 5, 2},          {"ASIN", 470, opASIN, 0, 0, {b}, 5, 2},
        {"ACOS", 471, opACOS, 0, 0, {b}, 5, 2},        {"ATAN", 472, opATAN, 0, 0, {b}, 5, 2},
        {"ATAN2", 473, opATAN2, 0, -1, {s, v}, 5, 1},  {"ACOT", 474, opACOT, 0, 0, {b}, 5, 2},
        {"SINH", 475, opSINH, 0, 0, {b}, 5, 2},        {"COSH", 476, opCOSH, 0, 0, {b}, 5, 2},
        {"TANH", 477, opTANH, 0, 0, {b}, 5, 2},        {"COTH", 478, opCOTH, 0, 0, {b}, 5, 2},
        {"ASINH", 479, opASINH, 0, 0, {b}, 5, 2},      {"ACOSH", 480, opACOSH, 0, 0, {b}, 5, 2},
        {"ATANH", 481, opATANH, 0, 0, {b}, 5, 2},      {"ACOTH", 482, opACOTH, 0, 0, {b}, 5, 2},
        {"SECH", 483, opSECH, 0, 0, {b}, 5, 2},        {"CSCH", 484, opCSCH, 0, 0, {b}, 5, 2},
        {"EXP", 485, opEXP, 0, 0, {b}, 5, 2},          {"ERF", 486, opERF, 0, 0, {b}, 5, 2},
        {"GAMMA", 487, opGAMMA, 0, 0, {b}, 5, 2},      {"GAMMALN", 488, opGAMMALN, 0, 0, {b}, 5, 2},
        {"BESSJ", 489, opBESSJ, 0, -1, {s, v}, 5, 1},  {"BESSY", 490, opBESSY, 0, -1, {s, v}, 5, 1},
        {"BESSI", 491, opBESSI, 0, -1, {s, v}, 5, 1},  {"BESSK", 492, opBESSK, 0, -1, {s, v}, 5, 1},
        {"RAND", 493, opRAND, 0, 0, {b}, 5, 2},
    };
    for (const auto& r : rows) checkRow(r);
}

// Complex arguments keep type 7, and with two arguments the wider type and the larger rank win:
// Numeric with Complex gives 7, ranks 1 and 2 give 2. An unknown rank -1 beside a scalar gives -2,
// not 0. ERF still returns type 7 although the same kind of argument draws a warning below.
TEST(BuiltinCallsFunctions, ResultTypesAndRanks) {
    const struct {
        const char* text;
        int rule;
        std::vector<cExprDesc> args;
        int type, rank;
    } cases[] = {
        {"SQRT of Complex array", 461, {desc(7, 2)}, 7, 2},
        {"ERF of Complex", 486, {desc(7, 0)}, 7, 0},
        {"ATAN2 Numeric, Complex", 473, {desc(5, 0), desc(7, 0)}, 7, 0},
        {"ATAN2 vector, matrix", 473, {desc(5, 1), desc(5, 2)}, 5, 2},
        {"ATAN2 unknown rank", 473, {desc(5, -1), desc(5, 0)}, 5, -2},
        {"BESSY of Complex matrix", 490, {desc(5, 0), desc(7, 2)}, 5, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        ActionCall call(c.rule, c.args);
        EXPECT_EQ(call.result.type, c.type);
        EXPECT_EQ(call.result.rank, c.rank);
    }
}

// An empty list requires silence, so GAMMA and GAMMALN take a Complex vector that ERF complains
// about. ATAN2 accepts a scalar beside a vector, but not ranks 1 and 2. For BESSJ with a Complex
// vector as order, only the type message is expected, although the rank is wrong as well.
TEST(BuiltinCallsFunctions, Warnings) {
    const struct {
        int rule;
        std::vector<cExprDesc> args;
        Messages expected;
    } cases[] = {
        {486, {desc(7, 1)}, {"2035 Erf - Argument seems to be Complex (must be Real)"}},
        {487, {desc(7, 1)}, {}},  // GAMMA
        {488, {desc(7, 1)}, {}},  // GAMMALN
        {473, {desc(5, 1), desc(5, 2)}, {"2014 Dimension mismatch in operation (1 <> 2)"}},
        {473, {desc(5, 0), desc(5, 1)}, {}},
        {489, {desc(5, 1), desc(5, 0)}, {"2008 BessJ - Order must be a scalar (1)"}},
        {489, {desc(7, 1), desc(5, 0)}, {"2035 BessJ - Argument seems to be Complex (must be Real)"}},
        {492, {desc(5, 2), desc(5, 0)}, {"2008 BessK - Order must be a scalar (2)"}},
        {490, {desc(5, 0), desc(5, 2)}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        ActionCall call(c.rule, c.args);
        EXPECT_EQ(call.messages, c.expected);
    }
}

TEST(BuiltinCallsFunctions, SynonymAndCodeShape) {
    CompiledText ln("FUNCTION f(a) = LN(a)"), log("FUNCTION f(a) = log(a)");
    // Code is compared entry by entry, operands included, so LN must leave no trace of its own;
    // the lower-case log also covers case-insensitive names.
    EXPECT_EQ(ln.code(1), log.code(1));
    auto code = codeFrom(ln.code(1), opPUSH_VAR);
    // A fatal assertion is needed here, since the next line would otherwise index past the end of
    // a short vector.
    ASSERT_GE(code.size(), 2u);
    EXPECT_EQ(code[1], std::make_pair(int(opLOG), 0));
    CompiledText bessel("FUNCTION f(n, x) = BESSJ(n, x)");
    auto b = codeFrom(bessel.code(1), opPUSH_VAR);
    ASSERT_GE(b.size(), 3u);
    // Arguments are pushed in source order, n and then x, and the function follows with operand 0.
    EXPECT_EQ(b[0].first, opPUSH_VAR);
    EXPECT_EQ(b[1].first, opPUSH_VAR);
    EXPECT_EQ(b[2], std::make_pair(int(opBESSJ), 0));
}

}  // namespace
