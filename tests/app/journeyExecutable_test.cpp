// A short session through appMain: a program typed, compiled and run, the Draft's printed lines
// and the graph's trace checked as a person sees them, the program saved, closed and reopened,
// an executable created from the File menu and run by the command-line player, whose standard
// output is what the Draft shows without its viewers.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "journeyExecutable.h"
#include "journeyStages.h"
#include "programOutput.h"

namespace fs = std::filesystem;

namespace {
const std::vector<std::string> waveProgram = {
    "x = 0 .. 6.283 LEN 60",
    "y = SIN(x)",
    "PRINTLN \"first \", y[1]",
    "PRINTLN \"peak \", MAX(y)",
    "PRINT \"no line end, then\"",
    "GRAPH y : x",
    "PRINTLN \" last\"",
};
}  // namespace

using journeyExecutableTest = journeyFixture;

TEST_F(journeyExecutableTest, theCreatedExecutablePrintsTheDraftsTextAndTheScreenShowsTheRun) {
    journeyStart start;
    journeyRun run;
    run.lines = waveProgram;
    journeyScreen screen;
    journeyReopen reopen;
    reopen.path = dir + "wave.cav";
    journeyExecutable exe;
    exe.path = dir + "wave run";

    addFirstStart(journey, start);
    addTypeCompileRun(journey, run);
    addScreenChecks(journey, 2, screen);
    addSaveCloseReopen(journey, reopen);
    addCreateAndRunExecutable(journey, exe);
    addExit(journey);
    EXPECT_EQ(runJourney(), 0);
    EXPECT_TRUE(journey.finished());
    EXPECT_EQ(journey.stuck, "");
    ASSERT_TRUE(run.ran);
    EXPECT_FALSE(run.errors);
    EXPECT_TRUE(reopen.compiled);

    // A program opened from its file has no executable's name yet; the answer got the extension.
    EXPECT_EQ(exe.dialogTitle, "Save Executable As");
    EXPECT_EQ(exe.dialogStart, "*.cex");
    EXPECT_EQ(exe.dialogFilters, (std::vector<std::string>{"Executable (*.cex)", "All (*.*)"}));
    EXPECT_EQ(exe.status, "Executable created");
    EXPECT_EQ(exe.path, dir + "wave run.cex");
    ASSERT_TRUE(fs::exists(exe.path));
    // The player prints what the program printed into the Draft, byte for byte; the graph it cannot show.
    EXPECT_FALSE(exe.timedOut);
    EXPECT_EQ(exe.exitStatus, 0) << exe.err;
    EXPECT_EQ(exe.err, "");
    const std::string printed = draftWithoutViewers(run.draft);
    EXPECT_EQ(exe.out, printed);
    // The graph went in after text without a line end: that text and the next print share a line.
    std::string text;
    for (const std::string& line : waveProgram) text += line + "\n";
    EXPECT_EQ(printed, printedBy(text));
    EXPECT_NE(printed.find("then  last"), std::string::npos) << printed;
    EXPECT_EQ(run.draftGraphs, 1);

    // Both printed lines are inked across their text (two columns a glyph at the least), and the
    // trace follows the sine.
    EXPECT_TRUE(screen.draftShown);
    ASSERT_EQ(screen.lineInk.size(), 2u);
    EXPECT_GE(screen.lineInk[0], 2 * 6);
    EXPECT_GE(screen.lineInk[1], 2 * 10);
    EXPECT_EQ(screen.traceChecked, 12);
    EXPECT_EQ(screen.traceProblems, std::vector<std::string>{});
}
