// Subscripted stores and sized declarations called directly on variables and a value stack.
#include <gtest/gtest.h>

#include <vector>

#include "interp/cExStack.h"
#include "interp/cVar.h"
#include "values/runErrors.h"

namespace {
// Drives the subscripted store and the sized declaration of cVar without an interpreter. A test
// builds variables with the helpers, which mark them as owned and keep them for deletion at the
// end. store() then fills an index entry, pushes the value and makes the call. Status and name are
// shared by the calls of a test and are not cleared by store(), so a test that goes on after an
// error resets status itself.
class Store : public ::testing::Test {
protected:
    cExStack stack;
    // Holds the variables made through keep(), for deletion in TearDown().
    std::vector<cVar*> owned;
    int32_t status = 0;
    const char* name = nullptr;

    void SetUp() override { ASSERT_TRUE(stack.create(16)); }
    // The stack is cleared first because it may still point to variables that the loop deletes;
    // the masked test leaves its mask there.
    void TearDown() override {
        stack.clear();
        for (cVar* v : owned) delete v;
    }
    // A variable the test keeps (never released by a pop).
    cVar* keep(cVar* v, const char* n = nullptr) {
        // Without these bits a pop could release the variable, and TearDown() would then delete it
        // a second time.
        v->flags |= varOwnedBits;
        if (n) v->name = cVar::makeName(n);
        owned.push_back(v);
        return v;
    }
    cVar* real(double x, const char* n = nullptr) {
        int32_t st = 0;
        // A scalar has rank 0 and needs no sizes; the constructor provides the value object that
        // is filled next.
        cVar* v = new cVar(varComputed, typeNumeric, 0, nullptr, &st);
        v->data->setReal(x);
        return keep(v, n);
    }
    cVar* typed(int8_t type, const char* n = nullptr) {
        int32_t st = 0;
        return keep(new cVar(varComputed, type, 0, nullptr, &st), n);
    }
    cVar* vector(std::vector<double> xs, const char* n = nullptr, int8_t type = typeNumeric) {
        int32_t st = 0;
        uint32_t size = uint32_t(xs.size());
        cVar* v = new cVar(varComputed, type, 1, &size, &st);
        for (uint32_t i = 0; i < size; ++i) v->data->setRealAt(i, &xs[i]);
        return keep(v, n);
    }
    // A default-constructed variable has no value yet and serves as the undefined target or
    // subscript.
    cVar* empty(const char* n = "A") { return keep(new cVar, n); }
    // Reads one dimension, and of complex elements just the real part. A variable without data
    // gives an empty list.
    static std::vector<double> reals(const cVar* v) {
        std::vector<double> out;
        for (uint32_t i = 0; v->data && i < v->dims[0]; ++i) out.push_back(v->data->realAt(i));
        return out;
    }
    // target[subscripts] = value
    void store(cVar* target, cVar* value, std::vector<cVar*> subs, int32_t first = 1) {
        cIndexEntry e;
        e.count = uint8_t(subs.size());
        // A null pointer among the subscripts stands for '*', the whole dimension.
        for (size_t i = 0; i < subs.size(); ++i) e.subscripts[i] = subs[i];
        // The value has to be on the stack before the call, whereas the subscripts travel in the
        // index entry.
        stack.push(value);
        cVar::assignSubscripted(target, &stack, &e, first, &status, &name);
    }
};

TEST_F(Store, GrowthAndTheFirstIndex) {
    cVar* a = vector({1, 2, 3}, "A");
    // Writing position 5 of a vector of three lengthens it to five and fills the skipped position
    // 4 with 0.
    store(a, real(7), {real(5)});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(reals(a), (std::vector<double>{1, 2, 3, 0, 7}));
    // The last argument is the index of the first element. With base 0 the subscript 0, and with
    // base -2 the subscript -2, both reach that element, so the 8 replaces the 9.
    store(a, real(9), {real(0)}, 0);
    store(a, real(8), {real(-2)}, -2);
    EXPECT_EQ(reals(a), (std::vector<double>{8, 2, 3, 0, 7}));
    EXPECT_EQ(a->flags & varChanged, varChanged);
}

TEST_F(Store, SubscriptErrorsLeaveTheTargetAlone) {
    struct Case { const char* what; cVar* sub; int want; const char* named; };
    cVar* boolean = typed(typeBool, "b");
    // The error names the subscript variable, not the target. The very large index has to be
    // refused before the target is grown.
    const Case cases[] = {
        {"A[0]", real(0, "i"), errIndexRange, "i"},
        {"A[2.5]", real(2.5, "i"), errIndexNotInteger, "i"},
        {"Boolean subscript", boolean, errIndexNotInteger, "b"},
        {"A[536870881]", real(536870881, "i"), errCapacity, "i"},
        {"undefined subscript", empty("u"), errUndefined, "u"},
    };
    for (const Case& c : cases) {
        cVar* a = vector({1, 2, 3}, "A");
        // An error from the previous row would otherwise still be in status.
        status = 0;
        store(a, real(5), {c.sub});
        EXPECT_EQ(status, c.want) << c.what;
        EXPECT_STREQ(name, c.named) << c.what;
        EXPECT_EQ(reals(a), (std::vector<double>{1, 2, 3})) << c.what;
    }
    // The pushed value is removed from the stack even when the store fails.
    EXPECT_EQ(stack.size(), 0);
}

TEST_F(Store, VectorSubscriptsRepeatsAndLengths) {
    cVar* a = vector({0, 0, 0, 0}, "A");
    // positions 2 and 2 again: the later value wins
    store(a, vector({5, 6}), {vector({2, 2})});
    EXPECT_EQ(reals(a), (std::vector<double>{0, 6, 0, 0}));
    // A scalar is spread over the selected positions, here 1 and 4.
    store(a, real(1), {vector({1, 4})});
    EXPECT_EQ(reals(a), (std::vector<double>{1, 6, 0, 1}));
    // Three values for two positions are refused, and the blame goes to the value v rather than to
    // the subscript.
    store(a, vector({1, 2, 3}, "v"), {vector({1, 2})});
    EXPECT_EQ(status, errLengthMismatch);
    EXPECT_STREQ(name, "v");
}

TEST_F(Store, TypesPromotionAndCreation) {
    cVar* a = vector({1, 2, 3}, "A");
    cVar* z = typed(typeComplex);
    z->data->setReal(4);
    z->data->setImag(5);
    // Storing 4+5i into a numeric vector turns the whole vector complex; its other elements keep
    // their real parts and get imaginary part 0.
    store(a, z, {real(2)});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(a->type, typeComplex);
    EXPECT_EQ(reals(a), (std::vector<double>{1, 4, 3}));
    EXPECT_EQ(a->data->imagAt(1), 5.0);
    EXPECT_EQ(a->data->imagAt(0), 0.0);

    cVar* s = typed(typeString, "S");
    store(s, real(1, "x"), {real(1)});
    EXPECT_EQ(status, errType);
    EXPECT_STREQ(name, "x");
    status = 0;
    cVar* n = vector({1}, "N");
    // A Boolean is not converted to a number on the way in, unlike the step from numeric to
    // complex.
    store(n, typed(typeBool, "t"), {real(1)});
    EXPECT_EQ(status, errType);

    // An undefined target is created; '*' on it is a dimension error.
    status = 0;
    cVar* u = empty("U");
    // Subscript 3 decides the length of the new vector, and the positions before it become 0.
    store(u, real(1), {real(3)});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(u->type, typeNumeric);
    EXPECT_EQ(reals(u), (std::vector<double>{0, 0, 1}));
    cVar* w = empty("W");
    // With no value there is no extent that '*' could cover.
    store(w, real(1), {nullptr});
    EXPECT_EQ(status, errDimension);
}

TEST_F(Store, WholeDimensionAndSelfAssignment) {
    cVar* a = vector({1, 2, 3}, "A");
    // Source and target are the same variable, so the old elements must still be readable while
    // the new ones are written.
    store(a, a, {nullptr});
    EXPECT_EQ(status, 0);
    EXPECT_EQ(reals(a), (std::vector<double>{1, 2, 3}));
    store(a, vector({4, 5, 6}), {nullptr});
    EXPECT_EQ(reals(a), (std::vector<double>{4, 5, 6}));
    store(a, vector({4, 5}, "v"), {nullptr});
    EXPECT_EQ(status, errLengthMismatch);
}

TEST_F(Store, MaskedStoreTouchesOnlyTheMaskedElements) {
    cVar* a = vector({1, 2, 3, 4}, "A");
    int32_t st = 0;
    uint32_t two = 2;
    cVar* mask = keep(new cVar(varComputed, typeBool, 1, &two, &st));
    const uint8_t t = 1;
    mask->data->setBoolAt(1, &t);   // false, true
    cIndexEntry e;
    e.count = 1;
    // Mask elements pair with subscripts by order: the false one belongs to position 2 and the
    // true one to position 4.
    e.subscripts[0] = vector({2, 4});
    // The mask lies below the value, so the store can take the value and leave the mask for the
    // next call.
    stack.push(mask);
    stack.push(real(9));
    // The final 0 uses the mask as it stands, so position 4 gets the 9. The later call passes 1,
    // which reverses the mask and sends the 7 to position 2.
    cVar::assignSubscriptedMasked(a, &stack, &e, 1, &status, &name, 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(reals(a), (std::vector<double>{1, 2, 3, 9}));
    stack.push(real(7));
    cVar::assignSubscriptedMasked(a, &stack, &e, 1, &status, &name, 1);
    EXPECT_EQ(reals(a), (std::vector<double>{1, 7, 3, 9}));
    EXPECT_EQ(stack.size(), 1);   // the mask stays for the rest of the WHERE
}

TEST_F(Store, SizedDeclarationReusesAValueOfTheSameShape) {
    cVar* x = vector({5, 5, 5}, "x");
    // Keeping the address shows later whether the declaration reused the value object or made
    // another.
    const cData* before = x->data;
    cIndexEntry e;
    e.count = 1;
    e.subscripts[0] = real(3);
    // The pushed value is the initial one and fills the elements, also when the storage is reused.
    stack.push(real(0));
    x->declareSized(&stack, &e, &status, &name, 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(x->data, before);
    EXPECT_EQ(reals(x), (std::vector<double>{0, 0, 0}));
    // A different length no longer fits the old value, so the result is checked by its contents
    // and not by its address.
    e.subscripts[0] = real(4);
    stack.push(real(2));
    x->declareSized(&stack, &e, &status, &name, 0);
    EXPECT_EQ(reals(x), (std::vector<double>{2, 2, 2, 2}));
    // A declaration needs a real size. As '*' has no variable behind it, the error reports the
    // text '*' in place of a name.
    e.subscripts[0] = nullptr;
    stack.push(real(2));
    x->declareSized(&stack, &e, &status, &name, 0);
    EXPECT_EQ(status, errDimension);
    EXPECT_STREQ(name, "'*'");
}
}  // namespace
