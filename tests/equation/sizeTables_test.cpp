// Size tables from a synthetic renderer whose glyphs put known ink rectangles: the boxes come
// back exact from both read-back paths, and the cache spares builds only at zoom 1.
#include <gtest/gtest.h>

#include "equation/cEqSizeTables.h"
#include "equation/glyphInk.h"

namespace {
// Pixel size 40, 23 or 16 at the levels, times the percent; ascent 4/5 of it. A glyph's ink
// is the rectangle from (size/8, size/4 + code % 5) to (size/2 + code % 7, size * 3/4).
class syntheticRenderer : public cEqInkRenderer {
public:
    int kind = 1;
    bool packedReadBack = true;
    int renders = 0;
    int size = 0;
    int lastW = 0, lastH = 0;
    uint8_t lastGlyph = 0;

    int displayKind() const override { return kind; }
    void selectFont(int level, int fontIndex, int percent) override {
        static const int base[3] = {40, 23, 16};
        size = base[level] * percent / 100 + fontIndex;
    }
    void textExtent(uint8_t, int& w, int& h) override { w = size; h = size + size / 5; }
    int ascent() override { return size * 4 / 5; }
    cEqRect inkOf(uint8_t g) const { return {size / 8, size / 4 + g % 5, size / 2 + g % 7, size * 3 / 4}; }
    bool render(uint8_t glyph, int w, int h, std::vector<uint8_t>& packed) override {
        ++renders;
        lastGlyph = glyph, lastW = w, lastH = h;
        packed.clear();
        if (!packedReadBack) return true;
        packed.assign(size_t(eqInkRowBytes(w)) * size_t(h), 0);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (pixelIsInk(x, y)) packed[size_t(y * eqInkRowBytes(w) + x / 8)] |= uint8_t(0x80 >> (x % 8));
        return true;
    }
    bool pixelIsInk(int x, int y) override {
        const cEqRect r = inkOf(lastGlyph);
        return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom && x < lastW && y < lastH;
    }
};

class oneEachCache : public cEqSizeTableCache {
public:
    cEqSizeTables screen, printer;
    int stores = 0;
    bool fetch(bool p, uint32_t key, cEqSizeTables& out) override {
        const cEqSizeTables& t = p ? printer : screen;
        if (t.key != key || key == 0) return false;
        out = t;
        return true;
    }
    void store(bool p, const cEqSizeTables& t) override {
        ++stores;
        (p ? printer : screen) = t;
    }
};
}  // namespace

TEST(SizeTables, InkBoxesAndTheAxisFromRenderedGlyphs) {
    for (bool packed : {true, false}) {
        syntheticRenderer r;
        r.packedReadBack = packed;
        cEqSizeTables t;
        ASSERT_TRUE(eqBuildSizeTables(t, 16, 2, r, nullptr));
        for (int level = 0; level < 3; ++level) {
            // The sum sign: Symbol (entry 2) at 150 %.
            r.selectFont(level, 2, 150);
            const cEqRect ink = r.inkOf(229);
            cEqRect got;
            t.glyphInk(229, level, got);
            EXPECT_EQ(got.left, ink.left) << level << packed;
            EXPECT_EQ(got.top, ink.top - r.ascent()) << level << packed;
            // The fast scan ends one past the ink, the sampling scan on the last ink pixel.
            EXPECT_EQ(got.right, ink.right + (packed ? 1 : 0)) << level << packed;
            EXPECT_EQ(got.bottom, ink.bottom + (packed ? 1 : 0) - r.ascent()) << level << packed;
            r.selectFont(level, 2, 100);
            const cEqRect minus = r.inkOf(45);
            const int bottom = minus.bottom + (packed ? 1 : 0);
            EXPECT_EQ(t.axisHeight(level), bottom - (bottom - minus.top) / 2 - r.ascent()) << level;
            EXPECT_LT(t.axisHeight(level), 0) << "the axis lies above the baseline";
        }
        EXPECT_EQ(t.axisHeight(5), t.axisHeight(2));
    }
    cEqSizeTables t;
    cEqRect untouched{1, 2, 3, 4};
    t.glyphInk('x', 0, untouched);
    EXPECT_EQ(untouched.left, 1);
    EXPECT_EQ(untouched.bottom, 4);
}

TEST(SizeTables, TheCacheSparesBuildsAtZoomOneOnly) {
    oneEachCache cache;
    syntheticRenderer r;
    cEqSizeTables a, b;
    EXPECT_TRUE(eqBuildSizeTables(a, 16, 1, r, &cache));
    const int once = r.renders;
    EXPECT_FALSE(eqBuildSizeTables(b, 16, 1, r, &cache));
    EXPECT_EQ(r.renders, once);
    EXPECT_EQ(b.ink[2][1][3], a.ink[2][1][3]);
    EXPECT_EQ(cache.stores, 1);

    EXPECT_TRUE(eqBuildSizeTables(a, 32, 2, r, &cache));
    EXPECT_TRUE(eqBuildSizeTables(b, 32, 2, r, &cache));
    EXPECT_EQ(r.renders, 3 * once);
    EXPECT_EQ(cache.stores, 1);

    // Another display kind neither stores nor spoils the screen's record.
    r.kind = 2;
    EXPECT_TRUE(eqBuildSizeTables(a, 20, 1, r, &cache));
    EXPECT_EQ(cache.stores, 1);
    EXPECT_EQ(cache.screen.key, 16u);
}

TEST(SizeTables, AGlyphTooLargeToDrawKeepsItsCellAsItsInk) {
    // Sizes a file or a pasted record may give: the largest that is still drawn, and beyond it.
    struct sizeCase {
        int percent;
        bool drawn;
    } cases[] = {{100, true}, {4000, true}, {6000, false}, {30000, false}};
    for (const auto& c : cases) {
        syntheticRenderer r;
        r.selectFont(0, 0, c.percent);
        int w = 0, h = 0;
        r.textExtent('x', w, h);
        cEqRect ink;
        eqMeasureGlyphInk(r, 'x', w, h, 30, ink);
        EXPECT_EQ(r.renders, c.drawn ? 1 : 0) << c.percent;
        if (!c.drawn) {
            EXPECT_EQ(ink.left, 0) << c.percent;
            EXPECT_EQ(ink.top, 0) << c.percent;
            EXPECT_EQ(ink.right, w) << c.percent;
            EXPECT_EQ(ink.bottom, h) << c.percent;
        }
    }
}
