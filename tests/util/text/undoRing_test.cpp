#include <gtest/gtest.h>

#include <vector>

#include "platform/heap.h"
#include "util/text/cUndoRing.h"

namespace {
struct Ring : ::testing::Test {
    cUndoRing ring;
    void SetUp() override { ring.init(10); }
    // A step from (i, 0) to (i, 1) with its scroll position.
    int pushStep(int i) { return ring.push(i, 0, i, 1, 0, 0); }
};
}  // namespace

TEST_F(Ring, FreshRingHasNothingToUndoAndCountsAsSavedAndCompiled) {
    int32_t l = 3, c = 4, top = -7, left = -7;
    EXPECT_EQ(ring.undo(l, c, top, left), 0);
    EXPECT_EQ(ring.redo(l, c, top, left), 0);
    EXPECT_EQ(l, 3);
    EXPECT_FALSE(ring.isModified());
    EXPECT_FALSE(ring.needsCompiling());
    EXPECT_EQ(ring.wrapIndex, 25);
}

TEST_F(Ring, WrappingOverwritesTheOldestStep) {
    for (int i = 1; i <= 25; ++i) EXPECT_EQ(pushStep(i), 0) << i;
    EXPECT_EQ(pushStep(26), 1);
    EXPECT_EQ(pushStep(27), 1);
    int undone = 0;
    for (;;) {
        int32_t l = 0, c = 0, top = 0, left = 0;
        const cUndoStep* s = ring.step(ring.current);
        l = s->lineAfter;
        c = s->columnAfter;
        if (!ring.undo(l, c, top, left)) break;
        ++undone;
    }
    EXPECT_EQ(undone, 25);
}

TEST_F(Ring, SavedStateIsLostWhenNewStepsReplaceIt) {
    for (int i = 1; i <= 5; ++i) pushStep(i);
    ring.savedMark = ring.current;
    EXPECT_FALSE(ring.isModified());
    int32_t l = 5, c = 1, top, left;
    ASSERT_EQ(ring.undo(l, c, top, left), 1);
    l = 4, c = 1;
    ASSERT_EQ(ring.undo(l, c, top, left), 1);
    EXPECT_TRUE(ring.isModified());
    pushStep(10);
    pushStep(11);  // takes index 5, the saved state's
    EXPECT_EQ(ring.savedMark, -1);
    EXPECT_TRUE(ring.isModified());
}

TEST_F(Ring, UndoFirstMovesTheCaretThenChangesTheText) {
    ring.push(2, 3, 2, 8, 0, 0);
    int32_t l = 9, c = 9, top = -1, left = -1;
    EXPECT_EQ(ring.undo(l, c, top, left), 0);
    EXPECT_EQ(l, 2);
    EXPECT_EQ(c, 8);
    EXPECT_EQ(ring.undo(l, c, top, left), 1);
    EXPECT_EQ(l, 2);
    EXPECT_EQ(c, 3);
    l = 0, c = 0;
    EXPECT_EQ(ring.redo(l, c, top, left), 0);  // to the before-position first
    EXPECT_EQ(c, 3);
    EXPECT_EQ(ring.redo(l, c, top, left), 1);
    EXPECT_EQ(c, 8);
    // A step without a scroll position changes the text at once.
    ring.push(1, 1, 1, 2, -1, 0);
    l = 7, c = 7;
    EXPECT_EQ(ring.undo(l, c, top, left), 1);
    EXPECT_EQ(c, 1);
}

TEST_F(Ring, TypingStepsExtendUntilTheCaretJumps) {
    EXPECT_EQ(ring.breaksStep(0, 0), 0);  // closed
    ring.amend(0, 0, 0, 1, 0, 0);
    EXPECT_EQ(ring.breaksStep(0, 1), 0);
    ring.amend(0, 0, 0, 2, 0, 0);
    EXPECT_EQ(ring.current, 1);
    EXPECT_EQ(ring.step(1)->columnAfter, 2);
    EXPECT_EQ(ring.breaksStep(0, 5), 1);
    EXPECT_EQ(ring.breaksStep(1, 2), 1);
    ring.endStep(false);
    EXPECT_EQ(ring.breaksStep(0, 2), 0);
    ring.amend(0, 2, 0, 3, 0, 0);
    EXPECT_EQ(ring.current, 2);
}

