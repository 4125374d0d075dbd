// Drawing rules checked pixel for pixel on an image display: coverage of fills, rectangles
// and lines, drawing modes that restore when repeated, block inversions, clipping and saved
// states, and mapping.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gdi/zDisplay.h"
#include "platform/test/imageDisplay.h"

namespace {

// Each test sets up a small ImageDisplay, draws with pens, brushes, clips and mappings pushed or
// set on it, then reads single pixels or compares whole pictures. inked lists the pixels that
// differ from white and box lists those of a rectangle without its right column and bottom row;
// both run row by row, so their vectors compare directly. Drawing state stays in the display
// between calls, which is why a test takes another display when it needs an untouched start.
constexpr zColor white = 0xFFFFFF, black = 0, red = zRgb(255, 0, 0), blue = zRgb(0, 0, 255);

// The set of pixels differing from white, as "x,y" strings in row order.
std::vector<std::string> inked(const ImageDisplay& d, zColor background = white) {
    std::vector<std::string> out;
    for (int32_t y = 0; y < d.height(); ++y)
        for (int32_t x = 0; x < d.width(); ++x)
            if (d.at(x, y) != background) out.push_back(std::to_string(x) + "," + std::to_string(y));
    return out;
}

std::vector<std::string> box(int32_t l, int32_t t, int32_t r, int32_t b) {
    std::vector<std::string> out;
    for (int32_t y = t; y < b; ++y)
        for (int32_t x = l; x < r; ++x) out.push_back(std::to_string(x) + "," + std::to_string(y));
    return out;
}

std::string picture(const char* name) { return std::string(CAVORIN_PICTURES_DIR) + "/platform/" + name + ".png"; }

TEST(DisplayPixels, FillRectCoversLeftAndTopButNotRightAndBottom) {
    ImageDisplay d(10, 10);
    zBrush b(red);
    d.fillRect({2, 3, 5, 7}, b);
    EXPECT_EQ(inked(d), box(2, 3, 5, 7));
}

TEST(DisplayPixels, RectangleOutlinesInsideAndFillsTheInterior) {
    ImageDisplay d(12, 12);
    zPen pen(blue);
    zBrush brush(red);
    d.pushPen(&pen);
    d.pushBrush(&brush);
    d.rectangle({2, 3, 8, 9});
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 12; ++x) {
            const bool inside = x >= 2 && x < 8 && y >= 3 && y < 9;
            // The right and bottom edges lie one pixel inside the rectangle's bounds: for {2, 3,
            // 8, 9} the outline is on columns 2 and 7 and rows 3 and 8, leaving 4 x 4 pixels for
            // the brush.
            const bool edge = inside && (x == 2 || x == 7 || y == 3 || y == 8);
            const zColor want = edge ? blue : inside ? red : white;
            ASSERT_EQ(d.at(x, y), want) << x << "," << y;
        }
    // A hollow brush leaves the outline only; a null pen fills one column and row less.
    ImageDisplay h(12, 12);
    h.pushPen(&pen);
    h.pushBrush(zBrush::stockHollow());
    h.rectangle({2, 3, 8, 9});
    EXPECT_EQ(h.at(4, 5), white);
    EXPECT_EQ(h.at(7, 8), blue);
    ImageDisplay n(12, 12);
    n.pushPen(zPen::stockNull());
    n.pushBrush(&brush);
    n.rectangle({2, 3, 8, 9});
    // Without an outline the brush covers columns 2 to 6 and rows 3 to 7, so column 7 and row 8
    // stay white.
    EXPECT_EQ(inked(n), box(2, 3, 7, 8));
}

TEST(DisplayPixels, LineToLeavesOutItsEndPoint) {
    struct caseRow {
        zPoint from, to;
        std::vector<std::string> pixels;
    };
    // Pixels are listed in row order, not drawing order: the line from 5 back to 1 starts at x = 5
    // and drops x = 1, yet its list begins with "2,2".
    const caseRow cases[] = {
        {{1, 2}, {5, 2}, {"1,2", "2,2", "3,2", "4,2"}},
        {{5, 2}, {1, 2}, {"2,2", "3,2", "4,2", "5,2"}},
        {{3, 1}, {3, 4}, {"3,1", "3,2", "3,3"}},
        {{1, 1}, {4, 4}, {"1,1", "2,2", "3,3"}},
        {{4, 4}, {4, 4}, {}},
    };
    for (const caseRow& c : cases) {
        ImageDisplay d(8, 8);
        d.moveTo(c.from.x, c.from.y);
        d.lineTo(c.to.x, c.to.y);
        EXPECT_EQ(inked(d), c.pixels) << c.from.x << "," << c.from.y << " -> " << c.to.x << "," << c.to.y;
        // The position moves to the end point although its pixel is not drawn, so a following
        // lineTo would start with that pixel and joined segments draw it once.
        EXPECT_EQ(d.currentPosition(), c.to);
    }
}

