// Cursor moves and selections of a document pane laid out over three pages, driven by keys
// and the mouse through the test driver.
#include <gtest/gtest.h>

#include <cmath>
#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "objects/cObject.h"
#include "paneFixture.h"
#include "platform/cString.h"
#include "platform/core/zEvents.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/system.h"
#include "platform/test/imageDisplay.h"
#include "platform/test/recordingDisplay.h"
#include "platform/win/zCaret.h"
#include "platform/zBitmap.h"
#include "shell/commandIds.h"
#include "shell/menuResources.h"

namespace {

// A pane whose navigation keys, selection clearing and command queue are the small doubles of
// the parts that carry them out.
class movesEditor : public cDocEditor {
public:
    using cDocEditor::cDocEditor;
    // Codes in the order they were posted. Nothing here runs them, so a test compares the whole
    // vector, and it has to clear it first if it wants to see one request's commands alone.
    std::vector<int32_t> queued;
    // Bit 4 of the modifiers is Ctrl and bit 2 is Shift here. The result is 1 for a key that was
    // carried out and 0 for a key left to others. Up, Down and the page keys take no notice of
    // Ctrl.
    int32_t handleNavKey(int32_t key, int32_t modifiers) override {
        const bool ctrl = modifiers & 4;
        // This has to come before the switch: it applies to the move that follows, so calling it
        // after the move would leave this key's step out of the selection.
        if (modifiers & 2) extendSelectionByNextMove();
        switch (key) {
            case vk::home: ctrl ? moveToDocStart() : homeKey(); break;
            case vk::end: ctrl ? moveToDocEnd() : endKey(); break;
            case vk::left: leftKey(ctrl); break;
            case vk::right: rightKey(ctrl); break;
            case vk::up: upKey(); break;
            case vk::down: downKey(); break;
            case vk::prior: pageUpKey(); break;
            case vk::next: pageDownKey(); break;
            default: return 0;
        }
        return 1;
    }
    // Collapses a selection onto its anchor, repainting the stretch it covered.
    int32_t clearSelection() override {
        // With nothing selected the caret and the selection record stay untouched, and the 0 tells
        // the caller so.
        if (!hasSelection()) return 0;
        cSelInfo collapsed = selectionInfo();
        // Only the moving end is changed. With the anchor kept, both ends fall on one position,
        // and takeSelection then gets a selection of no length, before the caret update that
        // follows.
        collapsed.newEnd = collapsed.anchor;
        takeSelection(collapsed);
        updateSelectionToCaret();
        return 1;
    }
    // Only the code is kept; the two arguments are dropped. A command such as docCmdScrollToCaret
    // is therefore seen as queued and has no effect on the pane.
    void queueDocCommand(int32_t code, int32_t, int32_t) override { queued.push_back(code); }
};

// Shared set-up for the tests. A test either calls build or makes and fills a pane itself, then
// puts the caret somewhere with place, sends keys or mouse events through the driver, and compares
// where() with at() or reads the selection record.
struct docMoves : paneFixture {
    std::unique_ptr<movesEditor> ed;
    // Paragraph number of the first main paragraph. It is read from page 0 after layout and not
    // taken to be 0, because header and footer paragraphs are numbered in the same range as the
    // main text.
    int32_t mainFirst = 0;

    // Three pages of numbered paragraphs; with margins shown each header and footer has a line.
    void build(int32_t margins, int32_t paragraphs = 110) {
        // The option is set before the pane is made, as in each test that makes its own pane.
        options.viewMargins = margins;
        ed = makePane<movesEditor>();
        std::vector<std::string> text;
        for (int32_t i = 0; i < paragraphs; ++i) text.push_back("alpha beta " + std::to_string(i));
        // The six texts go to the sections in record order: the default, first-page and even-page
        // headers come first, and the fourth is the default footer. An empty string stands for a
        // section without text of its own.
        fillSections(*ed, {"head", "", "", "foot", "", ""}, text);
        ed->endBusy();
        ed->setFocus();
        t.driver().idle();  // the focus click is over
        mainFirst = ed->doc().pages().at(0).firstPara;
    }
    void key(int32_t vk, uint32_t mods = 0) { t.driver().key(*ed, vk, mods); }
    // The caret at a paragraph offset, brought into view as a user would see it.
    int32_t place(int32_t para, int32_t offset) {
        // The result of placeCaret is handed back, so that a test can assert on 1 before it relies
        // on the position.
        const int32_t placed = ed->placeCaret(para, offset);
        ed->scrollCaretIntoView();
        return placed;
    }
    // The first and last main paragraph of a page.
    int32_t firstOf(int32_t page) { return ed->doc().pages().at(page).firstPara; }
    // Needs a page after the one asked for, so with three pages it serves pages 0 and 1. A
    // paragraph that runs over the page break counts as the next page's first and is not returned
    // here.
    int32_t lastOf(int32_t page) { return firstOf(page + 1) - 1; }
    // Writes the caret as text, so that one comparison covers section, page, paragraph and offset,
    // and a failure prints both places in full. A caret in neither header nor footer is reported
    // as main.
    std::string where() {
        const cParaPosInfo& c = ed->caret();
        const char* section = ed->caretInHeader() ? "header" : ed->caretInFooter() ? "footer" : "main";
        return std::string(section) + " page " + std::to_string(c.page) + " para " + std::to_string(c.paragraph) +
               " offset " + std::to_string(c.offset);
    }
};

// Builds the expected text for where(). The two must keep exactly the same wording, or every
// comparison between them fails.
std::string at(const char* section, int32_t page, int32_t para, int32_t offset) {
    return std::string(section) + " page " + std::to_string(page) + " para " + std::to_string(para) + " offset " +
           std::to_string(offset);
}

}  // namespace

