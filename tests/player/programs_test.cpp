// Whole programs through cavrun's compile and run: statements whose compiled code and the
// virtual machine must agree on every stack effect. Block lines are written "+{" (first line of
// a block) and "+}" (last line), as the program editor marks them.
#include "interp/cExecutor.h"
#include "player/playHarness.h"
#include "player/playerHost.h"

using namespace playerTest;

TEST(Programs, StatementsRunWithoutStackFaults) {
    const char* programs[] = {
        "CONST two = 2\nFUNCTION twice(a) = a * two\nx = 1\ny = twice(x) + 3\nx += y\n",
        "v = 1, 2, 3\nv << 4\nv << 5, 6\nw = v\n",
        "r = 1 TO 5\ns = 1 .. 9 BY 2\nt = 0 TO 1 LEN 5\nu = r\nu = s\nu = t\n",
        "B =\n+{1, 2\n+}3, 4\nx = 7\nB[1, 2] = x\nB[2, *] = 9\ny = B[2, 1]\nB[1, 1] += y\nC = B\n",
        "t = \"a\"\nt &= \"b\"\nu = t & \"c\"\n",
        "A[2, 3] : 0\nA[1, 1] = 5\nz = A[1, *]\n",
    };
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        Played run = play(program);
        EXPECT_EQ(run.status, playerDone) << run.err;
        EXPECT_EQ(run.err.find("Error"), std::string::npos) << run.err;
    }
}

TEST(Programs, ExpressionsComparisonsAndRecursionGiveExactDraftText) {
    struct Case {
        const char* program;
        const char* draft;
    } cases[] = {
        {"FUNCTION fact(n)\n+{IF n < 2 THEN RETURN 1\n+}RETURN n * fact(n - 1)\nPRINTLN fact(5)\n", "120 \n"},
        {"PRINTLN 2 + 3 * 4 ^ 2, \" \", -2 ^ 2, \" \", 7 MOD 3\n", "50   -4   1 \n"},
        {"PRINTLN 3!, \" \", (1 + 2i) * (3 - 1i)\n", "6   5+5i \n"},
        {"PRINTLN 1 < 2, \" \", \"ab\" & \"cd\", \" \", 2 = 3\n", "T   abcd   F \n"},
        {"r = 1 TO 5\nPRINTLN r * 2\n", "2 4 6 8 10 \n"},
        {"s = 0\nFOR i = 1 TO 10 s += i\nPRINTLN \"sum \", s\n", "sum  55 \n"},
        // Deeper than the recursion copies a function keeps idle, twice over.
        {"FUNCTION d(n)\n+{IF n = 0 THEN RETURN 0\n+}RETURN 1 + d(n - 1)\nPRINTLN d(100), \" \", d(150), \" \", d(3)\n",
         "100   150   3 \n"},
    };
    for (const Case& c : cases) {
        Played p = play(c.program);
        EXPECT_EQ(p.status, 0) << c.program << p.err;
        EXPECT_EQ(p.out, c.draft) << c.program;
    }
}

// A run-time error inside nested calls ends the run with every call's frame, copy and argument
// given back (the sanitizers of the test build see a leak or a freed argument).
TEST(Programs, ErrorInsideRecursiveCallsEndsCleanly) {
    const PaneCase cases[] = {
        {"FUNCTION fib(n)\n+{IF n < 2 THEN RETURN undefinedName\n+}RETURN fib(n - 1) + fib(n - 2)\nPRINTLN fib(2)\n",
         "Main - Warning (line 2): It looks like 'undefinedName' is used before it is defined\n"
         "Main - Execution Error (line 3): Undefined variable\n"},
        {"FUNCTION fib(n)\n+{IF n < 2 THEN RETURN undefinedName\n+}RETURN fib(n - 1) + fib(n - 2)\nPRINTLN fib(9)\n",
         "Main - Warning (line 2): It looks like 'undefinedName' is used before it is defined\n"
         "Main - Execution Error (line 3): Undefined variable\n"},
    };
    expectPanes(playerRunError, cases);
}

