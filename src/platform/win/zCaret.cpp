// The caret model and the keyboard state of the event in dispatch.
#include "platform/win/zCaret.h"

#include <memory>

#include "platform/core/zApp.h"
#include "platform/core/zClock.h"
#include "platform/core/zEvents.h"
#include "platform/win/zKeyboard.h"
#include "platform/win/zWindow.h"
#include "platform/win/zWindowPeer.h"
#include "platform/zBitmap.h"

namespace {
// One caret and one blink timer serve the whole application, with the keyboard state of the
// current event kept beside them. Moving, showing and hiding change the model and ask the owner's
// peer to repaint the caret's rectangle. A created caret is hidden once, so show must follow
// create; without an owner, setPos, show and hide do nothing.
zCaretState caret;
std::unique_ptr<zTimer> blinker;
constexpr int32_t blinkPeriod = 530;
bool blinking = true;

void repaintCaret() {
    // The overlay is drawn by the peer; ask it to show the caret's rectangle again.
    if (caret.owner && caret.width > 0 && caret.height > 0 && caret.owner->peer())
        caret.owner->peer()->update({caret.x, caret.y, caret.x + caret.width, caret.y + caret.height});
}
}  // namespace

void zCaret::create(zWindow* owner, const zBitmap& bitmap) {
    if (bitmap.isEmpty()) {
        destroy();
        return;
    }
    // This call resets the whole state, including the pattern, so the bitmap kind and its pixels
    // can be filled in only afterwards.
    create(owner, bitmap.width(), bitmap.height(), caretSolid);
    caret.kind = caretBitmap;
    caret.pattern.resize(size_t(bitmap.width()) * size_t(bitmap.height()));
    for (int32_t y = 0; y < bitmap.height(); ++y)
        for (int32_t x = 0; x < bitmap.width(); ++x)
            caret.pattern[size_t(y) * size_t(bitmap.width()) + size_t(x)] = bitmap.pixel(x, y);
}

void zCaret::create(zWindow* owner, int32_t width, int32_t height, int32_t kind) {
    destroy();
    // A bitmap kind without a bitmap shows solid.
    caret = {owner, 0, 0, width, height, kind == caretBitmap ? caretSolid : kind, 1, true, {}};
    zApp* app = zApp::instance();
    // Without a timer blinkOn stays true, which gives a steady caret.
    if (blinking && app && app->peer()) {
        blinker = std::make_unique<zTimer>(nullptr, blinkPeriod, [] {
            caret.blinkOn = !caret.blinkOn;
            if (caret.visible()) repaintCaret();
        });
        blinker->start();
    }
}

// A caret that already has its timer keeps blinking until it is destroyed or replaced.
void zCaret::setBlinking(bool on) { blinking = on; }

void zCaret::destroy() {
    // The repaint needs the old owner and rectangle, so it comes before the reset.
    if (caret.visible()) repaintCaret();
    caret = {};
    blinker.reset();
}

void zCaret::setPos(int32_t x, int32_t y) {
    if (!caret.owner) return;
    // Both places need a repaint: the old one here, to clear the caret, and the new one after the
    // move.
    if (caret.visible()) repaintCaret();
    caret.x = x;
    caret.y = y;
    // A moved caret shows at once, as typing expects.
    caret.blinkOn = true;
    if (caret.visible()) repaintCaret();
}

void zCaret::show() {
    if (!caret.owner || caret.hideCount == 0) return;
    // Hides add up: after two hides the first show goes from 2 to 1 and changes nothing, the
    // second reaches 0 and repaints. The check above keeps the count from going below 0.
    if (--caret.hideCount == 0) repaintCaret();
}

void zCaret::hide() {
    if (!caret.owner) return;
    if (caret.hideCount++ == 0) repaintCaret();
}

const zCaretState& zCaret::state() { return caret; }

void zCaret::windowGone(zWindow* w) {
    // A window that does not own the caret leaves it alone. Unlike destroy, this asks for no
    // repaint, as the owner is going away.
    if (caret.owner != w) return;
    caret = {};
    blinker.reset();
}

namespace {
uint32_t keyMods = 0;
int32_t keyInDispatch = 0;
}  // namespace

bool zKeyboard::isDown(int32_t key) {
    switch (key) {
        case vk::shift: return keyMods & zShift;
        case vk::control: return keyMods & zCtrl;
        case vk::menu: return keyMods & zAlt;
        // At most one key besides the modifiers reads as down, the one in dispatch; key releases
        // and mouse events set it to 0, and then none does.
        default: return key != 0 && key == keyInDispatch;
    }
}

void zKeyboard::setState(uint32_t modifiers, int32_t keyDown) {
    keyMods = modifiers;
    keyInDispatch = keyDown;
}

uint32_t zKeyboard::modifiers() { return keyMods; }
