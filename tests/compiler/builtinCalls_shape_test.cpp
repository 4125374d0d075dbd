/*
 * Checks the compiler actions for functions that inspect, reduce or round arrays, rules 427 to
 * 460. Three tables run single rules on argument descriptors and compare the emitted code, the
 * rank of the result and the messages. The last test compiles complete functions, which also
 * covers the synonyms and the order of pushes. Ranks are the main concern, because a reduction, a
 * search and an elementwise function each derive theirs differently.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "compiler/actionFixture.h"
#include "compiler/builtinCallsHarness.h"

namespace {

// Rank of an argument whose shape the compiler could not determine. The checks below stay silent
// for it, and its int8_t type lets it stand in the descriptor and rank tables without a narrowing
// conversion.
constexpr int8_t unknown = -1;

// Every production: opcode, operand, depth change, and the result for a Complex matrix first
// argument (a scalar Integer second one).
TEST(BuiltinCallsShape, EveryProduction) {
    // Type 6 differs from the usual result types, so a row reveals what the function does with it:
    // CONJ and SORT keep 6, ABS gives 5 and SIGN gives 4.
    const cExprDesc m = desc(6, 2), s = desc(4, 0);
    // Functions with an optional second argument use one opcode for both rules. Operand 1 marks
    // the two-argument form, which also lowers the depth by one. INDEX is the other way round:
    // operand 0 goes with two arguments and 1 with the single Boolean one. Reducing along a
    // dimension removes one rank, so SUM(a, d) on a matrix gives rank 1, while SUM(a) gives 0.
    const BuiltinRow rows[] = {
        {"DIM", 427, opDIM, 0, 0, {m}, 4, 0},
        {"LENGTH", 428, opLENGTH, 0, 0, {m}, 4, 1},
        {"MAX", 429, opMAX, 0, 0, {m}, 6, 0},
        {"MIN", 430, opMIN, 0, 0, {m}, 6, 0},
        {"INDEX(a, b)", 431, opINDEX, 0, -1, {m, s}, 4, 1},
        {"INDEX(b)", 432, opINDEX, 1, 0, {m}, 4, 1},
        {"LOCMIN", 433, opLOCMIN, 0, 0, {m}, 4, 1},
        {"LOCMAX", 434, opLOCMAX, 0, 0, {m}, 4, 1},
        {"SORT", 435, opSORT, 0, 0, {m}, 6, 2},
        {"SUM(a)", 436, opSUM, 0, 0, {m}, 6, 0},
        {"SUM(a, d)", 437, opSUM, 1, -1, {m, s}, 6, 1},
        {"PRODUCT(a)", 438, opPRODUCT, 0, 0, {m}, 6, 0},
        {"PRODUCT(a, d)", 439, opPRODUCT, 1, -1, {m, s}, 6, 1},
        {"MEAN(a)", 440, opMEAN, 0, 0, {m}, 6, 0},
        {"MEAN(a, d)", 441, opMEAN, 1, -1, {m, s}, 6, 1},
        {"STDEV(a)", 442, opSTDEV, 0, 0, {m}, 6, 0},
        {"STDEV(a, d)", 443, opSTDEV, 1, -1, {m, s}, 6, 1},
        {"VAR(a)", 444, opVAR, 0, 0, {m}, 6, 0},
        {"VAR(a, d)", 445, opVAR, 1, -1, {m, s}, 6, 1},
        {"ABS", 446, opABS, 0, 0, {m}, 5, 2},
        {"ABS2", 447, opABS2, 0, 0, {m}, 5, 2},
        {"ARG", 448, opARG, 0, 0, {m}, 5, 2},
        {"REAL", 449, opREAL, 0, 0, {m}, 5, 2},
        {"IMAG", 450, opIMAG, 0, 0, {m}, 5, 2},
        {"CONJ", 451, opCONJ, 0, 0, {m}, 6, 2},
        {"SIGN", 452, opSIGN, 0, 0, {m}, 4, 2},
        {"ROUND(a)", 453, opROUND, 0, 0, {m}, 4, 2},
        {"ROUND(a, d)", 454, opROUND, 1, -1, {m, s}, 4, 2},
        {"FLOOR(a)", 455, opFLOOR, 0, 0, {m}, 4, 2},
        {"FLOOR(a, d)", 456, opFLOOR, 1, -1, {m, s}, 4, 2},
        {"CEIL(a)", 457, opCEIL, 0, 0, {m}, 4, 2},
        {"CEIL(a, d)", 458, opCEIL, 1, -1, {m, s}, 4, 2},
        {"TRUNC(a)", 459, opTRUNC, 0, 0, {m}, 4, 2},
        {"TRUNC(a, d)", 460, opTRUNC, 1, -1, {m, s}, 4, 2},
    };
    for (const auto& r : rows) checkRow(r);
}

// LENGTH returns a scalar for ranks 0 and 1 and a vector for rank 3. SUM along a dimension gives
// rank minus one, 3 to 2 and 1 to 0. An unknown rank stays unknown for LENGTH and LOCMIN but
// becomes 0 for both SUM forms.
TEST(BuiltinCallsShape, RankRules) {
    const struct {
        int rule;
        int8_t rank, expected;
    } cases[] = {
        {428, 1, 0}, {428, 0, 0}, {428, 3, 1}, {428, unknown, unknown},  // LENGTH
        {437, 1, 0}, {437, 3, 2}, {437, unknown, 0},                       // SUM(x, 1)
        {436, unknown, 0},                                                 // SUM(x)
        {433, unknown, unknown},                                           // LOCMIN
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // The scalar second descriptor is supplied for one-argument rules too, so a single table
        // can serve both kinds.
        ActionCall call(c.rule, {desc(5, c.rank), desc(4, 0)});
        EXPECT_EQ(call.result.rank, c.expected);
    }
}

// The texts name the functions differently from the rules: PRODUCT reports as Prod and INDEX as
// Loc. One-argument INDEX wants a Boolean vector; with two arguments, a scalar Integer against a
// Real vector is fine, but a String against it is not. The numbers in parentheses are the
// offending ranks.
TEST(BuiltinCallsShape, ChecksAndWarnings) {
    const struct {
        int rule;
        std::vector<cExprDesc> args;
        Messages expected;
    } cases[] = {
        {437, {desc(5, 2), desc(5, 1)}, {"2015 Sum - Second argument must be a scalar (1)"}},
        {439, {desc(5, 2), desc(5, 2)}, {"2015 Prod - Second argument must be a scalar (2)"}},
        {443, {desc(5, 2), desc(5, 1)}, {"2015 StDev - Second argument must be a scalar (1)"}},
        {460, {desc(5, 2), desc(5, 1)}, {"2015 Trunc - Second argument must be a scalar (1)"}},
        {437, {desc(5, 2), desc(5, unknown)}, {}},
        {432, {desc(3, 2)}, {"2028 Loc - Wrong dimensions in argument (2)"}},
        {432, {desc(5, 1)}, {"1009 Loc - Argument must be Boolean"}},
        {432, {desc(3, 1)}, {}},
        {431, {desc(4, 0), desc(5, 1)}, {}},
        {431, {desc(4, 0), desc(4, 0)}, {"2028 Loc - Wrong dimensions in arguments (0,0)"}},
        {431, {desc(2, 0), desc(5, 1)}, {"1009 Loc - Arguments are of different types"}},
        {434, {desc(5, 0)}, {"2029 LocMax - Argument must be an array"}},
        {433, {desc(5, 0)}, {"2029 LocMin - Argument must be an array"}},
        {434, {desc(5, unknown)}, {}},
        {435, {desc(5, 2)}, {"2010 Dimension greater than 1 (2)"}},
        {435, {desc(5, 1)}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        ActionCall call(c.rule, c.args);
        EXPECT_EQ(call.messages, c.expected);
    }
}

// The code of a whole call, and the synonyms, through the parser.
TEST(BuiltinCallsShape, CompiledCode) {
    constexpr int V = opPUSH_VAR, C = opPUSH_CONST;
    // An expected operand of -1 means it is not compared; the constant in SUM(a, 2) is checked by
    // opcode alone.
    const struct {
        const char* text;
        std::vector<std::pair<int, int>> code;
    } cases[] = {
        {"SUM(a, 2)", {{V, 1}, {C, -1}, {opSUM, 1}}},
        {"Loc(b)", {{V, 2}, {opINDEX, 1}}},
        {"prod(a)", {{V, 1}, {opPRODUCT, 0}}},
        {"PHASE(a)", {{V, 1}, {opARG, 0}}},
        {"angle(a)", {{V, 1}, {opARG, 0}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The parameters occupy slots 1 and 2, which is why a is expected as {V, 1} and b as {V,
        // 2}.
        CompiledText t(std::string("FUNCTION f(a, b) = ") + c.text);
        auto code = codeFrom(t.code(1), V);
        // At least, not exactly: the function's own closing code follows the expression and is
        // left out of the expected list.
        ASSERT_GE(code.size(), c.code.size());
        for (size_t i = 0; i < c.code.size(); ++i) {
            EXPECT_EQ(code[i].first, c.code[i].first) << i;
            if (c.code[i].second >= 0) {
                EXPECT_EQ(code[i].second, c.code[i].second) << i;
            }
        }
        // The first message is added to the failure output; the empty test is needed because
        // front() on an empty list is undefined.
        EXPECT_EQ(t.p.errorCount, 0) << (t.messages().empty() ? "" : t.messages().front());
    }
}

}  // namespace
