// The scroller of every editing pane: counts rows and columns, keeps the top row and left
// column, drives the window's two scroll bars and answers their messages.
#pragma once
#include <cstdint>

#include "platform/core/zGeometry.h"
#include "platform/win/zScroller.h"

class cPane;

// Holds the counts, positions and page sizes for both axes; the public calls are thin wrappers
// that pass sbVert or sbHorz to one shared implementation. Unit sizes and margins should be set
// before recompute, which derives areas and pages from them and then applies the stored counts
// again. Calls that scroll return 1 when the position changed and 0 otherwise.
class cPaneScroller : public zScrollerBase {
public:
    explicit cPaneScroller(cPane* pane);

    void setVertRange(int32_t rows) { setRange(sbVert, rows); }
    void setHorzRange(int32_t columns) { setRange(sbHorz, columns); }
    void setRanges(int32_t rows, int32_t columns) { setVertRange(rows); setHorzRange(columns); }
    int32_t scrollVertTo(int32_t row) { return scrollTo(sbVert, row); }
    int32_t scrollHorzTo(int32_t column) { return scrollTo(sbHorz, column); }
    int32_t pageUp() { return pageBack(sbVert); }
    int32_t pageDown() { return pageForward(sbVert); }
    int32_t pageLeft() { return pageBack(sbHorz); }
    int32_t pageRight() { return pageForward(sbHorz); }
    int32_t lineUp() { return stepBack(sbVert); }
    int32_t lineDown() { return stepForward(sbVert); }
    int32_t columnLeft() { return stepBack(sbHorz); }
    int32_t columnRight() { return stepForward(sbHorz); }
    int32_t scrollToTop() { return scrollToStart(sbVert); }
    int32_t scrollToBottom() { return scrollToEnd(sbVert); }
    int32_t scrollToLeft() { return scrollToStart(sbHorz); }
    int32_t scrollToRight() { return scrollToEnd(sbHorz); }

    int32_t maxPosition(int32_t which) const;
    // Recomputes pages and ranges from the window's client size.
    void recompute();

    void onWindowSize(const zSizeEvt& e) override;
    int32_t onScrollMessage(int32_t which, int32_t code) override;

    // Not owned: the pane owns this scroller and must outlive it.
    cPane* pane;
    zRect vertArea{};
    zRect horzArea{};
    int32_t columnWidth = 1;
    // Used as a divisor when pages are computed, so it must never be 0; the same holds for
    // columnWidth.
    int32_t rowHeight = 1;
    int32_t pageWidth = 10;
    int32_t pageHeight = 10;
    int32_t rowsPixels = 0;
    int32_t columnsPixels = 0;
    int32_t leftColumn = 0;
    int32_t topRow = 0;
    // The last count given to setVertRange, kept so that a resize can work out the range again.
    int32_t rowCount = 0;
    int32_t columnCount = 0;
    int32_t rowsPerPage = 0;
    int32_t columnsPerPage = 0;
    // -1 ends scrolling by the bar's page; 0 or more is a fixed number of rows taken off the count
    // instead.
    int32_t vertPageMode = -1;
    int32_t horzPageMode = -1;
    // When nonzero, a resize writes the computed page into the bar; otherwise the bar's page is
    // left alone.
    int32_t autoPage = 0;
    // When nonzero, jumps shift pixels; otherwise they repaint the area. Single steps shift in
    // both cases.
    int32_t scrollByWindow = 0;
    int32_t leftMargin = 0;
    int32_t topMargin = 0;

private:
    void setRange(int32_t which, int32_t count);
    int32_t scrollTo(int32_t which, int32_t target);
    int32_t stepBack(int32_t which);
    int32_t stepForward(int32_t which);
    int32_t step(int32_t which, int32_t direction);
    int32_t pageBack(int32_t which);
    int32_t pageForward(int32_t which);
    int32_t scrollToStart(int32_t which);
    int32_t scrollToEnd(int32_t which);
    int32_t onLine(int32_t which);
    int32_t onPosition(int32_t which);
    void clampPositions();
    void resize(int32_t width, int32_t height);

    // Returns a reference, so one chained assignment can set it along with the bar's positions.
    int32_t& position(int32_t which) { return which == sbVert ? topRow : leftColumn; }
    int32_t pageMode(int32_t which) const { return which == sbVert ? vertPageMode : horzPageMode; }
    int32_t unit(int32_t which) const { return which == sbVert ? rowHeight : columnWidth; }
    const zRect& area(int32_t which) const { return which == sbVert ? vertArea : horzArea; }
    // Moves the contents for a position change of `delta` units (pixels or a repaint).
    void moveBy(int32_t which, int32_t delta);
    void pushBar(int32_t which);
};
