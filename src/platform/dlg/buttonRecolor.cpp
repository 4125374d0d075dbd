// Recolouring of button bitmaps to the system's button colours.
#include "platform/dlg/buttonRecolor.h"

#include "platform/core/zApp.h"
#include "platform/gdi/zResourceBitmaps.h"
#include "platform/zBitmap.h"

buttonColors buttonReferenceColors() {
    // The face is the top-left pixel of bitmap resource 9841, read once it is registered and
    // then remembered; light grey until then.
    static bool known = false;
    static uint32_t face = 0xC0C0C0;
    if (!known && zResourceBitmaps::has(9841)) {
        zBitmap b;
        if (zResourceBitmaps::load(9841, b) && !b.isEmpty()) face = b.pixel(0, 0);
        known = true;
    }
    buttonColors c;
    c.face = face;
    return c;
}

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
