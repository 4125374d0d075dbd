// Cached glyphs: text blended from the glyph masks looks as Qt draws it, pixel for pixel, over
// faces, sizes, colours and a clip; runs Qt must draw (a turned run, a clip of several
// rectangles) still come out right.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/font/zFontCatalogue.h"
#include "platform/gdi/zDisplay.h"
#include "platform/qt/glyphMasks.h"
#include "platform/qt/installedFace.h"
#include "platform/test/imageDisplay.h"
#include "platform/test/zTestApp.h"

namespace {

struct sample {
    const char* face;
    int32_t em;
    int32_t weight;
    bool italic;
};

// Every byte from blank to 0xFF in lines of 32, in the colours given, on their background.
void drawSample(ImageDisplay& d, const sample& s, zColor ink, zColor paper) {
    d.clearTo(paper);
    zFont font(s.face, -s.em, s.weight, s.italic);
    d.pushFont(&font);
    d.setTextColor(ink);
    d.setBkMode(zGdi::transparent);
    for (int32_t line = 0; line < 7; ++line) {
        char bytes[32];
        for (int32_t i = 0; i < 32; ++i) bytes[i] = char(0x20 + line * 32 + i);
        d.textOut(4 + line, 4 + line * (s.em * 3 / 2), bytes, 32);
    }
    d.popFont();
}

// The largest difference of one channel between the two images.
int32_t largestDifference(const ImageDisplay& a, const ImageDisplay& b) {
    int32_t worst = 0;
    for (int32_t y = 0; y < a.height(); ++y)
        for (int32_t x = 0; x < a.width(); ++x) {
            const zColor p = a.at(x, y), q = b.at(x, y);
            for (int32_t shift = 0; shift < 24; shift += 8) {
                worst = std::max(worst, std::abs(int32_t((p >> shift) & 0xFF) - int32_t((q >> shift) & 0xFF)));
            }
        }
    return worst;
}

std::string picture(const std::string& name) { return std::string(CAVORIN_PICTURES_DIR) + "/platform/" + name + ".png"; }

}  // namespace

class GlyphMasks : public ::testing::Test {
protected:
    void SetUp() override { zFontCatalogue::useInstalled(); }
    void TearDown() override { enableGlyphMasks(true); }
    zTestApp app;
};

TEST_F(GlyphMasks, CachedTextMatchesQtsOwnDrawing) {
    const sample samples[] = {
        {"Times New Roman", 16, 400, false}, {"Arial", 11, 400, false}, {"Courier New", 13, 700, false},
        {"Times New Roman", 24, 700, true},  {"Symbol", 16, 400, false}, {"Arial", 40, 400, false},
    };
    const zColor colours[][2] = {{0x000000, 0xFFFFFF}, {zRgb(0, 0, 160), zRgb(255, 255, 200)},
                                 {0xFFFFFF, zRgb(40, 40, 40)}};
    for (const sample& s : samples)
        for (const auto& c : colours) {
            ImageDisplay cached(32 * s.em + 40, 11 * s.em), qt(32 * s.em + 40, 11 * s.em);
            enableGlyphMasks(true);
            drawSample(cached, s, c[0], c[1]);
            drawSample(cached, s, c[0], c[1]);  // the second time from the cache
            enableGlyphMasks(false);
            drawSample(qt, s, c[0], c[1]);
            const std::string what = std::string(s.face) + " " + std::to_string(s.em);
            // The cache drew: our blend reproduces Qt's for the face.
            const zFont font(s.face, -s.em, s.weight, s.italic);
            ASSERT_TRUE(static_cast<const installedFace*>(font.face())->masks(s.em)->matchesQt()) << what;
            EXPECT_LE(largestDifference(cached, qt), 1) << what << ", ink " << c[0];
            if (c[0] == 0 && s.em == 16 && !s.italic) {
                const std::string name = std::string("glyphs-") + (s.face[0] == 'S' ? "symbol" : "times");
                cached.writePng(picture(name + "-cached"));
                qt.writePng(picture(name + "-qt"));
            }
        }
}

TEST_F(GlyphMasks, ClippedOpaqueAndTurnedRunsMatchToo) {
    auto draw = [](ImageDisplay& d) {
        zFont font("Arial", -18);
        zFont turned(-18, 0, 900, 900, 400, false, false, false, 0, 0, 0, 0, 0, "Arial");
        d.pushFont(&font);
        d.setTextColor(zRgb(200, 0, 0));
        d.setBkColor(zRgb(220, 240, 255));
        d.saveDC();
        d.intersectClipRect({10, 10, 120, 24});  // cuts the glyphs in half
        d.textOut(0, 6, "Clipped glyphs here", 19);
        d.restoreDC(-1);
        d.textOut(0, 40, "Opaque cell", 11);  // opaque background first
        const zRegion a(zRect{0, 70, 200, 80}), b(zRect{0, 80, 60, 100});
        zRegion both;
        both.combine(a, b, zGdi::rgnOr);
        d.selectClipRegion(&both);  // two rectangles: drawn through Qt
        d.textOut(0, 70, "Two rectangles", 14);
        d.selectClipRegion(nullptr);
        d.selectFont(&turned);
        d.textOut(240, 110, "Up", 2);
        d.selectFont(&font);
        d.popFont();
    };
    ImageDisplay cached(300, 120), qt(300, 120);
    draw(cached);
    enableGlyphMasks(false);
    draw(qt);
    EXPECT_LE(largestDifference(cached, qt), 1);
    // The clip held: nothing above row 10 or right of column 120 in the first run's band.
    for (int32_t x = 0; x < 300; ++x)
        for (int32_t y = 0; y < 10; ++y) ASSERT_EQ(cached.at(x, y), 0xFFFFFFu) << x << "," << y;
    for (int32_t x = 120; x < 200; ++x)
        for (int32_t y = 10; y < 24; ++y) ASSERT_EQ(cached.at(x, y), 0xFFFFFFu) << x << "," << y;
    cached.writePng(picture("glyphs-clipped"));
}
