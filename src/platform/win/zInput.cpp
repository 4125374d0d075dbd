// Input dispatch shared by the toolkit peers and the test driver: accelerators first, then the
// handlers by message number and the virtuals; chars are made from key and modifiers.
#include "platform/win/zInput.h"

#include <cstring>

#include "platform/core/zDispatchEnd.h"
#include "platform/core/zEvents.h"
#include "platform/win/zFrameWindow.h"
#include "platform/win/zInputState.h"
#include "platform/win/zKeyboard.h"
#include "platform/win/zPane.h"

namespace {
// Turns a raw key, char or mouse event into calls on a window. The keyboard state is stored first
// so that handlers can query it; a key down is then offered to the frame's accelerators, and what
// remains goes to the target's handlers by number and after them to its virtuals. Handlers may
// delete the window at any step, so guards are checked in between, and a vanished window counts as
// handled. keyDown, keyUp, charTyped and mouse wrap their Impl functions so that runDispatchEnd
// follows on every return path.
zPoint mouseAt;

// US layout: the OEM and digit keys with and without Shift.
struct keyChars {
    int32_t vk;
    char plain;
    char shifted;
};
// Letters, keypad digits and space have no row because layoutChar works them out itself.
// keyForChar searches the same rows the other way round, from char to key.
constexpr keyChars usKeys[] = {
    {'0', '0', ')'}, {'1', '1', '!'}, {'2', '2', '@'}, {'3', '3', '#'}, {'4', '4', '$'},
    {'5', '5', '%'}, {'6', '6', '^'}, {'7', '7', '&'}, {'8', '8', '*'}, {'9', '9', '('},
    {vk::oem1, ';', ':'}, {vk::oemPlus, '=', '+'}, {vk::oemComma, ',', '<'}, {vk::oemMinus, '-', '_'},
    {vk::oemPeriod, '.', '>'}, {vk::oem2, '/', '?'}, {vk::oem3, '`', '~'}, {vk::oem4, '[', '{'},
    {vk::oem5, '\\', '|'}, {vk::oem6, ']', '}'}, {vk::oem7, '\'', '"'},
    {vk::multiply, '*', '*'}, {vk::add, '+', '+'}, {vk::subtract, '-', '-'}, {vk::decimal, '.', '.'},
    {vk::divide, '/', '/'},
};

// The printable char of a key without Ctrl or Alt, from the US layout; -1 for none.
int32_t layoutChar(int32_t key, bool shift) {
    // Letter keys have the codes of the capitals, and the small letters lie 32 higher: 'A' is 65
    // and gives 'a', 97. Shift alone decides the case here.
    if (key >= 'A' && key <= 'Z') return shift ? key : key + 32;
    if (key >= vk::numpad0 && key <= vk::numpad0 + 9) return '0' + key - vk::numpad0;
    if (key == vk::space) return ' ';
    for (const auto& k : usKeys)
        if (k.vk == key) return uint8_t(shift ? k.shifted : k.plain);
    return -1;
}

uint32_t keyFlags(uint32_t modifiers, bool autoRepeat, bool extended) {
    uint32_t l = 1;  // repeat count
    if (extended) l |= keyExtended;
    if (modifiers & zAlt) l |= keyContextAlt;
    if (autoRepeat) l |= keyPreviousDown;
    return l;
}

bool deliverKey(zWindow& target, const zKeyEvt& e) {
    zWindowGuard alive(&target);
    if (target.runMessageHandlers(e)) return true;
    // The handlers declined the event but the window died on the way, so no virtual may be called
    // on it.
    if (!alive.alive()) return true;
    if (e.msg == wmKeyDown || e.msg == wmSysKeyDown) return target.onKeyDown(e) != 0;
    if (e.msg == wmKeyUp || e.msg == wmSysKeyUp) return target.onKeyUp(e) != 0;
    return target.onChar(e) != 0;
}

bool deliverChar(zWindow& target, int32_t ch, int32_t key, uint32_t modifiers, uint32_t lParam) {
    zKeyEvt c;
    // With Alt held the char takes the system message number, matching the choice made for key
    // down and key up.
    c.msg = (modifiers & zAlt) ? wmSysChar : wmChar;
    c.wParam = uint32_t(ch);
    c.lParam = lParam;
    c.vk = key;
    c.ch = ch;
    c.modifiers = modifiers;
    return deliverKey(target, c);
}
}  // namespace

namespace zInputState {
zPoint mouseScreen() { return mouseAt; }
void setMouseScreen(zPoint p) { mouseAt = p; }
}  // namespace zInputState

