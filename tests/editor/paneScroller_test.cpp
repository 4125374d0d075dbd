// Pane scroller and base pane: ranges in both page modes, one-step pixel shifts against
// repaints, clamping when the rows shrink, and the focus click consumed until an idle round.
#include <gtest/gtest.h>

#include "pane/cPane.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zInput.h"

namespace {
struct testPane : cPane {
    using cPane::cPane;
    int32_t clicks = 0;
    int32_t onMouseDown(const zMouseEvt& e) override {
        if (cPane::onMouseDown(e)) return 1;
        ++clicks;
        return 1;
    }
};

// A pane of 20-pixel rows and 8-pixel columns, 200 pixels high (client 184 below the bar).
struct paneFixture : ::testing::Test {
    zTestApp t;
    zWindow frame{nullptr};
    testPane pane{&frame, nullptr};
    cPaneScroller& s = pane.scroller();
    void SetUp() override {
        frame.move(0, 0, 400, 300);
        pane.move(0, 0, 216, 216);  // client 200 x 200
        s.rowHeight = 20;
        s.columnWidth = 8;
        pane.resized();
        pane.validate();
    }
};
}  // namespace

TEST_F(paneFixture, PagesFollowTheClientSize) {
    EXPECT_EQ(pane.clientRect().height(), 200);
    EXPECT_EQ(s.rowsPerPage, (200 - 10) / 20);
    EXPECT_EQ(s.columnsPerPage, (200 - 8) / 8);
    EXPECT_EQ(s.bar(sbVert).page, s.rowsPerPage);
}

TEST_F(paneFixture, OneLineInPageModeOneScrollsToTheTopAndLineDownStopsThere) {
    s.vertPageMode = 1;
    s.setVertRange(1);
    EXPECT_EQ(s.bar(sbVert).min, 0);
    EXPECT_EQ(s.bar(sbVert).max, 1);
    s.setVertRange(30);
    EXPECT_EQ(s.scrollToBottom(), 1);
    EXPECT_EQ(s.topRow, 29);
    EXPECT_EQ(s.lineDown(), 0);
    EXPECT_EQ(s.topRow, 29);
    EXPECT_EQ(s.pageUp(), 1);
    EXPECT_EQ(s.topRow, 29 - s.rowsPerPage);
    EXPECT_EQ(s.scrollVertTo(-5), 1);
    EXPECT_EQ(s.pageUp(), 0);
}

TEST_F(paneFixture, DefaultModeWithFewRowsCannotMove) {
    s.setVertRange(5);
    EXPECT_EQ(s.maxPosition(sbVert), 0);
    EXPECT_EQ(s.lineDown(), 0);
    EXPECT_EQ(s.scrollVertTo(3), 0);
    EXPECT_FALSE(pane.scrollBar(sbVert).enabled);
}

TEST_F(paneFixture, OneRowMovesPixelsALongerMoveRepaints) {
    s.vertPageMode = 1;
    s.setVertRange(100);
    pane.validate();
    // One row by the thumb: the pixels move and only the uncovered strip is invalid.
    pane.scrollMessage(sbVert, sbThumbTrack, 1);
    EXPECT_EQ(s.topRow, 1);
    EXPECT_FALSE(pane.hasInvalid());  // updated at once
    // Ten rows: the scroll area is repainted.
    pane.scrollMessage(sbVert, sbThumbTrack, 11);
    EXPECT_EQ(s.topRow, 11);
    ASSERT_TRUE(pane.hasInvalid());
    EXPECT_EQ(pane.invalidBox().height(), 200);
    pane.validate();
    // With scroll by window a long move shifts pixels too: the invalid strip is ten rows.
    s.scrollByWindow = 1;
    pane.scrollMessage(sbVert, sbThumbTrack, 1);
    EXPECT_EQ(s.topRow, 1);
    ASSERT_TRUE(pane.hasInvalid());
    EXPECT_EQ(pane.invalidBox().height(), 200);
    pane.validate();
    s.scrollVertTo(3);
    EXPECT_EQ(pane.invalidBox().height(), 40);
}

TEST_F(paneFixture, ShrinkingTheRowsBelowTheTopRowMovesIt) {
    s.vertPageMode = 1;
    s.setVertRange(100);
    s.scrollVertTo(80);
    s.setVertRange(50);
    EXPECT_EQ(s.topRow, 49);
    EXPECT_EQ(s.bar(sbVert).pos, 49);
    s.vertPageMode = -1;
    s.setVertRange(20);
    EXPECT_EQ(s.topRow, 20 - s.rowsPerPage + 1);
}

TEST_F(paneFixture, ABarClickFocusesThePaneAndAFocusClickIsConsumedUntilIdle) {
    s.vertPageMode = 1;
    s.setVertRange(100);
    EXPECT_FALSE(pane.hasFocus());
    pane.scrollMessage(sbVert, sbLineDown);
    EXPECT_TRUE(pane.hasFocus());
    EXPECT_EQ(s.topRow, 1);
    t.driver().idle();
    pane.setFocus();  // already focused: nothing new

    zWindow other(&frame);
    other.setFocus();
    t.driver().click(pane, 50, 50);
    EXPECT_TRUE(pane.hasFocus());
    EXPECT_EQ(pane.clicks, 0);
    EXPECT_TRUE(pane.idleRegistered());
    t.driver().click(pane, 50, 50);
    EXPECT_EQ(pane.clicks, 0);
    t.driver().idle();
    EXPECT_FALSE(pane.idleRegistered());
    t.driver().click(pane, 50, 50);
    EXPECT_EQ(pane.clicks, 1);
}

TEST(pane, DestroyedWhileTheFocusJustArrivedLeavesNoIdleEntry) {
    zTestApp t;
    zWindow frame(nullptr);
    {
        cPane pane(&frame, nullptr);
        pane.setFocus();
        EXPECT_TRUE(pane.focusJustArrived());
        EXPECT_EQ(t.app().idle().size(), 1u);
    }
    EXPECT_TRUE(t.app().idle().isEmpty());
    t.driver().idle(2);
}
