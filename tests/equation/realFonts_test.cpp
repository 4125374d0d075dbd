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

// Every family on the installed fonts, one picture each; each draws ink and none of it
// outside the root box, give or take the round caps of wide strokes and the substitute
// Symbol face's bracket pieces, whose ink reaches a few pixels above their cell.
TEST_F(RealFonts, EveryTemplateFamilyDrawsInsideItsBox) {
    struct sample {
        const char* name;
        const char* notation;
    } samples[] = {
        {"fences", "{[1,1]{{[2,17]{{[4,1]{a}{b}}}}{[2,34]{x}}{[2,51]{{[4,1]{{[4,1]{1}{2}}}{3}}}}{[2,68]{y}}{[2,85]{z}}{[2,102]{w}}}}"},
        {"braKet", "{[1,1]{{[3,1]{a}{b}}{[3,0]{{[4,1]{x}{y}}}{c}}}}"},
        {"fractions", "{[1,1]{{[4,2]{a}{b}}+{[4,3]{x}{y}}+{[5,1]{1}{2}}}}"},
        {"radicals", "{[1,1]{{[6,1]{3}{x+1}}+{[6,1]{abcd}{y}}}}"},
        {"scripts", "{[1,1]{x{[9,1]{2}{i}}+{[10,1]{lim}{n}}+{[11,1]{&126}{v}}+{[12,1]{a}{AB}{b}}}}"},
        {"bigOperators", "{[1,1]{{[16,229]{n}{k}{k=0}}{[17,213]{n}{j}{1}}{[15,242]{f}{C}}}}"},
        {"integrals", "{[1,1]{{[21,2]{1}{xy}{0}}{[22,3]{b}{z}{a}}{[23,1]{ds}}{[24,2]{dA}{S}}{[25,3]{dV}{V}}}}"},
        {"arrows", "{[1,1]{{[26,174]{f}}{[26,172]{long label}}{[27,171]{n}}{[28,33]{x}}{[28,18]{y}}}}"},
        {"matrix", "{[1,1]{A={[2,34]{{[29,2,2,3]{1}{0}{x}{0}{1}{y}}}}}}"},
        {"rows", "{[1,4]{f(x)=ax+b}{g(x)=cx}{h=0}}"},
        {"characters", "{[1,1]{@15@16@17@18+x@21@22@23@24&19&20&25&26\tA~1B~4C}}"},
    };
    for (const sample& s : samples) {
        eqBench b;
        cEqWriter& w = b.make(s.notation, 16);
        ASSERT_TRUE(w.isValid()) << s.name;
        // Four hats on the A.
        for (int p = 0; p < w.length(); ++p)
            if (w.chars[size_t(p)] == 'A' && w.kinds[size_t(p)] == eqKind::letter)
                for (int i = 0; i < 4; ++i) w.hatRuns[i].setRange(p, char("\1\2\6\7"[i]), 1);
        ImageDisplay img(520, 160);
        ASSERT_TRUE(w.drawAt(img, 4, 4)) << s.name;
        img.writePng(picture(s.name));
        cEqGroup* root = w.groups.root;
        const zRect all = inkIn(img, 0, 0, img.width(), img.height());
        EXPECT_GT(all.right, all.left) << s.name;
        const int slack = 3;
        EXPECT_GE(all.left, root->left - slack) << s.name;
        EXPECT_GE(all.top, root->top - slack) << s.name;
        EXPECT_LE(all.right, root->right + slack) << s.name;
        EXPECT_LE(all.bottom, root->bottom + slack) << s.name;
    }
}