TEST(DisplayPixels, XorAndNotXorDrawingRestoreWhenRepeated) {
    ImageDisplay d(40, 30);
    zBrush paper(zRgb(10, 200, 90));
    // Only the upper 15 rows are coloured, so the band and the narrow rectangle below cross from
    // one background to the other.
    d.fillRect({0, 0, 40, 15}, paper);
    const zBitmap& before = d.bitmap();
    std::vector<uint32_t> original;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) original.push_back(before.pixel(x, y));
    zPen grey(zRgb(128, 128, 128));
    d.pushPen(&grey);
    d.pushBrush(zBrush::stockHollow());
    const zPoint band[] = {{3, 3}, {30, 3}, {30, 20}, {3, 20}, {3, 3}};
    for (int32_t rop : {zGdi::r2XorPen, zGdi::r2NotXorPen, zGdi::r2Not}) {
        d.setROP2(rop);
        // The first pass draws and the second must erase: under XOR, (d ^ p) ^ p is d again. Each
        // mode therefore starts from the original picture, as long as the one before it passed.
        for (int pass = 0; pass < 2; ++pass) {
            d.polyline(band, 5);
            d.rectangle({5, 5, 25, 12});
            d.rectangle({8, 8, 9, 20});  // one pixel wide
            // Checked after the first pass, to show that something was drawn at all: (4, 3) lies
            // on the band's top edge but left of both rectangles, so it is combined with the pen
            // once, giving (138, 72, 218).
            if (rop == zGdi::r2XorPen && pass == 0) EXPECT_EQ(d.at(4, 3), zRgb(10 ^ 128, 200 ^ 128, 90 ^ 128));
        }
        std::vector<uint32_t> now;
        for (int32_t y = 0; y < 30; ++y)
            for (int32_t x = 0; x < 40; ++x) now.push_back(d.bitmap().pixel(x, y));
        EXPECT_EQ(now, original) << "mode " << rop;
    }
    // The same for block inversions.
    d.setROP2(zGdi::r2CopyPen);
    zBrush purple(zRgb(128, 0, 128));
    d.pushBrush(&purple);
    d.patBlt(2, 3, 10, 7, zGdi::patInvert);
    // Green stays 200 because the brush has no green; red 10 becomes 138 and blue 90 becomes 218.
    EXPECT_EQ(d.at(2, 3), zRgb(10 ^ 128, 200, 90 ^ 128));
    EXPECT_EQ(d.at(12, 3), zRgb(10, 200, 90));
    d.patBlt(2, 3, 10, 7, zGdi::patInvert);
    d.invertRect({5, 1, 30, 25});
    EXPECT_EQ(d.at(5, 1), zRgb(245, 55, 165));
    // The corners {5, 1, 30, 25} written as position and size, 25 x 24, so this undoes invertRect.
    d.patBlt(5, 1, 25, 24, zGdi::dstInvert);
    std::vector<uint32_t> now;
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) now.push_back(d.bitmap().pixel(x, y));
    EXPECT_EQ(now, original);
}

