// Whole programs that declare and call the test library, compiled, linked and run as cavrun
// does, with their exact Draft text and pane lines.
#include <gtest/gtest.h>

#include <string>

#include "player/playHarness.h"

namespace {
using namespace playerTest;

const std::string library = std::string("DLL \"") + CAV_TESTLIB_DIR + "/cavtestlib.so\"\n";

struct Case {
    std::string program;
    const char* draft;
    const char* pane;
};

void expectRuns(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        Played r = play(library + c.program);
        EXPECT_EQ(r.out, c.draft);
        EXPECT_EQ(r.err, c.pane);
    }
}

TEST(LibraryPrograms, ArgumentsAndResultsOfEveryCType) {
    expectRuns({
        {"DFUNC CHAR passChar(CHAR c)\nDFUNC UNSIGNED CHAR passUChar(UNSIGNED CHAR c)\n"
         "PRINTLN passChar(2.9), \" \", passChar(-2.9), \" \", passChar(200), \" \", passUChar(-1)\n",
         "2   -2   -56   255 \n", ""},
        {"DFUNC SHORT passShort(SHORT s)\nDFUNC USHORT passUShort(USHORT s)\n"
         "PRINTLN passShort(70000.9), \" \", passUShort(-1) = 65535\n", "4464   T \n", ""},
        {"DFUNC ULONG passULong(ULONG u)\nDFUNC LONG passLong(LONG l)\n"
         "PRINTLN passULong(3000000000) = 3000000000, \" \", passULong(-1) = 4294967295, \" \", passLong(-7.9)\n",
         "T   T   -7 \n", ""},
        {"DFUNC FLOAT passFloat(FLOAT f)\nDFUNC DOUBLE passDouble(DOUBLE d)\n"
         "PRINTLN passFloat(0.1) = 0.1, \" \", passDouble(0.1) = 0.1\n", "F   T \n", ""},
        {"DFUNC DOUBLE mixed(CHAR c, DOUBLE d, LONG l, FLOAT f, USHORT u, COMPLEX z)\n"
         "PRINTLN mixed(3, 2.5, -40, 5, 0, 1+2i) - 3002460.5\n", "1.201e-07 \n", ""},
        {"DFUNC INT noArguments()\nDFUNC touch()\nDFUNC INT wasTouched()\ntouch()\n"
         "PRINTLN noArguments(), \" \", wasTouched()\n", "42   1 \n", ""},
    });
}

TEST(LibraryPrograms, ArraysAndTextsComeBackWithWhatTheLibraryWrote) {
    expectRuns({
        {"DFUNC writeLongs(LONG a[], INT n)\nv = 1 TO 3\nwriteLongs(v, 3)\nPRINTLN v\n", "11 21 31 \n", ""},
        {"DFUNC DOUBLE sumDoubles(DOUBLE a[], INT n)\nv = 1 TO 4\nPRINTLN sumDoubles(v, 4)\n", "10 \n", ""},
        {"DFUNC setUShort(USHORT &p)\nDFUNC setChar(CHAR &p)\nn = 0\nm = 0\nsetUShort(n)\nsetChar(m)\n"
         "PRINTLN n = 65535, \" \", m\n", "T   -128 \n", ""},
        {"DFUNC upcase(CHAR s[])\nDFUNC cutAt3(CHAR s[])\ns = \"abc\"\nt = \"abcdef\"\nupcase(s)\ncutAt3(t)\n"
         "PRINTLN s, \" \", t = \"abc\"\n", "ABC   T \n", ""},
        // A literal text is passed as a private copy.
        {"DFUNC upcase(CHAR s[])\nupcase(\"xyz\")\nPRINTLN \"done\"\n", "done \n", ""},
    });
}

TEST(LibraryPrograms, StructuresArePackedAndTheirMembersComeBack) {
    expectRuns({
        {"DFUNC DOUBLE useRecord({CHAR c, DOUBLE d, LONG a[3], LONG &p, CHAR name[8]})\nc = 2\nd = 0.25\n"
         "a = 1 TO 3\np = 10\nnm = \"xy\"\nPRINTLN useRecord({c, d, a, p, nm})\n"
         "PRINTLN c, \" \", d, \" \", a, \" \", p, \" \", nm\n",
         "18.25 \n-1   0.5   1 77 3   5   ABCDEFG \n", ""},
        // A member of the wrong length stops the call before the library runs; nothing changes.
        {"DFUNC DOUBLE useRecord({CHAR c, DOUBLE d, LONG a[3], LONG &p, CHAR name[8]})\nc = 2\nd = 0.25\n"
         "a = 1 TO 4\np = 10.5\nnm = \"xy\"\nHIDEERROR\nx = useRecord({c, d, a, p, nm})\n"
         "PRINTLN ERRVAL, \" \", c, \" \", a, \" \", p, \" \", nm, \" \", x\n",
         "18   2   1 2 3 4   10.5   xy   0 \n", "Main - Execution Error (line 9): Length mismatch (a)\n"},
    });
}

