/*
 * Tests the command-line player from its arguments through to the output of a run. Most tests
 * write a program to the temporary folder or name a path, run it through the harness, and compare
 * the returned status, standard output and error text exactly. The options structure carries the
 * program path, the input path and the dump switch into each run. The last test skips compilation
 * and runs an assembled module, so a run-time error is checked without the compiler.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "player/playHarness.h"

using playerTest::Played;

namespace {

// The text as it stands (no block markers), from a file named `name`.
Played playText(const std::string& text, bool dump = false, const char* name = "program.txt") {
    cPlayerOptions o;
    o.dumpCode = dump;
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's program.
    return playerTest::playAt(std::string(::testing::TempDir()) + std::to_string(getpid()) + "_" + name, text, o);
}

}  // namespace

TEST(Player, Arguments) {
    const struct {
        std::vector<const char*> argv;
        bool ok;
        const char* file;
        const char* input;
        bool dump;
    } cases[] = {
        {{"cavrun", "p.txt"}, true, "p.txt", "", false},
        {{"cavrun", "--input", "in.txt", "--dump-code", "p.txt"}, true, "p.txt", "in.txt", true},
        {{"cavrun"}, false, "", "", false},
        {{"cavrun", "p.txt", "--input"}, false, "p.txt", "", false},
        {{"cavrun", "--verbose", "p.txt"}, false, "", "", false},
        {{"cavrun", "a.txt", "b.txt"}, false, "a.txt", "", false},
    };
    for (const auto& c : cases) {
        // Fresh options for each row, so a value parsed for one command line cannot satisfy the
        // next.
        cPlayerOptions o;
        std::string error;
        EXPECT_EQ(parsePlayerArguments(int(c.argv.size()), c.argv.data(), &o, &error), c.ok) << c.argv.back();
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            // A refused command line only has to give a message; the file, input and dump columns
            // of its row are not compared.
            continue;
        }
        EXPECT_EQ(o.file, c.file);
        EXPECT_EQ(o.input, c.input);
        EXPECT_EQ(o.dumpCode, c.dump);
    }
}

TEST(Player, CompileErrorsGoToStandardErrorWithStatusOne) {
    Played r = playText("x = 1\ny = )\n");
    EXPECT_EQ(r.status, playerCompileErrors);
    EXPECT_EQ(r.err, "Main - Error (line 2): Unexpected ')'\n");
    EXPECT_EQ(r.out, "");
}

TEST(Player, UnreadableFiles) {
    cPlayerOptions o;
    o.file = "/nonexistent/folder/program.txt";
    const Played missing = playerTest::runWith(o);
    EXPECT_EQ(missing.status, playerCannotRead);
    EXPECT_EQ(missing.err, "Cannot read \"/nonexistent/folder/program.txt\"\n");
    // The text is a valid program, but under the .cav extension it is refused as unreadable.
    EXPECT_EQ(playText("x = 1\n", false, "program.cav").status, playerCannotRead);
    // Only regular files are read: a device never ends, a FIFO with no writer blocks, a
    // folder has no text.
    const std::string fifo = ::testing::TempDir() + "player_fifo_" + std::to_string(getpid());
    // Without the FIFO its pass in the loop would meet a missing path instead of a special file,
    // so the test stops here.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string program = ::testing::TempDir() + "player_program_" + std::to_string(getpid()) + ".txt";
    playerTest::writeFile(program, "x = 1\n");
    // Each path is tried first as the program, then as the input of a readable program, so the
    // second failure can only come from the input.
    for (const std::string& path : {std::string("/dev/zero"), fifo, std::string("/tmp")}) {
        o.file = path;
        const Played r = playerTest::runWith(o);
        EXPECT_EQ(r.status, playerCannotRead) << path;
        EXPECT_EQ(r.err, "Cannot read \"" + path + "\": not a regular file\n");
        o.file = program;
        o.input = path;
        EXPECT_EQ(playerTest::runWith(o).status, playerCannotRead) << path;
        // The options outlive the pass: a leftover input would give the next program run two
        // unreadable paths.
        o.input.clear();
    }
    std::remove(fifo.c_str());
    std::remove(program.c_str());
}

// A path that cannot be opened for a reason other than its absence says why, for every kind of
// file the player takes and for the input file.
TEST(Player, UnopenablePathsNameTheReason) {
    const std::string dir = ::testing::TempDir() + "player_paths_" + std::to_string(getpid()) + "/";
    ASSERT_EQ(mkdir(dir.c_str(), 0700), 0);
    const std::string program = dir + "program.txt";
    playerTest::writeFile(program, "x = 1\n");
    struct pathCase {
        std::string name, reason;
    };
    std::vector<pathCase> cases;
    for (const char* ext : {".txt", ".cav", ".cex"}) {
        const std::string loop = dir + "loop" + ext;
        // A link that points to itself can never be resolved, so opening it fails although the
        // name exists.
        ASSERT_EQ(symlink(loop.c_str(), loop.c_str()), 0);
        cases.push_back({loop, "too many levels of symbolic links"});
        // 300 characters exceed the usual limit of 255 bytes for one file name; nothing is created
        // under this name.
        cases.push_back({dir + std::string(300, 'n') + ext, "file name too long"});
    }
    for (const pathCase& c : cases) {
        SCOPED_TRACE(c.name.substr(dir.size(), 12));
        cPlayerOptions o;
        o.file = c.name;
        Played r = playerTest::runWith(o);
        EXPECT_EQ(r.status, playerCannotRead);
        EXPECT_EQ(r.err, "Cannot read \"" + c.name + "\": " + c.reason + "\n");
        o.file = program;
        o.input = c.name;
        r = playerTest::runWith(o);
        EXPECT_EQ(r.status, playerCannotRead);
        EXPECT_EQ(r.err, "Cannot read \"" + c.name + "\": " + c.reason + "\n");
    }
    // Removing a link deletes the link itself, and rmdir below needs the folder empty.
    for (const char* ext : {".txt", ".cav", ".cex"}) std::remove((dir + "loop" + ext).c_str());
    std::remove(program.c_str());
    rmdir(dir.c_str());
}

TEST(Player, CleanProgramRunsAndDumps) {
    Played run = playText("` a comment\r\n\r\n");
    EXPECT_EQ(run.status, playerDone) << run.err;
    EXPECT_EQ(run.err, "");
    Played dump = playText("RANDOMIZE 5\n", true);
    EXPECT_EQ(dump.status, playerDone);
    EXPECT_EQ(dump.out, "function 0 Main\n4 0\n12 0\n193 0\n0 0\n");
}

#include "interp/cExModule.h"
#include "interp/opcodes.h"
#include "support/assembler.h"

// Until the grammar actions compile statements, the run side is shown with assembled code.
TEST(Player, RunErrorsInThePaneFormWithStatusTwo) {
    cAssembler a;
    int one = a.constReal(1);
    int y = a.main().var("y");
    a.main().op(opLINE, 0).op(opLINE, 3).op(opPUSH_VAR, y).op(opPUSH_CONST, one).op(opADD).op(opDISCARD)
        .op(opEND);
    std::unique_ptr<cExModule> m(a.build());
    ASSERT_TRUE(m && m->ok);
    cPlayerOptions o;
    o.file = "/tmp/program.txt";
    const Played run = playerTest::captured([&](FILE* out, FILE* err) { return runCompiledModule(*m, o, out, err); });
    EXPECT_EQ(run.status, playerRunError);
    EXPECT_EQ(run.out, "");
    const std::string& e = run.err;
    // Finding the prefix at position 0 checks only how the message starts; its wording after the
    // line number is left open.
    EXPECT_EQ(e.rfind("Main - Execution Error (line 4): ", 0), 0u) << e;
    EXPECT_EQ(e.back(), '\n');
}
