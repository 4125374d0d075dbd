#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "values/numeric/mathCall.h"

namespace {

TEST(MathCall, ClassifiesLibraryFailures) {
    const double inf = std::numeric_limits<double>::infinity();
    const struct { const char* what; double (*call)(); int32_t code; double result; } cases[] = {
        {"exp overflow", [] { return mathExp(1000); }, 1, inf},
        {"exp underflow", [] { return mathExp(-1000); }, 0, 0},
        {"exp subnormal", [] { return mathExp(-740); }, 0, 0},
        {"log pole", [] { return mathLog(0); }, 4, -inf},
        {"log domain", [] { return mathLog(-1); }, 4, std::nan("")},
        {"sqrt domain", [] { return mathSqrt(-4); }, 4, std::nan("")},
        {"pow pole", [] { return mathPow(0, -1); }, 4, inf},
        {"cosh overflow", [] { return mathCosh(1000); }, 1, inf},
        {"plain", [] { return mathSin(0.5); }, 0, std::sin(0.5)},
        {"NaN passes quietly", [] { return mathExp(std::nan("")); }, 0, std::nan("")},
    };
    for (const auto& c : cases) {
        mathErrorCode = 0;
        std::feclearexcept(FE_ALL_EXCEPT);
        double r = c.call();
        EXPECT_EQ(mathErrorCode, c.code) << c.what;
        if (std::isnan(c.result)) EXPECT_TRUE(std::isnan(r)) << c.what;
        else EXPECT_EQ(r, c.result) << c.what;
        // The call's own flags are gone: only the code reports it.
        EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_UNDERFLOW | FE_DIVBYZERO | FE_INVALID), 0) << c.what;
    }
}

TEST(MathCall, KeepsFlagsRaisedBeforeTheCall) {
    std::feclearexcept(FE_ALL_EXCEPT);
    std::feraiseexcept(FE_DIVBYZERO);
    mathErrorCode = 0;
    mathLog(-1);
    EXPECT_EQ(mathErrorCode, 4);
    EXPECT_TRUE(std::fetestexcept(FE_DIVBYZERO));
    EXPECT_FALSE(std::fetestexcept(FE_INVALID));
    std::feclearexcept(FE_ALL_EXCEPT);
    mathErrorCode = 0;
}

}  // namespace
