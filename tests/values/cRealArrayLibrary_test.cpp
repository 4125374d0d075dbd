/*
 * Runs the numeric routines of real arrays against problems with known answers: interpolation,
 * fits, linear systems, roots, integrals, derivatives and inverse functions. The array a routine
 * is called on receives the results, and in many cases it also supplies the input points or
 * starting guesses. matrixStandIn feeds linSolve one row at a time, and polynomialFunction
 * supplies the formula for the routines that take a program function. Status variables are reused
 * between calls, so they are reset before a call whose status matters after an earlier failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "arrayTestSupport.h"
#include "platform/heap.h"
#include "values/cComplexArray.h"
#include "values/cUserFunction.h"
#include "values/runErrors.h"

namespace {
// A matrix as sub-arrays of rows, as an n-dimensional array hands them out.
class matrixStandIn : public cData {
public:
    // Takes over the rows. elementValue lends plain pointers into them, so those are good only
    // while the matrix lives, and the index must be below the number of rows.
    explicit matrixStandIn(std::vector<dataPtr> r) : rows(std::move(r)) {}
    cData* elementValue(uint32_t i) const override { return rows[i].get(); }
    std::vector<dataPtr> rows;
};

class polynomialFunction : public cUserFunction {
public:
    // f(x) = x² − 2
    void evalUserFunction(const double* x, uint32_t n, double* y, int32_t*) override {
        // Points arrive in blocks of n and are evaluated independently, so the result does not
        // depend on how a routine groups them.
        for (uint32_t k = 0; k < n; ++k) y[k] = x[k] * x[k] - 2.0;
        calls += n;
    }
    int calls = 0;
};
}  // namespace

TEST(cRealArrayLibrary, InterpolationAndItsTableErrors) {
    const double x[] = {0, 1, 2}, y[] = {0, 10, 40};
    uint32_t d[1] = {3};
    auto a = reals({0.5, 1.5, 3});
    int32_t st = 0;
    // The query points are replaced by the interpolated values. 1.5 lies halfway between 10 and 40
    // and gives 25; 3 extends the last segment, 10 + 2 * 30 = 70.
    a->linInterp(y, x, 3, d, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(realsOf(a.get(), 3), (std::vector<double>{5, 25, 70}));  // beyond the end: the last segment
    // The repeated 1 shows that equal neighbours are refused as well, not just falling ones.
    const double bad[] = {0, 1, 1};
    auto b = reals({0.5, 1.5, 3});
    b->linInterp(y, bad, 3, d, &st);
    EXPECT_EQ(st, errNotMonotonic);
    // The points are unchanged, so the table has to be judged before any element is overwritten.
    EXPECT_EQ(realsOf(b.get(), 3), (std::vector<double>{0.5, 1.5, 3}));
    // A spline through points of a line reproduces the line.
    const double ly[] = {1, 3, 5, 7};
    // The points lie on 2x + 1, hence 1.5 at 0.25 and 6 at 2.5.
    const double lx[] = {0, 1, 2, 3};
    auto c = reals({0.25, 2.5});
    uint32_t d2[1] = {2};
    st = 0;
    c->splineInterp(ly, lx, 4, d2, &st);
    EXPECT_NEAR(c->realAt(0), 1.5, 1e-12);
    EXPECT_NEAR(c->realAt(1), 6, 1e-12);
}

TEST(cRealArrayLibrary, FitsAndLinearSystems) {
    uint32_t d3[1] = {3};
    auto line = reals({0, 0});
    // The data follow 1 + 2x, and the result holds the intercept first, then the slope. d3 is the
    // number of data points, not of results.
    line->fitLine(reals({0, 1, 2}).get(), reals({1, 3, 5}).get(), nullptr, d3);
    EXPECT_NEAR(line->realAt(0), 1, 1e-12);
    EXPECT_NEAR(line->realAt(1), 2, 1e-12);

    uint32_t d4[1] = {4};
    // The data follow 1 + 2x + 3x², for example 1 + 4 + 12 = 17 at x = 2. Coefficients come lowest
    // power first, so a quadratic needs three elements.
    auto poly = reals({0, 0, 0});
    int32_t st = 0;
    poly->fitPoly(1, reals({0, 1, 2, 3}).get(), reals({1, 6, 17, 34}).get(), nullptr, d4, 2, &st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(poly->realAt(0), 1, 1e-9);
    EXPECT_NEAR(poly->realAt(1), 2, 1e-9);
    EXPECT_NEAR(poly->realAt(2), 3, 1e-9);

    std::vector<dataPtr> rows;
    rows.push_back(reals({2, 1}));
    rows.push_back(reals({1, 3}));
    // The system is 2a + b = 5 and a + 3b = 10, solved by a = 1 and b = 3.
    matrixStandIn m(std::move(rows));
    uint32_t d2[1] = {2};
    auto x = reals({0, 0});
    st = 0;
    x->linSolve(&m, reals({5, 10}).get(), d2, &st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(x->realAt(0), 1, 1e-12);
    EXPECT_NEAR(x->realAt(1), 3, 1e-12);

    // The first rows were moved into m, so the same system is built again for the complex result.
    std::vector<dataPtr> crows;
    crows.push_back(reals({2, 1}));
    crows.push_back(reals({1, 3}));
    matrixStandIn cm(std::move(crows));
    int32_t s2 = 0;
    dataPtr cz(cComplexArray::make(2, true, &s2));
    cz->linSolve(&cm, reals({5, 10}).get(), d2, &s2);
    EXPECT_NEAR(cz->realAt(1), 3, 1e-12);
    EXPECT_EQ(cz->imagAt(1), 0);
    // Without memory for the row tables nothing is solved, and the status says so.
    auto sevens = reals({7, 7});
    heapFailAfter(0);
    s2 = 0;
    cz->linSolve(&cm, sevens.get(), d2, &s2);
    heapFailAfter(-1);
    EXPECT_EQ(s2, errMemory);
    // Still the earlier solution. Solving for the sevens would have put 1.4 here.
    EXPECT_NEAR(cz->realAt(1), 3, 1e-12);
}

TEST(cRealArrayLibrary, ProgramFunctionRoutines) {
    polynomialFunction f;
    uint32_t d2[1] = {2};
    // The elements are starting guesses, and each leads to the root on its own side of zero.
    auto roots = reals({1, -1});
    int32_t st = 0;
    roots->functionRoot(&f, d2, 1e-12, &st);
    EXPECT_EQ(st, 0);
    EXPECT_NEAR(roots->realAt(0), std::sqrt(2.0), 1e-10);
    EXPECT_NEAR(roots->realAt(1), -std::sqrt(2.0), 1e-10);

    // Cumulative integral of x² − 2 from the first point.
    uint32_t d3[1] = {3};
    auto cum = reals({0, 1, 3});
    cum->functionIntegral(&f, d3, 1e-10, &st);
    EXPECT_EQ(st, 0);
    // Exact, because the first point is itself the lower limit. Up to 3 the integral is 27/3 - 6 =
    // 3.
    EXPECT_EQ(cum->realAt(0), 0);
    EXPECT_NEAR(cum->realAt(1), 1.0 / 3 - 2, 1e-9);
    EXPECT_NEAR(cum->realAt(2), 9 - 6, 1e-9);

    auto slope = reals({0, 2});
    slope->functionDerivative(&f, d2, &st);
    EXPECT_NEAR(slope->realAt(1), 4, 1e-6);
}

TEST(cRealArrayLibrary, ElementFormulasStayFiniteForLargeArguments) {
    uint32_t d[1] = {3};
    // The negative value is the hard one: in log(x + sqrt(x² + 1)) the two terms cancel to 0 at
    // -1e20, and the logarithm would be minus infinity.
    auto a = reals({1e20, -1e20, 0.5});
    a->asinh(d);
    EXPECT_NEAR(a->realAt(0), std::asinh(1e20), 1e-12);
    EXPECT_NEAR(a->realAt(1), std::asinh(-1e20), 1e-12);
    EXPECT_NEAR(a->realAt(2), std::asinh(0.5), 1e-15);
    auto b = reals({1e20, 1, 0});
    // 1 is the edge of the domain and gives exactly 0, while 0 lies below it and gives NaN.
    b->acosh(d);
    EXPECT_NEAR(b->realAt(0), std::acosh(1e20), 1e-12);
    EXPECT_EQ(b->realAt(1), 0);
    EXPECT_TRUE(std::isnan(b->realAt(2)));
    auto c = reals({0, -1, 2});
    c->acot(d);
    EXPECT_DOUBLE_EQ(c->realAt(0), M_PI / 2);
    // Negative arguments give negative angles: -π/4 here, not 3π/4.
    EXPECT_DOUBLE_EQ(c->realAt(1), -M_PI / 4);
}
