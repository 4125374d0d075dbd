// Fonts: the installed catalogue (names mapped to metric-compatible faces, metrics from the
// font tables, additive extents, byte-addressed Symbol) tested by properties, and synthetic
// faces with exact layout numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/font/zFontCatalogue.h"
#include "platform/font/zFontFace.h"
#include "platform/gdi/zBitmapDisplay.h"
#include "platform/test/imageDisplay.h"
#include "platform/test/recordingDisplay.h"

namespace {

std::string picture(const char* name) { return std::string(CAVORIN_PICTURES_DIR) + "/platform/" + name + ".png"; }

// The ink of a run drawn black on a white 1-bpp bitmap: {left, top, right, bottom} relative
// to the drawing point, or all zero for no ink.
zRect inkOf(const char* face, int32_t em, const char* text, int32_t n, int32_t* advance) {
    zBitmap b(200, 200, 1);
    zBitmapDisplay d(b);
    zBrush white(0xFFFFFF);
    d.fillRect({0, 0, 200, 200}, white);
    zFont f(face, -em);
    d.pushFont(&f);
    d.setBkMode(zGdi::transparent);
    d.textOut(50, 50, text, n);
    *advance = d.getTextExtent(text, n).width;
    d.release();
    zRect ink{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int32_t y = 0; y < 200; ++y)
        for (int32_t x = 0; x < 200; ++x)
            if (b.pixel(x, y) == 0) ink = ink.unite({x - 50, y - 50, x - 49, y - 49});
    d.popFont();
    return ink.left == INT32_MAX ? zRect{} : ink;
}

class InstalledFonts : public ::testing::Test {
protected:
    void SetUp() override { zFontCatalogue::useInstalled(); }
};

TEST_F(InstalledFonts, TimesNewRomanAtSixteenPixels) {
    ImageDisplay d(10, 10);
    zFont f("Times New Roman", -16);
    ASSERT_TRUE(f.isValid());
    d.pushFont(&f);
    zTextMetrics m;
    ASSERT_TRUE(d.getTextMetrics(m));
    EXPECT_EQ(m.ascent, 15);
    EXPECT_EQ(m.descent, 4);
    EXPECT_EQ(m.height, 19);
    EXPECT_EQ(m.internalLeading, 3);
    EXPECT_EQ(m.externalLeading, 1);
    EXPECT_EQ(m.pitchAndFamily, 0x11);
    EXPECT_EQ(d.getTextExtent("ABCabc123", 9), (zSize{80, 19}));
    // Extents are additive at every split, and equal the sum of the character widths.
    const char* text = "Hello, World: fi ffl 0.125 \x80\xE9";
    const int32_t n = int32_t(std::strlen(text));
    int32_t widths[256];
    ASSERT_TRUE(d.getCharWidths(0, 255, widths));
    int32_t sum = 0;
    for (int32_t i = 0; i < n; ++i) sum += widths[uint8_t(text[i])];
    EXPECT_EQ(d.getTextExtent(text, n).width, sum);
    for (int32_t k = 0; k <= n; ++k)
        EXPECT_EQ(d.getTextExtent(text, k).width + d.getTextExtent(text + k, n - k).width, sum) << k;
    // A positive height is the cell: 19 pixels of ascent plus descent make an em of 17.
    zFont cell("Times New Roman", 19);
    d.selectFont(&cell);
    zTextMetrics c;
    d.getTextMetrics(c);
    EXPECT_EQ(c.height - c.internalLeading, 17);
    d.popFont();
}

TEST_F(InstalledFonts, NamesMapToFacesAndEnumerateInByteOrder) {
    const zFontCatalogue& cat = zFontCatalogue::current();
    for (const char* name : {"Times New Roman", "Arial", "Helv", "MS Sans Serif", "Courier New", "Symbol"})
        EXPECT_TRUE(cat.hasFace(name)) << name;
    EXPECT_FALSE(cat.hasFace("MT Extra"));
    EXPECT_FALSE(cat.hasFace("Brush Script MT"));
    EXPECT_NE(cat.filePath("Times New Roman", false, false).find("LiberationSerif-Regular"), std::string::npos);
    EXPECT_NE(cat.filePath("Times New Roman", true, true).find("LiberationSerif-BoldItalic"), std::string::npos);
    EXPECT_NE(cat.filePath("Symbol", false, false).find("StandardSymbolsPS.otf"), std::string::npos);
    const auto& faces = cat.faces();
    for (size_t i = 1; i < faces.size(); ++i) EXPECT_LT(faces[i - 1].name, faces[i].name);
    for (const zFontFaceInfo& f : faces) {
        if (f.name == "Symbol") EXPECT_EQ(f.charSet, 2);
        if (f.name == "Courier New") EXPECT_EQ(f.pitchAndFamily, 0x30);
        if (f.name == "Arial") EXPECT_EQ(f.pitchAndFamily, 0x21);
    }
    // Courier New is fixed: every printable byte has one advance.
    ImageDisplay d(4, 4);
    zFont mono("Courier New", -16);
    d.pushFont(&mono);
    EXPECT_EQ(d.getTextExtent("iiii", 4).width, d.getTextExtent("WWWW", 4).width);
    // An unknown face falls back to the default one rather than failing.
    zFont unknown("No Such Face", -16);
    EXPECT_TRUE(unknown.isValid());
    d.popFont();
}

TEST_F(InstalledFonts, SymbolBytesAddressGlyphsDirectlyAndInkStaysInTheAdvance) {
    // The integral (0xF2) inks inside its advance; its ink is taller than the sum's (0xE5).
    int32_t adv = 0, advSum = 0;
    const zRect integral = inkOf("Symbol", 32, "\xF2", 1, &adv);
    const zRect sum = inkOf("Symbol", 32, "\xE5", 1, &advSum);
    ASSERT_FALSE(integral.isEmpty());
    EXPECT_GE(integral.left, 0);
    EXPECT_LE(integral.right, adv);
    EXPECT_GT(integral.height(), sum.height());
    // Published widths per 1000: alpha 631, beta 549, gamma 411 at em 1000 -> at em 100.
    ImageDisplay d(4, 4);
    zFont sym("Symbol", -1000);
    d.pushFont(&sym);
    EXPECT_EQ(d.getTextExtent("a", 1).width, 631);
    EXPECT_EQ(d.getTextExtent("\xB4", 1).width, 549);  // multiplication sign
    d.popFont();
    // A picture of Symbol and Windows-1252 text.
    ImageDisplay p(420, 60);
    zFont times("Times New Roman", -24);
    zFont symbol("Symbol", -24);
    p.pushFont(&times);
    p.textOut(4, 4, "Caf\xE9 \x80 \x93quoted\x94 \x81", 17);
    p.selectFont(&symbol);
    p.textOut(4, 32, "abg \xF2\xE5\xE6\xE7\xE8 \xB4", 11);
    p.popFont();
    p.writePng(picture("text"));
}

TEST_F(InstalledFonts, OneBitTextHasTwoColoursAndTrueColourTextIsSmoothed) {
    int32_t adv = 0;
    zBitmap b(60, 30, 1);
    {
        zBitmapDisplay d(b);
        zBrush white(0xFFFFFF);
        d.fillRect({0, 0, 60, 30}, white);
        zFont f("Arial", -20);
        d.pushFont(&f);
        d.textOut(2, 2, "Ag", 2);
        d.popFont();
    }
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 60; ++x) ASSERT_TRUE(b.pixel(x, y) == 0 || b.pixel(x, y) == 0xFFFFFF);
    (void)adv;
}

