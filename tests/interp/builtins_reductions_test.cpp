// DIM, LENGTH, MAX, MIN, LOC, LOCMAX, LOCMIN, SORT, SUM, PROD, MEAN, VAR and STDEV.
#include <gtest/gtest.h>

#include <cmath>

#include "builtinsProgram.h"
#include "values/runErrors.h"

namespace {
using Reductions = BuiltinProgram;

// Tables of built-in calls are run through apply(), which takes a step that pushes the arguments,
// then an opcode and its operand, and gives back 0 or a negated error code. After a success the
// value is read through result(). The pushers are ordinary function values, so args() can join
// them and a lambda can stand in where no helper fits. One test assembles a whole program instead,
// because it has to look at variables after the run.
const auto m23 = mat({{1, 2, 3}, {4, 5, 6}});
// An empty vector: the indices of an all-false mask.
const cPush empty = [](cAssembler& a, cAsmFunction& f) {
    // A single false element gives the index search nothing to report, so what remains on the
    // stack is a vector of length 0.
    mask({0})(a, f);
    // Operand 1 selects the form that takes one mask; operand 0 is the search form with a value
    // and an array.
    f.op(opINDEX, 1);
};

TEST_F(Reductions, Results) {
    // The wanted elements are listed flat and the rank is kept apart, since a scalar 5 and a
    // one-element vector would otherwise look the same. For the reductions, operand 1 says that a
    // dimension was pushed after the array.
    struct Case { const char* what; cPush push; int op, operand; std::vector<double> want; int rank; };
    // A search that fails gives one past the end: 4 for a vector of three, and {3, 3} for a 2 x 2
    // matrix. Ties in a matrix go to the first in row order, so {{1, 5}, {5, 2}} has its maximum
    // at {1, 2}. The variance divides by n: for 1, 2, 3, 4 the mean is 2.5 and the squares add up
    // to 5, giving 5 / 4 = 1.25. For complex input it uses squared distances: 1+i and -1-i have
    // mean 0 and give (2 + 2) / 2 = 2.
    const Case cases[] = {
        {"DIM(5)", real(5), opDIM, 0, {0}, 0},
        {"DIM(m)", m23, opDIM, 0, {2}, 0},
        {"LENGTH(5)", real(5), opLENGTH, 0, {1}, 0},
        {"LENGTH(v)", vec({1, 2, 3}), opLENGTH, 0, {3}, 0},
        {"LENGTH(3x4)", mat({{1, 2, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 4}}), opLENGTH, 0, {3, 4}, 1},
        {"MAX(v)", vec({3, 9, 2}), opMAX, 0, {9}, 0},
        {"MIN(v)", vec({3, 9, 2}), opMIN, 0, {2}, 0},
        {"MAX(m)", mat({{1, 7}, {3, 2}}), opMAX, 0, {7}, 0},
        {"LOC(mask)", mask({0, 1, 0, 1}), opINDEX, 1, {2, 4}, 1},
        {"LOC(all false)", mask({0, 0}), opINDEX, 1, {}, 1},
        {"LOC(7, v)", args({real(7), vec({5, 6, 7, 7})}), opINDEX, 0, {3}, 0},
        {"LOC(9, v) past the end", args({real(9), vec({5, 6, 7})}), opINDEX, 0, {4}, 0},
        {"LOC(2, m)", args({real(2), mat({{1, 3}, {2, 2}})}), opINDEX, 0, {2, 1}, 1},
        {"LOC(8, m) not found", args({real(8), mat({{1, 3}, {2, 2}})}), opINDEX, 0, {3, 3}, 1},
        {"LOCMAX first of ties", vec({1, 3, 3}), opLOCMAX, 0, {2}, 0},
        {"LOCMIN", vec({4, 1, 1}), opLOCMIN, 0, {2}, 0},
        {"LOCMAX(m)", mat({{1, 5}, {5, 2}}), opLOCMAX, 0, {1, 2}, 1},
        {"LOCMIN(m)", mat({{1, 5}, {0, 2}}), opLOCMIN, 0, {2, 1}, 1},
        {"SORT(v)", vec({3, 1, 2}), opSORT, 0, {1, 2, 3}, 1},
        {"SORT(5)", real(5), opSORT, 0, {5}, 0},
        {"SUM(5)", real(5), opSUM, 0, {5}, 0},
        {"SUM(v)", vec({1, 2, 3}), opSUM, 0, {6}, 0},
        {"PROD(v)", vec({2, 3, 4}), opPRODUCT, 0, {24}, 0},
        {"SUM(v, 1)", args({vec({1, 2, 3}), real(1)}), opSUM, 1, {6}, 0},
        {"SUM(m, 1)", args({m23, real(1)}), opSUM, 1, {5, 7, 9}, 1},
        {"SUM(m, 2)", args({m23, real(2)}), opSUM, 1, {6, 15}, 1},
        {"PROD(m, 2)", args({m23, real(2)}), opPRODUCT, 1, {6, 120}, 1},
        {"MEAN(v)", vec({1, 2, 3, 4}), opMEAN, 0, {2.5}, 0},
        {"MEAN(m, 2)", args({m23, real(2)}), opMEAN, 1, {2, 5}, 1},
        {"MEAN(m, 1)", args({m23, real(1)}), opMEAN, 1, {2.5, 3.5, 4.5}, 1},
        {"MEAN(v, 1)", args({vec({1, 2, 3, 4}), real(1)}), opMEAN, 1, {2.5}, 0},
        {"VAR(v)", vec({1, 2, 3, 4}), opVAR, 0, {1.25}, 0},
        {"VAR(5)", real(5), opVAR, 0, {0}, 0},
        {"STDEV(v)", vec({1, 2, 3, 4}), opSTDEV, 0, {std::sqrt(1.25)}, 0},
        {"VAR(m, 2)", args({m23, real(2)}), opVAR, 1, {2.0 / 3, 2.0 / 3}, 1},
        {"VAR(m, 1)", args({m23, real(1)}), opVAR, 1, {2.25, 2.25, 2.25}, 1},
        {"STDEV(m, 1)", args({m23, real(1)}), opSTDEV, 1, {1.5, 1.5, 1.5}, 1},
        {"VAR of complex", complexVec({{1, 1}, {-1, -1}}), opVAR, 0, {2}, 0},
    };
    for (const Case& c : cases) {
        // A fatal check, because the lines below read a result that exists only after a successful
        // run.
        ASSERT_EQ(apply(c.push, c.op, c.operand), 0) << c.what;
        ASSERT_EQ(result()->rank, c.rank) << c.what;
        const std::vector<double> got = reals(result());
        // The sizes must agree before the loop, which indexes the wanted values with the positions
        // of the computed ones.
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        // A tolerance is needed as values such as 2/3 and the square root of 1.25 have no exact
        // binary form.
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-12) << c.what << " [" << i << "]";
        EXPECT_TRUE(stackKept()) << c.what;
        // This matters for the complex row: the variance of complex numbers is itself real.
        EXPECT_NE(result()->type, typeComplex) << c.what;
    }
}

