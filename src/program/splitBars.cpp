// Tab strips, split bars and the drag line of the program window.
#include "program/splitBars.h"

#include <algorithm>

#include "platform/dlg/buttonRecolor.h"
#include "platform/font/zFont.h"
#include "platform/gdi/zBrush.h"
#include "platform/gdi/zDisplay.h"
#include "platform/gdi/zPen.h"
#include "platform/win/zCursor.h"
#include "platform/win/zSizer.h"

cTabCtrl::cTabCtrl(zWindow* window, zSizer* sizer) : zTabCtrl(window, sizer) {
    tabFont_ = std::make_unique<zFont>("Helv", -11, 400);
    setFont(tabFont_.get());
}

cTabCtrl::~cTabCtrl() {
    // The tabs go before the font they are measured with.
    removeAllTabs();
    // tabFont_ is freed before the base control's destructor runs, so the control has to let go of
    // the pointer here.
    setFont(nullptr);
}

cSeparator::cSeparator(zWindow* window, int32_t thickness)
    : zPane(window, new zGravSizer(gravRight, {thickness, 0})), thickness_(thickness) {
    setBackground(systemButtonColors().face);
    setCursor(cursor_);
}

cSeparator::~cSeparator() { setCursor(cursorArrow); }

// The unchecked cast holds because the constructor gives the pane a zGravSizer; another kind of
// sizer would break makeHorizontal and makeVertical.
zGravSizer* cSeparator::gravSizer() const { return static_cast<zGravSizer*>(sizer()); }

void cSeparator::makeHorizontal(int32_t gravity) {
    horizontal_ = true;
    cursor_ = cursorSplitHorizontal;
    setCursor(cursor_);
    gravSizer()->setGravity(gravity);
    // The length, 1 << 20 or 1048576, is more than a window needs, so the bar does not fall short
    // when the window grows.
    gravSizer()->setSize({1 << 20, thickness_});
}

void cSeparator::makeVertical(int32_t gravity) {
    horizontal_ = false;
    cursor_ = cursorSplitVertical;
    setCursor(cursor_);
    gravSizer()->setGravity(gravity);
    gravSizer()->setSize({thickness_, 1 << 20});
}

// Starts the drag and no more: the parent takes the capture, so the mouse moves that follow go to
// it and not to this bar.
int32_t cSeparator::onButtonDown(const zMouseEvt&) {
    dragging_ = true;
    if (parent()) {
        parent()->setCapture();
        parent()->setCursor(cursor_);
    }
    setFocus();
    return 1;
}

// A bar of thickness 5 gets its light line at 1, shadow at 3 and black at 4; 0 and 2 keep the
// background.
int32_t cSeparator::onPaint(zDisplay& display, const zRect& clip) {
    if (clip.width() <= 0 || clip.height() <= 0) return 1;
    const buttonColors colors = systemButtonColors();
    zPen light(colors.highlight), shadow(colors.shadow), black(zColor(0));
    auto line = [&](zPen& pen, int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
        display.pushPen(&pen);
        display.moveTo(x0, y0);
        display.lineTo(x1, y1);
        display.popPen();
    };
    if (horizontal_) {
        line(light, clip.left, 1, clip.right, 1);
        line(shadow, clip.left, thickness_ - 2, clip.right, thickness_ - 2);
        line(black, clip.left, thickness_ - 1, clip.right, thickness_ - 1);
    } else {
        // The bar stops just under the tab strips beside it.
        const int32_t bottom = std::min(clip.bottom, clientRect().height() - tabHeight_ + 5);
        // With a client height of 300 and a tabHeight_ of 24 the bar ends at 300 - 24 + 5 = 281,
        // so a clip starting at 281 or lower down has nothing to draw.
        if (bottom <= clip.top) return 1;
        line(light, 1, clip.top, 1, bottom);
        line(shadow, thickness_ - 2, clip.top, thickness_ - 2, bottom);
        line(black, thickness_ - 1, clip.top, thickness_ - 1, bottom);
    }
    return 1;
}

cSplitCursor::cSplitCursor(zWindow* window, zSizer* sizer) : zPane(window, sizer) {
    setBackground(zColor(0));
    bringToTop();
}

int32_t cSplitCursor::onPaint(zDisplay& display, const zRect& clip) {
    display.fillRect(clip, zBrush(zColor(0)));
    return 1;
}