// A recursion copy used again for a later call starts as a new one: g(-1) runs on the copy that
// g(1) left, and its t is undefined, not 7.
TEST(Programs, ARecursiveCallStartsWithItsLocalsUndefined) {
    const PaneCase cases[] = {
        {"FUNCTION g(n)\n+{IF n = 2 THEN RETURN g(1) + g(-1)\n+|IF n = 1 THEN t = 7\n+|IF n = 1 THEN RETURN t\n"
         "+}RETURN t\nPRINTLN g(2)\n",
         "Main - Execution Error (line 2): Undefined variable\n"},
    };
    expectPanes(playerRunError, cases);
}

namespace {
// Runs a program text with the recursion bound lowered to `limit` copies.
Played runWithRecursionLimit(const std::string& program, int64_t limit) {
    return captured([&](FILE* out, FILE* err) {
        cStdoutDocument draft(out);
        cNullDocument report;
        cConsoleDialogs dialogs;
        cTextRunSetup setup;
        setup.draft = &draft;
        setup.report = &report;
        setup.dialogs = &dialogs;
        setup.context = &limit;
        setup.goOn = [](cExecutor& x, void* context) {
            x.recursionLimit = *static_cast<int64_t*>(context);
            return true;
        };
        return runProgramText(editorText(program), setup, err);
    });
}
}  // namespace

// An endless recursion stops with a stack error at the line of the call that would pass the
// bound, with every copy given back; a deep one below the bound runs.
TEST(Programs, RecursionIsBoundedPerRun) {
    const std::string endless = "FUNCTION f(n) = f(n + 1) + 1\nPRINTLN \"start\"\nPRINTLN f(1)\n";
    Played stopped = runWithRecursionLimit(endless, 1000);
    EXPECT_EQ(stopped.status, playerRunError);
    EXPECT_EQ(stopped.out, "start \n");
    EXPECT_EQ(stopped.err, "Main - Execution Error (line 1): Stack error\n");
    const std::string deep = "FUNCTION g(n)\n+{IF n = 0 THEN RETURN 0\n+}RETURN g(n - 1) + 1\nPRINTLN g(1000)\n";
    expectDraft(runWithRecursionLimit(deep, 1000), "1000 \n");
    EXPECT_EQ(runWithRecursionLimit(deep, 998).status, playerRunError);
}

// With the bounds a run starts with, an endless recursion stops by the memory its copies hold,
// long before their count bound (it once ran two million copies, 2.5 GB, before its error),
// while a recursion 100,000 deep of a small function still runs.
TEST(Programs, RunawayRecursionStopsByTheMemoryOfItsCopies) {
    const std::string endless = "FUNCTION f(n) = f(n + 1) + 1\nPRINTLN \"start\"\nPRINTLN f(1)\n";
    // Between its slices the run is given up (playerStopped) once it holds 200,000 copies.
    Played stopped = captured([&](FILE* out, FILE* err) {
        cStdoutDocument draft(out);
        cNullDocument report;
        cConsoleDialogs dialogs;
        cTextRunSetup setup;
        setup.draft = &draft;
        setup.report = &report;
        setup.dialogs = &dialogs;
        setup.goOn = [](cExecutor& x, void*) { return x.recursionCopies <= 200000; };
        return runProgramText(editorText(endless), setup, err);
    });
    EXPECT_EQ(stopped.status, playerRunError);
    EXPECT_EQ(stopped.err, "Main - Execution Error (line 1): Stack error\n");
    const std::string deep = "FUNCTION g(n)\n+{IF n = 0 THEN RETURN 0\n+}RETURN g(n - 1) + 1\nPRINTLN g(100000)\n";
    expectDraft(runWithRecursionLimit(deep, cExecutor::defaultRecursionLimit), "1e+05 \n");
}
