// The state of a bitmap button and the image of its six-image strip that state shows:
// 0 up, 1 down or checked, 2 focused, 3 disabled, 4 down and disabled, 5 hot (mouse over).
// Also the mouse tracking that turns a press and a release into a click: a locked or disabled
// button ignores both, and a release counts only over the button.
#pragma once
#include <cstdint>

class buttonFace {
public:
    enum : int32_t { imageUp = 0, imageDown = 1, imageFocused = 2, imageDisabled = 3, imageDownDisabled = 4, imageHot = 5 };
    static constexpr int32_t imageCount = 6;

    explicit buttonFace(bool toggle = false) : toggle_(toggle) {}

    bool isToggle() const { return toggle_; }
    // Down for a push button, checked for a toggle.
    bool isPressed() const { return pressed_; }
    void setPressed(bool on) { pressed_ = on; }
    bool isEnabled() const { return enabled_; }
    void enable(bool on);
    bool isLocked() const { return locked_; }
    void lock(bool on) { locked_ = on; if (on) tracking_ = false; }
    void setFocused(bool on) { focused_ = on; }
    void setHot(bool on) { hot_ = on; }

    // The image the button shows now.
    int32_t image() const;
    // Where that image starts in a strip of button-wide images; a strip too short for it
    // shows its first image.
    static int32_t imageLeft(int32_t image, int32_t buttonWidth, int32_t stripWidth);

    // Mouse: true from `press` when the press is taken; `release` is true when it completes a
    // click, after which a toggle has flipped its check.
    bool press();
    void move(bool inside);
    bool release(bool inside);
    bool isTracking() const { return tracking_; }

private:
    bool toggle_;
    bool pressed_ = false;
    bool enabled_ = true;
    bool locked_ = false;
    bool focused_ = false;
    bool hot_ = false;
    bool tracking_ = false;
    bool inside_ = false;
};
