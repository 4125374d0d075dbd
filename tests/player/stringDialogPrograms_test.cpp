// Whole programs using strings, message boxes, the pop-up menu, file dialogs, the clock, the
// time and the run folder, run through cavrun's compile and run with a scripted host.
#include <filesystem>

#include "support/runHarness.h"
#include "platform/clock.h"
#include "platform/localTime.h"
#include "player/playHarness.h"

using namespace playerTest;

namespace {

class StringDialogPrograms : public ::testing::Test {
protected:
    cScriptedDialogs host;
    std::string folder;
    void SetUp() override { folder = std::string(::testing::TempDir()) + "strdlg_" + std::to_string(getpid()) + "/"; }
    void TearDown() override { std::filesystem::remove_all(folder); }
    // Runs the program from `folder` (created when missing) with the scripted host.
    Played play(const std::string& notation) {
        std::filesystem::create_directories(folder);
        cPlayerOptions o;
        o.dialogs = &host;
        return playAt(folder + "program.txt", editorText(notation), o);
    }
};

TEST_F(StringDialogPrograms, StringsGiveExactDraftText) {
    const Played p = play(
        "s = \"Hello World\"\n"
        "PRINTLN STRLEN(s), STRUPPER(s), STRLOWER(s)\n"
        "PRINTLN STRPOS(s, \"World\"), STRSUB(s, 6), SUBSTR(s, 0, 5), STRSUB(s, 20), \"|\"\n"
        "STRINS(s, 5, \",\")\n"
        "PRINTLN s\n"
        "STRDEL(s, 0, 7)\n"
        "PRINTLN s\n"
        "n = STRTONUM(\"2.5e1\") + 1\n"
        "PRINTLN n, NUMTOSTR(n / 4) & \"!\"\n"
        "v = \"ab\", \"cab\", \"x\"\n"
        "PRINTLN STRPOS(v, \"b\"), STRLEN(v)\n"
        "w = 1, 2, 3\n"
        "PRINTLN ODD(3), EVEN(3), ODD(w)\n");
    EXPECT_EQ(p.status, playerDone) << p.err;
    EXPECT_EQ(p.out,
              "11 HELLO WORLD hello world \n"
              "6 World Hello  | \n"
              "Hello, World \n"
              "World \n"
              "26 6.5! \n"
              "1 2 -1 2 3 1 \n"
              "T F T F T \n");
}

TEST_F(StringDialogPrograms, MessageBoxesTakeTheScriptedAnswers) {
    host.boxAnswers = {7, 2, 1, 1, 6};
    const Played p = play(
        "PRINTLN YNMESSAGE(\"Q\", \"Continue?\")\n"
        "PRINTLN YNCMESSAGE(\"Save\", \"Save changes?\")\n"
        "PRINTLN OCMESSAGE(\"Go\", \"Start?\")\n"
        "MESSAGE(\"Note\", \"Done\")\n"
        "YNMESSAGE(\"Q\", \"Statement form\")\n"
        "PRINTLN \"end\"\n");
    EXPECT_EQ(p.status, playerDone) << p.err;
    EXPECT_EQ(p.out, "-1 \n0 \n1 \nend \n");
    ASSERT_EQ(host.boxes.size(), 5u);
    EXPECT_EQ(host.boxes[1].kind, 4);
    EXPECT_EQ(host.boxes[1].caption, "Save");
    EXPECT_EQ(host.boxes[1].text, "Save changes?");
    EXPECT_EQ(host.boxes[3].kind, 0);
    EXPECT_EQ(host.boxes[4].text, "Statement form");
}

TEST_F(StringDialogPrograms, MenuAndFileDialogs) {
    host.menuAnswers = {2, -1};
    host.fileAnswers = {"/data/run.dat", ""};
    const Played p = play(
        "items = \"Open\", \"Save\", \"Quit\"\n"
        "FOR i = 1 TO 2 PRINTLN \"choice \", MENU(10, 20, items)\n"
        "F =\n"
        "+{\"Data\", \"*.dat\"\n"
        "+}\"All\", \"*.*\"\n"
        "name = FOPENDLG(\"Open\", \"x.dat\", F)\n"
        "PRINTLN \"[\", name, \"]\"\n"
        "PRINTLN \"[\", FSAVEDLG(\"Save as\", name, F), \"]\"\n");
    EXPECT_EQ(p.status, playerDone) << p.err;
    EXPECT_EQ(p.out, "choice  3 \nchoice  0 \n[ /data/run.dat ] \n[  ] \n");
}

// A function evaluated for ROOT's formula runs for native code: its MENU shows nothing and
// answers 0; the same function called plainly shows the menu.
TEST_F(StringDialogPrograms, NoMenuInsideAFormula) {
    host.menuAnswers = {0, 0};
    const Played p = play(
        "FUNCTION f(a)\n"
        "+{k = MENU(0, 0, \"one\")\n"
        "+}RETURN a - 2 + k\n"
        "PRINTLN ROOT(f($), 1)\n"
        "PRINTLN f(0)\n");
    EXPECT_EQ(p.status, playerDone) << p.err;
    EXPECT_EQ(p.out, "2 \n-1 \n");
    EXPECT_EQ(host.menuAnswers.size(), 1u);
}

TEST_F(StringDialogPrograms, ClockAndTimeFromInjectedClocks) {
    setClockSource([] { return int64_t(4321); });
    std::tm t{};
    t.tm_year = 126;
    t.tm_mon = 0;
    t.tm_mday = 31;
    t.tm_hour = 23;
    t.tm_min = 59;
    t.tm_sec = 58;
    setLocalTimeSource([t] { return t; });
    const Played p = play("c = CLOCK\nt = TIME\nPRINTLN c, \"|\", t, \"|\", STRLEN(t)\n");
    setLocalTimeSource(nullptr);
    setClockSource(nullptr);
    EXPECT_EQ(p.status, playerDone) << p.err;
    EXPECT_EQ(p.out, "4321 | 01/31/26 23:59:58 | 17 \n");
}

// DIRECTORY moves the run folder, where BITMAP then finds its file; REPORT lets the run go on.
TEST_F(StringDialogPrograms, RunFolderBitmapAndReport) {
    std::filesystem::create_directories(folder + "pictures");
    // A 2 x 1 bitmap of 24 bits: pixels (0,0,1) and (0,1,0), one row padded to 8 bytes.
    const unsigned char bmp[] = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0,
                                 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                                 1, 0, 0, 0, 1, 0, 0, 0};
    if (FILE* f = std::fopen((folder + "pictures/dot.bmp").c_str(), "wb")) {
        std::fwrite(bmp, 1, sizeof bmp, f);
        std::fclose(f);
    }
    Played p = play(
        "DIRECTORY \"pictures\"\n"
        "b = BITMAP(\"dot\")\n"
        "REPORT\n"
        "PRINTLN b\n"
        "DRAFT\n"
        "d = \"nowhere\"\n"
        "DIRECTORY d\n"
        "PRINTLN \"not reached\"\n");
    EXPECT_EQ(p.status, playerRunError);
    // A matrix ends its row with a carriage return before PRINTLN's line feed.
    EXPECT_EQ(p.out, "1 256 \r\n");
    EXPECT_EQ(p.err, "Main - Execution Error (line 7): Path not found (d)\n");
}

// Data files named after DIRECTORY lie in the new run folder.
TEST_F(StringDialogPrograms, DataFilesFollowTheRunFolder) {
    std::filesystem::create_directories(folder + "out");
    const Played p = play(
        "DIRECTORY \"out\"\n"
        "FILE f = \"data.txt\"\n"
        "WRITELN f \"in out\"\n"
        "CLOSE f\n"
        "FILE g = \"data.txt\"\n"
        "READLN g s\n"
        "PRINTLN s\n");
    EXPECT_EQ(p.status, playerDone) << p.err;
    EXPECT_EQ(p.out, "in out  \n");
    EXPECT_TRUE(std::filesystem::exists(folder + "out/data.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder + "data.txt"));
}

}  // namespace
