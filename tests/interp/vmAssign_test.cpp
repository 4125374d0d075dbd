/*
 * Checks how the interpreter stores values into variables: plain, masked, element, list and append
 * assignment, sized declarations, and the binding of arguments. A test assembles a small stack
 * program in which operands are pushed first and an opcode then consumes them. It executes the
 * program with run and inspects the variables that remain. On success run gives 0, on a run-time
 * error the negated error code, so expectations are written as minus the error constant. Variables
 * stay readable after a failed run, which lets the error tests check what a rejected statement
 * left behind.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "values/runErrors.h"
#include "vmProgram.h"

namespace {
using Assignment = VmProgram;

TEST_F(Assignment, CopyMoveAndInPlaceRules) {
    // v, w and z all hold three-element vectors, so later assignments meet a target of equal type
    // and shape. The last values stored are {4, 5, 6} in z and v, and {7, 8, 9} in w.
    cAssembler a;
    auto& m = a.main();
    int v = m.var("v", 0), w = m.var("w", 0), z = m.var("z", 0), k = m.var("k", 0);
    pushVector(a, m, {1, 2, 3});
    m.op(opASSIGN, v)               // a temporary is taken over
        .op(opPUSH_VAR, v).op(opASSIGN, w);   // an owned value is copied
    pushVector(a, m, {7, 8, 9});
    m.op(opASSIGN, w);              // same shape: taken over from the temporary
    pushVector(a, m, {4, 5, 6});
    m.op(opASSIGN, z).op(opPUSH_VAR, z).op(opASSIGN, v)   // same type and shape: copied in place
        .op(opPUSH_CONST, a.constReal(2)).op(opASSIGN, k)
        .op(opPUSH_VAR, k).op(opASSIGN, k).op(opEND);
    ASSERT_EQ(run(a), 0);
    EXPECT_EQ(reals(var(v)), (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(reals(var(w)), (std::vector<double>{7, 8, 9}));
    // Equal contents are not enough here: if v and z shared one data block, a later change to
    // either would show in the other.
    EXPECT_NE(var(v)->data, var(z)->data);
    // The final statement assigned k to itself. The value must survive, which would fail if the
    // target were released before its source had been read.
    EXPECT_EQ(var(k)->data->realValue(), 2.0);
    EXPECT_EQ(var(k)->kind, varComputed);
}

TEST_F(Assignment, TypeRuleAndUndefinedValue) {
    struct Case { int8_t targetType; int value; int want; };
    // value: 0 a real, 1 a string, 2 a Boolean, 3 an undefined variable
    const Case cases[] = {{typeString, 0, errType}, {typeNumeric, 2, errType}, {typeBool, 0, errType},
                          {typeNumeric, 3, errUndefined}, {typeComplex, 0, 0}, {0, 1, 0}};
    // Each case needs a fresh assembler, because the declared type of t and the pushed operand are
    // built into the program.
    for (const Case& c : cases) {
        cAssembler a;
        auto& m = a.main();
        int t = m.var("t", c.targetType), u = m.var("u");
        m.op(opLINE, 0);
        switch (c.value) {
        case 0: m.op(opPUSH_CONST, a.constReal(1)); break;
        case 1: m.op(opPUSH_CONST, a.constString("s")); break;
        case 2: m.op(opPUSH_CONST, a.constBool(true)); break;
        default: m.op(opPUSH_VAR, u); break;
        }
        m.op(opASSIGN, t).op(opEND);
        // A want of 0 negates to 0, so the same check covers the accepted cases: a real into a
        // complex variable, and a string into a variable declared with type 0.
        EXPECT_EQ(run(a), -c.want) << int(c.targetType) << " " << c.value;
        // For an undefined operand the error also has to name the variable that was read, u, and
        // not the target t.
        if (c.want == errUndefined) {
            EXPECT_STREQ(errorName(), "u");
        }
    }
}

TEST_F(Assignment, MaskedAssignmentBothPartsAndCreation) {
    cAssembler a;
    auto& m = a.main();
    int v = m.var("v", 0), mask = m.var("mask", 0), c = m.var("c", 0), d = m.var("d", 0);
    pushVector(a, m, {1, 2, 3, 4});
    // The mask is computed once, as {false, false, true, true}, and kept in its own variable. The
    // assignments to v below therefore can't alter the selection, although v is also what the mask
    // was computed from.
    m.op(opASSIGN, v).op(opPUSH_VAR, v).op(opPUSH_CONST, a.constReal(2)).op(opGT).op(opASSIGN, mask);
    // WHERE v > 2: v = 0 ELSE v = -1
    m.op(opPUSH_VAR, mask).op(opPUSH_CONST, a.constReal(0)).op(opASSIGN_WHERE, v)
        .op(opPUSH_CONST, a.constReal(-1)).op(opASSIGN_ELSEWHERE, v)
        // c (undefined) = 7 where the mask holds: created in the mask's shape
        .op(opPUSH_CONST, a.constReal(7)).op(opASSIGN_WHERE, c);
    // d (undefined) = {5, 6, 7, 8} where the mask fails: the rest zeroed
    pushVector(a, m, {5, 6, 7, 8});
    // The masked assignments consume their value but leave the mask on the stack, so one mask
    // serves all four of them. The closing opDISCARD removes it.
    m.op(opASSIGN_ELSEWHERE, d).op(opDISCARD).op(opEND);
    ASSERT_EQ(run(a), 0);
    // The first part turns {1, 2, 3, 4} into {1, 2, 0, 0}, and the second fills the two unselected
    // places with -1.
    EXPECT_EQ(reals(var(v)), (std::vector<double>{-1, -1, 0, 0}));
    EXPECT_EQ(reals(var(c)), (std::vector<double>{0, 0, 7, 7}));
    // A vector value is matched by position and not packed: 5 and 6 sit where the mask is false,
    // while 7 and 8 are dropped and their places hold zero.
    EXPECT_EQ(reals(var(d)), (std::vector<double>{5, 6, 0, 0}));
}

TEST_F(Assignment, MaskErrors) {
    for (int which = 0; which < 3; ++which) {
        cAssembler a;
        auto& m = a.main();
        int v = m.var("v", 0);
        pushVector(a, m, {1, 2, 3});
        m.op(opASSIGN, v).op(opLINE, 0);
        if (which == 0) m.op(opPUSH_CONST, a.constReal(1));   // not Boolean
        else { pushVector(a, m, {1, 2}); m.op(opPUSH_CONST, a.constReal(0)).op(opGT); }   // 2 long
        // In the last case the value has the length of v, but the mask has only two elements, so
        // the mask still makes the statement fail.
        if (which == 2) pushVector(a, m, {1, 2, 3});          // value of another length
        else m.op(opPUSH_CONST, a.constReal(9));
        m.op(opASSIGN_WHERE, v).op(opDISCARD).op(opEND);
        const int want[] = {errType, errLengthMismatch, errLengthMismatch};
        EXPECT_EQ(run(a), -want[which]) << which;
        // A refused masked assignment must leave the target whole, with no element written before
        // the error is found.
        EXPECT_EQ(reals(var(v)), (std::vector<double>{1, 2, 3}));
    }
}

TEST_F(Assignment, ListsLiteralsAndAppend) {
    cAssembler a;
    auto& m = a.main();
    int v = m.var("v", 0), c = m.var("c", 0), u = m.var("u", 0), s = m.var("s", typeString);
    m.op(opLINE, 0).op(opPUSH_CONST, a.constReal(1));
    pushVector(a, m, {2, 3});
    // The count after opLIST is the number of items, not of elements: a scalar and a two-element
    // vector are two items that flatten to {1, 2, 3}.
    m.op(opLIST, 2).op(opASSIGN_LIST, v)                                   // v = 1, {2, 3}
        .op(opPUSH_CONST, a.constReal(4)).op(opAPPEND, v)                  // v << 4
        .op(opPUSH_CONST, a.constReal(5)).op(opPUSH_CONST, a.constReal(6)).op(opLIST, 2).op(opAPPEND_LIST, v)
        .op(opPUSH_CONST, a.constReal(1)).op(opPUSH_CONST, a.constComplex(2, 3)).op(opBUILD_ROW, 2).op(opASSIGN, c)
        .op(opPUSH_CONST, a.constReal(9)).op(opAPPEND, u)                  // undefined u << 9
        .op(opPUSH_CONST, a.constString("x")).op(opASSIGN, s)
        .op(opPUSH_CONST, a.constString("y")).op(opAPPEND, s)
        .op(opEND);
    ASSERT_EQ(run(a), 0);
    EXPECT_EQ(reals(var(v)), (std::vector<double>{1, 2, 3, 4, 5, 6}));
    // One complex item makes the whole row complex, and the real 1 gets a zero imaginary part.
    EXPECT_EQ(var(c)->type, typeComplex);
    EXPECT_EQ(reals(var(c)), (std::vector<double>{1, 2}));
    EXPECT_EQ(imags(var(c)), (std::vector<double>{0, 3}));
    EXPECT_EQ(reals(var(u)), (std::vector<double>{9}));
    // Appending to a scalar string turns it into a vector. The old value becomes element 0 and the
    // new one element 1, as stringAt counts from zero.
    ASSERT_EQ(var(s)->rank, 1);
    EXPECT_STREQ(var(s)->data->stringAt(1).data(), "y");
}

TEST_F(Assignment, LiteralAndAppendErrors) {
    struct Case { const char* what; int want; };
    const Case cases[] = {{"{1, \"a\"}", errType}, {"v << \"a\" for a numeric v", errType},
                          {"masked append in stored code", errInternal}};
    for (int i = 0; i < 3; ++i) {
        cAssembler a;
        auto& m = a.main();
        int v = m.var("v", 0);
        // v gets a valid value first, so that the check after the run can show that the failing
        // statement didn't touch it.
        m.op(opLINE, 0).op(opPUSH_CONST, a.constReal(1)).op(opASSIGN, v);
        if (i == 0) m.op(opPUSH_CONST, a.constReal(1)).op(opPUSH_CONST, a.constString("a")).op(opBUILD_ROW, 2).op(opDISCARD);
        if (i == 1) m.op(opPUSH_CONST, a.constString("a")).op(opAPPEND, v);
        if (i == 2) m.op(opPUSH_CONST, a.constBool(true)).op(opPUSH_CONST, a.constReal(2)).op(opAPPEND_WHERE, v);
        m.op(opEND);
        EXPECT_EQ(run(a), -cases[i].want) << cases[i].what;
        EXPECT_EQ(reals(var(v)), (std::vector<double>{1})) << cases[i].what;
    }
}

TEST_F(Assignment, SizedDeclarationsAndMarkers) {
    cAssembler a;
    auto& m = a.main();
    int x = m.var("x", 0), y = m.var("y", 0), vec = m.var("vec", 0);
    int three = a.constReal(3), zero = a.constReal(0), one = a.constReal(1);
    // For a sized declaration the size goes first and is turned into an index by opMAKE_INDEX,
    // then the initial value is pushed. A scalar initial value fills all the elements, so size 3
    // and value 5 give {5, 5, 5}.
    m.op(opLINE, 0).op(opPUSH_CONST, three).op(opMAKE_INDEX, 1).op(opPUSH_CONST, a.constReal(5)).op(opSHAPE, x)
        .op(opPUSH_CONST, three).op(opMAKE_INDEX, 1).op(opPUSH_CONST, zero).op(opSHAPE, y)
        .op(opPUSH_CONST, three).op(opMAKE_INDEX, 1).op(opPUSH_CONST, one).op(opSHAPE_VECTOR, vec)
        .op(opDECLARE_VECTOR, vec).op(opEND);
    ASSERT_EQ(run(a), 0);
    EXPECT_EQ(reals(var(x)), (std::vector<double>{5, 5, 5}));
    EXPECT_EQ(reals(var(y)), (std::vector<double>{0, 0, 0}));
    EXPECT_EQ(var(vec)->kind, varLinear);
    EXPECT_EQ(reals(var(vec)), (std::vector<double>{1, 1, 1}));

}

TEST_F(Assignment, SizedDeclarationErrors) {
    struct Case { const char* what; double size; int mode; int want; };
    const Case cases[] = {{"size 2.5", 2.5, 0, errIndexNotInteger}, {"size -1", -1, 0, errIndexRange},
                          {"size 536870880", 536870880, 0, errCapacity}, {"MATRIX m[2]", 2, 2, errDimension}};
    for (const Case& c : cases) {
        cAssembler a;
        auto& m = a.main();
        int x = m.var("x", 0);
        // The mode is added to opSHAPE to select a sibling opcode, so this case table depends on
        // the numeric order of the shape opcodes. Mode 2 is the matrix form, which rejects a
        // single size.
        m.op(opLINE, 0).op(opPUSH_CONST, a.constReal(c.size)).op(opMAKE_INDEX, 1).op(opPUSH_CONST, a.constReal(1))
            .op(opSHAPE + c.mode, x).op(opEND);
        EXPECT_EQ(run(a), -c.want) << c.what;
    }
    // VECTOR on a scalar: 8, and the value is released.
    cAssembler a;
    auto& m = a.main();
    int x = m.var("x", 0);
    m.op(opLINE, 0).op(opPUSH_CONST, a.constReal(1)).op(opASSIGN, x).op(opDECLARE_VECTOR, x).op(opEND);
    EXPECT_EQ(run(a), -errDimension);
    EXPECT_EQ(var(x)->data, nullptr);
}

TEST_F(Assignment, CopiesAndElementReads) {
    cAssembler a;
    auto& m = a.main();
    int v = m.var("v", 0), cp = m.var("cp", 0), e = m.var("e"), part = m.var("part", 0), u = m.var("u");
    pushVector(a, m, {10, 20, 30});
    // After the copy to cp, v[1] is set to 99. Element assignment takes the value first and the
    // index last, the reverse of a sized declaration.
    m.op(opASSIGN, v).op(opLINE, 0)
        .op(opPUSH_REF, v).op(opASSIGN, cp)
        .op(opPUSH_CONST, a.constReal(99)).op(opPUSH_CONST, a.constReal(1)).op(opMAKE_INDEX, 1).op(opASSIGN_ELEMENT, v)
        .op(opPUSH_CONST, a.constReal(3)).op(opMAKE_INDEX, 1).op(opPUSH_ELEMENT, v).op(opASSIGN, e);
    // An index vector selects in its own order, repeating nothing and sorting nothing: {3, 1}
    // reads 30, then the 99 stored just before.
    pushVector(a, m, {3, 1});
    m.op(opMAKE_INDEX, 1).op(opPUSH_ELEMENT, v).op(opASSIGN, part)
        .op(opLINE, 1).op(opPUSH_REF, u).op(opEND);
    // The program ends on purpose with a reference to the undefined u. The assignments made before
    // the error keep their results, which the remaining checks read.
    EXPECT_EQ(run(a), -errUndefined);
    EXPECT_STREQ(errorName(), "u");
    // cp still has the old first element, so the value pushed by reference was copied on
    // assignment and is not shared with v.
    EXPECT_EQ(reals(var(cp)), (std::vector<double>{10, 20, 30}));
    EXPECT_EQ(reals(var(v)), (std::vector<double>{99, 20, 30}));
    EXPECT_EQ(var(e)->data->realValue(), 30.0);
    EXPECT_EQ(reals(var(part)), (std::vector<double>{30, 99}));
}

TEST_F(Assignment, ElementReadErrorsFollowTheFirstIndex) {
    struct Case { int first; double index; int want; };
    const Case cases[] = {{1, 0, errIndexRange}, {1, 1, 0}, {1, 4, errIndexRange}, {0, 0, 0},
                          {-2, -2, 0}, {1, 1.5, errIndexNotInteger}};
    for (const Case& c : cases) {
        cAssembler a;
        auto& m = a.main();
        int v = m.var("v", 0), e = m.var("e");
        pushVector(a, m, {10, 20, 30});
        // opFIRST_INDEX sets the subscript of the first element. With -2, index -2 reads the 10,
        // just as index 1 does when counting starts at 1.
        m.op(opASSIGN, v).op(opFIRST_INDEX, c.first).op(opLINE, 0).op(opPUSH_CONST, a.constReal(c.index))
            .op(opMAKE_INDEX, 1).op(opPUSH_ELEMENT, v).op(opASSIGN, e).op(opEND);
        EXPECT_EQ(run(a), -c.want) << c.first << " " << c.index;
        if (!c.want) {
            EXPECT_EQ(var(e)->data->realValue(), 10.0);
        }
    }
}

TEST_F(Assignment, ArgumentsAreBoundByTheirOwnership) {
    cAssembler a;
    auto& m = a.main();
    auto& f = a.function("f", {"p"});
    int fn = a.functionNumber(f);
    // f(p): p = p + 1; RETURN p
    f.op(opPARAMS, 1).op(opLINE, 10).op(opPUSH_VAR, 1).op(opPUSH_CONST, a.constReal(1)).op(opADD).op(opASSIGN, 1)
        .op(opPUSH_VAR, 1).op(opRETURN_VALUE);
    int x = m.var("x"), r1 = m.var("r1"), r2 = m.var("r2"), r3 = m.var("r3");
    int five = a.constReal(5);
    // x starts at 1 and the first call raises it to 2 through the parameter. The third call
    // therefore receives 2 + 5 = 7 and returns 8.
    m.op(opLINE, 0).op(opPUSH_CONST, a.constReal(1)).op(opASSIGN, x)
        .op(opPUSH_VAR, x).op(opCALL, fn).op(opASSIGN, r1)               // a variable: changed in place
        .op(opPUSH_CONST, five).op(opCALL, fn).op(opASSIGN, r2)          // a constant: copied
        .op(opPUSH_VAR, x).op(opPUSH_CONST, five).op(opADD).op(opCALL, fn).op(opASSIGN, r3)   // a temporary
        .op(opEND);
    ASSERT_EQ(run(a), 0);
    EXPECT_EQ(var(x)->data->realValue(), 2.0);
    // Binding x to the parameter must leave no display name on the caller's variable once the call
    // is over.
    EXPECT_EQ(var(x)->displayName, nullptr);
    EXPECT_EQ(var(r1)->data->realValue(), 2.0);
    EXPECT_EQ(var(r2)->data->realValue(), 6.0);
    // The constant belongs to the module and may be pushed again, so the function's change to its
    // parameter must not reach it.
    EXPECT_EQ(h.module()->constants[five]->data->realValue(), 5.0);
    EXPECT_EQ(var(r3)->data->realValue(), 8.0);
}

TEST_F(Assignment, ListFormsOfMaskedAndSubscriptedAssignment) {
    cAssembler a;
    auto& m = a.main();
    int v = m.var("v", 0), w = m.var("w", 0);
    int one = a.constReal(1), two = a.constReal(2), nine = a.constReal(9);
    pushVector(a, m, {1, 2, 3, 4});
    m.op(opASSIGN, v).op(opLINE, 0)
        // v[2, 3] ... as a list: v[{2, 3}] = 7, 8
        .op(opPUSH_CONST, a.constReal(7)).op(opPUSH_CONST, a.constReal(8)).op(opLIST, 2);
    pushVector(a, m, {2, 3});
    // Here v becomes {1, 7, 8, 4}. The mask v > 2 that follows is computed from these new values
    // and so is false only for the first element.
    m.op(opMAKE_INDEX, 1).op(opASSIGN_ELEMENT_LIST, v);
    // WHERE v > 2: w = 5, 6, 7, 8 ELSE w = 9, 9, 9, 9
    m.op(opPUSH_VAR, v).op(opPUSH_CONST, two).op(opGT)
        .op(opPUSH_CONST, a.constReal(5)).op(opPUSH_CONST, a.constReal(6)).op(opPUSH_CONST, a.constReal(7))
        .op(opPUSH_CONST, a.constReal(8)).op(opLIST, 4).op(opASSIGN_LIST_WHERE, w)
        .op(opPUSH_CONST, nine).op(opPUSH_CONST, nine).op(opPUSH_CONST, nine).op(opPUSH_CONST, nine)
        .op(opASSIGN_LIST_ELSEWHERE, w)
        .op(opDISCARD);
    // WHERE {2, 0} > 1: v[{1, 2}] = 0, 0 (only the first selected element is masked in)
    pushVector(a, m, {2, 0});
    m.op(opPUSH_CONST, one).op(opGT)
        .op(opPUSH_CONST, a.constReal(0)).op(opPUSH_CONST, a.constReal(0)).op(opLIST, 2);
    pushVector(a, m, {1, 2});
    m.op(opMAKE_INDEX, 1).op(opASSIGN_ELEMENT_LIST_WHERE, v).op(opDISCARD).op(opEND);
    ASSERT_EQ(run(a), 0);
    EXPECT_EQ(reals(var(v)), (std::vector<double>{0, 7, 8, 4}));
    EXPECT_EQ(reals(var(w)), (std::vector<double>{9, 6, 7, 8}));
}
}  // namespace
