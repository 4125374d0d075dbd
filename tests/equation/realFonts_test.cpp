// The writer on the installed fonts, tested by properties: the size tables' ink, and an
// equation laid out and drawn at 96 dpi, written as a PNG for a person to look at.
#include <gtest/gtest.h>

#include <algorithm>

#include "equation/cEqTemplates.h"
#include "eqWriterFixture.h"
#include "platform/gdi/zDisplay.h"

namespace {
std::string picture(const char* name) { return std::string(CAVORIN_PICTURES_DIR) + "/equation/" + name + ".png"; }

bool dark(const ImageDisplay& d, int x, int y) {
    const zColor c = d.at(x, y);
    return zRed(c) < 128 && zGreen(c) < 128 && zBlue(c) < 128;
}

// The dark pixels inside a rectangle: their bounding box (empty when none).
zRect inkIn(const ImageDisplay& d, int left, int top, int right, int bottom) {
    zRect r{1 << 20, 1 << 20, -1, -1};
    for (int y = std::max(0, top); y < std::min(d.height(), bottom); ++y)
        for (int x = std::max(0, left); x < std::min(d.width(), right); ++x)
            if (dark(d, x, y)) {
                r.left = std::min(r.left, x), r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1), r.bottom = std::max(r.bottom, y + 1);
            }
    if (r.right < 0) return {};
    return r;
}

class RealFonts : public ::testing::Test {
protected:
    void SetUp() override { zFontCatalogue::useInstalled(); }
};
}  // namespace

TEST_F(RealFonts, SizeTablesHaveTheIntegralTallerThanTheSumInkInsideTheAdvanceAndTheAxisAboveTheBaseline) {
    eqBench b;
    cEqWriter& w = b.laidOut("{[1,1]{x}}", 24);
    for (int level = 0; level < 3; ++level) {
        cEqRect sum, integral, product, prime;
        w.glyphInk(229, level, sum);
        w.glyphInk(242, level, integral);
        w.glyphInk(213, level, product);
        w.glyphInk(162, level, prime);
        EXPECT_GT(integral.bottom - integral.top, sum.bottom - sum.top) << level;
        EXPECT_LT(w.axisHeight(level), 0) << level;
        // Ink above the baseline for the prime; the big operators straddle the axis.
        EXPECT_LT(prime.bottom, 0) << level;
        EXPECT_LT(sum.top, w.axisHeight(level)) << level;
        EXPECT_GT(sum.bottom, w.axisHeight(level)) << level;
        w.selectFont(level, 2, 150, 255);
        for (auto [glyph, ink] : {std::pair{229, sum}, std::pair{213, product}}) {
            EXPECT_GE(ink.left, 0) << glyph << " " << level;
            EXPECT_LE(ink.right, w.advance(uint8_t(glyph))) << glyph << " " << level;
            EXPECT_LT(ink.left, ink.right) << glyph << " " << level;
        }
        EXPECT_LE(integral.right, w.advance(242) + w.advance(242) / 3) << level;
    }
}

TEST_F(RealFonts, AFractionARadicalAndAnIntegralWithLimitsDrawWhereTheyWereLaidOut) {
    eqBench b;
    // (a + b)/2 = sqrt(y) + integral from 0 to 1 of x.
    cEqWriter& w = b.make("{[1,1]{{[4,1]{a+b}{2}}={[7,1]{y}}+{[16,242]{1}{x}{0}}}}", 18);
    ASSERT_TRUE(w.isValid());
    ImageDisplay img(360, 120);
    ASSERT_TRUE(w.drawAt(img, 4, 4));
    ASSERT_TRUE(img.writePng(picture("fractionRadicalIntegral")));

    cEqGroup* root = w.groups.root;
    cEqGroup* row = root->firstChild;
    cEqGroup* fraction = row->firstChild;
    cEqGroup* radical = fraction->next;
    cEqGroup* integral = radical->next;
    ASSERT_TRUE(fraction && radical && integral);

    // The rule lies between the numerator's ink and the denominator's.
    cEqGroup* num = fraction->firstChild;
    cEqGroup* den = num->next;
    const zRect numInk = inkIn(img, num->left, num->top, num->right, num->bottom);
    const zRect denInk = inkIn(img, den->left, den->top, den->right, den->bottom);
    const int ruleY = fraction->baseline + w.axisHeight(0);
    ASSERT_GT(numInk.right, 0);
    ASSERT_GT(denInk.right, 0);
    EXPECT_LT(numInk.bottom, ruleY);
    EXPECT_GT(denInk.top, ruleY);
    int ruleDark = 0;
    for (int x = fraction->left; x < fraction->right; ++x) ruleDark += dark(img, x, ruleY) ? 1 : 0;
    EXPECT_GE(ruleDark, std::max(num->right - num->left, den->right - den->left));

    // The radical's bar spans the radicand, above its ink.
    cEqGroup* radicand = radical->firstChild;
    const zRect yInk = inkIn(img, radicand->left, radicand->top, radicand->right, radicand->bottom);
    const int gap = w.toPixels(0, w.spacing.fractionGap);
    const int barY = radical->bottom - (radicand->bottom - radicand->top) - 2 * gap;
    for (int x = radicand->left; x < radicand->right; ++x) EXPECT_TRUE(dark(img, x, barY)) << x;
    EXPECT_LT(barY, yInk.top);

    // The integral sign is taller than any letter.
    cEqGroup* upper = integral->firstChild;
    cEqGroup* operand = upper->next;
    cEqGroup* lower = operand->next;
    const zRect sign = inkIn(img, integral->left, upper->bottom, operand->left, lower->top);
    const zRect letters = inkIn(img, num->left, num->top, num->right, num->bottom);
    const zRect x = inkIn(img, operand->left, operand->top, operand->right, operand->bottom);
    EXPECT_GT(sign.height(), letters.height());
    EXPECT_GT(sign.height(), x.height());

    // No ink outside the root box.
    const zRect all = inkIn(img, 0, 0, img.width(), img.height());
    EXPECT_GE(all.left, root->left);
    EXPECT_GE(all.top, root->top);
    EXPECT_LE(all.right, root->right + 1);
    EXPECT_LE(all.bottom, root->bottom + 1);
}
