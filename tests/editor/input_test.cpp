// Keyboard and mouse through the test driver: Shift selection, the end row, word selection by
// double click, the focus click, drag auto-scroll one row per idle round, keys during a
// replace-all.
#include "editorFixture.h"

#include "platform/core/zEvents.h"
#include "platform/system.h"
#include "platform/win/zCaret.h"
#include "platform/win/zCursor.h"

// Sends keys and mouse events to an editor and reads back its caret, selection, scroll position
// and beeps. Drag scrolling and replace-all advance by one step per idle round, so a test decides
// with idle() how far the work has got. cx() and cy() turn a column and a row into pane
// coordinates. Where beeps are counted, the log is cleared just before.
TEST_F(editorFixture, ShiftRightThenShiftLeftLeavesNoSelectionAndShowsTheCaret) {
    setText({"abc"});
    t.driver().key(*ed, vk::right, zShift);
    EXPECT_TRUE(ed->hasSelection());
    EXPECT_FALSE(zCaret::state().visible());
    t.driver().key(*ed, vk::left, zShift);
    EXPECT_FALSE(ed->hasSelection());
    EXPECT_TRUE(zCaret::state().visible());
    // Shift+Up on row 0 keeps the selection as it was.
    t.driver().key(*ed, vk::right, zShift);
    t.driver().key(*ed, vk::up, zShift);
    int32_t c1, l1, c2, l2;
    ed->selection(c1, l1, c2, l2);
    EXPECT_EQ(c2, 1);
}

TEST_F(editorFixture, DownReachesTheEndRowThenStops) {
    setText({"one", "two"});
    ed->setCaret(1, 1);
    t.driver().key(*ed, vk::down);
    // Two lines fill rows 0 and 1; row 2 is the empty row after the text, and the caret may stand
    // there.
    EXPECT_EQ(ed->caretRow(), 2);
    t.driver().key(*ed, vk::down);
    EXPECT_EQ(ed->caretRow(), 2);
    // Ctrl+Right at the end of the last line stays.
    ed->setCaret(1, 3);
    t.driver().key(*ed, vk::right, zCtrl);
    EXPECT_EQ(ed->caretRow(), 1);
    EXPECT_EQ(ed->caretColumn(), 3);
    // Word movement over identifier and operator runs.
    ed->setCaret(0, 0);
    setText({"ab := c_d+1", "x"});
    // ':' is neither an identifier nor an operator character: it separates.
    t.driver().key(*ed, vk::right, zCtrl);
    // From column 0 the caret passes "ab", the blank and the ':' and stops at the '=' in column 4.
    // The next word, c_d, begins at 6.
    EXPECT_EQ(ed->caretColumn(), 4);
    t.driver().key(*ed, vk::right, zCtrl);
    EXPECT_EQ(ed->caretColumn(), 6);
    t.driver().key(*ed, vk::left, zCtrl);
    EXPECT_EQ(ed->caretColumn(), 4);
}

TEST_F(editorFixture, DoubleClickSelectsTheWholeIdentifier) {
    setText({"x = $ab_c + y1"});
    t.driver().idle();
    auto selected = [&] {
        int32_t c1, l1, c2, l2;
        ed->selection(c1, l1, c2, l2);
        return std::make_pair(c1, c2);
    };
    t.driver().mouse(*ed, zTestDriver::doubleClick, cx(6), cy(0));
    t.driver().mouse(*ed, zTestDriver::up, cx(6), cy(0));
    // The identifier $ab_c fills columns 4 to 8, with '$' and '_' as part of it; the end column 9
    // is exclusive.
    EXPECT_EQ(selected(), std::make_pair(4, 9));
    // On the blank just after a word: that word.
    t.driver().mouse(*ed, zTestDriver::doubleClick, cx(9), cy(0));
    t.driver().mouse(*ed, zTestDriver::up, cx(9), cy(0));
    EXPECT_EQ(selected(), std::make_pair(4, 9));
    t.driver().mouse(*ed, zTestDriver::doubleClick, cx(13), cy(0));
    t.driver().mouse(*ed, zTestDriver::up, cx(13), cy(0));
    EXPECT_EQ(selected(), std::make_pair(12, 14));
}

TEST_F(editorFixture, TheFocusClickMovesNoCaretTheNextOneDoes) {
    setText({"abcdef", "ghijkl"});
    // A second window takes the focus away, so that the click on the editor is one that brings the
    // focus back.
    zWindow other(&frame);
    other.setFocus();
    ed->setCaret(0, 0);
    t.driver().click(*ed, cx(3), cy(1));
    EXPECT_TRUE(ed->hasFocus());
    EXPECT_EQ(ed->caretRow(), 0);
    EXPECT_EQ(ed->caretColumn(), 0);
    // The idle round separates the focus click from the next one, which then places the caret as
    // usual.
    t.driver().idle();
    t.driver().click(*ed, cx(3), cy(1));
    EXPECT_EQ(ed->caretRow(), 1);
    EXPECT_EQ(ed->caretColumn(), 3);
}

