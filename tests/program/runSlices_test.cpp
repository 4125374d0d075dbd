// Running in the program window (program lines in the notation of sourceNotation.h): Run in slices from the idle list on a fake clock, Step Into
// and Step Over with the execution marker, breakpoints, run-time errors and Stop.
#include <string>
#include <vector>

#include "compiler/sourceNotation.h"
#include "interp/cExFunction.h"
#include "interp/cExecutor.h"
#include "platform/clock.h"
#include "platform/core/zApp.h"
#include "platform/core/zEvents.h"
#include "platform/messageBox.h"
#include "platform/system.h"
#include "program/cInpDlg.h"
#include "program/cProgramRun.h"
#include "shell/cStatusBar.h"
#include "runFixture.h"
#include "shell/commandIds.h"

namespace {

struct runSlices : runFixture {
    // The draft is the second document made through docs; until it exists the output reads as
    // empty instead of indexing past the end.
    std::string draft() { return docs.made.size() > 1 ? docs.made[1]->document.output : std::string(); }
    // Every line gets a newline, the last one too, so a test can search the whole pane with find()
    // and print it when a check fails.
    std::string pane(cProgram& w) {
        std::string out;
        for (int32_t i = 0; i < w.messagePane()->text().lineCount(); ++i) out += w.messagePane()->lineString(i) + "\n";
        return out;
    }
};

// Each reading of the fake clock takes a millisecond, so a slice's time runs out after a number of
// readings, however fast the machine is. A million passes therefore cannot fit in one slice, and
// the test counts the idle rounds they need.
TEST_F(runSlices, ALongLoopRunsOverSeveralIdleRoundsAndEndsIdle) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"s = 0", "FOR i = 1 TO 1000000 s += 1", "PRINT s"});
    // Another idle handler runs between the slices.
    int32_t otherRounds = 0;
    // The handler only counts its calls, which shows whether the run leaves room for others on the
    // same idle list.
    struct counter { int32_t* n; int32_t tick() { ++*n; return 0; } } other{&otherRounds};
    zApp::instance()->idle().add<&counter::tick>(&other);
    command(*w, cmdRun);
    cProgramRun& run = runOf(*w);
    EXPECT_TRUE(run.busy());
    int32_t rounds = 0;
    // The upper bound turns a run that never ends into a failed check instead of a hanging test.
    while (run.busy() && rounds < 100000) {
        t.driver().idle(1);
        ++rounds;
    }
    // The counter is a local object and the idle list was given its address, so it has to come off
    // the list before the test returns.
    zApp::instance()->idle().remove<&counter::tick>(&other);
    EXPECT_FALSE(run.busy());
    EXPECT_GT(rounds, 3);
    // One round of difference is allowed; beyond that, a slice would be keeping the other handler
    // from its turn.
    EXPECT_GE(otherRounds, rounds - 1);
    EXPECT_EQ(draft(), "1e+06 ");
    EXPECT_FALSE(run.onIdleList && run.running);
    EXPECT_TRUE(w->programEditor()->editable());
}

TEST_F(runSlices, StepIntoStopsAtTheFirstLineAndInsideACalledFunction) {
    auto w = newProgram();
    setProgram(w->programEditor(),
               {"FUNCTION f(x)", "+{y = x + 1", "+}RETURN y", "a = 1", "b = f(a)", "c = b", "PRINT c"});
    cProgramRun& run = runOf(*w);
    command(*w, cmdStepInto);
    // The command only asks for the step; the idle rounds after it carry it out, so the marker is
    // read after them.
    t.driver().idle(5);
    ASSERT_TRUE(run.paused());
    EXPECT_EQ(w->programEditor()->execLine(), 3);
    command(*w, cmdStepInto);
    t.driver().idle(5);
    EXPECT_EQ(w->programEditor()->execLine(), 4);
    command(*w, cmdStepInto);
    t.driver().idle(5);
    ASSERT_TRUE(run.paused());
    EXPECT_EQ(w->programEditor()->execLine(), 0);
    ASSERT_NE(run.executor()->currentFrame, nullptr);
    EXPECT_STREQ(run.executor()->currentFrame->name, "f");
    std::vector<int32_t> lines;
    for (int32_t id : {cmdStepInto, cmdStepInto, cmdStepOver}) {
        command(*w, id);
        t.driver().idle(5);
        lines.push_back(w->programEditor()->execLine());
    }
    EXPECT_EQ(lines, (std::vector<int32_t>{1, 2, 5}));
    t.driver().idle(5);
    command(*w, cmdRun);
    t.driver().idle(20);
    EXPECT_FALSE(run.busy());
    // f(1) gives 2, which passes through b and c; PRINT puts a space after the value.
    EXPECT_EQ(draft(), "2 ");
}

