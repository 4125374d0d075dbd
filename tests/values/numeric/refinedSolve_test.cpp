/*
 * Checks the refined solver for accuracy against a quadruple-precision solution and for fallback
 * against the extended-precision LU. The refined path may decline a system, and it must then leave
 * the right side untouched so that the LU can start from the same values. Accuracy tests measure
 * the error relative to the largest solution element, while fallback tests demand identical status
 * and bits. Most right sides are row sums, which put the solution close to all ones.
 */
#include "values/numeric/refinedSolve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "values/numeric/linearAlgebra.h"
#include "values/numeric/matrixFixture.h"
#include "values/runErrors.h"
#include "support/allocationSweep.h"

namespace {

// The exact solution of the stored system, to about 34 digits: Gaussian elimination with
// partial pivoting in quadruple precision.
std::vector<double> quadSolution(const testMatrix& a, const std::vector<double>& b) {
    const uint32_t n = a.rows;
    // Each row carries its right side in an extra column n, so exchanges and elimination treat
    // both alike.
    std::vector<__float128> m(size_t(n) * (n + 1));
    auto at = [&](uint32_t i, uint32_t j) -> __float128& { return m[size_t(i) * (n + 1) + j]; };
    for (uint32_t i = 0; i < n; ++i) {
        for (uint32_t j = 0; j < n; ++j) at(i, j) = a[i][j];
        at(i, n) = b[i];
    }
    for (uint32_t j = 0; j < n; ++j) {
        uint32_t p = j;
        for (uint32_t i = j + 1; i < n; ++i)
            if ((at(i, j) < 0 ? -at(i, j) : at(i, j)) > (at(p, j) < 0 ? -at(p, j) : at(p, j))) p = i;
        for (uint32_t k = 0; k <= n; ++k) std::swap(at(p, k), at(j, k));
        for (uint32_t i = j + 1; i < n; ++i) {
            // Must be taken before the inner loop, whose first step, k = j, clears the element it
            // is computed from.
            const __float128 l = at(i, j) / at(j, j);
            for (uint32_t k = j; k <= n; ++k) at(i, k) -= l * at(j, k);
        }
    }
    std::vector<double> x(n);
    std::vector<__float128> xq(n);
    // Tests i before decrementing it, so the unsigned index runs from n - 1 down to 0 and stops
    // without wrapping.
    for (uint32_t i = n; i-- > 0;) {
        __float128 s = at(i, n);
        // Uses the quadruple values, not the rounded x, so each element is rounded to double only
        // once.
        for (uint32_t k = i + 1; k < n; ++k) s -= at(i, k) * xq[k];
        xq[i] = s / at(i, i);
        x[i] = double(xq[i]);
    }
    return x;
}

// Largest error against the exact solution, relative to the solution's largest element.
double relativeError(const std::vector<double>& got, const std::vector<double>& exact) {
    double worst = 0, size = 0;
    for (size_t i = 0; i < exact.size(); ++i) {
        worst = std::max(worst, std::fabs(got[i] - exact[i]));
        size = std::max(size, std::fabs(exact[i]));
    }
    // The exact solution needs at least one non-zero element, otherwise this divides by zero.
    return worst / size;
}

// The extended-precision LU solve, whatever the order.
std::vector<double> extendedSolve(const testMatrix& a, std::vector<double> b, int32_t* status) {
    const uint32_t n = a.rows;
    std::vector<long double> lu(size_t(n) * n);
    std::vector<long double*> rows(n);
    for (uint32_t i = 0; i < n; ++i) rows[i] = lu.data() + size_t(i) * n;
    std::vector<uint32_t> perm(n);
    int32_t d = 0;
    luDecompose(a.crows(), rows.data(), perm.data(), n, &d, status);
    // Above 4 the factors aren't used and b is returned as it came in. Lower statuses go on to the
    // substitution.
    if (*status > 4) return b;
    double* cols[1] = {b.data()};
    luBackSubstitute(rows.data(), perm.data(), n, cols, 1);
    return b;
}

// Elements such as 1/3 are rounded when stored, and growing order magnifies that error in the
// solution. The tests therefore solve the stored matrix in higher precision and don't assume exact
// ones.
testMatrix hilbert(uint32_t n) {
    testMatrix h(n, n);
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = 0; j < n; ++j) h[i][j] = 1.0 / double(i + j + 1);
    return h;
}

std::vector<double> rowSums(const testMatrix& a) {
    std::vector<double> b(a.rows);
    for (uint32_t i = 0; i < a.rows; ++i)
        for (uint32_t j = 0; j < a.cols; ++j) b[i] += a[i][j];
    return b;
}

