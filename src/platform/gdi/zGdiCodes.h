// Numbers of the drawing interface that stored forms and callers compare: raster operations,
// text alignment, background and mapping modes, pen and hatch styles, region results and the
// device capability indexes. They keep the values the original platform gave them.
#pragma once
#include <cstdint>

namespace zGdi {
// Binary raster operations (drawing mode of pens and brushes).
constexpr int32_t r2Black = 1, r2Not = 6, r2XorPen = 7, r2NotXorPen = 10, r2CopyPen = 13, r2White = 16;

// Ternary raster operations of block transfers.
constexpr uint32_t srcCopy = 0x00CC0020, srcPaint = 0x00EE0086, srcAnd = 0x008800C6, srcInvert = 0x00660046,
                   notSrcCopy = 0x00330008, patCopy = 0x00F00021, patInvert = 0x005A0049,
                   dstInvert = 0x00550009, blackness = 0x00000042, whiteness = 0x00FF0062;

// Text alignment: one of left/right/centre plus one of top/bottom/baseline, optionally
// moving the current point.
constexpr uint32_t taLeft = 0, taUpdateCp = 1, taRight = 2, taCenter = 6, taTop = 0, taBottom = 8, taBaseline = 24;
constexpr uint32_t taHorizontalMask = 6, taVerticalMask = 24;

// extTextOut options.
constexpr uint32_t etoOpaque = 2, etoClipped = 4;

constexpr int32_t transparent = 1, opaque = 2;          // background modes
constexpr int32_t mmText = 1, mmAnisotropic = 8;        // mapping modes
constexpr int32_t alternate = 1, winding = 2;           // polygon fill modes
constexpr int32_t blackOnWhite = 1, whiteOnBlack = 2, colorOnColor = 3, halftone = 4;  // stretch modes

// Pen styles.
constexpr int32_t psSolid = 0, psDash = 1, psDot = 2, psDashDot = 3, psDashDotDot = 4, psNull = 5, psInsideFrame = 6;

// Brush kinds and hatch styles.
constexpr int32_t bsSolid = 0, bsHollow = 1, bsHatched = 2;
constexpr int32_t hsHorizontal = 0, hsVertical = 1, hsFDiagonal = 2, hsBDiagonal = 3, hsCross = 4, hsDiagCross = 5;

// Region combination and the kinds of region a call leaves.
constexpr int32_t rgnAnd = 1, rgnOr = 2, rgnXor = 3, rgnDiff = 4, rgnCopy = 5;
constexpr int32_t regionError = 0, nullRegion = 1, simpleRegion = 2, complexRegion = 3;

// Device capability indexes.
constexpr int32_t horzSize = 4, vertSize = 6, horzRes = 8, vertRes = 10, bitsPixel = 12, planes = 14,
                  logPixelsX = 88, logPixelsY = 90, physicalWidth = 110, physicalHeight = 111,
                  physicalOffsetX = 112, physicalOffsetY = 113;

// Printer escapes.
constexpr int32_t getPhysPageSize = 12, getPrintingOffset = 13;

// The colour getPixel gives outside the surface or the clip.
constexpr uint32_t invalidColor = 0xFFFFFFFF;
}  // namespace zGdi
