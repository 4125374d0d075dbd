// The fixed 16-colour table shared by every colour choice, and the conversions between a
// colour index (0 automatic, 1 to 16 the table, 17 custom) and an RGB value.
#pragma once
#include <cstdint>

#include "platform/core/zGeometry.h"

constexpr int32_t colorIndexAuto = 0;
constexpr int32_t colorIndexCustom = 17;
constexpr int32_t colorTableSize = 16;

// The custom colour first, then the automatic colour.
struct cColorPalette {
    zColor custom;
    zColor automatic;
};

// The table colour of an index 1 to 16 (black outside).
zColor tableColor(int32_t index);
// The name shown for an index 1 to 16 in colour combos (empty outside).
const char* tableColorName(int32_t index);
// The first table index with the same red, green and blue; otherwise the RGB goes into the
// custom slot and the answer is 17.
int32_t colorIndexOf(zColor rgb, zColor& custom);
// 0 or below: the automatic colour; 1 to 16: the table; 17 and above: the custom colour.
zColor colorOfIndex(const cColorPalette& palette, int32_t index);
