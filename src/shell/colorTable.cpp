// The fixed colour table and its index conversions.
#include "shell/colorTable.h"

namespace {
// Maps between 1-based colour indices and RGB values through one constant array, where position i
// holds index i + 1. colorIndexOf turns an RGB into an index and colorOfIndex goes back, with a
// slot supplied by the caller for a colour the array lacks. The option records store these
// indices, so reordering the entries would change what saved lines mean.
struct tableEntry {
    const char* name;
    zColor rgb;
};
// "Dark Megenta" is the name users have always seen in the combo.
constexpr tableEntry table[colorTableSize] = {
    {"Black", zRgb(0, 0, 0)},           {"Dark Red", zRgb(128, 0, 0)},
    {"Dark Green", zRgb(0, 128, 0)},    {"Dark Blue", zRgb(0, 0, 128)},
    {"Dark Yellow", zRgb(128, 128, 0)}, {"Dark Megenta", zRgb(128, 0, 128)},
    {"Dark Cyan", zRgb(0, 128, 128)},   {"Dark Gray", zRgb(128, 128, 128)},
    {"Light Red", zRgb(255, 0, 0)},     {"Light Green", zRgb(0, 255, 0)},
    {"Light Blue", zRgb(0, 0, 255)},    {"Light Yellow", zRgb(255, 255, 0)},
    {"Light Magenta", zRgb(255, 0, 255)}, {"Light Cyan", zRgb(0, 255, 255)},
    {"Light Gray", zRgb(192, 192, 192)}, {"White", zRgb(255, 255, 255)},
};

// Clears the top byte, so that bits above the RGB cannot spoil a comparison with the table.
constexpr zColor rgbOnly(zColor c) { return c & 0x00FFFFFFu; }
}  // namespace

zColor tableColor(int32_t index) {
    return index >= 1 && index <= colorTableSize ? table[index - 1].rgb : 0;
}

const char* tableColorName(int32_t index) {
    return index >= 1 && index <= colorTableSize ? table[index - 1].name : "";
}

int32_t colorIndexOf(zColor rgb, zColor& custom) {
    for (int32_t i = 0; i < colorTableSize; ++i)
        if (table[i].rgb == rgbOnly(rgb)) return i + 1;
    // Written only on a miss; rgb is a copy, so callers may pass one variable for both arguments.
    custom = rgbOnly(rgb);
    return colorIndexCustom;
}

zColor colorOfIndex(const cColorPalette& palette, int32_t index) {
    if (index <= 0) return palette.automatic;
    if (index <= colorTableSize) return table[index - 1].rgb;
    return palette.custom;
}
