// Where cascade, tile and arrange-icons put the children of an MDI area: the layer's own
// arithmetic, in area coordinates, independent of what the toolkit underneath would do.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/zGeometry.h"

struct mdiArrangeMetrics {
    int32_t captionHeight = 22;  // cascade step and height of a minimised child
    int32_t iconWidth = 160;     // width of a minimised child
};

// The height the minimised children take at the bottom of an area of the given width: whole
// rows of icons, none when there are no icons.
int32_t mdiIconRowsHeight(zSize area, int32_t iconCount, const mdiArrangeMetrics& m);

// Minimised children along the bottom, left to right, a new row above when one is full. The
// result holds one rectangle per icon, in the order given.
std::vector<zRect> mdiArrangeIcons(zSize area, int32_t iconCount, const mdiArrangeMetrics& m);

// Cascade: each window keeps its size (cut to the area) and steps one caption height right and
// down from the one before; a window that would cross the right or bottom edge starts again at
// the top-left corner, unless it is too large to step at all: that one is cut to end at the edge
// while it keeps half the area. `sizes` are the windows from the bottom of the pile to the top; the area
// is what the icon rows leave.
std::vector<zRect> mdiCascade(zSize area, const std::vector<zSize>& sizes, const mdiArrangeMetrics& m);

// Tile vertical: equal full-height columns side by side covering the whole width; the first
// columns take the pixels a division leaves over, one each.
std::vector<zRect> mdiTileVertical(zSize area, int32_t count);