TEST_F(runSlices, ADivisionByZeroPausesAtItsLineAndStopEndsTheRun) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"a = 1", "b = 0", "c = a / b", "PRINT c"});
    // The box's answer is queued before the run starts, because the box opens in the middle of an
    // idle round, when the test has no control.
    script.box().textContains("Error at line 3: Division by zero   ").captionIs("Cavorin");
    command(*w, cmdRun);
    t.driver().idle(10);
    cProgramRun& run = runOf(*w);
    EXPECT_TRUE(run.paused());
    EXPECT_EQ(w->programEditor()->errorLine(), 2);
    EXPECT_NE(pane(*w).find("Main - Execution Error (line 3): Division by zero"), std::string::npos) << pane(*w);
    EXPECT_EQ(script.pendingBoxes(), 0u);
    // A Compile refused while paused keeps the error's message.
    script.box().textContains("You must stop the Program before you Compile");
    command(*w, cmdCompile);
    EXPECT_NE(pane(*w).find("Division by zero"), std::string::npos);
    // Clearing the script also forgets the boxes shown so far, which is why the count after Stop
    // is 1 although the error and the refused Compile had boxes of their own.
    script.clear();
    script.box().textContains("Stop Program<1>?   ").captionIs("Stop").answer(idYes);
    command(*w, cmdStop);
    EXPECT_EQ(script.boxes().size(), 1u);
    EXPECT_FALSE(run.busy());
    EXPECT_TRUE(w->programEditor()->editable());
}

// The vector has three elements, so v[5] fails on the second line. The error box then runs 20 idle
// rounds of its own, any of which could enter the run again if its handler were still active.
TEST_F(runSlices, ARunErrorWhoseBoxRunsIdleRoundsShowsOneBoxAndOneMessageLine) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"VECTOR v = 1, 2, 3", "PRINTLN v[5]", "PRINTLN 9"});
    // On screen the box's loop runs idle rounds; the run must not meet its error again inside it
    // (the strict script fails the test on a second box).
    script.box().textContains("Error at line 2: Index out of range").roundsInside(20);
    command(*w, cmdRun);
    t.driver().idle(20);
    cProgramRun& run = runOf(*w);
    EXPECT_EQ(script.boxes().size(), 1u);
    EXPECT_TRUE(run.paused());
    // A paused run has no work for idle rounds, so its handler must be off the list; the 20 rounds
    // after the command must not bring the error up again either.
    EXPECT_FALSE(run.onIdleList);
    const std::string lines = pane(*w);
    const size_t first = lines.find("Execution Error");
    ASSERT_NE(first, std::string::npos) << lines;
    // The search goes on one character after the first hit, so a second message line anywhere
    // below it would be found.
    EXPECT_EQ(lines.find("Execution Error", first + 1), std::string::npos) << lines;
}

TEST_F(runSlices, ABreakpointOnACommentLinePausesAtTheNextStatementOneAfterTheLastNever) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"a = 1", "b = 2", "c = 3", "d = 4", "` note `", "g = 5", "PRINT a + b + c + d + g",
                                    "`` after every statement"});
    cEditor* e = w->programEditor();
    for (int32_t line : {4, 7}) {
        e->setCaret(line, 0);
        ASSERT_TRUE(e->toggleBreakpoint());
    }
    command(*w, cmdRun);
    t.driver().idle(10);
    cProgramRun& run = runOf(*w);
    ASSERT_TRUE(run.paused());
    EXPECT_EQ(e->execLine(), 5);
    // Run on a paused program continues it. The second breakpoint must not hold it, so the program
    // ends and prints 1 + 2 + 3 + 4 + 5 = 15.
    command(*w, cmdRun);
    t.driver().idle(10);
    EXPECT_FALSE(run.busy());
    EXPECT_EQ(draft(), "15 ");
}

