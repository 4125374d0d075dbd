// Programs with the control statements through cavrun's compile and run: every label a jump
// names must be placed, and every loop must leave the value stack as it found it.
#include <cstring>
#include <string>

#include "player/playHarness.h"

using namespace playerTest;

TEST(ControlPrograms, RunToTheEnd) {
    const char* programs[] = {
        "IF 1 = 1 THEN x = 2 ELSE x = 3\ny = x\n",
        "x = 0\nWHILE x < 3 DO x += 1\nUNTIL x = 0 DO x -= 1\ny = x\n",
        "s = 0\nFOR i = 1 TO 3 s += i\nFOR j = 3 DOWNTO 1 BY 2 s += j\ny = s + i + j\n",
        "k = 0\nREPEAT k += 1 UNTIL k = 3\nREPEAT k -= 1 WHILE k > 0\ny = k\n",
        "k = 0\nLOOP\n+{k += 1\n+}IF k > 4 THEN BREAK\ny = k\n",
        "k = 0\nGOTO done\nk = 1\ndone: y = k\n",
        "k = 2\nCASE k\n+{1, 2: y = 1\n+}ELSE y = 0\nz = y\n",
    };
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        Played run = play(program);
        EXPECT_EQ(run.status, playerDone) << run.err;
        EXPECT_EQ(run.err.find("Error"), std::string::npos) << run.err;
    }
}

TEST(ControlPrograms, BranchesGiveExactDraftText) {
    const DraftCase cases[] = {
        // ELSE may begin the line after a block body, after blank lines and in any letter case.
        {"x = 5\nIF x > 3 THEN PRINTLN \"big\" ELSE PRINTLN \"small\"\nIF x > 10\n+{PRINT \"a\"\n+}PRINT \"b\"\n"
         "ELSE PRINTLN \"c\"\nIF x = 5 THEN\n+{PRINT \"d\"\n+}PRINTLN \"e\"\n\nelse PRINTLN \"f\"\nIF x < 0 PRINTLN \"neg\"\n",
         "big \nc \nd e \n"},
        // A longer word that begins with ELSE is no continuation: here it names a variable.
        {"x = 1\nIF x > 0\n+{PRINT 1\n+}PRINT 2\nELSEWHERE = 5\nPRINTLN ELSEWHERE\nIF x < 0\n+{PRINT 3\n+}PRINT 4\n"
         "elsew = 6\nPRINTLN elsew\n",
         "1 2 5 \n6 \n"},
        {"v = 1, 2\nWHERE v > 1\n+{v = 0\n+}v = v + 10\nElse v = -1\nPRINTLN v\n", "-1 10 \n"},
        {"FOR k = 1 TO 4\n+{CASE k\n+|+{1, 2: PRINT \"low\"\n+|+|3: PRINT \"three\"\n+|+}ELSE PRINT \"other\"\n+}PRINTLN\n",
         "low \nlow \nthree \nother \n"},
        {"x = 7\nCASE\n+{x < 5: PRINTLN \"small\"\n+|x < 10: PRINTLN \"medium\"\n+}ELSE PRINTLN \"large\"\nCASE\n"
         "+{x > 5\n+|+{PRINT \"a\"\n+|+}PRINT \"b\"\n+}ELSE PRINT \"c\"\nPRINTLN\nCASE x + 1\n+{7: PRINT \"seven\"\n"
         "+}ELSE PRINT \"none\"\nPRINTLN\n",
         "medium \na b \nnone \n"},
        // A string selector; RETURN from an arm leaves the function.
        {"FUNCTION grade(s)\n+{CASE s\n+|+{\"a\", \"b\": RETURN 1\n+|+|\"c\": RETURN 2\n+|+}ELSE RETURN 3\n+}RETURN 0\n"
         "PRINTLN grade(\"b\"), grade(\"c\"), grade(\"z\")\n",
         "1 2 3 \n"},
        // The selector is dropped on every path: a long loop of CASE leaves the stack as it was.
        {"n = 0\nFOR k = 1 TO 5000\n+{CASE k MOD 3\n+|+{0: n += 1\n+|+|1: n += 0\n+|+}\n+}n += 0\nPRINTLN n\n", "1666 \n"},
    };
    expectDrafts(cases);
}

