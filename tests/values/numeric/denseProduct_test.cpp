#include "values/numeric/denseProduct.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <vector>

#include "values/numeric/matrixFixture.h"

namespace {

// Rows laid out as the values may hold them: one block at one stride, one block with the rows
// in descending order, or each row a block of its own.
enum class layout { contiguous, descending, scattered };

struct laidMatrix {
    std::vector<double> block;
    std::vector<std::vector<double>> own;
    std::vector<double*> rows;
    laidMatrix(uint32_t r, uint32_t c, layout how, uint32_t seed) : rows(r) {
        const size_t stride = c + 3;
        if (how == layout::scattered) own.resize(r);
        else block.resize(size_t(r) * stride);
        for (uint32_t i = 0; i < r; ++i) {
            if (how == layout::scattered) {
                own[i].resize(c);
                rows[i] = own[i].data();
            } else {
                rows[i] = block.data() + (how == layout::contiguous ? i : r - 1 - i) * stride;
            }
            for (uint32_t j = 0; j < c; ++j) {
                seed = seed * 1664525u + 1013904223u;
                rows[i][j] = double(seed >> 8) / double(1u << 24) - 0.5;
            }
        }
    }
};

TEST(DenseProduct, EveryLayoutGivesTheProduct) {
    struct shape {
        uint32_t m, k, n;
    };
    for (shape s : {shape{40, 40, 40}, shape{1, 5000, 7}, shape{33, 61, 17}, shape{64, 8, 70}})
        for (layout la : {layout::contiguous, layout::descending, layout::scattered})
            for (layout lc : {layout::contiguous, layout::descending, layout::scattered}) {
                SCOPED_TRACE(testing::Message() << s.m << "x" << s.k << "x" << s.n << " layouts " << int(la) << int(lc));
                laidMatrix a(s.m, s.k, la, 1), b(s.k, s.n, la, 2), c(s.m, s.n, lc, 3);
                ASSERT_TRUE(denseProductWanted(s.m, s.k, s.n));
                ASSERT_TRUE(multiplyRealRows(a.rows.data(), b.rows.data(), c.rows.data(), s.m, s.k, s.n));
                for (uint32_t i = 0; i < s.m; ++i)
                    for (uint32_t j = 0; j < s.n; ++j) {
                        long double sum = 0, mag = 0;
                        for (uint32_t q = 0; q < s.k; ++q) {
                            sum += (long double)a.rows[i][q] * b.rows[q][j];
                            mag += std::fabs((long double)a.rows[i][q] * b.rows[q][j]);
                        }
                        ASSERT_LE(std::fabs(double(c.rows[i][j] - sum)), 1e-14 * double(mag)) << i << "," << j;
                    }
            }
}

TEST(DenseProduct, SmallProductsAreLeftToTheLoop) {
    testMatrix a = pseudoRandomMatrix(8), b = pseudoRandomMatrix(8), c(8, 8);
    EXPECT_FALSE(denseProductWanted(8, 8, 8));
    EXPECT_FALSE(multiplyRealRows(a.crows(), b.crows(), c.rowsPtr(), 8, 8, 8));
    for (double v : c.data) EXPECT_EQ(v, 0.0);
}

// The interpreter reads the floating-point status after a product: an overflow or an invalid
// operation must show there as it would after the plain loop, and ordinary values raise neither.
TEST(DenseProduct, FloatingPointStatusAsThePlainLoop) {
    struct fpCase {
        const char* name;
        double inA, inB;  // a[3][5] and b[5][7]
        int raised;
    };
    const fpCase cases[] = {
        {"ordinary", 0.25, 0.5, 0},
        {"overflow", 1e300, 1e300, FE_OVERFLOW},
        {"infinity times zero", INFINITY, 0.0, FE_INVALID},
        {"infinity alone", INFINITY, 0.5, 0},
        {"quiet NaN", NAN, 0.5, 0},
    };
    // Sizes on and off the kernels' unrolling, so that edge handling shows too.
    for (uint32_t n : {40u, 41u, 53u})
        for (const fpCase& c : cases) {
            testMatrix a = pseudoRandomMatrix(n), b = pseudoRandomMatrix(n), r(n, n);
            for (double& v : b.data)
                if (v == 0.0) v = 1.0;
            a[3][5] = c.inA;
            b[5][7] = c.inB;
            std::feclearexcept(FE_ALL_EXCEPT);
            ASSERT_TRUE(multiplyRealRows(a.crows(), b.crows(), r.rowsPtr(), n, n, n));
            EXPECT_EQ(std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO), c.raised) << c.name << " " << n;
            if (c.raised == FE_OVERFLOW) EXPECT_EQ(r[3][7], INFINITY) << c.name;
            if (c.raised == FE_INVALID || std::isnan(c.inA)) EXPECT_TRUE(std::isnan(r[3][7])) << c.name;
        }
    std::feclearexcept(FE_ALL_EXCEPT);
}

}  // namespace
