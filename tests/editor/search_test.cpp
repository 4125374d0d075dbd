// Search in the text editor: whole words with "$", "%" and "_", backward matches that never
// end after the caret, no wrap, a match inside a fold unfolds it.
#include "editorFixture.h"

// Drives the editor's two search entry points. searchText runs over a table: it takes line and
// column by reference, reads them as the start position and leaves the match start in them, while
// the return value tells whether there was a match. find starts from the editor's own caret
// instead, and a hit changes the folds, the selection and the caret.
TEST_F(editorFixture, SearchTable) {
    setText({"abc x_abc abc$ %abc", "ABC abcd abc", "end"});
    struct q {
        const char* what;
        const char* pattern;
        int32_t whole, matchCase, backwards, line, column;
        int32_t found, lineOut, columnOut;
    };
    const std::vector<q> cases = {
        {"forward from a match start finds it", "abc", 0, 1, 0, 0, 0, 1, 0, 0},
        {"forward from a match end finds the next", "abc", 0, 1, 0, 0, 3, 1, 0, 6},
        {"whole word skips _, $, % and longer words", "abc", 1, 1, 0, 0, 1, 1, 1, 9},
        {"ignoring case", "abc", 1, 0, 0, 0, 1, 1, 1, 0},
        {"backward ends at or before the caret", "abc", 0, 1, 1, 0, 12, 1, 0, 6},
        {"backward from a start", "abc", 0, 1, 1, 0, 7, 1, 0, 0},
        {"no wrap forward", "end", 0, 1, 0, 2, 1, 0, 2, 1},
        {"no wrap backward", "abc", 0, 1, 1, 0, 2, 0, 0, 2},
        {"a start past the text starts at the end", "end", 0, 1, 1, 9, 0, 1, 2, 0},
        {"a whole word at the line end", "abcd", 1, 1, 0, 1, 0, 1, 1, 4},
    };
    for (const q& c : cases) {
        // Fresh copies, because searchText writes its result into them and the table is const.
        int32_t line = c.line, column = c.column;
        EXPECT_EQ(ed->searchText(c.pattern, c.whole, c.matchCase, c.backwards, line, column), c.found) << c.what;
        // After a miss the position is not compared, so the last two numbers of such a row have no
        // effect.
        if (c.found) {
            EXPECT_EQ(line, c.lineOut) << c.what;
            EXPECT_EQ(column, c.columnOut) << c.what;
        }
    }
}

TEST_F(editorFixture, FindUnfoldsAndSelects) {
    setText({"head", "one", "two target", "three", "tail"});
    ed->foldList().addBlock(0, 3);
    ed->syncScrollRange();
    EXPECT_EQ(ed->visibleRows(), 2);
    ASSERT_EQ(ed->find("target", 1, 0, 0, nullptr), 1);
    EXPECT_EQ(ed->foldList().blockCount(), 0);
    EXPECT_EQ(ed->visibleRows(), 5);
    int32_t c1, l1, c2, l2;
    ed->selection(c1, l1, c2, l2);
    EXPECT_EQ(l1, 2);
    EXPECT_EQ(c1, 4);
    EXPECT_EQ(c2, 10);
    EXPECT_EQ(ed->caretColumn(), 10);
    // The caret is at column 10, past the only match.
    EXPECT_EQ(ed->find("target", 1, 0, 0, nullptr), 0);
    // Backwards the caret goes to the match start.
    ASSERT_EQ(ed->find("two", 0, 0, 1, nullptr), 1);
    EXPECT_EQ(ed->caretColumn(), 0);
    EXPECT_EQ(ed->caretLine(), 2);
}
