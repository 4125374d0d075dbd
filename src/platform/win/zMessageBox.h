// Message boxes shown over a window: the answer is 1, 2, 4, 6 or 7 (see platform/messageBox.h).
// On screen a modal box runs its own loop, in which idle rounds go on.
#pragma once
#include <cstdint>
#include <string>

#include "platform/messageBox.h"

class zWindow;

class zMessageBox {
public:
    // A null owner means the main frame.
    static int32_t show(zWindow* owner, const std::string& text, const std::string& caption, uint32_t style);
};
