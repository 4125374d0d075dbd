// What the compiler reports for whole programs through cavrun: the pane lines on standard error,
// a warning that lets the program run, and errors that stop it before it runs.
#include "player/playHarness.h"

using namespace playerTest;

TEST(CompileMessages, ErrorsStopTheProgramBeforeItRuns) {
    const PaneCase cases[] = {
        {"CONST a = 2\nCONST a = 3\nPRINTLN a\n", "Main - Error (line 2): Multiple declaration of constant 'a'\n"},
        {"FUNCTION f(a)\n+{IF a > 0 THEN RETURN \"s\"\n+}RETURN 1\nPRINTLN f(1)\n",
         "Main - Error (line 3): Different return types in function 'f'\n"},
        {"s = \"a\"\nFOR s = 1 TO 2 PRINT s\n", "Main - Error (line 2): String used where Numeric is expected (s)\n"},
        {"PRINTLN 1\nBREAK\n", "Main - Error (line 2): Unexpected 'break'\n"},
        {"OUTFORMAT Left\n", "Main - Error (line 1): Unexpected 'Left'\n"},
        // A variable named as a constant of the language: the name as written, and why.
        {"e = 3\nPRINTLN e\n", "Main - Error (line 1): Unexpected 'e' - the name of a built-in constant\n"},
        {"x = 1\nPi = x\n", "Main - Error (line 2): Unexpected 'Pi' - the name of a built-in constant\n"},
        {"FOR true = 1 TO 2 PRINT 1\n", "Main - Error (line 1): Unexpected 'true' - the name of a built-in constant\n"},
        // PRINT needs an item; MATRIX takes no list.
        {"PRINT\n", "Main - Error (line 1): Incomplete instruction\n"},
        {"MATRIX x = 1, 2\n", "Main - Error (line 1): Unexpected ','\n"},
        {"FUNCTION f(a)\n+{CONST c = 2\n+}RETURN a * c\nPRINTLN f(1)\n",
         "Main - Error (line 2): Constants cannot be declared inside a function\n"},
        // "<<" appends to a whole variable only: under a WHERE mask or to a part it is refused.
        {"w = 0, 0\nWHERE w = 0 w << 7\nPRINTLN w\n", "Main - Error (line 2): Unexpected '<<'\n"},
        {"w = 0, 0\nw[1] << 7\nPRINTLN w\n", "Main - Error (line 2): Unexpected '<<'\n"},
        {"w = 0, 0\nWHERE w = 0 w = 1 ELSE w << 1, 2\nPRINTLN w\n", "Main - Error (line 2): Unexpected '<<'\n"},
    };
    expectPanes(playerCompileErrors, cases);
}

TEST(CompileMessages, ReturnTypesThatFitOneAnotherWidenTheFunction) {
    expectDraft(play("FUNCTION f(a)\n+{IF a > 0 THEN RETURN 2\n+}RETURN 1 + 2i\nPRINTLN f(1), f(0)\n"), "2 1+2i \n");
}

TEST(CompileMessages, ForLoopDimensionsWarnOnlyForTwoDifferentArrays) {
    // A vector start with a matrix limit warns; the run then stops at the test of the limit.
    Played mixed = play("v = 1, 2\nM =\n+{1, 2\n+}3, 4\nFOR i = v TO M PRINT 1\n");
    EXPECT_EQ(mixed.status, playerRunError);
    EXPECT_EQ(mixed.err.rfind("Main - Warning (line 5): Dimension mismatch in for-loop\n", 0), 0u) << mixed.err;
    // A scalar start with a matrix limit draws no warning.
    Played scalar = play("M =\n+{1, 2\n+}3, 4\nFOR i = 1 TO M PRINT 1\n");
    EXPECT_EQ(scalar.err.find("Warning"), std::string::npos) << scalar.err;
    EXPECT_EQ(scalar.status, playerRunError);
}

TEST(CompileMessages, ADeclaredShapeThatTheValueDoesNotHave) {
    expectPane(play("MATRIX m = 5\nPRINTLN m\n"), playerRunError,
               "Main - Warning (line 1): Matrix must be 2-dimensional (0)\n"
               "Main - Execution Error (line 1): Dimension error (m)\n");
}

TEST(CompileMessages, DimensionWarningsComeBeforeTheRunErrorTheyForetell) {
    const PaneCase cases[] = {
        {"v = 1, 2\nr = v TO 5\nPRINTLN r\n",
         "Main - Warning (line 2): Expressions in Range definition cannot have dimensions\n"
         "Main - Execution Error (line 2): Dimension error (v)\n"},
        {"a = 0, 0, 0\na[2] = 1, 2\nPRINTLN a\n",
         "Main - Warning (line 2): Dimension mismatch (0 <> 1)\nMain - Execution Error (line 2): Dimension error\n"},
        {"M[2, 2] : 1\nv = 1, 2\nM += v\nPRINT M\n",
         "Main - Warning (line 3): Dimension mismatch in operation (1 <> 2)\n"
         "Main - Execution Error (line 3): Dimension error (v)\n"},
        {"x = 1\nPRINTLN x[1]\n",
         "Main - Warning (line 2): 'x' seems to be a scalar but is indexed\n"
         "Main - Execution Error (line 2): Dimension error (x)\n"},
    };
    expectPanes(playerRunError, cases);
}

// Labels travel in 16-bit operands: a function that needs more gets one message naming the limit.
TEST(CompileMessages, TooManyLabelsInOneFunctionIsOneMessage) {
    std::string program = "s = 0\n";
    // A one-line FOR takes three labels: the 10,923rd loop (line 10,924) finds none left.
    for (int i = 0; i < 11000; ++i) program += "FOR i = 1 TO 2 s += i\n";
    Played run = play(program);
    EXPECT_EQ(run.status, playerCompileErrors);
    EXPECT_EQ(run.out, "");
    const std::string message =
        "Error (line 10924): Too many labels in one function: loops, IF and CASE statements and labels may use at "
        "most 32768\n";
    ASSERT_NE(run.err.find(message), std::string::npos) << run.err.substr(0, 300);
    EXPECT_EQ(run.err.find("Compiler internal error"), std::string::npos);
    EXPECT_EQ(run.err.find("Error", run.err.find(message) + 10), std::string::npos);
}
