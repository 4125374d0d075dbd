// Base pane: scroller ownership, focus bookkeeping and the idle registration.
#include "pane/cPane.h"

#include "platform/core/zEvents.h"

cPane::cPane(zWindow* parent, zSizer* sizer) : zPane(parent, sizer, wsHScroll | wsVScroll) {
    scroller_ = std::make_unique<cPaneScroller>(this);
    setScroller(scroller_.get());
    scroller_->autoPage = 1;
}

cPane::~cPane() {
    // The idle list holds this object's handler, so the entry has to go before the object does.
    setIdleHandler(false);
    // Detached here because scroller_ is freed after this body has run.
    setScroller(nullptr);
}

int32_t cPane::onSize(const zSizeEvt& e) {
    (void)e;
    return 0;
}

void cPane::resized() { scroller_->recompute(); }

int32_t cPane::onMouseDown(const zMouseEvt& e) {
    (void)e;
    if (!hasFocus()) {
        if (!isDestroyed()) setFocus();
        // The click is used up by taking the focus; further clicks also return 1 until onIdle
        // clears the flag.
        return 1;
    }
    return focusJustArrived_ ? 1 : 0;
}

int32_t cPane::onFocus(bool gained) {
    if (gained) {
        hasFocus_ = 1;
        focusJustArrived_ = 1;
        setIdleHandler(true);
    } else {
        // The idle entry stays, and the next idle round ends the focus click and removes it.
        hasFocus_ = 0;
    }
    return 0;
}

void cPane::setIdleHandler(bool on) { setIdleEntry<&cPane::onIdle>(this, idleRegistered_, on); }

int32_t cPane::onIdle() {
    endFocusClick();
    return 0;
}

void cPane::endFocusClick() {
    focusJustArrived_ = 0;
    setIdleHandler(false);
}