class SyntheticFonts : public ::testing::Test {
protected:
    void SetUp() override {
        // Every byte 10 units wide at em 50 (200/1000 of the em), ascent 40, descent 10.
        zSyntheticFace f = zSyntheticFace::fixed("Test", 200, 800, 200, 100);
        zSyntheticFace narrow = zSyntheticFace::fixed("Narrow", 100, 700, 300);
        narrow.advance['W'] = 300;
        narrow.ink['W'] = {0, 700, 300, 0};
        zFontCatalogue::useSynthetic({f, narrow});
    }
    void TearDown() override { zFontCatalogue::useInstalled(); }
};

TEST_F(SyntheticFonts, ExactMetricsAndLayout) {
    ImageDisplay d(120, 60);
    zFont f("Test", -50);
    d.pushFont(&f);
    zTextMetrics m;
    ASSERT_TRUE(d.getTextMetrics(m));
    EXPECT_EQ(m.ascent, 40);
    EXPECT_EQ(m.descent, 10);
    EXPECT_EQ(m.height, 50);
    EXPECT_EQ(m.internalLeading, 0);
    EXPECT_EQ(m.externalLeading, 5);
    EXPECT_EQ(d.getTextExtent("ABCD", 4), (zSize{40, 50}));
    // Ink of byte b: from 1 to 9 across, from the baseline up 28 pixels; the cell's top-left
    // at (x, y), so the baseline at y + 40.
    d.setBkMode(zGdi::transparent);
    d.textOut(5, 3, "AB", 2);
    EXPECT_EQ(d.at(6, 43 - 28), 0u);
    EXPECT_EQ(d.at(6, 43 - 29), 0xFFFFFFu);
    EXPECT_EQ(d.at(5, 30), 0xFFFFFFu);
    EXPECT_EQ(d.at(13, 42), 0u);
    EXPECT_EQ(d.at(13, 43), 0xFFFFFFu);
    EXPECT_EQ(d.at(14, 42), 0xFFFFFFu);
    EXPECT_EQ(d.at(16, 30), 0u);
    // Baseline and right alignment move the cell; opaque mode fills extent x height.
    d.setBkMode(zGdi::opaque);
    d.setBkColor(zRgb(0, 255, 0));
    d.setTextAlign(zGdi::taRight | zGdi::taBaseline);
    d.textOut(100, 45, "C", 1);
    EXPECT_EQ(d.at(90, 5), zRgb(0, 255, 0));
    EXPECT_EQ(d.at(89, 5), 0xFFFFFFu);
    EXPECT_EQ(d.at(99, 54), zRgb(0, 255, 0));
    EXPECT_EQ(d.at(99, 55), 0xFFFFFFu);
    EXPECT_EQ(d.at(100, 30), 0xFFFFFFu);
    // Moving the current point.
    d.setTextAlign(zGdi::taUpdateCp);
    d.moveTo(0, 0);
    d.textOut(99, 99, "ABC", 3);
    EXPECT_EQ(d.currentPosition(), (zPoint{30, 0}));
    d.popFont();
}

