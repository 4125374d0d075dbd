// Pane scroller: row and column positions, ranges, pages, one-step pixel shifts and the
// scroll-bar messages.
#include "pane/cPaneScroller.h"

#include <algorithm>

#include "pane/cPane.h"
#include "platform/core/zEvents.h"

cPaneScroller::cPaneScroller(cPane* p) : zScrollerBase(p), pane(p) { showBars(true); }

// In mode -1 the bar's max is the item count, so the page is taken off here: 100 rows with a page
// of 20 give 81, which leaves one blank row below the last. In the other modes setRange has
// already reduced max.
int32_t cPaneScroller::maxPosition(int32_t which) const {
    const zScrollBarModel& b = bar(which);
    const int32_t largest = pageMode(which) == -1 ? b.max - b.page + 1 : b.max;
    return std::max(largest, 0);
}

void cPaneScroller::pushBar(int32_t which) {
    const int32_t mode = pageMode(which);
    push(which, mode > 0 ? mode : 0);
}

// A positive delta moves the contents down or right, so callers pass the old position minus the
// new one.
void cPaneScroller::moveBy(int32_t which, int32_t delta) {
    if (delta == 0) return;
    const zRect& a = area(which);
    if (scrollByWindow) {
        const int32_t pixels = delta * unit(which);
        if (which == sbVert)
            pane->scrollWindow(0, pixels, &a, &a);
        else
            pane->scrollWindow(pixels, 0, &a, &a);
    } else {
        pane->invalidate(a);
    }
}

void cPaneScroller::setRange(int32_t which, int32_t count) {
    int32_t& stored = which == sbVert ? rowCount : columnCount;
    const int32_t old = stored;
    stored = count;
    // The count is kept even without a bar.
    if (!hasBar(which)) return;
    zScrollBarModel& b = bar(which);
    const int32_t mode = pageMode(which);
    if (mode >= 0) {
        // A mode of 0 or more is itself the number of items held back from the end: 50 rows in
        // mode 10 give a last position of 40.
        const int32_t last = std::max(count - mode, 0);
        b.min = 0;
        b.max = which == sbVert ? std::max(last, 1) : last;
        if (b.pos > last) {
            b.pos = b.prevPos = position(which) = last;
            pane->invalidate(area(which));
        }
    } else {
        b.min = std::min(count, 0);
        b.max = std::max(count, 0);
        const int32_t lastFull = std::max(count - b.page + 1, 0);
        // With the count cut to 100 and a page of 20, position 90 falls back to 81 and the
        // contents move down 9 rows. When the count has not shrunk, as in a resize, the position
        // is corrected without moving the contents.
        if (b.pos >= lastFull) {
            const int32_t from = b.pos;
            b.pos = b.prevPos = position(which) = lastFull;
            if (count < old) moveBy(which, from - lastFull);
        }
    }
    pushBar(which);
}

int32_t cPaneScroller::scrollTo(int32_t which, int32_t target) {
    if (!hasBar(which)) return 0;
    zScrollBarModel& b = bar(which);
    const int32_t largest = maxPosition(which);
    target = std::clamp(target, 0, largest);
    // The stored position can lie past a range that has since become shorter, so the move is
    // measured from the clamped one.
    const int32_t old = std::min(b.pos, largest);
    if (target == old) return 0;
    // The step methods start from b.pos, so it must hold the clamped value before they are called.
    b.pos = old;
    if (target == old + 1) return stepForward(which);
    if (target == old - 1) return stepBack(which);
    b.pos = b.prevPos = position(which) = target;
    moveBy(which, old - target);
    pushBar(which);
    return 1;
}

int32_t cPaneScroller::stepBack(int32_t which) { return step(which, -1); }
int32_t cPaneScroller::stepForward(int32_t which) { return step(which, 1); }

int32_t cPaneScroller::step(int32_t which, int32_t direction) {
    if (!hasBar(which)) return 0;
    zScrollBarModel& b = bar(which);
    if (direction < 0 && b.pos <= 0) return 0;
    if (direction > 0) {
        const int32_t largest = maxPosition(which);
        if (b.pos >= largest) {
            b.pos = b.prevPos = largest;
            return 0;
        }
    }
    // The bar's two positions and topRow or leftColumn change together; prevPos equal to pos is
    // how onScrollMessage knows that nothing is left to do.
    b.pos = b.prevPos = position(which) = b.pos + direction;
    // The contents move the other way: down or right when going back.
    const zRect& a = area(which);
    // A step shifts pixels whatever scrollByWindow says: going forward with rows of 16 moves the
    // contents by -16.
    if (which == sbVert)
        pane->scrollWindow(0, -direction * rowHeight, &a, &a);
    else
        pane->scrollWindow(-direction * columnWidth, 0, &a, &a);
    pushBar(which);
    pane->update();
    return 1;
}

int32_t cPaneScroller::pageBack(int32_t which) {
    if (!hasBar(which)) return 0;
    zScrollBarModel& b = bar(which);
    if (b.pos <= 0) return 0;
    // The distance is the bar's page, cut off at the start: from 5 with a page of 20 the new
    // position is 0.
    b.pos = b.prevPos = position(which) = std::max(b.pos - b.page, 0);
    pane->invalidate(area(which));
    pushBar(which);
    return 1;
}

