// The scroller base: bar models, message positions, and pushing to the window's bars.
#include "platform/win/zScroller.h"

#include <algorithm>
#include <vector>

#include "platform/core/zDispatchEnd.h"

#include "platform/win/zWindow.h"

namespace {
// The list holds plain pointers that each scroller adds in its constructor and removes in its
// destructor; being a function-local static, it exists as soon as the first scroller asks for it.
std::vector<zScrollerBase*>& scrollers() {
    static std::vector<zScrollerBase*> all;
    return all;
}
}  // namespace

zScrollerBase::zScrollerBase(zWindow* window) : window_(window) {
    if (window_) window_->setScroller(this);
    scrollers().push_back(this);
    setDispatchEndHook(&zScrollerBase::pushAllChanged);
}

zScrollerBase::~zScrollerBase() {
    std::erase(scrollers(), this);
    // The window may have been given another scroller since; only a link that still points here is
    // cleared.
    if (window_ && window_->scroller() == this) window_->setScroller(nullptr);
}

void zScrollerBase::pushAllChanged() {
    // Walks a copy, since setScrollBar can change the client size and so run size handlers that
    // construct scrollers, which would grow the list under the loop.
    for (zScrollerBase* s : std::vector<zScrollerBase*>(scrollers())) {
        if (!s->window_ || s->window_->isDestroyed() || s->window_->scroller() != s) continue;
        for (int32_t which : {sbHorz, sbVert})
            if (s->hasBar(which)) s->window_->setScrollBar(which, s->stateOf(which));
    }
}

bool zScrollerBase::hasBar(int32_t which) const {
    return window_ && (window_->style() & (which == sbVert ? wsVScroll : wsHScroll));
}

void zScrollerBase::showBars(bool on) {
    for (int32_t which : {sbHorz, sbVert}) {
        if (!hasBar(which)) continue;
        zScrollBarState s = window_->scrollBar(which);
        s.visible = on;
        window_->setScrollBar(which, s);
    }
}

// Starts from what the window shows now, so that `visible`, which the model does not hold,
// survives the push.
zScrollBarState zScrollerBase::stateOf(int32_t which) const {
    const zScrollBarModel& b = bar(which);
    zScrollBarState s = window_->scrollBar(which);
    const int32_t thumb = thumbPage_[which == sbVert ? 1 : 0];
    s.min = b.min;
    s.max = b.max;
    s.page = thumb > 0 ? thumb : b.page;
    s.pos = b.pos;
    // Both ends of the range count: 0 to 99 spans 100, so a page of 20 leaves the bar enabled and
    // a page of 100 disables it.
    const int32_t span = b.max - b.min + 1;
    s.enabled = b.max > b.min && (s.page <= 0 || span > s.page);
    return s;
}

void zScrollerBase::push(int32_t which, int32_t thumbPage) {
    if (!hasBar(which)) return;
    thumbPage_[which == sbVert ? 1 : 0] = thumbPage;
    window_->setScrollBar(which, stateOf(which));
}

int32_t zScrollerBase::dispatch(int32_t which, int32_t code, int32_t thumbPos) {
    zScrollBarModel& b = bar(which);
    const int32_t old = b.pos;
    int32_t pos = old;
    switch (code) {
        case sbLineUp: pos = old - 1; break;
        case sbLineDown: pos = old + 1; break;
        case sbPageUp: pos = old - std::max(b.page, 1); break;
        case sbPageDown: pos = old + std::max(b.page, 1); break;
        case sbThumbPosition:
        case sbThumbTrack: pos = thumbPos; break;
        case sbTop: pos = b.min; break;
        case sbBottom: pos = b.max; break;
        default: break;
    }
    // The end code leaves both positions alone, so prevPos still tells the handler where the last
    // step began. Any other code clamps: at 10 in a range of 0 to 10, a line down stays at 10. The
    // min and max calls order the bounds, as std::clamp requires.
    if (code != sbEndScroll) {
        b.prevPos = old;
        b.pos = std::clamp(pos, std::min(b.min, b.max), std::max(b.min, b.max));
    }
    return onScrollMessage(which, code);
}
