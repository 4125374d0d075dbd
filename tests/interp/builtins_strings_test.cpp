// String built-ins: results of the functions, the editing statements on a variable, and the
// argument checks with the names they report.
#include <gtest/gtest.h>

#include <string>

#include "builtinsProgram.h"
#include "values/runErrors.h"

namespace {
using StringBuiltins = BuiltinProgram;

// String built-ins are run from tables, with results flattened to a list of texts so that scalars
// and arrays share one comparison. Functions go through apply() and result(). Editing statements
// leave no result, so their tests assemble a program with a variable, run it and inspect the
// variable afterwards. Failures are compared as negated error codes, and where a variable is at
// fault its reported name is checked too.
std::vector<std::string> texts(const cVar* v) {
    std::vector<std::string> out;
    // A variable without a value gives an empty list, which makes the comparison fail cleanly
    // instead of following a null pointer.
    if (!v || !v->data) return out;
    // A scalar becomes a list of one, so the tables need no separate field for it.
    if (v->rank == 0) return {v->data->stringValue().str()};
    // Just the first dimension is walked, which is enough for the vectors used here.
    for (uint32_t i = 0; i < v->dims[0]; ++i) out.push_back(v->data->stringAt(i).str());
    return out;
}

TEST_F(StringBuiltins, NumericResults) {
    struct Case { const char* what; cPush push; int op; std::vector<double> want; };
    // Positions count from 0 and -1 means not found: "ll" in "hello" is at 2. A scalar pattern is
    // applied to every element of an array, while two arrays are matched pairwise. STRTONUM skips
    // the leading blank, reads as far as the text is a number, and gives 0 when there is none, so
    // "12abc" is 12 and "x" is 0.
    const Case cases[] = {
        {"STRLEN", text("abc"), opSTRLEN, {3}},
        {"STRLEN of an array", textVec({"", "abcd"}), opSTRLEN, {0, 4}},
        {"STRPOS found", args({text("hello"), text("ll")}), opSTRPOS, {2}},
        {"STRPOS not found", args({text("hello"), text("z")}), opSTRPOS, {-1}},
        {"STRPOS array with scalar pattern", args({textVec({"ab", "ba", "cc"}), text("a")}), opSTRPOS, {0, 1, -1}},
        {"STRPOS element by element", args({textVec({"ab", "ba"}), textVec({"b", "b"})}), opSTRPOS, {1, 0}},
        {"STRTONUM", text(" 1.5e2"), opSTRTONUM, {150}},
        {"STRTONUM longest number prefix", textVec({"12abc", "x", "-3"}), opSTRTONUM, {12, 0, -3}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(apply(c.push, c.op), 0) << c.what;
        EXPECT_EQ(result()->type, typeNumeric) << c.what;
        // Exact comparison is fine because the expected values are whole numbers that a double
        // holds exactly.
        EXPECT_EQ(reals(result()), c.want) << c.what;
        EXPECT_TRUE(stackKept()) << c.what;
    }
}

TEST_F(StringBuiltins, TextResults) {
    // For STRSUB, operand 1 says that a length was pushed after the start; with 0 the text runs to
    // its end.
    struct Case { const char* what; cPush push; int op, operand; std::vector<std::string> want; };
    // A negative start is moved to 0 without shortening the length, so -3 with length 2 gives
    // "ab", not an empty text. Fractions are cut off, not rounded: start 2.9 and length 1.9 act as
    // 2 and 1 and give "c". A start at or past the end gives an empty text rather than an error.
    // Starts may also be given per element, as in {0, 2} for "abc" and "xyz".
    const Case cases[] = {
        {"STRUPPER", text("aBc1-z"), opSTRUPPER, 0, {"ABC1-Z"}},
        {"STRLOWER of an array", textVec({"AbC", "Q"}), opSTRLOWER, 0, {"abc", "q"}},
        {"STRSUB from 2 for 3", args({text("abcdef"), real(2), real(3)}), opSTRSUB, 1, {"cde"}},
        {"STRSUB length beyond the end", args({text("abcdef"), real(4), real(10)}), opSTRSUB, 1, {"ef"}},
        {"STRSUB negative start", args({text("abcdef"), real(-3), real(2)}), opSTRSUB, 1, {"ab"}},
        {"STRSUB start at the end", args({text("abcdef"), real(6)}), opSTRSUB, 0, {""}},
        {"STRSUB start beyond the end", args({text("abcdef"), real(60)}), opSTRSUB, 0, {""}},
        {"STRSUB fractional start", args({text("abcdef"), real(2.9), real(1.9)}), opSTRSUB, 1, {"c"}},
        {"STRSUB of an array", args({textVec({"abc", "xyz"}), real(1)}), opSTRSUB, 0, {"bc", "yz"}},
        {"STRSUB starts per element", args({textVec({"abc", "xyz"}), vec({0, 2})}), opSTRSUB, 0, {"abc", "z"}},
        {"NUMTOSTR", real(1.5), opNUMTOSTR, 0, {"1.5"}},
        {"NUMTOSTR large", real(1e20), opNUMTOSTR, 0, {"1E+20"}},
        {"NUMTOSTR of an array", vec({1, -2}), opNUMTOSTR, 0, {"1", "-2"}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(apply(c.push, c.op, c.operand), 0) << c.what;
        EXPECT_EQ(result()->type, typeString) << c.what;
        EXPECT_EQ(texts(result()), c.want) << c.what;
        EXPECT_TRUE(stackKept()) << c.what;
    }
    // For a complex number the exact layout of the text is left open; the checks ask for a string
    // that is not empty.
    ASSERT_EQ(apply(complexValue(1, 2), opNUMTOSTR), 0);
    EXPECT_EQ(result()->type, typeString);
    EXPECT_FALSE(texts(result())[0].empty());
}

TEST_F(StringBuiltins, ArgumentErrors) {
    struct Case { const char* what; cPush push; int op, operand, want; };
    // An array of one element does not count as a scalar: the pattern {"a"} on the scalar "a" is a
    // dimension error. Starts and lengths must likewise be scalar or match the rank of the text.
    // An argument that was left out gives errStack, not errType.
    const Case cases[] = {
        {"STRLEN of a number", real(1), opSTRLEN, 0, errType},
        {"STRLEN missing", none(), opSTRLEN, 0, errStack},
        {"STRUPPER of a Boolean", mask({1}), opSTRUPPER, 0, errType},
        {"NUMTOSTR of a Boolean", mask({1}), opNUMTOSTR, 0, errType},
        {"NUMTOSTR of text", text("1"), opNUMTOSTR, 0, errType},
        {"STRPOS pattern missing", args({text("a"), none()}), opSTRPOS, 0, errStack},
        {"STRPOS numeric pattern", args({text("a"), real(1)}), opSTRPOS, 0, errType},
        {"STRPOS pattern array on a scalar", args({text("a"), textVec({"a"})}), opSTRPOS, 0, errDimension},
        {"STRSUB text start", args({text("abc"), text("1")}), opSTRSUB, 0, errType},
        {"STRSUB complex length", args({text("abc"), real(1), complexValue(1, 1)}), opSTRSUB, 1, errType},
        {"STRSUB length missing", args({text("abc"), real(1), none()}), opSTRSUB, 1, errStack},
        {"STRSUB starts of another rank", args({text("abc"), vec({1, 2})}), opSTRSUB, 0, errDimension},
        {"STRSUB lengths of another rank", args({text("abc"), real(0), vec({1, 2})}), opSTRSUB, 1, errDimension},
    };
    for (const Case& c : cases) EXPECT_EQ(apply(c.push, c.op, c.operand), -c.want) << c.what;
}

// STRINS and STRDEL change the variable itself, mark it changed and leave nothing on the stack.
TEST_F(StringBuiltins, EditingStatements) {
    // The first value is assigned to the variable before the edit; the second pusher supplies the
    // arguments that follow the variable on the stack.
    struct Case { const char* what; cPush value; int op, operand; cPush rest; std::vector<std::string> want; };
    // Insert positions count from 0 and are held within the text: 10 appends to "abc" and -4
    // inserts at the front. For STRDEL, operand 1 means a count follows the start; without it the
    // rest of the text goes. A negative count, or a start equal to the length, deletes nothing.
    const Case cases[] = {
        {"insert", text("abc"), opSTRINS, 0, args({real(1), text("XY")}), {"aXYbc"}},
        {"insert beyond the end", text("abc"), opSTRINS, 0, args({real(10), text("XY")}), {"abcXY"}},
        {"insert before the start", text("abc"), opSTRINS, 0, args({real(-4), text("XY")}), {"XYabc"}},
        {"insert per element", textVec({"ab", "cd"}), opSTRINS, 0, args({vec({0, 2}), textVec({"1", "2"})}), {"1ab", "cd2"}},
        {"delete with count", text("abcdef"), opSTRDEL, 1, args({real(2), real(2)}), {"abef"}},
        {"delete to the end", text("abcdef"), opSTRDEL, 0, real(2), {"ab"}},
        {"delete all", text("abcdef"), opSTRDEL, 0, real(0), {""}},
        {"delete at the end", text("abcdef"), opSTRDEL, 0, real(6), {"abcdef"}},
        {"delete negative count", text("abcdef"), opSTRDEL, 1, args({real(1), real(-2)}), {"abcdef"}},
        {"delete from every element", textVec({"abc", "xyz"}), opSTRDEL, 1, args({real(0), real(1)}), {"bc", "yz"}},
    };
    for (const Case& c : cases) {
        // A fresh program per row keeps variables and constants of one case out of the next.
        cAssembler a;
        auto& m = a.main();
        int s = m.var("s", typeString), guard = m.var("guard", 0);
        m.op(opLINE, 0);
        c.value(a, m);
        m.op(opASSIGN, s);
        // The 99 lies beneath the arguments of the edit. If the statement took one value too many
        // or left one behind, something else would be on top for the assignment to guard.
        m.op(opPUSH_CONST, a.constReal(99)).op(opPUSH_VAR, s);
        c.rest(a, m);
        m.op(c.op, c.operand).op(opASSIGN, guard).op(opEND);
        ASSERT_EQ(run(a), 0) << c.what;
        EXPECT_EQ(texts(var(s)), c.want) << c.what;
        // Masking and comparing with the whole constant demands the full flag, even if it has more
        // than one bit.
        EXPECT_EQ(var(s)->flags & varChanged, varChanged) << c.what;
        EXPECT_EQ(reals(var(guard)), std::vector<double>{99}) << c.what;
    }
}

// Errors name the variable at fault; an owned argument is left as it was.
TEST_F(StringBuiltins, NamedErrorsAndOwnedArguments) {
    // With defineS false the variable is declared but gets no value, which is what provokes
    // errUndefined.
    struct Case { const char* what; int op, operand, want; const char* name; bool defineS; int8_t sType; };
    const Case cases[] = {
        {"STRLEN of an undefined variable", opSTRLEN, 0, errUndefined, "s", false, typeString},
        {"STRINS into a number", opSTRINS, 0, errType, "s", true, typeNumeric},
        {"STRDEL of an undefined variable", opSTRDEL, 0, errUndefined, "s", false, typeString},
    };
    for (const Case& c : cases) {
        cAssembler a;
        auto& m = a.main();
        int s = m.var("s", c.sType), r = m.var("r", 0);
        m.op(opLINE, 0);
        if (c.defineS) m.op(opPUSH_CONST, c.sType == typeString ? a.constString("x") : a.constReal(1)).op(opASSIGN, s);
        // The variable itself is pushed, not a constant, so the error has a name to report.
        m.op(opPUSH_VAR, s);
        // STRINS expects a position and a text after the variable, STRDEL a position, and STRLEN
        // nothing more.
        if (c.op == opSTRINS) m.op(opPUSH_CONST, a.constReal(0)).op(opPUSH_CONST, a.constString("y"));
        if (c.op == opSTRDEL) m.op(opPUSH_CONST, a.constReal(0));
        m.op(c.op, c.operand);
        // STRLEN is the one operation of this table that yields a value; the editing statements
        // have nothing to assign.
        if (c.op == opSTRLEN) m.op(opASSIGN, r);
        m.op(opEND);
        EXPECT_EQ(run(a), -c.want) << c.what;
        EXPECT_STREQ(errorName(), c.name) << c.what;
    }

    cAssembler a;
    auto& m = a.main();
    int s = m.var("s", typeString), r = m.var("r", 0);
    m.op(opLINE, 0).op(opPUSH_CONST, a.constString("mixed Case")).op(opASSIGN, s);
    // STRUPPER receives a value that s still owns, so the upper-case text must be a new value and
    // not a change made in place.
    m.op(opPUSH_VAR, s).op(opSTRUPPER).op(opASSIGN, r).op(opEND);
    ASSERT_EQ(run(a), 0);
    EXPECT_EQ(texts(var(s)), std::vector<std::string>{"mixed Case"});
    EXPECT_EQ(texts(var(r)), std::vector<std::string>{"MIXED CASE"});
}
}  // namespace