// Walks up from the first line of page 1 through that page's header and the footer of page 0 into
// page 0's text, and then back the same way. The header is one paragraph shown on several pages,
// so the page number in the expected text tells which showing the caret is in.
TEST_F(docMoves, UpAndDownCrossPagesAndWithMarginsShownEnterHeadersAndFooters) {
    build(1);
    // The page count is asserted first because firstOf(1) and lastOf(0) below read the entries of
    // these pages.
    ASSERT_EQ(ed->doc().pages().count(), 3);
    // The section table is indexed by record order, so the section's enum value has to go through
    // recordOrderOf first.
    const int32_t header = ed->doc().sections()[recordOrderOf(docSection::defaultHeader)].area.firstPara;
    const int32_t footer = ed->doc().sections()[recordOrderOf(docSection::defaultFooter)].area.firstPara;
    ASSERT_EQ(place(firstOf(1), 3), 1);
    // Offset 3 exists in each line passed, as "head" and "foot" have four characters, so the
    // expected offset is 3 throughout.
    const std::vector<std::pair<int32_t, std::string>> steps = {
        {vk::up, at("header", 1, header, 3)},   {vk::up, at("footer", 0, footer, 3)},
        {vk::up, at("main", 0, lastOf(0), 3)},  {vk::down, at("footer", 0, footer, 3)},
        {vk::down, at("header", 1, header, 3)}, {vk::down, at("main", 1, firstOf(1), 3)},
        {vk::down, at("main", 1, firstOf(1) + 1, 3)},
    };
    // Each key starts where the one before left the caret. One wrong step can therefore make the
    // later ones fail too, and the first failure is the one to look at.
    for (const auto& [k, expected] : steps) {
        key(k);
        EXPECT_EQ(where(), expected);
    }
    // With Shift the moves stay in their section: Down on the footer's last line goes to its end.
    ASSERT_EQ(place(footer, 1), 1);
    // The caret goes from offset 1 to 4, the length of "foot". The same key without Shift went on
    // into the header of page 1 in the steps above.
    key(vk::down, zShift);
    EXPECT_EQ(where(), at("footer", 0, footer, 4));
    EXPECT_TRUE(ed->hasSelection());
}

TEST_F(docMoves, WithMarginsHiddenUpAndDownGoFromPageToPage) {
    build(0, 160);
    // The third page is needed for firstOf(2). With margins hidden, 160 paragraphs are expected to
    // fill exactly three pages.
    ASSERT_EQ(ed->doc().pages().count(), 3);
    ASSERT_EQ(place(firstOf(2), 2), 1);
    key(vk::up);
    EXPECT_EQ(where(), at("main", 1, lastOf(1), 2));
    key(vk::down);
    EXPECT_EQ(where(), at("main", 2, firstOf(2), 2));
    // On the first line of the document Up does nothing; with Shift it goes to the line start.
    ASSERT_EQ(place(firstOf(0), 4), 1);
    key(vk::up);
    EXPECT_EQ(where(), at("main", 0, firstOf(0), 4));
    key(vk::up, zShift);
    EXPECT_EQ(where(), at("main", 0, firstOf(0), 0));
    // Start and end are in document order, whichever way the selection was made: the anchor is at
    // 4 and the caret at 0, and start reads 0 and end 4.
    EXPECT_EQ(ed->selectionInfo().start->offset, 0);
    EXPECT_EQ(ed->selectionInfo().end->offset, 4);
}

TEST_F(docMoves, LeftAndRightGoOnAcrossParagraphsAndPages) {
    build(1);
    // Comes to 12, and holds for the first ten paragraphs. The rows with offset 13 rely on page 0
    // ending in a paragraph with a two-digit number, which is one character longer.
    const int32_t length = int32_t(std::string("alpha beta 0").size());
    struct row { int32_t para, offset, vk; uint32_t mods; std::string expected; };
    // The last two rows step over "alpha " with its space: six characters, so Ctrl+Right from 0
    // lands on the "b" of "beta" at 6, and Ctrl+Left comes back to 0.
    const row rows[] = {
        {firstOf(0) + 1, 0, vk::left, 0, at("main", 0, firstOf(0), length)},   // to the end of the paragraph above
        {firstOf(0), 0, vk::left, 0, at("main", 0, firstOf(0), 0)},            // the document's start
        {firstOf(0), length, vk::right, 0, at("main", 0, firstOf(0) + 1, 0)},  // on to the next paragraph
        {firstOf(1), 0, vk::left, 0, at("main", 0, lastOf(0), 13)},            // back onto the previous page
        {lastOf(0), 13, vk::right, 0, at("main", 1, firstOf(1), 0)},           // and forward again
        {firstOf(0), 0, vk::right, zCtrl, at("main", 0, firstOf(0), 6)},       // Ctrl+Right: a word
        {firstOf(0), 6, vk::left, zCtrl, at("main", 0, firstOf(0), 0)},
    };
    // The caret is placed anew for each row, so the rows do not depend on each other and can be
    // reordered or extended freely.
    for (const row& r : rows) {
        SCOPED_TRACE(r.expected);
        ASSERT_EQ(place(r.para, r.offset), 1);
        key(r.vk, r.mods);
        EXPECT_EQ(where(), r.expected);
    }
}

TEST_F(docMoves, ShiftEndTwiceTakesTheParagraphEndAndLeftOnlyCollapses) {
    build(1);
    // This paragraph reads "alpha beta 2" and has 12 characters. Offset 12 is thus the place after
    // its last character, and 13 stands for the paragraph end taken in as well.
    const int32_t p = firstOf(0) + 2;
    ASSERT_EQ(place(p, 0), 1);
    key(vk::end, zShift);
    EXPECT_EQ(ed->selectionInfo().end->offset, 12);
    key(vk::end, zShift);
    EXPECT_EQ(ed->selectionInfo().start->offset, 0);
    EXPECT_EQ(ed->selectionInfo().end->offset, 13);
    // With the paragraph end selected, the end's x is the width of the paper and no longer the
    // right edge of the last character.
    EXPECT_EQ(ed->selectionInfo().end->x, ed->doc().info().paperWidth);
    // Left without Shift collapses the selection and moves no further.
    key(vk::right, zShift);
    key(vk::left);
    EXPECT_FALSE(ed->hasSelection());
    // Neither way of selecting may stay switched on after the collapse, or the next plain move
    // would extend a selection again.
    EXPECT_FALSE(ed->doc().mouseSelecting() || ed->shiftSelecting());
}

