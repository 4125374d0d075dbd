#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "platform/fpStatus.h"

namespace {
volatile double zero = 0.0;
volatile double big = DBL_MAX;
}  // namespace

TEST(FpStatus, FlagsMapToCodesInOrderAndAreCleared) {
    clearFpuStatus();
    volatile double r = big * 2.0;   // overflow (and inexact)
    (void)r;
    EXPECT_EQ(checkFpuStatus(), 1);
    EXPECT_EQ(checkFpuStatus(), 0);
    r = 1.0 / zero;
    EXPECT_EQ(checkFpuStatus(), 2);
    r = zero / zero;
    EXPECT_EQ(checkFpuStatus(), 4);
    r = DBL_MIN / 1e10;   // underflow alone reports nothing
    EXPECT_EQ(checkFpuStatus(), 0);
}

TEST(FpStatus, LibraryFailuresBecomeMathErrorCodes) {
    struct Case { double (*f)(double); double x; int code; bool zeroResult; };
    const Case cases[] = {
        {[](double x) { return std::exp(x); }, 1000.0, 1, false},    // overflow
        {[](double x) { return std::exp(x); }, -1000.0, 0, true},    // underflow gives 0
        {[](double x) { return std::log(x); }, -1.0, 4, false},      // domain
        {[](double x) { return std::log(x); }, 0.0, 4, false},       // singularity: 4, not 2
        {[](double x) { return std::sqrt(x); }, 4.0, 0, false},
    };
    for (const Case& c : cases) {
        mathErrorCode = 0;
        clearFpuStatus();
        double r = mathCall(c.f, c.x);
        EXPECT_EQ(mathErrorCode, c.code) << c.x;
        if (c.zeroResult) EXPECT_EQ(r, 0.0);
        // The flags the call raised are not left for the arithmetic's own check.
        EXPECT_EQ(checkFpuStatus(), 0) << c.x;
    }
    // Flags raised before the call are kept.
    clearFpuStatus();
    volatile double r = 1.0 / zero;
    (void)r;
    mathCall([](double x) { return std::sqrt(x); }, 2.0);
    EXPECT_EQ(checkFpuStatus(), 2);
}
