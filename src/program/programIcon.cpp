#include "program/programIcon.h"

zBitmap makeProgramIcon() {
    constexpr int32_t side = 32;
    zBitmap icon(side, side);
    if (icon.isEmpty()) return icon;
    constexpr uint32_t field = 0x18345Cu, page = 0xFFFFFFu, fold = 0xC8D2DEu, line = 0xE6AA28u;
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            uint32_t c = field;
            if (x >= 6 && x <= 25 && y >= 3 && y <= 28) {
                // A page with its top right corner folded down, and four lines of text on it,
                // the last one short.
                const bool corner = x >= 18 && y <= 10;
                const bool text = x >= 9 && y >= 13 && (y - 13) % 4 < 2 && x <= (y >= 25 ? 16 : 22);
                if (corner) c = x - 18 > y - 3 ? field : fold;
                else c = text ? line : page;
            }
            icon.setPixel(x, y, c);
        }
    return icon;
}