TEST(ControlPrograms, LoopsGiveExactDraftText) {
    const DraftCase cases[] = {
        // The control variable ends one step beyond the limit, or at the start when the body never ran.
        {"FOR i = 1 TO 3 PRINT i\nPRINTLN i\nFOR j = 3 DOWNTO 1 PRINT j\nPRINTLN j\nFOR k = 1 TO 10 BY 4 PRINT k\n"
         "PRINTLN k\nFOR m = 5 TO 1 PRINT m\nPRINTLN m\nFOR t = 0 TO 1 BY 0.25 PRINT t\nPRINTLN t\n"
         "FOR d = 9 DOWNTO 1 BY 2 PRINT d\nPRINTLN d\n",
         "1 2 3 4 \n3 2 1 0 \n1 5 9 13 \n5 \n0 0.25 0.5 0.75 1 1.25 \n9 7 5 3 1 -1 \n"},
        // The limit is evaluated before every pass and a step variable read at every step.
        {"n = 3\nFOR i = 1 TO n\n+{PRINT i\n+}n = 5\nPRINTLN\ns = 1\nFOR i = 1 TO 20 BY s\n+{PRINT i\n+}s = s * 2\n"
         "PRINTLN\n",
         "1 2 3 4 5 \n1 3 7 15 \n"},
        {"k = 0\nWHILE k < 3 DO k += 1\nPRINTLN k\nUNTIL k = 0 DO k -= 1\nPRINTLN k\nWHILE k > 0 PRINTLN \"never\"\n"
         "UNTIL k = 0 PRINTLN \"never\"\n",
         "3 \n0 \n"},
        {"k = 0\nREPEAT k += 1 UNTIL k >= 3\nPRINTLN k\nREPEAT k += 10 WHILE k < 0\nPRINTLN k\nREPEAT\n+{k -= 1\n"
         "+}PRINT k\nUNTIL k <= 10\nPRINTLN\n",
         "3 \n13 \n12 11 10 \n"},
        {"k = 0\nLOOP\n+{k += 1\n+}IF k >= 4 THEN BREAK\nPRINTLN k\n", "4 \n"},
        // NEXT goes to a REPEAT's condition and, counted, to an enclosing WHILE's head.
        {"k = 0\nREPEAT\n+{k += 1\n+|IF k = 2 THEN NEXT\n+}PRINT k\nUNTIL k >= 4\nPRINTLN\nw = 0\nWHILE w < 3\n"
         "+{w += 1\n+|FOR i = 1 TO 3\n+|+{IF i = 2 THEN NEXT 2\n+|+}PRINT w * 10 + i\n+}PRINT 0\nPRINTLN\n",
         "1 3 4 \n11 21 31 \n"},
    };
    expectDrafts(cases);
}

TEST(ControlPrograms, CountedBreakAndNextLeaveTheRightLoop) {
    const struct {
        const char* jump;
        const char* draft;
    } cases[] = {
        {"NEXT", "11 13 0 21 23 0 31 33 0 \n"},   {"NEXT 1", "11 13 0 21 23 0 31 33 0 \n"},
        {"NEXT 2", "11 21 31 \n"},                {"BREAK", "11 0 21 0 31 0 \n"},
        {"BREAK 0", "11 0 21 0 31 0 \n"},         {"BREAK 2", "11 \n"},
        {"BREAK 3", "11 \n"},
    };
    for (const auto& c : cases) {
        std::string program = std::string("FOR i = 1 TO 3\n+{FOR j = 1 TO 3\n+|+{IF j = 2 THEN ") + c.jump +
                              "\n+|+}PRINT i * 10 + j\n+}PRINT 0\nPRINTLN\n";
        SCOPED_TRACE(c.jump);
        Played run = play(program);
        EXPECT_EQ(run.status, playerDone) << run.err;
        EXPECT_EQ(run.out, c.draft);
    }
}

