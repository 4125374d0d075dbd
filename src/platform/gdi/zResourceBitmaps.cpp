// Bitmap resources by id, and the recolouring of the classic greys to the button colours.
#include "platform/gdi/zResourceBitmaps.h"

#include <map>
#include <utility>

#include "platform/core/zApp.h"
#include "platform/gdi/zDib.h"

namespace {
// Built on the first call, so add can run from another file's static initialiser, whatever order
// the files are initialised in.
std::map<int32_t, std::pair<const uint8_t*, size_t>>& table() {
    static std::map<int32_t, std::pair<const uint8_t*, size_t>> t;
    return t;
}

// System colour indexes of the button parts, and the classic colours when no application runs.
constexpr int32_t btnFace = 15, btnShadow = 16, btnText = 18, btnHighlight = 20;

// Gives the 0xRRGGBB form the pixels are compared and stored in: zRgb(255, 0, 0) becomes 0xFF0000.
uint32_t rgbOf(zColor c) { return (uint32_t(zRed(c)) << 16) | (uint32_t(zGreen(c)) << 8) | zBlue(c); }

zColor sysColour(int32_t index, zColor fallback) {
    const zApp* app = zApp::instance();
    return app ? app->sysColor(index) : fallback;
}
}  // namespace

// Keeps only the pointer and the size; adding an id again replaces its earlier entry.
void zResourceBitmaps::add(int32_t id, const uint8_t* bytes, size_t size) { table()[id] = {bytes, size}; }
bool zResourceBitmaps::has(int32_t id) { return table().count(id) != 0; }
void zResourceBitmaps::clear() { table().clear(); }

bool zResourceBitmaps::load(int32_t id, zBitmap& out, bool mapColours) {
    auto it = table().find(id);
    if (it == table().end()) return false;
    // Decoded and recoloured in a local bitmap and swapped in last, so a failed read leaves out
    // untouched.
    zBitmap b;
    if (readBmpFile(it->second.first, it->second.second, b) != dibOk) return false;
    if (mapColours) mapToButtonColours(b);
    out.swap(b);
    return true;
}

void mapToButtonColours(zBitmap& b) {
    if (b.isEmpty()) return;
    const uint32_t text = rgbOf(sysColour(btnText, 0x000000)), shadow = rgbOf(sysColour(btnShadow, 0x808080)),
                   face = rgbOf(sysColour(btnFace, 0xC0C0C0)), light = rgbOf(sysColour(btnHighlight, 0xFFFFFF));
    for (int32_t y = 0; y < b.height(); ++y)
        for (int32_t x = 0; x < b.width(); ++x) {
            // Matches are exact: 0x818181 stays. The switch tests the old value once, so with a
            // shadow colour of 0xC0C0C0 a 0x808080 pixel becomes 0xC0C0C0 and is not then turned
            // into the face colour.
            switch (b.pixel(x, y)) {
            case 0x000000: b.setPixel(x, y, text); break;
            case 0x808080: b.setPixel(x, y, shadow); break;
            case 0xC0C0C0: b.setPixel(x, y, face); break;
            case 0xFFFFFF: b.setPixel(x, y, light); break;
            default: break;
            }
        }
}
