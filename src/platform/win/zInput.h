// Input dispatch: the one path keys and mouse events take from the toolkit peers and from the
// test driver alike (accelerators, handlers by message number, the virtuals, char synthesis,
// focus before press).
#pragma once
#include <cstdint>
#include <string>

class zWindow;

namespace zInput {
// The char a key makes with its modifiers, or -1 for none. `toolkitText` is the text the
// toolkit gave the key (Windows-1252), used only for printable keys; without it letters,
// digits and the punctuation keys follow the US layout.
int32_t charFor(int32_t vk, uint32_t modifiers, const std::string* toolkitText = nullptr);

// A key pressed on `target` (the focus window): accelerators of its frame first, then the
// key-down handlers and onKeyDown, then the char it makes. `repeat` marks auto-repeat.
// True when something handled it.
bool keyDown(zWindow& target, int32_t vk, uint32_t modifiers, const std::string* toolkitText = nullptr,
             bool autoRepeat = false, bool extended = false);
bool keyUp(zWindow& target, int32_t vk, uint32_t modifiers, bool extended = false);
// A char delivered as is (the driver's typing of text that no key makes).
bool charTyped(zWindow& target, int32_t ch, int32_t vk, uint32_t modifiers);

// A mouse message (wmMouseMove, wmLButtonDown, ...) at client coordinates of `target`.
// Under capture the capture window receives it, in its own coordinates.
bool mouse(zWindow& target, uint32_t msg, int32_t x, int32_t y, uint32_t keys);
// A top-level window became active or inactive: handlers for message 6, then onActivate.
void activate(zWindow& target, bool active);
// A wheel turn of `steps` notches (positive away from the user): three line scrolls each.
void wheel(zWindow& target, int32_t steps);

// The key and modifiers that type a Windows-1252 byte on the US layout; false when no key does.
bool keyForChar(uint8_t ch, int32_t& vk, uint32_t& modifiers);
}  // namespace zInput
