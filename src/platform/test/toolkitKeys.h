// Keys delivered to a window's toolkit widget as the display delivers them, below the model's own
// dispatch: for the widgets that handle keys themselves (edit lines) before the model sees them.
#pragma once
#include <cstdint>
#include <string>

class zWindow;

// Presses and releases the toolkit's key for `vk` on the window's widget, with `text` as the
// characters the key types (empty for none). False when the window has no widget.
bool pressToolkitKey(zWindow& w, int32_t vk, const std::string& text = {});
// Types the text one printable character at a time.
bool typeToolkitText(zWindow& w, const std::string& text);
