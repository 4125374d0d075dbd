// A program run in a program window of the desktop program, with its real Report and Draft:
// the documents read-only while it runs, its output in the Draft, REFRESH redrawing a viewer of
// the Report, a Draft that cannot take output ending the run, a busy Draft holding the run
// back, and a number viewer inserted after the run showing the program's variable. Programs are
// compiled and run by the real compiler and interpreter on a fake clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "compiler/cProc.h"
#include "doceditor/cDocument.h"
#include "editor/cEditor.h"
#include "editor/programText.h"
#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExecutor.h"
#include "interp/cVar.h"
#include "mainFixture.h"
#include "graph/cGraph.h"
#include "platform/clock.h"
#include "platform/dlg/zControl.h"
#include "platform/zBitmap.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/messageBox.h"
#include "platform/system.h"
#include "progfile/cModule.h"
#include "program/cProgram.h"
#include "program/cProgramRun.h"
#include "program/programFiles.h"
#include "shell/cProgBar.h"
#include "shell/cStatusBar.h"
#include "viewers/cText.h"
#include "viewers/cTextEditDlg.h"

namespace fs = std::filesystem;

namespace {

struct runDocuments : mainFixture {
    int64_t now = 0;
    cProgram* p = nullptr;

    runDocuments() { doubles = false; }
    void SetUp() override {
        mainFixture::SetUp();
        setClockSource([this] { return now++; });
    }
    void TearDown() override {
        setClockSource({});
        mainFixture::TearDown();
    }
    // A new program; its documents lay themselves out at idle time first.
    void open() {
        start();
        p = main->programs()[0];
        settle();
    }
    void settle() { t->driver().idle(300); }
    void setProgram(const std::vector<std::string>& lines) { setProgramText(p->programEditor(), lines); }
    cDocument* report() { return dynamic_cast<cDocument*>(p->reportPane()); }
    cDocument* draft() { return dynamic_cast<cDocument*>(p->draftPane()); }
    cProgramRun& run() { return *static_cast<cProgramRun*>(p->runControl()); }
    int32_t windowCommand(int32_t id) {
        zCommandEvt e;
        e.id = id;
        return p->command(e);
    }
    static std::vector<std::string> mainText(cDocument* d) {
        std::vector<std::string> out;
        for (int32_t i = d->doc().pages().at(0).firstPara; i < d->doc().lineCount() - 1; ++i)
            out.emplace_back(d->doc().lineText(i, 0), size_t(d->doc().lineLength(i)));
        return out;
    }
    // Idle rounds until the condition holds; false when it never did.
    template <class F> bool idleUntil(F done, int32_t rounds = 20000) {
        for (int32_t i = 0; i < rounds; ++i) {
            if (done()) return true;
            t->driver().idle(1);
        }
        return done();
    }
    void stopWithYes() {
        t->script().box().textContains("Stop Program<1>?   ").captionIs("Stop").answer(idYes);
        windowCommand(cmdStop);
        settle();
    }
};

TEST_F(runDocuments, DuringARunTheReportRefusesTypingAndThePrintLandsInTheDraft) {
    open();
    setProgram({"PRINTLN 6", "s = 0", "FOR i = 1 TO 100000000 s += 1"});
    cDocument* rep = report();
    cDocument* dr = draft();
    const std::vector<std::string> reportBefore = mainText(rep);
    windowCommand(cmdRun);
    ASSERT_TRUE(idleUntil([&] { return run().running && mainText(dr).size() > 1; }));
    settle();
    EXPECT_TRUE(run().running);
    // Both documents are read-only and the Draft takes the output, which the user cannot undo.
    EXPECT_EQ(rep->documentEditable, 0);
    EXPECT_EQ(dr->documentEditable, 0);
    EXPECT_EQ(dr->doc().outputMode(), 1);
    EXPECT_FALSE(dr->doc().opManager().isRecording());
    EXPECT_EQ(mainText(dr), (std::vector<std::string>{"6 ", ""}));
    // Output brought the Draft forward (the Report holds no viewer).
    EXPECT_EQ(p->activeDocument(), p->draftPane());
    clearBeepLog();
    t->driver().type(*rep, "x");
    settle();
    EXPECT_EQ(mainText(rep), reportBefore);
    EXPECT_FALSE(beepLog().empty());

    stopWithYes();
    EXPECT_FALSE(run().busy());
    EXPECT_EQ(rep->documentEditable, 1);
    EXPECT_EQ(dr->documentEditable, 1);
    EXPECT_EQ(dr->doc().outputMode(), 0);
    EXPECT_TRUE(dr->doc().opManager().isRecording());
    // The Draft's caret is back where the output began: the start of its empty text.
    EXPECT_EQ(dr->caret().paragraph, dr->doc().pages().at(0).firstPara);
    EXPECT_EQ(dr->caret().offset, 0);
    clearBeepLog();
    t->driver().type(*rep, "x");
    settle();
    EXPECT_EQ(mainText(rep), (std::vector<std::string>{"x"}));
    EXPECT_TRUE(beepLog().empty());
}

TEST_F(runDocuments, RefreshRedrawsALiveGraphOfTheReport) {
    // The picture is for people: the installed faces.
    zFontCatalogue::useInstalled();
    open();
    setProgram({"y = 0 .. 1 LEN 40", "y = y * y", "REFRESH", "s = 0", "FOR i = 1 TO 100000000 s += 1"});
    ASSERT_EQ(windowCommand(cmdCompile), 1);
    cExModule* code = p->files().programModule.compiledModule();
    ASSERT_NE(code, nullptr);
    cVar* y = code->findVariable("y", false);
    ASSERT_NE(y, nullptr);
    // A graph of y in the Report, as the Insert menu makes it: live, bound by name.
    cDocument* rep = report();
    auto* graph = new cGraph(&rep->doc().info(), 1);
    graph->setWidth(80);
    graph->setHeight(50);
    cVar* ys[1] = {y};
    graph->buildTracesFromVariables(ys, nullptr, nullptr, nullptr, 1);
    graph->traces()[0].yVar = nullptr;
    const int32_t index = rep->doc().objects().add(graph);
    ASSERT_EQ(index, 0);
    rep->doc().objects().setEntryBits(index, objectEntryTaken | objectEntryPlaced);
    const uint8_t anchor[4] = {21, 32, 32, 0};  // object 0
    if (p->activeDocument() != p->reportPane()) windowCommand(cmdReportDraft);
    ASSERT_EQ(rep->insertTextAtCaret(anchor, 4), 1);
    p->move(0, 0, 900, 640);
    // The Report has the focus, so that Run leaves the panes as they are.
    rep->setFocus();
    settle();
    ASSERT_EQ(p->activeDocument(), p->reportPane());
    rep->invalidateAll();
    t->driver().processEvents();
    zBitmap before;
    ASSERT_TRUE(copySurface(*rep, before));

    windowCommand(cmdRun);
    ASSERT_TRUE(idleUntil([&] {
        cExecutor* x = run().executor();
        return run().running && x && x->currentFrame && x->currentFrame->line >= 3;
    }));
    // The run is in its loop after REFRESH: the graph shows y's data, and the change marks the
    // viewers look at are cleared again.
    EXPECT_TRUE(run().running);
    EXPECT_EQ(graph->traces()[0].yVar, y);
    EXPECT_EQ(y->flags & varChangedView, 0);
    // The Report with its graph viewer stays in front.
    EXPECT_EQ(p->activeDocument(), p->reportPane());
    t->driver().processEvents();
    EXPECT_EQ(graph->needsRefresh(), 0);
    zBitmap during;
    ASSERT_TRUE(copySurface(*rep, during));
    ASSERT_EQ(during.width(), before.width());
    ASSERT_EQ(during.height(), before.height());
    int32_t changed = 0;
    for (int32_t row = 0; row < during.height(); ++row)
        for (int32_t col = 0; col < during.width(); ++col)
            if (during.pixel(col, row) != before.pixel(col, row)) ++changed;
    EXPECT_GT(changed, 20);

    stopWithYes();
    EXPECT_FALSE(run().busy());
    t->driver().processEvents();
    fs::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/program");
    EXPECT_TRUE(saveWindowPicture(*p, std::string(CAVORIN_PICTURES_DIR) + "/program/runDocuments.png"));
}

TEST_F(runDocuments, ADraftThatCannotTakeTheOutputEndsTheRunWithOutputError) {
    open();
    setProgram({"PRINTLN 1", "PAUSE", "PRINTLN 2"});
    cDocument* dr = draft();
    // The Draft holds as many paragraphs as it may: the print's line end cannot be stored.
    dr->doc().setLineCountLimit(dr->doc().lineCount());
    t->script().box().textContains("Output error").answer(idOk);
    windowCommand(cmdRun);
    ASSERT_TRUE(idleUntil([&] { return !run().running && !run().requestPending && run().paused(); }));
    ASSERT_EQ(t->script().boxes().size(), 1u);
    // PAUSE leaves the program standing at the next line, where the slice ended.
    EXPECT_EQ(t->script().boxes()[0].text, "Error at line 3: Output error   ");
    EXPECT_TRUE(run().outputFailed);
    EXPECT_NE(p->messagePane()->lineString(0).find("Output error"), std::string::npos)
        << p->messagePane()->lineString(0);
    // Paused at the error: the output is over and both documents are editable again.
    EXPECT_EQ(dr->doc().outputMode(), 0);
    EXPECT_EQ(dr->documentEditable, 1);
    stopWithYes();
    EXPECT_FALSE(run().busy());
    EXPECT_EQ(t->script().boxes().size(), 2u);
}

TEST_F(runDocuments, RunWhileTheDraftIsBusyWaitsForItsLayoutAndThenRuns) {
    open();
    setProgram({"PRINTLN 7"});
    cDocument* dr = draft();
    dr->doc().scheduleFullRelayout(0);
    ASSERT_TRUE(dr->deferredWorkPending());
    windowCommand(cmdRun);
    // The run waits as a request; the Draft is asked to finish its pending work.
    EXPECT_TRUE(run().requestPending);
    EXPECT_TRUE(run().runRequested);
    EXPECT_FALSE(run().running);
    EXPECT_EQ(dr->refreshingObjects(), 1);
    EXPECT_TRUE(p->programEditor()->editable());
    ASSERT_TRUE(idleUntil([&] { return !run().busy(); }));
    settle();
    EXPECT_EQ(mainText(dr), (std::vector<std::string>{"7 ", ""}));
    EXPECT_EQ(dr->documentEditable, 1);
    EXPECT_TRUE(t->script().boxes().empty());
}

TEST_F(runDocuments, PrintedLinesScrollTheDraftInFewRoundsAndLeaveItAsAFullRepaintShowsIt) {
    open();
    p->move(0, 0, 900, 640);
    settle();
    setProgram({"FOR i = 1 TO 300 PRINTLN i"});
    cDocument* dr = draft();
    windowCommand(cmdRun);
    int32_t rounds = 0, deepest = 0;
    for (; run().busy() && rounds < 5000; ++rounds) {
        t->driver().idle(1);
        deepest = std::max(deepest, dr->vertScrollPosition());
    }
    ASSERT_FALSE(run().busy());
    EXPECT_GT(deepest, 0);
    // Each line still waits for the Draft's layout and scroll, which the slice lets it finish:
    // the message loop is not visited once or twice for every line.
    EXPECT_LT(rounds, 150);
    settle();
    std::vector<std::string> lines;
    for (int32_t i = 1; i <= 300; ++i) lines.push_back(std::to_string(i) + " ");
    lines.emplace_back();
    EXPECT_EQ(mainText(dr), lines);
    // What scrolling down and back to the output's start left on the surface is what a whole
    // repaint draws.
    t->driver().processEvents();
    zBitmap shown;
    ASSERT_TRUE(copySurface(*dr, shown));
    dr->invalidateAll();
    zBitmap repainted;
    ASSERT_TRUE(copySurface(*dr, repainted));
    ASSERT_EQ(shown.width(), repainted.width());
    ASSERT_EQ(shown.height(), repainted.height());
    for (int32_t y = 0; y < shown.height(); ++y)
        for (int32_t x = 0; x < shown.width(); ++x) ASSERT_EQ(shown.pixel(x, y), repainted.pixel(x, y)) << x << "," << y;
}

TEST_F(runDocuments, TheProgramBarAndStatusBarShowTheRunStateAndTheCallChain) {
    open();
    cProgBar* bar = main->programBar();
    cProgStatusBar* status = main->statusBar();
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(status, nullptr);
    auto down = [&](int32_t entry) { return (bar->flags(entry) & cToolBar::flagDown) != 0; };
    auto enabled = [&](int32_t entry) { return (bar->flags(entry) & cToolBar::flagEnabled) != 0; };
    setProgram({"FUNCTION f(x)", "+{y = x + 1", "+}RETURN y", "a = 1", "b = f(a)", "PRINTLN b"});
    for (int32_t i = 0; i < 3; ++i) {
        windowCommand(cmdStepInto);
        ASSERT_TRUE(idleUntil([&] { return run().paused() && !run().requestPending; }));
    }
    ASSERT_EQ(p->programEditor()->execLine(), 0);
    EXPECT_STREQ(status->storedText(3), "Pause");
    ASSERT_NE(status->messageText(), nullptr);
    EXPECT_STREQ(status->messageText(), "Function: f");
    EXPECT_FALSE(down(14));
    EXPECT_TRUE(down(17));
    // In f: its caller can be viewed, nothing lies beyond the current frame.
    EXPECT_TRUE(enabled(19));
    EXPECT_FALSE(enabled(20));
    windowCommand(cmdCallingFunction);
    EXPECT_FALSE(enabled(19));
    EXPECT_TRUE(enabled(20));
    EXPECT_EQ(p->programEditor()->frameLine(), 4);
    windowCommand(cmdCalledFunction);
    EXPECT_TRUE(enabled(19));
    EXPECT_FALSE(enabled(20));
    stopWithYes();
    EXPECT_STREQ(status->storedText(3), "");

    // A pause asked for while the Draft is busy shows "Pausing" with Run still down.
    setProgram({"s = 0", "FOR i = 1 TO 100000000 s += 1"});
    windowCommand(cmdRun);
    ASSERT_TRUE(idleUntil([&] { return run().running; }));
    EXPECT_STREQ(status->storedText(3), "Running");
    EXPECT_TRUE(down(14));
    draft()->doc().scheduleFullRelayout(0);
    windowCommand(cmdPause);
    ASSERT_TRUE(run().pauseRequested);
    EXPECT_STREQ(status->storedText(3), "Pausing");
    EXPECT_TRUE(down(14));
    ASSERT_TRUE(idleUntil([&] { return run().paused() && !run().requestPending; }));
    EXPECT_STREQ(status->storedText(3), "Pause");
    EXPECT_FALSE(down(14));
    EXPECT_TRUE(down(17));
    stopWithYes();
}

TEST_F(runDocuments, PanesAutoSizeSwitchedOffReachesTheOpenWindowBeforeItsNextRun) {
    open();
    setProgram({"a = 1", "PRINTLN a"});
    p->shares.message = p->shares.messageRestore = 0.3;
    p->relayout();
    ASSERT_TRUE(p->panesAutoSize());
    command(cmdAutoSize);
    EXPECT_FALSE(p->panesAutoSize());
    windowCommand(cmdRun);
    ASSERT_TRUE(idleUntil([&] { return !run().busy(); }));
    // The message area stays where the user left it.
    EXPECT_EQ(p->shares.message, 0.3);
    command(cmdAutoSize);
    EXPECT_TRUE(p->panesAutoSize());
}

}  // namespace

TEST_F(runDocuments, ANumberViewerInsertedAfterTheRunShowsTheProgramsVariable) {
    open();
    setProgram({"s = 2 * SIN(1)", "PRINTLN s"});
    windowCommand(cmdRun);
    ASSERT_TRUE(idleUntil([&] { return !run().busy(); }));
    cDocument* rep = report();
    if (p->activeDocument() != p->reportPane()) windowCommand(cmdReportDraft);
    rep->setFocus();
    settle();
    // Insert Variable: the viewer binds to the window's compiled program, as the ones the
    // window binds at its runs and loads do.
    t->script().dialog(variableDialogId).set(variableDlgName, "s").click(idOk);
    windowCommand(cmdInsertVariable);
    settle();
    ASSERT_EQ(rep->doc().objects().count(), 1);
    auto* viewer = dynamic_cast<cText*>(rep->doc().objects().object(0));
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(viewer->boundVar(), p->files().programModule.compiledModule()->findVariable("s", false));
    EXPECT_NE(viewer->boundVar(), nullptr);
    EXPECT_NE(viewer->text.str().find("1.68"), std::string::npos) << viewer->text.str();
}