// A breakpoint makes the run yield at every line, to test that line; lines without one go on
// within the slice. Every line visited the message loop, so that a program with a breakpoint
// anywhere ran a few hundred times slower.
TEST_F(runSlices, LinesWithoutABreakpointGoOnWithinTheSlice) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"s = 0", "FOR i = 1 TO 3000 s += 1", "PRINT s", "PRINT 0"});
    cEditor* e = w->programEditor();
    // The breakpoint is on "PRINT s", after the loop, so the loop's line has none of its own but
    // still runs with one set in the program.
    e->setCaret(2, 0);
    ASSERT_TRUE(e->toggleBreakpoint());
    command(*w, cmdRun);
    cProgramRun& run = runOf(*w);
    int32_t rounds = 0;
    // One round at a time, so that the count stops as soon as the marker reaches the breakpoint.
    while (run.busy() && e->execLine() != 2 && rounds < 100000) {
        t.driver().idle(1);
        ++rounds;
    }
    ASSERT_TRUE(run.paused());
    ASSERT_EQ(e->execLine(), 2);
    // The pause comes before the marked statement is carried out, so nothing has been printed yet.
    EXPECT_EQ(draft(), "");
    // Giving up the slice at each of the 3000 passes would take about 3000 rounds; staying under
    // 1000 shows that the passes share slices.
    EXPECT_LT(rounds, 1000);
    command(*w, cmdRun);
    t.driver().idle(10);
    EXPECT_FALSE(run.busy());
    EXPECT_EQ(draft(), "3000 0 ");
}

TEST_F(runSlices, ABreakpointOnThePausedLineStopsOnlyWhenReachedAgain) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"a = 1", "b = 2", "c = 3", "PRINT a + b + c"});
    cEditor* e = w->programEditor();
    cProgramRun& run = runOf(*w);
    command(*w, cmdStepInto);
    t.driver().idle(3);
    command(*w, cmdStepInto);
    t.driver().idle(3);
    ASSERT_EQ(e->execLine(), 1);
    // The program editor is paused: a breakpoint may be set there.
    e->setCaret(1, 0);
    ASSERT_TRUE(e->toggleBreakpoint());
    command(*w, cmdRun);
    t.driver().idle(10);
    EXPECT_FALSE(run.busy());
    EXPECT_EQ(draft(), "6 ");
}

TEST_F(runSlices, RunWhileTheDraftIsBusyStartsOnceItIsIdle) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"PRINT 7"});
    // A busy draft holds the start back: the command leaves requestPending set, and five idle
    // rounds must neither print anything nor drop the request.
    docs.made[1]->document.busy = true;
    command(*w, cmdRun);
    cProgramRun& run = runOf(*w);
    EXPECT_TRUE(run.requestPending);
    t.driver().idle(5);
    EXPECT_EQ(draft(), "");
    // No second command is given; the pending request alone starts the program once the draft is
    // free.
    docs.made[1]->document.busy = false;
    t.driver().idle(10);
    EXPECT_FALSE(run.busy());
    EXPECT_EQ(draft(), "7 ");
}

TEST_F(runSlices, AMessageBoxInsideASliceTakesTheHandlerOffTheIdleListUntilItCloses) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"MESSAGE(\"Note\", \"Done\")", "PRINT 3"});
    cProgramRun& run = runOf(*w);
    // The box's own loop runs idle rounds: the run must not go on inside it.
    script.box().textContains("Done").roundsInside(3);
    command(*w, cmdRun);
    for (int32_t i = 0; i < 20 && run.busy(); ++i) t.driver().idle(1);
    EXPECT_EQ(script.boxes().size(), 1u);
    EXPECT_FALSE(run.busy());
    // The statement after MESSAGE runs once the box has closed, so the handler did return to the
    // idle list.
    EXPECT_EQ(draft(), "3 ");
}

// The menu's own loop runs idle rounds too: the program waits there for the choice, and the menu
// stands at the program's point in the window, not at that point of the screen.
TEST_F(runSlices, APopupMenuHoldsTheRunUntilItsChoiceAndStandsAtTheWindowsPoint) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"k = MENU(10, 20, \"one\")", "PRINT k"});
    // The window is moved away from the screen's corner so that client and screen points differ;
    // otherwise a menu placed at the untranslated point would pass as well.
    w->move(40, 30, 600, 400);
    w->show(swShowNormal);
    cProgramRun& run = runOf(*w);
    script.popup().choose(1).roundsInside(3);
    command(*w, cmdRun);
    for (int32_t i = 0; i < 20 && run.busy(); ++i) t.driver().idle(1);
    EXPECT_FALSE(run.busy());
    ASSERT_EQ(script.popups().size(), 1u);
    const zPoint at = w->clientToScreen({10, 20});
    EXPECT_NE(at, (zPoint{10, 20}));
    EXPECT_EQ(script.popups()[0].x, at.x);
    EXPECT_EQ(script.popups()[0].y, at.y);
    EXPECT_EQ(draft(), "1 ");
}

