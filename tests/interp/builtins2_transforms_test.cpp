// Exchange of halves, Fourier transforms, linear algebra and complex packing run as assembled
// programs: results, and the error each bad argument stops the run with.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "values/runErrors.h"
#include "vmProgram.h"

namespace {
// Assembles small programs for the transform and matrix opcodes, runs them on the machine and
// inspects what is left in the main program's variables. Arguments are pushed first, then comes
// the opcode; function forms leave a result that is assigned to a variable, while statement forms
// change or fill an operand and leave nothing to assign. A failed run is recognised by the negated
// error code that run returns. Expected numbers are small enough to be worked out by hand.
class Transforms : public VmProgram {
protected:
    // Pushes the rows in order and then joins as many stack entries as there are rows, so the
    // first row gets index 0. Whatever lay on the stack before stays below the finished matrix.
    static void pushMatrix(cAssembler& a, cAsmFunction& f, std::initializer_list<std::initializer_list<double>> rows) {
        for (auto row : rows) pushVector(a, f, row);
        f.op(opBUILD_BLOCK, int(rows.size()));
    }
    // Row i, then column j, both counted from 0 whatever first index the program uses. Meant for
    // rank 2 only: a cube needs one more elementValue step. Of a complex matrix it gives the real
    // part.
    static double at(const cVar* v, uint32_t i, uint32_t j) { return v->data->elementValue(i)->realAt(j); }
    static std::vector<uint32_t> sizes(const cVar* v) { return std::vector<uint32_t>(v->dims, v->dims + v->rank); }
};

// The program pushes the arguments and runs the opcode; the loop adds the opening line marker and
// the end. code is written as a positive number and negated when compared.
struct ErrorCase {
    const char* what;
    std::function<void(cAssembler&, cAsmFunction&)> program;
    int32_t code;
};

TEST_F(Transforms, BadArgumentsStopWithTheirCodes) {
    // Copying an initializer_list does not copy its elements, so the returned closure is valid
    // only within the expression that made it. Call it at once, as in vec({1, 2})(a, m), and never
    // store it.
    auto vec = [](std::initializer_list<double> v) {
        return [v](cAssembler& a, cAsmFunction& m) { pushVector(a, m, v); };
    };
    auto num = [](cAssembler& a, cAsmFunction& m, double d) { m.op(opPUSH_CONST, a.constReal(d)); };
    // Some cases fix which check comes first: a complex scalar given to SVD or LINSOLSVD is
    // reported as complex and not for its missing dimensions. Others mark limits: one element is
    // refused by FFT although 1 is a power of two, and dimensions count from 1, so 0 and rank + 1
    // both fail. The 2 x 6 matrix fails along 2 because of the 6; its other extent would be a
    // power of two.
    const ErrorCase cases[] = {
        {"DET of a 2 x 3 matrix", [&](cAssembler& a, cAsmFunction& m) { pushMatrix(a, m, {{1, 2, 3}, {4, 5, 6}}); m.op(opDET); }, errNotSquare},
        {"DET of a vector", [&](cAssembler& a, cAsmFunction& m) { vec({1, 2})(a, m); m.op(opDET); }, errDimension},
        {"INV of a string", [&](cAssembler& a, cAsmFunction& m) { m.op(opPUSH_CONST, a.constString("x")).op(opINV); }, errType},
        {"IDENT of 2.5", [&](cAssembler& a, cAsmFunction& m) { num(a, m, 2.5); m.op(opIDENT); }, errIndexNotInteger},
        {"IDENT below the first index", [&](cAssembler& a, cAsmFunction& m) { num(a, m, 0); m.op(opIDENT); }, errIndexRange},
        {"IDENT of a vector", [&](cAssembler& a, cAsmFunction& m) { vec({3})(a, m); m.op(opIDENT); }, errDimension},
        {"FFT of 6 elements", [&](cAssembler& a, cAsmFunction& m) { vec({1, 2, 3, 4, 5, 6})(a, m); m.op(opFFT); }, errNotPowerOf2},
        {"FFT of 1 element", [&](cAssembler& a, cAsmFunction& m) { vec({1})(a, m); m.op(opFFT); }, errNotPowerOf2},
        {"FFT of a scalar", [&](cAssembler& a, cAsmFunction& m) { num(a, m, 1); m.op(opFFT); }, errDimension},
        {"IFFT statement of a string", [&](cAssembler& a, cAsmFunction& m) { m.op(opPUSH_CONST, a.constString("ab")).op(opIFFT_STMT); }, errType},
        {"FFT_DIM of 2 x 6 along 2", [&](cAssembler& a, cAsmFunction& m) { pushMatrix(a, m, {{1, 2, 3, 4, 5, 6}, {1, 2, 3, 4, 5, 6}}); num(a, m, 2); m.op(opFFT2); }, errNotPowerOf2},
        {"FFT_DIM along 0", [&](cAssembler& a, cAsmFunction& m) { vec({1, 2})(a, m); num(a, m, 0); m.op(opFFT2); }, errDimension},
        {"FFT_DIM above the rank", [&](cAssembler& a, cAsmFunction& m) { vec({1, 2})(a, m); num(a, m, 2); m.op(opFFT2); }, errDimension},
        {"SHIFFT_DIM along 1.5", [&](cAssembler& a, cAsmFunction& m) { vec({1, 2})(a, m); num(a, m, 1.5); m.op(opSHIFFT2); }, errDimension},
        {"SHIFFT_DIM of a scalar", [&](cAssembler& a, cAsmFunction& m) { num(a, m, 1); num(a, m, 1); m.op(opSHIFFT2); }, errDimension},
        {"SHIFFT_DIM along a string", [&](cAssembler& a, cAsmFunction& m) { vec({1, 2})(a, m); m.op(opPUSH_CONST, a.constString("1")).op(opSHIFFT2); }, errType},
        {"LINSOL of a 2 x 3 matrix", [&](cAssembler& a, cAsmFunction& m) { pushMatrix(a, m, {{1, 2, 3}, {4, 5, 6}}); vec({1, 2})(a, m); m.op(opLINSOL); }, errNotSquare},
        {"LINSOL with a short b", [&](cAssembler& a, cAsmFunction& m) { pushMatrix(a, m, {{1, 2}, {4, 5}}); vec({1, 2, 3})(a, m); m.op(opLINSOL); }, errLengthMismatch},
        {"LINSOL with a scalar b", [&](cAssembler& a, cAsmFunction& m) { pushMatrix(a, m, {{1, 2}, {4, 5}}); num(a, m, 1); m.op(opLINSOL); }, errDimension},
        {"LINSOLSVD of a complex b", [&](cAssembler& a, cAsmFunction& m) { pushMatrix(a, m, {{1, 2}, {4, 5}}); m.op(opPUSH_CONST, a.constComplex(1, 1)).op(opLINSOLSVD); }, errComplexIllegal},
        {"SVD of a complex", [&](cAssembler& a, cAsmFunction& m) { m.op(opPUSH_CONST, a.constComplex(1, 1)).op(opSVD); }, errComplexIllegal},
        {"SVD of a vector", [&](cAssembler& a, cAsmFunction& m) { vec({1, 2})(a, m); m.op(opSVD); }, errDimension},
        {"PACKCOMPLEX of a real", [&](cAssembler& a, cAsmFunction& m) { vec({1, 2})(a, m); m.op(opPACKCOMPLEX); }, errType},
        {"UNPACKCOMPLEX of a scalar", [&](cAssembler& a, cAsmFunction& m) { num(a, m, 1); m.op(opUNPACKCOMPLEX); }, errDimension},
        {"UNPACKCOMPLEX into a real", [&](cAssembler& a, cAsmFunction& m) { vec({1, 2})(a, m); vec({1})(a, m); m.op(opUNPACKCOMPLEX, 1); }, errType},
    };
    for (const ErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A new assembler for each case keeps constants and code of one program out of the next.
        cAssembler a;
        auto& m = a.main();
        m.op(opLINE, 0);
        c.program(a, m);
        m.op(opEND);
        EXPECT_EQ(run(a), -c.code);
    }
}

TEST_F(Transforms, UndefinedArgumentsAreNamed) {
    cAssembler a;
    auto& m = a.main();
    // u is declared but never assigned. The dimension 1 pushed after it is a proper value, so the
    // error can only come from u, and it must carry that name.
    int u = m.var("u", typeNumeric, 1);
    m.op(opLINE, 0).op(opPUSH_VAR, u).op(opPUSH_CONST, a.constReal(1)).op(opSHIFFT2_STMT).op(opEND);
    EXPECT_EQ(run(a), -errUndefined);
    EXPECT_STREQ(errorName(), "u");
}

TEST_F(Transforms, TransposeRotatesExtentsAndLeavesVectorsAlone) {
    cAssembler a;
    auto& m = a.main();
    int A = m.var("A", 0), t = m.var("t", 0), v = m.var("v", 0), tv = m.var("tv", 0), c = m.var("c", 0), tc = m.var("tc", 0);
    m.op(opLINE, 0);
    pushMatrix(a, m, {{1, 2, 3}, {4, 5, 6}});
    m.op(opASSIGN, A).op(opPUSH_VAR, A).op(opTRANSPOSE).op(opASSIGN, t);
    pushVector(a, m, {1, 2, 3});
    m.op(opASSIGN, v).op(opPUSH_VAR, v).op(opTRANSPOSE).op(opASSIGN, tv);
    // A 2 x 3 x 4 cube: element (i, j, k) = 100 i + 10 j + k.
    for (int i = 0; i < 2; ++i) {
        for (int j = 0; j < 3; ++j) pushVector(a, m, {100. * i + 10 * j, 100. * i + 10 * j + 1, 100. * i + 10 * j + 2, 100. * i + 10 * j + 3});
        m.op(opBUILD_BLOCK, 3);
    }
    // Two 3 x 4 blocks are waiting on the stack here; joining them adds the leading extent 2.
    m.op(opBUILD_BLOCK, 2).op(opASSIGN, c).op(opPUSH_VAR, c).op(opTRANSPOSE).op(opASSIGN, tc).op(opEND);
    ASSERT_EQ(run(a), 0);
    ASSERT_EQ(sizes(var(t)), (std::vector<uint32_t>{3, 2}));
    // Elements swap their indices: t(2, 1) is A(1, 2) = 6 and t(0, 1) is A(1, 0) = 4.
    EXPECT_EQ(at(var(t), 2, 1), 6.0);
    EXPECT_EQ(at(var(t), 0, 1), 4.0);
    EXPECT_EQ(reals(var(tv)), (std::vector<double>{1, 2, 3}));
    // The last extent moves to the front and the others keep their order, which for a matrix is
    // the usual transpose. The element checked below is c(1, 2, 3) = 100 + 20 + 3.
    ASSERT_EQ(sizes(var(tc)), (std::vector<uint32_t>{4, 2, 3}));
    // tc(k, i, j) = c(i, j, k)
    EXPECT_EQ(var(tc)->data->elementValue(3)->elementValue(1)->realAt(2), 123.0);
}

TEST_F(Transforms, IdentityFollowsTheFirstIndex) {
    for (int first : {1, 0}) {
        SCOPED_TRACE(first);
        cAssembler a;
        auto& m = a.main();
        int I = m.var("I", 0);
        m.op(opFIRST_INDEX, first).op(opLINE, 0).op(opPUSH_CONST, a.constReal(3)).op(opIDENT).op(opASSIGN, I).op(opEND);
        ASSERT_EQ(run(a), 0);
        // The argument is the last index, not the size: IDENT of 3 covers 1 to 3 when counting
        // from 1, but 0 to 3, four rows, when counting from 0.
        const uint32_t n = first == 1 ? 3 : 4;
        ASSERT_EQ(sizes(var(I)), (std::vector<uint32_t>{n, n}));
        EXPECT_EQ(var(I)->kind, varLinear);
        EXPECT_EQ(at(var(I), n - 1, n - 1), 1.0);
        EXPECT_EQ(at(var(I), 0, 1), 0.0);
    }
}

TEST_F(Transforms, DeterminantInverseTraceAndSolves) {
    cAssembler a;
    auto& m = a.main();
    int A = m.var("A", 0), d = m.var("d", 0), inv = m.var("inv", 0), tr = m.var("tr", 0);
    int x1 = m.var("x1", 0), x2 = m.var("x2", 0), s = m.var("s", 0);
    m.op(opLINE, 0);
    pushMatrix(a, m, {{4, 7}, {2, 6}});
    // A is stored once and pushed again for each operation, so a routine that worked on the stored
    // matrix in place would spoil the results after it.
    m.op(opASSIGN, A)
        .op(opPUSH_VAR, A).op(opDET).op(opASSIGN, d)
        .op(opPUSH_VAR, A).op(opINV).op(opASSIGN, inv)
        .op(opPUSH_VAR, A).op(opTRACE).op(opASSIGN, tr)
        .op(opPUSH_VAR, A);
    // A already lies on the stack; the solvers expect the matrix below and the right-hand side on
    // top.
    pushVector(a, m, {18, 14});
    m.op(opLINSOL).op(opASSIGN, x1).op(opPUSH_VAR, A);
    pushVector(a, m, {18, 14});
    m.op(opLINSOLSVD).op(opASSIGN, x2);
    pushMatrix(a, m, {{1, 0, 0}, {0, 2, 0}, {0, 0, 3}, {0, 0, 0}});
    m.op(opSVD).op(opASSIGN, s).op(opEND);
    ASSERT_EQ(run(a), 0);
    // By hand: the determinant is 4 * 6 - 7 * 2 = 10, the inverse is {{6, -7}, {-2, 4}} / 10, and
    // the trace is 4 + 6 = 10.
    EXPECT_NEAR(var(d)->data->realValue(), 10.0, 1e-12);
    EXPECT_NEAR(at(var(inv), 0, 0), 0.6, 1e-12);
    EXPECT_NEAR(at(var(inv), 0, 1), -0.7, 1e-12);
    EXPECT_NEAR(at(var(inv), 1, 0), -0.2, 1e-12);
    EXPECT_NEAR(var(tr)->data->realValue(), 10.0, 1e-12);
    // Both solvers must find (1, 2): 4 * 1 + 7 * 2 = 18 and 2 * 1 + 6 * 2 = 14.
    for (int x : {x1, x2}) {
        ASSERT_EQ(reals(var(x)).size(), 2u);
        EXPECT_NEAR(reals(var(x))[0], 1.0, 1e-9);
        EXPECT_NEAR(reals(var(x))[1], 2.0, 1e-9);
    }
    // Only the shape is checked: the 4 x 3 input comes back as a single matrix of 8 rows and 3
    // columns.
    ASSERT_EQ(sizes(var(s)), (std::vector<uint32_t>{8, 3}));
}

TEST_F(Transforms, ExchangeOfHalvesCopiesOwnedAndChangesStatements) {
    cAssembler a;
    auto& m = a.main();
    int v = m.var("v", 0), w = m.var("w", 0), M = m.var("M", 0), N = m.var("N", 0);
    m.op(opLINE, 0);
    pushVector(a, m, {1, 2, 3, 4, 5});
    m.op(opASSIGN, v).op(opPUSH_VAR, v).op(opSHIFFT).op(opASSIGN, w);
    pushMatrix(a, m, {{1, 2, 3, 4}, {5, 6, 7, 8}});
    // Nothing is assigned after the statement form, so the checks on M and N see the change made
    // in the variables themselves.
    m.op(opASSIGN, M).op(opPUSH_VAR, M).op(opPUSH_CONST, a.constReal(2)).op(opSHIFFT2_STMT);
    pushMatrix(a, m, {{1, 2, 3, 4}, {5, 6, 7, 8}});
    m.op(opASSIGN, N).op(opPUSH_VAR, N).op(opPUSH_CONST, a.constReal(1)).op(opSHIFFT2_STMT).op(opEND);
    ASSERT_EQ(run(a), 0);
    EXPECT_EQ(reals(var(v)), (std::vector<double>{1, 2, 3, 4, 5}));
    // With an odd length the middle element keeps its place and the two pairs around it change
    // sides. This is not a rotation, which would give 4, 5, 1, 2, 3.
    EXPECT_EQ(reals(var(w)), (std::vector<double>{4, 5, 3, 1, 2}));
    EXPECT_EQ(at(var(M), 0, 0), 3.0);   // within each row
    // The second row 5, 6, 7, 8 becomes 7, 8, 5, 6, so its last element is 6.
    EXPECT_EQ(at(var(M), 1, 3), 6.0);
    EXPECT_EQ(at(var(N), 0, 0), 5.0);   // rows exchanged
    EXPECT_EQ(at(var(N), 1, 3), 4.0);
}

TEST_F(Transforms, ShiftedTransformsExchangeAfterForwardAndBeforeInverse) {
    // FFTS(v) == SHIFFT(FFT(v)) and IFFTS(v) == IFFT(SHIFFT(v)); FFT then IFFT gives n times v.
    cAssembler a;
    auto& m = a.main();
    int v = m.var("v", 0), f1 = m.var("f1", 0), f2 = m.var("f2", 0), i1 = m.var("i1", 0), i2 = m.var("i2", 0);
    int back = m.var("back", 0), st = m.var("st", 0);
    m.op(opLINE, 0);
    pushVector(a, m, {1, 2, 0, -1, 3, 5, 2, 7});
    // Operand 1 selects the shifted form of opFFT and opIFFT; without it the transform is plain
    // and the exchange is a separate opcode. st receives v's value before the statement transforms
    // it, and v must still be numeric afterwards.
    m.op(opASSIGN, v)
        .op(opPUSH_VAR, v).op(opFFT, 1).op(opASSIGN, f1)
        .op(opPUSH_VAR, v).op(opFFT).op(opSHIFFT).op(opASSIGN, f2)
        .op(opPUSH_VAR, v).op(opIFFT, 1).op(opASSIGN, i1)
        .op(opPUSH_VAR, v).op(opSHIFFT).op(opIFFT).op(opASSIGN, i2)
        .op(opPUSH_VAR, v).op(opFFT).op(opIFFT).op(opASSIGN, back)
        .op(opPUSH_VAR, v).op(opASSIGN, st).op(opPUSH_VAR, st).op(opFFT_STMT).op(opEND);
    ASSERT_EQ(run(a), 0);
    EXPECT_EQ(var(v)->type, typeNumeric);   // the function form leaves its argument alone
    EXPECT_EQ(var(st)->type, typeComplex);  // the statement transforms in place
    for (int i = 0; i < 8; ++i) {
        EXPECT_NEAR(reals(var(f1))[i], reals(var(f2))[i], 1e-9);
        EXPECT_NEAR(imags(var(f1))[i], imags(var(f2))[i], 1e-9);
        EXPECT_NEAR(reals(var(i1))[i], reals(var(i2))[i], 1e-9);
        EXPECT_NEAR(imags(var(i1))[i], imags(var(i2))[i], 1e-9);
        EXPECT_NEAR(reals(var(back))[i], 8 * reals(var(v))[i], 1e-9);   // neither direction scales
        // st holds the plain transform and f2 the exchanged one, so stepping half the length round
        // undoes the exchange: st[0] matches f2[4] and st[5] matches f2[1].
        EXPECT_NEAR(reals(var(st))[i], reals(var(f2))[(i + 4) % 8], 1e-9);
    }
}

TEST_F(Transforms, FourierAlongOneDimension) {
    // An 8 x 6 matrix transforms along its 8 rows: a column of ones becomes 8, 0, ..., 0.
    cAssembler a;
    auto& m = a.main();
    int M = m.var("M", 0);
    m.op(opLINE, 0);
    // Columns 0 to 4 hold ones and column 5 holds its row number. The row length 6 is no power of
    // two, which does not matter when transforming along the 8 rows.
    for (int i = 0; i < 8; ++i) pushVector(a, m, {1, 1, 1, 1, 1, double(i)});
    m.op(opBUILD_BLOCK, 8).op(opPUSH_CONST, a.constReal(1)).op(opFFT2).op(opASSIGN, M).op(opEND);
    ASSERT_EQ(run(a), 0);
    ASSERT_EQ(sizes(var(M)), (std::vector<uint32_t>{8, 6}));
    ASSERT_EQ(var(M)->type, typeComplex);
    // The first coefficient is the plain sum of the column: 8 ones here, and 0 + 1 + ... + 7 = 28
    // for column 5. For a constant column the other coefficients cancel to 0.
    EXPECT_NEAR(std::fabs(at(var(M), 0, 0)), 8.0, 1e-9);
    EXPECT_NEAR(at(var(M), 1, 0), 0.0, 1e-9);
    EXPECT_NEAR(std::fabs(at(var(M), 0, 5)), 28.0, 1e-9);
}

TEST_F(Transforms, PackingInterleavesRealAndImaginaryParts) {
    cAssembler a;
    auto& m = a.main();
    int r = m.var("r", 0), c = m.var("c", 0), p = m.var("p", 0), q = m.var("q", 0), c2 = m.var("c2", 0);
    m.op(opLINE, 0);
    // Five reals make two complex numbers, 1 + 2i and 3 + 4i; the odd fifth value is dropped, so
    // packing c again gives four values and not five.
    pushVector(a, m, {1, 2, 3, 4, 5});
    m.op(opASSIGN, r).op(opPUSH_VAR, r).op(opUNPACKCOMPLEX).op(opASSIGN, c)
        .op(opPUSH_VAR, c).op(opPACKCOMPLEX).op(opASSIGN, p);
    // Statement forms: written into an existing variable of the right shape.
    pushVector(a, m, {0, 0, 0, 0});
    // Operand 1 marks the statement form: the source is pushed first and the destination on top.
    // Two complex elements need a q of exactly four reals.
    m.op(opASSIGN, q).op(opPUSH_VAR, c).op(opPUSH_VAR, q).op(opPACKCOMPLEX, 1);
    // c2 is a second variable so that overwriting it leaves c intact for the checks below.
    m.op(opPUSH_VAR, c).op(opASSIGN, c2);
    pushVector(a, m, {9, 8, 7, 6});
    m.op(opPUSH_VAR, c2).op(opUNPACKCOMPLEX, 1).op(opEND);
    ASSERT_EQ(run(a), 0);
    EXPECT_EQ(var(c)->type, typeComplex);
    EXPECT_EQ(reals(var(c)), (std::vector<double>{1, 3}));
    EXPECT_EQ(imags(var(c)), (std::vector<double>{2, 4}));
    EXPECT_EQ(reals(var(p)), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(reals(var(q)), (std::vector<double>{1, 2, 3, 4}));
    EXPECT_EQ(reals(var(c2)), (std::vector<double>{9, 7}));
    EXPECT_EQ(imags(var(c2)), (std::vector<double>{8, 6}));
}

TEST_F(Transforms, PackingStatementRefusesMismatchedLengths) {
    cAssembler a;
    auto& m = a.main();
    int c = m.var("c", 0);
    m.op(opLINE, 0).op(opPUSH_CONST, a.constComplex(1, 2)).op(opPUSH_CONST, a.constComplex(3, 4)).op(opBUILD_ROW, 2)
        .op(opASSIGN, c).op(opPUSH_VAR, c);
    // Two complex elements need four reals and the target has three. The statement stops with an
    // error instead of cutting the values short.
    pushVector(a, m, {0, 0, 0});
    m.op(opPACKCOMPLEX, 1).op(opEND);
    EXPECT_EQ(run(a), -errLengthMismatch);
}
}  // namespace
