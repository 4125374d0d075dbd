/*
 * Provokes overflow, division by zero, an invalid operation and underflow in turn, and checks the
 * code each one yields.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

#include "platform/fpStatus.h"

namespace {
// Volatile operands make the arithmetic run at run time, so the flags are really raised.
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
