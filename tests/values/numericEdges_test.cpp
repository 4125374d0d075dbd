// Special and elementary functions at the edges of the double range and of their reflections,
// against values worked out to 40 digits by an independent arbitrary-precision system.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "values/complexRules.h"
#include "values/numeric/gammaErfBessel.h"
#include "values/realRules.h"

namespace {

constexpr double inf = std::numeric_limits<double>::infinity();

::testing::AssertionResult relClose(double got, double want, double tol) {
    // The equality test comes first because equal infinities have a NaN difference, which would
    // fail the comparison. A wanted value of 0 leaves no tolerance, so only an exact zero passes.
    if (got == want || std::fabs(got - want) <= tol * std::fabs(want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << ", want " << want;
}

// Passes a single value through an array kernel by calling it with a length of 1.
double one(void (*kernel)(const double*, double*, uint32_t), double x) {
    double r = 0;
    kernel(&x, &r, 1);
    return r;
}

TEST(NumericEdges, GammaBelowOneAndNearTheEndsOfTheRange) {
    // Near zero the gamma function behaves like 1/x, so 1e-300 gives 1e300. At -170.2 the result
    // is close to the smallest normal double, and -0.5 gives -2√π.
    const struct { double x, want; } gammas[] = {
        {1e-10, 9999999999.4227843},       {1e-300, 1e300},
        {-170.2, -2.6348340538194043e-307}, {-8.5, -2.633521515996347e-5},
        {-5.8, 0.010762648509441302},       {-7.3, 0.0004183878730135477},
        {0.3, 2.9915689876875906},          {-0.5, -3.5449077018110321},
    };
    // Lanczos near the top of the range keeps about 13 digits.
    for (const auto& c : gammas)
        EXPECT_TRUE(relClose(one(gammaArray, c.x), c.want, std::fabs(c.x) > 100 ? 1e-12 : 1e-13)) << "GAMMA(" << c.x << ")";
    const struct { double x, want; } logs[] = {
        {1e-300, 690.77552789821371}, {1e-10, 23.025850929882735},
        {0.3, 1.0957979948180755},    {-3.7, -1.3797399049658246},
    };
    for (const auto& c : logs) EXPECT_TRUE(relClose(one(gammaLnArray, c.x), c.want, 1e-14)) << "GAMMALN(" << c.x << ")";
}

TEST(NumericEdges, FactorialOfANegativeNonIntegerIsGammaOfTheNext) {
    // The argument is replaced by its factorial in place, so x keeps the original for the
    // comparison: -9.5 must give the gamma of -8.5.
    for (double x : {-9.5, -6.8, -8.3, -1.5, -0.5, -170.2, 2.5}) {
        double f = x;
        int32_t status = 0;
        realRules::factorial(f, &status);
        EXPECT_EQ(status, 0);
        EXPECT_TRUE(relClose(f, one(gammaArray, x + 1), 1e-14)) << x << "!";
    }
    double f = -9.5;
    // The status pointer may be null when the caller does not want the status.
    realRules::factorial(f, nullptr);
    EXPECT_TRUE(relClose(f, -2.633521515996347e-5, 1e-13));
}

TEST(NumericEdges, ErrorFunctionAndBesselYAtTheEnds) {
    // For tiny x the error function is 2x/√π to full precision; the next term, in x³, would
    // underflow here.
    EXPECT_TRUE(relClose(one(erfArray, 1e-200), 1.1283791670955126e-200, 1e-15));
    EXPECT_TRUE(relClose(one(erfArray, -1e-8), -1.1283791670955125e-8, 1e-15));
    double x = 4, y = 0;
    // Order 500 at 4 is far beyond the double range, so the overflow must come out as an infinity
    // that keeps its sign.
    besselYnArray(500, &x, &y, 1);
    EXPECT_EQ(y, -inf);  // true value about -2.4e980
}

TEST(NumericEdges, ComplexInverseHyperbolicFunctionsOfLargeAndTinyArguments) {
    using cplx::fn;
    // Squaring 1e200 or 1e300 overflows, so these cases fail if a formula squares its argument
    // directly. For large z, atanh is close to 1/z plus or minus iπ/2: with z = 1e300·(1 + i) the
    // real part is 5e-301, and the imaginary part takes the sign of z's. For tiny z, coth is close
    // to 1/z, which gives 5e199·(1 - i).
    const struct {
        fn f;
        double re, im, wantRe, wantIm;
    } cases[] = {
        {fn::asinh, 1e8, -1e8, 19.460401514792283, -0.78539816339744830},
        {fn::acosh, 5.29e32, -8.6e29, 76.041689723702558, -0.0016257074524791049},
        {fn::atanh, 1e300, 1e300, 5e-301, 1.5707963267948966},
        {fn::atanh, -3e200, -1e10, -3.3333333333333333e-201, -1.5707963267948966},
        {fn::atanh, 1e10, 1e-5, 1e-10, 1.5707963267948966},
        {fn::coth, 1e-200, 1e-200, 5e199, -5e199},
        {fn::asinh, -1e200, 3e199, -461.25325462748961, 0.29145679447786709},
        // The formula's own branch for a negative real part: the negated principal value.
        {fn::acosh, -1e200, 3e199, -461.25325462748961, -2.8501358591119261},
        // Moderate arguments keep the formula's values.
        {fn::asinh, 0.5, 2, 1.3618009008578458, 1.2930420702371827},
        {fn::acosh, 2, 1, 1.4693517443681852, 0.50735630321714453},
        {fn::atanh, 0.5, 2, 0.096415620202996167, 1.1265564408348223},
    };
    for (const auto& c : cases) {
        // Names the function's number and the argument in any failure below.
        SCOPED_TRACE(testing::Message() << int(c.f) << " of " << c.re << " + " << c.im << "i");
        cplx::num r = cplx::elementary(c.f, {c.re, c.im}, false, false);
        // The parts are compared separately, because an error in a real part of 5e-301 would
        // vanish beside an imaginary part of π/2.
        EXPECT_TRUE(relClose(r.re, c.wantRe, 1e-12));
        EXPECT_TRUE(relClose(r.im, c.wantIm, 1e-12));
    }
}

}  // namespace