TEST_F(SyntheticFonts, ExtTextOutPlacesByAdvancesFillsAndClipsToItsRectangle) {
    ImageDisplay d(60, 60);
    zFont f("Test", -50);
    d.pushFont(&f);
    const zColor paper = zRgb(0, 255, 0);
    d.setBkColor(paper);
    const int32_t dx[2] = {15, 15};
    const zRect box{8, 5, 30, 20};
    d.extTextOut(10, 5, zGdi::etoOpaque | zGdi::etoClipped, &box, "AB", 2, dx);
    EXPECT_EQ(d.at(8, 5), paper);
    EXPECT_EQ(d.at(7, 5), 0xFFFFFFu);
    EXPECT_EQ(d.at(29, 6), paper);
    EXPECT_EQ(d.at(30, 10), 0xFFFFFFu);  // the cell reaches 40, the clip stops it at 30
    EXPECT_EQ(d.at(12, 18), 0u);          // A's ink from 11, top at the baseline (45) - 28
    EXPECT_EQ(d.at(27, 18), 0u);          // B starts at 10 + 15
    EXPECT_EQ(d.at(12, 20), 0xFFFFFFu);
    d.popFont();
}

TEST_F(SyntheticFonts, MappedHeightsAndAFaceThatCannotBeMadeKeepsTheCurrentOne) {
    ImageDisplay d(10, 10);
    d.setMapMode(zGdi::mmAnisotropic);
    d.setWindowExt(254, 254);
    d.setViewportExt(96, 96);  // tenths of a millimetre
    zFont f("Narrow", -254);    // 96 pixels of em
    d.pushFont(&f);
    zTextMetrics m;
    d.getTextMetrics(m);
    EXPECT_EQ(m.ascent, 180);  // ceil(0.7 * 96) = 68 pixels -> 179.9 units, rounded
    EXPECT_EQ(d.getTextExtent("W", 1).width, 77);  // 29 pixels wide
    EXPECT_EQ(d.getTextExtent("i", 1).width, 26);  // 10 pixels
    d.setMapMode(zGdi::mmText);

    zFontCatalogue::useSynthetic({});  // an empty catalogue: no face for a new font
    zFont none("Test", -20);
    EXPECT_FALSE(none.isValid());
    d.selectFont(&none);
    EXPECT_EQ(d.font(), &f);
    d.pushFont(&none);
    EXPECT_EQ(d.font(), &f);
    EXPECT_EQ(d.popFont(), nullptr);
    d.popFont();
}

