// Enabling or greying every existing item of a menu within a range of command ids.
#pragma once
#include <cstdint>

class zMenu;

// Ids without an item are skipped.
void enableRange(zMenu& menu, int32_t first, int32_t last, bool enable);
inline void disableRange(zMenu& menu, int32_t first, int32_t last) { enableRange(menu, first, last, false); }
