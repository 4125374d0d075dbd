// Programs that read the program's input file (cavrun --input): READ, READTAB, READLN, POS and EOF
// of INPUT, through the player's library and through the built cavrun as a process.
#include <sys/wait.h>

#include "player/playHarness.h"

using namespace playerTest;

TEST(InputPrograms, ReadTheInputFile) {
    const struct {
        const char* program;
        const char* input;
        const char* draft;
    } cases[] = {
        // Numbers are read one after the other; READLN INPUT alone skips to the next line.
        {"a = 0; b = 0; s = \"\"\nREAD INPUT a, b\nREADLN INPUT\nREADLN INPUT s\nPRINTLN a + b, s\nPRINTLN EOF(INPUT)\n", "1 2 extra\nhello world\n",
         "3 hello world \nT \n"},
        {"a = 0; b = 0; c = 0\nREAD INPUT a, b, c\nPRINTLN a, b, c\n", "1\n\n  2.5\n-3e2 rest\n", "1 2.5 -300 \n"},
        // Digits inside words are passed over; a sign or point counts only right before a digit.
        {"OUTPREC 6\nv[8] : 0\na = 0; b = 0\nREAD INPUT v\nPRINTLN v\nREAD INPUT a, b\nPRINTLN a, b\n",
         "x1 = 5 a_1 2 e5 3\n1e5 -.5 - 5 +7\n3.5.2\n", "5 1 2 3 100000 0.5 5 7 \n3.5 0.2 \n"},
        // One row per line, element j of every variable in turn.
        {"x = 0, 0, 0\ny = 0, 0, 0\nREADTAB INPUT x, y\nPRINTLN x\nPRINTLN y\n", "1 10\n2 20\n3 30\n",
         "1 2 3 \n10 20 30 \n"},
        // A matrix takes its row j from line j; running out of lines ends the table without an error.
        {"M[2, 3] : 0\nv = 0, 0\nREADTAB INPUT v, M\nPRINTLN v\nPRINT M\n", "9 1 2 3\n8 4 5 6\n", "9 8 \n1 2 3 \r4 5 6 \r"},
        {"v = 0, 0, 0\nREADTAB INPUT v\nPRINTLN v\n", "1\n2\n", "1 2 0 \n"},
        {"s = \"\"; t = \"\"\nREADLN INPUT s\nREADLN INPUT t\nPRINTLN s & \"|\" & t, EOF(INPUT)\n", "first line\n  second  \n",
         "first line|  second   T \n"},
        {"a = 0; b = 0\nPOS INPUT 2, 1\nREAD INPUT a\nPRINTLN a, EOF(INPUT)\nREAD INPUT b\nPRINTLN b, EOF(INPUT)\n", "5\n6 7\n",
         "6 F \n7 T \n"},
        {"n = 0\ns = 0\nv = 0\nWHILE NOT EOF(INPUT)\n+{READ INPUT v\n+|s += v\n+}n += 1\nPRINTLN n, s\n", "1 2\n3\n4 5\n", "5 15 \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.program);
        const std::string input = c.input;
        expectDraft(play(c.program, &input), c.draft);
    }
}

TEST(InputPrograms, RunningOutOfInputOrHavingNone) {
    std::string input = "1 2\n";
    // A READ target that the text has not given a value yet draws a warning; INPUT defines its own.
    Played short_ = play("READ INPUT a, b, c\nPRINTLN a\n", &input);
    EXPECT_EQ(short_.status, playerRunError);
    EXPECT_EQ(short_.out, "");
    EXPECT_EQ(short_.err,
              "Main - Warning (line 1): It looks like 'a' is used before it is defined\n"
              "Main - Warning (line 1): It looks like 'b' is used before it is defined\n"
              "Main - Warning (line 1): It looks like 'c' is used before it is defined\n"
              "Main - Execution Error (line 1): File Read error (c)\n");
    Played pastEnd = play("s = \"\"; t = \"\"\nREADLN INPUT s\nPRINTLN s\nREADLN INPUT t\n", &input);
    EXPECT_EQ(pastEnd.status, playerRunError);
    EXPECT_EQ(pastEnd.out, "1 2 \n");
    EXPECT_EQ(pastEnd.err, "Main - Execution Error (line 4): File Read error (t)\n");
    Played none = play("a = 0\nREAD INPUT a\nPRINTLN a\n");
    EXPECT_EQ(none.status, playerRunError);
    EXPECT_EQ(none.err, "Main - Execution Error (line 2): File Open error (Input)\n");
}

namespace {

struct Process {
    int status = -1;
    std::string out, err;
};

// Runs the built cavrun with `arguments` (already quoted), standard input from `stdinPath`.
Process runCavrun(const std::string& arguments, const std::string& stdinPath = "/dev/null") {
    std::string errPath = tempPath("cavrun_err_");
    std::string command =
        std::string("'") + CAVRUN_PATH + "' " + arguments + " <'" + stdinPath + "' 2>'" + errPath + "'";
    Process p;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return p;
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) p.out.append(buffer, n);
    int raw = pclose(pipe);
    p.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    if (FILE* f = std::fopen(errPath.c_str(), "rb")) {
        p.err = slurp(f);
        std::fclose(f);
    }
    std::remove(errPath.c_str());
    return p;
}

}  // namespace

