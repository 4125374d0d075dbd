// Programs that use a library through cavrun: the declarations compile, the module links with the
// library (found by absolute path or in the program's folder) and runs; link failures give the
// pane's lines and stop the program before it runs.
#include <cstdio>
#include <string>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "player/playHarness.h"

using namespace playerTest;

namespace {

const std::string libraryDir = CAV_TESTLIB_DIR;
const std::string library = "DLL \"" + libraryDir + "/cavtestlib.so\"\n";

void copyFile(const std::string& from, const std::string& to) {
    FILE* in = std::fopen(from.c_str(), "rb");
    FILE* out = std::fopen(to.c_str(), "wb");
    ASSERT_TRUE(in && out);
    char buffer[8192];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;) std::fwrite(buffer, 1, n, out);
    std::fclose(in);
    std::fclose(out);
}

}  // namespace

TEST(LibraryPrograms, DeclaredFunctionsAndVariablesRun) {
    const DraftCase cases[] = {
        {library + "DFUNC INT addInts(INT a, INT b)\nPRINTLN addInts(2, 3)\n", "5 \n"},
        {library + "DFUNC INT plus(INT a, INT b) : addInts\nPRINTLN plus(40, 2)\n", "42 \n"},
        {library + "SDFUNC addToLong(INT &p, INT k)\nn = 1\naddToLong(n, 4)\nPRINTLN n\n", "5 \n"},
        {library + "DVAR dvDouble(DOUBLE)\nDVAR DOUBLE rd() : dvDouble\ndvDouble(0.75)\nPRINTLN rd()\n", "0.75 \n"},
        // Declared after its first call, the function is the same one; its result is Complex.
        {"PRINTLN passComplex(2.5+1i)\n" + library + "DFUNC COMPLEX passComplex(COMPLEX z)\n", "5+3i \n"},
        // A declaration takes effect wherever it stands, also in a block that does not run.
        {library + "x = 0\nIF x = 1\n+{DFUNC INT addInts(INT a, INT b)\n+}BEEP\nPRINTLN addInts(1, 2)\n", "3 \n"},
        // Arrays and texts are passed in place and come back.
        {library + "DFUNC writeLongs(INT a[], INT n)\na = 1, 2, 3\nwriteLongs(a, 3)\nPRINTLN a\n", "11 21 31 \n"},
        {library + "DFUNC upcase(CHAR s[])\ns = \"abc\"\nupcase(s)\nPRINTLN s\n", "ABC \n"},
        {library + "DFUNC DOUBLE sumRows(DOUBLE m[][], INT r, INT c)\nM =\n+{1, 2\n+}3, 4\nPRINTLN sumRows(M, 2, 2)\n", "17 \n"},
        {library + "DFUNC INT textLengths(CHAR s[][], INT n)\nt = \"ab\", \"cde\"\nPRINTLN textLengths(t, 2)\n", "5 \n"},
        {library + "DFUNC UINT passULong(ULONG a)\nPRINTLN passULong(3e9)\n", "3e+09 \n"},
        // A program function called back by the library.
        {library + "DFUNC DOUBLE applyTwice(DOUBLE FUNCTION(DOUBLE), DOUBLE x)\nFUNCTION sq(x) = x * x\n"
                   "PRINTLN applyTwice(@sq, 3)\n",
         "81 \n"},
        // A structure: its fields travel packed and come back, a sized array with "~" does not.
        {library + "DFUNC DOUBLE useRecord({CHAR c, DOUBLE d, INT a[3], INT &p, CHAR name[8]})\n"
                   "c = 1\nd = 2\na = 3, 4, 5\np = 6\nnm = \"xy\"\nPRINTLN useRecord({c, d, a, p, nm})\nPRINTLN c, d, a, p\n"
                   "DFUNC DOUBLE useKept({CHAR c, DOUBLE d, INT a[3]~, INT &p, CHAR name[8]~}) : useRecord\n"
                   "a = 3, 4, 5\nx = useKept({c, d, a, p, nm})\nPRINTLN a, x\n",
         "21 \n-1 0.5 3 77 5 5 \n3 4 5 16.5 \n"},
    };
    expectDrafts(cases);
}

TEST(LibraryPrograms, RelativeNamesAreFoundInTheProgramsFolder) {
    std::string folder = std::string(::testing::TempDir()) + "dllcomp_" + std::to_string(getpid());
    ASSERT_EQ(::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST, true);
    copyFile(libraryDir + "/cavtestlib.so", folder + "/cavtestlib.so");
    const std::string program = folder + "/program.txt";
    // The second name differs in case only: the one such file of the folder is taken.
    for (const char* name : {"cavtestlib.so", "CavTestLib.so"}) {
        SCOPED_TRACE(name);
        const std::string text = std::string("DLL \"") + name + "\"\nDFUNC INT addInts(INT a, INT b)\nPRINTLN addInts(1, 1)\n";
        expectDraft(playAt(program, text), "2 \n");
    }
    std::remove((folder + "/cavtestlib.so").c_str());
    ::rmdir(folder.c_str());
}