TEST_F(Ring, EmptyStepIsDroppedWhenItEnds) {
    pushStep(1);
    ring.endStep(false);
    pushStep(2);
    ring.endStep(true);  // recorded nothing
    EXPECT_EQ(ring.current, 1);
    ring.endStep(true);  // already closed: nothing
    EXPECT_EQ(ring.current, 1);
}

TEST_F(Ring, PositionsCanBeAdjustedBeforeUndoAndRedo) {
    pushStep(1);
    ring.setAfterPosition(4, 4);
    int32_t l = 4, c = 4, top, left;
    EXPECT_EQ(ring.undo(l, c, top, left), 1);
    ring.setNextBeforePosition(6, 6);
    l = 6, c = 6;
    EXPECT_EQ(ring.redo(l, c, top, left), 1);
    EXPECT_EQ(l, 4);
    ring.setNextBeforePosition(9, 9);  // at the newest step: nothing
    ring.reset();
    ring.setAfterPosition(9, 9);       // at the oldest step: nothing
}

TEST_F(Ring, DepthIsSettableAndForgettingKeepsModified) {
    ring.setWrapIndex(3);
    EXPECT_EQ(pushStep(1), 0);
    EXPECT_EQ(pushStep(2), 0);
    EXPECT_EQ(pushStep(3), 0);
    EXPECT_EQ(pushStep(4), 1);  // four indexes: 0 to 3
    ring.forgetHistory();
    int32_t l = 4, c = 1, top, left;
    EXPECT_EQ(ring.undo(l, c, top, left), 0);
    EXPECT_TRUE(ring.isModified());
    EXPECT_TRUE(ring.needsCompiling());
}

TEST_F(Ring, NoRoomForAStepLeavesNothingToUndo) {
    heapFailAfter(0);
    EXPECT_EQ(pushStep(1), 1);  // the editor drops its oldest group, as after a wrap
    heapFailAfter(-1);
    int32_t l = 1, c = 1, top, left;
    EXPECT_EQ(ring.undo(l, c, top, left), 0);
    EXPECT_TRUE(ring.isModified());
    EXPECT_EQ(pushStep(2), 0);
    l = 2;
    c = 1;
    EXPECT_EQ(ring.undo(l, c, top, left), 1);
}

// A new depth keeps the steps that fit, the newest ones, and the saved mark where it still
// stands; the steps that no longer fit are counted for the owner's log.
TEST_F(Ring, ANewDepthKeepsTheHistoryThatFits) {
    // Wrapped first: 30 steps in a ring of 25 keep steps 6 to 30.
    for (int i = 1; i <= 30; ++i) pushStep(i);
    ring.savedMark = ring.current;
    EXPECT_EQ(ring.setDepth(25), 0);
    EXPECT_EQ(ring.setDepth(40), 0);
    EXPECT_FALSE(ring.isModified());
    // Deeper: everything stays and undoes from the newest down to step 6.
    auto undoAll = [&] {
        std::vector<int32_t> lines;
        for (;;) {
            const cUndoStep* s = ring.step(ring.current);
            int32_t l = s->lineAfter, c = s->columnAfter, top = 0, left = 0;
            if (!ring.undo(l, c, top, left)) break;
            lines.push_back(l);
        }
        return lines;
    };
    // Shallower: the oldest 15 go, and so does the saved mark when its step went.
    EXPECT_EQ(ring.setDepth(10), 15);
    EXPECT_FALSE(ring.isModified());
    const std::vector<int32_t> undone = undoAll();
    ASSERT_EQ(undone.size(), 10u);
    EXPECT_EQ(undone.front(), 30);
    EXPECT_EQ(undone.back(), 21);
    EXPECT_TRUE(ring.isModified());
    // Undone steps still redo; a depth below them drops the newest undone ones, never a done one.
    EXPECT_EQ(ring.setDepth(4), 0);
    int redone = 0, last = 0;
    for (;;) {
        const cUndoStep* s = ring.step(ring.current + 1);
        if (!s) break;
        int32_t l = s->lineBefore, c = s->columnBefore, top = 0, left = 0;
        if (!ring.redo(l, c, top, left)) break;
        ++redone;
        last = l;
    }
    EXPECT_EQ(redone, 4);
    EXPECT_EQ(last, 24);
}
