// Ink box scans: rectangles of ink in packed 1-bpp images come back exact from the fast scan
// and from the sampling scan, and an image without ink keeps or halves the box.
#include <gtest/gtest.h>

#include <vector>

#include "equation/glyphInk.h"

namespace {
struct image {
    int width, height;
    std::vector<uint8_t> bits;
    image(int w, int h) : width(w), height(h), bits(size_t(eqInkRowBytes(w)) * size_t(h), 0) {}
    void set(int x, int y) { bits[size_t(y * eqInkRowBytes(width) + x / 8)] |= uint8_t(0x80 >> (x % 8)); }
    bool at(int x, int y) const { return bits[size_t(y * eqInkRowBytes(width) + x / 8)] & (0x80 >> (x % 8)); }
    void fill(int l, int t, int r, int b) {
        for (int y = t; y <= b; ++y)
            for (int x = l; x <= r; ++x) set(x, y);
    }
};
}  // namespace

TEST(GlyphInk, BothScansFindTheInkBox) {
    struct {
        int w, h, l, t, r, b;  // ink from (l, t) to (r, b) inclusive
    } cases[] = {{40, 30, 3, 4, 5, 20},   {70, 50, 30, 10, 40, 11}, {64, 64, 0, 0, 63, 63},
                 {33, 9, 32, 8, 32, 8},   {100, 80, 61, 33, 61, 79}, {96, 120, 1, 0, 94, 1}};
    for (auto c : cases) {
        image img(c.w, c.h);
        img.fill(c.l, c.t, c.r, c.b);
        cEqRect fast{0, 0, c.w, c.h};
        eqScanInkFast(img.bits.data(), c.w, c.h, fast);
        EXPECT_EQ(fast.left, c.l);
        EXPECT_EQ(fast.top, c.t);
        EXPECT_EQ(fast.right, c.r + 1);
        EXPECT_EQ(fast.bottom, c.b + 1);
        for (int divisor : {20, 30, 40, 50}) {
            cEqRect slow{0, 0, c.w, c.h};
            eqScanInkSlow(c.w, c.h, divisor, [&](int x, int y) { return img.at(x, y); }, slow);
            EXPECT_EQ(slow.left, c.l) << c.w << "x" << c.h << " / " << divisor;
            EXPECT_EQ(slow.top, c.t) << c.w << "x" << c.h << " / " << divisor;
            EXPECT_EQ(slow.right, c.r) << c.w << "x" << c.h << " / " << divisor;
            EXPECT_EQ(slow.bottom, c.b) << c.w << "x" << c.h << " / " << divisor;
        }
    }
}

TEST(GlyphInk, AnEmptyGlyphKeepsTheBoxFastAndHalvesItSlow) {
    image img(50, 31);
    cEqRect fast{0, 0, 50, 31};
    eqScanInkFast(img.bits.data(), 50, 31, fast);
    EXPECT_EQ(fast.left, 0);
    EXPECT_EQ(fast.top, 0);
    EXPECT_EQ(fast.right, 50);
    EXPECT_EQ(fast.bottom, 31);
    cEqRect slow{0, 0, 50, 31};
    eqScanInkSlow(50, 31, 20, [&](int x, int y) { return img.at(x, y); }, slow);
    EXPECT_EQ(slow.left, 25);
    EXPECT_EQ(slow.top, 15);
    EXPECT_EQ(slow.right, 25);
    EXPECT_EQ(slow.bottom, 15);
}

TEST(GlyphInk, InkTopAndCentreForHats) {
    // A wide bar: centre of its ink; a narrow stem: averaged with the half advance.
    struct {
        int w, h, leading, l, t, r, b, top, centre;
    } cases[] = {{20, 30, 3, 2, 10, 17, 12, 7, 9},  // wide: (2 + 17) / 2
                 {20, 30, 3, 4, 8, 6, 25, 5, 7},    // narrow: (4 + 6 + 20) / 4
                 {20, 30, 3, 0, 0, -1, -1, 0, 10}}; // no ink
    for (auto c : cases) {
        int top = 0, centre = 0;
        eqGlyphTopAndCentre(c.w, c.h, c.leading,
                            [&](int x, int y) { return x >= c.l && x <= c.r && y >= c.t && y <= c.b; }, top, centre);
        EXPECT_EQ(top, c.top) << c.l;
        EXPECT_EQ(centre, c.centre) << c.l;
    }
}
