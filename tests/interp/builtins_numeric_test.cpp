// Special functions, interpolation, least-squares fits and polynomials.
#include <gtest/gtest.h>

#include <cmath>

#include "builtinsProgram.h"
#include "values/runErrors.h"

namespace {
using NumericBuiltins = BuiltinProgram;

TEST_F(NumericBuiltins, Results) {
    // The tolerance belongs to the case, because a fit loses more digits than a direct evaluation:
    // 1e-10 for FITPOLY against 1e-14 for the Bessel functions.
    struct Case { const char* what; cPush push; int op; std::vector<double> want; double tolerance; };
    // GAMMA(5) is 4! = 24, and GAMMALN(10) is the logarithm of 9! = 362880. LINTERP takes the
    // values before the abscissae: 2.5 lies halfway between 20 and 30 and gives 25. Coefficients
    // run from the constant upwards, so the line through 3, 5, 7 at 1, 2, 3 is {1, 2}, and POLY of
    // {1, 0, 1} at 2 is 1 + 4 = 5. none() leaves out the weights of a fit.
    const Case cases[] = {
        {"ERF(0.5)", real(0.5), opERF, {0.5204998778130465}, 1e-14},
        {"GAMMA(5)", real(5), opGAMMA, {24}, 1e-12},
        {"GAMMALN(10)", real(10), opGAMMALN, {std::log(362880.0)}, 1e-12},
        {"BESSJ(3, 1)", args({real(3), real(1)}), opBESSJ, {0.019563353982668406}, 1e-14},
        {"BESSJ(0, [0, 1])", args({real(0), vec({0, 1})}), opBESSJ, {1, 0.7651976865579666}, 1e-14},
        {"BESSY(0, 1)", args({real(0), real(1)}), opBESSY, {0.08825696421567696}, 1e-14},
        {"LINTERP", args({vec({10, 20, 30}), vec({1, 2, 3}), real(2.5)}), opLINTERP, {25}, 1e-12},
        {"LINTERP at points", args({vec({10, 20, 30}), vec({1, 2, 3}), vec({1.5, 3})}), opLINTERP, {15, 30}, 1e-12},
        {"INTERP of a line", args({vec({2, 4, 6, 8}), vec({1, 2, 3, 4}), real(2.5)}), opINTERP, {5}, 1e-12},
        {"FITLINE", args({vec({1, 2, 3}), vec({3, 5, 7}), none()}), opFITLINE, {1, 2}, 1e-12},
        {"FITLINE weighted", args({vec({1, 2, 3}), vec({3, 5, 7}), vec({1, 2, 1})}), opFITLINE, {1, 2}, 1e-12},
        {"FITPOLY degree n - 1", args({real(2), vec({0, 1, 2}), vec({1, 2, 5}), none()}), opFITPOLY, {1, 0, 1}, 1e-10},
        {"FITBASIS", args({mat({{1, 1}, {1, 2}, {1, 3}}), vec({3, 5, 7}), none()}), opFITBASIS, {1, 2}, 1e-12},
        {"POLY", args({vec({1, 0, 1}), vec({2, 3})}), opPOLY, {5, 10}, 1e-12},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(apply(c.push, c.op), 0) << c.what;
        const std::vector<double> got = reals(result());
        // A wrong length ends the test here, before the loop can index past the expected values.
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], c.tolerance) << c.what << " [" << i << "]";
        EXPECT_TRUE(stackKept()) << c.what;
    }
}

