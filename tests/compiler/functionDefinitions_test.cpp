#include <gtest/gtest.h>

#include "compiler/actionFixture.h"

namespace {

std::vector<std::pair<int, int>> fullCode(const CompiledText& t, int number) {
    std::vector<std::pair<int, int>> out;
    for (const cOpcode* o = t.p.functionRecord(number)->code.head; o; o = o->next)
        out.emplace_back(o->opcode, o->operand);
    return out;
}

TEST(FunctionDefinitions, ExpressionFormCode) {
    CompiledText t("x = 0\nFUNCTION f() = 1");
    const cSymbol* one = t.p.symbols.constants.findByName("1");
    ASSERT_NE(one, nullptr);
    // LINE at the name, LINE at the end of the head (the head's line, 0-based), no PARAMS.
    EXPECT_EQ(fullCode(t, 1), (std::vector<std::pair<int, int>>{
                                  {opLINE, 1}, {opLINE, 1}, {opPUSH_CONST, one->index}, {opRETURN_VALUE, 0}}));
    EXPECT_EQ(t.function("f")->index, 1);
}

TEST(FunctionDefinitions, ParametersAndResultTypes) {
    CompiledText t("FUNCTION f(x) = x\nFUNCTION g(a, b) = b\nFUNCTION h(a, b) = a < b");
    const cSymbol* f = t.function("f");
    const cSymbol* g = t.function("g");
    ASSERT_TRUE(f && g);
    EXPECT_EQ(f->scope, 1);
    EXPECT_EQ(f->type, -1);  // the type of its first argument
    EXPECT_EQ(g->scope, 2);
    EXPECT_EQ(g->type, -2);
    EXPECT_EQ(t.opcodes(2), (Opcodes{opPARAMS, opPUSH_VAR, opRETURN_VALUE}));
    EXPECT_EQ(t.code(2)[0].second, 2);
    EXPECT_EQ(t.code(2)[1].second, 2);  // b: slot 2 after the return variable and a
    EXPECT_EQ(t.function("h")->type, 3);
    const cSymbol* b = t.variable("b", 2);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->kind, -1);
}

TEST(FunctionDefinitions, IllegalParameters) {
    const struct {
        const char* text;
        Messages expected;
    } cases[] = {
        {"FUNCTION f(x, x) = 1", {"1006 Illegal parameter name 'x' (cannot appear more than once)"}},
        {"FUNCTION f(f) = 1", {"1006 Illegal parameter name 'f' (cannot be the same as the function name)"}},
        {"FUNCTION f() = 1\nFUNCTION f() = 2", {"1010 Multiple declaration of function 'f'"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        CompiledText t(c.text);
        EXPECT_EQ(t.messages(), c.expected);
    }
}

TEST(FunctionDefinitions, UnusedParameterNotice) {
    CompiledText t("FUNCTION f(a, b) = a");
    EXPECT_EQ(t.messages(), (Messages{"2100 Parameter 'b' is not used"}));
}

TEST(FunctionDefinitions, BlockFormWithoutResult) {
    CompiledText t("FUNCTION g()\n+{RANDOMIZE\n+}");
    const cSymbol* g = t.function("g");
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->type, -1);  // -(n+1): no result
    EXPECT_EQ(t.opcodes(1), (Opcodes{opRANDOMIZE, opRETURN}));
    EXPECT_EQ(t.p.passCount, 2);  // first and final: nothing set the again flag
}

TEST(FunctionDefinitions, RecursionAndCallsBeforeTheDefinition) {
    // f calls itself; m is called before its definition and keeps the number the call gave it.
    CompiledText t("FUNCTION f() = f() + m()\nFUNCTION m() = 2i");
    EXPECT_TRUE(t.messages().empty());
    const cSymbol* f = t.function("f");
    const cSymbol* m = t.function("m");
    ASSERT_TRUE(f && m);
    EXPECT_EQ(f->index, 1);
    EXPECT_EQ(m->index, 2);
    EXPECT_EQ(t.code(1), (std::vector<std::pair<int, int>>{{opCALL, 1}, {opCALL, 2}, {opADD, 0}, {opRETURN_VALUE, 0}}));
    EXPECT_EQ(m->type, 6);
    EXPECT_EQ(f->type, 7);  // learnt from m's result in a repeat pass
}

TEST(FunctionDefinitions, FunctionInsideAStatementBlockIsRefused) {
    CompiledText t("FUNCTION g()\n+{FUNCTION h() = 1\n+}");
    EXPECT_GT(t.p.errorCount, 0);
}

}  // namespace
