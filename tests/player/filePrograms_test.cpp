// Programs that write and read data files, run through cavrun in a folder of their own: exact
// Draft text, exact file bytes, and the run-time error each misuse reports.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "player/playHarness.h"

using namespace playerTest;

namespace {

class FilePrograms : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = std::string(::testing::TempDir()) + "filesXXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern + "/";
    }
    void TearDown() override {
        clearFolder(folder + "sub/");
        rmdir((folder + "sub").c_str());
        clearFolder(folder);
        rmdir(folder.c_str());
    }
    static void clearFolder(const std::string& folder) {
        if (DIR* d = opendir(folder.c_str())) {
            while (dirent* e = readdir(d)) {
                std::string n = e->d_name;
                if (n != "." && n != "..") {
                    chmod((folder + n).c_str(), 0644);
                    std::remove((folder + n).c_str());
                }
            }
            closedir(d);
        }
    }

    // The program runs from a file in the folder, so the folder is its run folder.
    Played run(const std::string& notation) { return playAt(folder + "program.txt", editorText(notation)); }

    void put(const std::string& name, const std::string& bytes) {
        FILE* f = std::fopen((folder + name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }

    std::string bytes(const std::string& name) {
        FILE* f = std::fopen((folder + name).c_str(), "rb");
        if (!f) return "<missing>";
        std::string s = slurp(f);
        std::fclose(f);
        return s;
    }

    bool exists(const std::string& name) { return access((folder + name).c_str(), F_OK) == 0; }

    std::string folder;
};

std::string littleEndian(double d) {
    std::string s(8, '\0');
    uint64_t u;
    std::memcpy(&u, &d, 8);
    for (int i = 0; i < 8; ++i) s[i] = char(u >> (8 * i));
    return s;
}

}  // namespace

TEST_F(FilePrograms, TextFileWrittenThenReadBack) {
    Played p = run(
        "FILE f = \"data.txt\"\n"
        "PRINTLN EXISTS(f)\n"
        "WRITELN f 1, 2.5, \"abc\"\n"
        "WRITE f 3\n"
        "CLOSE f\n"
        "PRINTLN SIZE(f), EXISTS(f)\n"
        "READ f a, b\n"
        "READLN f s\n"
        "READ f c\n"
        "PRINTLN a, b, \"[\", s, \"]\", c, EOF(f), POS(f)\n");
    ASSERT_EQ(p.status, playerDone) << p.err;
    EXPECT_EQ(bytes("data.txt"), "1 2.5 abc \n3 ");
    // READ a, b stops before "abc" on the same line; READLN takes the rest of that line.
    EXPECT_EQ(p.out, "F \n13 T \n1 2.5 [ abc  ] 3 T 13 \n");
    EXPECT_FALSE(exists("program.txt.data.txt"));
}

TEST_F(FilePrograms, ReadLeavesTheRestOfTheLineForTheNextRead) {
    put("n.txt", "1 2 3\r\n4\n");
    Played p = run(
        "FILE f \"n.txt\"\n"
        "READ f a, b\n"
        "PRINTLN a, b, POS(f)\n"
        "READ f c\n"
        "READ f d\n"
        "PRINTLN c, d, EOF(f)\n"
        "READ f u\n");
    EXPECT_EQ(p.status, playerRunError);
    // After the last item the blank before the 3 is consumed too.
    EXPECT_EQ(p.out, "1 2 4 \n3 4 T \n");
    EXPECT_NE(p.err.find("(line 7): End of file (f)"), std::string::npos) << p.err;
}

TEST_F(FilePrograms, EofLoopReadsEveryValueOnce) {
    put("v.txt", "1 2\n3\n4 5\n");
    Played p = run(
        "FILE f = \"v.txt\"\n"
        "n = 0\n"
        "s = 0\n"
        "WHILE NOT EOF(f)\n"
        "+{READ f x\n"
        "+|n += 1\n"
        "+}s += x\n"
        "PRINTLN n, s\n"
        "FILE g = \"lines.txt\"\n"
        "WRITELN g \"first line\"\n"
        "WRITELN g \"second\"\n"
        "CLOSE g\n"
        "k = 0\n"
        "WHILE NOT EOF(g)\n"
        "+{READLN g t\n"
        "+}k += 1\n"
        "PRINTLN k, t\n");
    ASSERT_EQ(p.status, playerDone) << p.err;
    // WRITELN writes a string with its blank, and READLN keeps it.
    EXPECT_EQ(p.out, "5 15 \n2 second  \n");
}

