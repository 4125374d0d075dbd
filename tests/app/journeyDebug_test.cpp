// A short session through appMain that debugs its program: a breakpoint set with the caret and
// F4, Run stops there with the marker and the band in the editor's margin, Step Over moves the
// marker and prints one line, F12 inspects the loop counter and the inspector is asked for the
// array, Stop ends the run and the Report takes typing, and without the breakpoint the program
// runs straight to the same Draft.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "journeyDebug.h"
#include "platform/messageBox.h"
#include "platform/test/zTestApp.h"
#include "journeyStages.h"
#include "programOutput.h"
#include "shell/commandIds.h"

namespace {
const std::vector<std::string> programLines = {
    "x = 0 .. 1 LEN 5",
    "y = x",
    "FOR i = 1 TO LENGTH(x) y[i] = x[i] * x[i]",
    "PRINTLN \"y[2] = \", y[2]",
    "PRINTLN \"y[5] = \", y[5]",
};

std::string programText(size_t lines, const std::string& more) {
    std::string text;
    for (size_t i = 0; i < lines; ++i) text += programLines[i] + "\n";
    return text + more;
}
}  // namespace

using journeyDebugTest = journeyFixture;

TEST_F(journeyDebugTest, aBreakpointStopsTheRunStepOverInspectAndStop) {
    journeyStart start;
    journeyRun run;
    run.lines = programLines;
    journeyDebug debug;
    debug.breakLine = 3;
    debug.counterLine = 2;
    debug.counterColumn = 4;  // the i of FOR i
    debug.array = "y";
    debug.runAgain = true;

    addFirstStart(journey, start);
    addTypeCompileRun(journey, run);
    addDebug(journey, debug);
    // The program was never saved and the Draft was edited: Exit asks about both, and the
    // answers are No.
    journey.add("exit without saving", [](cJourney& j) {
        answerDraftQuestion(j, "Exit");
        j.t->script().box().textContains("Save Program before closing?").captionIs("Exit").answer(idNo);
        j.command(cmdExit);
        return true;
    });
    EXPECT_EQ(runJourney(), 0);
    EXPECT_TRUE(journey.finished());
    EXPECT_EQ(journey.stuck, "");
    ASSERT_TRUE(run.compiled);
    ASSERT_FALSE(run.errors);
    const std::string printed = printedBy(programText(programLines.size(), ""));
    ASSERT_EQ(printed, "y[2] =  0.0625 \ny[5] =  1 \n");
    EXPECT_EQ(run.draft, printed);

    EXPECT_EQ(debug.breakpoints, (std::vector<int32_t>{3}));
    // Stopped at the breakpoint before its line ran: the marker there, the window paused.
    const journeyPause& at = debug.atBreak;
    EXPECT_TRUE(at.paused);
    EXPECT_EQ(at.execLine, 3);
    EXPECT_EQ(at.runState, "Pause");
    // The Draft keeps what the first run printed until the program prints more.
    EXPECT_EQ(at.draft, printed);
    // The program bar: Run and Step Over offered, Pause held down and greyed.
    EXPECT_EQ(at.runFlags, 1u);
    EXPECT_EQ(at.stepOverFlags, 1u);
    EXPECT_EQ(at.pauseFlags, 2u);
    // The program text is locked; the documents take edits while the run waits.
    EXPECT_FALSE(at.editorEditable);
    EXPECT_TRUE(at.reportEditable);
    EXPECT_TRUE(at.draftEditable);
    // The margin: the execution marker's green rule on top of the breakpoint's line, which shows
    // as the band inverted in purple; the lines around keep the background.
    ASSERT_EQ(at.marginTop.size(), programLines.size() + 1);
    const uint32_t paper = at.marginMiddle[0];
    const uint32_t band = paper ^ 0x800080u;
    EXPECT_EQ(at.marginTop[3], 0x008000u);
    EXPECT_EQ(at.marginMiddle[3], band);
    for (int32_t line : {0, 1, 2, 4}) {
        EXPECT_EQ(at.marginMiddle[size_t(line)], paper) << line;
        EXPECT_EQ(at.marginTop[size_t(line)], paper) << line;
    }

    // Step Over ran the breakpoint's line: one line printed, the marker on the next.
    const journeyPause& step = debug.afterStep;
    EXPECT_TRUE(step.paused);
    EXPECT_EQ(step.execLine, 4);
    EXPECT_EQ(step.runState, "Pause");
    EXPECT_EQ(step.draft, printed + "y[2] =  0.0625 \n");
    EXPECT_EQ(step.marginTop[4], 0x008000u);
    EXPECT_EQ(step.marginMiddle[4], paper);
    EXPECT_EQ(step.marginTop[3], band);
    EXPECT_EQ(step.marginMiddle[3], band);

    // The loop counter holds what the same program prints for it at that point.
    std::string counter = printedBy(programText(3, "PRINT i\n"));
    while (!counter.empty() && counter.back() == ' ') counter.pop_back();
    EXPECT_EQ(debug.inspected, "i");
    EXPECT_EQ(debug.counterShape, "Scalar Real 0 1");
    EXPECT_EQ(debug.counterRows, "|" + counter + "\n");
    EXPECT_EQ(debug.arrayShape, "Array Real 1 5");
    EXPECT_EQ(debug.arrayRows, "1|0\n2|0.0625\n3|0.25\n4|0.5625\n5|1\n");
    EXPECT_TRUE(debug.inspectorClosed);

    // Stop asked once and ended the run: everything editable, the Report took the typing.
    EXPECT_EQ(debug.stopQuestions, 1);
    EXPECT_FALSE(debug.busyAfterStop);
    EXPECT_EQ(debug.runStateAfterStop, "");
    EXPECT_TRUE(debug.editorEditable);
    EXPECT_TRUE(debug.reportEditable);
    EXPECT_TRUE(debug.draftEditable);
    EXPECT_EQ(debug.reportTyped, debug.reportBefore + "Stopped");
    EXPECT_EQ(debug.reportAfter, debug.reportBefore);

    // The debugging run's line taken back, and without the breakpoint the program runs straight.
    EXPECT_EQ(debug.draftRestored, printed);
    EXPECT_EQ(debug.breakpointsLeft, 0u);
    EXPECT_FALSE(debug.pausedAgain);
    EXPECT_EQ(debug.draftRerun, printed + printed);
}
