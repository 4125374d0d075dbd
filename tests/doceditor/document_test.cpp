// The document of a program window: read-only menus and bars, the focus that re-enables
// Save and Find, a print that waits for pagination, and the idle task kept for pending steps.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "doceditor/cDocument.h"
#include "paneFixture.h"
#include "platform/font/zFontCatalogue.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/menu/zMenu.h"
#include "platform/system.h"
#include "platform/test/zTestApp.h"
#include "shell/cDocBar.h"
#include "shell/cProgBar.h"
#include "shell/commandIds.h"
#include "shell/documentOptions.h"
#include "shell/sharedLists.h"

namespace {
// Logs each focus and title callback in call order, so a test can compare the whole sequence. It
// reports no previously focused pane.
class recordingOwner : public cDocumentOwner {
public:
    std::vector<std::string> calls;
    void paneFocused(cPane*) override { calls.push_back("focused"); }
    void updateTitles() override { calls.push_back("titles"); }
    cPane* previousFocusedPane() override { return nullptr; }
};

// Replaces the three hooks that would need a user or a printer: confirmation always succeeds, a
// started job just records its title, and a replace step is counted instead of run.
class printingDocument : public cDocument {
public:
    using cDocument::cDocument;
    std::vector<std::string> jobs;
    int32_t replaceSteps = 0;
    bool confirmPrint() override { return true; }
    void startPrintJob(const std::string& title) override { jobs.push_back(title); }
    void replaceStep() override { ++replaceSteps; }
};

struct document : ::testing::Test {
    // Declared first, so it is destroyed last, after the frame, bars and document that follow it.
    zTestApp t;
    std::unique_ptr<zMDIAppFrame> frame;
    std::unique_ptr<cProgBar> bar;
    std::unique_ptr<cDocBar> formatBar;
    zMenu menu;
    recordingOwner owner;
    cDocumentOptions options;
    std::unique_ptr<printingDocument> doc;

    void SetUp() override {
        // One synthetic fixed face is supplied under the same name the font list is built with, so
        // text measurements don't depend on the fonts of the machine running the test.
        zFontCatalogue::useSynthetic({zSyntheticFace::fixed("Times New Roman", 500, 800, 200)});
        installedFontList().build({"Times New Roman"}, {});
        frame = std::make_unique<zMDIAppFrame>("Cavorin");
        frame->move(0, 0, 1000, 800);
        t.app().setMainFrame(frame.get());
        bar = std::make_unique<cProgBar>(frame.get());
        formatBar = std::make_unique<cDocBar>(frame.get());
        // The tests query these ids with isGreyed, so each needs an item in the menu. A new id
        // checked in a test must be added here too.
        for (int32_t id : {cmdSave, cmdPrint, cmdUndo, cmdRedo, cmdCut, cmdCopy, cmdPaste, cmdFind, cmdFindAgain, cmdViewerPopup, cmdInsertEquation, cmdNonbreakingSpace, cmdCharacter, cmdDefineStyles, cmdDocumentSpelling,
                           cmdCharacterMap, cmdViewRuler})
            menu.appendItem(id, "item");
        // The shell is static state shared by all documents and holds raw pointers to this
        // fixture's menu and bars, so it is set before the document exists and has to be emptied
        // again in TearDown.
        cDocument::setShell({&menu, bar.get(), formatBar.get(), nullptr});
        options.viewRuler = 0;
        doc = std::make_unique<printingDocument>(frame.get(), nullptr, options, &owner);
        doc->move(0, 0, 600, 400);
        doc->show();
        // The beep log outlives a single test. Emptying it here lets a test compare an exact
        // count.
        clearBeepLog();
    }
    void TearDown() override {
        // Teardown runs against the order of construction: the document goes while its frame,
        // owner and bars still exist, then the shell drops its pointers before the bars they name
        // are freed, and the frame goes last.
        doc.reset();
        cDocument::setShell({});
        formatBar.reset();
        bar.reset();
        t.app().setMainFrame(nullptr);
        frame.reset();
        zFontCatalogue::useInstalled();
    }
};
}  // namespace

