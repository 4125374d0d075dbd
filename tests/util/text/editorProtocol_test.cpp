// The protocol every editor follows with its caret ring and its text stream: a ring step per
// user action, the log's group closed at the action's end, the oldest group dropped when the
// ring overwrites its oldest step, and undo or redo driven by the ring.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util/text/cUndoRing.h"
#include "util/text/textHelpers.h"

using namespace textTest;

namespace {
struct MiniEditor {
    cTextStream text{true, true};
    cUndoRing ring;
    int32_t line = 0, column = 0;

    explicit MiniEditor(int32_t depth) {
        ring.init(10);
        ring.setWrapIndex(depth);
    }
    void endTyping() {
        if (!ring.closed) ring.endStep(text.opManager().closeGroup() == 0);
    }
    void type(const std::string& s) {
        for (char c : s) {
            if (ring.breaksStep(line, column)) endTyping();
            int32_t l0 = line, c0 = column;
            text.insertChar(line, column, c);
            ++column;
            if (ring.amend(l0, c0, line, column, 0, 0)) text.opManager().dropOldestGroup();
        }
    }
    void deleteLineAt(int32_t l) {
        endTyping();
        if (ring.push(line, column, l, 0, 0, 0)) text.opManager().dropOldestGroup();
        text.deleteLine(l);
        line = l;
        column = 0;
        ring.endStep(text.opManager().closeGroup() == 0);
    }
    void moveTo(int32_t l, int32_t c) {
        line = l;
        column = c;
    }
    // One Undo command: 1 when the text changed.
    int undo() {
        int32_t top, left;
        int r = ring.undo(line, column, top, left);
        if (r) {
            endTyping();
            text.undo();
        }
        return r;
    }
    int redo() {
        int32_t top, left;
        int r = ring.redo(line, column, top, left);
        if (r) text.redo();
        return r;
    }
};
}  // namespace

TEST(editorProtocol, UndoAndRedoRestoreTextAndCaretStepByStep) {
    MiniEditor e(25);
    e.type("hello");
    e.moveTo(0, 0);
    e.type(">");
    e.deleteLineAt(0);
    EXPECT_EQ(linesOf(e.text), Lines{});
    e.moveTo(7, 7);  // the caret elsewhere: the first Undo only brings it back
    EXPECT_EQ(e.undo(), 0);
    EXPECT_EQ(e.line, 0);
    EXPECT_EQ(e.column, 0);
    EXPECT_EQ(e.undo(), 1);
    EXPECT_EQ(linesOf(e.text), (Lines{">hello"}));
    EXPECT_EQ(e.column, 1);  // where the deletion was asked for
    EXPECT_EQ(e.undo(), 1);  // the caret already stands where ">" was typed
    EXPECT_EQ(linesOf(e.text), (Lines{"hello"}));
    EXPECT_EQ(e.column, 0);
    EXPECT_EQ(e.undo(), 0);  // to the end of the typing of "hello" first ...
    EXPECT_EQ(e.column, 5);
    EXPECT_EQ(e.undo(), 1);  // ... and only then the text
    EXPECT_EQ(linesOf(e.text), Lines{});
    EXPECT_EQ(e.column, 0);
    EXPECT_EQ(e.undo(), 0);
    EXPECT_FALSE(e.text.canUndo());
    EXPECT_FALSE(e.ring.isModified());

    EXPECT_EQ(e.redo(), 1);
    EXPECT_EQ(linesOf(e.text), (Lines{"hello"}));
    EXPECT_EQ(e.column, 5);
    e.moveTo(0, 0);
    EXPECT_EQ(e.redo(), 1);
    EXPECT_EQ(linesOf(e.text), (Lines{">hello"}));
    EXPECT_EQ(e.column, 1);
    e.moveTo(3, 3);
    EXPECT_EQ(e.redo(), 0);  // the caret goes to where the deletion was asked for first
    EXPECT_EQ(e.column, 1);
    EXPECT_EQ(e.redo(), 1);
    EXPECT_EQ(linesOf(e.text), Lines{});
    EXPECT_EQ(e.redo(), 0);
    EXPECT_FALSE(e.text.canRedo());
    EXPECT_TRUE(e.ring.isModified());
}

TEST(editorProtocol, RingWrapDropsTheOldestGroupsAndStaysInStep) {
    MiniEditor e(3);  // four ring indexes: three undoable steps
    for (int i = 0; i < 6; ++i) {
        e.moveTo(i, 0);
        e.type(std::string(1, char('a' + i)));
        e.text.insertLine(i + 1, nullptr, 0);  // not part of any step: recorded in the group
    }
    // Six typed lines; only the last three steps can be undone.
    int undone = 0;
    for (int guard = 0; guard < 20; ++guard) {
        int32_t l = e.line, c = e.column;
        int r = e.undo();
        if (!r && l == e.line && c == e.column) break;
        undone += r;
    }
    EXPECT_EQ(undone, 3);
    EXPECT_EQ(linesOf(e.text), (Lines{"a", "b", "c", ""}));
    EXPECT_FALSE(e.text.canUndo());
}