TEST_F(docMoves, ADoubleClickSelectsAWordAndADragIntoAFieldSelectsItWhole) {
    options.viewMargins = 0;
    ed = makePane<movesEditor>();
    // The field runs from char 16 to char 0, at offsets 4 to 7, so a selection of the whole field
    // goes from 4 to 8. The zero is added as a char, which std::string keeps as part of the text
    // and counts in its length.
    const std::string field = std::string("abc ") + char(16) + "12" + char(0) + " def ghi";
    fillSections(*ed, {"", "", "", "", "", ""}, {"alpha beta, gamma", field});
    ed->endBusy();
    ed->setFocus();
    t.driver().idle();
    mainFirst = ed->doc().pages().at(0).firstPara;
    // Finds the window point of a text position by putting the caret there and reading its pixels.
    // Two pixels to the right and half the line height down fall inside the character after the
    // position. Each call moves the caret, and may scroll, so points are worked out before the
    // button goes down.
    auto pixelOf = [&](int32_t para, int32_t offset) {
        // EXPECT is used because an ASSERT returns without a value and does not compile in a
        // lambda that returns a point.
        EXPECT_EQ(place(para, offset), 1);
        int32_t x = 0, top = 0, h = 0;
        ed->caretPixels(x, top, h);
        return zPoint{x + 2, top + h / 2};
    };
    // Gives paragraph:offset for start and end, with paragraphs counted from the first main one.
    // "0:6-0:10" is the text from offset 6 up to, but not including, offset 10 of the first
    // paragraph.
    auto selected = [&] {
        return std::to_string(ed->selectionInfo().start->paragraph - mainFirst) + ":" +
               std::to_string(ed->selectionInfo().start->offset) + "-" + std::to_string(ed->selectionInfo().end->paragraph - mainFirst) +
               ":" + std::to_string(ed->selectionInfo().end->offset);
    };
    // The second press is an event of its own kind, sent after an ordinary click at the same
    // point. It needs its own release, so that the next mouse event does not find the button still
    // down.
    auto doubleClick = [&](zPoint p) {
        t.driver().click(*ed, p.x, p.y);
        t.driver().mouse(*ed, zTestDriver::doubleClick, p.x, p.y);
        t.driver().mouse(*ed, zTestDriver::up, p.x, p.y);
    };
    doubleClick(pixelOf(mainFirst, 7));
    EXPECT_EQ(selected(), "0:6-0:10");  // "beta"
    doubleClick(pixelOf(mainFirst, 10));
    EXPECT_EQ(selected(), "0:10-0:11");  // the comma alone

    // Dragging from "abc" into the field's digits takes the whole field, either way.
    const zPoint from = pixelOf(mainFirst + 1, 1), into = pixelOf(mainFirst + 1, 6), back = pixelOf(mainFirst + 1, 11);
    t.driver().mouse(*ed, zTestDriver::down, from.x, from.y);
    t.driver().mouse(*ed, zTestDriver::move, into.x, into.y);
    t.driver().mouse(*ed, zTestDriver::up, into.x, into.y);
    // The drag starts at 1 and ends at 6, between the digits. The moving end is pushed on to 8,
    // just past the field's closing character.
    EXPECT_EQ(selected(), "1:1-1:8");
    EXPECT_EQ(ed->caret().offset, 8);
    t.driver().mouse(*ed, zTestDriver::down, back.x, back.y);
    t.driver().mouse(*ed, zTestDriver::move, into.x, into.y);
    t.driver().mouse(*ed, zTestDriver::up, into.x, into.y);
    // Dragged backwards from 11 to 6, the moving end goes the other way, to 4, where the field
    // starts. The end nearest the anchor is left as it was.
    EXPECT_EQ(selected(), "1:4-1:11");
    // A shift-click extends it.
    t.driver().click(*ed, from.x, from.y, mkShift);
    // The anchor is still at 11 from the backward drag, so the click at 1 moves only the other
    // end.
    EXPECT_EQ(selected(), "1:1-1:11");
    // Dragged well right of a paragraph's last character, the selection takes its end in.
    const zPoint word = pixelOf(mainFirst, 12);
    t.driver().mouse(*ed, zTestDriver::down, word.x, word.y);
    t.driver().mouse(*ed, zTestDriver::move, word.x + 300, word.y);
    t.driver().mouse(*ed, zTestDriver::up, word.x + 300, word.y);
    // "alpha beta, gamma" has 17 characters, so 18 means that the paragraph end is selected too.
    EXPECT_EQ(selected(), "0:12-0:18");
}