TEST(InputPrograms, CavrunAsAProcess) {
    std::string program = tempPath("program_");
    std::string input = tempPath("input_");
    writeFile(program, editorText("a = 0; s = \"\"\nREAD INPUT a\nREADLN INPUT\nREADLN INPUT s\nFOR i = 1 TO a\n+{PRINT s\n+}PRINT i\n"
                                  "PRINTLN\nPRINTPG \"end\"\n"));
    writeFile(input, "3\r\nab\r\n");
    Process done = runCavrun("--input '" + input + "' '" + program + "'");
    EXPECT_EQ(done.status, 0) << done.err;
    EXPECT_EQ(done.out, "ab 1 ab 2 ab 3 \nend \n\f");
    EXPECT_EQ(done.err, "");

    Process noInput = runCavrun("'" + program + "'");
    EXPECT_EQ(noInput.status, 2);
    EXPECT_EQ(noInput.out, "");
    EXPECT_EQ(noInput.err, "Main - Execution Error (line 2): File Open error (Input)\n");

    // A program text with CRLF line ends runs as with LF.
    writeFile(program, editorText("x = 1\r\nIF x = 1\r\n+{PRINT \"a\"\r\n+}PRINT \"b\"\r\nELSE PRINT \"c\"\r\nPRINTLN\r\n"));
    Process crlf = runCavrun("'" + program + "'");
    EXPECT_EQ(crlf.status, 0) << crlf.err;
    EXPECT_EQ(crlf.out, "a b \n");

    // The input dialog takes a line of standard input; with none left it is cancelled. A vector
    // takes the numbers of the answer and 0 for the missing ones; a matrix is refused.
    const struct {
        const char* program;
        const char* answers;
        const char* draft;
        const char* pane;
    } dialogs[] = {
        {"INPUT x\ns = \"\"\nINPUT \"Name\" s\nPRINTLN x * 2, s\nINPUT y\n", "21\nab c\n", "42 ab c \n",
         "Main - (line 5): User Break\n"},
        {"v = 0, 0, 0\nINPUT v\nPRINTLN v\nM[2, 2] : 0\nINPUT M\n", "4 5\n1\n", "4 5 0 \n",
         "Main - Execution Error (line 5): Dimension error (M)\n"},
    };
    for (const auto& c : dialogs) {
        SCOPED_TRACE(c.program);
        writeFile(program, c.program);
        writeFile(input, c.answers);
        Process p = runCavrun("'" + program + "'", input);
        EXPECT_EQ(p.status, 2);
        EXPECT_EQ(p.out, c.draft);
        EXPECT_EQ(p.err, c.pane);
    }

    writeFile(program, "x = (\n");
    Process bad = runCavrun("'" + program + "'");
    EXPECT_EQ(bad.status, 1);
    EXPECT_EQ(bad.out, "");

    Process missing = runCavrun("--input '" + input + ".none' '" + program + "'");
    EXPECT_EQ(missing.status, 3);

    // The usage is asked for: on standard output, and no error.
    Process help = runCavrun("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, "Usage: cavrun [--input FILE] [--dump-code] FILE\n"
                        "Without --input, a program file (.cav) reads the input file it names, found beside it.\n");
    EXPECT_EQ(help.err, "");
    std::remove(program.c_str());
    std::remove(input.c_str());
}
