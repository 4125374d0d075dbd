// Element functions: real and complex results, promotion of real arguments to complex where the
// real result is undefined, rounding to powers of ten, ATAN2 and the errors they report.
#include <gtest/gtest.h>

#include <cmath>

#include "builtinsProgram.h"
#include "values/runErrors.h"

namespace {
using ElementFunctions = BuiltinProgram;
const double pi = 3.14159265358979323846;

TEST_F(ElementFunctions, ResultsAndTheirTypes) {
    // `operand` is 1 where ROUND is given its second argument. `im` is compared just for complex
    // results; for real ones it is a filler of the same length.
    struct Case { const char* what; cPush push; int op, operand; int type; std::vector<double> re, im; };
    const int R = typeNumeric, C = typeComplex;
    // One element outside the real range makes the whole vector complex: SQRT([4, -4]) gives 2+0i
    // and 0+2i. ROUND sends halves upwards, so 2.5 gives 3 but -2.5 gives -2. Its second argument
    // is a power of ten: -2 rounds 1234.5678 to hundredths, 1234.57, and 2 rounds 1234 to
    // hundreds, 1200. ATAN2 takes the ordinate first, so (1, 0) gives pi/2, and a complex argument
    // makes its result complex even when the imaginary part is 0.
    const Case cases[] = {
        {"SQRT(4)", real(4), opSQRT, 0, R, {2}, {0}},
        {"SQRT(-4)", real(-4), opSQRT, 0, C, {0}, {2}},
        {"SQRT([4, -4])", vec({4, -4}), opSQRT, 0, C, {2, 0}, {0, 2}},
        {"LN(-1)", real(-1), opLOG, 0, C, {0}, {pi}},
        {"LOG10(100)", real(100), opLOG10, 0, R, {2}, {0}},
        {"ASIN(0.5)", real(0.5), opASIN, 0, R, {std::asin(0.5)}, {0}},
        {"ASIN(2)", real(2), opASIN, 0, C, {pi / 2}, {std::log(2 + std::sqrt(3.0))}},
        {"ACOSH(1)", real(1), opACOSH, 0, R, {0}, {0}},
        {"ACOSH(0.5)", real(0.5), opACOSH, 0, C, {0}, {std::acos(0.5)}},
        {"ATANH(0.5)", real(0.5), opATANH, 0, R, {std::atanh(0.5)}, {0}},
        {"ACOTH(2)", real(2), opACOTH, 0, R, {std::atanh(0.5)}, {0}},
        {"ABS(3+4i)", complexValue(3, 4), opABS, 0, R, {5}, {0}},
        {"ABS2(3+4i)", complexValue(3, 4), opABS2, 0, R, {25}, {0}},
        {"ARG(-1+0i)", complexValue(-1, 0), opARG, 0, R, {pi}, {0}},
        {"ABS([-1, 2])", vec({-1, 2}), opABS, 0, R, {1, 2}, {0, 0}},
        {"REAL(3+4i)", complexValue(3, 4), opREAL, 0, R, {3}, {0}},
        {"IMAG(3+4i)", complexValue(3, 4), opIMAG, 0, R, {4}, {0}},
        {"IMAG([1, 2])", vec({1, 2}), opIMAG, 0, R, {0, 0}, {0, 0}},
        {"CONJ(3+4i)", complexValue(3, 4), opCONJ, 0, C, {3}, {-4}},
        {"SIGN(-3)", real(-3), opSIGN, 0, R, {-1}, {0}},
        {"ROUND(2.5)", real(2.5), opROUND, 0, R, {3}, {0}},
        {"ROUND(-2.5)", real(-2.5), opROUND, 0, R, {-2}, {0}},
        {"ROUND(1234.5678, -2)", args({real(1234.5678), real(-2)}), opROUND, 1, R, {1234.57}, {0}},
        {"ROUND(1234, 2)", args({real(1234), real(2)}), opROUND, 1, R, {1200}, {0}},
        {"FLOOR(-1.5)", real(-1.5), opFLOOR, 0, R, {-2}, {0}},
        {"CEIL(1.2)", real(1.2), opCEIL, 0, R, {2}, {0}},
        {"TRUNC(-1.7)", real(-1.7), opTRUNC, 0, R, {-1}, {0}},
        {"EXP(0)", real(0), opEXP, 0, R, {1}, {0}},
        {"COS([0, pi])", vec({0, pi}), opCOS, 0, R, {1, -1}, {0, 0}},
        {"ATAN2(1, 1)", args({real(1), real(1)}), opATAN2, 0, R, {pi / 4}, {0}},
        {"ATAN2(1, 1+0i)", args({real(1), complexValue(1, 0)}), opATAN2, 0, C, {pi / 4}, {0}},
        {"ATAN2([1, -1], [0, 0])", args({vec({1, -1}), vec({0, 0})}), opATAN2, 0, R, {pi / 2, -pi / 2}, {0, 0}},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(apply(c.push, c.op, c.operand), 0) << c.what;
        // The type is checked apart from the values, because a complex result with imaginary part
        // 0 would pass the comparison of the real parts.
        EXPECT_EQ(result()->type, c.type) << c.what;
        const std::vector<double> re = reals(result()), im = imags(result());
        // Stops the test on a wrong length, since the loop below indexes both lists.
        ASSERT_EQ(re.size(), c.re.size()) << c.what;
        for (size_t i = 0; i < re.size(); ++i) {
            EXPECT_NEAR(re[i], c.re[i], 1e-12) << c.what << " [" << i << "]";
            if (c.type == C) {
                EXPECT_NEAR(im[i], c.im[i], 1e-12) << c.what << " [" << i << "]";
            }
        }
        EXPECT_TRUE(stackKept()) << c.what;
    }
}

TEST_F(ElementFunctions, Errors) {
    struct Case { const char* what; cPush push; int op, operand, want; };
    // ROUND needs a whole power of ten. ATAN2 refuses i, although the results above show that it
    // takes 1+0i. LN(0) is an error because there is no complex value to move to, unlike LN(-1).
    // EXP(1000) is beyond the range of a double.
    const Case cases[] = {
        {"ROUND(x, 0.5)", args({real(2), real(0.5)}), opROUND, 1, errNonIntegerOrder},
        {"ROUND(x, \"a\")", args({real(2), text("a")}), opROUND, 1, errType},
        {"ATAN2(1, i)", args({real(1), complexValue(0, 1)}), opATAN2, 0, errType},
        {"ATAN2 of ranks 1 and 2", args({vec({1}), mat({{1}, {2}})}), opATAN2, 0, errDimension},
        {"EXP(1000)", real(1000), opEXP, 0, errOverflow},
        {"LN(0)", real(0), opLOG, 0, errNumeric},
        {"SQRT(\"a\")", text("a"), opSQRT, 0, errType},
        {"SIN(missing)", none(), opSIN, 0, errStack},
        {"IMAG(\"a\")", text("a"), opIMAG, 0, errType},
    };
    for (const Case& c : cases) EXPECT_EQ(apply(c.push, c.op, c.operand), -c.want) << c.what;
}

// An owned argument is never changed; REAL of a real variable is the variable itself.
TEST_F(ElementFunctions, OwnedArgumentsStayAndRealOfRealIsTheVariable) {
    cAssembler a;
    auto& m = a.main();
    int x = m.var("x", 0), s = m.var("s", 0), r = m.var("r", 0), u = m.var("u", 0);
    // The last statement takes SQRT of `u`, which was never assigned, so the run stops there with
    // an error. The assignments before it have been made and can be inspected.
    m.op(opLINE, 0).op(opPUSH_CONST, a.constReal(-4)).op(opASSIGN, x)
        .op(opPUSH_VAR, x).op(opSQRT).op(opASSIGN, s)
        .op(opPUSH_VAR, x).op(opREAL).op(opASSIGN, r)
        .op(opPUSH_VAR, u).op(opSQRT).op(opASSIGN, r).op(opEND);
    EXPECT_EQ(run(a), -errUndefined);
    EXPECT_STREQ(errorName(), "u");
    // SQRT of -4 has to become complex, and must do so in a value of its own: `x` stays numeric
    // and keeps -4, while `s` gets 2i.
    EXPECT_EQ(var(x)->type, typeNumeric);
    EXPECT_EQ(var(x)->data->realValue(), -4.0);
    EXPECT_EQ(var(s)->type, typeComplex);
    EXPECT_EQ(var(s)->data->imagValue(), 2.0);
    // Still REAL(x), since the second assignment to `r` was never reached.
    EXPECT_EQ(var(r)->data->realValue(), -4.0);
}

TEST_F(ElementFunctions, RandomNumbersRepeatAfterTheSameSeed) {
    cAssembler a;
    auto& m = a.main();
    int r1 = m.var("r1", 0), r2 = m.var("r2", 0), v = m.var("v", 0);
    // Sets the seed to 5 and stores one RAND(1) in the given variable. Seeding inside each draw is
    // what makes the two draws equal.
    auto draw = [&](int slot) {
        m.op(opPUSH_CONST, a.constReal(5)).op(opRANDOMIZE_SEED).op(opPUSH_CONST, a.constReal(1)).op(opRAND)
            .op(opASSIGN, slot);
    };
    m.op(opLINE, 0);
    draw(r1);
    draw(r2);
    // With a vector argument RAND gives a vector; this draw goes on from the seed set last.
    vec({2, 4})(a, m);
    m.op(opRAND).op(opASSIGN, v).op(opEND);
    ASSERT_EQ(run(a), 0);
    const double x = var(r1)->data->realValue();
    // Compared exactly: the same seed must give the same number to the last bit.
    EXPECT_EQ(x, var(r2)->data->realValue());
    EXPECT_GE(x, 0.0);
    EXPECT_LE(x, 1.0);
    // The number is k / 32767 for a whole k from 0 to 32767, so multiplying by 32767 has to give a
    // whole number again.
    EXPECT_EQ(std::round(x * 32767), x * 32767);
    // 4 is the larger of the two arguments, and serves as the upper bound for both elements.
    for (double e : reals(var(v))) EXPECT_LE(e, 4.0);
}
}  // namespace
