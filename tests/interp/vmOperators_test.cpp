/*
 * Assembles small bytecode programs, runs them headless and checks the values, types and errors
 * that the operator opcodes leave behind. Each test declares variable slots and constants on a
 * cAssembler, emits pushes followed by operators and assignments, and closes the program with
 * opEND. The fixture's run() builds and executes it and returns 0 or minus the error that stopped
 * it. var() then reads a slot of the module in the harness, so results have to be read before the
 * next program is started. Operands are pushed left to right, which matters for SUB, DIV, MOD, POW
 * and the ranges.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "interp/cExStack.h"
#include "platform/heap.h"
#include "values/runErrors.h"
#include "vmProgram.h"

namespace {
using Operators = VmProgram;

TEST_F(Operators, ScalarArithmeticAndComparisons) {
    struct Case { int op; double a, b, want; };
    const Case cases[] = {
        {opADD, 2, 3, 5},   {opSUB, 2, 3, -1}, {opMUL, 2, 3, 6},  {opDIV, 3, 2, 1.5}, {opMOD, 7, 3, 1},
        {opPOW, 2, 10, 1024}, {opGT, 2, 3, 0},  {opLT, 2, 3, 1},   {opGE, 3, 3, 1},   {opLE, 4, 3, 0},
        {opEQ, 3, 3, 1},    {opNE, 3, 3, 0},
    };
    // A fresh assembler per case keeps the constant and slot numbers of one program out of the
    // next.
    for (const Case& c : cases) {
        cAssembler a;
        auto& m = a.main();
        // Relies on the opcode numbering: the comparison opcodes in this table sit at or above
        // opGT and the arithmetic ones below it. Renumbering the opcodes would make the test
        // declare x with the wrong type and read the wrong field.
        const bool compare = c.op >= opGT;
        int x = m.var("x", compare ? typeBool : typeNumeric);
        int ka = a.constReal(c.a), kb = a.constReal(c.b);
        // The left operand goes on first, so the DIV row pushes 3, then 2, and expects 1.5.
        m.op(opLINE, 0).op(opPUSH_CONST, ka).op(opPUSH_CONST, kb).op(c.op).op(opASSIGN, x).op(opEND);
        ASSERT_EQ(run(a), 0) << opcodeName(c.op);
        if (compare) EXPECT_EQ(var(x)->data->boolValue(), c.want) << opcodeName(c.op);
        else EXPECT_EQ(var(x)->data->realValue(), c.want) << opcodeName(c.op);
        // The constants are operands, never results.
        EXPECT_EQ(h.module()->constants[ka]->data->realValue(), c.a);
        EXPECT_EQ(h.module()->constants[kb]->data->realValue(), c.b);
    }
}

// s = s + i over a counting loop: a longer loop allocates nothing more than a short one.
TEST_F(Operators, SteadyStateScalarArithmeticAllocatesNothing) {
    // Runs the loop up to n and returns the number of heap allocations made during execution
    // alone. EXPECT is used inside because gtest's ASSERT macros need a function returning void.
    auto allocationsFor = [&](double n) {
        cAssembler a;
        auto& m = a.main();
        int s = m.var("s"), i = m.var("i");
        int zero = a.constReal(0), one = a.constReal(1), limit = a.constReal(n);
        int top = m.newLabel();
        // The test sits at the bottom, so the body runs before the limit is first compared. With n
        // = 10, i takes the values 0 to 9 and s ends at 45, which is n * (n - 1) / 2.
        m.op(opLINE, 0).op(opPUSH_CONST, zero).op(opASSIGN, s).op(opPUSH_CONST, zero).op(opASSIGN, i)
            .label(top).op(opPUSH_VAR, s).op(opPUSH_VAR, i).op(opADD).op(opASSIGN, s)
            .op(opPUSH_VAR, i).op(opPUSH_CONST, one).op(opADD).op(opASSIGN, i)
            .op(opPUSH_VAR, i).op(opPUSH_CONST, limit).op(opLT).op(opJUMP_IF_TRUE, top).op(opEND);
        // Repeats the steps of run() by hand, because the counter has to be read after the build
        // and start have allocated and before the loop executes.
        cExModule* built = a.build();
        h.start(built);
        built->functions[0]->stepStatus = 0;
        const int64_t before = heapAllocationCount();
        EXPECT_EQ(h.run(), 0);
        const int64_t used = heapAllocationCount() - before;
        EXPECT_EQ(var(s)->data->realValue(), n * (n - 1) / 2);
        return used;
    };
    // The two counts are compared with each other, not with zero: a fixed cost of running a
    // program is allowed, but a single allocation per pass would add thousands to the longer run.
    const int64_t few = allocationsFor(10);
    EXPECT_EQ(allocationsFor(5000), few);
}

// Checks when a result turns complex. A negative base with a fractional exponent does, a negative
// base with a whole exponent stays real, and a real plus a complex operand is promoted.
TEST_F(Operators, ComplexPromotionAndPowers) {
    cAssembler a;
    auto& m = a.main();
    int r1 = m.var("r1"), r2 = m.var("r2"), r3 = m.var("r3"), x = m.var("x"), z = m.var("z");
    int minus8 = a.constReal(-8), one = a.constReal(1), three = a.constReal(3), two = a.constReal(2);
    int i2 = a.constComplex(0, 2);
    // The exponent 1/3 is computed on the stack above the waiting -8. The expected root is the
    // principal one, 2 at an angle of 60 degrees, so 1 + i*sqrt(3), and not the real root -2.
    m.op(opLINE, 0)
        .op(opPUSH_CONST, minus8).op(opPUSH_CONST, one).op(opPUSH_CONST, three).op(opDIV).op(opPOW).op(opASSIGN, r1)
        .op(opPUSH_CONST, minus8).op(opPUSH_CONST, two).op(opPOW).op(opASSIGN, r2)
        .op(opPUSH_CONST, one).op(opASSIGN, x)
        // x + (0+2i) * 1: an owned real plus a complex temporary
        .op(opPUSH_VAR, x).op(opPUSH_CONST, i2).op(opPUSH_CONST, one).op(opMUL).op(opADD).op(opASSIGN, z)
        .op(opPUSH_CONST, two).op(opPUSH_CONST, three).op(opPOW).op(opASSIGN, r3)
        .op(opEND);
    ASSERT_EQ(run(a), 0);
    EXPECT_EQ(var(r1)->type, typeComplex);
    EXPECT_NEAR(var(r1)->data->realValue(), 1.0, 1e-12);
    EXPECT_NEAR(var(r1)->data->imagValue(), std::sqrt(3.0), 1e-12);
    EXPECT_EQ(var(r2)->type, typeNumeric);
    EXPECT_EQ(var(r2)->data->realValue(), 64.0);
    EXPECT_EQ(var(r3)->data->realValue(), 8.0);
    EXPECT_EQ(var(z)->type, typeComplex);
    EXPECT_EQ(var(z)->data->realValue(), 1.0);
    EXPECT_EQ(var(z)->data->imagValue(), 2.0);
    // Promotion has to happen in the result: x was the real operand of the sum that became 1+2i,
    // and must still be numeric afterwards.
    EXPECT_EQ(var(x)->type, typeNumeric);
}

TEST_F(Operators, OperandErrors) {
    // The text in what is printed on failure; op and the matching switch branch below decide what
    // is executed.
    struct Case { const char* what; int op; int want; };
    const Case cases[] = {
        {"2 ^ 1024 overflows", opPOW, errOverflow},
        {"1 < \"b\"", opLT, errType},
        {"(1+2i) < 3", opGT, errComplexIllegal},
        {"5 MOD (3+1i)", opMOD, errComplexIllegal},
        {"[1,2] IN [1,2,3]", opIN, errDimension},
        {"true + 1", opADD, errType},
        {"1 AND true", opAND, errType},
        {"undefined + 1", opSUB, errUndefined},
    };
    for (const Case& c : cases) {
        cAssembler a;
        auto& m = a.main();
        int x = m.var("x", 0), u = m.var("u");
        m.op(opLINE, 0);
        // The row's position in the table picks its operands, so rows and branches must stay in
        // step. The loop has to bind c by reference, or the pointer difference would be
        // meaningless. A row added at the end without its own branch falls into default and pushes
        // the unassigned u.
        switch (&c - cases) {
        case 0: m.op(opPUSH_CONST, a.constReal(2)).op(opPUSH_CONST, a.constReal(1024)); break;
        case 1: m.op(opPUSH_CONST, a.constReal(1)).op(opPUSH_CONST, a.constString("b")); break;
        case 2: m.op(opPUSH_CONST, a.constComplex(1, 2)).op(opPUSH_CONST, a.constReal(3)); break;
        case 3: m.op(opPUSH_CONST, a.constReal(5)).op(opPUSH_CONST, a.constComplex(3, 1)); break;
        // Both vectors are left on the stack as whole operands: the two-element one is the left
        // side of IN, the three-element one the right.
        case 4: pushVector(a, m, {1, 2}); pushVector(a, m, {1, 2, 3}); break;
        case 5: m.op(opPUSH_CONST, a.constBool(true)).op(opPUSH_CONST, a.constReal(1)); break;
        case 6: m.op(opPUSH_CONST, a.constReal(1)).op(opPUSH_CONST, a.constBool(true)); break;
        default: m.op(opPUSH_VAR, u).op(opPUSH_CONST, a.constReal(1)); break;
        }
        m.op(c.op).op(opASSIGN, x).op(opEND);
        // run() reports an error as a negative number, hence the minus. A program that wrongly
        // succeeded would return 0 and fail here too.
        EXPECT_EQ(run(a), -c.want) << c.what;
    }
}

// Counterpart of the MOD row in OperandErrors: 3+1i is rejected there, while 3+0i has a zero
// imaginary part and acts as the real 3, so 5 MOD 3 gives 2.
TEST_F(Operators, ModByComplexWithoutImaginaryPart) {
    cAssembler a;
    auto& m = a.main();
    int x = m.var("x", 0);
    m.op(opLINE, 0).op(opPUSH_CONST, a.constReal(5)).op(opPUSH_CONST, a.constComplex(3, 0)).op(opMOD)
        .op(opASSIGN, x).op(opEND);
    ASSERT_EQ(run(a), 0);
    EXPECT_EQ(var(x)->data->realValue(), 2.0);
}

TEST_F(Operators, ArraysOfUnequalLengthAndInPlaceTemporaries) {
    cAssembler a;
    auto& m = a.main();
    int v = m.var("v", 0), w = m.var("w", 0), s = m.var("s", 0);
    pushVector(a, m, {1, 2, 3});
    m.op(opASSIGN, v);
    pushVector(a, m, {1, 2});
    m.op(opASSIGN, w);
    // The sum of v and w is a temporary that the multiplication takes as its left operand. The
    // result has the longer length, 3, and its first two elements are (1+1)*2 = 4 and (2+2)*2 = 8.
    m.op(opPUSH_VAR, v).op(opPUSH_VAR, w).op(opADD).op(opPUSH_CONST, a.constReal(2)).op(opMUL).op(opASSIGN, s)
        .op(opEND);
    ASSERT_EQ(run(a), 0);
    ASSERT_EQ(var(s)->rank, 1);
    // Stops the test on a wrong length, since the checks below index the vector directly.
    ASSERT_EQ(var(s)->dims[0], 3u);
    EXPECT_EQ(reals(var(s))[0], 4.0);
    EXPECT_EQ(reals(var(s))[1], 8.0);
    EXPECT_EQ(reals(var(v)), (std::vector<double>{1, 2, 3}));   // operands untouched
}

TEST_F(Operators, MembershipCaseLabelsAndLogic) {
    cAssembler a;
    auto& m = a.main();
    int in = m.var("in", typeBool), out = m.var("out", typeBool), hit = m.var("hit"), sel = m.var("sel");
    int lg = m.var("lg", typeBool), nt = m.var("nt", 0);
    int two = a.constReal(2), t = a.constBool(true), f = a.constBool(false);
    // IN takes the value first and the set second: 2 is found in [1,2,3], and 5, pushed for the
    // second test, is not.
    m.op(opLINE, 0).op(opPUSH_CONST, two);
    pushVector(a, m, {1, 2, 3});
    m.op(opIN).op(opASSIGN, in).op(opPUSH_CONST, a.constReal(5));
    pushVector(a, m, {1, 2, 3});
    m.op(opIN).op(opASSIGN, out);
    // CASE 2 OF 1: hit = 10; 2: hit = 20: each test leaves the selector below.
    int l1 = m.newLabel(), l2 = m.newLabel(), done = m.newLabel();
    // The selector is pushed once. opCASE_VALUE uses up the label value and puts a Boolean above
    // the selector, which the jump then removes. All three ways to done therefore arrive with just
    // the selector left, and the assignment there takes it off the stack.
    m.op(opPUSH_CONST, two)
        .op(opPUSH_CONST, a.constReal(1)).op(opCASE_VALUE).op(opJUMP_IF_TRUE, l1)
        .op(opPUSH_CONST, two).op(opCASE_VALUE).op(opJUMP_IF_TRUE, l2).op(opJUMP, done)
        .label(l1).op(opPUSH_CONST, a.constReal(10)).op(opASSIGN, hit).op(opJUMP, done)
        .label(l2).op(opPUSH_CONST, a.constReal(20)).op(opASSIGN, hit)
        .label(done).op(opASSIGN, sel);
    // (true XOR false) AND NOT false OR false
    m.op(opPUSH_CONST, t).op(opPUSH_CONST, f).op(opXOR).op(opPUSH_CONST, f).op(opNOT).op(opAND)
        .op(opPUSH_CONST, f).op(opOR).op(opASSIGN, lg);
    // NOT of a Boolean array from a comparison
    pushVector(a, m, {1, 5, 3});
    // Comparing [1,5,3] > 2 gives {0,1,1}, and NOT turns it into {1,0,0}, element by element.
    m.op(opPUSH_CONST, two).op(opGT).op(opNOT).op(opASSIGN, nt).op(opEND);
    ASSERT_EQ(run(a), 0);
    EXPECT_EQ(var(in)->data->boolValue(), 1);
    EXPECT_EQ(var(out)->data->boolValue(), 0);
    EXPECT_EQ(var(hit)->data->realValue(), 20.0);
    // Reading back 2 shows that the selector survived both label tests and the taken branch.
    EXPECT_EQ(var(sel)->data->realValue(), 2.0);
    EXPECT_EQ(var(lg)->data->boolValue(), 1);
    EXPECT_EQ(bools(var(nt)), (std::vector<int>{1, 0, 0}));
}

// Compound assignments name the target slot in the instruction and take just the right-hand value
// from the stack. The target may change its length or type on the way.
TEST_F(Operators, CompoundAssignmentsGrowAndPromote) {
    cAssembler a;
    auto& m = a.main();
    int v = m.var("v", 0), x = m.var("x"), e = m.var("e", 0), s = m.var("s", typeString);
    pushVector(a, m, {1, 2, 3});
    m.op(opASSIGN, v);
    pushVector(a, m, {1, 1, 1, 1, 1});
    // v has three elements and the right side five, so v grows to five. x goes from 2 to 6 by a
    // real product, then turns complex when i is added, ending as 6+1i.
    m.op(opADD_ASSIGN, v)
        .op(opPUSH_CONST, a.constReal(2)).op(opASSIGN, x)
        .op(opPUSH_CONST, a.constReal(3)).op(opMUL_ASSIGN, x)
        .op(opPUSH_CONST, a.constComplex(0, 1)).op(opADD_ASSIGN, x);
    pushVector(a, m, {1, 2, 3});
    // For an element, the subscript is pushed and wrapped by opMAKE_INDEX before the value.
    // Subscripts count from 1: adding 10 to element 2 gives {1,12,3}. Multiplying element 3 by i
    // gives 3i, which makes the whole array complex, with reals {1,12,0} and imaginary parts
    // {0,0,3}.
    m.op(opASSIGN, e)
        .op(opPUSH_CONST, a.constReal(2)).op(opMAKE_INDEX, 1).op(opPUSH_CONST, a.constReal(10)).op(opADD_ASSIGN_ELEMENT, e)
        .op(opPUSH_CONST, a.constReal(3)).op(opMAKE_INDEX, 1).op(opPUSH_CONST, a.constComplex(0, 1))
        .op(opMUL_ASSIGN_ELEMENT, e)
        .op(opPUSH_CONST, a.constString("ab")).op(opASSIGN, s)
        .op(opPUSH_CONST, a.constString("cd")).op(opCONCAT_ASSIGN, s)
        .op(opPUSH_VAR, s).op(opPUSH_CONST, a.constString("!")).op(opCONCAT).op(opASSIGN, s)
        .op(opEND);
    ASSERT_EQ(run(a), 0);
    ASSERT_EQ(var(v)->dims[0], 5u);
    EXPECT_EQ(reals(var(v))[1], 3.0);
    EXPECT_EQ(var(x)->type, typeComplex);
    EXPECT_EQ(var(x)->data->realValue(), 6.0);
    EXPECT_EQ(var(x)->data->imagValue(), 1.0);
    EXPECT_EQ(var(e)->type, typeComplex);
    EXPECT_EQ(reals(var(e)), (std::vector<double>{1, 12, 0}));
    EXPECT_EQ(imags(var(e)), (std::vector<double>{0, 0, 3}));
    EXPECT_STREQ(var(s)->data->stringValue().data(), "abcd!");
}

// A scalar may stand on either side of an outer operation: 2 with [1,2] under ADD gives {3,4}, and
// [1,2] with 3 under MUL gives {3,6}. Two scalars give a scalar of rank 0, here 2^3 = 8, not a
// vector of one element.
TEST_F(Operators, OuterOperationsWithAScalar) {
    cAssembler a;
    auto& m = a.main();
    int p = m.var("p", 0), q = m.var("q", 0), w = m.var("w", 0);
    m.op(opLINE, 0).op(opPUSH_CONST, a.constReal(2));
    pushVector(a, m, {1, 2});
    m.op(opOUTER_ADD).op(opASSIGN, p);
    pushVector(a, m, {1, 2});
    m.op(opPUSH_CONST, a.constReal(3)).op(opOUTER_MUL).op(opASSIGN, q);
    m.op(opPUSH_CONST, a.constReal(2)).op(opPUSH_CONST, a.constReal(3)).op(opOUTER_POW).op(opASSIGN, w).op(opEND);
    ASSERT_EQ(run(a), 0);
    EXPECT_EQ(reals(var(p)), (std::vector<double>{3, 4}));
    EXPECT_EQ(reals(var(q)), (std::vector<double>{3, 6}));
    EXPECT_EQ(var(w)->rank, 0);
    EXPECT_EQ(var(w)->data->realValue(), 8.0);
}

// The failing factorial of -1 comes last, so the error ends the run after x, n and f have been
// assigned. Their values stay readable, and x still being 5 shows that neither operator changed
// the variable it was applied to.
TEST_F(Operators, UnaryOperators) {
    cAssembler a;
    auto& m = a.main();
    int x = m.var("x"), n = m.var("n"), f = m.var("f"), g = m.var("g");
    m.op(opLINE, 0).op(opPUSH_CONST, a.constReal(5)).op(opASSIGN, x)
        .op(opPUSH_VAR, x).op(opNEGATE).op(opASSIGN, n)
        .op(opPUSH_VAR, x).op(opFACTORIAL).op(opASSIGN, f)
        .op(opLINE, 1).op(opPUSH_CONST, a.constReal(-1)).op(opFACTORIAL).op(opASSIGN, g).op(opEND);
    EXPECT_EQ(run(a), -errNumeric);
    EXPECT_EQ(var(x)->data->realValue(), 5.0);
    EXPECT_EQ(var(n)->data->realValue(), -5.0);
    EXPECT_EQ(var(f)->data->realValue(), 120.0);
}

TEST_F(Operators, Ranges) {
    // Operands are listed in push order: start, end, then step or length. An empty want with error
    // 0 checks just that the program runs.
    struct Case { const char* what; int op; std::vector<double> operands; std::vector<double> want; int error; };
    // A positive step counts down when the end lies below the start, but a negative step pointing
    // away from the end gives the start alone, as do a zero step and a length of 1 or less. A
    // fractional length is a type error. A step of 1e-300 would need about 1e300 points and must
    // be refused for capacity.
    const Case cases[] = {
        {"0..1 BY 0.1", opRANGE_STEP, {0, 1, 0.1}, {}, 0},
        {"0..1 BY 0.3", opRANGE_STEP, {0, 1, 0.3}, {0, 0.3, 0.6, 0.9}, 0},
        {"5 TO 1", opRANGE_STEP, {5, 1, 1}, {5, 4, 3, 2, 1}, 0},
        {"1 TO 5 BY -1", opRANGE_STEP, {1, 5, -1}, {1}, 0},
        {"1..5 BY 0", opRANGE_STEP, {1, 5, 0}, {1}, 0},
        {"1..2 LEN 1", opRANGE_LEN, {1, 2, 1}, {1}, 0},
        {"1..2 LEN 0", opRANGE_LEN, {1, 2, 0}, {1}, 0},
        {"1..2 LEN -3", opRANGE_LEN, {1, 2, -3}, {1}, 0},
        {"0..10 LEN 5", opRANGE_LEN, {0, 10, 5}, {0, 2.5, 5, 7.5, 10}, 0},
        {"1..2 LEN 2.5", opRANGE_LEN, {1, 2, 2.5}, {}, errType},
        {"0..1 BY 1e-300", opRANGE_STEP, {0, 1, 1e-300}, {}, errCapacity},
    };
    for (const Case& c : cases) {
        cAssembler a;
        auto& m = a.main();
        int r = m.var("r", 0);
        m.op(opLINE, 0);
        for (double x : c.operands) m.op(opPUSH_CONST, a.constReal(x));
        m.op(c.op).op(opASSIGN, r).op(opEND);
        EXPECT_EQ(run(a), -c.error) << c.what;
        if (c.error || c.want.empty()) continue;
        // Stepped values are running sums: equal to the last bit only where the steps are exact.
        const std::vector<double> got = reals(var(r));
        // A wrong length ends the test here, because the loop below indexes both vectors by the
        // size of got.
        ASSERT_EQ(got.size(), c.want.size()) << c.what;
        for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-15) << c.what;
    }
    // 0..1 BY 0.1 holds floor(10 + 0.05) + 1 points.
    cAssembler a;
    auto& m = a.main();
    int r = m.var("r", 0), s = m.var("s", 0), t = m.var("t", 0);
    // opRANGE takes just the two ends and yields 101 points, that is 100 equal intervals. Equal
    // ends still give 101 points, all the same value.
    m.op(opLINE, 0).op(opPUSH_CONST, a.constReal(0)).op(opPUSH_CONST, a.constReal(1))
        .op(opPUSH_CONST, a.constReal(0.1)).op(opRANGE_STEP).op(opASSIGN, r)
        .op(opPUSH_CONST, a.constReal(1)).op(opPUSH_CONST, a.constReal(2)).op(opRANGE).op(opASSIGN, s)
        .op(opPUSH_CONST, a.constReal(3)).op(opPUSH_CONST, a.constReal(3)).op(opRANGE).op(opASSIGN, t).op(opEND);
    ASSERT_EQ(run(a), 0);
    EXPECT_EQ(var(r)->dims[0], 11u);
    ASSERT_EQ(var(s)->dims[0], 101u);
    // The comparison below is exact, so the expected value is a weighted mean of the two ends
    // worked out in long double and rounded to double once. Point 50, for example, is 50*0.01 +
    // 50*0.02 = 1.5. Regrouping the terms could change the last bit.
    const long double hundredth = 1.0L / 100;
    for (int i = 0; i <= 100; ++i)
        EXPECT_EQ(reals(var(s))[size_t(i)], double((100 - i) * (1.0L * hundredth) + i * (2.0L * hundredth))) << i;
    EXPECT_EQ(reals(var(s)).back(), 2.0);
    EXPECT_EQ(reals(var(t)), std::vector<double>(101, 3.0));
}

TEST_F(Operators, ComplexRanges) {
    cAssembler a;
    auto& m = a.main();
    int r = m.var("r", 0), s = m.var("s", 0);
    m.op(opLINE, 0).op(opPUSH_CONST, a.constComplex(0, 0)).op(opPUSH_CONST, a.constComplex(1, 2))
        .op(opPUSH_CONST, a.constComplex(0.5, 1)).op(opRANGE_STEP).op(opASSIGN, r)
        // equal imaginary parts: the real parts alone set the length
        .op(opPUSH_CONST, a.constComplex(0, 1)).op(opPUSH_CONST, a.constComplex(2, 1))
        .op(opPUSH_CONST, a.constReal(1)).op(opRANGE_STEP).op(opASSIGN, s).op(opEND);
    ASSERT_EQ(run(a), 0);
    EXPECT_EQ(var(r)->type, typeComplex);
    // The steps 0.5 and 1 have exact binary forms, so the running sums can be compared without a
    // tolerance.
    EXPECT_EQ(reals(var(r)), (std::vector<double>{0, 0.5, 1}));
    EXPECT_EQ(imags(var(r)), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(reals(var(s)), (std::vector<double>{0, 1, 2}));
    EXPECT_EQ(imags(var(s)), (std::vector<double>{1, 1, 1}));
}
}  // namespace
