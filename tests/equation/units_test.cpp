// Equation unit conversions at the size levels and the upright-word rule.
#include <gtest/gtest.h>

#include <cstring>

#include "equation/eqUnits.h"

// Levels above 2 give the same 7 pixels as level 2. The third field of the scale multiplies the
// result: 16 pixels at 1 become 32 at 2 and 64 at 4.
TEST(EqUnits, LevelsAndConversionsTruncate) {
    const cEqScale s{3.78, 12, 1};
    struct {
        int level, percent, pixels;
    } cases[] = {{0, 100, 16}, {1, 100, 9}, {2, 100, 7}, {3, 100, 7}, {7, 100, 7}, {0, 24, 4}, {0, -45, -6}, {0, 0, 0}};
    for (auto c : cases) EXPECT_EQ(eqToPixels(s, c.level, c.percent), c.pixels) << c.level << " " << c.percent;
    EXPECT_EQ(eqToPixels({3.78, 12, 4}, 0, 100), 64);
    EXPECT_EQ(eqBasePixels(s, 100), 16);
    EXPECT_EQ(eqBasePixels({3.78, 12, 2}, 100), 32);
    EXPECT_EQ(eqOpSpacePixels(s, 0, 24), eqToPixels(s, 0, 24));
    // Below level 0 the operator space takes half the percentage in whole numbers, so 25 counts as
    // 12; level 0 above takes it in full.
    EXPECT_EQ(eqOpSpacePixels(s, 1, 25), eqToPixels(s, 1, 12));
    EXPECT_EQ(eqPercentToPoints(s, 0, 100), 12);
    EXPECT_EQ(eqPercentToPoints(s, 1, 100), 7);
    EXPECT_EQ(eqPointsToPercent(s, 0, 12), 100);
    EXPECT_EQ(eqPointsToPercent(s, 1, 7), 100);  // 70000 / 12 = 5833, / 58 = 100
    EXPECT_EQ(eqPointsToPercent(s, 2, 5), 99);   // 50000 / 12 = 4166, / 42 = 99
}

// A word is upright when it is a known function name in whatever case, or has at least
// uprightLength letters: "abcd" passes at 4 and fails at 5. Part of a name ("si") or a name with a
// letter added ("sinx") does not count.
TEST(EqUnits, UprightWords) {
    struct {
        const char* word;
        int uprightLength;
        bool upright;
    } cases[] = {{"sin", 5, true},  {"Sin", 5, true},   {"SIN", 5, true}, {"sinh", 5, true}, {"si", 5, false},
                 {"abcd", 5, false}, {"abcd", 4, true},  {"abcd", 3, true}, {"x", 5, false},  {"x", 1, true},
                 {"ln", 5, true},    {"acosh", 9, true}, {"sinx", 5, false}, {"lim", 5, true}};
    for (auto c : cases)
        EXPECT_EQ(eqIsUprightWord(c.word, int(std::strlen(c.word)), c.uprightLength), c.upright)
            << c.word << " " << c.uprightLength;
}
