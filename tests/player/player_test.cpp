#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>

#include "player/playerRun.h"

namespace {

std::string slurp(FILE* f) {
    std::string s;
    std::rewind(f);
    int c;
    while ((c = std::fgetc(f)) != EOF) s.push_back(char(c));
    return s;
}

struct PlayerRun {
    int status = -1;
    std::string out, err;
};

PlayerRun play(const std::string& text, bool dump = false, const char* name = "program.txt") {
    std::string path = std::string(::testing::TempDir()) + std::to_string(getpid()) + "_" + name;
    if (FILE* f = std::fopen(path.c_str(), "wb")) {
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
    }
    cPlayerOptions o;
    o.file = path;
    o.dumpCode = dump;
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    PlayerRun r;
    r.status = runPlayer(o, out, err);
    r.out = slurp(out);
    r.err = slurp(err);
    std::fclose(out);
    std::fclose(err);
    std::remove(path.c_str());
    return r;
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
        cPlayerOptions o;
        std::string error;
        EXPECT_EQ(parsePlayerArguments(int(c.argv.size()), c.argv.data(), &o, &error), c.ok) << c.argv.back();
        if (!c.ok) {
            EXPECT_FALSE(error.empty());
            continue;
        }
        EXPECT_EQ(o.file, c.file);
        EXPECT_EQ(o.input, c.input);
        EXPECT_EQ(o.dumpCode, c.dump);
    }
}

TEST(Player, CompileErrorsGoToStandardErrorWithStatusOne) {
    PlayerRun r = play("x = 1\ny = )\n");
    EXPECT_EQ(r.status, playerCompileErrors);
    EXPECT_EQ(r.err, "Main - Error (line 2): Unexpected ')'\n");
    EXPECT_EQ(r.out, "");
}

TEST(Player, UnreadableFiles) {
    cPlayerOptions o;
    o.file = "/nonexistent/folder/program.txt";
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    EXPECT_EQ(runPlayer(o, out, err), playerCannotRead);
    EXPECT_EQ(slurp(err), "Cannot read \"/nonexistent/folder/program.txt\"\n");
    std::fclose(out);
    std::fclose(err);
    EXPECT_EQ(play("x = 1\n", false, "program.cav").status, playerCannotRead);
}

TEST(Player, CleanProgramRunsAndDumps) {
    PlayerRun run = play("` a comment\r\n\r\n");
    EXPECT_EQ(run.status, playerDone) << run.err;
    EXPECT_EQ(run.err, "");
    PlayerRun dump = play("RANDOMIZE 5\n", true);
    EXPECT_EQ(dump.status, playerDone);
    EXPECT_EQ(dump.out, "function 0 Main\n4 0\n12 0\n193 0\n0 0\n");
}

#include "interp/cExModule.h"
#include "interp/opcodes.h"
#include "interp/testkit/assembler.h"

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
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    EXPECT_EQ(runCompiledModule(*m, o, out, err), playerRunError);
    EXPECT_EQ(slurp(out), "");
    std::string e = slurp(err);
    EXPECT_EQ(e.rfind("Main - Execution Error (line 4): ", 0), 0u) << e;
    EXPECT_EQ(e.back(), '\n');
    std::fclose(out);
    std::fclose(err);
}