TEST_F(docMoves, SelectAllGoToTopEndAndPage) {
    build(1);
    ed->doc().selectAll();
    // Works out to the second paragraph of page 2, if that page has a first one. The assertion
    // below then checks that it is the last paragraph of all, so the test holds only while the
    // layout leaves exactly two paragraphs on the last page.
    const int32_t last = lastOf(1) + int32_t(ed->doc().paraSpec(lastOf(1) + 1) != nullptr) * 2;
    ASSERT_TRUE(ed->doc().paraSpec(last) && !ed->doc().paraSpec(last + 1));
    EXPECT_EQ(ed->selectionInfo().start->paragraph, firstOf(0));
    EXPECT_EQ(ed->selectionInfo().start->offset, 0);
    EXPECT_EQ(ed->selectionInfo().end->paragraph, last);
    // One more than the length, because Select All includes the end of the last paragraph.
    EXPECT_EQ(ed->selectionInfo().end->offset, ed->paragraphAt(last)->length + 1);

    ed->doc().goToEndCommand();
    EXPECT_FALSE(ed->hasSelection());
    // The caret itself stops at the length: the extra position for a paragraph end exists for
    // selections only.
    EXPECT_EQ(where(), at("main", 2, last, ed->paragraphAt(last)->length));
    EXPECT_GT(ed->scroller().topRow, 0);
    ed->doc().goToTopCommand();
    EXPECT_EQ(where(), at("main", 0, firstOf(0), 0));
    EXPECT_EQ(ed->scroller().topRow, 0);
    ed->doc().goToPage(1);
    EXPECT_EQ(where(), at("main", 1, firstOf(1), 0));
    EXPECT_GT(ed->scroller().topRow, 0);
    // From a header caret Select All still takes the main text.
    ASSERT_EQ(place(ed->doc().sections()[recordOrderOf(docSection::defaultHeader)].area.firstPara, 2), 1);
    // Makes a selection marked as lying in the header, so that the check after Select All shows
    // the mark being reset and not merely never set.
    key(vk::end, zShift);
    ASSERT_EQ(ed->selectionInfo().inHeader, 1);
    ed->doc().selectAll();
    EXPECT_EQ(ed->selectionInfo().inHeader, 0);
    EXPECT_EQ(ed->selectionInfo().start->paragraph, firstOf(0));
    EXPECT_EQ(ed->selectionInfo().end->paragraph, last);
}

// The paragraph has no characters, so the selection from 0 to length + 1 is 0 to 1. Were the
// paragraph end not counted, both ends would meet and nothing would be selected.
TEST_F(docMoves, SelectAllOfOneEmptyParagraphTakesItsEnd) {
    options.viewMargins = 0;
    ed = makePane<movesEditor>();
    fillSections(*ed, {"", "", "", "", "", ""}, {""});
    ed->endBusy();
    ed->doc().selectAll();
    EXPECT_TRUE(ed->hasSelection());
    EXPECT_EQ(ed->selectionInfo().start->offset, 0);
    EXPECT_EQ(ed->selectionInfo().end->offset, 1);
}

