// What a run asks of the Report and the Draft (recording doubles): output mode and read-only
// documents around the run, REFRESH with a viewer that must grow, which document comes forward
// on output and on REPORT, and Stop after a pause leaving the documents alone.
#include <string>
#include <vector>

#include "platform/messageBox.h"
#include "program/cProgramRun.h"
#include "runFixture.h"
#include "shell/commandIds.h"

namespace {

struct runDocumentCalls : runFixture {
    cRecordingDocument& report() { return docs.made[0]->document; }
    cRecordingDocument& draft() { return docs.made[1]->document; }
    static bool logged(const cRecordingDocument& d, const std::string& line) {
        for (const std::string& l : d.runLog)
            if (l == line) return true;
        return false;
    }
    void runToEnd(cProgram& w) {
        for (int32_t i = 0; i < 50 && runOf(w).busy(); ++i) t.driver().idle(1);
    }
    void showReport(cProgram& w) {
        if (w.activeDocument() != w.reportPane()) command(w, cmdReportDraft);
    }
};

TEST_F(runDocumentCalls, TheDocumentsAreReadOnlyAndTheDraftInOutputModeOnlyWhileRunning) {
    auto w = newProgram();
    setProgram(w->programEditor(), {"a = 1", "PRINT a"});
    cProgramRun& run = runOf(*w);
    command(*w, cmdStepInto);
    t.driver().idle(3);
    ASSERT_TRUE(run.paused());
    EXPECT_TRUE(report().editable);
    EXPECT_TRUE(draft().editable);
    EXPECT_FALSE(draft().outputMode);
    // A step runs with both documents read-only and the Draft taking output; the pause ends it.
    command(*w, cmdStepInto);
    EXPECT_TRUE(run.running);
    EXPECT_FALSE(report().editable);
    EXPECT_FALSE(draft().editable);
    EXPECT_TRUE(draft().outputMode);
    t.driver().idle(3);
    ASSERT_TRUE(run.paused());
    EXPECT_TRUE(report().editable);
    EXPECT_TRUE(draft().editable);
    EXPECT_FALSE(draft().outputMode);
    EXPECT_TRUE(logged(report(), "refresh objects"));
    EXPECT_TRUE(logged(draft(), "clear marks"));
    // Stop while paused: the documents were refreshed at the pause and are not again.
    report().runLog.clear();
    draft().runLog.clear();
    script.box().textContains("Stop Program<1>?   ").answer(idYes);
    command(*w, cmdStop);
    EXPECT_FALSE(run.busy());
    EXPECT_TRUE(report().runLog.empty());
    EXPECT_TRUE(draft().runLog.empty());
}

TEST_F(runDocumentCalls, RefreshWithAViewerThatMustGrowWaitsForTheDocumentsThenGoesOn) {
    for (bool stopWhileWaiting : {false, true}) {
        SCOPED_TRACE(stopWhileWaiting);
        auto w = newProgram();
        setProgram(w->programEditor(), {"REFRESH", "PRINT 1"});
        cProgramRun& run = runOf(*w);
        report().needsResize = true;
        command(*w, cmdRun);
        t.driver().idle(1);
        ASSERT_TRUE(run.running);
        report().runLog.clear();
        draft().runLog.clear();
        t.driver().idle(1);
        // The slice that met REFRESH: the viewers refreshed and checked, the run waiting as a
        // request with the documents still read-only and the Draft still taking output.
        EXPECT_FALSE(run.running);
        EXPECT_TRUE(run.paused());
        EXPECT_TRUE(run.requestPending);
        EXPECT_TRUE(run.runRequested);
        ASSERT_FALSE(report().runLog.empty());
        EXPECT_EQ(report().runLog.front(), "refresh objects");
        EXPECT_TRUE(logged(report(), "clear marks"));
        EXPECT_TRUE(logged(draft(), "clear marks"));
        EXPECT_TRUE(draft().outputMode);
        EXPECT_FALSE(report().editable);
        report().needsResize = false;
        if (stopWhileWaiting) {
            // Stopped in that moment, the run gives the documents back all the same.
            script.box().textContains("Stop Program<1>?   ").answer(idYes);
            command(*w, cmdStop);
            EXPECT_FALSE(run.busy());
            EXPECT_FALSE(draft().outputMode);
            EXPECT_TRUE(report().editable);
            EXPECT_TRUE(draft().editable);
            EXPECT_EQ(draft().output, "");
        } else {
            runToEnd(*w);
            EXPECT_FALSE(run.busy());
            EXPECT_EQ(draft().output, "1 ");
        }
        docs.made.clear();
    }
}

TEST_F(runDocumentCalls, OutputBringsTheDraftForwardUnlessTheReportShowsAViewer) {
    for (bool viewer : {false, true}) {
        SCOPED_TRACE(viewer);
        auto w = newProgram();
        setProgram(w->programEditor(), {"PRINT 1"});
        report().dataViewer = viewer;
        showReport(*w);
        command(*w, cmdRun);
        runToEnd(*w);
        EXPECT_EQ(draft().output, "1 ");
        EXPECT_EQ(w->activeDocument(), viewer ? w->reportPane() : w->draftPane());
        docs.made.clear();
    }
}

TEST_F(runDocumentCalls, ReportAndDraftStatementsGiveTheDocumentsAtLeastHalf) {
    autoSize = false;
    struct row {
        const char* statement;
        double document;
    } rows[] = {{"REPORT", 0.8}, {"DRAFT", 0.8}};
    for (const row& r : rows) {
        SCOPED_TRACE(r.statement);
        auto w = newProgram();
        setProgram(w->programEditor(), {r.statement});
        w->shares.message = 0.3;
        w->shares.messageRestore = 0.3;
        w->shares.document = 0.2;
        w->relayout();
        command(*w, cmdRun);
        runToEnd(*w);
        EXPECT_EQ(w->shares.message, 0.0);
        EXPECT_DOUBLE_EQ(w->shares.document, r.document);
        EXPECT_EQ(w->activeDocument(), std::string(r.statement) == "REPORT" ? w->reportPane() : w->draftPane());
        docs.made.clear();
    }
}

TEST_F(runDocumentCalls, PanesAutoSizeHidesAMessageAreaWithoutASelectedMessage) {
    for (bool autoSizing : {true, false}) {
        SCOPED_TRACE(autoSizing);
        autoSize = autoSizing;
        auto w = newProgram();
        setProgram(w->programEditor(), {"a = 1", "PRINT a"});
        w->shares.message = 0.3;
        w->shares.messageRestore = 0.3;
        w->relayout();
        command(*w, cmdRun);
        runToEnd(*w);
        EXPECT_EQ(w->shares.message, autoSizing ? 0.0 : 0.3);
        docs.made.clear();
    }
}

}  // namespace