TEST_F(document, ReadOnlyGreysTheEditMenusAndTheFormatBarAndFocusKeepsSaveAndFind) {
    doc->setFocus();
    doc->setEditable(0);
    doc->refreshMenus();
    for (int32_t id : {cmdViewerPopup, cmdInsertEquation, cmdNonbreakingSpace, cmdCharacter, cmdDefineStyles, cmdDocumentSpelling, cmdCharacterMap, cmdPrint}) EXPECT_TRUE(menu.isGreyed(id)) << id;
    EXPECT_FALSE((formatBar->flags(0) & cToolBar::flagEnabled));
    EXPECT_FALSE((bar->flags(10) & cToolBar::flagEnabled));  // Find
    // The focus coming back re-enables Save, Find and Find Again only.
    frame->setFocus();
    // Focus went to the frame just before, so this call is a real change of focus and not a repeat
    // on a pane that already has it.
    doc->setFocus();
    EXPECT_TRUE((bar->flags(2) & cToolBar::flagEnabled));
    EXPECT_TRUE((bar->flags(10) & cToolBar::flagEnabled));
    EXPECT_TRUE((bar->flags(11) & cToolBar::flagEnabled));
    EXPECT_FALSE((bar->flags(3) & cToolBar::flagEnabled));  // Print
    EXPECT_FALSE((formatBar->flags(0) & cToolBar::flagEnabled));

    doc->activate();
    // A read-only document keeps two different cursors after activation, one for the pane and one
    // for the document itself.
    EXPECT_EQ(doc->paneCursorId(), cursorAppStarting);
    EXPECT_EQ(doc->cursorId(), 5103);
    doc->setEditable(1);
    doc->activate();
    EXPECT_EQ(doc->cursorId(), cursorIBeam);
    doc->deactivate();
    EXPECT_EQ(doc->cursorId(), cursorArrow);
    doc->refreshMenus();
    // Checks five of the eight ids greyed above; the test makes no statement about the other three
    // once editing is back.
    for (int32_t id : {cmdViewerPopup, cmdNonbreakingSpace, cmdCharacter, cmdDocumentSpelling, cmdPrint}) EXPECT_FALSE(menu.isGreyed(id)) << id;
    EXPECT_TRUE((formatBar->flags(0) & cToolBar::flagEnabled));
}

TEST_F(document, APrintConfirmedWhileCommandsWaitStartsInTheRoundThatEndsThem) {
    doc->queueDocCommand(docCmdRefreshCaret);
    doc->print("Report");  // the printer refresh waits behind it as command 0
    // One entry is the caret refresh and the other the printer refresh. The print itself is not
    // queued but remembered in printPending.
    EXPECT_EQ(doc->commandQueue().count(), 2);
    EXPECT_TRUE(doc->jobs.empty());
    EXPECT_EQ(doc->printPending, 1);
    t.driver().idle();
    // One idle round leaves the print waiting. The second finishes the queue, starts the job and
    // drops the idle task, all in that same round.
    EXPECT_TRUE(doc->jobs.empty());
    t.driver().idle();
    EXPECT_EQ(doc->jobs, (std::vector<std::string>{"Document: Report"}));
    EXPECT_EQ(doc->idleTaskRegistered, 0);
    // While busy a print only beeps.
    doc->beginBusy();
    doc->print("Report");
    // The log was emptied in SetUp, so a count of one also shows that the earlier, accepted print
    // did not beep.
    EXPECT_EQ(beepLog().size(), 1u);
}