TEST(DisplayPixels, ClipSelectReplacesIntersectNarrowsRestoreReturns) {
    ImageDisplay d(20, 20);
    zBrush b(black);
    EXPECT_EQ(d.clipBox(), (zRect{0, 0, 20, 20}));
    d.intersectClipRect({2, 2, 12, 12});
    d.intersectClipRect({6, 0, 20, 8});
    EXPECT_EQ(d.clipBox(), (zRect{6, 2, 12, 8}));
    const int32_t level = d.saveDC();
    zRegion other(zRect{14, 14, 18, 18});
    d.selectClipRegion(&other);  // replaces: no trace of the earlier rectangles
    EXPECT_EQ(d.clipBox(), (zRect{14, 14, 18, 18}));
    d.fillRect({0, 0, 20, 20}, b);
    EXPECT_EQ(inked(d), box(14, 14, 18, 18));
    ASSERT_TRUE(d.restoreDC(level));
    EXPECT_EQ(d.clipBox(), (zRect{6, 2, 12, 8}));
    ImageDisplay e(20, 20);
    e.intersectClipRect({2, 2, 12, 12});
    e.intersectClipRect({6, 0, 20, 8});
    e.fillRect({0, 0, 20, 20}, b);
    EXPECT_EQ(inked(e), box(6, 2, 12, 8));
    EXPECT_FALSE(e.restoreDC(1));
    // XOR of two rectangles and an odd-even polygon clip exactly.
    ImageDisplay f(20, 20);
    zRegion a(zRect{0, 0, 10, 10}), c(zRect{5, 5, 15, 15}), x;
    // The squares overlap in 5 to 9 on both axes, and XOR drops that part: (7, 7) stays white
    // while (2, 2) and (12, 12), each in one square, are painted.
    EXPECT_EQ(x.combine(a, c, zGdi::rgnXor), zGdi::complexRegion);
    f.selectClipRegion(&x);
    f.fillRect({0, 0, 20, 20}, b);
    EXPECT_EQ(f.at(2, 2), black);
    EXPECT_EQ(f.at(7, 7), white);
    EXPECT_EQ(f.at(12, 12), black);
    f.selectClipRegion(nullptr);
    EXPECT_EQ(f.clipBox(), (zRect{0, 0, 20, 20}));
    EXPECT_EQ(f.getPixel(25, 2), zGdi::invalidColor);
}

// A paint's clip after an earlier one was removed: a band above a scrolled area keeps the
// pixels outside the strip the scroll uncovered, fills and lines alike.
TEST(DisplayPixels, AClipOfSeveralRectanglesAfterTheClipWasRemovedHoldsForFillsAndLines) {
    ImageDisplay d(20, 20);
    zBrush b(black);
    zRegion first(zRect{0, 0, 20, 20});
    d.selectClipRegion(&first);
    d.fillRect({0, 0, 1, 1}, b);
    d.selectClipRegion(nullptr);
    d.clearTo(white);
    // The two rectangles form an L whose bounding box is the whole display; only columns 0 to 15
    // of rows 0 to 3 are outside it. A clip reduced to its box would paint (2, 1) and (2, 3).
    zRegion strip(zRect{16, 0, 20, 4}), below(zRect{0, 4, 20, 20}), both;
    EXPECT_EQ(both.combine(strip, below, zGdi::rgnOr), zGdi::complexRegion);
    d.selectClipRegion(&both);
    zBrush face(red);
    d.fillRect({0, 0, 20, 3}, face);
    d.moveTo(0, 3);
    d.lineTo(20, 3);
    EXPECT_EQ(d.at(2, 1), white);
    EXPECT_EQ(d.at(2, 3), white);
    EXPECT_EQ(d.at(17, 1), red);
    EXPECT_EQ(d.at(17, 3), black);
}

TEST(DisplayPixels, SaveAndRestoreCoverColoursObjectsModesAndMapping) {
    ImageDisplay d(10, 10);
    zPen pen(red);
    d.setTextColor(blue);
    const int32_t first = d.saveDC();
    d.pushPen(&pen);
    d.setTextColor(red);
    d.setROP2(zGdi::r2XorPen);
    d.setMapMode(zGdi::mmAnisotropic);
    d.setWindowExt(10, 10);
    d.setViewportExt(20, -20);
    d.saveDC();
    d.setBkMode(zGdi::transparent);
    // -1 names the latest save, so only the background mode goes back; the pen pushed before that
    // save stays.
    ASSERT_TRUE(d.restoreDC(-1));
    EXPECT_EQ(d.bkMode(), zGdi::opaque);
    EXPECT_EQ(d.pen(), &pen);
    ASSERT_TRUE(d.restoreDC(first));
    EXPECT_EQ(d.pen(), zPen::stockBlack());
    EXPECT_EQ(d.textColor(), blue);
    EXPECT_EQ(d.rop2(), zGdi::r2CopyPen);
    EXPECT_EQ(d.mapMode(), zGdi::mmText);
    EXPECT_FALSE(d.restoreDC(first));  // that level is gone
}