TEST_F(Reductions, Errors) {
    // The error codes are written as positive numbers here and negated in the comparison.
    struct Case { const char* what; cPush push; int op, operand, want; };
    // An empty vector is refused with different codes: errEmpty by SUM, PROD and MAX, but
    // errNumeric by MEAN. A dimension argument that is out of range, fractional or a vector gives
    // errDimension, while text in its place gives errType. The mask matrix is made by stacking two
    // mask vectors with opBUILD_BLOCK.
    const Case cases[] = {
        {"MAX([])", empty, opMAX, 0, errEmpty},
        {"MAX of complex", complexVec({{1, 1}}), opMAX, 0, errComplexIllegal},
        {"LOCMAX of a scalar", real(5), opLOCMAX, 0, errDimension},
        {"LOCMIN of complex", complexVec({{1, 1}}), opLOCMIN, 0, errComplexIllegal},
        {"LOC of a string in reals", args({text("a"), vec({1, 2})}), opINDEX, 0, errType},
        {"LOC(v, v)", args({vec({1}), vec({1, 2})}), opINDEX, 0, errDimension},
        {"LOC(1, [])", args({real(1), empty}), opINDEX, 0, errEmpty},
        {"LOC(reals)", vec({1, 0}), opINDEX, 1, errType},
        {"LOC(mask matrix)", args({mask({1, 0}), mask({0, 1}), [](cAssembler&, cAsmFunction& f) { f.op(opBUILD_BLOCK, 2); }}),
         opINDEX, 1, errDimension},
        {"SUM([])", empty, opSUM, 0, errEmpty},
        {"PROD([])", empty, opPRODUCT, 0, errEmpty},
        {"SUM(m, 3)", args({m23, real(3)}), opSUM, 1, errDimension},
        {"SUM(m, 1.5)", args({m23, real(1.5)}), opSUM, 1, errDimension},
        {"SUM(m, \"a\")", args({m23, text("a")}), opSUM, 1, errType},
        {"SUM(m, [1])", args({m23, vec({1})}), opSUM, 1, errDimension},
        {"SUM(missing)", none(), opSUM, 0, errStack},
        {"SORT(m)", m23, opSORT, 0, errDimension},
        {"SORT of complex", complexVec({{1, 1}, {0, 1}}), opSORT, 0, errComplexIllegal},
        {"MEAN([])", empty, opMEAN, 0, errNumeric},
        {"MEAN(\"a\")", text("a"), opMEAN, 0, errType},
        {"VAR(m, 0)", args({m23, real(0)}), opVAR, 1, errDimension},
        {"STDEV(m, 4)", args({m23, real(4)}), opSTDEV, 1, errDimension},
    };
    for (const Case& c : cases) {
        // A non-fatal check, so one wrong row does not hide the rows after it.
        EXPECT_EQ(apply(c.push, c.op, c.operand), -c.want) << c.what;
    }
}