TEST_F(document, TheIdleTaskStaysWhileAReplaceIsPending) {
    doc->queueDocCommand(docCmdRefreshCaret);
    doc->print("Draft");
    // Set directly to imitate a replace in progress, without running a search.
    doc->verifiedReplace = 1;
    // Two rounds cover the two queued commands, so the job starts as in the previous test, but the
    // pending replace keeps the task registered.
    t.driver().idle(2);
    EXPECT_EQ(doc->jobs.size(), 1u);
    EXPECT_EQ(doc->idleTaskRegistered, 1);
    t.driver().idle();
    // Exactly one step after three rounds: the two rounds spent on commands did no replace work.
    EXPECT_EQ(doc->replaceSteps, 1);
    doc->verifiedReplace = 0;
    // After the flag is cleared, one more round passes before the task is expected to be gone.
    t.driver().idle();
    EXPECT_EQ(doc->idleTaskRegistered, 0);
}

TEST_F(document, TheEditHistoryDrivesUndoAndRedoAndTheModifiedMark) {
    ASSERT_TRUE(doc->doc().createEmptySections());
    // Drops whatever creating the sections recorded, so the history starts with nothing to undo.
    doc->doc().opManager().clear();
    const int32_t m = doc->doc().pages().at(0).firstPara;
    // Both lambdas read the button flags afresh on every call, so they can be reused after each
    // change.
    auto undoOn = [&] { return (bar->flags(4) & cToolBar::flagEnabled) != 0; };
    auto redoOn = [&] { return (bar->flags(5) & cToolBar::flagEnabled) != 0; };
    doc->refreshBars();
    EXPECT_FALSE(undoOn());
    // The comparison below is exact, so callbacks from setup must not remain in the log.
    owner.calls.clear();
    ASSERT_TRUE(doc->doc().insertChars(m, 0, "ab", 2));
    // The insertion and its history entry are separate calls, so the range must match the text:
    // "ab" covers offsets 0 to 2 of paragraph m.
    doc->recordEditStep(m, 0, m, 2, 0);
    doc->closeUndoStep();
    // No refreshBars call comes between, so closing the step has to update the buttons itself. The
    // menus are read only after refreshMenus.
    EXPECT_TRUE(undoOn());
    EXPECT_FALSE(redoOn());
    EXPECT_EQ(owner.calls, std::vector<std::string>{"titles"});
    EXPECT_TRUE(doc->history().isModified());
    doc->refreshMenus();
    EXPECT_FALSE(menu.isGreyed(cmdUndo));
    EXPECT_TRUE(menu.isGreyed(cmdRedo));

    doc->markCaretAt(m, 2);  // where the step ended
    ASSERT_EQ(doc->undo(0), 1);
    EXPECT_EQ(doc->doc().lineLength(m), 0);
    EXPECT_EQ(doc->doc().lineCount(), 14);
    EXPECT_FALSE(undoOn());
    EXPECT_TRUE(redoOn());
    // Undoing the only step brings the document back to its unmodified state, not just to its old
    // text.
    EXPECT_FALSE(doc->history().isModified());
}

TEST_F(document, CopyAndCutFollowTheSelection) {
    fillSections(*doc, {"", "", "", "", "", ""}, {"some text"});
    doc->endBusy();
    ASSERT_EQ(doc->placeCaret(doc->doc().pages().at(0).firstPara, 2), 1);
    doc->refreshBars();
    EXPECT_FALSE((bar->flags(7) & cToolBar::flagEnabled));  // Copy
    // Called before each key press, since it applies to the next move. The caret starts at offset
    // 2, and the step right opens a selection from there.
    doc->extendSelectionByNextMove();
    doc->rightKey(false);
    EXPECT_TRUE((bar->flags(7) & cToolBar::flagEnabled));
    EXPECT_TRUE((bar->flags(6) & cToolBar::flagEnabled));  // Cut
    doc->extendSelectionByNextMove();
    doc->leftKey(false);
    // The step left brings the caret back to where the selection began, which leaves it empty, and
    // Cut and Copy go off without a refreshBars call.
    EXPECT_FALSE(doc->hasSelection());
    EXPECT_FALSE((bar->flags(7) & cToolBar::flagEnabled));
    EXPECT_FALSE((bar->flags(6) & cToolBar::flagEnabled));
}
