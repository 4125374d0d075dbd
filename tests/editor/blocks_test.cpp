// The marker rules under editing, as tables of before → after in the block notation, with the
// prefix invariant checked after every step and after undo: Enter, Backspace and Delete on
// markers, marker-only selections, merging sibling blocks, selection confinement, and the
// block commands.
#include "progEditorFixture.h"
#include "markerRule.h"

#include "platform/core/zEvents.h"


// One row of the editing table. Rows and columns count from 0, and each character of the notation
// is one column, so a marker takes two: the flag, + or -, and the kind, where { opens a block, |
// lies inside, } ends it and = is a block of one line. Text at depth d starts at column 2 * d; in
// "+}b" column 2 is before the b and column 3 after it.
struct blockEdit {
    const char* name;
    const char* before;
    int32_t row, column;
    std::vector<int32_t> keys;  // vk codes; '`' types a backquote; -1 runs the Block command
    const char* after;
};

TEST_F(progFixture, EditsKeepTheMarkerPrefixes) {
    // Enter on a marker splits the block there. With "+{a", "+|b", "+}c" and the caret on the
    // second marker, the upper part shrinks to the one-line block "+=a", and the lower part opens
    // anew as "+{b", "+}c". The empty line between them keeps the two sibling blocks from merging.
    // Where the split would cut through a deeper block, nothing happens.
    const blockEdit cases[] = {
        {"Enter at the end of a last line", "+{a\n+}b", 1, 3, {vk::ret}, "+{a\n+|b\n+}"},
        {"Enter in the text of a first line", "+{ab\n+}c", 0, 3, {vk::ret}, "+{a\n+|b\n+}c"},
        {"Enter on a first line's marker", "x\n+{a\n+}b", 1, 1, {vk::ret}, "x\n\n+{a\n+}b"},
        {"Enter on a one-line block's flag", "+=a", 0, 0, {vk::ret}, "\n+=a"},
        {"Enter on an inside marker splits the block", "+{a\n+|b\n+}c", 1, 1, {vk::ret},
         "+=a\n\n+{b\n+}c"},
        {"Enter on a last line's marker", "+{a\n+|b\n+}c", 2, 1, {vk::ret}, "+{a\n+}b\n\n+=c"},
        {"Enter on an outer marker where the inner block starts", "+{a\n+|+=b\n+}c", 1, 0, {vk::ret},
         "+=a\n\n+{\n+|+=b\n+}c"},
        {"Enter on an outer marker below a deeper block", "+{x\n+|+=a\n+|+{b\n+|+}c\n+}d", 2, 1, {vk::ret},
         "+{x\n+|+=a\n+}\n\n+{\n+|+{b\n+|+}c\n+}d"},
        {"Enter on an outer marker across a deeper block does nothing", "+{a\n+|+{b\n+|+|+=c\n+|+}d\n+}e", 2, 1,
         {vk::ret}, "+{a\n+|+{b\n+|+|+=c\n+|+}d\n+}e"},
        {"Backspace at a block line's text start does nothing", "x\n+=a", 1, 2, {vk::back}, "x\n+=a"},
        {"Backspace joins lines of equal depth", "+{a\n+}b", 1, 2, {vk::back}, "+=ab"},
        {"Delete on a marker removes the level", "+{a\n+|b\n+}c", 1, 1, {vk::del}, "a\nb\nc"},
        {"Delete on an inner marker", "+{a\n+|+{b\n+|+}c\n+}d", 1, 3, {vk::del}, "+{a\n+|b\n+|c\n+}d"},
        {"Delete on an only-prefix last line joins upward", "+{a\n+}", 1, 2, {vk::del}, "+=a"},
        {"A backquote on the prefix comments the block out", "+{a\n+}b\nc", 0, 1, {'`'}, "-{a\n-}b\nc"},
        {"Delete on the 17 brings it back", "-{a\n-}b", 1, 0, {vk::del}, "+{a\n+}b"},
        {"Block on a plain line", "abc", 0, 0, {-1}, "+=abc"},
        {"Block in the middle of a line's text", "abcd", 0, 2, {-1}, "ab\n+=cd"},
        {"Block right below a sibling block", "+=a\nb", 1, 0, {-1}, "+=a\n\n+=b"},
        {"Block above a sibling block", "a\n+=b", 0, 0, {-1}, "+=a\n\n+=b"},
        {"Block on a block's last line", "+{a\n+}b", 1, 2, {-1}, "+{a\n+|+=b\n+}"},
        {"Block on a marker encloses the block", "+{a\n+}b", 0, 1, {-1}, "+{\n+|+{a\n+|+}b\n+}"},
    };
    for (const blockEdit& c : cases) {
        SCOPED_TRACE(c.name);
        setText(c.before);
        // Checks the row's own starting text first, so that a slip in the table is not taken for a
        // fault of the edit.
        ASSERT_EQ(markerRuleBroken(text()), "") << c.before;
        ed->setCaret(c.row, c.column);
        for (int32_t k : c.keys) {
            // The Block command is called directly since it has no key here, and the backquote
            // goes in as typed text because it is a character; the other values are sent as key
            // presses.
            if (k == -1)
                ed->blockCommand();
            else if (k == '`')
                t.driver().type(*ed, "`");
            else
                t.driver().key(*ed, k);
        }
        EXPECT_EQ(joinedLines(text()), c.after);
        EXPECT_EQ(markerRuleBroken(text()), "");
        // Undo brings the text back, well formed.
        while (ed->text().canUndo()) ed->text().undo();
        EXPECT_EQ(markerRuleBroken(text()), "");
    }
}

