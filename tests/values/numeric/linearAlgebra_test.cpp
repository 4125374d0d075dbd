/*
 * Checks determinants, solves and inverses of dense real and complex systems, and the LU
 * factorisation beneath them. Small cases are compared with values worked out by hand, and larger
 * ones by multiplying back or against a plain reference factorisation. Solves replace the right
 * side with the solution, so tests that need the original values keep or rebuild them. Errors come
 * back through a status argument, and several tests also fix what the outputs hold after an error.
 */
#include "values/numeric/linearAlgebra.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/heap.h"
#include "values/numeric/matrixFixture.h"
#include "values/runErrors.h"
#include "support/allocationSweep.h"

namespace {

// The expected status belongs to the method used for the order as much as to the matrix: a
// singular 3x3 expects 0, a singular 4x4 errSingular.
struct detCase {
    const char* name;
    testMatrix a;
    double det;
    int32_t status;
};

TEST(LinearAlgebra, DeterminantClosedFormsAndLu) {
    const detCase cases[] = {
        {"1x1", {{5}}, 5.0, 0},
        {"2x2", {{3, 1}, {4, 2}}, 2.0, 0},
        {"3x3 general", {{2, 0, 1}, {1, 3, 2}, {1, 1, 2}}, 6.0, 0},
        // Closed forms report nothing, even for a singular matrix.
        {"3x3 two equal rows", {{1, 2, 3}, {1, 2, 3}, {4, 5, 7}}, 0.0, 0},
        {"4x4 through LU", {{2, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 0, 4}, {0, 0, 5, 0}}, -120.0, 0},
        {"4x4 two equal rows", {{1, 2, 3, 4}, {1, 2, 3, 4}, {0, 1, 0, 2}, {5, 0, 1, 1}}, 0.0, errSingular},
    };
    for (const auto& c : cases) {
        // A starting value that is no case's answer, so a zero determinant must really have been
        // written.
        double det = 99.0;
        int32_t status = 0;
        determinantReal(c.a.crows(), &det, c.a.rows, &status);
        EXPECT_DOUBLE_EQ(det, c.det) << c.name;
        EXPECT_EQ(status, c.status) << c.name;
    }
    // Order 0 reports errSingular and leaves the output alone, unlike the singular 4x4, which
    // stores 0.
    double det = 7.0;
    int32_t status = 0;
    determinantReal(nullptr, &det, 0, &status);
    EXPECT_EQ(status, errSingular);
    EXPECT_EQ(det, 7.0);
}

TEST(LinearAlgebra, SolveSingularKeepsRightSide) {
    const testMatrix cases[] = {
        {{1, 2}, {2, 4}},
        {{1, 0}, {0, 1e-17}},  // pivots too far apart for double precision
        {{0, 0}, {1, 1}},      // a zero row
    };
    for (const auto& a : cases) {
        // For the first matrix {3, 6} is even consistent, with infinitely many solutions. It is
        // still refused, and b must come back unchanged.
        double b[2] = {3, 6};
        int32_t status = 0;
        linSolveReal(a.crows(), b, 2, &status);
        EXPECT_EQ(status, errSingular);
        EXPECT_EQ(b[0], 3.0);
        EXPECT_EQ(b[1], 6.0);
    }
}

TEST(LinearAlgebra, SolveAndInvertLargeSystem) {
    // Large enough to cross panel and pass boundaries of the blocked code.
    const uint32_t n = 70;
    testMatrix a = pseudoRandomMatrix(n, 7);
    std::vector<double> x(n), b(n);
    for (uint32_t i = 0; i < n; ++i) x[i] = std::sin(double(i)) + 0.25 * i;
    // Builds b = A·x from a known x, so the solve can be compared with x directly.
    for (uint32_t i = 0; i < n; ++i) {
        double s = 0;
        for (uint32_t j = 0; j < n; ++j) s += a[i][j] * x[j];
        b[i] = s;
    }
    int32_t status = 0;
    linSolveReal(a.crows(), b.data(), n, &status);
    ASSERT_EQ(status, 0);
    for (uint32_t i = 0; i < n; ++i) EXPECT_NEAR(b[i], x[i], 1e-12 * (1 + std::fabs(x[i])));

    testMatrix inv(n, n);
    invertReal(a.crows(), inv.rowsPtr(), n, &status);
    ASSERT_EQ(status, 0);
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = 0; j < n; ++j) {
            double s = 0;
            for (uint32_t k = 0; k < n; ++k) s += a[i][k] * inv[k][j];
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-12);
        }

    // Columns solved together share loops but keep each column's own order of operations:
    // every column equals the one-at-a-time solve bit for bit.
    for (uint32_t j : {0u, 5u, 17u, 40u, n - 1}) {
        std::vector<double> e(n, 0.0);
        e[j] = 1.0;
        linSolveReal(a.crows(), e.data(), n, &status);
        for (uint32_t i = 0; i < n; ++i) ASSERT_EQ(e[i], inv[i][j]) << i << "," << j;
    }

    // In place: the result may be the matrix itself.
    testMatrix same = a;
    // Copying a testMatrix copies its row pointers, which still point into a. Without this step
    // the inversion would overwrite a and leave same.data as it was.
    for (uint32_t i = 0; i < n; ++i) same.table[i] = same.data.data() + size_t(i) * n;
    invertReal(same.crows(), same.rowsPtr(), n, &status);
    EXPECT_EQ(same.data, inv.data);
}

