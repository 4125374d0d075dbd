/*
 * Compares gamma, log-gamma, error function and Bessel kernels with tabulated values, then checks
 * what tables cannot show well: poles, overflow, symmetries and use in place. The kernels work on
 * whole arrays, with real and imaginary parts held apart for complex arguments. Two helpers decide
 * closeness, one purely relative and one that turns absolute for small values; exact comparison is
 * kept for infinities, signs and copied results. Domain errors show as special values, and in one
 * case as a code in a global that must be cleared beforehand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "values/numeric/mathCall.h"
#include "values/numeric/gammaErfBessel.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

// Relative closeness, absolute near zero.
::testing::AssertionResult close(double got, double want, double tol) {
    // The scale never falls below 1: an expected 0.06 is held to tol itself, an expected 709 to
    // 709 · tol. A NaN makes the comparison false and so fails, as does inf against inf, which is
    // why infinities go through EXPECT_EQ.
    double scale = std::max(1.0, std::fabs(want));
    if (std::fabs(got - want) <= tol * scale) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

::testing::AssertionResult relClose(double got, double want, double tol) {
    // With an expected value of 0 only an exact 0 passes, so this form is for results that stay
    // away from zero.
    if (std::fabs(got - want) <= tol * std::fabs(want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

TEST(SpecialFunctions, GammaAndLogGamma) {
    // The negative arguments are chosen where Γ is positive, so that its logarithm is real. 171.5
    // is near the top of the range: Γ there is 9.5e307, and a double ends near 1.8e308.
    const struct { double x, gamma, lnGamma; } cases[] = {
        {0.5, 1.772453850905516, 0.57236494292470009},    {1, 1.0, 0.0},
        {5, 24.0, 3.1780538303479456},                   {2.5, 1.329340388179137, 0.28468287047291916},
        {-1.5, 2.3632718012073547, 0.86004701537648101}, {0.1, 9.5135076986687313, 2.2527126517342059},
        {10.3, 716430.68906237641, 13.482036786138359},  {171.5, 9.4833675668247993e+307, 709.14316303092824},
        {-3.7, 0.25164399590242268, -1.3797399049658245}, {0.001, 999.42377248459545, 6.9071788853838537},
    };
    std::vector<double> x, g(std::size(cases)), lg(std::size(cases));
    for (const auto& c : cases) x.push_back(c.x);
    gammaArray(x.data(), g.data(), static_cast<uint32_t>(x.size()));
    gammaLnArray(x.data(), lg.data(), static_cast<uint32_t>(x.size()));
    for (size_t i = 0; i < x.size(); ++i) {
        // The reflection near a pole and the exponential of a large argument cost digits.
        double tol = x[i] > 100 || std::fabs(x[i]) < 0.01 ? 1e-13 : 1e-14;
        // Γ covers over 300 decades here and needs a relative test. ln Γ is 0 at x = 1, where a
        // relative test would demand exactness.
        EXPECT_TRUE(relClose(g[i], cases[i].gamma, tol)) << "gamma " << x[i];
        EXPECT_TRUE(close(lg[i], cases[i].lnGamma, 1e-14)) << "lnGamma " << x[i];
    }
    // Within the Lanczos sum's own accuracy.
    EXPECT_TRUE(relClose(gammaReal(1), 1.0, 1e-14));
    EXPECT_TRUE(relClose(gammaReal(5), 24.0, 1e-14));
    EXPECT_DOUBLE_EQ(gammaReal(0.5), std::sqrt(M_PI));
    EXPECT_DOUBLE_EQ(gammaLnReal(0.5), std::log(std::sqrt(M_PI)));
}

TEST(SpecialFunctions, GammaPolesAndNegativeValues) {
    for (double pole : {0.0, -1.0, -2.0, -50.0}) {
        // Both functions give plus infinity at a pole, although Γ has opposite signs on its two
        // sides.
        EXPECT_EQ(gammaReal(pole), inf) << pole;
        EXPECT_EQ(gammaLnReal(pole), inf) << pole;
    }
    // Γ(-0.5) = Γ(0.5)/(-0.5) = -2√π.
    EXPECT_TRUE(relClose(gammaReal(-0.5), -3.5449077018110321, 1e-14));
    // ln Γ is the logarithm of Γ itself: NaN where Γ is negative.
    mathErrorCode = 0;
    // Taking the logarithm of that negative value also sets mathErrorCode, so it is cleared first
    // to prove that the 4 comes from this call.
    EXPECT_TRUE(std::isnan(gammaLnReal(-0.5)));
    EXPECT_EQ(mathErrorCode, 4);
    mathErrorCode = 0;
    // Γ(200) is beyond the range of a double and comes back as infinity.
    EXPECT_EQ(gammaReal(200), inf);
    // Large arguments keep a finite logarithm.
    EXPECT_TRUE(relClose(gammaLnReal(1e300), 1e300 * (std::log(1e300) - 1), 1e-12));
}

TEST(SpecialFunctions, ComplexGamma) {
    // The last row has no imaginary part, so the complex kernels must give the real results there:
    // Γ(3) = 2 and ln 2.
    const struct { double re, im, gRe, gIm, lnRe, lnIm; } cases[] = {
        {1.5, 2, 0.16591510893899095, 0.14946347326641949, -1.4991963725850955, 0.73328068169099788},
        {0.25, -1, 0.099149758763453354, 0.51661774379288529, -0.64236630365897418, 1.3811810329667325},
        {-1.5, 0.5, 0.93791666278788505, 0.34920566814780487, 0.00081546715251823464, -5.9267657915075467},
        {3, 0, 2.0, 0.0, 0.69314718055994531, 0.0},
    };
    double re[4], im[4], gRe[4], gIm[4], lRe[4], lIm[4];
    for (int i = 0; i < 4; ++i) re[i] = cases[i].re, im[i] = cases[i].im;
    complexGammaArray(re, im, gRe, gIm, 4);
    complexGammaLnArray(re, im, lRe, lIm, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_TRUE(close(gRe[i], cases[i].gRe, 1e-13)) << i;
        EXPECT_TRUE(close(gIm[i], cases[i].gIm, 1e-13)) << i;
        EXPECT_TRUE(close(lRe[i], cases[i].lnRe, 1e-13)) << i;
        // The imaginary part is a logarithm's: equal up to whole turns.
        double turns = (lIm[i] - cases[i].lnIm) / (2 * M_PI);
        // For the third row 0.3564 would pass as well as the tabulated -5.9268, since they differ
        // by 2π, one whole turn.
        EXPECT_NEAR(turns, std::round(turns), 1e-13) << i;
    }
    // In place: destination over the source.
    complexGammaArray(re, im, re, im, 4);
    // Both parts of an element must be read before either is written. If re[1] were stored first,
    // im[1] would be worked out from the result instead of the argument.
    EXPECT_EQ(re[0], gRe[0]);
    EXPECT_EQ(im[1], gIm[1]);
}

TEST(SpecialFunctions, ErrorFunction) {
    const struct { double x, erf, tol; } cases[] = {
        {0, 0, 0},                        {0.1, 0.1124629160182849, 1e-15},
        {0.5, 0.52049987781304654, 1e-15}, {1, 0.84270079294971487, 1e-15},
        {1.99, 0.995111413199617, 1e-14}, {2, 0.995322265018953, 1e-15},
        {-2, -0.995322265018953, 1e-15},  {3, 0.99997790950300141, 1e-15},
        {-4, -0.9999999845827421, 1e-15}, {5.9, 0.99999999999999993, 1e-15},
        {6, 1, 0},                        {-7, -1, 0},
    };
    // A tolerance of 0 turns EXPECT_NEAR into equality: erf must be exactly 0 at 0 and exactly ±1
    // at 6 and -7.
    for (const auto& c : cases) EXPECT_NEAR(erfReal(c.x), c.erf, c.tol) << c.x;
    double x[3] = {0.5, 6, -6};
    erfArray(x, x, 3);
    EXPECT_EQ(x[1], 1.0);
    EXPECT_EQ(x[2], -1.0);
}

TEST(SpecialFunctions, BesselJ) {
    // The orders lie on both sides of |x|. Where n is well above it, as in J20(5), the values are
    // tiny and recurrence upwards in n would lose their digits.
    const struct { int32_t n; double x, j; } cases[] = {
        {0, 0.5, 0.9384698072408129},    {0, 3.0, -0.26005195490193344},   {0, 7.9, 0.19436184484127824},
        {0, 8.0, 0.17165080713755391},   {0, 20.0, 0.16702466434058315},   {0, -100.5, 0.054436573814413591},
        {1, 2.0, 0.57672480775687339},   {1, -7.5, -0.13524842757970551},  {1, 12.0, -0.22344710449062761},
        {2, 1.0, 0.11490348493190048},   {2, -2.0, 0.35283402861563772},   {3, -2.0, -0.12894324947440205},
        {5, 10.0, -0.23406152818679364}, {5, 30.0, -0.14324029551207708},  {10, 1.0, 2.6306151236874532e-10},
        {20, 5.0, 2.7703300521289417e-11}, {3, 0.1, 2.0820315754756265e-5}, {50, 60.0, -0.13798273148535212},
    };
    for (const auto& c : cases) {
        double r;
        besselJnArray(c.n, &c.x, &r, 1);
        // An absolute 1e-14 would say little about J20(5) = 2.77e-11, allowing an error of about
        // 0.04 %. Values below 1e-3 are therefore held to a relative 1e-12.
        double tol = std::fabs(c.j) < 1e-3 ? 1e-12 * std::fabs(c.j) : 1e-14;
        EXPECT_NEAR(r, c.j, tol) << "J" << c.n << "(" << c.x << ")";
    }
    // Values at 0 and the symmetries, several elements per call.
    double x[4] = {0, 1, -1, 2};
    double j0[4], j1[4], j2[4], j3[4];
    besselJnArray(0, x, j0, 4);
    besselJnArray(1, x, j1, 4);
    besselJnArray(2, x, j2, 4);
    besselJnArray(3, x, j3, 4);
    // J0(0) is 1 and the higher orders vanish at 0. Changing the sign of x changes the sign of odd
    // orders only, and it must do so exactly. The zero shares a call with ordinary arguments, so
    // its special handling must not disturb its neighbours.
    EXPECT_EQ(j0[0], 1.0);
    EXPECT_EQ(j1[0], 0.0);
    EXPECT_EQ(j2[0], 0.0);
    EXPECT_EQ(j1[2], -j1[1]);
    EXPECT_EQ(j2[2], j2[1]);
    EXPECT_EQ(j3[2], -j3[1]);
}

TEST(SpecialFunctions, BesselY) {
    const struct { int32_t n; double x, y; } cases[] = {
        {0, 1.0, 0.0882569642156770},   {0, 0.01, -3.0054556370836459}, {0, 5.0, -0.30851762524903378},
        {0, 8.0, 0.22352148938756622},  {0, 30.0, -0.11729573168666403}, {1, 1.0, -0.78121282130028872},
        {1, 0.5, -1.4714723926702431},  {1, 7.9, -0.18172107728057313}, {1, 9.0, 0.10431457519671589},
        {2, 3.0, -0.16040039348492373}, {5, 10.0, 0.1354030476893623},  {3, 0.5, -42.059494304723883},
    };
    for (const auto& c : cases) {
        double r;
        besselYnArray(c.n, &c.x, &r, 1);
        EXPECT_TRUE(close(r, c.y, 1e-14)) << "Y" << c.n << "(" << c.x << ")";
    }
    // Y tends to minus infinity as x falls to 0, and the kernels return that same value for
    // negative arguments, even one as small as -1e-300.
    double x[3] = {0, -1, -1e-300};
    double y0[3], y2[3];
    besselYnArray(0, x, y0, 3);
    besselYnArray(2, x, y2, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(y0[i], -inf);
        EXPECT_EQ(y2[i], -inf);
    }
}

TEST(SpecialFunctions, ReservedKernelsLeaveTheDestination) {
    // 7 and 8 are markers that differ from the inputs, so a kernel that copied its source or
    // stored zeros would be noticed.
    double x[2] = {1, 2}, d[2] = {7, 8};
    reservedSpecialKernelA(x, d, 2);
    reservedSpecialKernelB(x, d, 2);
    EXPECT_EQ(d[0], 7);
    EXPECT_EQ(d[1], 8);
}

}  // namespace