TEST(ControlPrograms, JumpsAndReturns) {
    const DraftCase cases[] = {
        // A numeric and a named label; a variable may share a label's text.
        {"k = 0\n10: k += 1\nIF k < 3 THEN GOTO 10\nGOTO done\nPRINTLN \"skipped\"\ndone: PRINTLN k\ndone = 7\n"
         "PRINTLN done\n",
         "3 \n7 \n"},
        // RETURN without a value leaves a function; in the main program it ends the run.
        {"FUNCTION show(a)\n+{IF a < 0 THEN RETURN\n+}PRINTLN a\nshow(-1)\nshow(2)\nRETURN\nPRINTLN \"not reached\"\n",
         "2 \n"},
        {"FUNCTION pick(a)\n+{IF a THEN RETURN 1\n+}RETURN 2.5\nPRINTLN pick(TRUE), pick(FALSE)\n", "1 2.5 \n"},
    };
    expectDrafts(cases);
}

TEST(ControlPrograms, HiddenErrorsAreRecordedUntilShownAgain) {
    // A hidden error lets the run go on and ERRVAL reads it; once shown again an error stops the run.
    Played shown = play("HIDEERROR\nx = 1 / 0\nPRINTLN \"on\", ERRVAL\nRESETERROR\nPRINTLN ERRVAL\nSHOWERROR\n"
                        "y = 2 / 0\nPRINTLN \"never\", x, y\n");
    EXPECT_EQ(shown.status, playerRunError);
    EXPECT_EQ(shown.out, "on 2 \n0 \n");
    EXPECT_EQ(shown.err, "Main - Execution Error (line 7): Division by zero\n");
    // An error still pending at the end is the run's result.
    Played pending = play("HIDEERROR\nx = 1 / 0\nPRINTLN x\n");
    EXPECT_EQ(pending.status, playerRunError);
    EXPECT_EQ(pending.out, "inf \n");
    EXPECT_EQ(pending.err, "Main - Execution Error (line 2): Division by zero\n");
    // It keeps the name of its variable, also when that variable is gone by the end of the run.
    Played named = play("HIDEERROR\nFUNCTION f(a) = a + b\nPRINTLN f(1)\nPRINTLN 2\n");
    EXPECT_EQ(named.status, playerRunError);
    EXPECT_EQ(named.out, "1 \n2 \n");
    EXPECT_EQ(named.err, "Main - Warning (line 2): It looks like 'b' is used before it is defined\n"
                         "Main - Execution Error (line 2): Undefined variable (b)\n");
}