// The textbook column-by-column Crout loop, to check that the blocked factorisation gives
// the same bits.
void referenceCrout(const testMatrix& a, std::vector<long double>& lu, std::vector<uint32_t>& perm,
                    int32_t& d) {
    uint32_t n = a.rows;
    // Reads the contiguous data, not the row table, so the matrix must own its rows in natural
    // order.
    lu.assign(a.data.begin(), a.data.end());
    perm.assign(n, 0);
    std::vector<long double> scale(n);
    auto at = [&](uint32_t i, uint32_t j) -> long double& { return lu[size_t(i) * n + j]; };
    for (uint32_t i = 0; i < n; ++i) {
        long double big = 0;
        for (uint32_t j = 0; j < n; ++j) big = std::max(big, std::fabs(at(i, j)));
        // Each row's weight is the reciprocal of its largest element, so pivots are compared
        // relative to their row's size. A zero row would divide by zero, so callers must pass
        // none.
        scale[i] = 1.0L / big;
    }
    d = 1;
    for (uint32_t j = 0; j < n; ++j) {
        // Elements above the diagonal become final here. Row i uses the rows above it in the same
        // column, so i must rise.
        for (uint32_t i = 0; i < j; ++i) {
            long double sum = at(i, j);
            for (uint32_t k = 0; k < i; ++k) sum -= at(i, k) * at(k, j);
            at(i, j) = sum;
        }
        long double big = 0;
        uint32_t p = j;
        for (uint32_t i = j; i < n; ++i) {
            long double sum = at(i, j);
            for (uint32_t k = 0; k < j; ++k) sum -= at(i, k) * at(k, j);
            at(i, j) = sum;
            // With >= a tie goes to the lower row. Using > would pick other pivots on ties and
            // break the bitwise comparison.
            if (scale[i] * std::fabs(sum) >= big) {
                big = scale[i] * std::fabs(sum);
                p = i;
            }
        }
        if (p != j) {
            for (uint32_t k = 0; k < n; ++k) std::swap(at(p, k), at(j, k));
            d = -d;
            // The old row j now sits at p and takes its weight along. The weight of the new row j
            // isn't needed again, so there is no full swap.
            scale[p] = scale[j];
        }
        // Records the row exchanged at step j, not the final place of each row. For example,
        // perm[0] = 2 means rows 0 and 2 changed places first.
        perm[j] = p;
        if (j + 1 < n) {
            // Multiplying by the reciprocal rounds differently from dividing each element, so this
            // form is part of what the bitwise test compares.
            long double inv = 1.0L / at(j, j);
            for (uint32_t i = j + 1; i < n; ++i) at(i, j) *= inv;
        }
    }
}

