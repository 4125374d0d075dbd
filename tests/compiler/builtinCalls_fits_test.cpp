/*
 * Checks the built-in calls for interpolation, fitting, polynomials and Fourier transforms, one
 * grammar rule at a time on hand-made descriptors. One table fixes the code, depth change and
 * result of each rule, a second test looks at the extra value that short fits push, and the last
 * compares the warnings of the final pass.
 */
#include <gtest/gtest.h>

#include "compiler/actionFixture.h"
#include "compiler/builtinCallsHarness.h"

namespace {

// Every production: the call's last opcode and operand, the depth change of all it appends
// (a short fit pushes an empty value first) and the result.
TEST(BuiltinCallsFits, EveryProduction) {
    // Mixed types and ranks reveal which argument shapes the result: LINTERP takes type 4 from its
    // first argument and rank 2 from its third, and POLY takes type 4 from its second. The FFT and
    // IFFT forms give type 7 whatever comes in.
    const cExprDesc v = desc(5, 1), n = desc(4, 0), m = desc(5, 2), iv = desc(4, 1);
    const BuiltinRow rows[] = {
        {"LINTERP", 494, opLINTERP, 0, -2, {iv, v, m}, 4, 2},
        {"INTERP", 495, opINTERP, 0, -2, {iv, v, n}, 4, 0},
        {"FITLINE(x, y)", 496, opFITLINE, 0, -1, {iv, v}, 4, 1},
        {"FITLINE(x, y, w)", 497, opFITLINE, 0, -2, {iv, v, v}, 4, 1},
        {"FITCHEBY(n, x, y)", 498, opFITCHEBY, 0, -2, {n, iv, v}, 4, 1},
        {"FITCHEBY(n, x, y, w)", 499, opFITCHEBY, 0, -3, {n, iv, v, v}, 4, 1},
        {"FITPOLY(n, x, y)", 500, opFITPOLY, 0, -2, {n, iv, v}, 4, 1},
        {"FITPOLY(n, x, y, w)", 501, opFITPOLY, 0, -3, {n, iv, v, v}, 4, 1},
        {"FITBASIS(b, x)", 502, opFITBASIS, 0, -1, {m, iv}, 4, 1},
        {"FITBASIS(b, x, y)", 503, opFITBASIS, 0, -2, {m, iv, v}, 4, 1},
        {"POLY", 504, opPOLY, 0, -1, {v, iv}, 4, 1},
        {"SHIFFT(a)", 505, opSHIFFT, 0, 0, {iv}, 4, 1},
        {"SHIFFT(a, d)", 506, opSHIFFT2, 0, -1, {m, n}, 5, 2},
        {"FFT(a)", 507, opFFT, 0, 0, {iv}, 7, 1},
        {"FFT(a, d)", 508, opFFT2, 0, -1, {m, n}, 7, 2},
        {"IFFT(a)", 509, opIFFT, 0, 0, {iv}, 7, 1},
        {"IFFT(a, d)", 510, opIFFT2, 0, -1, {m, n}, 7, 2},
        {"FFTS(a)", 511, opFFT, 1, 0, {iv}, 7, 1},
        {"FFTS(a, d)", 512, opFFT2, 1, -1, {m, n}, 7, 2},
        {"IFFTS(a)", 513, opIFFT, 1, 0, {iv}, 7, 1},
        {"IFFTS(a, d)", 514, opIFFT2, 1, -1, {m, n}, 7, 2},
    };
    for (const auto& r : rows) checkRow(r);
}

// The empty value fills the place of the omitted last argument, so both forms reach the same
// opcode with equally many values. For FITLINE(x, y) the push adds 1 and the call takes 2 off,
// which is the -1 in the table above.
TEST(BuiltinCallsFits, ShortFitsPushAnEmptyValue) {
    for (int rule : {496, 498, 500, 502}) {
        SCOPED_TRACE(rule);
        // Rules 496 and 502 have only two arguments, so the third is spare for them. Shapes that
        // would draw a warning do not matter, since only the first pass's code is examined.
        ActionCall call(rule, {desc(5, 0), desc(5, 1), desc(5, 1)});
        ASSERT_EQ(call.appended.size(), 2u);
        EXPECT_EQ(call.appended[0], std::make_pair(int(opPUSH_NONE), 0));
    }
    ActionCall longForm(497, {desc(5, 1), desc(5, 1), desc(5, 1)});
    EXPECT_EQ(longForm.appended.size(), 1u);
}

// Bracketed ranks cover just the arguments under complaint: FitPoly with a scalar order reports
// (1,2) for x and y and leaves the order out. LINTERP accepts a rank 2 third argument silently.
TEST(BuiltinCallsFits, Warnings) {
    const cExprDesc v = desc(5, 1), n = desc(5, 0), m = desc(5, 2), z = desc(7, 1);
    const struct {
        int rule;
        std::vector<cExprDesc> args;
        Messages expected;
    } cases[] = {
        {494, {z, v, n},
         {"2035 Linterp - Argument seems to be Complex (must be Real)"}},
        {495, {m, v, n}, {"2024 Interp - Interpolation arrays must be 1-dimensional (2,1)"}},
        {494, {v, v, m}, {}},
        {497, {v, v, n}, {"2020 Fitline - Fitted arrays must be 1-dimensional (1,1,0)"}},
        {499, {v, v, v, v}, {"2021 FitCheby - Order must be a scalar (1)"}},
        {500, {n, v, m}, {"2020 FitPoly - Fitted arrays must be 1-dimensional (1,2)"}},
        {502, {v, v}, {"2022 FitBasis - Basis must be 2-dimensional (1)"}},
        {504, {m, n}, {"2032 Poly - First argument must be 1-dimensional (2)"}},
        {507, {n}, {"2017 FFT - Argument must be an array"}},
        {512, {n, n}, {"2018 FFTS - First argument must be an array"}},
        {506, {v, v}, {"2019 Shifft - Second argument must be a scalar"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        ActionCall call(c.rule, c.args);
        EXPECT_EQ(call.messages, c.expected);
    }
}

}  // namespace