// A failed element read under HIDEERROR leaves a value for the rest of its statement: the run
// goes on, and the error still pending at the end is the run's result. (What the failed read
// leaves is not pinned: only what follows it.)
TEST(ControlPrograms, HiddenFailedElementReadsLetTheStatementGoOn) {
    const struct {
        const char* program;
        const char* outEnd;
        const char* pane;
    } cases[] = {
        {"v = 1, 2, 3\nHIDEERROR\nx = v[5]\nPRINTLN ERRVAL\nRESETERROR\n", "15 \n", ""},
        {"v = 1, 2, 3\nHIDEERROR\nx = v[5]\nPRINTLN ERRVAL\n", "15 \n",
         "Main - Execution Error (line 3): Index out of range (5)\n"},
        {"v = 1, 2, 3\nHIDEERROR\ny = v[2] + v[0]\nPRINTLN ERRVAL\nRESETERROR\n", "15 \n", ""},
        {"v = 1, 2, 3\nHIDEERROR\nPRINTLN v[9]\nPRINTLN ERRVAL\nRESETERROR\n", "\n15 \n", ""},
        {"s = \"a\", \"b\"\nHIDEERROR\nt = s[7] & \"c\"\nPRINTLN ERRVAL, \" \", t\nRESETERROR\n", "15   c \n", ""},
        {"A[2, 2] : 1\nHIDEERROR\nr = A[3, *]\nPRINTLN ERRVAL\nRESETERROR\n", "15 \n", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Played run = play(c.program);
        const std::string end = c.outEnd;
        EXPECT_TRUE(run.out.size() >= end.size() && run.out.compare(run.out.size() - end.size(), end.size(), end) == 0)
            << run.out;
        std::string pane;
        for (size_t at = 0, next; at < run.err.size(); at = next + 1) {
            next = run.err.find('\n', at);
            std::string line = run.err.substr(at, next - at + 1);
            if (line.find("Notice") == std::string::npos) pane += line;
        }
        EXPECT_EQ(pane, c.pane);
        EXPECT_EQ(run.status, *c.pane ? playerRunError : playerDone);
    }
}

TEST(ControlPrograms, RunErrorsNameTheLineOfTheFailingStatement) {
    const struct {
        const char* program;
        const char* out;
        const char* pane;
    } cases[] = {
        {"FUNCTION f(a)\n+{b = a * 2\n+}RETURN b / c\nx = 1\nPRINTLN f(x)\n", "",
         "Main - Warning (line 3): It looks like 'c' is used before it is defined\n"
         "Main - Execution Error (line 3): Undefined variable (c)\n"},
        {"x = 1\nFOR i = 1 TO 3\n+{PRINT i\n+|IF i = 2 THEN x = z + 1\n+}x += 1\nPRINTLN x\n", "1 2 ",
         "Main - Warning (line 4): It looks like 'z' is used before it is defined\n"
         "Main - Execution Error (line 4): Undefined variable (z)\n"},
        // A jump lands on the label's line, forward and back.
        {"x = 1\nGOTO 10\nPRINTLN 5\n10: PRINTLN x + q\n", "",
         "Main - Warning (line 4): It looks like 'q' is used before it is defined\n"
         "Main - Execution Error (line 4): Undefined variable (q)\n"},
        {"k = 0\nGOTO 20\n10: PRINTLN k + q\n20: k += 1\nGOTO 10\n", "",
         "Main - Warning (line 3): It looks like 'q' is used before it is defined\n"
         "Main - Execution Error (line 3): Undefined variable (q)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Played run = play(c.program);
        EXPECT_EQ(run.status, playerRunError);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.pane);
    }
}

// Reading an element of a variable that never had a value is error 26 naming it, as reading the
// variable itself is, in the main program and in a function that cannot see the caller's array.
TEST(ControlPrograms, AnElementOfAVariableWithoutAValueIsUndefined) {
    const struct {
        const char* program;
        const char* out;
        const char* error;
    } cases[] = {
        {"y = ne[2]\nPRINTLN y\n", "", "Main - Execution Error (line 1): Undefined variable (ne)\n"},
        {"y = ne\nPRINTLN y\n", "", "Main - Execution Error (line 1): Undefined variable (ne)\n"},
        {"PRINTLN 1 + m[1, 2]\n", "", "Main - Execution Error (line 1): Undefined variable (m)\n"},
        {"FUNCTION bad(x) = v[10] * x\nv = 1, 2\nPRINTLN bad(2)\n", "",
         "Main - Execution Error (line 1): Undefined variable (v)\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        Played run = play(c.program);
        EXPECT_EQ(run.out, c.out);
        // The compiler's warnings and notices come first; the error is the last line.
        ASSERT_GE(run.err.size(), std::strlen(c.error)) << run.err;
        EXPECT_EQ(run.err.substr(run.err.size() - std::strlen(c.error)), c.error);
        EXPECT_EQ(run.status, playerRunError);
    }
}