// Strings are ordered as text and false sorts before true; the results keep the type of the
// elements.
TEST_F(Reductions, StringsAndBooleans) {
    ASSERT_EQ(apply(textVec({"b", "a", "c"}), opMAX), 0);
    EXPECT_EQ(result()->type, typeString);
    EXPECT_EQ(result()->data->stringValue(), cString("c"));
    ASSERT_EQ(apply(textVec({"b", "a", "c"}), opSORT), 0);
    // stringAt() counts from 0 whatever index base the program uses.
    EXPECT_EQ(result()->data->stringAt(0), cString("a"));
    EXPECT_EQ(result()->data->stringAt(2), cString("c"));
    // The position found is a program index, counted from 1 here, so the third string gives 3.
    ASSERT_EQ(apply(args({text("c"), textVec({"b", "a", "c"})}), opINDEX), 0);
    EXPECT_EQ(result()->data->realValue(), 3.0);
    ASSERT_EQ(apply(mask({1, 0, 1}), opSORT), 0);
    EXPECT_EQ(bools(result()), (std::vector<int>{0, 1, 1}));
    ASSERT_EQ(apply(mask({0, 1, 0}), opMIN), 0);
    EXPECT_EQ(result()->data->boolValue(), 0);
}

TEST_F(Reductions, IndicesFollowTheIndexBase) {
    // Passed as the last argument of apply(), this sets the first index to 0 for the program.
    auto base0 = [](cAssembler&, cAsmFunction& f) { f.op(opFIRST_INDEX, 0); };
    // The same mask gives {2, 4} with the first index at 1; both positions move down by one.
    ASSERT_EQ(apply(mask({0, 1, 0, 1}), opINDEX, 1, base0), 0);
    EXPECT_EQ(reals(result()), (std::vector<double>{1, 3}));
    ASSERT_EQ(apply(vec({1, 3, 3}), opLOCMAX, 0, base0), 0);
    EXPECT_EQ(result()->data->realValue(), 1.0);
    // The base applies to row and column alike: {2, 1} becomes {1, 0}.
    ASSERT_EQ(apply(args({real(2), mat({{1, 3}, {2, 2}})}), opINDEX, 0, base0), 0);
    EXPECT_EQ(reals(result()), (std::vector<double>{1, 0}));
}

// Reductions along a dimension keep a VECTOR or MATRIX kind; owned arguments stay unchanged.
TEST_F(Reductions, KindsAndOwnedArguments) {
    cAssembler a;
    auto& m = a.main();
    int A = m.var("A", 0), v = m.var("v", 0), s = m.var("s", 0), sd = m.var("sd", 0), q = m.var("q", 0);
    m.op(opLINE, 0);
    m23(a, m);
    // Declaring A a matrix gives it the kind that the sum along a dimension is later expected to
    // carry over.
    m.op(opASSIGN, A).op(opDECLARE_MATRIX, A);
    vec({3, 1, 2})(a, m);
    // The three results go to separate variables, so v can be compared with its first value after
    // SORT and VAR have used it.
    m.op(opASSIGN, v)
        .op(opPUSH_VAR, A).op(opPUSH_CONST, a.constReal(1)).op(opSUM, 1).op(opASSIGN, s)
        .op(opPUSH_VAR, v).op(opSORT).op(opASSIGN, sd)
        .op(opPUSH_VAR, v).op(opVAR).op(opASSIGN, q).op(opEND);
    ASSERT_EQ(run(a), 0);
    EXPECT_EQ(var(s)->kind, var(A)->kind);
    EXPECT_EQ(reals(var(s)), (std::vector<double>{5, 7, 9}));
    EXPECT_EQ(reals(var(sd)), (std::vector<double>{1, 2, 3}));
    // SORT works on a value that v still owns, so it has to order a copy; sorting in place would
    // show up here as 1, 2, 3.
    EXPECT_EQ(reals(var(v)), (std::vector<double>{3, 1, 2}));
    // The mean is 2 and the squared deviations are 1, 1 and 0, hence 2/3.
    EXPECT_NEAR(var(q)->data->realValue(), 2.0 / 3, 1e-15);
}

TEST_F(Reductions, SumOverTheMiddleOfThreeDimensions) {
    // A 2 x 3 x 4 array of ones: the sum over dimension 2 is a 2 x 4 array of threes.
    cPush cube = [](cAssembler& a, cAsmFunction& f) {
        // Two 3 x 4 matrices are left on the stack for opBUILD_BLOCK to join along a new first
        // dimension.
        for (int i = 0; i < 2; ++i) mat({{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}})(a, f);
        f.op(opBUILD_BLOCK, 2);
    };
    ASSERT_EQ(apply(args({cube, real(2)}), opSUM, 1), 0);
    ASSERT_EQ(sizes(result()), (std::vector<uint32_t>{2, 4}));
    // A result of rank 2 is held as nested rows, so this reads the last element of the second row:
    // three ones added over the removed dimension.
    EXPECT_EQ(result()->data->elementValue(1)->realAt(3), 3.0);
    EXPECT_TRUE(stackKept());
}
}  // namespace