int32_t cPaneScroller::pageForward(int32_t which) {
    if (!hasBar(which)) return 0;
    zScrollBarModel& b = bar(which);
    const int32_t largest = maxPosition(which);
    if (b.pos >= largest) return 0;
    b.pos = b.prevPos = position(which) = std::min(b.pos + b.page, largest);
    pane->invalidate(area(which));
    pushBar(which);
    return 1;
}

int32_t cPaneScroller::scrollToStart(int32_t which) {
    if (!hasBar(which)) return 0;
    zScrollBarModel& b = bar(which);
    if (b.pos == 0) return 0;
    const int32_t old = b.pos;
    b.pos = b.prevPos = position(which) = 0;
    // The delta is the whole old position, since the new one is 0.
    moveBy(which, old);
    pushBar(which);
    return 1;
}

int32_t cPaneScroller::scrollToEnd(int32_t which) {
    if (!hasBar(which)) return 0;
    zScrollBarModel& b = bar(which);
    const int32_t largest = maxPosition(which);
    if (b.pos == largest) return 0;
    const int32_t old = b.pos;
    b.pos = b.prevPos = position(which) = largest;
    moveBy(which, old - largest);
    pushBar(which);
    return 1;
}

void cPaneScroller::resize(int32_t width, int32_t height) {
    // Each area leaves out the margin on its own axis, so a heading above the rows or beside the
    // columns stays in place while they scroll.
    vertArea = {0, topMargin, width, height};
    horzArea = {leftMargin, 0, width, height};
    if (hasBar(sbVert)) {
        // Half a row is held back: a height of 100 with rows of 16 gives (100 - 8) / 16 = 5, and a
        // sixth row counts from 104 on. Columns hold back a whole column width.
        rowsPerPage = std::max((height - rowHeight / 2) / rowHeight, 0);
        pageHeight = rowsPerPage * rowHeight;
        rowsPixels = pageHeight;
        zScrollBarModel& b = bar(sbVert);
        if (autoPage) {
            // When a page exceeds the range everything fits, so the view returns to the start.
            if (rowsPerPage > b.max) b.pos = b.prevPos = topRow = 0;
            b.page = rowsPerPage;
        }
        // The same count goes in again to derive the last position from the new page, so b.page
        // has to be stored first.
        setVertRange(rowCount);
    }
    if (hasBar(sbHorz)) {
        columnsPerPage = std::max((width - columnWidth) / columnWidth, 0);
        pageWidth = columnsPerPage * columnWidth;
        columnsPixels = pageWidth;
        zScrollBarModel& b = bar(sbHorz);
        if (autoPage) {
            if (columnsPerPage > b.max) b.pos = b.prevPos = leftColumn = 0;
            b.page = columnsPerPage;
        }
        setHorzRange(columnCount);
    }
}

void cPaneScroller::onWindowSize(const zSizeEvt& e) { resize(e.width, e.height); }

void cPaneScroller::recompute() {
    const zRect r = pane->clientRect();
    resize(r.width(), r.height());
}

void cPaneScroller::clampPositions() {
    for (int32_t which : {sbHorz, sbVert}) {
        zScrollBarModel& b = bar(which);
        const int32_t largest = maxPosition(which);
        b.pos = std::min(b.pos, largest);
        b.prevPos = std::min(b.prevPos, largest);
    }
}

int32_t cPaneScroller::onScrollMessage(int32_t which, int32_t code) {
    pane->setFocus();
    if (code == sbEndScroll) return 0;
    // A position beyond the end is cut back before the comparison, so pulling further at the end
    // counts as no movement.
    clampPositions();
    const zScrollBarModel& b = bar(which);
    if (b.pos == b.prevPos) return 0;
    if (code == sbLineUp || code == sbLineDown) return onLine(which);
    return onPosition(which);
}

int32_t cPaneScroller::onLine(int32_t which) {
    zScrollBarModel& b = bar(which);
    if (b.pos > b.prevPos) {
        // The bar has already moved, so the step is taken back and made again by stepForward,
        // which also shifts the pixels and updates topRow or leftColumn. From 4 to 5, pos returns
        // to 4 and the step makes it 5.
        b.pos -= 1;
        return stepForward(which);
    }
    b.pos += 1;
    return stepBack(which);
}

int32_t cPaneScroller::onPosition(int32_t which) {
    zScrollBarModel& b = bar(which);
    const int32_t largest = maxPosition(which);
    b.pos = std::min(b.pos, largest);
    b.prevPos = std::min(b.prevPos, largest);
    if (b.pos == b.prevPos) return 0;
    // A drag by a single unit is replayed as a step in the same way, for its pixel shift.
    if (b.pos - b.prevPos == 1 || b.prevPos - b.pos == 1) {
        const int32_t target = b.pos;
        b.pos = b.prevPos;
        position(which) = b.pos;
        return target > b.pos ? stepForward(which) : stepBack(which);
    }
    const int32_t old = b.prevPos;
    b.prevPos = position(which) = b.pos;
    // From 3 to 10 the delta is -7, so the contents move up or left by seven units.
    moveBy(which, old - b.pos);
    return 1;
}
