// Auto-repeat buttons: the first-delay timer, then the periodic one.
#include "shell/cContButton.h"

// Runs step() at the press and then from a timer whose interval changes after its first tick.
// onMouseMove records the position that tick() tests, and onButtonUp deletes the timer. With
// delays of 500 and 100, steps come at 0, 600, 700 and so on.
cContButton::cContButton(zWindow* parent, zSizer* sizer, uint32_t style, const std::string& text, int32_t commandId,
                         int32_t bitmapId, int32_t firstDelay, int32_t repeatPeriod)
    : cBitmapButton(parent, sizer, style, commandId, loadBitmap(bitmapId < 0 ? commandId : bitmapId)),
      firstDelay_(firstDelay), repeatPeriod_(repeatPeriod) {
    setText(text);
}

cContButton::cContButton(zFormDialog* dialog, int32_t controlId, int32_t bitmapId, int32_t firstDelay,
                         int32_t repeatPeriod)
    : cBitmapButton(dialog, controlId, bbsPush, loadBitmap(bitmapId < 0 ? controlId : bitmapId)),
      firstDelay_(firstDelay), repeatPeriod_(repeatPeriod) {}

cContButton::~cContButton() = default;

int32_t cContButton::onMouseMove(const zMouseEvt& e) {
    // The position as the packed message gives it: two signed 16-bit halves.
    lastX_ = int16_t(e.x & 0xFFFF);
    // The cast restores the sign: 65535 becomes -1, which tick() sees as above the button.
    lastY_ = int16_t(e.y & 0xFFFF);
    return cBitmapButton::onMouseMove(e);
}

int32_t cContButton::onButtonDown(const zMouseEvt& e) {
    if (e.button == 1 && isEnabled() && !isLocked()) {
        // step() is virtual and may destroy this button, so no member is touched afterwards unless
        // the guard says it is alive.
        zWindowGuard self(this);
        step();
        if (!self.alive()) return 1;
        repeating_ = false;
        timer_ = std::make_unique<zTimer>(this, firstDelay_, [this] { tick(); });
        timer_->start();
    }
    return cBitmapButton::onButtonDown(e);
}

void cContButton::tick() {
    if (!repeating_) {
        // The first delay is over: from now on the period, and this tick does nothing.
        repeating_ = true;
        timer_->start(repeatPeriod_);
        return;
    }
    const zRect r = clientRect();
    // Outside the button the timer keeps running, so stepping resumes when the mouse returns.
    if (lastX_ >= r.left && lastX_ <= r.right && lastY_ >= r.top && lastY_ <= r.bottom) step();
}

int32_t cContButton::onButtonUp(const zMouseEvt& e) {
    if (e.button == 1) {
        timer_.reset();
        repeating_ = false;
        zWindowGuard self(this);
        // Moving the focus can run other handlers, hence the guard here too.
        zGiveFocusTo(owner());
        if (!self.alive()) return 1;
    }
    return cBitmapButton::onButtonUp(e);
}
