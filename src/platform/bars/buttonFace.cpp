// Image choice and click tracking of a bitmap button.
#include "platform/bars/buttonFace.h"

void buttonFace::enable(bool on) {
    enabled_ = on;
    // Drops a press in progress, so its release is no click even if the button is enabled again
    // first.
    if (!on) tracking_ = false;
}

int32_t buttonFace::image() const {
    // A held button looks down only while the mouse is over it; a checked toggle looks down
    // regardless.
    const bool down = pressed_ || (tracking_ && inside_);
    if (!enabled_) return down ? imageDownDisabled : imageDisabled;
    if (down) return imageDown;
    if (hot_) return imageHot;
    if (focused_) return imageFocused;
    return imageUp;
}

int32_t buttonFace::imageLeft(int32_t image, int32_t buttonWidth, int32_t stripWidth) {
    const int32_t left = image * buttonWidth;
    // With 20-wide images, image 5 starts at 100 and needs a strip of 120; a strip of 80 gives 0.
    return left + buttonWidth <= stripWidth ? left : 0;
}

bool buttonFace::press() {
    if (locked_ || !enabled_) return false;
    tracking_ = true;
    inside_ = true;
    return true;
}

void buttonFace::move(bool inside) {
    if (tracking_) inside_ = inside;
}

bool buttonFace::release(bool inside) {
    if (locked_ || !tracking_) return false;
    tracking_ = false;
    inside_ = false;
    if (!inside || !enabled_) return false;
    if (toggle_) pressed_ = !pressed_;
    return true;
}