// Hilbert systems up to order 12 and larger systems, well and badly scaled: the refined
// solution is at least as accurate as the extended-precision LU's, or the path declines and
// the extended-precision LU answers.
TEST(RefinedSolve, AtLeastAsAccurateAsTheExtendedLu) {
    std::vector<std::pair<std::string, testMatrix>> systems;
    for (uint32_t n = 2; n <= 12; ++n) systems.emplace_back("hilbert " + std::to_string(n), hilbert(n));
    systems.emplace_back("random 150", pseudoRandomMatrix(150, 5));
    testMatrix scaled = pseudoRandomMatrix(140, 9);
    // Scaling by powers of two changes only exponents, so the rows differ in size by up to 2^20
    // without new rounding errors.
    for (uint32_t i = 0; i < 140; ++i)
        for (double* v = scaled[i]; v != scaled[i] + 140; ++v) *v = std::ldexp(*v, int(i % 21) - 10);
    // The stored copy's row pointers still lead into scaled, so scaled must stay alive and
    // unchanged until the loop ends. The same holds for graded.
    systems.emplace_back("rows scaled by 2^-10 to 2^10", scaled);
    testMatrix graded = pseudoRandomMatrix(130, 4);
    // Diagonal elements from 1e-9 to 1.3e-7 beside others of up to 0.5 force pivots from off the
    // diagonal.
    for (uint32_t i = 0; i < 130; ++i) graded[i][i] = 1e-9 * (i + 1);
    systems.emplace_back("small diagonal", graded);

    int taken = 0;
    for (auto& [name, a] : systems) {
        const std::vector<double> b = rowSums(a), exact = quadSolution(a, b);
        int32_t status = 0;
        const double legacy = relativeError(extendedSolve(a, b, &status), exact);
        ASSERT_EQ(status, 0) << name;
        std::vector<double> x = b;
        double* cols[1] = {x.data()};
        // Called directly, so the small Hilbert systems go through the refined path too.
        if (!solveRefined(a.crows(), cols, 1, a.rows)) {
            EXPECT_EQ(x, b) << name << ": a declined solve leaves b";
            continue;
        }
        ++taken;
        const double refined = relativeError(x, exact);
        // The floor of 2^-53, half the spacing of doubles just above 1, leaves room for one
        // rounding when the LU's error happens to be zero.
        EXPECT_LE(refined, std::max(legacy, 0x1p-53)) << name << " (extended LU " << legacy << ")";
    }
    // There are 14 systems, so at most four may decline. Without this check a solver that declined
    // everything would pass.
    EXPECT_GE(taken, 10);
}

// Large singular and nearly singular systems, and values that are not finite, get exactly what
// the extended-precision LU gives: the same status and the same bits in b.
TEST(RefinedSolve, HardSystemsGetTheExtendedLuAnswerBitForBit) {
    // The cases index rows up to 100, so this order must stay above 100.
    const uint32_t n = kRefinedSolveOrder + 3;
    struct hardCase {
        const char* name;
        void (*spoil)(testMatrix&, std::vector<double>&);
    };
    const hardCase cases[] = {
        {"two equal rows", [](testMatrix& a, std::vector<double>&) { std::memcpy(a[7], a[90], a.cols * sizeof(double)); }},
        {"a zero row", [](testMatrix& a, std::vector<double>&) { std::fill(a[40], a[40] + a.cols, 0.0); }},
        {"a row a multiple of another", [](testMatrix& a, std::vector<double>&) {
             for (uint32_t j = 0; j < a.cols; ++j) a[3][j] = 3.0 * a[100][j];
         }},
        {"pivots 1e-17 apart", [](testMatrix& a, std::vector<double>&) {
             for (uint32_t i = 0; i < a.rows; ++i)
                 for (uint32_t j = 0; j < a.cols; ++j) a[i][j] = i == j ? (i == 60 ? 1e-17 : 1.0) : 0.0;
         }},
        {"a NaN in the matrix", [](testMatrix& a, std::vector<double>&) { a[12][34] = NAN; }},
        {"an infinity in the matrix", [](testMatrix& a, std::vector<double>&) { a[12][34] = INFINITY; }},
        {"an infinity in b", [](testMatrix&, std::vector<double>& b) { b[20] = INFINITY; }},
    };
    for (const hardCase& c : cases) {
        testMatrix a = pseudoRandomMatrix(n, 11);
        std::vector<double> b = rowSums(a);
        // Runs after b is computed, so b still belongs to the unspoiled matrix and the two equal
        // rows get different right sides.
        c.spoil(a, b);
        int32_t expectStatus = 0, status = 0;
        const std::vector<double> expect = extendedSolve(a, b, &expectStatus);
        std::vector<double> got = b;
        linSolveReal(a.crows(), got.data(), n, &status);
        EXPECT_EQ(status, expectStatus) << c.name;
        // Compares bytes because NaN never equals itself, and because this also tells 0 from -0.
        EXPECT_EQ(std::memcmp(got.data(), expect.data(), n * sizeof(double)), 0) << c.name;
    }
}

TEST(RefinedSolve, RealMatrixWithComplexRightSide) {
    const uint32_t n = kRefinedSolveOrder + 10;
    testMatrix a = pseudoRandomMatrix(n, 2);
    std::vector<double> re = rowSums(a), im(n);
    for (uint32_t i = 0; i < n; ++i)
        for (uint32_t j = 0; j < n; ++j) im[i] += a[i][j] * double(j % 5);
    // Both references are taken before the solve, which overwrites re and im with the solutions.
    const std::vector<double> exactRe = quadSolution(a, re), exactIm = quadSolution(a, im);
    int32_t status = 0;
    linSolveRealMatrixComplexRhs(a.crows(), re.data(), im.data(), n, &status);
    ASSERT_EQ(status, 0);
    EXPECT_LE(relativeError(re, exactRe), 0x1p-52);
    EXPECT_LE(relativeError(im, exactIm), 0x1p-52);
}

TEST(RefinedSolve, OutOfMemoryFreesEverything) {
    const uint32_t n = kRefinedSolveOrder;
    testMatrix a = pseudoRandomMatrix(n, 3);
    const std::vector<double> b = rowSums(a);
    std::vector<double> x;
    allocationSweep::sweep([&](allocationSweep::cWindow& w) {
        // Each run needs a fresh right side, since the one before may have replaced it with the
        // solution. Copying before the window is armed keeps this allocation out of the sweep.
        x = b;
        int32_t status = 0;
        w.arm();
        linSolveReal(a.crows(), x.data(), n, &status);
        return status;
    });
    // x is declared outside the lambda and keeps the result of the last run, which must be a
    // successful solve.
    for (double v : x) EXPECT_NEAR(v, 1.0, 1e-12);
}

}  // namespace