namespace {
// Counts the pixels that differ. Bitmaps of different sizes give -1, which fails both the checks
// for 0 and the checks for more than some number.
int32_t differingPixels(const zBitmap& a, const zBitmap& b) {
    if (a.width() != b.width() || a.height() != b.height()) return -1;
    int32_t n = 0;
    for (int32_t y = 0; y < a.height(); ++y)
        for (int32_t x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
    return n;
}
}  // namespace

TEST_F(docMoves, ADragAcrossPagesRepaintsOnlyItsStretchAndEndsEqualToAFreshPaint) {
    build(1);
    // The end of page 0 and the start of page 1 in the window.
    const int32_t row = int32_t(std::floor((ed->doc().pagePitch() - 60 + 5.0) * ed->doc().info().vScale / ed->vertUnit()));
    // The row comes from a height in the document: multiplied by vScale it is in pixels, and
    // divided by vertUnit it is in scroll rows, rounded down. The scroller is moved directly here,
    // so the pane's origin is brought into line with it before any point is measured.
    ed->scroller().scrollVertTo(row);
    ed->syncVertOrigin();
    ed->invalidateAll();
    // Uses placeCaret and not place, since scrolling the caret into view would shift the window
    // under the points already measured. The check on top makes sure that each point is visible at
    // this one scroll position.
    auto pixelOf = [&](int32_t para, int32_t offset) {
        EXPECT_EQ(ed->placeCaret(para, offset), 1);
        int32_t x = 0, top = 0, h = 0;
        ed->caretPixels(x, top, h);
        EXPECT_TRUE(top > 0 && top + h < 400) << para;
        return zPoint{x + 1, top + h / 2};
    };
    const zPoint a = pixelOf(lastOf(0) - 2, 3), b = pixelOf(firstOf(1) + 1, 8), c = pixelOf(lastOf(0), 6),
                 d = pixelOf(lastOf(0) - 4, 2), e = pixelOf(firstOf(1) + 2, 4);
    // Moves the caret away from the measured points before the picture without a selection is
    // taken.
    ASSERT_TRUE(ed->placeCaret(firstOf(0) + 30, 0));
    zBitmap before, incremental, fresh;
    ASSERT_TRUE(copySurface(*ed, before));
    // Presses at the first point, moves through the others and releases at the last one, all in
    // one drag with a single anchor.
    auto drag = [&](const std::vector<zPoint>& points) {
        t.driver().mouse(*ed, zTestDriver::down, points[0].x, points[0].y);
        for (size_t i = 1; i < points.size(); ++i) t.driver().mouse(*ed, zTestDriver::move, points[i].x, points[i].y);
        t.driver().mouse(*ed, zTestDriver::up, points.back().x, points.back().y);
    };
    // Down across the page boundary, back over the anchor, and across again.
    drag({a, c, b, d, e});
    // The anchor is a, two paragraphs above the end of page 0. Point d lies above it, so the
    // selection turns over there and turns back on the way to e; only the stretch from a to e may
    // remain.
    EXPECT_EQ(ed->selectionInfo().start->paragraph, lastOf(0) - 2);
    EXPECT_EQ(ed->selectionInfo().end->paragraph, firstOf(1) + 2);
    ASSERT_TRUE(copySurface(*ed, incremental));
    // The incremental picture has to be copied before this call, as a full repaint would cover up
    // whatever the partial repaints had left wrong.
    ed->invalidateAll();
    ASSERT_TRUE(copySurface(*ed, fresh));
    // Guards the comparison that follows: if the selection were not drawn at all, the two pictures
    // would also be equal.
    EXPECT_GT(differingPixels(before, fresh), 1000);
    EXPECT_EQ(differingPixels(incremental, fresh), 0);
    // The folder is made first so that the picture can be written. It is there to be looked at; no
    // check depends on it.
    std::filesystem::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/doceditor");
    writePngFile(fresh, std::string(CAVORIN_PICTURES_DIR) + "/doceditor/selectionAcrossPages.png");

    // A click elsewhere takes the selection away again, leaving the pixels of a fresh paint.
    t.driver().click(*ed, a.x, a.y);
    EXPECT_FALSE(ed->hasSelection());
    ASSERT_TRUE(copySurface(*ed, incremental));
    // The caret now stands at a different place than when the first picture was taken, so equality
    // here also relies on the copied surface not holding the caret.
    EXPECT_EQ(differingPixels(incremental, before), 0);
}

TEST_F(docMoves, ADragBelowTheWindowScrollsAtIdleTimeAndKeepsThePixelsRight) {
    build(1);
    ASSERT_EQ(place(firstOf(0) + 3, 0), 1);
    int32_t x = 0, top = 0, h = 0;
    ed->caretPixels(x, top, h);
    t.driver().mouse(*ed, zTestDriver::down, x + 1, top + h / 2);
    t.driver().mouse(*ed, zTestDriver::move, 200, 395);
    // A move to y 395 is enough to start the scrolling, while 300 further down is enough to stop
    // it.
    EXPECT_EQ(ed->dragAutoScroll(), 1);
    EXPECT_EQ(ed->autoScrollV(), 2);
    EXPECT_EQ(ed->autoScrollPending(), 1);
    const int32_t row = ed->scroller().topRow, endBefore = ed->selectionInfo().end->paragraph;
    // The steps are called directly instead of through idle time, so their number is exact: one
    // row a step, six rows in all. The selection has to grow along with the scrolling although the
    // mouse stays still.
    for (int i = 0; i < 6; ++i) ed->autoScrollStep();
    EXPECT_EQ(ed->scroller().topRow, row + 6);
    EXPECT_GT(ed->selectionInfo().end->paragraph, endBefore);
    EXPECT_EQ(ed->autoScrollPending(), 1);
    // Back inside the window the scrolling stops; the release leaves the caret at the end.
    t.driver().mouse(*ed, zTestDriver::move, 200, 300);
    EXPECT_EQ(ed->dragAutoScroll(), 0);
    t.driver().mouse(*ed, zTestDriver::up, 200, 300);
    EXPECT_FALSE(ed->doc().mouseSelecting());
    // The caret follows the end that was being dragged, which is not always the later one in the
    // document.
    EXPECT_EQ(ed->caret().paragraph, ed->selectionInfo().moving.paragraph);
    // A paragraph end taken into the selection leaves the caret at the paragraph's last position.
    EXPECT_EQ(ed->caret().offset,
              std::min<int32_t>(ed->selectionInfo().moving.offset, ed->paragraphAt(ed->caret().paragraph)->length));
    zBitmap incremental, fresh;
    ASSERT_TRUE(copySurface(*ed, incremental));
    ed->invalidateAll();
    ASSERT_TRUE(copySurface(*ed, fresh));
    // Covers the scrolled rows as well as the selection, since both reached the surface piece by
    // piece.
    EXPECT_EQ(differingPixels(incremental, fresh), 0);
    // A press while a drag runs beeps.
    t.driver().mouse(*ed, zTestDriver::down, 200, 100);
    // Emptied after the press, so the count below covers only what the running drag and the right
    // button cause.
    clearBeepLog();
    t.driver().mouse(*ed, zTestDriver::move, 200, 395);
    t.driver().mouse(*ed, zTestDriver::rightDown, 200, 200);
    EXPECT_EQ(beepLog().size(), 1u);
    t.driver().mouse(*ed, zTestDriver::up, 200, 200);
}

TEST_F(docMoves, TheRightButtonOpensTheFieldMenu) {
    registerShellResources();
    build(1);
    // The choice is set up before the press, because the popup takes its answer from the script
    // when it opens.
    t.script().popup().choose(cmdTableNumber);
    t.driver().mouse(*ed, zTestDriver::rightDown, 120, 130);
    t.driver().mouse(*ed, zTestDriver::rightUp, 120, 130);
    ASSERT_EQ(t.script().popups().size(), 1u);
    const zPopupLogEntry& shown = t.script().popups()[0];
    EXPECT_EQ(shown.ids, (std::vector<int32_t>{cmdFigureNumber, cmdTableNumber, cmdReferenceNumber, cmdEquationNumber, cmdPageNumber}));
    EXPECT_EQ(shown.answer, cmdTableNumber);
    // On the screen, where a popup menu is placed.
    const zPoint expected = ed->clientToScreen(zPoint{70, 80});
    EXPECT_EQ(shown.x, expected.x);
    EXPECT_EQ(shown.y, expected.y);
    // Without a point it opens at the owner's client origin; without the focus not at all.
    t.script().popup().dismiss();
    ed->showFieldMenu(nullptr);
    ASSERT_EQ(t.script().popups().size(), 2u);
    // The owner here is the pane's parent, so the parent's origin is used and not the pane's own.
    const zPoint origin = ed->parent()->clientToScreen(zPoint{0, 0});
    EXPECT_EQ(t.script().popups()[1].x, origin.x);
    EXPECT_EQ(t.script().popups()[1].y, origin.y);
    // With the focus on the frame the call opens nothing, so the log stays at two entries.
    frame->setFocus();
    ed->showFieldMenu(nullptr);
    EXPECT_EQ(t.script().popups().size(), 2u);
}

TEST_F(docMoves, AHeaderSelectionRepaintsItsStretchOnThePageShowingIt) {
    options.viewMargins = 1;
    ed = makePane<movesEditor>();
    std::vector<std::string> text(110, "alpha beta");
    fillSections(*ed, {"head line of the document", "", "", "foot", "", ""}, text);
    ed->endBusy();
    ed->setFocus();
    const int32_t header = ed->doc().sections()[recordOrderOf(docSection::defaultHeader)].area.firstPara;
    ASSERT_EQ(place(header, 0), 1);
    ed->invalidateAll();
    zBitmap before, incremental, fresh;
    ASSERT_TRUE(copySurface(*ed, before));
    // The header has 25 characters. Two word steps take the end to 5 and 10, End takes it to 25,
    // and Left brings it back to 24, so the stretch both grows and shrinks before the pictures are
    // compared.
    key(vk::right, zShift | zCtrl);
    key(vk::right, zShift | zCtrl);
    key(vk::end, zShift);
    key(vk::left, zShift);
    EXPECT_EQ(ed->selectionInfo().inHeader, 1);
    EXPECT_EQ(ed->selectionInfo().end->offset, 24);
    EXPECT_EQ(ed->selectionInfo().end->lineTop, ed->selectionInfo().start->lineTop);
    ASSERT_TRUE(copySurface(*ed, incremental));
    ed->invalidateAll();
    ASSERT_TRUE(copySurface(*ed, fresh));
    EXPECT_GT(differingPixels(before, fresh), 100);
    EXPECT_EQ(differingPixels(incremental, fresh), 0);
    // Down with Shift stays in the header and takes its end.
    key(vk::down, zShift);
    // Offset 25 is the end of the header's only line. Without Shift, Down would leave the header
    // for the main text.
    EXPECT_EQ(ed->selectionInfo().end->offset, 25);
    EXPECT_EQ(ed->caretInHeader(), 1);
}

namespace {
// Records the rectangles repainted with the painter filling the background.
class areaEditor : public movesEditor {
public:
    using movesEditor::movesEditor;
    // Fills from the moment the pane is made, layout included, so it has to be cleared right
    // before the call under test.
    std::vector<zRect> rects;
    // Notes the rectangle and then passes it on, so that the pane still repaints as usual.
    void invalidateRect(const zRect& r) override {
        rects.push_back(r);
        cDocEditor::invalidateRect(r);
    }
};
}  // namespace

TEST_F(docMoves, AHeaderVariantRepaintsOnEveryVisiblePageThatShowsIt) {
    options.viewMargins = 1;
    // Kept in a local variable for access to rects. The fixture's ed stays null in this test, so
    // key, place and where cannot be used here.
    auto pane = makePane<areaEditor>();
    fillSections(*pane, {"def", "first", "even", "", "", ""}, std::vector<std::string>(110, "text"));
    pane->endBusy();
    // Tall enough to show all three pages at once; pages outside the window would not be among
    // those repainted.
    pane->move(0, 0, 600, 3500);
    ASSERT_EQ(pane->doc().pages().count(), 3);
    // Asks for the repaint of the header variant that the given page shows, and returns the pages
    // on which rectangles were invalidated, in the order they came.
    auto pagesRepainted = [&](int32_t page) {
        pane->rects.clear();
        pane->repaintSectionAreas(0, page);
        std::vector<int32_t> shown;
        for (const zRect& r : pane->rects) {
            // Turns a rectangle back into a document height. The bottom edge is exclusive, so
            // bottom - 1 + 0.5 is the middle of its last pixel row; taking off the text top,
            // dividing by vScale and adding the origin gives the height, and dividing that by the
            // page pitch gives the page.
            const double y = (r.bottom - 1 + 0.5 - pane->textTop()) / pane->doc().info().vScale + pane->doc().info().docOriginY;
            shown.push_back(int32_t(std::floor(y / pane->doc().pagePitch())));
        }
        return shown;
    };
    struct row { int32_t first, even, page; std::vector<int32_t> expected; };
    // Pages count from 0, so the even-page header belongs to page 1. With both variants on, page 0
    // shows the first-page header and page 1 the even one, which leaves only page 2 for the
    // default header.
    const row rows[] = {
        {0, 0, 0, {0, 1, 2}},  // the default header alone: every page
        {1, 0, 0, {0}},        // the first-page header
        {1, 0, 2, {1, 2}},     // the default one then starts on page 1
        {0, 1, 1, {1}},        // the even-page header
        {0, 1, 0, {0, 2}},     // and the default one every second page
        {1, 1, 2, {2}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(std::to_string(r.first) + std::to_string(r.even) + std::to_string(r.page));
        // Both switches are set for every row, so nothing carries over from the row before.
        pane->doc().sections()[recordOrderOf(docSection::firstHeader)].enabled = r.first;
        pane->doc().sections()[recordOrderOf(docSection::evenHeader)].enabled = r.even;
        EXPECT_EQ(pagesRepainted(r.page), r.expected);
    }
    // A header paragraph repaints its variant's area; a main paragraph its part of the page.
    pane->rects.clear();
    pane->invalidateParagraph(pane->doc().sections()[recordOrderOf(docSection::evenHeader)].area.firstPara);
    // The last row left both variants switched on. Among three pages only page 1 shows the even
    // header, hence a single rectangle.
    ASSERT_EQ(pane->rects.size(), 1u);
    pane->rects.clear();
    pane->invalidateParagraph(pane->doc().pages().at(1).firstPara);
    ASSERT_EQ(pane->rects.size(), 1u);
    EXPECT_EQ(pane->rects[0].top, pane->doc().rowOf(pane->doc().paraSpec(pane->doc().pages().at(1).firstPara)->topY));
}

TEST_F(docMoves, RedrawRequestsOfSelectionsAndParagraphs) {
    options.viewMargins = 0;
    ed = makePane<movesEditor>();
    std::string wrapped;
    // Makes 200 characters in words of five, spaces included, so that the paragraph wraps. The
    // assertion below checks that there really is a second line.
    for (int i = 0; i < 40; ++i) wrapped += "word ";
    fillSections(*ed, {"", "", "", "", "", ""}, {wrapped, "one", "two", "three"});
    ed->endBusy();
    mainFirst = ed->doc().pages().at(0).firstPara;
    const cParaSpec& spec = *ed->doc().paraSpec(mainFirst);
    ASSERT_TRUE(spec.lines && spec.lines->next);
    const int32_t second = spec.lines->next->start;
    // Sets a selection from one position to another: the first placement becomes the anchor and
    // the second the moving end. The old selection is cleared first so that its anchor is not
    // kept, and the layout pass is cancelled so that the requests under test start from rest. A
    // failing ASSERT leaves only this lambda, not the test.
    auto select = [&](int32_t p0, int32_t o0, int32_t p1, int32_t o1) {
        ed->clearSelection();
        ASSERT_EQ(ed->placeCaret(p0, o0), 1);
        ed->extendSelectionByNextMove();
        ed->beginMove();
        ASSERT_EQ(ed->placeCaret(p1, o1), 1);
        ed->extendSelectionByNextMove();
        ed->endMove();
        ed->doc().cancelLayoutPass();
    };
    struct row { int32_t offset; int32_t startLine; };
    // Both offsets are on the second line. Offset 7 is in its second word, so the redraw starts on
    // that line; offset 2 is in its first word, where a change can alter how the line above
    // breaks, so the redraw starts one line earlier.
    for (const row& r : {row{second + 7, 1}, row{second + 2, 0}}) {
        SCOPED_TRACE(r.offset);
        select(mainFirst, r.offset, mainFirst + 2, 1);
        ed->queued.clear();
        ed->requestRedrawSelection(mainFirst + 1, 0);
        EXPECT_EQ(ed->doc().request().kind, 7);
        EXPECT_EQ(ed->doc().request().startParagraph, mainFirst);
        EXPECT_EQ(ed->doc().request().startLine, r.startLine);
        EXPECT_EQ(ed->doc().request().startPosition, r.offset);
        EXPECT_EQ(ed->doc().request().endParagraph, mainFirst + 1);
        // The request reaches back to the start of the selection, but the caret must stay where
        // the selection ended.
        EXPECT_EQ(ed->caret().paragraph, mainFirst + 2);
        EXPECT_EQ(ed->caret().offset, 1);
        EXPECT_EQ(ed->queued, std::vector<int32_t>{docCmdScrollToCaret});
        EXPECT_EQ(ed->doc().passStarted(), 1);
        ed->doc().cancelLayoutPass();
    }
    // The selected paragraphs: a selection ending at a paragraph's start leaves that one out.
    select(mainFirst + 1, 1, mainFirst + 3, 0);
    // The selection ends at offset 0 of the fourth paragraph, with none of its text covered, so
    // the request has to stop at the third. The kind passed in is handed through to the request.
    ed->requestRedrawSelectedParagraphs(6);
    EXPECT_EQ(ed->doc().request().kind, 6);
    EXPECT_EQ(ed->doc().request().startParagraph, mainFirst + 1);
    EXPECT_EQ(ed->doc().request().endParagraph, mainFirst + 2);
    EXPECT_EQ(ed->doc().request().startY, ed->doc().paraSpec(mainFirst + 1)->topY);
    ed->doc().cancelLayoutPass();
    // Called without a kind, this asks for the same kind 6 as above, for the two paragraphs given.
    ed->requestRedrawParagraphs(mainFirst + 2, mainFirst + 3);
    EXPECT_EQ(ed->doc().request().kind, 6);
    EXPECT_EQ(ed->doc().request().startParagraph, mainFirst + 2);
    EXPECT_EQ(ed->doc().request().endParagraph, mainFirst + 3);
    EXPECT_EQ(ed->doc().request().page, 0);
    ed->doc().cancelLayoutPass();
    ed->clearSelection();
    ASSERT_EQ(ed->placeCaret(mainFirst + 1, 2), 1);
    ed->queued.clear();
    ed->requestRedrawAndMoveCaret(mainFirst + 2, 1, mainFirst + 2);
    EXPECT_EQ(ed->doc().request().kind, 6);
    // The redraw starts at the paragraph the caret was in before the call, while the caret itself
    // ends up in the next one.
    EXPECT_EQ(ed->doc().request().startParagraph, mainFirst + 1);
    EXPECT_EQ(ed->caret().paragraph, mainFirst + 2);
    EXPECT_EQ(ed->queued, std::vector<int32_t>{docCmdScrollToCaret});
    // A missing paragraph starts nothing.
    ed->doc().cancelLayoutPass();
    // Cleared by hand, so that a kind of 0 below shows that the call wrote nothing into the
    // request.
    ed->doc().request().clear();
    ed->requestRedrawParagraphs(ed->doc().lineCount() + 5, ed->doc().lineCount() + 6);
    EXPECT_EQ(ed->doc().request().kind, 0);
    EXPECT_EQ(ed->doc().passStarted(), 0);
}

TEST_F(docMoves, PageDownKeepsTheCaretsPlaceInTheWindow) {
    build(1);
    ASSERT_EQ(place(firstOf(0) + 4, 2), 1);
    int32_t x0 = 0, top0 = 0, h0 = 0;
    ed->caretPixels(x0, top0, h0);
    const int32_t row = ed->scroller().topRow;
    key(vk::next);
    EXPECT_GT(ed->scroller().topRow, row);
    EXPECT_GT(ed->caret().paragraph, firstOf(0) + 4);
    int32_t x1 = 0, top1 = 0, h1 = 0;
    ed->caretPixels(x1, top1, h1);
    // The caret may be off by up to one line height, since scrolling goes by rows and need not
    // match the lines exactly.
    EXPECT_LE(std::abs(top1 - top0), h0);
    key(vk::prior);
    // Going back has no such allowance: Page Up must restore the same top row and the same
    // paragraph.
    EXPECT_EQ(ed->scroller().topRow, row);
    EXPECT_EQ(ed->caret().paragraph, firstOf(0) + 4);
}

namespace {
// An object that draws itself in place while it is active.
class activeObject : public cObject {
public:
    uint8_t typeId() override { return objectTypeGraph; }
    void typeName(cString& name) override { name.append("Active"); }
    int32_t edit(zWindow*, cTape&, cTape&, cExModule*, int32_t) override { return 0; }
    void draw(int32_t, int32_t, int32_t, int32_t, int32_t, const cDrawInfo&, int32_t) override {}
    int32_t loadFromBuffer(const uint8_t*, uint32_t, cExModule*) override { return 0; }
    int32_t writeRtf(cTape&) override { return 1; }
    // Only notes where it was asked to draw. The position is given by the bottom edge, so the top
    // is bottom minus height: bottom 150 and height 100 give a top of 50.
    void drawAnimationFrame(int32_t left, int32_t bottom, int32_t width, int32_t height, const cDrawInfo&) override {
        frames.push_back(zRect{left, bottom - height, left + width, bottom});
    }
    std::vector<zRect> frames;
};

class objectEditor : public movesEditor {
public:
    using movesEditor::movesEditor;
    // Makes a marked object count as selected on the strength of the pointer alone, without any
    // object in the text.
    bool objectSelected() const override { return selectedObject() != nullptr; }
};
}  // namespace

TEST_F(docMoves, ARepaintInsideAnActiveObjectDrawsOnlyTheObject) {
    options.viewMargins = 0;
    auto pane = makePane<objectEditor>();
    fillSections(*pane, {"", "", "", "", "", ""}, std::vector<std::string>(30, "text"));
    pane->endBusy();
    activeObject object;
    object.setAnimating(1);
    // The frame is taken at the pane's present scroll position.
    pane->markObjectSelected(&object, -1, zRect{0, 50, 300, 150});
    // Paints the given area onto a recording display that keeps nothing but text output, so the
    // size of the log is the number of text runs drawn.
    auto textRuns = [&](const zRect& clip) {
        RecordingDisplay r(zDisplay::kindWindow);
        zDisplayCaps caps;
        caps.width = 600;
        caps.height = 400;
        r.setCaps(caps);
        r.keepOnly("textOut");
        pane->onPaint(r, clip);
        return r.log().size();
    };
    // This area lies wholly inside the object's frame of 0, 50, 300, 150, so no text is drawn and
    // the object is asked for one frame.
    EXPECT_EQ(textRuns(zRect{10, 60, 200, 140}), 0u);
    ASSERT_EQ(object.frames.size(), 1u);
    EXPECT_EQ(object.frames[0], (zRect{0, 50, 300, 150}));
    EXPECT_GT(textRuns(zRect{0, 0, 600, 400}), 0u);
    // The larger area reaches beyond the object, so the text is painted and the object gets no
    // further frame.
    EXPECT_EQ(object.frames.size(), 1u);
    object.setAnimating(0);
    // The same small area as before, now with the object at rest: being selected is not enough to
    // keep the text from being painted.
    EXPECT_GT(textRuns(zRect{10, 60, 200, 140}), 0u);
    // The pane holds a plain pointer to the object, and the object, declared later, is destroyed
    // before the pane. The mark has to go before that happens.
    pane->markObjectSelected(nullptr, -1);
}

TEST_F(docMoves, APaintPlacesTheCaretAgainUnlessAnImmediateRepaintAskedForIt) {
    build(1);
    ASSERT_EQ(place(firstOf(0) + 3, 2), 1);
    const double top = ed->caret().lineTop;
    cParaPosInfo moved = ed->caret();
    moved.lineTop = top + 40;
    // Puts the caret record 40 units below its line without changing its paragraph or offset, so a
    // later lineTop shows whether a paint has worked the position out again.
    ed->takeCaretRecord(moved);
    ed->invalidate(zRect{0, 0, 600, 400}, false);
    ed->updateWindowNow();
    EXPECT_EQ(ed->caret().lineTop, top + 40);
    ed->invalidateAll();
    EXPECT_EQ(ed->caret().lineTop, top);
}

TEST_F(docMoves, MovesCrossThePageBoundaryInsideAParagraph) {
    options.viewMargins = 0;
    ed = makePane<movesEditor>();
    std::string tall;
    for (int i = 0; i < 300; ++i) tall += "word" + std::to_string(i % 10) + " ";
    std::vector<std::string> text(40, "short");
    text.push_back(tall);
    fillSections(*ed, {"", "", "", "", "", ""}, text);
    ed->endBusy();
    ed->setFocus();
    mainFirst = ed->doc().pages().at(0).firstPara;
    const int32_t p = mainFirst + 40;
    ASSERT_GE(ed->doc().pages().count(), 2);
    ASSERT_EQ(ed->doc().pages().at(1).firstPara, p);
    // A first line above 0 means that page 1 begins in the middle of the long paragraph, which the
    // moves below depend on.
    const int32_t split = ed->doc().pages().at(1).firstLine;
    ASSERT_GT(split, 0);
    const cParaView view = cParaView::of(*ed->paragraphAt(p));
    const int32_t splitStart = paraLine(view, split)->start;
    ASSERT_EQ(place(p, paraLine(view, split - 1)->start + 2), 1);
    EXPECT_EQ(ed->caret().page, 0);
    key(vk::down);
    EXPECT_EQ(ed->caret().page, 1);
    EXPECT_EQ(ed->caret().line, split);
    // Every line starts with "word", so two characters in is the same distance on both lines and
    // the offset within the line is kept.
    EXPECT_EQ(ed->caret().offset, splitStart + 2);
    key(vk::up);
    EXPECT_EQ(ed->caret().page, 0);
    EXPECT_EQ(ed->caret().line, split - 1);
    // Left from the first position of page 1's part goes back onto page 0, Right forward again.
    ASSERT_EQ(place(p, splitStart), 1);
    // The position where the line breaks belongs to the line after it, and so to page 1, although
    // the paragraph itself began on page 0.
    EXPECT_EQ(ed->caret().page, 1);
    key(vk::left);
    EXPECT_EQ(ed->caret().page, 0);
    // Left lands on the last line of page 0's part, and Right then returns to exactly the position
    // it came from.
    EXPECT_EQ(ed->caret().line, split - 1);
    key(vk::right);
    EXPECT_EQ(ed->caret().page, 1);
    EXPECT_EQ(ed->caret().offset, splitStart);
}
