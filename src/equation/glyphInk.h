// Finding a glyph's ink box in a rendered monochrome image: the fast scan over the packed
// 1-bpp rows and the slow scan that samples single pixels on a refining grid.
#pragma once
#include <cstdint>
#include <functional>

#include "equation/cEqGroup.h"

// The largest scratch image a glyph is drawn on to find its ink: a size taken from a file or a
// pasted record can ask for glyphs thousands of pixels high, whose images would take seconds
// and hundreds of megabytes each. Such a glyph keeps its cell as its ink.
constexpr int64_t eqMaxInkPixels = int64_t(1) << 22;
inline bool eqInkImageFits(int width, int height) {
    return width > 0 && height > 0 && int64_t(width) * height <= eqMaxInkPixels;
}

// Bytes in one packed row: whole 32-bit words, the leftmost pixel in the top bit of the first byte.
inline int eqInkRowBytes(int width) { return ((width - 1) / 32 + 1) * 4; }

// Rows top first. The box keeps a side where no ink is found; right and bottom end one past
// the ink.
void eqScanInkFast(const uint8_t* bits, int width, int height, cEqRect& box);

// isInk(x, y) answers whether the pixel holds ink. Right and bottom are the last ink column
// and row; a side without ink falls back to half the box.
void eqScanInkSlow(int width, int height, int divisor, const std::function<bool(int, int)>& isInk, cEqRect& box);

// Ink top and horizontal ink centre of one glyph of advance w and height h drawn black on a
// (w + w/2) x h image: the top counts from the top of the ascent area (the internal leading
// taken off); without ink they stay at the leading and w/2.
void eqGlyphTopAndCentre(int w, int h, int internalLeading, const std::function<bool(int, int)>& isBlack, int& top,
                         int& centre);
