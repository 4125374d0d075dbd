// Size tables: the ink boxes of the big operators, accents and the prime at the three size
// levels and the math axis, measured from rendered glyphs and cached per base pixel size.
#pragma once
#include <cstdint>
#include <vector>

#include "equation/cEqGroup.h"

struct cEqSizeTables {
    static constexpr int glyphCount = 7;
    static constexpr uint8_t glyphs[glyphCount] = {213, 229, 242, 136, 152, 183, 162};

    uint32_t key = 0;  // base pixels (100 %) when built
    int16_t axis[3] = {};
    int32_t ink[glyphCount][3][4] = {};  // left, top, right, bottom; top and bottom from the baseline

    // Leaves out untouched for a glyph outside the seven.
    void glyphInk(int glyph, int level, cEqRect& out) const;
    int axisHeight(int level) const { return axis[level < 2 ? (level < 0 ? 0 : level) : 2]; }
};

// What building the tables needs of the measuring display and its fonts.
class cEqInkRenderer {
public:
    virtual ~cEqInkRenderer() = default;
    // 1 the screen, 3 a printer, anything else another display.
    virtual int displayKind() const = 0;
    // Selects a font-table entry at a size level and size percent (plain style).
    virtual void selectFont(int level, int fontIndex, int percent) = 0;
    virtual void textExtent(uint8_t glyph, int& width, int& height) = 0;
    virtual int ascent() = 0;
    // Draws the glyph at (0, 0) on a cleared width x height monochrome image; false when
    // nothing could be drawn. packed receives the rows top first (see glyphInk.h), or stays
    // empty when the image cannot be read back whole.
    virtual bool render(uint8_t glyph, int width, int height, std::vector<uint8_t>& packed) = 0;
    // One pixel of the last image drawn.
    virtual bool pixelIsInk(int x, int y) = 0;
    // Pixels of room the image gets on every side, the glyph drawn that far in, so that ink
    // reaching beyond the font's cell is measured whole.
    virtual int margin() { return 0; }
};

// The service's finished tables, one for the screen and one for the printer.
class cEqSizeTableCache {
public:
    virtual ~cEqSizeTableCache() = default;
    virtual bool fetch(bool printer, uint32_t key, cEqSizeTables& out) = 0;
    virtual void store(bool printer, const cEqSizeTables& tables) = 0;
};

// Fills the tables for the base pixel size key; at zoom 1 the cache is asked first and given
// the result. Answers whether glyphs were rendered (false on a cache hit).
bool eqBuildSizeTables(cEqSizeTables& t, uint32_t key, int zoom, cEqInkRenderer& r, cEqSizeTableCache* cache);

// The ink box of one glyph in the renderer's current font, within (0, 0, width, height).
void eqMeasureGlyphInk(cEqInkRenderer& r, uint8_t glyph, int width, int height, int divisor, cEqRect& out);
