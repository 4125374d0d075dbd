/*
 * Checks least-squares fits of a line, a polynomial and a general set of basis functions, along
 * with the conversion from Chebyshev to power coefficients. The data mostly follows a known
 * formula, so the expected coefficients can be derived by hand; elsewhere two kernels, or two
 * scalings of sigma, must agree with each other. A null sigma pointer means an unweighted fit. The
 * line fit has no status argument, whereas the others report through one.
 */
#include "values/numeric/fits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "values/numeric/matrixFixture.h"
#include "values/runErrors.h"

namespace {

TEST(Fits, LineExactAndWeighted) {
    // The points lie on y = 1 + 2x, which shows the order of the results: intercept in r[0], slope
    // in r[1].
    const double x[3] = {0, 1, 2}, y[3] = {1, 3, 5};
    double r[2];
    fitLineKernel(x, y, nullptr, 3, r);
    EXPECT_DOUBLE_EQ(r[0], 1.0);
    EXPECT_DOUBLE_EQ(r[1], 2.0);

    // Doubling every sigma leaves the weighted fit unchanged.
    const double x2[4] = {0, 1, 2, 4}, y2[4] = {1, 2.5, 5.5, 8};
    // Each weight is 1/σ², so doubling σ divides every weight by 4 and the common factor cancels.
    // A power of two also leaves the rounding alone, which is why near-exact equality can be asked
    // for.
    const double s1[4] = {0.5, 1, 2, 1}, s2[4] = {1, 2, 4, 2};
    double r1[2], r2[2];
    fitLineKernel(x2, y2, s1, 4, r1);
    fitLineKernel(x2, y2, s2, 4, r2);
    EXPECT_DOUBLE_EQ(r1[0], r2[0]);
    EXPECT_DOUBLE_EQ(r1[1], r2[1]);

    // Equal abscissae: no status, a slope that is no number.
    const double xs[2] = {1, 1}, ys[2] = {0, 2};
    fitLineKernel(xs, ys, nullptr, 2, r);
    // Accepts infinity as well as NaN. The intercept is left unchecked.
    EXPECT_FALSE(std::isfinite(r[1]));
}

TEST(Fits, PolynomialPowerAndChebyshevForms) {
    std::vector<double> x, y;
    for (int i = 0; i < 7; ++i) {
        // Seven points from -1.5 to 3 in steps of 0.75, which gives the centre 0.75 and half-width
        // 2.25 used for the Chebyshev form below.
        double t = -1.5 + 0.75 * i;
        x.push_back(t);
        y.push_back(1 + 2 * t + 3 * t * t);
    }
    double c[3];
    int32_t status = 0;
    // The first argument chooses powers of x (true) or Chebyshev terms over the data's range
    // (false). The 3 counts coefficients, so the degree is 2.
    fitChebyshevKernel(true, x.data(), y.data(), nullptr, 7, c, 3, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(c[0], 1.0, 1e-13);
    EXPECT_NEAR(c[1], 2.0, 1e-13);
    EXPECT_NEAR(c[2], 3.0, 1e-13);

    // Chebyshev form over [-1.5, 3]: t = (x - 0.75)/2.25, so y = a0 + a1·t + a2·(2t² - 1).
    fitChebyshevKernel(false, x.data(), y.data(), nullptr, 7, c, 3, &status);
    const double s = 2.25, m = 0.75;
    // y = 1 + 2(st + m) + 3(st + m)² = (1 + 2m + 3m²) + (2s + 6sm)t + 3s²t²
    const double a2 = 3 * s * s / 2;
    EXPECT_NEAR(c[2], a2, 1e-12);
    EXPECT_NEAR(c[1], 2 * s + 6 * s * m, 1e-12);
    EXPECT_NEAR(c[0], 1 + 2 * m + 3 * m * m + a2, 1e-12);

    // Degree 0: the weighted mean.
    const double sig[7] = {1, 1, 1, 1, 1, 1, 0.5};
    fitChebyshevKernel(true, x.data(), y.data(), sig, 7, c, 1, &status);
    double sw = 0, swy = 0;
    for (int i = 0; i < 7; ++i) {
        sw += 1 / (sig[i] * sig[i]);
        swy += y[i] / (sig[i] * sig[i]);
    }
    EXPECT_NEAR(c[0], swy / sw, 1e-13);
}

TEST(Fits, BasisReproducesLine) {
    const double x[5] = {0, 1, 2, 3, 5}, y[5] = {0.5, 2.1, 3.9, 6.2, 9.8};
    const double sig[5] = {1, 0.5, 2, 1, 0.25};
    // The cast gives both list elements the type const double*, without which the loop could not
    // deduce a single type from the braces.
    for (const double* sg : {static_cast<const double*>(nullptr), sig}) {
        // One row per point, one column per basis function. With columns 1 and x the general fit
        // solves the same problem as the line fit. The matrix is built anew on each pass, so
        // nothing left in it by one fit can reach the next.
        testMatrix design(5, 2);
        for (int i = 0; i < 5; ++i) {
            design[i][0] = 1;
            design[i][1] = x[i];
        }
        double line[2], basis[2];
        int32_t status = 0;
        fitLineKernel(x, y, sg, 5, line);
        fitBasisKernel(design.rowsPtr(), 2, y, sg, 5, basis, &status);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(basis[0], line[0], 1e-13);
        EXPECT_NEAR(basis[1], line[1], 1e-13);
    }
}

TEST(Fits, DoublingSigmaChangesNothing) {
    const double x[6] = {-1, 0, 0.5, 1, 2, 3}, y[6] = {2.1, 0.9, 1.2, 2.2, 5.1, 10.3};
    const double s1[6] = {0.1, 0.2, 0.1, 0.3, 0.2, 0.5}, s2[6] = {0.2, 0.4, 0.2, 0.6, 0.4, 1.0};
    for (bool power : {false, true}) {
        double c1[3], c2[3];
        int32_t status = 0;
        fitChebyshevKernel(power, x, y, s1, 6, c1, 3, &status);
        fitChebyshevKernel(power, x, y, s2, 6, c2, 3, &status);
        EXPECT_EQ(status, 0);
        for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(c1[k], c2[k]) << power << k;
    }
    testMatrix d1(6, 2), d2(6, 2);
    for (int i = 0; i < 6; ++i) {
        d1[i][0] = d2[i][0] = 1;
        d1[i][1] = d2[i][1] = std::exp(x[i]);
    }
    double b1[2], b2[2];
    int32_t status = 0;
    fitBasisKernel(d1.rowsPtr(), 2, y, s1, 6, b1, &status);
    fitBasisKernel(d2.rowsPtr(), 2, y, s2, 6, b2, &status);
    EXPECT_EQ(status, 0);
    EXPECT_DOUBLE_EQ(b1[0], b2[0]);
    EXPECT_DOUBLE_EQ(b1[1], b2[1]);
}

TEST(Fits, DependentBasisReportsSingular) {
    // The second column is twice the first, so the rank is 1 and infinitely many coefficient pairs
    // fit y exactly. The shortest is (1, 2)/5.
    testMatrix design{{1, 2}, {2, 4}, {3, 6}};
    const double y[3] = {1, 2, 3};
    double c[2] = {9, 9};
    int32_t status = 0;
    fitBasisKernel(design.rowsPtr(), 2, y, nullptr, 3, c, &status);
    EXPECT_EQ(status, errSingular);
    // Coefficients are still written: the minimum-norm solution of c0 + 2c1 = 1.
    EXPECT_NEAR(c[0], 0.2, 1e-14);
    EXPECT_NEAR(c[1], 0.4, 1e-14);
}

TEST(Fits, ChebyshevToPowerSmallOrders) {
    // T0 + T1 + T2 in t = x (scale 1, centre 0) is 1 + t + 2t² - 1 = t + 2t²
    double c[3] = {1, 1, 1};
    int32_t status = 0;
    // The last two arguments are scale and centre in t = scale · (x − centre). Scale here
    // multiplies, so it is the reciprocal of a half-width such as the 2.25 above.
    chebyshevToPower(c, 3, &status, 1.0, 0.0);
    EXPECT_DOUBLE_EQ(c[0], 0.0);
    EXPECT_DOUBLE_EQ(c[1], 1.0);
    EXPECT_DOUBLE_EQ(c[2], 2.0);
    double one[1] = {4};
    chebyshevToPower(one, 1, &status, 3.0, 2.0);
    EXPECT_EQ(one[0], 4.0);
    // 5 + 2t with t = 2x - 2: 1 + 4x
    double two[2] = {5, 2};
    // Scale 2 and centre 1 tell the order of the steps apart: 2(x − 1) gives 1 + 4x, while 2x − 1
    // would give 3 + 4x.
    chebyshevToPower(two, 2, &status, 2.0, 1.0);
    EXPECT_DOUBLE_EQ(two[0], 1.0);
    EXPECT_DOUBLE_EQ(two[1], 4.0);
    EXPECT_EQ(status, 0);
}

}  // namespace
