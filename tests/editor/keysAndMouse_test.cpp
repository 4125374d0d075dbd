// Input paths beyond typing: Ctrl+Up/Down and Ctrl+Page Up/Down scroll without moving the
// caret's line, a margin click toggles a breakpoint, a right click and F12 run the word action
// or toggle a fold on a prefix, Find keeps its match clear of the dialog, and fonts swapped
// after construction change the cell everywhere.
#include "editorFixture.h"
#include "progEditorFixture.h"

#include "platform/core/zEvents.h"
#include "platform/core/zHelp.h"
#include "shell/sharedLists.h"

TEST_F(editorFixture, CtrlArrowsAndCtrlPagesScrollOneRowOrColumnKeepingTheCaretLine) {
    std::vector<std::string> lines;
    for (int32_t i = 0; i < 40; ++i) lines.push_back("line " + std::to_string(i) + std::string(100, 'x'));
    setText(lines);
    ed->setCaret(5, 3);
    t.driver().key(*ed, vk::down, zCtrl);
    EXPECT_EQ(ed->scroller().topRow, 1);
    EXPECT_EQ(ed->caretLine(), 5);
    t.driver().key(*ed, vk::up, zCtrl);
    EXPECT_EQ(ed->scroller().topRow, 0);
    t.driver().key(*ed, vk::next, zCtrl);
    EXPECT_EQ(ed->scroller().leftColumn, 1);
    t.driver().key(*ed, vk::prior, zCtrl);
    EXPECT_EQ(ed->scroller().leftColumn, 0);
    EXPECT_EQ(ed->caretLine(), 5);
    EXPECT_EQ(ed->caretColumn(), 3);
    EXPECT_FALSE(ed->hasSelection());
}

TEST_F(editorFixture, FindScrollsTheMatchOutFromUnderTheDialog) {
    std::vector<std::string> lines(100, "nothing here");
    lines[50] = "the needle is here";
    setText(lines);
    // A dialog over window rows 3 to 8, the pane's whole width.
    auto screenRect = [&](int32_t r0, int32_t r1, int32_t c0, int32_t c1) {
        const zPoint a = ed->clientToScreen({cx(c0), cy(r0)});
        const zPoint b = ed->clientToScreen({cx(c1), cy(r1)});
        return zRect{a.x, a.y, b.x, b.y};
    };
    zRect dialog = screenRect(3, 8, 0, 60);
    ASSERT_TRUE(ed->find("needle", 0, 0, 0, &dialog));
    EXPECT_EQ(ed->caretLine(), 50);
    EXPECT_EQ(ed->caretWindowRow(), 0);  // a row is free above the dialog: the match row goes to the top

    ed->setCaret(0, 0);
    dialog = screenRect(0, 6, 0, 60);
    ASSERT_TRUE(ed->find("needle", 0, 0, 0, &dialog));
    EXPECT_GE(ed->caretWindowRow(), 7);  // below the dialog
    int32_t c1, l1, c2, l2;
    ed->selection(c1, l1, c2, l2);
    EXPECT_EQ(l1, 50);
    EXPECT_EQ(c1, 4);
    EXPECT_EQ(c2, 10);
}

TEST_F(editorFixture, FontsSwappedAfterConstructionChangeTheCell) {
    setText({"abc", "def"});
    zFont big("Cell", -40);
    ed->setFonts(&big, nullptr);
    EXPECT_EQ(ed->charWidth(), 2 * 10);
    EXPECT_EQ(ed->lineHeight(), 2 * 20);
    EXPECT_EQ(ed->leftMargin(), 20);
    EXPECT_EQ(ed->scroller().rowHeight, 40);
    // A click lands on the cell of the new size.
    t.driver().click(*ed, ed->leftMargin() + 2 * 20 + 3, ed->topMargin() + 40 + 5);
    t.driver().idle();
    t.driver().click(*ed, ed->leftMargin() + 2 * 20 + 3, ed->topMargin() + 40 + 5);
    EXPECT_EQ(ed->caretLine(), 1);
    EXPECT_EQ(ed->caretColumn(), 2);
    ed->setFonts(font.get(), nullptr);
}

TEST_F(progFixture, MarginClicksRightClicksAndF12) {
    setText("a = 1\n+{while x\n+}b");
    t.driver().idle();
    // A click in the margin area toggles the breakpoint of its row.
    t.driver().click(*ed, 1, ed->topMargin() + 20 + 5);
    EXPECT_EQ(ed->breakpoints().lines(), (std::vector<int32_t>{1}));
    t.driver().click(*ed, 1, ed->topMargin() + 20 + 5);
    EXPECT_EQ(ed->breakpoints().count(), 0);

    // A right click on a keyword asks for its help; on a prefix it folds the block.
    zHelp::clearLog();
    t.driver().mouse(*ed, zTestDriver::rightDown, ed->leftMargin() + 4 * 10 + 2, ed->topMargin() + 20 + 5);
    t.driver().mouse(*ed, zTestDriver::rightUp, ed->leftMargin() + 4 * 10 + 2, ed->topMargin() + 20 + 5);
    ASSERT_EQ(zHelp::log().size(), 1u);
    EXPECT_EQ(zHelp::log()[0].key, "while");
    t.driver().mouse(*ed, zTestDriver::rightDown, ed->leftMargin() + 2, ed->topMargin() + 20 + 5);
    t.driver().mouse(*ed, zTestDriver::rightUp, ed->leftMargin() + 2, ed->topMargin() + 20 + 5);
    EXPECT_EQ(ed->foldList().hiddenCount(1), 1);
    // F12 at the caret does the same as the right click: on the prefix it unfolds again.
    ed->setCaret(1, 0);
    t.driver().key(*ed, vk::f12);
    EXPECT_EQ(ed->foldList().hiddenCount(1), 0);
}

TEST_F(progFixture, InsertTogglesTheModeTheDocumentsAndTheStatusBarShare) {
    setGlobalInsertMode(1);
    setText("+=abc\n");
    ed->setFocus();
    t.driver().key(*ed, vk::insert);
    EXPECT_EQ(globalInsertMode(), 0);
    EXPECT_EQ(ed->insertMode(), 0);
    // A document's Insert key switches the program editors too.
    setGlobalInsertMode(1);
    EXPECT_EQ(ed->insertMode(), 1);
}
