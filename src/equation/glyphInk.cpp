// Ink box scans of a rendered glyph.
#include "equation/glyphInk.h"

namespace {
// Gives the number of the highest set bit, 31 for the leftmost pixel of a word. __builtin_clz is
// undefined for 0, so callers test the word first.
int highestBit(uint32_t w) { return 31 - __builtin_clz(w); }

// The first line (of count lines, from the start or from the end) that holds ink, sampling
// along it every minorStep of minorCount; the grid refines near a hit and after a miss.
int scanSide(int count, int minorCount, int majorStep, int minorStep, bool fromEnd,
             const std::function<bool(int major, int minor)>& ink) {
    // Each pass starts again at the first line with both steps halved, down to 1, until a pass
    // meets ink or has sampled each pixel.
    for (;;) {
        for (int i = 0; i < count; i += majorStep) {
            const int line = fromEnd ? count - 1 - i : i;
            bool hit = false;
            for (int j = 0; j < minorCount && !hit; j += minorStep) hit = ink(line, j);
            if (!hit) continue;
            if (majorStep > 1 && i != 0) {
                // Go back one coarse step and walk in single lines up to the ink.
                i -= majorStep;
                majorStep = 1;
                continue;
            }
            return line;
        }
        if (majorStep <= 1 && minorStep <= 1) return -1;
        majorStep = majorStep > 1 ? majorStep / 2 : 1;
        minorStep = minorStep > 1 ? minorStep / 2 : 1;
    }
}
}  // namespace

void eqScanInkFast(const uint8_t* bits, int width, int height, cEqRect& box) {
    if (!bits || width <= 0 || height <= 0) return;
    const int words = (width - 1) / 32 + 1;
    auto word = [&](int row, int k) {
        const uint8_t* p = bits + size_t(row) * size_t(words) * 4 + size_t(k) * 4;
        // Big-endian within the word so that bit 31 is the leftmost pixel.
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
    };
    auto rowHasInk = [&](int row) {
        for (int k = 0; k < words; ++k)
            if (word(row, k)) return true;
        return false;
    };
    int top = 0;
    while (top < height && !rowHasInk(top)) ++top;
    if (top == height) return;
    int bottom = height - 1;
    while (bottom > top && !rowHasInk(bottom)) --bottom;
    int left = width, right = 0;
    for (int row = top; row <= bottom; ++row) {
        for (int k = 0; k < words; ++k) {
            if (const uint32_t w = word(row, k)) {
                // If bit 23 is the highest one set in word 1, the pixel is 32 + 31 - 23 = 40.
                const int x = k * 32 + 31 - highestBit(w);
                if (x < left) left = x;
                break;
            }
        }
        for (int k = words - 1; k >= 0; --k) {
            if (const uint32_t w = word(row, k)) {
                // If bit 23 is also the lowest one set, this gives 32 + 32 - 23 = 41, one past
                // pixel 40.
                const int x = k * 32 + 32 - __builtin_ctz(w);
                if (x > right) right = x;
                break;
            }
        }
    }
    box.top = top;
    box.bottom = bottom + 1;
    if (left < width) box.left = left;
    // Padding bits after the last pixel belong to the words tested; if set, they can push right
    // past the width, and the box then keeps its own value.
    if (right > 0 && right <= width) box.right = right;
}

void eqScanInkSlow(int width, int height, int divisor, const std::function<bool(int, int)>& isInk, cEqRect& box) {
    if (width <= 0 || height <= 0 || divisor <= 0) return;
    const int xStep = width / divisor > 1 ? width / divisor : 1;
    const int yStep = height / divisor > 1 ? height / divisor : 1;
    // scanSide asks by line first and by position along it second, so rows swaps the pair and
    // columns keeps it.
    auto rows = [&](int y, int x) { return isInk(x, y); };
    auto columns = [&](int x, int y) { return isInk(x, y); };
    const int top = scanSide(height, width, yStep, xStep, false, rows);
    const int bottom = scanSide(height, width, yStep, xStep, true, rows);
    const int left = scanSide(width, height, xStep, yStep, false, columns);
    const int right = scanSide(width, height, xStep, yStep, true, columns);
    box.top = top >= 0 ? top : height / 2;
    box.bottom = bottom >= 0 ? bottom : height / 2;
    box.left = left >= 0 ? left : width / 2;
    box.right = right >= 0 ? right : width / 2;
}

void eqGlyphTopAndCentre(int w, int h, int internalLeading, const std::function<bool(int, int)>& isBlack, int& top,
                         int& centre) {
    top = internalLeading;
    centre = w / 2;
    const int width = w + w / 2;
    const int across = width / 20 > 1 ? width / 20 : 1;
    const int down = h / 20 > 1 ? h / 20 : 1;
    for (int y = top; y < h && y >= 0; y += down) {
        bool hit = false;
        for (int x = 0; x < width && !hit; x += across) hit = isBlack(x, y);
        if (!hit) continue;
        top = y;
        const int row = y + 1 < h ? y + 1 : y;
        int left = -1, right = -1;
        for (int x = 0; x < width; x += across) {
            if (!isBlack(x, row)) continue;
            if (left < 0) left = x;
            right = x;
        }
        // Ink no wider than half the advance is pulled halfway towards the cell's middle: with w =
        // 40 and ink from 30 to 36 the result is (30 + 36 + 40) / 4 = 26, not 33.
        if (left >= 0) centre = right - left > w / 2 ? (left + right) / 2 : (left + right + w) / 4;
        break;
    }
    // With a leading of 4, ink first met on row 9 gives 5; without ink the result is 0.
    top -= internalLeading;
}