TEST_F(NumericBuiltins, ErrorsNameTheArgument) {
    struct Case { const char* what; cPush push; int op, want; const char* name; };
    // A Bessel order must be a whole number, not negative, and not too large: 3e9 is whole but
    // does not fit a signed 32-bit integer. One negative element is enough to refuse a vector for
    // BESSY. LINTERP and FITLINE need two points or more. A fit may not have more coefficients
    // than points: three points allow degree 2 and not 3, and two rows do not allow three basis
    // columns.
    const Case cases[] = {
        {"ERF of complex", complexValue(1, 1), opERF, errType, nullptr},
        {"BESSJ order 2.5", args({real(2.5), real(1)}), opBESSJ, errNonIntegerOrder, nullptr},
        {"BESSJ order -1", args({real(-1), real(1)}), opBESSJ, errNonIntegerOrder, nullptr},
        {"BESSJ order 3e9", args({real(3e9), real(1)}), opBESSJ, errNonIntegerOrder, nullptr},
        {"BESSJ complex order", args({complexValue(1, 1), real(1)}), opBESSJ, errComplexIllegal, nullptr},
        {"BESSJ vector order", args({vec({1}), real(1)}), opBESSJ, errDimension, nullptr},
        {"BESSJ complex x", args({real(1), complexValue(1, 1)}), opBESSJ, errComplexIllegal, nullptr},
        {"BESSY negative x", args({real(0), vec({1, -0.1})}), opBESSY, errNegative, nullptr},
        {"LINTERP one point", args({vec({1}), vec({1}), real(1)}), opLINTERP, errLengthMismatch, nullptr},
        {"LINTERP lengths", args({vec({1, 2}), vec({1, 2, 3}), real(1)}), opLINTERP, errLengthMismatch, nullptr},
        {"LINTERP matrix table", args({mat({{1, 2}, {3, 4}}), vec({1, 2}), real(1)}), opLINTERP, errDimension, nullptr},
        {"LINTERP complex points", args({vec({1, 2}), vec({1, 2}), complexValue(1, 1)}), opLINTERP, errComplexIllegal, nullptr},
        {"FITLINE one point", args({vec({1}), vec({1}), none()}), opFITLINE, errLengthMismatch, nullptr},
        {"FITLINE missing y", args({vec({1, 2}), none(), none()}), opFITLINE, errStack, nullptr},
        {"FITPOLY degree n", args({real(3), vec({0, 1, 2}), vec({1, 2, 5}), none()}), opFITPOLY, errDegree, nullptr},
        {"FITCHEBY degree 1.5", args({real(1.5), vec({0, 1, 2}), vec({1, 2, 5}), none()}), opFITCHEBY, errDegree, nullptr},
        {"FITBASIS more columns than rows", args({mat({{1, 1, 1}, {1, 2, 3}}), vec({3, 5}), none()}), opFITBASIS, errDegree, nullptr},
        {"FITBASIS vector basis", args({vec({1, 2}), vec({3, 5}), none()}), opFITBASIS, errDimension, nullptr},
        {"POLY matrix coefficients", args({mat({{1, 2}, {3, 4}}), real(1)}), opPOLY, errDimension, nullptr},
        {"POLY string coefficients", args({text("a"), real(1)}), opPOLY, errType, nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(apply(c.push, c.op), -c.want) << c.what;
}

// Checks that name a declared argument: the weights of a fit and the abscissae of a table.
TEST_F(NumericBuiltins, NamedArguments) {
    struct Case { const char* what; int op; std::vector<double> xs; std::vector<double> w; int want; const char* name; };
    // An empty `w` selects the second program below. A weight of 0 is refused, not taken as a
    // point to be ignored.
    const Case cases[] = {
        {"zero weight", opFITLINE, {1, 2, 3}, {1, 0, 1}, errMustBePositive, "w"},
        {"x not monotonic", opLINTERP, {1, 3, 2}, {}, errNotMonotonic, "xs"},
    };
    for (const Case& c : cases) {
        cAssembler a;
        auto& m = a.main();
        int xs = m.var("xs", 0), w = m.var("w", 0), r = m.var("r", 0);
        m.op(opLINE, 0);
        // The abscissae are stored in a variable and pushed from it, so the error has a name to
        // report.
        vec(c.xs)(a, m);
        m.op(opASSIGN, xs);
        // Two argument orders are needed: the fit takes xs, the values and w, while the table
        // takes the values, xs and the point.
        if (!c.w.empty()) {
            vec(c.w)(a, m);
            m.op(opASSIGN, w);
            m.op(opPUSH_VAR, xs);
            vec({3, 5, 7})(a, m);
            m.op(opPUSH_VAR, w);
        } else {
            vec({10, 20, 30})(a, m);
            // The point 1.5 lies between the first two abscissae, 1 and 3, which are in order. The
            // error must therefore come from a check of the whole table, which finds the step from
            // 3 back to 2.
            m.op(opPUSH_VAR, xs).op(opPUSH_CONST, a.constReal(1.5));
        }
        m.op(c.op).op(opASSIGN, r).op(opEND);
        EXPECT_EQ(run(a), -c.want) << c.what;
        EXPECT_STREQ(errorName(), c.name) << c.what;
    }
}

// POLY with complex coefficients or points is complex; an owned basis survives FITBASIS.
TEST_F(NumericBuiltins, ComplexPolynomialAndOwnedBasis) {
    // The polynomial is 1 + x, and at x = i it gives 1 + i. Real coefficients do not keep the
    // result real.
    ASSERT_EQ(apply(args({vec({1, 1}), complexValue(0, 1)}), opPOLY), 0);
    EXPECT_EQ(result()->type, typeComplex);
    EXPECT_EQ(result()->data->realValue(), 1.0);
    EXPECT_EQ(result()->data->imagValue(), 1.0);

    cAssembler a;
    auto& m = a.main();
    int B = m.var("B", 0), c = m.var("c", 0);
    m.op(opLINE, 0);
    mat({{1, 1}, {1, 2}, {1, 3}})(a, m);
    // The matrix is pushed from the variable, so the fit works with a basis that `B` still owns.
    m.op(opASSIGN, B).op(opPUSH_VAR, B);
    vec({3, 5, 7})(a, m);
    // These are weights. The points lie exactly on 1 + 2x, so weighting the middle one by 4 does
    // not move the solution, and the slope is still 2.
    vec({1, 4, 1})(a, m);
    m.op(opFITBASIS).op(opASSIGN, c).op(opEND);
    ASSERT_EQ(run(a), 0);
    EXPECT_NEAR(reals(var(c))[1], 2.0, 1e-12);
    // The last row still holds x = 3. A fit that weighted or reduced the matrix in place would
    // have changed the variable.
    EXPECT_EQ(var(B)->data->elementValue(2)->realAt(1), 3.0);
}
}  // namespace
