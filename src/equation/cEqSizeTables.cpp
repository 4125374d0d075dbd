// Building the size tables from rendered glyphs, with the service's cache at zoom 1.
#include "equation/cEqSizeTables.h"

#include <algorithm>

#include "equation/glyphInk.h"

namespace {
// Measures the ink of seven glyphs at three size levels, plus the height of the math axis, and
// keeps the results relative to the baseline. eqBuildSizeTables first tries the cache, then
// selects each font on the renderer and hands the glyph to eqMeasureGlyphInk, which renders it and
// scans the image. Font selection has to precede the extent, the ascent and the rendering, since
// all three read the renderer's current font.
constexpr int symbolFont = 2, textFont = 0;
constexpr uint8_t minusGlyph = 45;
struct glyphSpec {
    int font, percent, divisor;
    bool wider;
};
constexpr glyphSpec specs[cEqSizeTables::glyphCount] = {
    {symbolFont, 150, 20, false}, {symbolFont, 150, 20, false}, {symbolFont, 150, 20, true}, {textFont, 100, 30, false},
    {textFont, 100, 30, false},   {textFont, 100, 40, false},   {symbolFont, 100, 30, false}};
}  // namespace

void cEqSizeTables::glyphInk(int glyph, int level, cEqRect& out) const {
    const int l = level < 2 ? (level < 0 ? 0 : level) : 2;
    for (int g = 0; g < glyphCount; ++g) {
        if (glyphs[g] != glyph) continue;
        out = {ink[g][l][0], ink[g][l][1], ink[g][l][2], ink[g][l][3]};
        return;
    }
}

void eqMeasureGlyphInk(cEqInkRenderer& r, uint8_t glyph, int width, int height, int divisor, cEqRect& out) {
    out = {0, 0, width, height};
    if (width <= 0 || height <= 0) return;
    // The margin widens the image on both sides: a 20 pixel glyph with margin 8 gets 36. The scan
    // counts from the image's corner, so the margin is subtracted again at the end.
    const int m = std::max(0, r.margin()), w = width + 2 * m, h = height + 2 * m;
    if (!eqInkImageFits(w, h)) return;
    std::vector<uint8_t> packed;
    if (!r.render(glyph, w, h, packed)) return;
    cEqRect box{0, 0, w, h};
    // Too few packed bytes for the full image means the rows can't be scanned directly, and pixels
    // are asked for one by one.
    const bool fast = packed.size() >= size_t(eqInkRowBytes(w)) * size_t(h);
    if (fast) eqScanInkFast(packed.data(), w, h, box);
    else eqScanInkSlow(w, h, divisor, [&](int x, int y) { return r.pixelIsInk(x, y); }, box);
    // A glyph without ink keeps the box it was given.
    if (fast && box.left == 0 && box.top == 0 && box.right == w && box.bottom == h) return;
    out = {box.left - m, box.top - m, box.right - m, box.bottom - m};
}

bool eqBuildSizeTables(cEqSizeTables& t, uint32_t key, int zoom, cEqInkRenderer& r, cEqSizeTableCache* cache) {
    const bool printer = r.displayKind() == 3;
    // The key is compared even after a successful fetch; a table of another size is rebuilt whole.
    if (zoom == 1 && cache && cache->fetch(printer, key, t) && t.key == key) return false;
    t.key = key;
    for (int level = 0; level < 3; ++level) {
        for (int g = 0; g < cEqSizeTables::glyphCount; ++g) {
            const glyphSpec& s = specs[g];
            r.selectFont(level, s.font, s.percent);
            int w = 0, h = 0;
            r.textExtent(cEqSizeTables::glyphs[g], w, h);
            if (s.wider) w += w / 3;
            cEqRect box;
            eqMeasureGlyphInk(r, cEqSizeTables::glyphs[g], w, h, s.divisor, box);
            const int ascent = r.ascent();
            t.ink[g][level][0] = box.left;
            // Rows count from the cell's top, so top 4 with ascent 20 is stored as -16, above the
            // baseline.
            t.ink[g][level][1] = box.top - ascent;
            t.ink[g][level][2] = box.right;
            t.ink[g][level][3] = box.bottom - ascent;
        }
        r.selectFont(level, symbolFont, 100);
        int w = 0, h = 0;
        r.textExtent(minusGlyph, w, h);
        cEqRect box;
        eqMeasureGlyphInk(r, minusGlyph, w, h, 50, box);
        // The middle of the minus sign: top 10, bottom 13 and ascent 20 give 13 - 1 - 20 = -8.
        t.axis[level] = int16_t(box.bottom - (box.bottom - box.top) / 2 - r.ascent());
    }
    if (zoom == 1 && cache && (r.displayKind() == 1 || printer)) {
        cEqSizeTables cached;
        if (!cache->fetch(printer, key, cached) || cached.key != key) cache->store(printer, t);
    }
    return true;
}
