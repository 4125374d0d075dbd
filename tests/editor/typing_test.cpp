// Typing, coordinates and limits of the text editor: the rules for blanks, padding, the end
// row, Delete and Backspace at the edges, Tab, line feeds and selections, and the limits.
#include "editorFixture.h"

#include "platform/core/zEvents.h"
#include "platform/system.h"

// Feeds characters and keys to the editor and compares text, caret, message boxes and scroll range
// with expected values. Typing goes through typeChar one byte at a time, while selections are made
// with key events that carry Shift. Each test sets its text and caret first, and where a warning
// is due it scripts the box before the call that brings it up.
TEST_F(editorFixture, CellSizeMarginsAndCoordinates) {
    EXPECT_EQ(ed->status(), 0);
    EXPECT_EQ(ed->charWidth(), 10);
    EXPECT_EQ(ed->lineHeight(), 20);
    EXPECT_EQ(ed->leftMargin(), 10);
    EXPECT_EQ(ed->topMargin(), 5);
    setText({"alpha", "beta", "gamma"});
    EXPECT_EQ(ed->visibleRows(), 3);
    // The end row is a caret row; columns go past the line end.
    ed->setCaret(3, 7);
    EXPECT_EQ(ed->caretRow(), 3);
    EXPECT_EQ(ed->caretLine(), 3);
    // The row is cut to 3, the end row after the three lines, but column 40 stays although no line
    // is that long.
    ed->setCaret(99, 40);
    EXPECT_EQ(ed->caretRow(), 3);
    EXPECT_EQ(ed->caretColumn(), 40);
}

TEST_F(editorFixture, TypingRules) {
    struct step {
        const char* what;
        std::vector<std::string> before;
        int32_t row, column;
        std::string keys;  // chars typed; '\x0e' is Delete, '\b' Backspace
        // 1 inserts, 0 overwrites.
        int32_t insert;
        std::vector<std::string> after;
        int32_t rowAfter, columnAfter;
    };
    // Columns past the text matter here: "x" at column 4 of "ab" fills columns 2 and 3 with blanks
    // and leaves the caret at 5. Delete at column 3 of "ab" pads one blank before "cd" is joined
    // on.
    const std::vector<step> steps = {
        {"a blank past the end stores nothing", {"ab"}, 0, 4, " ", 1, {"ab"}, 0, 5},
        {"a letter past the end pads", {"ab"}, 0, 4, "x", 1, {"ab  x"}, 0, 5},
        {"the end row appends a line", {"ab"}, 1, 0, "cd", 1, {"ab", "cd"}, 1, 2},
        {"Delete on an empty last line joins upward", {"ab", ""}, 1, 0, "\x0e", 1, {"ab"}, 0, 2},
        {"Delete past the end joins the next line", {"ab", "cd"}, 0, 3, "\x0e", 1, {"ab cd"}, 0, 3},
        {"Backspace at column 0 joins", {"ab", "cd"}, 1, 0, "\b", 1, {"abcd"}, 0, 2},
        {"Tab inserts blanks to the next stop", {"ab"}, 0, 1, "\t", 1, {"a   b"}, 0, 4},
        {"Tab in overwrite only moves", {"abcdef"}, 0, 1, "\t", 0, {"abcdef"}, 0, 4},
        {"overwrite replaces", {"abc"}, 0, 1, "XY", 0, {"aXY"}, 0, 3},
        {"line feed splits", {"abcd"}, 0, 2, "\n", 1, {"ab", "cd"}, 1, 0},
        {"char 13 moves without splitting", {"abcd", "ef"}, 0, 2, "\r", 1, {"abcd", "ef"}, 1, 0},
        {"control chars are refused", {"ab"}, 0, 1, "\x0b", 1, {"ab"}, 0, 1},
        {"bytes from 128 up are typed", {"ab"}, 0, 2, "\xe9", 1, {"ab\xe9"}, 0, 3},
    };
    // Text, mode and caret are set again for each step, so no step depends on the one before.
    for (const step& s : steps) {
        setText(s.before);
        ed->setInsertMode(s.insert);
        ed->setCaret(s.row, s.column);
        // The cast keeps a char from 128 up, such as '\xe9', from arriving as a negative number
        // where char is signed.
        for (char c : s.keys) ed->typeChar(uint8_t(c));
        EXPECT_EQ(text(), s.after) << s.what;
        EXPECT_EQ(ed->caretRow(), s.rowAfter) << s.what;
        EXPECT_EQ(ed->caretColumn(), s.columnAfter) << s.what;
    }
}