TEST_F(FilePrograms, TablesWriteOneLinePerRowAndReadByLines) {
    put("in.txt", "1 10 11\n2 20\n3 30 31\n");
    Played p = run(
        "VECTOR v = 1, 2, 3\n"
        "FILE f = \"t.txt\"\n"
        "WRITETAB f v, 9\n"
        "VECTOR w[3] : 0\n"
        "MATRIX m[3, 2] : 0\n"
        "FILE g = \"in.txt\"\n"
        "READTAB g w, m\n"
        "PRINTLN w\n"
        "PRINTLN m[1, 2], m[2, 1], m[2, 2], m[3, 2]\n");
    ASSERT_EQ(p.status, playerDone) << p.err;
    EXPECT_EQ(bytes("t.txt"), "1 9 \n2 \n3 \n");
    // The second line ends before the matrix's last column, which keeps its 0.
    EXPECT_EQ(p.out, "1 2 3 \n11 20 0 31 \n");
}

TEST_F(FilePrograms, StringVariablesStandInForFiles) {
    Played p = run(
        "s = \"4 5\"\n"
        "READ s a, b\n"
        "READ s c\n"
        "PRINTLN a, b, c\n"
        "t = \"x\"\n"
        "WRITE t 1.5, 2\n"
        "WRITE t t\n"
        "PRINTLN t, \"|\"\n");
    ASSERT_EQ(p.status, playerDone) << p.err;
    // Each READ starts at the beginning of the text; WRITE t t appends t's own text.
    EXPECT_EQ(p.out, "4 5 4 \nx1.5 2 x1.5 2   | \n");
}

TEST_F(FilePrograms, BinaryFilesHoldRawValues) {
    Played p = run(
        "BINFILE g = \"b.bin\"\n"
        "WRITE g 1.5, \"ab\", TRUE\n"
        "CLOSE g\n"
        "PRINTLN SIZE(g)\n"
        "x = 0\n"
        "READ g x\n"
        "POS g 8\n"
        "s = \"??\"\n"
        "READ g s\n"
        "PRINTLN x, s, POS(g)\n");
    ASSERT_EQ(p.status, playerDone) << p.err;
    EXPECT_EQ(bytes("b.bin"), littleEndian(1.5) + "ab\x01");
    EXPECT_EQ(p.out, "11 \n1.5 ab 10 \n");
}

TEST_F(FilePrograms, WritesReplaceAClosedFileAndContinueAnOpenOne) {
    put("w.txt", "old contents\n");
    put("r.txt", "7 8\n9\n");
    Played p = run(
        "FILE f = \"w.txt\"\n"
        "WRITE f 1\n"
        "FILE g = \"r.txt\"\n"
        "READ g a\n"
        "WRITE g 5\n"
        "CLOSE g\n"
        "READLN g s\n"
        "PRINTLN s\n");
    ASSERT_EQ(p.status, playerDone) << p.err;
    EXPECT_EQ(bytes("w.txt"), "1 ");
    // READ a consumed "7 "; the write goes on from there, over "8\n".
    EXPECT_EQ(bytes("r.txt"), "7 5 9\n");
    EXPECT_EQ(p.out, "7 5 9 \n");
}

TEST_F(FilePrograms, PositionsSizesAndDeletion) {
    put("ten.txt", "0123456789");
    Played p = run(
        "FILE f = \"ten.txt\"\n"
        "PRINTLN SIZE(f), POS(f)\n"
        "POS f 3\n"
        "PRINTLN POS(f)\n"
        "POS f 25\n"
        "PRINTLN POS(f)\n"
        "POS f 0\n"
        "READLN f s\n"
        "PRINTLN s\n"
        "DELETE f\n"
        "PRINTLN EXISTS(f)\n");
    ASSERT_EQ(p.status, playerDone) << p.err;
    EXPECT_EQ(p.out, "10 0 \n3 \n10 \n0123456789 \nF \n");
    EXPECT_FALSE(exists("ten.txt"));
}

