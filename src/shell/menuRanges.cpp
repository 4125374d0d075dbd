// Menu range operations.
#include "shell/menuRanges.h"

#include "platform/menu/zMenu.h"

// Both ends are included, and nothing happens when first is greater than last.
void enableRange(zMenu& menu, int32_t first, int32_t last, bool enable) {
    for (int32_t id = first; id <= last; ++id)
        if (menu.hasItem(id)) menu.enable(id, enable);
}
