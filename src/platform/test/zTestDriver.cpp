// The test driver: idle rounds and input injected through the layer's dispatch.
#include "platform/test/zTestDriver.h"

#include "platform/core/zApp.h"
#include "platform/core/zDispatchEnd.h"
#include "platform/core/zEvents.h"
#include "platform/win/zInput.h"
#include "platform/win/zWindow.h"

// Injected input goes straight to the named window through zInput, whose key, char and mouse
// functions finish with runDispatchEnd; the idle loops here call it themselves after each round.
// Gestures made of two events hold a zWindowGuard, because a handler of the first may delete the
// window. The mouse calls share held_, which carries pressed-button flags from one call to the
// next.
void zTestDriver::idle(int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        zApp::instance()->idle().runRound();
        runDispatchEnd();
    }
}

// A result equal to `max` can mean the list still has entries, for instance a handler that never
// removes itself.
int32_t zTestDriver::drain(int32_t max) {
    int32_t n = 0;
    while (n < max && !zApp::instance()->idle().isEmpty()) {
        zApp::instance()->idle().runRound();
        runDispatchEnd();
        ++n;
    }
    return n;
}

void zTestDriver::processEvents() { zApp::instance()->processEvents(); }

void zTestDriver::keyDown(zWindow& w, int32_t vk, uint32_t modifiers) { zInput::keyDown(w, vk, modifiers); }

void zTestDriver::keyUp(zWindow& w, int32_t vk, uint32_t modifiers) {
    zWindowGuard alive(&w);
    if (alive.alive() && !w.isDestroyed()) zInput::keyUp(w, vk, modifiers);
}

void zTestDriver::key(zWindow& w, int32_t vk, uint32_t modifiers) {
    zWindowGuard alive(&w);
    keyDown(w, vk, modifiers);
    if (alive.alive()) keyUp(w, vk, modifiers);
}

void zTestDriver::type(zWindow& w, const std::string& text) {
    zWindowGuard alive(&w);
    for (char c : text) {
        if (!alive.alive()) return;
        int32_t vk = 0;
        uint32_t mods = 0;
        // A byte without a key, such as 0xE9, arrives as a char alone, with no key down or up.
        if (zInput::keyForChar(uint8_t(c), vk, mods)) key(w, vk, mods);
        else zInput::charTyped(w, uint8_t(c), 0, 0);
    }
}

void zTestDriver::mouse(zWindow& w, mouseKind kind, int32_t x, int32_t y, uint32_t keys) {
    uint32_t msg = wmMouseMove;
    switch (kind) {
        case down: msg = wmLButtonDown; held_ |= mkLButton; break;
        case doubleClick: msg = wmLButtonDblClk; held_ |= mkLButton; break;
        case up: msg = wmLButtonUp; held_ &= ~uint32_t(mkLButton); break;
        case rightDown: msg = wmRButtonDown; held_ |= mkRButton; break;
        case rightUp: msg = wmRButtonUp; held_ &= ~uint32_t(mkRButton); break;
        default: break;
    }
    // After `down`, a move with keys 0 still reports mkLButton; `up` clears the flag first, so the
    // release itself no longer carries it.
    zInput::mouse(w, msg, x, y, keys | held_);
}

void zTestDriver::click(zWindow& w, int32_t x, int32_t y, uint32_t keys) {
    zWindowGuard alive(&w);
    mouse(w, down, x, y, keys);
    if (alive.alive()) mouse(w, up, x, y, keys);
}