// Sibling blocks of equal depth may not touch, so taking out the line between them joins them. The
// old end "+}b" and the old start "-{c" both become inside lines, and the lower block takes the
// flag of the upper one: its - turns into +.
TEST_F(progFixture, RemovingTheLineBetweenSiblingBlocksMergesThem) {
    setText("+{a\n+}b\n\n-{c\n-}d");
    ed->setCaret(2, 0);
    ed->deleteLineCommand();
    EXPECT_EQ(joinedLines(text()), "+{a\n+|b\n+|c\n+}d");
    EXPECT_EQ(markerRuleBroken(text()), "");

    // Beside a folded block an empty separator stays, with a warning.
    setText("+{a\n+}b\n\n+=c");
    // Folds rows 0 and 1. The fold list is changed directly, so the scroll range is brought up to
    // date by hand.
    ed->foldList().addBlock(0, 1);
    ed->syncScrollRange();
    // The expected box is announced before the edit, because the warning appears while deleteLine
    // is running.
    t.script().box().textContains("Blocks must be unfolded before merging");
    ed->text().deleteLine(2);
    // The separator is still there: without it the two blocks would touch, and they cannot be
    // merged while one is folded.
    EXPECT_EQ(joinedLines(text()), "+{a\n+}b\n\n+=c");
    EXPECT_EQ(t.script().boxes().back().text, "Blocks must be unfolded before merging");
}

TEST_F(progFixture, NoBlockOpensOnAFoldedHead) {
    setText("+{a\n+}b\nx");
    ed->foldList().addBlock(0, 1);
    ed->syncScrollRange();
    // Column 2 is the start of the head's text, where a block could open if the head were not
    // folded.
    ed->setCaret(0, 2);
    t.script().box().textContains("Cannot insert inside a folded block");
    ed->blockCommand();
    EXPECT_EQ(joinedLines(text()), "+{a\n+}b\nx");
    ASSERT_EQ(t.script().boxes().size(), 1u);
    EXPECT_EQ(t.script().boxes().back().text, "Cannot insert inside a folded block");
    // A bare text has no folds: the same place opens a block.
    cProgramText alone;
    int32_t n = 0;
    // n counts up, so each line goes in after the one before it.
    for (const cString& l : programLines("+{a\n+}b\nx")) alone.insertLineAsIs(n++, l.data(), int32_t(l.length()));
    int32_t line = 0, column = 2;
    // Same text, same line and column, but no editor and no fold list. Success here shows that the
    // refusal above came from the fold and not from the marker rule.
    EXPECT_TRUE(alone.openBlockAt(line, column));
}

TEST_F(progFixture, MarkerOnlySelectionsRemoveTheirLevelsAndSelectionsStopAfterTheBlock) {
    setText("+{+{a\n+|+}b\n+}c");
    ed->setCaret(0, 0);
    // Four steps to the right select "+{+{", the two markers of the first line and none of its
    // text. A level belongs to the whole block, so Delete also takes the matching markers off the
    // lines below.
    t.driver().key(*ed, vk::right, zShift);
    t.driver().key(*ed, vk::right, zShift);
    t.driver().key(*ed, vk::right, zShift);
    t.driver().key(*ed, vk::right, zShift);
    t.driver().key(*ed, vk::del);
    EXPECT_EQ(joinedLines(text()), "a\nb\nc");

    // From inside a block past its last line: the selection ends at the line after the block.
    setText("x\n+{a\n+|b\n+}c\ny\nz");
    ed->setCaret(2, 2);
    // Four steps down from row 2 would run past row 4 if nothing held them. The block ends on row
    // 3, so the selection stops at the start of row 4, which takes in the whole last line of the
    // block.
    for (int i = 0; i < 4; ++i) t.driver().key(*ed, vk::down, zShift);
    int32_t c1, l1, c2, l2;
    // The results come back through the arguments, column before line for each end.
    ed->selection(c1, l1, c2, l2);
    EXPECT_EQ(l2, 4);
    EXPECT_EQ(c2, 0);
}