TEST(LibraryPrograms, LibraryVariablesReadAndWrittenByTheirCType) {
    expectRuns({
        {"DVAR ULONG rd() : dvULong\nDVAR wr(ULONG) : dvULong\nPRINTLN rd() = 4294967295\nwr(-1)\n"
         "PRINTLN rd() = 4294967295\nwr(4294967296)\nPRINTLN rd()\n", "T \nT \n0 \n", ""},
        {"DVAR UCHAR rd() : dvUChar\nDVAR wr(UCHAR) : dvUChar\nwr(300)\nPRINTLN rd()\n", "44 \n", ""},
        {"DVAR LONG rd() : dvLong\nDVAR wr(LONG) : dvLong\nwr(2.9)\nPRINTLN rd()\n", "2 \n", ""},
        {"DVAR COMPLEX rd() : dvComplex\nDVAR wr(COMPLEX) : dvComplex\nwr(1+2i)\nPRINTLN rd()\n", "1+2i \n", ""},
    });
}

TEST(LibraryPrograms, FailuresStopTheRunWithTheirTextAndChangeNothing) {
    expectRuns({
        // The library's own error, through the error routine.
        {"DFUNC INT reportError(INT code)\nx = reportError(40)\nPRINTLN x\n", "",
         "Main - Execution Error (line 3): library failure\n"},
        // A literal given by reference.
        {"DFUNC addToLong(INT &p, INT k)\naddToLong(5, 1)\n", "", "Main - Execution Error (line 3): Type error (5)\n"},
        // A refused argument: one vector for a SHORT array and, before it, a FLOAT array. The
        // SHORT one is prepared first; the FLOAT one refuses it, and the vector keeps its values.
        {"DFUNC DOUBLE sumDoubles(INT n, FLOAT a[], SHORT b[])\nv = 1 TO 3\nv = v / 7\nu = v\nHIDEERROR\n"
         "x = sumDoubles(3, v, v)\nPRINTLN ERRVAL, \" \", v = u, \" \", x\n",
         "25   T T T   0 \n", "Main - Execution Error (line 7): Type error (v)\n"},
    });
}

TEST(LibraryPrograms, CallbacksRunProgramFunctionsAndTheirResultsReachTheLibrary) {
    expectRuns({
        {"DFUNC DOUBLE applyTwice(DOUBLE FUNCTION f(DOUBLE x), DOUBLE x)\nFUNCTION sq(x)\n+!RETURN x * x\n"
         "PRINTLN applyTwice(@sq, 3)\n", "81 \n", ""},
        {"DFUNC INT callWithRef(INT FUNCTION f(INT &p, DOUBLE d), INT &out)\nFUNCTION g(p, d)\n+{p = 100\n"
         "+}RETURN d * 10\nr = 0\nPRINTLN callWithRef(@g, r), \" \", r\n", "5   100 \n", ""},
        // An array whose length the library passes, filled by the program function.
        {"DFUNC INT callToFill(VOID FUNCTION fill(INT n, INT v[#1]))\nFUNCTION fill(n, v)\n+{v = 1 TO n\n"
         "+}RETURN\nPRINTLN callToFill(@fill)\n", "41 \n", ""},
        // A text of unknown room goes back into at most the bytes it came in ("hello" and its
        // NUL): 6 characters, and the library's byte beyond them survives.
        {"DFUNC INT callWithText(INT FUNCTION f(CHAR s[#1]))\nFUNCTION f(s)\n+{s = \"HI there, world\"\n"
         "+}RETURN 7\nPRINTLN callWithText(@f)\n", "617 \n", ""},
        // Rows of texts go back row by row into at most the bytes each came in.
        {"DFUNC INT callWithTexts(INT FUNCTION f(INT n, CHAR s[#1][#1]))\nFUNCTION f(n, s)\n"
         "+{s = \"123456\", \"x\"\n+}RETURN n\nPRINTLN callWithTexts(@f)\n", "3112 \n", ""},
        // An error inside the called-back function ends the run with its own message and line.
        {"DFUNC DOUBLE applyTwice(DOUBLE FUNCTION f(DOUBLE x), DOUBLE x)\nFUNCTION bad(x)\n+{v = 1 TO 3\n"
         "+}RETURN v[x]\nPRINTLN applyTwice(@bad, 7)\nPRINTLN \"after\"\n",
         "", "Main - Execution Error (line 5): Index out of range (x)\n"},
    });
}

}  // namespace
