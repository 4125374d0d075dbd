// Pictures the program draws itself instead of shipping (button faces, the ruler's digits,
// palette cells): a strip of equal cells drawn once, kept as a bitmap file image and
// registered as a bitmap resource, so that it loads and recolours like any other.
#pragma once
#include <cstdint>

#include "platform/zBitmap.h"

class zStripCells {
public:
    virtual ~zStripCells() = default;
    // Draws cell `cell` into the strip, whose columns left .. left + cell width - 1 it owns.
    virtual void drawCell(zBitmap& strip, int32_t left, int32_t cell) = 0;
};

// Draws `cells` cells of cellWidth x height pixels side by side, left to right, and registers
// the strip under id. An id registered before is kept as it is (true); false when the strip
// cannot be made, and then nothing is registered.
bool registerBitmapStrip(int32_t id, int32_t cellWidth, int32_t height, int32_t cells, zStripCells& draw);
