#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "values/numeric/mathCall.h"
#include "values/realRules.h"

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

// The remainder takes the integer division for whole operands and the library otherwise: every
// operand pair gives fmod's value to the bit (the sign of a zero too), and only a zero divisor or an
// infinite dividend reports, as the library call does.
TEST(MathCall, RemainderIsFmodToTheBit) {
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const double operands[] = {0.0, -0.0, 1, -1, 7, -7, 14, -14, 2.5, -2.5, 1e15, -1e15, 9007199254740991.0,
                               9007199254740992.0, -9007199254740993.0, 1e300, 0.1, 3e-320, inf, -inf, nan};
    for (double a : operands) {
        for (double b : operands) {
            std::feclearexcept(FE_ALL_EXCEPT);
            mathErrorCode = 0;
            const double r = mathFmod(a, b);
            const int32_t code = mathErrorCode;
            const int raised = std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
            const double want = std::fmod(a, b);
            std::feclearexcept(FE_ALL_EXCEPT);
            if (std::isnan(want)) EXPECT_TRUE(std::isnan(r)) << a << " MOD " << b;
            else EXPECT_TRUE(r == want && std::signbit(r) == std::signbit(want)) << a << " MOD " << b << ": " << r;
            const bool domain = !std::isnan(a) && !std::isnan(b) && (b == 0 || std::isinf(a));
            EXPECT_EQ(code, domain ? 4 : 0) << a << " MOD " << b;
            EXPECT_EQ(raised, 0) << a << " MOD " << b;
        }
    }
    mathErrorCode = 0;
}

// Functions that skip the status for operands that cannot raise anything still report the others,
// and leave no flag of their own behind (a NaN compared in order would raise invalid). An
// exponential past the double's range is finite in extended precision: its rounding to a double
// raises overflow, which the interpreter reads from the status as for arithmetic.
TEST(MathCall, QuietOperandsLeaveNoFlagAndOthersStillReport) {
    using cplx::fn;
    const double inf = std::numeric_limits<double>::infinity(), nan = std::nan("");
    const struct { fn f; double x; int32_t code; int flags = 0; } cases[] = {
        {fn::sqrt, 2, 0}, {fn::sqrt, 0, 0}, {fn::sqrt, -0.0, 0}, {fn::sqrt, 5e-324, 0}, {fn::sqrt, -1, 4},
        {fn::sqrt, nan, 0}, {fn::sqrt, inf, 0}, {fn::ln, 2, 0}, {fn::ln, 5e-324, 0}, {fn::ln, 0, 4},
        {fn::ln, -1, 4}, {fn::ln, nan, 0}, {fn::log10, 1000, 0}, {fn::exp, 700, 0}, {fn::exp, -700, 0},
        {fn::exp, 800, 0, FE_OVERFLOW}, {fn::exp, 1e5, 1}, {fn::exp, -800, 0}, {fn::exp, nan, 0}, {fn::sin, 1, 0}, {fn::sin, 0, 0},
        {fn::sin, 1e-310, 0}, {fn::sin, inf, 4}, {fn::sin, nan, 0}, {fn::cos, 1e300, 0}, {fn::tan, 1e-300, 0},
    };
    for (const auto& c : cases) {
        std::feclearexcept(FE_ALL_EXCEPT);
        mathErrorCode = 0;
        realRules::elementary(c.f, c.x);
        EXPECT_EQ(mathErrorCode, c.code) << int(c.f) << " of " << c.x;
        EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID), c.flags) << int(c.f) << " of " << c.x;
    }
    std::feclearexcept(FE_ALL_EXCEPT);
    mathErrorCode = 0;
}

}  // namespace