// A function of a module is shown in the module's editor when the call chain comes back to it:
// the window looked for the module by the function's declared name, which a module's own
// function does not carry, and marked the line in the program's editor.
TEST_F(runSlices, TheCallChainShowsAModulesFunctionInTheModulesEditor) {
    auto w = newProgram();
    // The module is entered in the list by name and path only; its file does not exist yet, so
    // opening it brings up the question answered with Yes below, and its editor becomes the
    // current one.
    ASSERT_TRUE(w->files().moduleList->insert(0, "solver", (dir + "solver.cav").c_str()));
    w->files().moduleList->resolveAll(w->files().moduleList);
    saveAs(*w, "t.cav");
    script.box().textContains("does not exist").answer(idYes);
    ASSERT_EQ(w->moduleListEvent(3, 0), 0);
    cEditor* module = w->currentEditor();
    ASSERT_NE(module, w->programEditor());
    setProgram(module, {"` helpers", "FUNCTION pick(v, i) = v[i]"});
    module->setCaret(1, 0);
    ASSERT_TRUE(module->toggleBreakpoint());
    setProgram(w->programEditor(), {"VECTOR a = 4, 5", "PRINT pick(a, 2)"});
    command(*w, cmdRun);
    cProgramRun& run = runOf(*w);
    for (int32_t i = 0; i < 50 && module->execLine() != 1; ++i) t.driver().idle(1);
    ASSERT_TRUE(run.paused());
    ASSERT_EQ(w->currentEditor(), module);
    command(*w, cmdCallingFunction);
    EXPECT_EQ(w->currentEditor(), w->programEditor());
    EXPECT_EQ(w->programEditor()->frameLine(), 1);
    // Going back down the chain must also take the caller's mark away: frameLine() is -1 in an
    // editor that shows no frame.
    command(*w, cmdCalledFunction);
    EXPECT_EQ(w->currentEditor(), module);
    EXPECT_EQ(module->frameLine(), 1);
    EXPECT_EQ(w->programEditor()->frameLine(), -1);
    command(*w, cmdRun);
    for (int32_t i = 0; i < 50 && run.busy(); ++i) t.driver().idle(1);
    // Program indexes count from 1, so pick(a, 2) takes the second element of 4, 5.
    EXPECT_EQ(draft(), "5 ");
}

TEST_F(runSlices, TheCallChainMovesBetweenTheCallerAndTheCurrentFrame) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"FUNCTION f(x)", "+{y = x + 1", "+}RETURN y", "a = 1", "b = f(a)", "PRINT b"});
    cProgramRun& run = runOf(*w);
    for (int32_t i = 0; i < 4; ++i) {
        command(*w, cmdStepInto);
        t.driver().idle(5);
    }
    ASSERT_TRUE(run.paused());
    ASSERT_EQ(w->programEditor()->execLine(), 1);
    command(*w, cmdCallingFunction);
    // Only the viewed frame moves along the chain; currentFrame stays where execution stopped, so
    // coming back makes the two equal again.
    EXPECT_EQ(run.executor()->viewedFrame, run.executor()->currentFrame->caller);
    EXPECT_EQ(w->programEditor()->frameLine(), 4);
    command(*w, cmdCallingFunction);  // the outermost frame has no caller
    EXPECT_EQ(w->programEditor()->frameLine(), 4);
    command(*w, cmdCalledFunction);
    EXPECT_EQ(run.executor()->viewedFrame, run.executor()->currentFrame);
    script.box().textContains("Stop Program<1>?   ").answer(idNo);
    // Answering No must leave the run as it was, still paused.
    command(*w, cmdStop);
    EXPECT_TRUE(run.paused());
}

