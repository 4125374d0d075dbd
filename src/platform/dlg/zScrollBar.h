// Scroll-bar controls and the scroller that routes their actions: the position moves first
// (line, page, thumb, top, bottom), the old one is kept, then onScrollMessage gets the code.
// Codes: 0 line up, 1 line down, 2 page up, 3 page down, 4 thumb position, 5 thumb track,
// 6 top, 7 bottom, 8 end of scroll. A bar that cannot scroll is disabled, not hidden.
#pragma once
#include <cstdint>

#include "platform/dlg/zControl.h"
#include "platform/win/zScroller.h"  // the scroll codes

class zControlScroller;

class zScrollBar : public zControl {
public:
    zScrollBar(zFormDialog* dialog, int32_t id) : zControl(dialog, id) {}
    bool isVertical() const { return (templateStyle() & ctlVertical) != 0; }

    int32_t minimum() const { return min_; }
    int32_t maximum() const { return max_; }
    int32_t page() const { return page_; }
    int32_t position() const { return pos_; }
    // The highest position: max - page + 1 with a page, else max.
    int32_t maxPosition() const;
    bool canScroll() const { return maxPosition() > min_; }

    // All fields at once; the position is clamped into the range.
    void set(int32_t min, int32_t max, int32_t page, int32_t pos);
    void setPosition(int32_t pos) { set(min_, max_, page_, pos); }

    // A user action on the bar (thumb: the thumb's position for codes 4 and 5).
    bool userScroll(int32_t code, int32_t thumb = 0);
    void setScroller(zControlScroller* s) { scroller_ = s; }

private:
    int32_t min_ = 0, max_ = 0, page_ = 0, pos_ = 0;
    zControlScroller* scroller_ = nullptr;
};

class zControlScroller {
public:
    explicit zControlScroller(zScrollBar* bar);
    virtual ~zControlScroller();
    zScrollBar* bar() const { return bar_; }
    int32_t position() const { return bar_ ? bar_->position() : 0; }
    int32_t prevPosition() const { return prevPos_; }
    void setRange(int32_t min, int32_t max, int32_t page);
    void setPosition(int32_t pos);
    // Moves the position for the code, keeps the old one, then calls onScrollMessage.
    void scroll(int32_t code, int32_t thumb = 0);
    virtual void onScrollMessage(int32_t code) { (void)code; }

private:
    zScrollBar* bar_;
    int32_t prevPos_ = 0;
};
