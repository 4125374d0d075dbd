// Tool-bar and button bitmaps are drawn in the classic greys; this adapts them in place to the
// user's button colours.
#pragma once
#include <cstdint>

class zBitmap;

// Three colours as 0xRRGGBB, the form bitmap pixels carry.
struct buttonColors {
    uint32_t face = 0xC0C0C0;
    uint32_t shadow = 0x808080;
    uint32_t highlight = 0xFFFFFF;
    friend bool operator==(const buttonColors&, const buttonColors&) = default;
};

// The colours the bitmaps are drawn in: face is the top-left pixel of bitmap resource 9841
// (light grey), shadow mid grey, highlight white.
buttonColors buttonReferenceColors();

// The system's button face (15), shadow (16) and highlight (20) colours as the application
// reports them; the reference colours without an application.
buttonColors systemButtonColors();

// Replaces reference face, shadow and highlight pixels by the system's; other pixels stay.
// Nothing is touched when the system colours are the reference ones.
void recolorButtonBitmap(zBitmap& bitmap, const buttonColors& system,
                         const buttonColors& reference = buttonReferenceColors());
// The same with the system's colours.
inline void recolorButtonBitmap(zBitmap& bitmap) { recolorButtonBitmap(bitmap, systemButtonColors()); }
