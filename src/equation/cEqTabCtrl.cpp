// The palette tab control: tabs in the dialog's order, the page's palette picture with its
// sunken frame and captions, and the click that inserts a cell.
#include "equation/cEqTabCtrl.h"

#include <algorithm>
#include <cstring>

#include "equation/cEqDlg.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/zBitmap.h"
#include "platform/gdi/zBitmapDisplay.h"
#include "platform/gdi/zResourceBitmaps.h"

namespace {
// Runs the palette pages: a tab change stores the page, hands it to the tracker, tells the dialog
// and repaints. A press on the palette starts tracking under mouse capture, moves feed the
// tracker, and the release lets the tracker act on the dialog. The tracker's layout is the shared
// geometry, used for painting the picture and for finding cell centres. The four text tables here
// supply the tab names with their page ids and the three caption columns of the spaces page,
// matched by row.
const struct { const char* text; int32_t page; } tabs[] = {
    {"Templates", eqPageTemplates}, {"Symbols", eqPageSymbols}, {"Greek", eqPageGreek}, {"Hats", eqPageHats},
    {"Spaces", eqPageSpaces},       {"Format", eqPageFormat},   {"Options", eqPageOptions}};
const char* const spaceNames[] = {"Narrow space", "Small space", "Medium space", "Large space", "Next tab stop"};
const char* const spaceSizes[] = {"Base-size/16", "Base-size/8", "Base-size/4", "Base-size/2", "Spaced by Base-size/2"};
const char* const spaceKeys[] = {"[Shift+Spacebar]", "[Spacebar]", "[Ctrl+Spacebar]", "[Ctrl+Shift+Spacebar]", "[Tab]"};

int32_t widthOf(const zDisplay& d, const char* s) { return d.getTextExtent(s, int32_t(std::strlen(s))).width; }
}  // namespace

cEqTabCtrl::cEqTabCtrl(zWindow* parent, cEqDlg* dialog) : zTabCtrl(parent), dialog_(dialog) {
    setBackground(0xFFFFFF);
    // The palettes and the pages' dialog controls are placed for tabs below the page.
    setTabsAtBottom(true);
    setFont(&font_);
    tracker_.setInverter(&cEqTabCtrl::invertCell, this);
    for (const auto& t : tabs) addTab(t.text, t.page);
    selectByData(eqPageTemplates);
}

// With left 78 and cells 20 wide, column 2 has its centre at 78 + 40 + 10 = 128. Row and column
// are not checked against the palette's size.
zPoint cEqTabCtrl::cellCentre(int32_t row, int32_t column) const {
    const cEqPaletteLayout& l = tracker_.layout();
    return {l.left + column * l.cellWidth + l.cellWidth / 2, l.top + row * l.cellHeight + l.cellHeight / 2};
}

int32_t cEqTabCtrl::onPageChanged(int32_t data) {
    const int32_t old = page_;
    page_ = data;
    // The spaces palette goes to the right of the names, which onPaint writes from x 127, with a
    // gap of 8. The text is measured in the captions' own font, so a 70 pixel name puts the
    // palette at 205.
    int32_t spacesLeft = 127 + 8;
    {
        zWindowDisplay d(*this);
        d.pushFont(&font_);
        spacesLeft += widthOf(d, "Medium space");
        d.popFont();
    }
    tracker_.showPage(data, spacesLeft);
    if (dialog_) dialog_->pageChanged(data, old);
    invalidate();
    update();
    return zTabCtrl::onPageChanged(data);
}

// A static function because the tracker keeps a plain callback; self is the control registered in
// the constructor. Inverting the same cell a second time restores its pixels.
void cEqTabCtrl::invertCell(void* self, const cEqPaletteTracker::cellRect& r) {
    auto* t = static_cast<cEqTabCtrl*>(self);
    zWindowDisplay d(*t);
    d.invertRect({r.left, r.top, r.left + r.width, r.top + r.height});
}

int32_t cEqTabCtrl::onButtonDown(const zMouseEvt& e) {
    zTabCtrl::onButtonDown(e);
    if (page_ > 1 && eqPaletteTable(page_)) {
        // Capture keeps the moves and the release coming when the pointer leaves the control
        // during a drag.
        setCapture();
        tracker_.buttonDown(e.x, e.y);
    }
    return 1;
}

int32_t cEqTabCtrl::onMouseMove(const zMouseEvt& e) {
    if (!tracker_.tracking()) return 0;
    tracker_.mouseMove(e.x, e.y);
    return 1;
}

int32_t cEqTabCtrl::onButtonUp(const zMouseEvt& e) {
    if (!tracker_.tracking()) return 0;
    // The release point is fed in as a last move, so the tracker decides on where the button came
    // up and not on the previous move.
    tracker_.mouseMove(e.x, e.y);
    releaseCapture();
    if (dialog_) tracker_.buttonUp(*dialog_);
    return 1;
}

int32_t cEqTabCtrl::onPaint(zDisplay& d, const zRect& clipBox) {
    const cEqPaletteLayout& l = tracker_.layout();
    d.setBkMode(zGdi::transparent);
    d.pushFont(&font_);
    if (page_ == eqPageSpaces) {
        // The third column starts after the widest text of the second, plus 16.
        const int32_t second = l.left + 30, third = second + widthOf(d, "Spaced by Base-size/2") + 16;
        for (int32_t i = 0; i < 5; ++i) {
            const int32_t y = 16 + 22 * i;
            d.textOut(127, y, spaceNames[i], int32_t(std::strlen(spaceNames[i])));
            d.textOut(second, y, spaceSizes[i], int32_t(std::strlen(spaceSizes[i])));
            d.textOut(third, y, spaceKeys[i], int32_t(std::strlen(spaceKeys[i])));
        }
    } else if (page_ == eqPageHats) {
        static const char a[] = "Click on a symbol to insert it as a hat above the character on left.";
        static const char b[] = "Click Remove to remove the upper hat from the character on left.";
        d.textOut(78, 38, a, int32_t(sizeof a - 1));
        d.textOut(78, 60, b, int32_t(sizeof b - 1));
    }
    zBitmap picture;
    // A page without a bitmap id, or one whose bitmap fails to load, still gets its captions and
    // tabs.
    if (l.bitmapId && zResourceBitmaps::load(l.bitmapId, picture)) {
        const zRect r{l.left, l.top, l.left + picture.width(), l.top + picture.height()};
        d.pushBrush(zBrush::stockHollow());
        zPen black(zGdi::psSolid, 1, 0);
        d.pushPen(&black);
        // The frame lies outside the picture's edge so that the copy below doesn't paint over it.
        d.rectangle({r.left - 1, r.top - 1, r.right + 1, r.bottom + 1});
        d.popPen();
        d.popBrush();
        zBitmapDisplay source(picture);
        d.bitBlt(r.left, r.top, r.width(), r.height(), source, 0, 0, zGdi::srcCopy);
    }
    d.popFont();
    paintTabs(d);
    (void)clipBox;
    return 1;
}