TEST_F(editorFixture, BackspaceAtTheStartBeepsAndASelectionIsReplaced) {
    setText({"abc", "def"});
    // Empties the log so that the count below covers only the Backspace.
    clearBeepLog();
    ed->typeChar(8);
    EXPECT_EQ(beepLog().size(), 1u);
    EXPECT_EQ(text(), (std::vector<std::string>{"abc", "def"}));

    // Shift+Right twice, then a letter replaces the two characters.
    t.driver().key(*ed, vk::right, zShift);
    t.driver().key(*ed, vk::right, zShift);
    ed->typeChar('X');
    EXPECT_EQ(text(), (std::vector<std::string>{"Xc", "def"}));
    // Across a line end: Delete and Backspace only delete.
    ed->setCaret(0, 1);
    // From column 1 of "Xc" to column 1 of "def": the selection holds "c", the line end and "d",
    // so deleting it leaves "Xef".
    t.driver().key(*ed, vk::down, zShift);
    EXPECT_TRUE(ed->hasSelection());
    t.driver().key(*ed, vk::del);
    EXPECT_EQ(text(), (std::vector<std::string>{"Xef"}));
    EXPECT_FALSE(ed->hasSelection());
}

TEST_F(editorFixture, TypingOnAFoldedHeadWarns) {
    setText({"a", "b", "c", "d"});
    // Hides "b" and "c", which makes row 0 the head of a closed fold.
    ed->foldList().addBlock(0, 2);
    ed->syncScrollRange();
    t.script().box().textContains("Unfold block before editing");
    ed->setCaret(0, 1);
    ed->typeChar('x');
    EXPECT_EQ(text()[0], "a");
    EXPECT_EQ(t.script().boxes().back().text, "Unfold block before editing");
}

TEST_F(editorFixture, LimitsAreCappedAndTheirWarningsShow) {
    struct limits {
        int32_t lines, length;
        int32_t status, linesKept, lengthKept;
    };
    // 0 asks for the default limit and a negative number fails. The caps lie 100 below the largest
    // 32-bit and 16-bit signed values: 2147483647 becomes 2147483547 and 40000 becomes 32667,
    // while values one below the caps are kept.
    for (limits l : {limits{-1, 0, 1, 0, 0}, limits{0, -1, 1, 0, 0},
                     limits{0, 0, 0, cTextStream::defaultLineCountLimit, cTextStream::defaultLineLengthLimit},
                     limits{2147483647, 40000, 0, 2147483547, 32667}, limits{2147483546, 32666, 0, 2147483546, 32666},
                     limits{3, 8, 0, 3, 8}}) {
        auto e = makeEditor(l.lines, l.length);
        EXPECT_EQ(e->status() & 1, l.status) << l.lines << " " << l.length;
        // A failed editor has no limits worth comparing.
        if (l.status) continue;
        EXPECT_EQ(e->text().lineCountLimit(), l.linesKept);
        EXPECT_EQ(e->text().lineLengthLimit(), l.lengthKept);
    }
    ed = makeEditor(2, 4);
    ed->text().insertLine(0, "abcd", 4);
    ed->setCaret(0, 4);
    t.script().box().textContains("Editor's line limit exceeded");
    ed->typeChar('e');
    ed->text().insertLine(1, "x", 1);
    t.script().box().textContains("Editor's size limit exceeded");
    ed->setCaret(2, 0);
    ed->typeChar('y');
    ASSERT_EQ(t.script().boxes().size(), 2u);
    EXPECT_EQ(t.script().boxes()[0].caption, "Cavorin");
    EXPECT_EQ(text(), (std::vector<std::string>{"abcd", "x"}));
    // The third warning comes from the same hooks.
    t.script().box().textContains("Insufficient memory");
    // Calling the hook directly shows the warning without having to exhaust memory.
    ed->text().onOutOfMemory();
    EXPECT_EQ(t.script().boxes().back().text, "Insufficient memory");
}

TEST_F(editorFixture, OneLineGivesTheRangeZeroToOneAndItsLastLineScrollsToTheTop) {
    setText({"only"});
    EXPECT_EQ(ed->scroller().bar(sbVert).min, 0);
    EXPECT_EQ(ed->scroller().bar(sbVert).max, 1);
    std::vector<std::string> lines(50, "x");
    setText(lines);
    // With 50 lines the last one, index 49, can become the top row, and from there lineDown has
    // nowhere to go and answers 0.
    EXPECT_EQ(ed->scroller().scrollToBottom(), 1);
    EXPECT_EQ(ed->scroller().topRow, 49);
    EXPECT_EQ(ed->scroller().lineDown(), 0);
}
