/*
 * Runs a complex vector through arithmetic, masked writes, search, text and byte forms, and
 * resizing. The helpers build arrays from literal pairs or by length and read both parts back for
 * comparison. Lengths come from the caller, as dimension vectors or counts, and must match the
 * arrays' present sizes. The resize test also turns on an injected heap failure, which it has to
 * switch off before its second attempt.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "arrayTestSupport.h"
#include "platform/heap.h"
#include "util/cTape.h"
#include "values/cComplexArray.h"
#include "values/runErrors.h"

namespace {
// Equality is exact and per part, so -0 matches 0 while a NaN matches nothing, itself included;
// NaN results are therefore tested with isnan.
struct z {
    double re, im;
    bool operator==(const z& o) const { return re == o.re && im == o.im; }
};
std::ostream& operator<<(std::ostream& os, const z& v) { return os << v.re << (v.im < 0 ? "" : "+") << v.im << "i"; }

dataPtr complexes(std::initializer_list<z> xs) {
    int32_t st = 0;
    dataPtr a(cComplexArray::make(static_cast<uint32_t>(xs.size()), true, &st));
    uint32_t i = 0;
    for (z v : xs) {
        a->setRealAt(i, &v.re);
        a->setImagAt(i++, &v.im);
    }
    return a;
}
std::vector<z> partsOf(const cData* d, uint32_t n) {
    std::vector<z> v;
    for (uint32_t i = 0; i < n; ++i) v.push_back({d->realAt(i), d->imagAt(i)});
    return v;
}
dataPtr fresh(uint32_t n) {
    int32_t st = 0;
    return dataPtr(cComplexArray::make(n, true, &st));
}
class stringsStandIn : public cData {
public:
    void setStringAt(uint32_t i, const cString& s) override {
        if (texts.size() <= i) texts.resize(i + 1);
        texts[i] = s.str();
    }
    std::vector<std::string> texts;
};
}  // namespace

TEST(cComplexArray, UnequalLengthsWithRealAndComplexOperands) {
    // Past its end the shorter operand counts as zero: element 3 of the sum is (4+4i) + 0, and
    // with the operands exchanged the difference is 0 - (4+4i).
    auto a = complexes({{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}});
    auto b = reals({10, 20, 30});
    uint32_t da[1] = {5}, db[1] = {3};
    auto r = fresh(5);
    r->add(a.get(), b.get(), da, db);
    EXPECT_EQ(partsOf(r.get(), 5), (std::vector<z>{{11, 1}, {22, 2}, {33, 3}, {4, 4}, {5, 5}}));
    r = fresh(5);
    r->sub(b.get(), a.get(), db, da);
    EXPECT_EQ(partsOf(r.get(), 5), (std::vector<z>{{9, -1}, {18, -2}, {27, -3}, {-4, -4}, {-5, -5}}));

    auto c = complexes({{1, 0}, {0, 1}, {2, 0}, {0, 3}});
    auto d = complexes({{1, 0}, {0, 1}});
    uint32_t dc[1] = {4}, dd[1] = {2};
    r = fresh(4);
    // Elements 2 and 3 have no divisor and are divided by zero. Both parts then show the real part
    // over zero: 2/0 is infinity and 0/0 is NaN, despite the imaginary 3.
    r->div(c.get(), d.get(), dc, dd);
    EXPECT_EQ(r->realAt(2), INFINITY);
    EXPECT_EQ(r->imagAt(2), INFINITY);
    EXPECT_TRUE(std::isnan(r->realAt(3)));
    EXPECT_TRUE(std::isnan(r->imagAt(3)));
    r = fresh(4);
    r->mul(c.get(), d.get(), dc, dd);
    EXPECT_EQ(partsOf(r.get(), 4), (std::vector<z>{{1, 0}, {-1, 0}, {0, 0}, {0, 0}}));
}

TEST(cComplexArray, BroadcastAndMaskedAssignment) {
    auto a = complexes({{0, 0}, {6, 3}});
    auto b = reals({1, 2, 3});
    auto r = fresh(3);
    // The index 1 picks 6+3i as the dividend for all three divisors, so element 1 is (6+3i)/2 =
    // 3+1.5i.
    r->elementDiv(a.get(), 1, b.get(), 3);
    EXPECT_EQ(partsOf(r.get(), 3), (std::vector<z>{{6, 3}, {3, 1.5}, {2, 1}}));

    uint32_t d[1] = {3};
    auto s = testScalar::complex(1, 2);
    auto x = fresh(3);
    x->assignMasked(s.get(), d, nullptr, cMaskSelect::onTrue);
    EXPECT_EQ(partsOf(x.get(), 3), (std::vector<z>{{1, 2}, {1, 2}, {1, 2}}));
    x->assignMasked(b.get(), d, nullptr, cMaskSelect::onTrue);
    EXPECT_EQ(partsOf(x.get(), 3), (std::vector<z>{{1, 0}, {2, 0}, {3, 0}}));
    auto mask = bools({1, 0, 1});
    // onFalse writes where the mask is 0, so only element 1 changes; zeroMasked with onTrue then
    // clears elements 0 and 2.
    x->assignMasked(s.get(), d, mask.get(), cMaskSelect::onFalse);
    EXPECT_EQ(partsOf(x.get(), 3), (std::vector<z>{{1, 0}, {1, 2}, {3, 0}}));
    x->zeroMasked(d, mask.get(), cMaskSelect::onTrue);
    EXPECT_EQ(partsOf(x.get(), 3), (std::vector<z>{{0, 0}, {1, 2}, {0, 0}}));
}

TEST(cComplexArray, LocateSwapAndElementFunctions) {
    uint32_t d2[1] = {2};
    auto one = testScalar::complex(1, 0);
    // An imaginary part of 1e-17 is enough to differ from 1+0i, so the match falls on index 1.
    EXPECT_EQ(complexes({{1, 1e-17}, {1, 0}})->locate(d2, one.get()), 1u);
    uint32_t d5[1] = {5};
    auto s = complexes({{1, -1}, {2, -2}, {3, -3}, {4, -4}, {5, -5}});
    // With an odd length the middle element stays put and the pairs on either side change places.
    s->swapHalves(d5);
    EXPECT_EQ(partsOf(s.get(), 5), (std::vector<z>{{4, -4}, {5, -5}, {3, -3}, {1, -1}, {2, -2}}));
    auto src = complexes({{0, 1}, {2, 0}});
    auto r = fresh(2);
    r->sinOf(src.get(), d2);
    EXPECT_EQ(r->realAt(1), std::sin(2.0));
    EXPECT_EQ(r->imagAt(1), 0);
    EXPECT_DOUBLE_EQ(r->imagAt(0), std::sinh(1.0));
    auto neg = reals({-4, 9});
    r->sqrtOf(neg.get(), d2);  // a real operand may give complex results
    EXPECT_EQ(partsOf(r.get(), 2), (std::vector<z>{{0, 2}, {3, 0}}));
}

TEST(cComplexArray, TextForms) {
    uint32_t d2[1] = {2};
    auto a = complexes({{9, 9}, {9, 9}});
    // Numbers are taken in pairs. The 3 has no partner, so element 1 becomes zero in both parts,
    // whereas readTextAt below stores the 3 and leaves the old imaginary 9.
    a->readText(d2, "1 2 3");
    EXPECT_EQ(partsOf(a.get(), 2), (std::vector<z>{{1, 2}, {0, 0}}));
    auto b = complexes({{9, 9}, {9, 9}});
    stringsStandIn unused;
    class textSource : public cData {
    public:
        cString& stringValue() const override { return s; }
        mutable cString s{"1 2 3"};
    } src;
    uint32_t pos = 0;
    b->readTextAt(d2, &src, &pos);
    EXPECT_EQ(partsOf(b.get(), 2), (std::vector<z>{{1, 2}, {3, 9}}));
    EXPECT_EQ(pos, 5u);

    std::ostringstream os;
    // Each element takes twice the width 10, with the real part right-aligned in the first half: 2
    // * 20 = 40 characters.
    complexes({{1, 2}, {3, -4}})->writeText(d2, os, 10, 0);
    EXPECT_EQ(os.str().substr(20, 13), "         3-4i");  // the second field starts at column 20
    EXPECT_EQ(os.str().size(), 40u);

    stringsStandIn texts;
    // Here the plus is fixed and the number keeps its own sign, unlike the 3-4i of writeText.
    complexes({{1, -2}, {3, 0}})->numToStr(&texts, d2);
    EXPECT_EQ(texts.texts, (std::vector<std::string>{"1 + -2i", "3 + 0i"}));
}

TEST(cComplexArray, BinaryFormHoldsTheRealPartsBeforeTheImaginaryParts) {
    uint32_t d10[1] = {10}, d2[1] = {2};
    EXPECT_EQ(fresh(10)->storedSize(d10), 160u);
    cTape tape(0);
    complexes({{1, 3}, {2, 4}})->writeTape(d2, tape);
    ASSERT_EQ(tape.position(), 32u);
    double parts[4];
    std::memcpy(parts, tape.buffer(), 32);
    EXPECT_EQ(parts[0], 1);
    EXPECT_EQ(parts[1], 2);
    EXPECT_EQ(parts[2], 3);
    EXPECT_EQ(parts[3], 4);
}

TEST(cComplexArray, ResizeKeepsBothBlocksTogether) {
    auto a = complexes({{1, 2}, {3, 4}});
    uint32_t d2[1] = {2}, d4[1] = {4};
    // The second block's allocation fails: both old blocks stay, with their length.
    heapFailAfter(1);
    int32_t st = 0;
    a->resize(d2, d4, &st);
    heapFailAfter(-1);
    EXPECT_EQ(st, errMemory);
    EXPECT_EQ(partsOf(a.get(), 2), (std::vector<z>{{1, 2}, {3, 4}}));
    st = 0;
    a->resize(d2, d4, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(partsOf(a.get(), 4), (std::vector<z>{{1, 2}, {3, 4}, {0, 0}, {0, 0}}));
    a->release(d4);
    EXPECT_FALSE(a->hasStorage());
}