TEST(LinearAlgebra, BlockedFactorisationMatchesCroutBitForBit) {
    const uint32_t n = 77;
    testMatrix a = pseudoRandomMatrix(n, 3);
    // Row 1 gets the extra weight in column 7, row 2 in column 14. Only row 0 gets it on the
    // diagonal.
    for (uint32_t i = 0; i < n; ++i) a[i][(i * 7) % n] += 3.0;  // pivots away from the diagonal
    std::vector<long double> ref;
    std::vector<uint32_t> refPerm;
    int32_t refD;
    referenceCrout(a, ref, refPerm, refD);

    std::vector<long double> block(size_t(n) * n);
    std::vector<long double*> rows(n);
    for (uint32_t i = 0; i < n; ++i) rows[i] = block.data() + size_t(i) * n;
    std::vector<uint32_t> perm(n);
    int32_t d = 0, status = 0;
    luDecompose(a.crows(), rows.data(), perm.data(), n, &d, &status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(d, refD);
    EXPECT_EQ(perm, refPerm);
    // Compares the storage itself, not the view through the row pointers, so the factorisation has
    // to exchange row contents within the block.
    EXPECT_TRUE(block == ref);
}

TEST(LinearAlgebra, PivotingNeedsRowExchange) {
    // The zero in the top left corner can't serve as the first pivot, so elimination without an
    // exchange would divide by zero.
    testMatrix a{{0, 1, 2}, {1, 0, 3}, {4, -3, 8}};
    double b[3] = {1, 2, 3};
    int32_t status = 0;
    linSolveReal(a.crows(), b, 3, &status);
    ASSERT_EQ(status, 0);
    // Solution checked against the matrix.
    for (int i = 0; i < 3; ++i) {
        // b now holds the solution, so the product must give back the original right side 1, 2, 3.
        double s = a[i][0] * b[0] + a[i][1] * b[1] + a[i][2] * b[2];
        EXPECT_NEAR(s, double(i + 1), 1e-14);
    }
    testMatrix inv(3, 3);
    invertReal(a.crows(), inv.rowsPtr(), 3, &status);
    double det = 0;
    determinantReal(a.crows(), &det, 3, &status);
    // Expanding along the first row gives -1 * (8 - 12) + 2 * (-3 - 0) = -2. The first inverse
    // element is its cofactor over that: 9 / -2 = -4.5.
    EXPECT_DOUBLE_EQ(det, -2.0);
    EXPECT_DOUBLE_EQ(inv[0][0], -4.5);
}

TEST(LinearAlgebra, ComplexSolveInvertDeterminant) {
    // A = [[1+i, 2], [3, 4-i]]
    testMatrix ar{{1, 2}, {3, 4}}, ai{{1, 0}, {0, -1}};
    // det = (1+i)(4-i) - 6 = 4 - i + 4i + 1 - 6 = -1 + 3i
    double dr = 0, di = 0;
    int32_t status = 0;
    determinantComplex(ar.crows(), ai.crows(), &dr, &di, 2, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(dr, -1.0, 1e-15);
    EXPECT_NEAR(di, 3.0, 1e-15);

    // x = (1 - i, 2i): b = A·x
    double xr[2] = {1, 0}, xi[2] = {-1, 2};
    double br[2], bi[2];
    for (int i = 0; i < 2; ++i) {
        br[i] = bi[i] = 0;
        for (int k = 0; k < 2; ++k) {
            // Real part of a complex product, ar·xr - ai·xi. The line below it adds the imaginary
            // part.
            br[i] += ar[i][k] * xr[k] - ai[i][k] * xi[k];
            bi[i] += ar[i][k] * xi[k] + ai[i][k] * xr[k];
        }
    }
    linSolveComplex(ar.crows(), ai.crows(), br, bi, 2, &status);
    EXPECT_EQ(status, 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(br[i], xr[i], 1e-14);
        EXPECT_NEAR(bi[i], xi[i], 1e-14);
    }

    testMatrix rr(2, 2), ri(2, 2);
    invertComplex(ar.crows(), ai.crows(), rr.rowsPtr(), ri.rowsPtr(), 2, &status);
    EXPECT_EQ(status, 0);
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 2; ++j) {
            double sr = 0, si = 0;
            for (int k = 0; k < 2; ++k) {
                sr += ar[i][k] * rr[k][j] - ai[i][k] * ri[k][j];
                si += ar[i][k] * ri[k][j] + ai[i][k] * rr[k][j];
            }
            EXPECT_NEAR(sr, i == j ? 1.0 : 0.0, 1e-14);
            EXPECT_NEAR(si, 0.0, 1e-14);
        }

    // A singular complex matrix: the second row is i times the first.
    testMatrix sr{{1, 2}, {0, -1}}, si{{0, 1}, {1, 2}};
    status = 0;
    // Non-zero start values show that a singular matrix stores 0 in both parts. Unlike the real
    // closed forms, this 2x2 case also reports errSingular.
    dr = di = 5;
    determinantComplex(sr.crows(), si.crows(), &dr, &di, 2, &status);
    EXPECT_EQ(status, errSingular);
    EXPECT_EQ(dr, 0.0);
    EXPECT_EQ(di, 0.0);
}

TEST(LinearAlgebra, RealMatrixComplexRightSide) {
    testMatrix a{{2, 1}, {1, 3}};
    double br[2] = {3, 4}, bi[2] = {1, -3};
    int32_t status = 0;
    // The two parts are independent real systems with the same matrix. The imaginary one, 2x + y =
    // 1 and x + 3y = -3, gives x = 6/5 and y = -7/5.
    linSolveRealMatrixComplexRhs(a.crows(), br, bi, 2, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(br[0], 1.0, 1e-15);
    EXPECT_NEAR(br[1], 1.0, 1e-15);
    EXPECT_NEAR(bi[0], 1.2, 1e-15);
    EXPECT_NEAR(bi[1], -1.4, 1e-15);
}

TEST(LinearAlgebra, OutOfMemoryFreesEverything) {
    testMatrix a = pseudoRandomMatrix(5);
    testMatrix r(5, 5);
    // Both matrices are built outside the window, so the armed part covers the inversion alone.
    allocationSweep::sweep([&](allocationSweep::cWindow& w) {
        int32_t status = 0;
        w.arm();
        invertReal(a.crows(), r.rowsPtr(), 5, &status);
        return status;
    });
}

}  // namespace
