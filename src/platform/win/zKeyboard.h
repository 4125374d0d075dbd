// The keyboard state a handler sees: which keys are down while the event being handled was made.
#pragma once
#include <cstdint>

class zKeyboard {
public:
    // True when the virtual key (vk::shift, vk::control, vk::menu, or the key of the event
    // being dispatched) is down.
    static bool isDown(int32_t vk);
    // Set by the dispatch before handlers run.
    static void setState(uint32_t modifiers, int32_t keyDown);
    static uint32_t modifiers();
};
