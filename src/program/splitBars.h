// The program window's tab strips and split bars: a tab control with its own small font, the
// bar between two areas that the user drags, and the black line that shows where a dragged bar
// will land.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/bars/zTabCtrl.h"
#include "platform/win/zCursor.h"
#include "platform/win/zPane.h"

class zFont;
class zGravSizer;

class cTabCtrl : public zTabCtrl {
public:
    cTabCtrl(zWindow* window, zSizer* sizer);
    ~cTabCtrl() override;

private:
    std::unique_ptr<zFont> tabFont_;
};

class cSeparator : public zPane {
public:
    // A vertical bar in a gravity sizer of the window, not dragging.
    cSeparator(zWindow* window, int32_t thickness);
    ~cSeparator() override;

    void makeHorizontal(int32_t gravity);
    void makeVertical(int32_t gravity);
    bool horizontal() const { return horizontal_; }
    bool dragging() const { return dragging_; }
    void endDrag() { dragging_ = false; }
    int32_t thickness() const { return thickness_; }
    // The height of the tab strip beside a vertical bar, which the bar does not paint across.
    void setTabHeight(int32_t h) { tabHeight_ = h; }

    int32_t onButtonDown(const zMouseEvt& e) override;
    int32_t onPaint(zDisplay& display, const zRect& clipBox) override;

private:
    zGravSizer* gravSizer() const;

    bool dragging_ = false;
    bool horizontal_ = false;
    int32_t thickness_;
    int32_t cursor_ = cursorSplitVertical;
    int32_t tabHeight_ = 0;
};

class cSplitCursor : public zPane {
public:
    cSplitCursor(zWindow* window, zSizer* sizer);
    int32_t onPaint(zDisplay& display, const zRect& clipBox) override;
};
