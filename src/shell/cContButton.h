// A bitmap button that repeats its action while the mouse button is held on it: once at the
// press, again after the first delay plus one period, then every period, pausing while the
// mouse is outside the button.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/zClock.h"
#include "shell/cToolBar.h"

class zFormDialog;

class cContButton : public cBitmapButton {
public:
    // A negative bitmap id means the command id.
    cContButton(zWindow* parent, zSizer* sizer, uint32_t style, const std::string& text, int32_t commandId,
                int32_t bitmapId, int32_t firstDelay, int32_t repeatPeriod);
    // The same in place of a dialog's control (which it hides); a negative bitmap id means the
    // control id. Its clicks reach the dialog as commands of that id. The caller owns it.
    cContButton(zFormDialog* dialog, int32_t controlId, int32_t bitmapId, int32_t firstDelay, int32_t repeatPeriod);
    ~cContButton() override;

    // The action; the base does nothing and answers 0.
    virtual int32_t step() { return 0; }

    int32_t onMouseMove(const zMouseEvt& e) override;
    int32_t onButtonDown(const zMouseEvt& e) override;
    int32_t onButtonUp(const zMouseEvt& e) override;

    bool isRepeating() const { return timer_ && timer_->period() == repeatPeriod_ && repeating_; }
    bool isTimerRunning() const { return timer_ != nullptr; }

private:
    void tick();

    std::unique_ptr<zTimer> timer_;
    int32_t firstDelay_;
    int32_t repeatPeriod_;
    int32_t lastX_ = 0;
    int32_t lastY_ = 0;
    bool repeating_ = false;
};
