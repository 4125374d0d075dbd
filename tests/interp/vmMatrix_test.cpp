// Operators, literals, subscripts and transposition on values of two and more dimensions.
#include <gtest/gtest.h>

#include "values/runErrors.h"
#include "vmProgram.h"

namespace {
// Assembles short programs for the interpreter, runs them and compares the variables they leave
// behind with values worked out by hand. Operands go on the stack in program order, an operator or
// store consumes them, and each program closes with opEND. The run gives 0 on success or the
// negated error code, so results are read through the slots that var() resolves. A matrix is
// nested: its outer container holds one row value per first index, and the reals sit in the rows.
// The last test bypasses the interpreter and calls the transposition routine on values it builds
// itself.
class Matrices : public VmProgram {
protected:
    // Pushes the rows as vectors and builds the block of them.
    static void pushMatrix(cAssembler& a, cAsmFunction& f, std::initializer_list<std::initializer_list<double>> rows) {
        // The first row is pushed first and so lies deepest; opBUILD_BLOCK learns from its operand
        // how many of the vectors on top belong to the block.
        for (auto row : rows) pushVector(a, f, row);
        f.op(opBUILD_BLOCK, int(rows.size()));
    }
    // Indices here count from 0, while subscripts in the programs count from 1: at(v, 1, 2) reads
    // the element that a program calls [2, 3]. Works for two-dimensional real values only.
    static double at(const cVar* v, uint32_t i, uint32_t j) { return v->data->elementValue(i)->realAt(j); }
    // A value of rank 0 gives an empty list.
    static std::vector<uint32_t> sizes(const cVar* v) { return std::vector<uint32_t>(v->dims, v->dims + v->rank); }
};

TEST_F(Matrices, BlockLiteralsPadShortRows) {
    cAssembler a;
    auto& m = a.main();
    int x = m.var("x", 0);
    m.op(opLINE, 0);
    pushMatrix(a, m, {{1, 2, 3}, {4, 5}});
    m.op(opASSIGN, x).op(opEND);
    ASSERT_EQ(run(a), 0);
    // The longest row sets the column count, so {4, 5} becomes {4, 5, 0}. The sizes are asserted
    // first because the element reads below rely on them.
    ASSERT_EQ(sizes(var(x)), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(at(var(x), 0, 2), 3.0);
    EXPECT_EQ(at(var(x), 1, 1), 5.0);
    EXPECT_EQ(at(var(x), 1, 2), 0.0);
}

TEST_F(Matrices, ProductsOfVectorsAndMatricesAndElementwiseArrays) {
    cAssembler a;
    auto& m = a.main();
    int A = m.var("A", 0), B = m.var("B", 0), v = m.var("v", 0), p = m.var("p", 0), q = m.var("q", 0);
    int e = m.var("e", 0), d = m.var("d", 0);
    m.op(opLINE, 0);
    pushMatrix(a, m, {{1, 2, 3}, {4, 5, 6}});
    // The declaration decides what opMUL means for A: a matrix product here, element by element
    // for an ARRAY. It must precede the pushes that feed the products.
    m.op(opASSIGN, A).op(opDECLARE_MATRIX, A);
    pushMatrix(a, m, {{1, 0}, {0, 1}, {1, 1}});
    m.op(opASSIGN, B).op(opDECLARE_MATRIX, B);
    pushVector(a, m, {1, 1});
    m.op(opASSIGN, v).op(opDECLARE_VECTOR, v)
        .op(opPUSH_VAR, A).op(opPUSH_VAR, B).op(opMUL).op(opASSIGN, p)     // 2x3 * 3x2
        .op(opPUSH_VAR, v).op(opPUSH_VAR, A).op(opMUL).op(opASSIGN, q)     // vector * matrix
        .op(opPUSH_VAR, v).op(opPUSH_VAR, v).op(opMUL).op(opASSIGN, d)     // dot product
        .op(opPUSH_VAR, A).op(opDECLARE_ARRAY, A).op(opPUSH_VAR, A).op(opMUL).op(opASSIGN, e)
        .op(opEND);
    ASSERT_EQ(run(a), 0);
    ASSERT_EQ(sizes(var(p)), (std::vector<uint32_t>{2, 2}));
    EXPECT_EQ(var(p)->kind, varLinear);
    // Row {1, 2, 3} times column {1, 0, 1} is 1 + 0 + 3 = 4; row {4, 5, 6} times column {0, 1, 1}
    // is 5 + 6 = 11.
    EXPECT_EQ(at(var(p), 0, 0), 4.0);
    EXPECT_EQ(at(var(p), 0, 1), 5.0);
    EXPECT_EQ(at(var(p), 1, 0), 10.0);
    EXPECT_EQ(at(var(p), 1, 1), 11.0);
    // A vector on the left acts as a row, so {1, 1} adds up the columns of A: 1 + 4, 2 + 5, 3 + 6.
    EXPECT_EQ(reals(var(q)), (std::vector<double>{5, 7, 9}));
    // The dot product collapses to a scalar, 1 * 1 + 1 * 1 = 2, which is why it is read with
    // realValue() and not by element.
    EXPECT_EQ(var(d)->rank, 0);
    EXPECT_EQ(var(d)->data->realValue(), 2.0);
    EXPECT_EQ(at(var(e), 1, 2), 36.0);   // element by element once A is an ARRAY
}

TEST_F(Matrices, ShapeErrors) {
    struct Case { const char* what; int want; };
    // The order must match the tests on i below; want holds the positive code, negated when
    // compared.
    const Case cases[] = {{"MATRIX 2x3 * MATRIX 2x3", errLengthMismatch},
                          {"ARRAY vector * ARRAY matrix", errDimension},
                          {"v += 2x3 matrix", errDimension},
                          {"outer product with a matrix", errDimension}};
    for (int i = 0; i < 4; ++i) {
        cAssembler a;
        auto& m = a.main();
        int A = m.var("A", 0), v = m.var("v", 0), r = m.var("r", 0);
        pushMatrix(a, m, {{1, 2, 3}, {4, 5, 6}});
        m.op(opASSIGN, A);
        pushVector(a, m, {1, 2, 3});
        m.op(opASSIGN, v).op(opLINE, 0);
        // The left side has 3 columns and the right side 2 rows, so the inner lengths differ.
        if (i == 0) m.op(opDECLARE_MATRIX, A).op(opPUSH_VAR, A).op(opPUSH_VAR, A).op(opMUL).op(opASSIGN, r);
        // The vector's 3 elements match the matrix's 3 columns, yet a difference in rank alone is
        // an error: the vector is not spread over the rows.
        if (i == 1) m.op(opPUSH_VAR, v).op(opPUSH_VAR, A).op(opMUL).op(opASSIGN, r);
        if (i == 2) m.op(opPUSH_VAR, A).op(opADD_ASSIGN, v);
        if (i == 3) m.op(opPUSH_VAR, v).op(opPUSH_VAR, A).op(opOUTER_ADD).op(opASSIGN, r);
        m.op(opEND);
        EXPECT_EQ(run(a), -cases[i].want) << cases[i].what;
        // A failed statement must leave v as it was. This matters most for case 2, where v is
        // itself the target.
        EXPECT_EQ(reals(var(v)), (std::vector<double>{1, 2, 3})) << cases[i].what;
    }
}

TEST_F(Matrices, OuterProductOfTwoVectors) {
    cAssembler a;
    auto& m = a.main();
    int r = m.var("r", 0);
    m.op(opLINE, 0);
    pushVector(a, m, {1, 2, 3});
    pushVector(a, m, {1, 2});
    m.op(opOUTER_MUL).op(opASSIGN, r).op(opEND);
    ASSERT_EQ(run(a), 0);
    // The operand pushed first supplies the rows and the second the columns, so element [3, 2] is
    // 3 * 2 = 6.
    ASSERT_EQ(sizes(var(r)), (std::vector<uint32_t>{3, 2}));
    EXPECT_EQ(at(var(r), 2, 1), 6.0);
    EXPECT_EQ(at(var(r), 1, 0), 2.0);
}

TEST_F(Matrices, SubscriptedStoresCreateGrowAndSelect) {
    cAssembler a;
    auto& m = a.main();
    int U = m.var("U", 0), C = m.var("C", 0), M = m.var("M", 0), D = m.var("D", 0), v = m.var("v", 0);
    int one = a.constReal(1), two = a.constReal(2), three = a.constReal(3), four = a.constReal(4), zero = a.constReal(0);
    // An element store expects the new value first, then the subscripts, which opMAKE_INDEX
    // gathers into one index. opSHAPE takes them the other way round: sizes first, fill value
    // last.
    m.op(opLINE, 0)
        // U[2, 3] = 1 on an undefined U
        .op(opPUSH_CONST, one).op(opPUSH_CONST, two).op(opPUSH_CONST, three).op(opMAKE_INDEX, 2).op(opASSIGN_ELEMENT, U)
        // ARRAY C[4, 3] : 0; C[*, 2] = {1, 2, 3, 4}
        .op(opPUSH_CONST, four).op(opPUSH_CONST, three).op(opMAKE_INDEX, 2).op(opPUSH_CONST, zero).op(opSHAPE, C);
    pushVector(a, m, {1, 2, 3, 4});
    // opPUSH_NONE stands for the * subscript, so the four values go down the whole of column 2.
    m.op(opPUSH_NONE).op(opPUSH_CONST, two).op(opMAKE_INDEX, 2).op(opASSIGN_ELEMENT, C)
        // ARRAY M[3, 3] : 0; M[v, v] = 1 with v = {1, 3}
        .op(opPUSH_CONST, three).op(opPUSH_CONST, three).op(opMAKE_INDEX, 2).op(opPUSH_CONST, zero).op(opSHAPE, M);
    pushVector(a, m, {1, 3});
    m.op(opASSIGN, v).op(opPUSH_CONST, one).op(opPUSH_VAR, v).op(opPUSH_VAR, v).op(opMAKE_INDEX, 2)
        .op(opASSIGN_ELEMENT, M)
        // D = M[v, v]: the diagonal elements
        .op(opPUSH_VAR, v).op(opPUSH_VAR, v).op(opMAKE_INDEX, 2).op(opPUSH_ELEMENT, M).op(opASSIGN, D)
        // M[4, 1] = 5 grows M to 4 x 3
        .op(opPUSH_CONST, a.constReal(5)).op(opPUSH_CONST, four).op(opPUSH_CONST, one).op(opMAKE_INDEX, 2)
        .op(opASSIGN_ELEMENT, M)
        .op(opEND);
    ASSERT_EQ(run(a), 0);
    // Storing into an undefined variable creates it just large enough for the subscripts, with
    // zeros elsewhere.
    ASSERT_EQ(sizes(var(U)), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(at(var(U), 1, 2), 1.0);
    EXPECT_EQ(at(var(U), 0, 2), 0.0);
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(at(var(C), i, 1), double(i + 1));
        EXPECT_EQ(at(var(C), i, 0), 0.0);
    }
    EXPECT_EQ(at(var(M), 0, 0), 1.0);
    EXPECT_EQ(at(var(M), 2, 2), 1.0);
    // Two vector subscripts are paired, not crossed: {1, 3} with {1, 3} selects [1, 1] and [3, 3],
    // so the corners [1, 3] and [3, 1] stay 0.
    EXPECT_EQ(at(var(M), 0, 2), 0.0);
    EXPECT_EQ(at(var(M), 2, 0), 0.0);
    // Only the first dimension grows, from 3 to 4, and the elements stored earlier keep their
    // places.
    ASSERT_EQ(sizes(var(M)), (std::vector<uint32_t>{4, 3}));
    EXPECT_EQ(at(var(M), 3, 0), 5.0);
    EXPECT_EQ(at(var(M), 2, 2), 1.0);
    // Paired subscripts read one element per pair, giving a vector of 2 rather than a 2 x 2
    // matrix.
    EXPECT_EQ(reals(var(D)), (std::vector<double>{1, 1}));
}

TEST_F(Matrices, StoreErrorsAndRankChange) {
    for (int i = 0; i < 3; ++i) {
        cAssembler a;
        auto& m = a.main();
        int C = m.var("C", 0);
        pushMatrix(a, m, {{1, 2, 3}, {4, 5, 6}});
        m.op(opASSIGN, C).op(opLINE, 0);
        if (i == 0) {   // C[*, 2] = a vector of 3 where C has 2 rows
            pushVector(a, m, {1, 2, 3});
            m.op(opPUSH_NONE).op(opPUSH_CONST, a.constReal(2)).op(opMAKE_INDEX, 2).op(opASSIGN_ELEMENT, C);
        } else if (i == 1) {   // C[3] = 1: the old contents go, C becomes a 3-vector
            m.op(opPUSH_CONST, a.constReal(1)).op(opPUSH_CONST, a.constReal(3)).op(opMAKE_INDEX, 1)
                .op(opASSIGN_ELEMENT, C);
        } else {   // a 3 x 2 matrix into one row of 3: more value dimensions than free ones
            pushMatrix(a, m, {{1, 2}, {3, 4}, {5, 6}});
            m.op(opPUSH_CONST, a.constReal(1)).op(opPUSH_NONE).op(opMAKE_INDEX, 2).op(opASSIGN_ELEMENT, C);
        }
        m.op(opEND);
        // Indexed by i. The two failing stores must also leave C untouched, which the check of its
        // element [2, 2] shows.
        const int want[] = {errLengthMismatch, 0, errDimension};
        EXPECT_EQ(run(a), -want[i]) << i;
        if (i == 1) EXPECT_EQ(reals(var(C)), (std::vector<double>{0, 0, 1}));
        else EXPECT_EQ(at(var(C), 1, 1), 5.0) << i;
    }
}

TEST_F(Matrices, ElementwiseOperatorsAndMasksOnMatrices) {
    cAssembler a;
    auto& m = a.main();
    int M = m.var("M", 0), S = m.var("S", 0), B = m.var("B", 0);
    int two = a.constReal(2);
    m.op(opLINE, 0);
    pushMatrix(a, m, {{1, 2}, {3, 4}});
    m.op(opASSIGN, M)
        .op(opPUSH_VAR, M).op(opPUSH_CONST, two).op(opMUL).op(opPUSH_VAR, M).op(opADD).op(opASSIGN, S)   // 3 M
        .op(opPUSH_VAR, M).op(opPUSH_CONST, two).op(opGT).op(opASSIGN, B)
        // WHERE M > 2: M = 0 ELSE M = -M
        .op(opPUSH_VAR, B).op(opPUSH_CONST, a.constReal(0)).op(opASSIGN_WHERE, M)
        .op(opPUSH_VAR, M).op(opNEGATE).op(opASSIGN_ELSEWHERE, M).op(opDISCARD).op(opEND);
    ASSERT_EQ(run(a), 0);
    // 4 * 2 + 4 = 12 and 2 * 2 + 2 = 6.
    EXPECT_EQ(at(var(S), 1, 1), 12.0);
    EXPECT_EQ(at(var(S), 0, 1), 6.0);
    ASSERT_EQ(var(B)->type, typeBool);
    // The comparison is strict: 3 > 2 sets its mask element, while the 2 at [1, 2] does not.
    EXPECT_EQ(var(B)->data->elementValue(1)->boolAt(0), 1);
    EXPECT_EQ(var(B)->data->elementValue(0)->boolAt(1), 0);
    // The mask stays on the stack beneath the values of both stores until opDISCARD drops it. The
    // first store zeroes row 2, where the mask is true; the second writes -M only where it is
    // false, giving -1 and -2 in row 1.
    EXPECT_EQ(at(var(M), 0, 0), -1.0);
    EXPECT_EQ(at(var(M), 0, 1), -2.0);
    EXPECT_EQ(at(var(M), 1, 0), 0.0);
    EXPECT_EQ(at(var(M), 1, 1), 0.0);
}

TEST_F(Matrices, TransposeRotatesTheIndices) {
    int32_t st = 0;
    const uint32_t d2[] = {2, 3}, t2[] = {3, 2};
    cVar src(varComputed, typeNumeric, 2, d2, &st), res(varComputed, typeNumeric, 2, t2, &st);
    for (uint32_t i = 0; i < 2; ++i)
        for (uint32_t j = 0; j < 3; ++j) {
            // Each value spells out its own position, 12 being row 1, column 2, so a misplaced
            // element shows up in the comparison.
            const double x = 10.0 * i + j;
            src.data->elementValue(i)->setRealAt(j, &x);
        }
    // The target comes first and must already have the transposed sizes, here 3 x 2 for a 2 x 3
    // source.
    cVar::fillTransposed(&res, &src);
    for (uint32_t i = 0; i < 2; ++i)
        for (uint32_t j = 0; j < 3; ++j) EXPECT_EQ(at(&res, j, i), 10.0 * i + j);

    // With three dimensions the last index moves to the front and the others keep their order:
    // sizes {2, 3, 4} become {4, 2, 3}.
    const uint32_t d3[] = {2, 3, 4}, t3[] = {4, 2, 3};
    cVar cube(varComputed, typeNumeric, 3, d3, &st), rot(varComputed, typeNumeric, 3, t3, &st);
    ASSERT_EQ(st, 0);
    // Steps through the two outer levels to the innermost row; the third index is then applied to
    // that row.
    auto leaf = [](const cVar& v, uint32_t i, uint32_t j) { return v.data->elementValue(i)->elementValue(j); };
    for (uint32_t i = 0; i < 2; ++i)
        for (uint32_t j = 0; j < 3; ++j)
            for (uint32_t k = 0; k < 4; ++k) {
                const double x = 100.0 * i + 10.0 * j + k;
                leaf(cube, i, j)->setRealAt(k, &x);
            }
    // For example, 123 stored at [1][2][3] of the cube must turn up at [3][1][2] of the result.
    cVar::fillTransposed(&rot, &cube);
    for (uint32_t i = 0; i < 2; ++i)
        for (uint32_t j = 0; j < 3; ++j)
            for (uint32_t k = 0; k < 4; ++k) EXPECT_EQ(leaf(rot, k, i)->realAt(j), 100.0 * i + 10.0 * j + k);
}
}  // namespace
