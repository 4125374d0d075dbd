/*
 * Compiles short FUNCTION texts from start to end and checks the result: opcode order, constant
 * operands, result types and messages. CompiledText takes the text, and the tests then read its
 * code by function record, 1 for the first function in the text and 2 for the second. Because
 * types may be learnt only after a use, some texts need extra passes, and the tests also check
 * that these leave the code unchanged.
 */
#include <gtest/gtest.h>

#include "compiler/ruleActions.h"
#include "compiler/actionFixture.h"

namespace {

// Short name for the commonest entry in the tables. PI, E, TRUE and the like have push opcodes of
// their own and so are not C.
constexpr int C = opPUSH_CONST;

TEST(RuleActions, EveryRuleHasAtMostOneAction) { EXPECT_EQ(duplicateRuleActions(), 0); }

// The code of FUNCTION f() = <expression>: the operands' code, then the operator (postfix
// order), with the binding the precedence table gives.
struct CodeCase {
    const char* expression;
    // Without the closing opRETURN_VALUE, which the loop adds to every case.
    Opcodes code;
    // Type code of the function's result: 2 for the joined strings, 3 for the logical cases, 4 for
    // +2, 5 for 2.0, 6 for 2i * 3i and 7 for 2i + 1.5.
    int resultType;
};

TEST(Expressions, OperatorsFollowTheirOperandsWithTheirPrecedence) {
    // The place of an operator shows what it binds. In -2^2 POW comes before NEGATE, so the value
    // is -(2^2) = -4. 2^3^4 groups from the left, as (2^3)^4, and 2^3! is (2^3)!. 1 + 2 * 3 MOD 4
    // is 1 + ((2 * 3) MOD 4) = 3. AND binds tighter than XOR, and XOR tighter than OR.
    const CodeCase cases[] = {
        {"-2^2", {C, C, opPOW, opNEGATE}, 5},
        {"2*3!", {C, C, opFACTORIAL, opMUL}, 5},
        {"2^3!", {C, C, opPOW, opFACTORIAL}, 5},
        {"-2*3", {C, opNEGATE, C, opMUL}, 5},
        {"-2!", {C, opFACTORIAL, opNEGATE}, 4},
        {"2^3^4", {C, C, opPOW, C, opPOW}, 5},
        {"1 - 2 - 3", {C, C, opSUB, C, opSUB}, 5},
        {"1 + 2 * 3 MOD 4", {C, C, C, opMUL, C, opMOD, opADD}, 5},
        {"+2", {C}, 4},
        {"(1 + 2) / 3", {C, C, opADD, C, opDIV}, 5},
        {"1 (+) 2 (-) 3", {C, C, opOUTER_ADD, C, opOUTER_SUB}, 5},
        {"1 (*) 2 (/) 3 (^) 4", {C, C, opOUTER_MUL, C, C, opOUTER_POW, opOUTER_DIV}, 5},
        {"PI + E * MAXNUM - ERRVAL", {opPUSH_PI, opPUSH_E, opPUSH_MAXNUM, opMUL, opADD, opPUSH_ERRVAL, opSUB}, 5},
        {"2i * 3i", {C, C, opMUL}, 6},
        {"2i + 1.5", {C, C, opADD}, 7},
        {"2.0", {C}, 5},
        {"\"a\" & \"b\" & \"c\"", {C, C, opCONCAT, C, opCONCAT}, 2},
        {"TRUE OR FALSE AND TRUE", {opPUSH_TRUE, opPUSH_FALSE, opPUSH_TRUE, opAND, opOR}, 3},
        {"TRUE XOR FALSE AND TRUE", {opPUSH_TRUE, opPUSH_FALSE, opPUSH_TRUE, opAND, opXOR}, 3},
        {"TRUE OR FALSE XOR TRUE", {opPUSH_TRUE, opPUSH_FALSE, opPUSH_TRUE, opXOR, opOR}, 3},
        {"NOT 1 < 2", {C, C, opLT, opNOT}, 3},
        {"NOT (TRUE)", {opPUSH_TRUE, opNOT}, 3},
        {"1 IN 2", {C, C, opIN}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        CompiledText t(std::string("FUNCTION f() = ") + c.expression);
        Opcodes expected = c.code;
        expected.push_back(opRETURN_VALUE);
        EXPECT_EQ(t.opcodes(1), expected);
        // front() is evaluated only if the check fails, and then the list has an entry.
        EXPECT_TRUE(t.messages().empty()) << t.messages().front();
        ASSERT_NE(t.function("f"), nullptr);
        EXPECT_EQ(t.function("f")->type, c.resultType);
    }
}

TEST(Expressions, LiteralsPushTheirPoolRecords) {
    CompiledText t("FUNCTION f() = 7 + 7.5 - 7");
    const cSymbol* seven = t.p.symbols.constants.findByName("7");
    const cSymbol* sevenHalf = t.p.symbols.constants.findByName("7.5");
    ASSERT_TRUE(seven && sevenHalf);
    // Both uses of 7 carry the same index: equal literals share one pool record, while 7.5 has its
    // own.
    EXPECT_EQ(t.code(1), (std::vector<std::pair<int, int>>{{C, seven->index},
                                                          {C, sevenHalf->index},
                                                          {opADD, 0},
                                                          {C, seven->index},
                                                          {opSUB, 0},
                                                          {opRETURN_VALUE, 0}}));
}

TEST(Expressions, ChainedComparisonIsASyntaxError) {
    CompiledText t("FUNCTION f() = 1 < 2 < 3");
    // Only the presence of a message is required, not its wording.
    ASSERT_FALSE(t.messages().empty());
    EXPECT_GT(t.p.errorCount, 0);
}

// Type and dimension findings of the final pass, with operand names from variables that
// comparisons typed earlier in the same text.
TEST(Expressions, OperandDiagnostics) {
    // The left side of AND is typed first: s = "x" makes s a String, so s + 1 then reports it. An
    // operand without a name, such as the 1 in 1 IN s, appears as ?. Whole message lists are
    // compared, so a finding repeated by another pass would fail.
    const struct {
        const char* text;
        Messages expected;
    } cases[] = {
        {"FUNCTION f(s) = s = \"x\" AND s + 1 > 0",
         {"1000 String used where Numeric is expected (s)"}},
        {"FUNCTION f(b) = b = TRUE AND \"a\" & b = \"c\"",
         {"1000 Boolean used where String is expected (b)"}},
        {"FUNCTION f(n) = n = 1 AND n",
         {"1000 Numeric used where Boolean is expected (n)"}},
        {"FUNCTION f(s) = s = \"x\" AND 1 IN s",
         {"1020 Type mismatch in 'IN' statement: ? <=> s (Numeric <=> String)"}},
        {"FUNCTION g()\n+{RANDOMIZE\n+}\nFUNCTION f() = g() + 1",
         {"1004 Function with no return value is used in expression"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CompiledText t(c.text);
        EXPECT_EQ(t.messages(), c.expected);
    }
}

TEST(Expressions, LaterPassesAppendNothing) {
    // h's result type is learnt after f's call of it: a middle pass runs, and the code is that of
    // the first pass.
    CompiledText t("FUNCTION f() = 2 * h()\nFUNCTION h() = 1.5");
    // More than two passes proves that a middle pass ran. Without it the opcode checks below would
    // say nothing about repeated appends.
    EXPECT_GT(t.p.passCount, 2);
    EXPECT_EQ(t.opcodes(1), (Opcodes{C, opCALL, opMUL, opRETURN_VALUE}));
    EXPECT_EQ(t.opcodes(2), (Opcodes{C, opRETURN_VALUE}));
    // f gets type 5 from the product with h's 1.5, although h is defined after f.
    EXPECT_EQ(t.function("f")->type, 5);
}

}  // namespace
