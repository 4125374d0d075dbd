// The caret model and the keyboard state of the event in dispatch.
#include "platform/win/zCaret.h"

#include "platform/core/zEvents.h"
#include "platform/win/zKeyboard.h"
#include "platform/win/zWindow.h"
#include "platform/win/zWindowPeer.h"

namespace {
zCaretState caret;

void repaintCaret() {
    // The overlay is drawn by the peer; ask it to show the caret's rectangle again.
    if (caret.owner && caret.width > 0 && caret.height > 0 && caret.owner->peer())
        caret.owner->peer()->update({caret.x, caret.y, caret.x + caret.width, caret.y + caret.height});
}
}  // namespace

void zCaret::create(zWindow* owner, int32_t width, int32_t height, int32_t kind) {
    destroy();
    caret = {owner, 0, 0, width, height, kind, 1};
}

void zCaret::destroy() {
    if (caret.visible()) repaintCaret();
    caret = {};
}

void zCaret::setPos(int32_t x, int32_t y) {
    if (!caret.owner) return;
    if (caret.visible()) repaintCaret();
    caret.x = x;
    caret.y = y;
    if (caret.visible()) repaintCaret();
}

void zCaret::show() {
    if (!caret.owner || caret.hideCount == 0) return;
    if (--caret.hideCount == 0) repaintCaret();
}

void zCaret::hide() {
    if (!caret.owner) return;
    if (caret.hideCount++ == 0) repaintCaret();
}

const zCaretState& zCaret::state() { return caret; }

void zCaret::windowGone(zWindow* w) {
    if (caret.owner == w) caret = {};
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
        default: return key != 0 && key == keyInDispatch;
    }
}

void zKeyboard::setState(uint32_t modifiers, int32_t keyDown) {
    keyMods = modifiers;
    keyInDispatch = keyDown;
}

uint32_t zKeyboard::modifiers() { return keyMods; }
