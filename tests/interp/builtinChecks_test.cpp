// Operand checks of the built-ins that share the operators' result selection.
#include <gtest/gtest.h>

#include <vector>

#include "interp/cExStack.h"
#include "interp/cExecutor.h"
#include "interp/cVar.h"
#include "values/runErrors.h"

namespace {
// Calls the executor's result-selection methods directly, with no module or running program.
// Operands are built by hand and passed as arguments or, for the reductions, pushed on a small
// stack shared with the executor. Outcomes are read from the returned pointer together with
// errorCode: null with an error code is a refusal, null with 0 means that the operand itself takes
// the result.
class BuiltinChecks : public ::testing::Test {
protected:
    cExecutor x{nullptr, nullptr, nullptr};
    cExStack stack;
    std::vector<cVar*> made;

    void SetUp() override {
        ASSERT_TRUE(stack.create(8));
        x.valueStack = &stack;
    }
    // The stack lets go of its entries before the operands are deleted. x is declared before stack
    // and so destroyed after it; nulling valueStack keeps x from holding a pointer to a dead
    // stack.
    void TearDown() override {
        stack.clear();
        x.valueStack = nullptr;
        for (cVar* v : made) delete v;
    }
    // Empty sizes give rank 0, a scalar. The owned bits mark a variable's value, which must be
    // cloned; without them the operand counts as a temporary that may change in place.
    cVar* make(int8_t type, std::vector<uint32_t> sizes, bool owned = true, const char* name = "v") {
        int32_t st = 0;
        cVar* v = new cVar(varComputed, type, int8_t(sizes.size()), sizes.data(), &st);
        EXPECT_EQ(st, 0);
        if (owned) v->flags |= varOwnedBits;
        v->name = cVar::makeName(name);
        made.push_back(v);
        return v;
    }
    cVar* real(double value, const char* name = "d") {
        cVar* v = make(typeNumeric, {}, true, name);
        v->data->setReal(value);
        return v;
    }
    // Registers a newly made result for deletion; null passes through. An operand already in made
    // would be deleted twice.
    cVar* keep(cVar* r) {
        if (r) made.push_back(r);
        return r;
    }
};

TEST_F(BuiltinChecks, TransformsNeedPowersOfTwo) {
    cVar* six = make(typeNumeric, {6});
    EXPECT_EQ(x.resultForTransform(six, false), nullptr);
    EXPECT_EQ(x.errorCode, errNotPowerOf2);
    EXPECT_STREQ(x.errorVarName, "v");

    cVar* m = make(typeNumeric, {4, 6});
    int32_t n = 0;
    x.errorCode = 0;
    // Only the extent along the chosen dimension counts: 4 passes here although the other extent
    // is 6.
    cVar* r = keep(x.resultForTransformDim(m, real(1), &n, false));
    EXPECT_EQ(x.errorCode, 0);
    EXPECT_EQ(n, 1);
    ASSERT_NE(r, nullptr);   // an owned operand: a complex clone, the operand unchanged
    EXPECT_EQ(r->type, typeComplex);
    EXPECT_EQ(m->type, typeNumeric);
    EXPECT_EQ(x.resultForTransformDim(m, real(2), &n, false), nullptr);
    EXPECT_EQ(x.errorCode, errNotPowerOf2);
    x.errorCode = 0;
    EXPECT_EQ(x.resultForTransformDim(m, real(3, "dim"), &n, false), nullptr);
    EXPECT_EQ(x.errorCode, errDimension);
    EXPECT_STREQ(x.errorVarName, "dim");

    // A temporary, or the statement form, turns complex in place.
    x.errorCode = 0;
    cVar* t = make(typeNumeric, {8}, false);
    EXPECT_EQ(x.resultForTransform(t, false), nullptr);
    EXPECT_EQ(x.errorCode, 0);
    EXPECT_EQ(t->type, typeComplex);
}

TEST_F(BuiltinChecks, Reductions) {
    stack.push(make(typeNumeric, {0}, true, "e"));
    bool withDim = false;
    cVar* operand = nullptr;
    int32_t n = 0;
    EXPECT_EQ(x.resultForReduction(&withDim, &operand, &n), nullptr);
    EXPECT_EQ(x.errorCode, errEmpty);
    EXPECT_STREQ(x.errorVarName, "e");

    x.errorCode = 0;
    stack.push(make(typeNumeric, {2, 3, 4}));
    stack.push(real(2));
    withDim = true;
    cVar* r = keep(x.resultForReduction(&withDim, &operand, &n));
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(withDim);
    EXPECT_EQ(n, 2);
    ASSERT_EQ(r->rank, 2);
    EXPECT_EQ(r->dims[0], 2u);
    EXPECT_EQ(r->dims[1], 4u);

    // A vector drops the dimension argument.
    stack.push(make(typeNumeric, {5}));
    stack.push(real(7));
    // withDim is still true from the call before; a vector has one dimension only, so the method
    // clears the flag and even 7 is no error.
    r = keep(x.resultForReduction(&withDim, &operand, &n));
    EXPECT_FALSE(withDim);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->rank, 0);
}

TEST_F(BuiltinChecks, ParityIndexAndStrings) {
    cVar* z = make(typeComplex, {}, true, "z");
    z->data->setReal(1);
    z->data->setImag(2);
    EXPECT_EQ(x.resultForParity(z), nullptr);
    EXPECT_EQ(x.errorCode, errComplexIllegal);
    x.errorCode = 0;
    z->data->setImag(0);
    cVar* b = x.resultForParity(z);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->type, typeBool);
    stack.recycle(b);

    EXPECT_EQ(x.resultForIndex(make(typeNumeric, {2}, true, "w"), make(typeNumeric, {3})), nullptr);
    EXPECT_EQ(x.errorCode, errDimension);
    EXPECT_STREQ(x.errorVarName, "w");
    x.errorCode = 0;
    EXPECT_EQ(x.resultForIndex(make(typeString, {}), make(typeNumeric, {3})), nullptr);
    EXPECT_EQ(x.errorCode, errType);
    // The name was "w" after the previous check, so null shows that this type error clears it,
    // although both operands are called "v".
    EXPECT_EQ(x.errorVarName, nullptr);
    x.errorCode = 0;
    cVar* at = keep(x.resultForIndex(real(1), make(typeNumeric, {2, 3, 4})));
    ASSERT_NE(at, nullptr);
    EXPECT_EQ(at->rank, 1);
    EXPECT_EQ(at->dims[0], 3u);

    cVar* s = make(typeString, {2});
    cVar* copy = keep(x.resultForString(s));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->dims[0], 2u);
    EXPECT_EQ(x.resultForString(make(typeString, {2}, false)), nullptr);
    EXPECT_EQ(x.errorCode, 0);
    EXPECT_EQ(x.resultForString(real(1)), nullptr);
    EXPECT_EQ(x.errorCode, errType);
}
}  // namespace
