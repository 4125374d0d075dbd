/*
 * Checks the singular value decomposition and its least-squares solver on small matrices. The
 * solver tests compare the solution and status with answers found by hand. The decomposition tests
 * multiply the factors back together, test their columns for orthonormality, and feed in a NaN to
 * see the status it ends with.
 */
#include "values/numeric/svd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "values/numeric/matrixFixture.h"
#include "values/runErrors.h"

namespace {

TEST(Svd, Hypotenuse) {
    EXPECT_EQ(hypotenuse(3, 4), 5.0);
    EXPECT_EQ(hypotenuse(0, -2), 2.0);
    EXPECT_EQ(hypotenuse(-7, 0), 7.0);
    EXPECT_DOUBLE_EQ(hypotenuse(3e300, 4e300), 5e300);      // no overflow
    EXPECT_DOUBLE_EQ(hypotenuse(3e-300, 4e-300), 5e-300);   // no underflow
}

TEST(Svd, LeastSquaresOverdetermined) {
    testMatrix a{{1, 1}, {1, 2}, {1, 3}};
    const double b[3] = {1, 2, 2};
    double x[2] = {0, 0};
    int32_t status = 0;
    // Fitting p + q·t to (1, 1), (2, 2), (3, 2) gives 3p + 6q = 5 and 6p + 14q = 11, so p = 2/3
    // and q = 1/2.
    svdSolveCopy(a.crows(), b, x, 3, 2, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(x[0], 2.0 / 3.0, 1e-14);
    EXPECT_NEAR(x[1], 0.5, 1e-14);
    // The copy leaves the caller's matrix alone.
    EXPECT_EQ(a[2][1], 3.0);
}

TEST(Svd, RankDeficientGivesMinimumNormAndStatus) {
    // x + y = 2 twice: minimum-norm solution (1, 1).
    testMatrix a{{1, 1}, {1, 1}};
    const double b[2] = {2, 2};
    double x[2] = {0, 0};
    int32_t status = 0;
    svdSolve(a.rowsPtr(), b, x, 2, 2, &status);
    EXPECT_EQ(status, errSingular);
    EXPECT_NEAR(x[0], 1.0, 1e-14);
    EXPECT_NEAR(x[1], 1.0, 1e-14);

    // Fewer equations than unknowns: a rank deficit is expected and not reported.
    testMatrix u{{1, 2}};
    const double c[1] = {5};
    status = 0;
    // The shortest solution of x + 2y = 5 is a multiple t of the row (1, 2): 5t = 5, so t = 1.
    svdSolve(u.rowsPtr(), c, x, 1, 2, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(x[0], 1.0, 1e-14);
    EXPECT_NEAR(x[1], 2.0, 1e-14);
}

// U·diag(w)·Vᵀ rebuilds A, U and V have orthonormal columns and every w is 0 or positive.
void checkDecomposition(const testMatrix& a) {
    const uint32_t m = a.rows, n = a.cols;
    testMatrix u = a;
    // The decomposition overwrites its input with U, so u's row pointers must lead into u's own
    // data; a is still needed for the comparison.
    for (uint32_t i = 0; i < m; ++i) u.table[i] = u.data.data() + size_t(i) * n;
    testMatrix v(n, n);
    // Starting at -1 makes a value that was never written fail the sign check below.
    std::vector<double> w(n, -1.0);
    int32_t status = 0;
    svdDecompose(u.rowsPtr(), m, n, w.data(), v.rowsPtr(), &status);
    ASSERT_EQ(status, 0);
    double norm = 0;
    // The largest element scales the rebuild tolerance. For the all-zero matrix it is 0, so the
    // product must then be exactly zero.
    for (double x : a.data) norm = std::max(norm, std::fabs(x));
    for (double x : w) EXPECT_GE(x, 0.0);
    for (uint32_t i = 0; i < m; ++i)
        for (uint32_t j = 0; j < n; ++j) {
            double s = 0;
            for (uint32_t k = 0; k < n; ++k) s += u[i][k] * w[k] * v[j][k];
            EXPECT_NEAR(s, a[i][j], 1e-13 * norm) << i << "," << j;
        }
    for (uint32_t p = 0; p < n; ++p)
        for (uint32_t q = 0; q < n; ++q) {
            double vv = 0;
            for (uint32_t k = 0; k < n; ++k) vv += v[k][p] * v[k][q];
            EXPECT_NEAR(vv, p == q ? 1.0 : 0.0, 1e-13);
            // With m < n the n columns of U have only m entries and cannot all be orthonormal.
            // Columns with a zero w add nothing to the product, so they are left out too.
            if (m >= n && w[p] != 0 && w[q] != 0) {
                double uu = 0;
                for (uint32_t k = 0; k < m; ++k) uu += u[k][p] * u[k][q];
                EXPECT_NEAR(uu, p == q ? 1.0 : 0.0, 1e-13);
            }
        }
}

TEST(Svd, DecompositionShapes) {
    checkDecomposition(pseudoRandomMatrix(12, 5));
    checkDecomposition(testMatrix{{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {10, 11, 12}, {1, 0, 1}});
    checkDecomposition(testMatrix{{1, 2, 3, 4}, {2, 4, 6, 8}});       // wide and of rank 1
    checkDecomposition(testMatrix{{0, 0}, {0, 0}});                   // all zero
    checkDecomposition(testMatrix{{-3}});
}

TEST(Svd, NotANumberStopsWithNotConverging) {
    testMatrix a{{1, std::numeric_limits<double>::quiet_NaN()}, {0, 1}};
    testMatrix v(2, 2);
    double w[2];
    int32_t status = 0;
    svdDecompose(a.rowsPtr(), 2, 2, w, v.rowsPtr(), &status);
    EXPECT_EQ(status, errNotConverging);
}

}  // namespace
