// Scroll-bar controls and control scrollers.
#include "platform/dlg/zScrollBar.h"

#include <algorithm>

// Keeps a scroll bar's range and position and turns user actions into moves. An action enters at
// userScroll and goes to the attached scroller, which works out the new position, hands it back to
// the bar to be clamped and shown, and then reports the code to onScrollMessage.
int32_t zScrollBar::maxPosition() const { return page_ > 0 ? std::max(min_, max_ - page_ + 1) : std::max(min_, max_); }

void zScrollBar::set(int32_t min, int32_t max, int32_t page, int32_t pos) {
    min_ = min;
    max_ = std::max(min, max);
    page_ = std::max(0, page);
    // With 0 to 99 and a page of 10, the position stops at 90, where the last page is in view.
    pos_ = std::clamp(pos, min_, maxPosition());
    enable(canScroll());
    if (zControlPeer* p = controlPeer()) p->setScroll(min_, max_, page_, pos_);
}

bool zScrollBar::userScroll(int32_t code, int32_t thumb) {
    if (!isAttached() || !isEnabled() || code < sbLineUp || code > sbEndScroll) return false;
    if (scroller_) scroller_->scroll(code, thumb);
    return true;
}

zControlScroller::zControlScroller(zScrollBar* bar) : bar_(bar) {
    if (bar_) bar_->setScroller(this);
}

zControlScroller::~zControlScroller() {
    // The bar must still exist at this point.
    if (bar_) bar_->setScroller(nullptr);
}

void zControlScroller::setRange(int32_t min, int32_t max, int32_t page) {
    if (bar_) bar_->set(min, max, page, bar_->position());
}

void zControlScroller::setPosition(int32_t pos) {
    if (bar_) bar_->setPosition(pos);
}

void zControlScroller::scroll(int32_t code, int32_t thumb) {
    if (!bar_) return;
    prevPos_ = bar_->position();
    // A bar without a page still moves by 1 on the page codes.
    const int32_t page = std::max(1, bar_->page());
    int32_t pos = prevPos_;
    switch (code) {
        case sbLineUp: pos -= 1; break;
        case sbLineDown: pos += 1; break;
        case sbPageUp: pos -= page; break;
        case sbPageDown: pos += page; break;
        case sbThumbPosition:
        case sbThumbTrack: pos = thumb; break;
        case sbTop: pos = bar_->minimum(); break;
        case sbBottom: pos = bar_->maxPosition(); break;
        default: break;
    }
    // The sums above may overshoot the range; the bar clamps them here. End of scroll moves
    // nothing but is still reported.
    bar_->setPosition(pos);
    onScrollMessage(code);
}
