// A button that shows one image of a strip of six button-wide images: 0 up, 1 down or
// checked, 2 focused, 3 disabled, 4 down and disabled, 5 hot. Push or toggle. A locked button
// looks as it is but ignores the mouse. On release over the button it gives the keyboard focus
// to its owner window (an MDI frame passes it on to its active child) and then sends its id
// as a command to the owner. The mouse handlers are virtual so that derived buttons can repeat
// or refuse clicks; they call these to keep the button's behaviour.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/bars/buttonFace.h"
#include "platform/win/zWindow.h"
#include "platform/zBitmap.h"

class zToolbar;

enum : uint32_t { bbsPush = 0x0, bbsToggle = 0x1 };

class zBitmapButton : public zWindow {
public:
    // A button in a window, placed by its sizer or by `move`. The bitmap (the strip) is the
    // button's; null shows the background only.
    zBitmapButton(zWindow* parent, zSizer* sizer, uint32_t style, int32_t id, zBitmap* bitmap);
    // A button in a tool-bar slot of the given size, shown.
    zBitmapButton(zToolbar* strip, int32_t slotKey, zSize size, int32_t id, zBitmap* bitmap, uint32_t style = bbsPush);
    ~zBitmapButton() override;

    bool isToggle() const { return face_.isToggle(); }
    // Down (push) or checked (toggle); changing it repaints.
    void setPressed(bool on);
    bool isPressed() const { return face_.isPressed(); }
    void setLocked(bool on) { face_.lock(on); }
    bool isLocked() const { return face_.isLocked(); }
    // Enabling repaints (the window's enabled state decides the disabled images).
    void enable(bool on = true);
    void disable() { enable(false); }
    // Puts another strip on the button without resizing it; the previous one goes back to the
    // caller.
    zBitmap* setBitmap(zBitmap* bitmap);
    zBitmap* bitmap() const { return bitmap_.get(); }
    // The image shown now.
    int32_t image() const;

    // The window that receives the focus and the command: the top-level window unless set.
    zWindow* owner() { return owner_ ? owner_ : topLevel(); }
    void setOwner(zWindow* owner) { owner_ = owner; }

    int32_t onButtonDown(const zMouseEvt& e) override;
    int32_t onButtonUp(const zMouseEvt& e) override;
    int32_t onMouseMove(const zMouseEvt& e) override;
    int32_t onFocus(bool gained) override;
    int32_t onPaint(zDisplay& display, const zRect& clipBox) override;

private:
    bool inside(const zMouseEvt& e) const { return clientRect().contains({e.x, e.y}); }
    void repaint();

    buttonFace face_;
    std::unique_ptr<zBitmap> bitmap_;
    zWindow* owner_ = nullptr;
};

// Gives the keyboard focus to a window; an MDI frame hands it to its active child.
void zGiveFocusTo(zWindow* window);
