#include <gtest/gtest.h>

#include "interp/cExStack.h"
#include "interp/cVar.h"
#include "platform/heap.h"
#include "values/runErrors.h"

namespace {
cVar* temp(int8_t type, int8_t rank = 0) {
    int32_t status = 0;
    uint32_t sizes[1] = {3};
    cVar* v = new cVar(varComputed, type, rank, rank ? sizes : nullptr, &status);
    return v;
}
}  // namespace

class Stack : public ::testing::Test {
protected:
    cExStack s;
    void SetUp() override { ASSERT_TRUE(s.create(4)); }
};

TEST_F(Stack, PopReleasesTemporariesByKind) {
    EXPECT_EQ(s.pop(), nullptr);   // an empty stack: nothing happens
    s.refillPools();
    EXPECT_EQ(s.realTop, 9);       // ten each
    EXPECT_EQ(s.boolTop, 9);
    EXPECT_EQ(s.complexTop, 9);

    cVar owned;
    int32_t status = 0;
    owned.initPi(&status);
    owned.flags |= varOwnedBits;
    s.push(&owned);
    s.pop();
    EXPECT_NE(owned.data, nullptr);   // owned: only taken off

    cVar* scalar = s.takeTemp(typeNumeric);
    ASSERT_NE(scalar, nullptr);
    EXPECT_EQ(s.realTop, 8);
    s.push(scalar);
    s.pop();
    EXPECT_EQ(s.realTop, 9);          // back in its pool

    int64_t live = heapLiveBlocks();
    s.push(temp(typeString));          // strings have no pool
    s.pop();
    cVar* undefined = cVar::cVarOfType(typeNumeric);   // a scalar without a value
    s.push(undefined);
    s.pop();
    EXPECT_EQ(heapLiveBlocks(), live);
    EXPECT_EQ(s.realTop, 9);
    EXPECT_EQ(s.takeTemp(typeString), nullptr);
    owned.releaseData();
}

TEST_F(Stack, PoolsStopGrowingAtTheirCapacity) {
    for (int i = 0; i < 20; ++i) {
        s.push(temp(typeNumeric));
        s.pop();
    }
    EXPECT_EQ(s.realTop, s.poolCapacity);   // 15 entries kept, the rest destroyed
}

TEST_F(Stack, IndexListTakesOverTheSubscripts) {
    cIndexStack ix;
    ASSERT_TRUE(ix.create(2));   // one usable entry besides the top
    int32_t status = 0;
    cVar* a = temp(typeNumeric);
    cVar* b = temp(typeNumeric);
    s.push(a);
    s.push(b);
    EXPECT_EQ(cExStack::pushIndexList(&s, &ix, 3, &status), 0);
    EXPECT_EQ(status, errStack);   // fewer values than subscripts: nothing moves
    EXPECT_EQ(s.size(), 2);
    status = 0;
    EXPECT_EQ(cExStack::pushIndexList(&s, &ix, 2, &status), 0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(s.size(), 0);
    cIndexEntry* e = ix.topEntry();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->count, 2);
    EXPECT_EQ(e->allScalar, 1);
    EXPECT_EQ(e->subscripts[0], a);   // first subscript first
    EXPECT_EQ(e->subscripts[1], b);

    s.push(temp(typeNumeric, 1));      // a vector subscript clears the all-scalar flag
    EXPECT_EQ(cExStack::pushIndexList(&s, &ix, 1, &status), 0);
    EXPECT_EQ(ix.topEntry()->allScalar, 0);
    s.push(temp(typeNumeric));
    EXPECT_EQ(cExStack::pushIndexList(&s, &ix, 1, &status), -1);   // full
    EXPECT_EQ(status, errIndex);
    s.pop();
    while (ix.top >= 0) releaseIndexEntry(&ix.entries[ix.top--], &s);
    EXPECT_EQ(s.realTop, 2);   // the scalars went to the pool, the vector was destroyed

    cExStack big;
    ASSERT_TRUE(big.create(12));
    for (int i = 0; i < 9; ++i) big.push(temp(typeNumeric));
    status = 0;
    EXPECT_EQ(cExStack::pushIndexList(&big, &ix, 9, &status), -1);   // more than an entry holds
    EXPECT_EQ(status, errIndex);
    EXPECT_EQ(big.size(), 9);
}