TEST(DisplayPixels, StacksHandBackObjectsAndIgnoreMissingOnes) {
    ImageDisplay d(4, 4);
    auto* a = new zPen(red);
    auto* b = new zPen(blue);
    d.pushPen(a);
    // selectPen swaps the top entry and hands the old pen back, so the caller has to delete a.
    EXPECT_EQ(d.selectPen(b), a);
    EXPECT_EQ(d.pen(), b);
    d.pushPen(nullptr);  // a failed creation: the current pen stays
    EXPECT_EQ(d.pen(), b);
    // The null push took a place on the stack, so its pop removes that and not b; push and pop can
    // stay paired even when a creation failed.
    EXPECT_EQ(d.popPen(), nullptr);
    EXPECT_EQ(d.pen(), b);
    d.replacePen(nullptr);
    EXPECT_EQ(d.pen(), b);
    auto* c = new zPen(black);
    d.replacePen(c);  // deletes b (the sanitizer checks the delete)
    EXPECT_EQ(d.popPen(), c);
    delete c;
    delete a;
    EXPECT_EQ(d.pen(), zPen::stockBlack());
    EXPECT_EQ(d.popPen(), nullptr);  // the stock pen stays at the bottom
    EXPECT_EQ(d.pen(), zPen::stockBlack());
}

TEST(DisplayPixels, AnisotropicMappingRoundsAndFlips) {
    ImageDisplay d(100, 100);
    d.setMapMode(zGdi::mmAnisotropic);
    d.setWindowOrg(0, 0);
    d.setWindowExt(1000, 1000);
    d.setViewportOrg(10, 90);
    d.setViewportExt(80, -80);
    // Device x is 10 + x * 80 / 1000 and device y is 90 - y * 80 / 1000; results go to the nearest
    // pixel, so -7 gives -0.56 and lands on 9, not 10.
    EXPECT_EQ(d.lpToDp(zPoint{0, 0}), (zPoint{10, 90}));
    EXPECT_EQ(d.lpToDp(zPoint{1000, 1000}), (zPoint{90, 10}));
    EXPECT_EQ(d.lpToDp(zPoint{6, 6}), (zPoint{10, 90}));     // 0.48 rounds down
    EXPECT_EQ(d.lpToDp(zPoint{7, 7}), (zPoint{11, 89}));     // 0.56 rounds up, flipped
    EXPECT_EQ(d.lpToDp(zPoint{-7, 0}), (zPoint{9, 90}));
    EXPECT_EQ(d.dpToLp(zPoint{90, 10}), (zPoint{1000, 1000}));
    zBrush b(black);
    d.fillRect({0, 0, 500, 250}, b);  // y runs up: rows 70..89
    EXPECT_EQ(inked(d), box(10, 70, 50, 90));
    // The display's edges taken back to logical units, 12.5 per pixel: x runs from (0 - 10) * 12.5
    // = -125 to (100 - 10) * 12.5 = 1125. y gives the same two values in reverse, and the box puts
    // the smaller first.
    EXPECT_EQ(d.clipBox(), (zRect{-125, -125, 1125, 1125}));
}

TEST(DisplayPixels, HatchesAndBlockCopies) {
    ImageDisplay d(64, 32);
    zBrush hatch(zGdi::hsCross, blue);
    d.setBkColor(zRgb(255, 255, 0));
    d.fillRect({0, 0, 32, 32}, hatch);
    EXPECT_EQ(d.at(1, 1), zRgb(255, 255, 0));  // the gaps take the background colour
    d.setBkMode(zGdi::transparent);
    zBrush diag(zGdi::hsBDiagonal, red);
    d.fillRect({32, 0, 64, 32}, diag);
    // Row 5 must hold both colours, wherever the diagonals fall; white shows that transparent mode
    // left the gaps unpainted.
    bool someRed = false, someWhite = false;
    for (int32_t x = 32; x < 64; ++x) {
        someRed |= d.at(x, 5) == red;
        someWhite |= d.at(x, 5) == white;
    }
    EXPECT_TRUE(someRed && someWhite);
    d.writePng(picture("hatches"));

    ImageDisplay src(4, 2);
    src.setPixel(0, 0, red);
    src.setPixel(3, 1, blue);
    ImageDisplay dst(8, 4);
    EXPECT_TRUE(dst.bitBlt(1, 1, 4, 2, src, 0, 0, zGdi::srcCopy));
    EXPECT_EQ(dst.at(1, 1), red);
    EXPECT_EQ(dst.at(4, 2), blue);
    EXPECT_EQ(dst.at(0, 0), white);
    ImageDisplay big(8, 4);
    EXPECT_TRUE(big.stretchBlt(0, 0, 8, 4, src, 0, 0, 4, 2, zGdi::srcCopy));
    EXPECT_EQ(big.at(1, 1), red);  // nearest neighbour: each pixel becomes 2 x 2
    EXPECT_EQ(big.at(2, 0), white);
    EXPECT_EQ(big.at(6, 2), blue);
    EXPECT_EQ(big.at(7, 3), blue);
}

}  // namespace