TEST_F(runSlices, NothingRestartsOrRecompilesWhileNativeCodeRuns) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"a = 1", "PRINT a"});
    cProgramRun& run = runOf(*w);
    command(*w, cmdStepInto);
    t.driver().idle(5);
    ASSERT_TRUE(run.paused());
    // As while a numeric routine runs program code on the executor.
    run.executor()->nestedRuns = 1;
    clearBeepLog();
    // Each of the five commands is refused with one beep, and the log was cleared just before, so
    // it holds exactly five. The pause and the marker must survive all of them.
    for (int32_t id : {cmdCompile, cmdMake, cmdRun, cmdStepOver, cmdStepInto}) command(*w, id);
    t.driver().idle(5);
    EXPECT_EQ(beepLog().size(), 5u);
    EXPECT_TRUE(run.paused());
    EXPECT_EQ(w->programEditor()->execLine(), 0);
    // With the count back at 0 the same paused run can be continued, so the refusals left no
    // request behind that spoils it.
    run.executor()->nestedRuns = 0;
    command(*w, cmdRun);
    t.driver().idle(5);
    EXPECT_FALSE(run.busy());
    EXPECT_EQ(draft(), "1 ");
}

TEST_F(runSlices, APauseRequestedWhileTheDraftIsBusyShowsPausing) {
    cProgStatusBar status(frame.get());
    cEditor::setShell({nullptr, &status, nullptr, nullptr});
    auto w = newProgram();
    setProgram(w->programEditor(), {"s = 0", "FOR i = 1 TO 1000000 s += 1", "PRINT s"});
    cProgramRun& run = runOf(*w);
    command(*w, cmdRun);
    // Three rounds are too few for a million passes, so the run is surely still going when the
    // pause is asked for.
    t.driver().idle(3);
    ASSERT_TRUE(run.running);
    EXPECT_STREQ(status.storedText(3), "Running");
    // While the draft is busy the pause can only be noted, in pauseRequested, and the status text
    // shows "Pausing"; the first idle round after the draft is free completes it.
    docs.made[1]->document.busy = true;
    command(*w, cmdPause);
    EXPECT_TRUE(run.pauseRequested);
    EXPECT_STREQ(status.storedText(3), "Pausing");
    docs.made[1]->document.busy = false;
    t.driver().idle(1);
    EXPECT_TRUE(run.paused());
    EXPECT_STREQ(status.storedText(3), "Pause");
    script.box().textContains("Stop Program<1>?   ").answer(idYes);
    command(*w, cmdStop);
    EXPECT_STREQ(status.storedText(3), "");
    // The shell was given the address of the local status bar, so it is withdrawn before that
    // object goes out of scope.
    cEditor::setShell({});
}

TEST_F(runSlices, AProgramsFileDialogsAreTheWindowsOwn) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"F =", "+{\"Data\", \"*.dat\"", "+}\"All\", \"*.*\"",
                                    "name = FOPENDLG(\"Open\", \"x.dat\", F)", "PRINT name",
                                    "PRINT FSAVEDLG(\"Save as\", name, F)"});
    script.fileOpen().answer("/data/run.dat");
    script.fileSave().cancel();
    command(*w, cmdRun);
    for (int32_t i = 0; i < 20 && runOf(*w).busy(); ++i) t.driver().idle(1);
    EXPECT_FALSE(runOf(*w).busy());
    // The first PRINT gives the chosen name and a space. The cancelled save dialog returns an
    // empty text, which adds just its own space, hence two at the end.
    EXPECT_EQ(draft(), "/data/run.dat  ");
}

TEST_F(runSlices, TheInputDialogOffersTheTextAndGivesBackTheEntry) {
    auto w = newProgram();
    cProgramRun& run = runOf(*w);
    // The two scripted dialogs are used in order, one for each inputDialog call below; the first
    // also checks that the offered text is in the entry and that the entry has the focus.
    script.dialog(cInpDlg::templateId).expectText(cInpDlg::entryId, "2.5").expectFocus(cInpDlg::entryId)
        .set(cInpDlg::entryId, "17").click(idOk);
    script.dialog(cInpDlg::templateId).type(cInpDlg::entryId, "x").click(idCancel);
    cString answer;
    EXPECT_TRUE(run.inputDialog(cString("Value of a"), cString("2.5"), &answer));
    EXPECT_EQ(answer.str(), "17");
    // Cancel must leave the caller's string alone although something was typed, so a known value
    // is put there first.
    answer = cString("kept");
    EXPECT_FALSE(run.inputDialog(cString("Value of a"), cString("2.5"), &answer));
    EXPECT_EQ(answer.str(), "kept");
}

}  // namespace