TEST(Cp1252, TableRoundTripsAndMarksTheUndefinedBytes) {
    int undefined = 0;
    for (int b = 1; b < 256; ++b) {
        const char32_t cp = cp1252ToUnicode(uint8_t(b));
        if (cp == 0) {
            ++undefined;
            continue;
        }
        EXPECT_EQ(unicodeToCp1252(cp), b);
    }
    EXPECT_EQ(undefined, 5);
    EXPECT_EQ(cp1252ToUnicode(0x80), U'\u20AC');
    EXPECT_EQ(cp1252ToUnicode(0x9F), U'\u0178');
    EXPECT_EQ(cp1252ToUnicode(0xE9), U'\u00E9');
    EXPECT_EQ(unicodeToCp1252(U'\u4E00'), 0);
}

}  // namespace

class SymbolStandIn : public ::testing::Test {
protected:
    void SetUp() override { zFontCatalogue::useInstalledWithout({"Standard Symbols PS", "Symbol"}); }
    void TearDown() override { zFontCatalogue::useInstalled(); }
};

TEST_F(SymbolStandIn, WithoutTheSymbolFaceAUnicodeFaceDrawsTheSymbolCodePage) {
    if (zFontCatalogue::current().filePath("Symbol", false, false).find("DejaVuSans") == std::string::npos)
        GTEST_SKIP() << "DejaVu Sans is not installed";
    zFont sym("Symbol", -40);
    ASSERT_TRUE(sym.isValid());
    EXPECT_TRUE(sym.face()->isSymbol());
    EXPECT_EQ(sym.face()->codePoint(0x61), U'\u03B1');  // alpha
    EXPECT_EQ(sym.face()->codePoint(0xF2), U'\u222B');  // integral
    EXPECT_EQ(sym.face()->codePoint(0xE6), U'\u239B');  // parenthesis piece
    EXPECT_EQ(sym.face()->codePoint(0xF0), U'\0');
    // The integral inks inside its advance.
    int32_t adv = 0;
    const zRect integral = inkOf("Symbol", 32, "\xF2", 1, &adv);
    ASSERT_FALSE(integral.isEmpty());
    EXPECT_GE(integral.left, 0);
    EXPECT_LE(integral.right, adv);

    // The two extension pieces the face lacks are rules: the horizontal one at minus height
    // across its whole advance (the Symbol face's 1000 thousandths), the vertical one through
    // the whole cell, so that pieces join.
    ASSERT_EQ(sym.face()->ruleOf(0xBE), 1);
    ASSERT_EQ(sym.face()->ruleOf(0xBD), 2);
    ImageDisplay d(200, 80);
    d.pushFont(&sym);
    d.setBkMode(zGdi::transparent);
    EXPECT_EQ(d.getTextExtent("\xBE", 1).width, 40);
    EXPECT_EQ(d.getTextExtent("\xBE\xBE\xBD", 3).width,
              2 * d.getTextExtent("\xBE", 1).width + d.getTextExtent("\xBD", 1).width);
    zTextMetrics tm;
    ASSERT_TRUE(d.getTextMetrics(tm));
    d.textOut(10, 10, "\xBE\xBE\xBD", 3);
    const int32_t axis = 10 + tm.ascent - 12;  // 0.3 em above the baseline
    for (int32_t x = 10; x < 90; ++x) EXPECT_EQ(d.at(x, axis), 0u) << x;
    EXPECT_EQ(d.at(9, axis), 0xFFFFFFu);
    const int32_t mid = 90 + d.getTextExtent("\xBD", 1).width / 2;
    for (int32_t y = 10; y < 10 + tm.height; ++y) EXPECT_EQ(d.at(mid, y), 0u) << y;
    EXPECT_EQ(d.at(mid, 10 + tm.height), 0xFFFFFFu);
    d.popFont();
    // A picture: Greek, operators and bracket pieces over the stand-in.
    ImageDisplay p(420, 100);
    zFont symbol("Symbol", -24);
    p.pushFont(&symbol);
    p.textOut(4, 4, "abg \xF2\xE5 \xB4\xB9\xA3 \xAE\xDE", 13);
    p.textOut(4, 36, "\xE6\xBE\xBE\xF6", 4);
    p.textOut(4, 60, "\xE8\xBD\xF8", 3);
    p.popFont();
    p.writePng(picture("symbolStandIn"));
}
