// A user's session through appMain and the real main frame, from a first start without an ini
// file to Exit: a program typed, compiled and run, its Draft's text, graph and table, the Report
// given an equation, a number viewer, the Draft's graph and a spell-checked word, the program
// saved, closed and reopened from the recent-file list with its Report whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "docmodel/inbandCodes.h"
#include "journeyExecutable.h"
#include "journeyReport.h"
#include "journeyStages.h"
#include "programOutput.h"

namespace fs = std::filesystem;

namespace {
const std::vector<std::string> programLines = {
    "FUNCTION wave(t) = SIN(t)",
    "x = 0 .. 6.283 LEN 40",
    "y = x",
    "FOR i = 1 TO LENGTH(x) y[i] = wave(x[i])",
    "PRINTLN \"y[1] = \", y[1]",
    "PRINTLN \"y[11] = \", y[11]",
    "GRAPH y : x",
    "TABLE x, y",
};
}  // namespace

using journeyTest = journeyFixture;

TEST_F(journeyTest, aUsersSessionFromFirstStartToExit) {
    journeyStart start;
    journeyRun run;
    run.lines = programLines;
    journeyReopen reopen;
    reopen.path = dir + "journey.cav";
    journeyReport report;
    report.variable = "i";
    journeyReportContents reportReopened;
    useFixtureDictionary(dir);
    journeyScreen screen;
    journeyExecutable exe;
    exe.path = dir + "journey.cex";

    addFirstStart(journey, start);
    addTypeCompileRun(journey, run);
    addScreenChecks(journey, 2, screen);
    // Stages that work on the run's documents go here, before the save.
    addReportStages(journey, report);
    addSaveCloseReopen(journey, reopen);
    // Stages that work on the reopened program go here, before Exit.
    addReportAfterReopen(journey, reportReopened);
    addCreateAndRunExecutable(journey, exe);
    addExit(journey);
    EXPECT_EQ(runJourney(), 0);

    EXPECT_TRUE(journey.finished());
    EXPECT_EQ(journey.stuck, "");
    EXPECT_FALSE(start.iniBefore);
    EXPECT_EQ(start.opened, 2u);
    EXPECT_EQ(start.title, "Program<2>");
    // Typed, compiled and run without a message.
    std::vector<std::string> expected = programLines;
    expected.push_back("");
    EXPECT_EQ(run.typed, expected);
    EXPECT_TRUE(run.compiled);
    EXPECT_TRUE(run.ran);
    EXPECT_FALSE(run.errors);
    // The Draft holds what the program prints run headless, then the graph and the table.
    std::string text;
    for (const std::string& line : programLines) text += line + "\n";
    const std::string printed = printedBy(text);
    EXPECT_NE(printed.find("y[11] = "), std::string::npos) << printed;
    // Each viewer stands in its own paragraph after the text, as its anchor (graph, then table).
    EXPECT_EQ(run.draft, printed + std::string("\x15  \0\n\x15! \0\n", 10));
    EXPECT_EQ(run.draftGraphs, 1);
    EXPECT_EQ(run.draftTables, 1);
    // Saved, closed and reopened from the recent-file list with its text and compiled code.
    EXPECT_TRUE(fs::exists(reopen.path));
    EXPECT_EQ(reopen.text, expected);
    EXPECT_TRUE(reopen.compiled);
    // The Report: the equation built in its dialog with its ink in its box, a number viewer on
    // the loop's counter, the Draft's graph and the corrected word, all back after reopening.
    const journeyReportContents& r = report.contents;
    EXPECT_EQ(report.equationTyped, "y=a+b2x+1f0");
    EXPECT_GT(report.darkInside, 100);
    EXPECT_EQ(report.inkOutside, 0);
    EXPECT_EQ(r.viewerName, "i");
    EXPECT_EQ(r.viewerText, "41");  // the counter stands one past LENGTH(x) once the loop is done
    EXPECT_TRUE(report.graphCopied);
    EXPECT_EQ(report.boxes, std::vector<std::string>{"Spelling check completed.  "});
    ASSERT_EQ(r.anchors.size(), 3u);
    EXPECT_EQ(r.anchors[0].code, codeEquationNumber);
    EXPECT_EQ(r.paragraphs.back(), "hello world");
    EXPECT_EQ(r.equations + r.viewers + r.graphs, 3);
    EXPECT_EQ(reportReopened.paragraphs, r.paragraphs);
    EXPECT_EQ(reportReopened.equationForm, r.equationForm);
    EXPECT_EQ(reportReopened.viewerName, "i");
    EXPECT_TRUE(reportReopened.viewerBound);
    EXPECT_EQ(reportReopened.graphs, 1);
    // On screen after the run: both printed lines inked, the graph's trace along the sine.
    EXPECT_TRUE(screen.draftShown);
    ASSERT_EQ(screen.lineInk.size(), 2u);
    EXPECT_GE(screen.lineInk[0], 2 * 6);
    EXPECT_GE(screen.lineInk[1], 2 * 9);
    EXPECT_GT(screen.traceChecked, 0);
    EXPECT_EQ(screen.traceProblems, std::vector<std::string>{});
    // The executable created from the reopened program prints, run by the player, the Draft's text
    // without its viewers (the player has no window to show them in).
    EXPECT_EQ(exe.status, "Executable created");
    EXPECT_FALSE(exe.timedOut);
    EXPECT_EQ(exe.exitStatus, 0) << exe.err;
    EXPECT_EQ(exe.err, "");
    EXPECT_EQ(exe.out, printed);
    EXPECT_EQ(exe.out, draftWithoutViewers(run.draft));
    // Exit wrote the ini, the saved program first in its recent-file list.
    const std::string written = ini();
    EXPECT_NE(written.find("[programs]\n" + reopen.path + "\n"), std::string::npos) << written;
}