TEST_F(FilePrograms, MisuseStopsWithTheErrorOfTheFileOrValue) {
    struct Case {
        const char* program;
        const char* error;
    } cases[] = {
        {"FILE f = s\n", "(line 1): Undefined variable (s)"},
        {"FILE f = \"missing.txt\"\nx = SIZE(f)\n", "(line 2): File Open error (f)"},
        {"FILE f = \"missing.txt\"\nREAD f x\n", "(line 2): File Open error (f)"},
        {"FILE f = \"ten.txt\"\nPOS f 2.5\n", "(line 2): File Position error"},
        {"FILE f = \"ten.txt\"\nPOS f -1\n", "(line 2): File Position error"},
        {"BINFILE f = \"ten.txt\"\nWRITELN f 1\n", "(line 2): Type error (f)"},
        {"BINFILE f = \"ten.txt\"\nREADLN f s\n", "(line 2): Type error (f)"},
        {"BINFILE f = \"ten.txt\"\nVECTOR v[2] : 0\nREADTAB f v\n", "(line 3): Type error (f)"},
        {"FILE f = \"ten.txt\"\nWRITE f 1, y\n", "(line 2): Undefined variable (y)"},
        {"FILE f = \"ten.txt\"\nMATRIX m[2, 2] : 0\nWRITETAB f m\n", "(line 3): Dimension error (m)"},
        {"BINFILE f = \"short.bin\"\nREAD f x\n", "(line 2): File Read error (f)"},
        // A full device: the bytes that CLOSE cannot put on disk, and a write too large to buffer.
        {"FILE f = \"/dev/full\"\nWRITE f 1\nCLOSE f\n", "(line 3): File Write error (f)"},
        {"FILE f = \"/dev/full\"\nv = 1 TO 50000\nWRITE f v\n", "(line 3): File Write error (f)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        put("ten.txt", "0123456789");
        put("short.bin", "\x01\x02\x03");
        Played p = run(c.program);
        EXPECT_EQ(p.status, playerRunError);
        EXPECT_NE(p.err.find(c.error), std::string::npos) << p.err;
        // A statement that fails leaves the file as it was.
        EXPECT_EQ(bytes("ten.txt"), "0123456789");
    }
    EXPECT_FALSE(exists("missing.txt"));
}

TEST_F(FilePrograms, AFileThatCanOnlyBeReadRefusesWrites) {
    put("ro.txt", "5\n");
    chmod((folder + "ro.txt").c_str(), 0444);
    if (access((folder + "ro.txt").c_str(), W_OK) == 0) GTEST_SKIP() << "running with write access to everything";
    Played p = run("FILE f = \"ro.txt\"\nREAD f x\nPRINTLN x\nWRITE f 6\n");
    EXPECT_EQ(p.status, playerRunError);
    EXPECT_EQ(p.out, "5 \n");
    EXPECT_NE(p.err.find("(line 4): File Write error (f)"), std::string::npos) << p.err;
    EXPECT_EQ(bytes("ro.txt"), "5\n");
}

TEST_F(FilePrograms, FailedStatementsKeepTheStackBalancedUnderHideError) {
    // Each failing statement pops what it took and the queries still give their value, so the
    // run goes on with the right values after the errors are hidden.
    Played p = run(
        "HIDEERROR\n"
        "GOTO skip\n"
        "FILE u = \"never.txt\"\n"
        "skip: y = SIZE(u) + 1\n"
        "FILE f = \"missing.txt\"\n"
        "x = SIZE(f) + POS(f) + 2\n"
        "READ f a\n"
        "POS f 2.5\n"
        "WRITE f 1, b\n"
        "READLN f s\n"
        "PRINTLN y, x, EXISTS(f), EOF(f)\n");
    // cavrun still reports the first hidden error when the run ends.
    EXPECT_EQ(p.status, playerRunError);
    EXPECT_EQ(p.out, "1 2 F F \n");
    EXPECT_FALSE(exists("missing.txt"));
    EXPECT_FALSE(exists("never.txt"));
}

TEST_F(FilePrograms, AFileKeepsTheFolderItWasBoundIn) {
    ASSERT_EQ(mkdir((folder + "sub").c_str(), 0755), 0);
    Played p = run(
        "DIRECTORY \"sub\"\n"
        "FILE f = \"a.txt\"\n"
        "DIRECTORY \"..\"\n"
        "FILE g = \"a.txt\"\n"
        "WRITE f 1\n"
        "WRITE g 2\n");
    ASSERT_EQ(p.status, playerDone) << p.err;
    EXPECT_EQ(bytes("sub/a.txt"), "1 ");
    EXPECT_EQ(bytes("a.txt"), "2 ");
}

TEST_F(FilePrograms, BindingAgainClosesTheOldFile) {
    // The write to a.txt is still buffered when f is bound again: the rebinding must put it on
    // disk for g to read it.
    Played p = run(
        "FILE f = \"a.txt\"\n"
        "WRITE f 41\n"
        "FILE f = \"b.txt\"\n"
        "WRITE f 42\n"
        "FILE g = \"a.txt\"\n"
        "READ g x\n"
        "PRINTLN x, EOF(g)\n");
    ASSERT_EQ(p.status, playerDone) << p.err;
    EXPECT_EQ(p.out, "41 T \n");
    EXPECT_EQ(bytes("b.txt"), "42 ");
}