namespace zInput {

// Returns -1 when the key makes no char. The keys in the switch are settled before the toolkit's
// text is looked at, so that text cannot change what Enter or Tab gives.
int32_t charFor(int32_t key, uint32_t modifiers, const std::string* toolkitText) {
    const bool ctrl = modifiers & zCtrl, shift = modifiers & zShift;
    switch (key) {
        case vk::ret: return ctrl ? 10 : 13;
        case vk::back: return ctrl ? 127 : 8;
        case vk::tab: return ctrl ? -1 : 9;
        case vk::escape: return 27;
        case vk::space: return 32;
        default: break;
    }
    if (ctrl && !(modifiers & zAlt)) {
        // Ctrl+C gives 67 - 65 + 1 = 3. Ctrl together with Alt does not come here; it goes on to
        // layoutChar.
        if (key >= 'A' && key <= 'Z') return key - 'A' + 1;
        return -1;
    }
    // The toolkit knows the user's layout; its text counts for printable keys only.
    if (toolkitText && !(modifiers & zAlt)) {
        // A single byte from 32 up, except 127, is taken as it is. Longer text or a control byte
        // makes no char, and only null or empty text falls back to the US layout.
        if (toolkitText->size() == 1 && uint8_t((*toolkitText)[0]) >= 32 && uint8_t((*toolkitText)[0]) != 127)
            return uint8_t((*toolkitText)[0]);
        if (!toolkitText->empty()) return -1;
    }
    return layoutChar(key, shift);
}

// Finds the key and Shift state that make a char on the US layout. Both '\r' and '\n' become a
// plain Enter, so a typed '\n' arrives as char 13. On false, `key` keeps its old value while
// `modifiers` is 0.
bool keyForChar(uint8_t ch, int32_t& key, uint32_t& modifiers) {
    modifiers = 0;
    if (ch >= 'a' && ch <= 'z') { key = ch - 32; return true; }
    if (ch >= 'A' && ch <= 'Z') { key = ch; modifiers = zShift; return true; }
    if (ch == ' ') { key = vk::space; return true; }
    if (ch == '\r' || ch == '\n') { key = vk::ret; return true; }
    if (ch == '\t') { key = vk::tab; return true; }
    if (ch == 8) { key = vk::back; return true; }
    if (ch == 27) { key = vk::escape; return true; }
    for (const auto& k : usKeys) {
        // Keypad rows are passed over so that the main keyboard's key is found: '*' is Shift with
        // 8, not the multiply key.
        if (k.vk >= vk::numpad0 && k.vk <= vk::divide) continue;
        if (uint8_t(k.plain) == ch) { key = k.vk; return true; }
        if (uint8_t(k.shifted) == ch) { key = k.vk; modifiers = zShift; return true; }
    }
    return false;
}

bool keyDownImpl(zWindow& target, int32_t key, uint32_t modifiers, const std::string* toolkitText, bool autoRepeat,
             bool extended) {
    // Set before the accelerators, because a command they start may ask zKeyboard about this key
    // and its modifiers.
    zKeyboard::setState(modifiers, key);
    zWindowGuard alive(&target);
    // A key taken as an accelerator produces neither a key-down event nor a char. When the
    // top-level window is not a zFrameWindow, the key goes straight to the target.
    if (auto* frame = dynamic_cast<zFrameWindow*>(target.topLevel()))
        if (frame->translateAccelerator(key, modifiers)) return true;
    // The accelerator step can report false after the target has gone, so this is checked again
    // before the event is built.
    if (!alive.alive() || target.isDestroyed()) return true;

    const uint32_t lParam = keyFlags(modifiers, autoRepeat, extended);
    zKeyEvt e;
    e.msg = (modifiers & zAlt) ? wmSysKeyDown : wmKeyDown;
    e.wParam = uint32_t(key);
    e.lParam = lParam;
    e.vk = key;
    e.repeat = 1;
    e.modifiers = modifiers;
    bool handled = deliverKey(target, e);
    if (!alive.alive() || target.isDestroyed()) return true;

    // The char follows even when the key down was handled, so a window that acts on both must
    // expect both. The result is true if either was handled.
    const int32_t ch = charFor(key, modifiers, toolkitText);
    if (ch >= 0) handled = deliverChar(target, ch, key, modifiers, lParam) || handled;
    return handled;
}

bool keyUpImpl(zWindow& target, int32_t key, uint32_t modifiers, bool extended) {
    // The released key no longer counts as down while its handlers run, but the modifiers passed
    // in do.
    zKeyboard::setState(modifiers, 0);
    zKeyEvt e;
    e.msg = (modifiers & zAlt) ? wmSysKeyUp : wmKeyUp;
    e.wParam = uint32_t(key);
    // As in a Windows key-up message, the previous-state bit and the top transition bit are both
    // set.
    e.lParam = keyFlags(modifiers, false, extended) | keyPreviousDown | (1u << 31);
    e.vk = key;
    e.modifiers = modifiers;
    return deliverKey(target, e);
}

bool charTypedImpl(zWindow& target, int32_t ch, int32_t key, uint32_t modifiers) {
    zKeyboard::setState(modifiers, key);
    return deliverChar(target, ch, key, modifiers, keyFlags(modifiers, false, false));
}

bool mouseImpl(zWindow& target, uint32_t msg, int32_t x, int32_t y, uint32_t keys) {
    // Worked out before any redirection, while x and y are still relative to the target.
    const zPoint screen = target.clientToScreen({x, y});
    zInputState::setMouseScreen(screen);
    zWindow* to = &target;
    // A window holding the capture gets the event in its own coordinates. If the target's client
    // area starts at screen (100, 50), its point (10, 10) is (110, 60) on the screen; a capture
    // window starting at (80, 40) receives (30, 20).
    if (zWindow* cap = zWindow::captureWindow(); cap && cap != &target) {
        to = cap;
        const zPoint p = cap->screenToClient(screen);
        x = p.x;
        y = p.y;
    }
    // The mouse flags are searched for Shift and Ctrl only, so Alt reads as up during a mouse
    // event.
    uint32_t mods = 0;
    if (keys & mkShift) mods |= zShift;
    if (keys & mkControl) mods |= zCtrl;
    zKeyboard::setState(mods, 0);

    const bool press = msg == wmLButtonDown || msg == wmRButtonDown || msg == wmMButtonDown ||
                       msg == wmLButtonDblClk || msg == wmRButtonDblClk || msg == wmMButtonDblClk;
    zWindowGuard alive(to);
    // The press that focuses a pane arrives after the focus change.
    if (press && dynamic_cast<zPane*>(to) && !to->hasFocus()) {
        to->setFocus();
        // Focus handlers run inside setFocus and may destroy the pane; the press is then dropped
        // and reported as handled.
        if (!alive.alive() || to->isDestroyed()) return true;
    }

    zMouseEvt e;
    e.msg = msg;
    e.wParam = keys;
    e.lParam = zPackPoint(x, y);
    e.x = x;
    e.y = y;
    e.keys = keys;
    switch (msg) {
        case wmLButtonDown: case wmLButtonUp: case wmLButtonDblClk: e.button = 1; break;
        case wmRButtonDown: case wmRButtonUp: case wmRButtonDblClk: e.button = 2; break;
        case wmMButtonDown: case wmMButtonUp: case wmMButtonDblClk: e.button = 3; break;
        default: break;
    }
    if (to->runMessageHandlers(e)) return true;
    if (!alive.alive()) return true;
    if (msg == wmMouseMove) return to->onMouseMove(e) != 0;
    // A double click counts as a press and arrives here too; e.msg tells it from a single click.
    if (press) return to->onButtonDown(e) != 0;
    return to->onButtonUp(e) != 0;
}

bool keyDown(zWindow& target, int32_t key, uint32_t modifiers, const std::string* toolkitText, bool autoRepeat,
             bool extended) {
    const bool r = keyDownImpl(target, key, modifiers, toolkitText, autoRepeat, extended);
    runDispatchEnd();
    return r;
}

bool keyUp(zWindow& target, int32_t key, uint32_t modifiers, bool extended) {
    const bool r = keyUpImpl(target, key, modifiers, extended);
    runDispatchEnd();
    return r;
}

bool charTyped(zWindow& target, int32_t ch, int32_t key, uint32_t modifiers) {
    const bool r = charTypedImpl(target, ch, key, modifiers);
    runDispatchEnd();
    return r;
}

bool mouse(zWindow& target, uint32_t msg, int32_t x, int32_t y, uint32_t keys) {
    const bool r = mouseImpl(target, msg, x, y, keys);
    runDispatchEnd();
    return r;
}

void activate(zWindow& target, bool active) {
    zWindowGuard alive(&target);
    const zEvt e{wmActivate, active ? 1u : 0u, 0};
    // The virtual runs only if no handler claimed the event and the window outlived them.
    if (!target.runMessageHandlers(e) && alive.alive()) target.onActivate(active);
    runDispatchEnd();
}

void wheel(zWindow& target, int32_t steps) {
    zWindowGuard alive(&target);
    const int32_t code = steps > 0 ? 0 : 1;  // line up : line down
    // Each wheel step scrolls three lines: -2 steps send six line-down messages, and 0 steps send
    // none. The guard is asked before each message because scrolling may delete the window.
    for (int32_t n = 0; n < 3 * (steps < 0 ? -steps : steps) && alive.alive(); ++n) target.scrollMessage(sbVert, code);
}

}  // namespace zInput
