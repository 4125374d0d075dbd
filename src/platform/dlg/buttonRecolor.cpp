// Recolouring of button bitmaps to the system's button colours.
#include "platform/dlg/buttonRecolor.h"

#include "platform/core/zApp.h"
#include "platform/zBitmap.h"

buttonColors buttonReferenceColors() { return buttonColors{}; }

buttonColors systemButtonColors() {
    zApp* app = zApp::instance();
    if (!app) return buttonReferenceColors();
    // System colours are 0x00BBGGRR; bitmap pixels 0xRRGGBB.
    auto rgb = [](zColor c) { return (uint32_t(zRed(c)) << 16) | (uint32_t(zGreen(c)) << 8) | zBlue(c); };
    return {rgb(app->sysColor(15)), rgb(app->sysColor(16)), rgb(app->sysColor(20))};
}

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