TEST(LibraryPrograms, LinkErrorsStopTheProgramBeforeItRuns) {
    const PaneCase cases[] = {
        {"DLL \"nosuch.so\"\nDFUNC f()\nDVAR INT v()\nPRINTLN 1\n", "Main - Link Error: Cannot open DLL: \"nosuch.so\"\n"},
        {library + "DFUNC INT missing(INT)\nPRINTLN 1\n", "Main - Link Error: Unresolved DLL function \"missing\"\n"},
        {library + "DFUNC INT f(INT) : nothere\nPRINTLN 1\n", "Main - Link Error: Unresolved DLL function \"nothere\"\n"},
        // A library variable must be data: a function's name does not do.
        {library + "DVAR DOUBLE addInts()\nDVAR INT noVar()\nPRINTLN 1\n",
         "Main - Link Error: Unresolved DLL variable \"addInts\"\nMain - Link Error: Unresolved DLL variable \"noVar\"\n"},
        // A writer declared wider than the library's one-byte object would write past it.
        {library + "DVAR dvByte(DOUBLE)\ndvByte(1.5)\nPRINTLN 1\n",
         "Main - Link Error: Unresolved DLL variable \"dvByte\"\n"},
        // A program run alone has no modules: a function it calls but never defines is unresolved.
        {"x = f(1)\nPRINTLN x\n", "Main - Link Error: Unresolved function \"f(1)\"\n"},
        {"x = lib.g(1, 2)\nPRINTLN x\n", "Main - Link Error: Unresolved function \"lib.g(1,2)\"\n"},
        // Every failure is listed; the functions of a library that did not open get no line.
        {"DLL \"nosuch.so\"\nDFUNC f()\n" + library + "DFUNC g()\nDFUNC INT addInts(INT a, INT b)\nPRINTLN 1\n",
         "Main - Link Error: Cannot open DLL: \"nosuch.so\"\nMain - Link Error: Unresolved DLL function \"g\"\n"},
    };
    expectPanes(playerCompileErrors, cases);
}

TEST(LibraryPrograms, DeclarationErrorsAreCompileErrors) {
    expectPane(play("DFUNC INT addInts(INT a, INT b)\nPRINTLN addInts(1, 2)\n"), playerCompileErrors,
               "Main - Error (line 1): Declaration of DLL function must be preceded by a 'dll' statement\n");
}

TEST(LibraryPrograms, CallsAreCheckedAgainstTheDeclaration) {
    const std::string head = "DLL \"lib.so\"\nDFUNC DOUBLE applyTwice(DOUBLE FUNCTION(DOUBLE), DOUBLE x)\n";
    const PaneCase cases[] = {
        {head + "PRINTLN applyTwice(\"s\", 3)\n",
         "Main - Error (line 3): Type mismatch in a call to DLL function 'applyTwice': argument 1 (String)\n"},
        {head + "PRINTLN applyTwice(2)\n", "Main - Error (line 3): Inconsistent number of arguments - calling 'applyTwice'\n"},
        {head + "FUNCTION f(a, b) = a * b\nPRINTLN applyTwice(@f, 3)\n",
         "Main - Error (line 4): Wrong number of parameters - function 'f' has 2 paramaters\n"},
        {head + "FUNCTION f(a) = \"s\" & a\nPRINTLN applyTwice(@f, 3)\n",
         "Main - Error (line 4): Type mismatch referring to function 'f': return value (String)\n"},
    };
    expectPanes(playerCompileErrors, cases);
}

// A callback array bound too large for any array is refused before anything is read or allocated.
TEST(LibraryPrograms, CallbackBoundBeyondAnyArrayIsRefused) {
    const std::string head = library + "DFUNC DOUBLE callWithArray(DOUBLE FUNCTION(INT n, DOUBLE a[";
    const std::string tail = "]), INT n)\nFUNCTION s(n, a) = SUM(a) + 0 * n\nPRINTLN callWithArray(@s, 3)\n";
    Played fits = play(head + "3" + tail);
    EXPECT_EQ(fits.out, "6 \n");
    Played huge = play(head + "4000000000" + tail);
    EXPECT_EQ(huge.out, "");
    EXPECT_NE(huge.err.find("Execution Error (line 4): Length mismatch"), std::string::npos) << huge.err;
}