TEST_F(editorFixture, ADragBelowThePaneScrollsOneRowPerIdleRound) {
    std::vector<std::string> lines(30, "text");
    setText(lines);
    t.driver().idle();
    t.driver().mouse(*ed, zTestDriver::down, cx(1), cy(2));
    // The text area ends at 5 + 240, so this point lies 30 pixels below it.
    t.driver().mouse(*ed, zTestDriver::move, cx(2), 5 + 240 + 30);
    EXPECT_EQ(ed->busy(), 1);
    // Read after the mouse move, so the checks below measure only what the idle rounds add.
    const int32_t top = ed->scroller().topRow;
    t.driver().idle();
    EXPECT_EQ(ed->scroller().topRow, top + 1);
    t.driver().idle();
    EXPECT_EQ(ed->scroller().topRow, top + 2);
    // Keys beep while it runs.
    clearBeepLog();
    t.driver().key(*ed, vk::left);
    EXPECT_EQ(beepLog().size(), 1u);
    t.driver().idle(40);
    // Forty rounds are more than the scroll needs. It stops with the last of the 30 lines, row 29,
    // at the top.
    EXPECT_EQ(ed->scroller().topRow, 29);
    t.driver().mouse(*ed, zTestDriver::up, cx(2), 5 + 240 + 30);
    t.driver().idle();
    EXPECT_EQ(ed->busy(), 0);
    EXPECT_TRUE(ed->hasSelection());
    // Once the button is up, the editor must give up its idle calls, or it would go on being
    // called with nothing to scroll.
    EXPECT_FALSE(ed->idleRegistered());
}

TEST_F(editorFixture, ReplaceAllRunsOneStepPerIdleRoundAndUndoesAtOnce) {
    setText({"aaa", "b a"});
    // The call only starts the work; the text changes in the idle rounds that follow.
    ASSERT_EQ(ed->replaceAll("a", "aa", 0, 0, 0), 1);
    EXPECT_TRUE(ed->replaceAllRunning());
    clearBeepLog();
    t.driver().key(*ed, vk::right);
    t.driver().type(*ed, "q");  // its key and its char
    // One beep for the arrow key and two for the typed letter, whose key and character are refused
    // separately.
    EXPECT_EQ(beepLog().size(), 3u);
    t.driver().idle();
    // One 'a' became "aa". The search continues after the inserted text; otherwise it would find
    // its own output and never finish.
    EXPECT_EQ(text()[0], "aaaa");
    t.driver().idle();
    EXPECT_EQ(text()[0], "aaaaa");
    t.driver().drain(20);
    EXPECT_FALSE(ed->replaceAllRunning());
    EXPECT_EQ(text(), (std::vector<std::string>{"aaaaaa", "b aa"}));
    ed->text().undo();  // shows where
    // The first undo only moves to the place. This one takes back all four replacements, three in
    // the first line and one in the second.
    ed->text().undo();
    EXPECT_EQ(text(), (std::vector<std::string>{"aaa", "b a"}));
}

TEST_F(editorFixture, ALockedPaneHasAGreyCaretItsCursorsAndRefusesTyping) {
    setText({"abc"});
    EXPECT_EQ(zCaret::state().kind, caretSolid);
    ed->setEditable(0);
    EXPECT_EQ(zCaret::state().kind, caretGrey);
    EXPECT_TRUE(zCaret::state().visible());
    EXPECT_EQ(ed->cursorId(), cursorLocked);
    ed->setPaused(1);
    ed->setLockedCursor(1);
    // With both the pause and the locked cursor set, the pause decides the cursor.
    EXPECT_EQ(ed->cursorId(), cursorPaused);
    clearBeepLog();
    t.driver().type(*ed, "x");
    // A locked editor beeps once for a typed letter, not twice as it does during a replace-all.
    EXPECT_EQ(beepLog().size(), 1u);
    EXPECT_EQ(text()[0], "abc");
    ed->setEditable(1);
    EXPECT_EQ(zCaret::state().kind, caretSolid);
    // Unlocking clears the pause and the locked cursor as well, so the normal cursor returns
    // without further calls.
    EXPECT_EQ(ed->cursorId(), cursorIBeam);
    t.driver().type(*ed, "x");
    // The refused letter did not move the caret, so the accepted one lands in column 0.
    EXPECT_EQ(text()[0], "xabc");
}
