// Code shapes and messages of the control statements: IF, WHERE, the loops, BREAK, NEXT, GOTO,
// RETURN, both CASE forms, and the settings and run-control statements.
#include <gtest/gtest.h>

#include <algorithm>

#include "compiler/actionFixture.h"

namespace {

using Code = std::vector<std::pair<int, int>>;

constexpr int V = opPUSH_VAR;
constexpr int L = opLABEL;
constexpr int J = opJUMP;
constexpr int JF = opJUMP_IF_FALSE;
constexpr int JT = opJUMP_IF_TRUE;
constexpr int SLICE = opLOOP_MARK;

// Compiles the lines as the body of a function, so variables number from 1 and labels from 0.
struct InFunction {
    CompiledText t;
    explicit InFunction(const std::string& body) : t("FUNCTION f()\n+{" + body + "\n+}") {}
    Code code() const {
        Code c = t.code(1);
        if (!c.empty() && c.back().first == opRETURN) c.pop_back();
        return c;
    }
};

void expectCode(const char* body, const Code& expected) {
    SCOPED_TRACE(body);
    InFunction f(body);
    EXPECT_EQ(f.code(), expected);
    EXPECT_EQ(f.t.p.errorCount, 0) << (f.t.messages().empty() ? "" : f.t.messages().front());
}

TEST(ControlStatements, IfShapes) {
    expectCode("IF c THEN BEEP", {{V, 1}, {JF, 0}, {opBEEP, 0}, {L, 0}});
    const Code withElse{{V, 1}, {JF, 0}, {opBEEP, 0}, {J, 1}, {L, 0}, {opPAUSE, 0}, {L, 1}};
    expectCode("IF c BEEP ELSE PAUSE", withElse);
    // ELSE at the start of the line after a block branch continues the IF, past blank lines.
    expectCode("IF c\n+|+=BEEP\n+|ELSE PAUSE", withElse);
    expectCode("IF c\n+|+=BEEP\n+|\n+|else PAUSE", withElse);
}

TEST(ControlStatements, LongerWordIsNotElse) {
    InFunction f("IF c\n+|+=BEEP\n+|ELSEWHERE");
    Code code = f.code();
    ASSERT_GE(code.size(), 4u);
    EXPECT_EQ(Code(code.begin(), code.begin() + 4), (Code{{V, 1}, {JF, 0}, {opBEEP, 0}, {L, 0}}));
}

TEST(ControlStatements, LoopShapes) {
    // WHILE/UNTIL: H then X; REPEAT: T, C, X; FOR: H, C, X; LOOP: X before H.
    expectCode("WHILE c DO BEEP", {{L, 0}, {V, 1}, {JF, 1}, {opBEEP, 0}, {SLICE, 0}, {J, 0}, {L, 1}});
    expectCode("UNTIL c BEEP", {{L, 0}, {V, 1}, {JT, 1}, {opBEEP, 0}, {SLICE, 0}, {J, 0}, {L, 1}});
    expectCode("REPEAT BEEP UNTIL c", {{L, 0}, {opBEEP, 0}, {SLICE, 0}, {L, 1}, {V, 1}, {JF, 0}, {L, 2}});
    expectCode("REPEAT BEEP WHILE c", {{L, 0}, {opBEEP, 0}, {SLICE, 0}, {L, 1}, {V, 1}, {JT, 0}, {L, 2}});
    expectCode("REPEAT\n+|+=BEEP\n+|UNTIL c", {{L, 0}, {opBEEP, 0}, {SLICE, 0}, {L, 1}, {V, 1}, {JF, 0}, {L, 2}});
    expectCode("LOOP BREAK", {{L, 1}, {J, 0}, {SLICE, 0}, {J, 1}, {L, 0}});
    // The start (a) is stored in i, the limit (b) read before every test; the step is the
    // constant 1, the literal, or the variable s.
    const int C = opPUSH_CONST;
    expectCode("FOR i = a TO b BEEP", {{V, 1}, {opASSIGN, 2}, {L, 0}, {V, 2}, {V, 3}, {opGT, 0}, {JT, 2}, {opBEEP, 0},
                                       {SLICE, 0}, {L, 1}, {C, 0}, {opADD_ASSIGN, 2}, {J, 0}, {L, 2}});
    expectCode("FOR i = a DOWNTO b BY s BEEP",
               {{V, 1}, {opASSIGN, 2}, {L, 0}, {V, 2}, {V, 3}, {opLT, 0}, {JT, 2}, {opBEEP, 0}, {SLICE, 0}, {L, 1},
                {V, 4}, {opSUB_ASSIGN, 2}, {J, 0}, {L, 2}});
}

TEST(ControlStatements, BreakNextAndGoto) {
    // NEXT in REPEAT goes to the condition.
    expectCode("REPEAT NEXT UNTIL c", {{L, 0}, {J, 1}, {SLICE, 0}, {L, 1}, {V, 1}, {JF, 0}, {L, 2}});
    // NEXT 2 leaves the FOR for the WHILE's head; BREAK 3 with one loop open leaves the outermost.
    expectCode("WHILE c\n+|+{FOR i = a TO b NEXT 2\n+|+}BREAK 3",
               {{L, 0}, {V, 1}, {JF, 1}, {V, 2}, {opASSIGN, 3}, {L, 2}, {V, 3}, {V, 4}, {opGT, 0}, {JT, 4},
                {J, 0}, {SLICE, 0}, {L, 3}, {opPUSH_CONST, 0}, {opADD_ASSIGN, 3}, {J, 2}, {L, 4}, {J, 1},
                {SLICE, 0}, {J, 0}, {L, 1}});
    // A GOTO before and one after its label meet in one entry.
    expectCode("GOTO 10\n+|10: BEEP\n+|GOTO 10", {{J, 0}, {L, 0}, {opBEEP, 0}, {J, 0}});
}

TEST(ControlStatements, Errors) {
    const struct {
        const char* body;
        const char* message;
    } cases[] = {
        {"GOTO nowhere", "1002 Undefined label 'nowhere'"},
        {"BREAK", "1023 Unexpected 'break'"},
        {"NEXT", "1024 Unexpected 'next'"},
        {"OUTFORMAT bad", "1022 Unexpected 'bad'"},
        {"COMMON a", "1030 Common variables cannot be declared inside a function"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        InFunction f(c.body);
        EXPECT_EQ(f.t.messages(), Messages{c.message});
    }
}

TEST(ControlStatements, CaseShapes) {
    // Conditions: E 0, then one next-arm label per arm.
    expectCode("CASE\n+|+{c: BEEP\n+|+|d\n+|+|+=PAUSE\n+|+}ELSE REFRESH",
               {{V, 1}, {JF, 1}, {opBEEP, 0}, {J, 0}, {L, 1}, {V, 2}, {JF, 2}, {opPAUSE, 0}, {J, 0}, {L, 2},
                {opREFRESH, 0}, {L, 0}});
    // Values: E 0, N1 1, B1 2; a blank line adds nothing; no ELSE: the selector goes at the end.
    expectCode("CASE k\n+|+{a, b: BEEP\n+|+|\n+|+}d: PAUSE",
               {{V, 1}, {V, 2}, {opCASE_VALUE, 0}, {JT, 2}, {V, 3}, {opCASE_VALUE, 0}, {JT, 2}, {J, 1}, {L, 2},
                {opDISCARD, 0}, {opBEEP, 0}, {J, 0}, {L, 1}, {V, 4}, {opCASE_VALUE, 0}, {JT, 4}, {J, 3}, {L, 4},
                {opDISCARD, 0}, {opPAUSE, 0}, {J, 0}, {L, 3}, {opDISCARD, 0}, {L, 0}});
    // A CASE nested in an arm leaves the outer labels in place.
    expectCode("CASE\n+|+{c: CASE k\n+|+|+{a: BEEP\n+|+|+}ELSE PAUSE\n+|+}d: REFRESH",
               {{V, 1}, {JF, 1}, {V, 2}, {V, 3}, {opCASE_VALUE, 0}, {JT, 4}, {J, 3}, {L, 4}, {opDISCARD, 0},
                {opBEEP, 0}, {J, 2}, {L, 3}, {opDISCARD, 0}, {opPAUSE, 0}, {L, 2}, {J, 0}, {L, 1}, {V, 4},
                {JF, 7}, {opREFRESH, 0}, {J, 0}, {L, 7}, {L, 0}});
}

TEST(ControlStatements, SettingsAndRunControl) {
    expectCode("OUTWIDTH 70000\n+|OUTPREC 0\n+|OUTZERO 400\n+|FIRSTINDEX -3\n+|OUTFORMAT sci\n+|OUTFORMAT -left\n+|OUTFORMAT",
               {{opOUT_WIDTH, 32767}, {opOUT_PREC, 1}, {opOUT_ZERO, 307}, {opFIRST_INDEX, -3},
                {opOUT_FORMAT, 2048}, {opOUT_FORMAT, -2}, {opOUT_FORMAT, 0}});
    expectCode("CLEAR\n+|CLEAR a, b\n+|FREE a\n+|WAIT a\n+|STOP\n+|REPORT\n+|DRAFT\n+|RESETERROR\n+|HIDEERROR\n+|SHOWERROR\n+|REFRESH",
               {{opCLEAR_ALL, 0}, {V, 1}, {V, 2}, {opCLEAR, 2}, {V, 1}, {opFREE, 1}, {V, 1}, {opWAIT, 0},
                {opEND, 0}, {opREPORT, 0}, {opDRAFT, 0}, {opRESET_ERROR, 0}, {opHIDE_ERROR, 0},
                {opSHOW_ERROR, 0}, {opREFRESH, 0}});
}

TEST(ControlStatements, Return) {
    expectCode("RETURN", {{opRETURN, 0}});
    expectCode("RETURN a", {{V, 1}, {opRETURN_VALUE, 0}});
    CompiledText main("RETURN");
    EXPECT_EQ(main.code(), (Code{{opEND, 0}, {opEND, 0}}));
}

}  // namespace

namespace {

constexpr int E = opPUSH_NONE;

TEST(InputAndGraphStatements, Code) {
    // g is the source variable (slot 1); the targets follow it.
    expectCode("READ g a, b", {{V, 2}, {V, 3}, {opLIST, 2}, {opREAD_FILE, 1}});
    expectCode("READTAB g x, y", {{V, 2}, {V, 3}, {opLIST, 2}, {opREADTAB_FILE, 1}});
    expectCode("READLN g", {{E, 0}, {opREADLN_FILE, 1}});
    expectCode("READ INPUT a, b, c", {{V, 1}, {V, 2}, {V, 3}, {opLIST, 3}, {opREAD_INPUT, 0}});
    expectCode("READTAB INPUT a", {{V, 1}, {opLIST, 1}, {opREADTAB_INPUT, 0}});
    expectCode("READLN INPUT", {{E, 0}, {opREADLN_INPUT, 0}});
    expectCode("GRAPH y", {{V, 1}, {E, 0}, {E, 0}, {E, 0}, {opGRAPH, 1}});
    expectCode("GRAPH x:y, x:z", {{V, 1}, {V, 2}, {E, 0}, {E, 0}, {V, 1}, {V, 3}, {E, 0}, {E, 0}, {opGRAPH, 2}});
    expectCode("GRAPH x::z", {{V, 1}, {E, 0}, {V, 2}, {E, 0}, {opGRAPH, 1}});
    expectCode("GRAPH x:::t", {{V, 1}, {E, 0}, {E, 0}, {V, 2}, {opGRAPH, 1}});
    expectCode("TABLE a, b:t", {{V, 1}, {E, 0}, {V, 2}, {V, 3}, {opTABLE, 2}});
}

TEST(InputAndGraphStatements, DefaultPromptIsShared) {
    InFunction f("INPUT x\n+|INPUT x, y");
    Code code = f.code();
    ASSERT_EQ(code.size(), 8u);
    EXPECT_EQ(code[0].first, opPUSH_CONST);
    EXPECT_EQ(code[3], code[0]);  // one constant "Input x" for both items
    EXPECT_EQ(code[2], (std::pair<int, int>{opINPUT, 1}));
    EXPECT_EQ(code[7], (std::pair<int, int>{opINPUT, 2}));
}

}  // namespace

namespace {

TEST(ControlStatements, WhereStoresAreMasked) {
    // The mask stays under both branches and is discarded at the end; no jump, no label.
    InFunction f("WHERE m x = 1 ELSE x = 2");
    Opcodes ops;
    for (auto& [op, operand] : f.code()) ops.push_back(op);
    EXPECT_EQ(ops, (Opcodes{V, opPUSH_CONST, opASSIGN + 1, opPUSH_CONST, opASSIGN + 2, opDISCARD}));
    EXPECT_EQ(f.t.p.errorCount, 0);
}

TEST(ControlStatements, TypeAndRankWarnings) {
    const struct {
        const char* body;
        const char* message;
    } cases[] = {
        {"s = \"a\"\n+|FOR s = 1 TO 3 BEEP", "1000 String used where Numeric is expected (s)"},
        {"A[2, 2] : 0\n+|IF A THEN BEEP", "2015 Expecting a scalar (2)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.body);
        InFunction f(c.body);
        auto m = f.t.messages();
        EXPECT_NE(std::find(m.begin(), m.end(), c.message), m.end()) << (m.empty() ? "" : m.front());
    }
}

}  // namespace
