// Recolouring of button bitmaps to the system's button colours.
#include "platform/dlg/buttonRecolor.h"

#include "platform/zBitmap.h"

buttonColors buttonReferenceColors() { return buttonColors{}; }

void recolorButtonBitmap(zBitmap& bitmap, const buttonColors& system, const buttonColors& reference) {
    if (system == reference || bitmap.isEmpty()) return;
    for (int32_t y = 0; y < bitmap.height(); ++y)
        for (int32_t x = 0; x < bitmap.width(); ++x) {
            const uint32_t p = bitmap.pixel(x, y);
            if (p == reference.face) bitmap.setPixel(x, y, system.face);
            else if (p == reference.shadow) bitmap.setPixel(x, y, system.shadow);
            else if (p == reference.highlight) bitmap.setPixel(x, y, system.highlight);
        }
}
