// The formula heads; the built-in call rules that complete INTEG, DEFINT, DERIV and ROOT come
// with the built-in functions, so the heads are shown through what they leave in the code.
#include <gtest/gtest.h>

#include "compiler/actionFixture.h"

namespace {

constexpr int C = opPUSH_CONST;

// The code up to the end of the first formula (the call's own opcode is another rule's).
TEST(FormalExpressions, FormulaIsBracketedByItsMarkers) {
    CompiledText t("FUNCTION f() = DEFINT($^2, 0, 1)");
    auto code = t.code(1);
    ASSERT_GE(code.size(), 5u);
    const int two = t.p.symbols.constants.findByName("2")->index;
    const std::vector<std::pair<int, int>> expected{
        {opFORMAL_BEGIN, 0}, {opPUSH_DOLLAR, 0}, {C, two}, {opPOW, 0}, {opFORMAL_END, 0}};
    const std::vector<std::pair<int, int>> head(code.begin(), code.begin() + 5);
    EXPECT_EQ(head, expected);
    // The marker reserved the call's three argument values below the formula's own two.
    EXPECT_GE(t.p.functionRecord(1)->maxDepth, 5);
}

TEST(FormalExpressions, NumbersRunPerFunction) {
    CompiledText t("FUNCTION f() = INTEG($, 0) + DERIV($, 1)\nFUNCTION g() = ROOT($ - 1, 0)");
    std::vector<int> begins;
    for (auto& [op, operand] : t.code(1))
        if (op == opFORMAL_BEGIN) begins.push_back(operand);
    EXPECT_EQ(begins, (std::vector<int>{0, 1}));
    EXPECT_EQ(t.code(2).front(), std::make_pair(int(opFORMAL_BEGIN), 0));
    EXPECT_EQ(t.p.functionRecord(1)->formalCount, 2);
}

TEST(FormalExpressions, NestedFormulaIsRefusedOncePerInnerBuiltin) {
    // Each inner marker finds a formula open; a head closes whatever formula is open, so a
    // built-in after an inner call is no longer seen as nested.
    CompiledText t("FUNCTION f() = INTEG(DERIV(ROOT($, 1), 2), 0, 1)");
    Messages nested;
    for (const auto& m : t.messages())
        if (m.rfind("1001 ", 0) == 0) nested.push_back(m);
    EXPECT_EQ(nested, (Messages{"1001 Deriv - Nested formal expression is not allowed",
                                "1001 Root - Nested formal expression is not allowed"}));
}

TEST(FormalExpressions, DollarOutsideAFormulaIsNotTheFormalVariable) {
    for (const char* text : {"FUNCTION f() = $ + 1", "FUNCTION f() = INTEG($, $)", "FUNCTION f() = INTEG($a, 1)"}) {
        SCOPED_TRACE(text);
        CompiledText t(text);
        EXPECT_GT(t.p.errorCount, 0);
    }
}

TEST(FormalExpressions, LaterArgumentOpensItsOwnFormula) {
    CompiledText t("FUNCTION f() = INTEG($, 0, DERIV($^2, 1))");
    Messages none;
    for (const auto& m : t.messages())
        if (m.rfind("1001 ", 0) == 0) none.push_back(m);
    EXPECT_TRUE(none.empty());
    std::vector<int> begins;
    for (auto& [op, operand] : t.code(1))
        if (op == opFORMAL_BEGIN) begins.push_back(operand);
    EXPECT_EQ(begins, (std::vector<int>{0, 1}));
}

}  // namespace
