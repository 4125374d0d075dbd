/*
 * Compiles functions whose body is a comparison and checks three effects: the code order, the type
 * and rank that the compared names receive, and the messages. Names start without a type and get
 * one from the other side, so a later comparison joined with AND can depend on an earlier one.
 * Subscripted names go the same way, with their rank taken from the number of subscripts.
 */
#include <gtest/gtest.h>

#include "compiler/actionFixture.h"

namespace {

constexpr int C = opPUSH_CONST;
constexpr int V = opPUSH_VAR;

// Code order of the comparison forms: left side, right side, then the comparison.
TEST(Comparisons, CodeOfEachForm) {
    // AND comes after both complete comparisons, so the last row has two groups of push, push,
    // compare before it. TRUE has a push opcode of its own and does not count as a constant.
    const struct {
        const char* expression;
        Opcodes code;
    } cases[] = {
        {"1 < 2", {C, C, opLT}},
        {"a < b", {V, V, opLT}},
        {"a >= 2", {V, C, opGE}},
        {"2 <> a", {C, V, opNE}},
        {"a = \"s\"", {V, C, opEQ}},
        {"a <= TRUE", {V, opPUSH_TRUE, opLE}},
        {"1 > 2 AND 3 = 4", {C, C, opGT, C, C, opEQ, opAND}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        CompiledText t(std::string("FUNCTION f() = ") + c.expression);
        Opcodes expected = c.code;
        // A function defined by an expression ends by returning its value, unlike the block bodies
        // that end in a plain return.
        expected.push_back(opRETURN_VALUE);
        EXPECT_EQ(t.opcodes(1), expected);
        // Type 3 is Boolean, whatever the types of the two sides.
        EXPECT_EQ(t.function("f")->type, 3);
    }
}

// A name compared with a value, or with another name, takes its type (and an undetermined rank).
TEST(Comparisons, NamesTakeTheTypeOfWhatTheyAreComparedWith) {
    // The AND rows show types spreading from one comparison to the next. In "a = 1.5 AND a = b", a
    // becomes 5 first and then passes it to b. In the last two rows a starts as 4 and c as 6, and
    // comparing them widens both to 7.
    const struct {
        const char* expression;
        const char* name;
        int type, rank;
    } cases[] = {
        {"n = 0", "n", 4, 0},
        {"0 = n", "n", 4, 0},
        {"x = 1.5", "x", 5, 0},
        {"s <> \"t\"", "s", 2, 0},
        {"b = TRUE", "b", 3, 0},
        {"z = 2i", "z", 6, 0},
        {"a = 1.5 AND a = b", "b", 5, 0},
        {"a = 1 AND c = 2i AND a = c", "a", 7, 0},
        {"a = 1 AND c = 2i AND a = c", "c", 7, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        CompiledText t(std::string("FUNCTION f() = ") + c.expression);
        const cSymbol* s = t.variable(c.name, 1);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->type, c.type);
        EXPECT_EQ(s->rank, c.rank);
    }
}

// The text names a side only if it is a variable; a constant is shown as a question mark. An
// Integer against an imaginary number is no mismatch, since both are numeric.
TEST(Comparisons, Diagnostics) {
    const struct {
        const char* expression;
        Messages expected;
    } cases[] = {
        {"s = \"x\" AND s = 5", {"1020 Type mismatch in comparison: s <=> ? (String <=> Numeric)"}},
        {"\"x\" = TRUE", {"1020 Type mismatch in comparison: ? <=> ? (String <=> Boolean)"}},
        {"1 = 2i", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        CompiledText t(std::string("FUNCTION f() = ") + c.expression);
        EXPECT_EQ(t.messages(), c.expected);
    }
}

// Subscripted names: the index code, then the element push; the element-rank stack is balanced
// after every pass.
TEST(Comparisons, ElementForms) {
    // A subscripted operand compiles to three steps: push the subscript, make the index, push the
    // element. Comparing with an untyped name leaves v at type 0, while a constant gives its type
    // to the elements, 4 for the number 0 and 2 for a string.
    constexpr int E = opPUSH_ELEMENT, I = opMAKE_INDEX;
    const struct {
        const char* expression;
        Opcodes code;
        int type;  // of v
    } cases[] = {
        {"v[1] = 0", {C, I, E, C, opEQ}, 4},
        {"0 < v[1]", {C, C, I, E, opLT}, 4},
        {"v[1] = a", {C, I, E, V, opEQ}, 0},
        {"a = v[1]", {V, C, I, E, opEQ}, 0},
        {"v[1] <> w[2]", {C, I, E, C, I, E, opNE}, 0},
        {"v[1] = \"s\" AND v[2] = w[1]", {C, I, E, C, opEQ, C, I, E, C, I, E, opEQ, opAND}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expression);
        CompiledText t(std::string("FUNCTION f() = ") + c.expression);
        Opcodes expected = c.code;
        expected.push_back(opRETURN_VALUE);
        EXPECT_EQ(t.opcodes(1), expected);
        EXPECT_TRUE(t.p.semantic.elementRankStack.isEmpty());
        // One subscript makes the name a vector, even where its type stays open.
        EXPECT_EQ(t.variable("v", 1)->rank, 1);
        EXPECT_EQ(t.variable("v", 1)->type, c.type);
    }
}

TEST(Comparisons, NameIndexedTwoWaysBecomesVaryingWithoutWarning) {
    CompiledText t("FUNCTION f() = x[1] = 0 AND x[1, 2] = 0");
    // The first use implies rank 1 and the second rank 2; the conflict is stored as -2 instead of
    // either value, and no message is raised.
    EXPECT_EQ(t.variable("x", 1)->rank, -2);
    EXPECT_TRUE(t.messages().empty());
}

// Smallest possible owner for a compiled text: a module named Main without a parent. The other
// tests here pass no owner and expect no 2025 message for names that are never defined, so the
// next test needs one.
struct ProgramText : cSourceModule {
    cString moduleName() const override { return "Main"; }
    bool hasParentModule() const override { return false; }
};

TEST(Comparisons, NameUsedBeforeItIsDefinedWarnsOnce) {
    ProgramText owner;
    for (const char* e : {"n = 0 AND n = 1", "0 = n AND 1 = n", "n[1] = 0 AND n[2] = 1", "m = n AND 1 < n"}) {
        SCOPED_TRACE(e);
        CompiledText t(std::string("FUNCTION f() = ") + e, &owner);
        Messages used;
        // Only warnings about n are kept, because the last expression also uses the undefined name
        // m. Each expression uses n twice, yet exactly one warning must remain.
        for (const auto& m : t.messages())
            if (m.rfind("2025 ", 0) == 0 && m.find("'n'") != std::string::npos) used.push_back(m);
        EXPECT_EQ(used, (Messages{"2025 It looks like 'n' is used before it is defined"}));
    }
}

// The first comparison makes s a String (type 2). The failed one with 5 must not change that, or
// later checks would work with the wrong type.
TEST(Comparisons, TypeMismatchLeavesTheNameItsType) {
    CompiledText t("FUNCTION f() = s = \"x\" AND s = 5");
    EXPECT_EQ(t.variable("s", 1)->type, 2);
}

TEST(Comparisons, CallWithoutResultOnEitherSide) {
    for (const char* e : {"g() = 1", "1 = g()"}) {
        SCOPED_TRACE(e);
        // The body of g holds only RANDOMIZE, so it returns nothing. Exactly one message is
        // expected on either side, which also rules out a type mismatch reported on top of it.
        CompiledText t(std::string("FUNCTION g()\n+{RANDOMIZE\n+}\nFUNCTION f() = ") + e);
        EXPECT_EQ(t.messages(), (Messages{"1004 Function with no return value is used in expression"}));
    }
}

}  // namespace
