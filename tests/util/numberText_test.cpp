#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/system.h"
#include "util/numberText.h"

TEST(numberText, IntegersInAnyRadix) {
    struct Case { int32_t v; int radix; const char* text; };
    const Case cases[] = {
        {255, 16, "ff"}, {-12, 10, "-12"}, {0, 10, "0"}, {5, 2, "101"}, {35, 36, "z"},
        {INT32_MIN, 10, "-2147483648"}, {-1, 16, "ffffffff"}, {7, 1, ""}, {7, 37, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(intToString(c.v, c.radix), c.text) << c.v << " radix " << c.radix;
        EXPECT_EQ(longToString(c.v, c.radix), c.text);
    }
}

TEST(numberText, RealsInGeneralAndFixedForm) {
    EXPECT_EQ(doubleToString(0.1, 0), "0.1");
    EXPECT_EQ(doubleToString(1.0 / 3.0, 4), "0.3333");
    EXPECT_EQ(doubleToString(1e5, 0), "100000");
    EXPECT_EQ(doubleToString(1e6, 0), "1e+06");
    EXPECT_EQ(doubleToFixedString(3.14159, 8, 2), "    3.14");
    EXPECT_EQ(longDoubleToString(1.0L / 3.0L, 20), "0.33333333333333333334");
    EXPECT_EQ(longDoubleToString(2.5L, 0), "2.5");
    EXPECT_EQ(longDoubleToFixedString(-2.5L, 6, 1), "  -2.5");
    EXPECT_EQ(doubleToString(-std::numeric_limits<double>::quiet_NaN(), 0), "nan");
    EXPECT_EQ(doubleToString(-INFINITY, 0), "-inf");
    // Long results come out whole.
    EXPECT_EQ(doubleToFixedString(1.0, 600, 0).length(), 600u);
    EXPECT_EQ(doubleToFixedString(1e300, 0, 2).length(), 301u + 3u);
}

TEST(numberText, ClampKeepsTypedRealsInsideTheLimits) {
    initRealTextLimits();
    struct Case { const char* text; const char* result; long double value; };
    const long double limit = 1e309L;
    const Case cases[] = {
        {"1e400", "1e+309", limit},
        {"-1e400", "-1e+309", -limit},
        {"1e99999", "1e+309", limit},
        {"2.5", "2.5", 2.5L},
        {"1e309", "1e309", limit},  // the limit itself passes unchanged
        {"junk", "junk", 0.0L},
    };
    for (const Case& c : cases) {
        cString result;
        long double v = -1;
        clampRealText(cString(c.text), result, v);
        EXPECT_EQ(result, c.result) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(numberText, FreeMemoryComesFromThePlatform) {
    setFreeMemorySource([] { return uint64_t(262143); });
    EXPECT_EQ(freePageFileBytes(), 262143u);
    EXPECT_LT(freePageFileBytes(), lowMemoryBytes);
    setFreeMemorySource(nullptr);
}
