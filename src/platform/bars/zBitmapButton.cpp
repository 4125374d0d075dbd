// Bitmap buttons: image choice, mouse tracking, focus to the owner and the command on release.
#include "platform/bars/zBitmapButton.h"

#include <algorithm>

#include "platform/bars/zToolbar.h"
#include "platform/gdi/zBitmapDisplay.h"
#include "platform/gdi/zDisplay.h"
#include "platform/mdi/zMDIAppFrame.h"
#include "platform/mdi/zMDIChildFrame.h"

void zGiveFocusTo(zWindow* window) {
    if (!window) return;
    if (auto* frame = dynamic_cast<zMDIAppFrame*>(window)) {
        // A frame without an active child falls through and takes the focus itself.
        if (zMDIChildFrame* child = frame->activeChild()) return child->setFocus();
    }
    window->setFocus();
}

zBitmapButton::zBitmapButton(zWindow* parent, zSizer* sizer, uint32_t style, int32_t id, zBitmap* bitmap)
    : zWindow(parent, sizer, style), face_(style & bbsToggle), bitmap_(bitmap) {
    setId(id);
}

zBitmapButton::zBitmapButton(zToolbar* strip, int32_t slotKey, zSize size, int32_t id, zBitmap* bitmap,
                             uint32_t style)
    : zBitmapButton(strip, nullptr, style, id, bitmap) {
    if (strip) strip->addSlot(slotKey, size, this);
    show(swShowNA);
}

zBitmapButton::~zBitmapButton() = default;

void zBitmapButton::repaint() { invalidate(false); }

void zBitmapButton::setPressed(bool on) {
    if (face_.isPressed() == on) return;
    face_.setPressed(on);
    repaint();
}

void zBitmapButton::enable(bool on) {
    if (isEnabled() == on) return;
    zWindow::enable(on);
    // The face needs the change too, since disabling it ends a press in progress.
    face_.enable(on);
    repaint();
}

zBitmap* zBitmapButton::setBitmap(zBitmap* bitmap) {
    // Releasing first hands the old strip to the caller; a plain `reset` would delete the bitmap
    // about to be returned.
    zBitmap* old = bitmap_.release();
    bitmap_.reset(bitmap);
    repaint();
    return old;
}

int32_t zBitmapButton::image() const {
    // Works on a copy given the window's present enabled and focus states, so `face_` need not
    // follow focus changes and `onFocus` only repaints.
    buttonFace f = face_;
    f.enable(isEnabled());
    f.setFocused(hasFocus());
    return f.image();
}

int32_t zBitmapButton::onButtonDown(const zMouseEvt& e) {
    if (e.button != 1 || !isEnabled()) return 0;
    // A locked button takes the press as handled but starts no tracking or capture.
    if (!face_.press()) return 1;
    // Keeps moves and the release coming here when the mouse leaves the button, so the tracking
    // can end.
    setCapture();
    repaint();
    return 1;
}

int32_t zBitmapButton::onMouseMove(const zMouseEvt& e) {
    if (!face_.isTracking()) return 0;
    // Comparing images limits repaints to moves that cross the button's edge or otherwise change
    // what is shown.
    const int32_t before = image();
    face_.move(inside(e));
    if (image() != before) repaint();
    return 1;
}

int32_t zBitmapButton::onButtonUp(const zMouseEvt& e) {
    if (e.button != 1) return 0;
    // Comes before the tracking test because locking or disabling the button in mid-press ends the
    // tracking but leaves the capture held.
    if (captureWindow() == this) releaseCapture();
    if (!face_.isTracking()) return 0;
    const bool clicked = face_.release(inside(e));
    repaint();
    if (!clicked) return 1;
    // The keyboard stays with what the user works in; then the command, which may delete us.
    zWindow* target = owner();
    // The id is copied and both windows are guarded before the focus moves, since handlers run by
    // that may already destroy either. A destroyed target gets no command; a destroyed button is
    // passed as null.
    const int32_t command = id();
    zWindowGuard self(this);
    zWindowGuard targetAlive(target);
    zGiveFocusTo(target);
    if (targetAlive.alive()) target->onCommand({command, self.alive() ? this : nullptr, notifyMenu});
    return 1;
}

int32_t zBitmapButton::onFocus(bool) {
    repaint();
    return 0;
}

int32_t zBitmapButton::onPaint(zDisplay& display, const zRect& clipBox) {
    const zRect r = clientRect();
    if (!bitmap_ || bitmap_->isEmpty()) {
        zBrush face(background());
        display.fillRect(r, face);
        return 1;
    }
    zBitmapDisplay strip(*bitmap_, &display);
    const int32_t left = buttonFace::imageLeft(image(), r.width(), bitmap_->width());
    // A strip 16 high on a button 20 high is copied to rows 0 to 16, and the background fills 16
    // to 20.
    const int32_t shown = std::min(r.height(), bitmap_->height());
    display.bitBlt(0, 0, r.width(), shown, strip, left, 0, zGdi::srcCopy);
    // An image lower than the button leaves the background under it, not what lies beyond the strip.
    if (shown < r.height()) {
        zBrush face(background());
        display.fillRect({0, shown, r.width(), r.height()}, face);
    }
    return 1;
}
