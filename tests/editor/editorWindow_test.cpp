// The editor window: its command table with the memory guard and the refusals of a locked
// editor, menu and program-bar states in the Editable, Locked and Paused states, focus, and
// printing the text or the selection.
#include <algorithm>
#include <cstdlib>

#include "editorWindowFixture.h"
#include "platform/print/zPrinterDisplay.h"
#include "platform/test/fakePrinter.h"
#include "platform/win/zCursor.h"
#include "shell/cPrintManager.h"
#include "shell/commandIds.h"

namespace {
// Program-bar entries of the editing buttons.
enum : int32_t { barPrint = 3, barUndo = 4, barRedo = 5, barCut = 6, barCopy = 7, barPaste = 8, barBlock = 9,
                 // These are positions in the program bar, not command ids, so they must change
                 // with the bar's layout.
                 barReplace = 12, barReplaceAgain = 13 };

using editorWindow = editorWindowFixture;

TEST_F(editorWindow, CommandsOutsideTheEditorAnswerZeroAndLowMemoryGuardsOnlyTheGuardedOnes) {
    // Zero means the editor does not know the command. A command it knows but refuses still
    // answers 1, as Copy does below.
    for (int32_t id : {cmdPasteSpecial, cmdClearDraft, cmdGoToPage, cmdSave, 8999})
        EXPECT_EQ(command(id), 0) << id;

    setText({"alpha", "beta", "gamma", "delta"});
    // From here on the editor is told that 100000 bytes are free. The source stays in force until
    // TearDown() removes it.
    setFreeMemorySource([] { return uint64_t(100000); });
    ed->setSelectionRange(0, 0, 3, 0);
    // The box is scripted before the command because it opens and closes inside command().
    t.script().box().captionIs("Cavorin");
    EXPECT_EQ(command(cmdCopy), 1);
    ASSERT_EQ(t.script().boxes().size(), 1u);
    EXPECT_EQ(t.script().boxes()[0].text, "Memory is very low.  \nOperation aborted.");
    EXPECT_EQ(t.script().boxes()[0].caption, "Cavorin");

    // Unguarded: they still act.
    EXPECT_EQ(command(cmdDelete), 1);
    // The refused Copy left the selection alone, so Delete removes columns 0 to 3 and "alpha"
    // becomes "ha".
    EXPECT_EQ(ed->lineString(0), "ha");
    EXPECT_EQ(command(cmdDeleteLine), 1);
    EXPECT_EQ(text(), (std::vector<std::string>{"beta", "gamma", "delta"}));
    EXPECT_EQ(command(cmdGoToEnd), 1);
    // Three lines are left, so the end is row 2, the last line itself and not the empty row after
    // it.
    EXPECT_EQ(ed->caretRow(), 2);
    EXPECT_EQ(command(cmdGoToTop), 1);
    EXPECT_EQ(ed->caretRow(), 0);
    // Still the one box from Copy: the four commands since then raised none.
    EXPECT_EQ(t.script().boxes().size(), 1u);
}

TEST_F(editorWindow, ALockedEditorBeepsOnEditingCommandsSentDirectly) {
    setText({"one", "two"});
    ed->setSelectionRange(0, 0, 3, 0);
    // With text on the clipboard, the refusal of Paste below comes from the lock and not from
    // having nothing to paste.
    command(cmdCopy);  // something on the clipboard to paste
    ed->insertLineAsIs(2, "three", 5);
    ed->setEditable(0);
    const std::vector<std::string> before = text();
    for (int32_t id : {int32_t(cmdUndo), int32_t(cmdCut), int32_t(cmdPaste), int32_t(cmdBlock),
                       int32_t(cmdDelete), int32_t(cmdDeleteLine)}) {
        // Cleared in each round so that the count of one belongs to this command alone.
        clearBeepLog();
        EXPECT_EQ(command(id), 1) << id;
        EXPECT_EQ(beepLog().size(), 1u) << id;
        EXPECT_EQ(text(), before) << id;
    }
}

// The states build on each other: the selection made with Shift+Right lasts through the lock and
// the pause until clearSelection(), so the order of the blocks matters.
TEST_F(editorWindow, MenuAndBarFollowTheEditableLockedAndPausedStates) {
    setText({"one", "two"});
    ed->updateMenus();
    EXPECT_TRUE(menuOn(cmdPrint));
    EXPECT_FALSE(menuOn(cmdCopy));
    EXPECT_FALSE(menuOn(cmdCut));
    EXPECT_FALSE(menuOn(cmdPasteSpecial));
    // Delete Line needs no selection, unlike Cut and Copy.
    EXPECT_TRUE(menuOn(cmdDeleteLine));
    t.driver().key(*ed, vk::right, zShift);
    t.driver().key(*ed, vk::right, zShift);
    // The buttons are read before updateMenus() runs, so a change of selection reaches the bar by
    // itself. The menu is read after the call.
    EXPECT_TRUE(buttonOn(barCopy));
    EXPECT_TRUE(buttonOn(barCut));
    ed->updateMenus();
    EXPECT_TRUE(menuOn(cmdCopy));
    EXPECT_TRUE(menuOn(cmdCut));
    EXPECT_TRUE(menuOn(cmdDelete));

    // Locked: nothing edits, nothing prints; Copy still follows the selection.
    ed->setEditable(0);
    ed->updateMenus();
    for (int32_t id : {cmdPrint, cmdUndo, cmdRedo, cmdCut, cmdPaste, cmdPasteSpecial, cmdDelete, cmdDeleteLine,
                       cmdBlock, cmdReplace, cmdReplaceAgain})
        EXPECT_FALSE(menuOn(id)) << id;
    EXPECT_TRUE(menuOn(cmdCopy));
    for (int32_t entry : {barPrint, barUndo, barRedo, barCut, barPaste, barBlock, barReplace, barReplaceAgain})
        EXPECT_FALSE(buttonOn(entry)) << entry;
    EXPECT_TRUE(buttonOn(barCopy));
    EXPECT_EQ(ed->cursorId(), cursorLocked);

    // Paused: printing comes back, editing stays off.
    ed->setPaused();
    ed->updateMenus();
    EXPECT_TRUE(menuOn(cmdPrint));
    EXPECT_TRUE(buttonOn(barPrint));
    for (int32_t id : {cmdUndo, cmdRedo, cmdCut, cmdPaste, cmdBlock, cmdReplace, cmdReplaceAgain})
        EXPECT_FALSE(menuOn(id)) << id;
    for (int32_t entry : {barUndo, barRedo, barCut, barPaste, barBlock, barReplace, barReplaceAgain})
        EXPECT_FALSE(buttonOn(entry)) << entry;
    // Copy depends on the selection even in a pause, so it goes grey once the selection is gone.
    ed->clearSelection();
    ed->updateMenus();
    EXPECT_FALSE(menuOn(cmdCopy));
    EXPECT_EQ(ed->cursorId(), cursorPaused);

    // After the run the pause is forgotten: the next lock is a plain lock.
    ed->setEditable(1);
    EXPECT_TRUE(buttonOn(barBlock));
    EXPECT_TRUE(buttonOn(barReplace));
    ed->setEditable(0);
    EXPECT_EQ(ed->cursorId(), cursorLocked);
    EXPECT_FALSE(buttonOn(barPrint));
}

TEST_F(editorWindow, FocusMakesItTheWindowsPaneAndUndoStateReachesBarStatusAndTitles) {
    // SetUp() already gave the editor the focus, so it has to lose it before setFocus() can be
    // seen to do anything.
    frame->setFocus();
    window.log.clear();
    ed->setFocus();
    ASSERT_FALSE(window.log.empty());
    EXPECT_EQ(window.log.front(), "titles");  // from the buttons' refresh
    EXPECT_NE(std::find(window.log.begin(), window.log.end(), "focused pane"), window.log.end());
    EXPECT_EQ(window.focusedPane(), ed.get());

    setText({"x"});
    // Cleared after setText() so that the "titles" entry found below comes from the typed
    // character.
    window.log.clear();
    t.driver().type(*ed, "a");
    EXPECT_TRUE(buttonOn(barUndo));
    EXPECT_EQ(std::string(status->storedText(2)), "Modified");
    EXPECT_NE(std::find(window.log.begin(), window.log.end(), "titles"), window.log.end());
}

// Adds a print manager to the shell and a printer double behind it. The double belongs to whoever
// asked for the printer; fake only points at the latest one and is null until a printer has been
// requested.
struct editorPrinting : editorWindowFixture {
    FakePrinter* fake = nullptr;
    std::unique_ptr<cPrintManager> manager;
    void SetUp() override {
        editorWindowFixture::SetUp();
        zPrinterDisplay::usePrinter([this] {
            auto p = std::make_unique<FakePrinter>();
            fake = p.get();
            return p;
        });
        manager = std::make_unique<cPrintManager>();
        // The shell is handed over as a whole, so the bar, status bar and menu are passed again
        // along with the manager.
        cEditor::setShell({bar.get(), status.get(), &menu, manager.get()});
    }
    void TearDown() override {
        manager.reset();
        // The factory captures this fixture, so it must be gone before the fixture is.
        zPrinterDisplay::usePrinter({});
        editorWindowFixture::TearDown();
    }
};

TEST_F(editorPrinting, SelectionWithoutOneWarnsAndAllPrintsTheWholeText) {
    setText({"first line", "second line"});
    // print() runs its dialog before it returns, so the choice and the click on OK are queued
    // first.
    t.script().dialog(printEditorDialogId).check(printDlgSelection, 1).click(idOk);
    t.script().box().captionIs("Print");
    ed->print("T");
    ASSERT_EQ(t.script().boxes().size(), 1u);
    EXPECT_EQ(t.script().boxes()[0].text, "No text selected");
    EXPECT_EQ(t.script().boxes()[0].caption, "Print");
    ASSERT_NE(fake, nullptr);
    // A printer was created, yet no document was started on it: the missing selection is noticed
    // before any output.
    EXPECT_TRUE(fake->log().empty());

    t.script().dialog(printEditorDialogId).check(printDlgAll, 1).click(idOk);
    ed->print("T");
    ASSERT_FALSE(fake->log().empty());
    EXPECT_EQ(fake->log().front(), "startDoc Cavorin - Program: T");
    EXPECT_EQ(fake->log().back(), "endDoc");
    EXPECT_EQ(fake->pages().size(), 1u);
}
}  // namespace
