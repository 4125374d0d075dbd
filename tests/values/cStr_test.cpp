/*
 * Tests string scalars and string arrays: editing at clamped positions, byte order, printing,
 * tokens, sorting, concatenation and resizing. Small helpers build values from C strings and copy
 * array elements back into a vector, so a whole result is compared at once. Array operations
 * receive their lengths as separate dimension vectors, and a null vector goes with a scalar
 * operand. Positions and lengths for the editing calls arrive as real scalars and count from 0.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "arrayTestSupport.h"
#include "values/cStr.h"
#include "values/cStrArray.h"

namespace {
dataPtr str(const char* s) {
    int32_t st = 0;
    return dataPtr(cStr::make(cString(s), &st));
}
// The array is made first and then filled element by element; the returned pointer owns it.
dataPtr strs(std::initializer_list<const char*> xs) {
    int32_t st = 0;
    dataPtr a(cStrArray::make(static_cast<uint32_t>(xs.size()), true, &st));
    uint32_t i = 0;
    for (const char* s : xs) a->setStringAt(i++, cString(s));
    return a;
}
// The caller gives the number of elements, which must not exceed the array's length.
std::vector<std::string> textsOf(const cData* d, uint32_t n) {
    std::vector<std::string> v;
    for (uint32_t i = 0; i < n; ++i) v.push_back(d->stringAt(i).str());
    return v;
}
// The loops turn it into a null pointer and never use it as a count, so no case may need this
// number as a real argument.
const double none = -12345;  // marks an omitted count or length
}  // namespace

TEST(cStr, EditingBuiltInsClampPositions) {
    struct row { const char* name; const char* source; double a, b; const char* want; };
    // Fractions are cut off, so 2.9 and 1.9 become position 2 and length 1, giving "c". A negative
    // start moves to 0 without shortening the length: -3 with length 2 still gives "ab".
    const row subs[] = {
        {"middle", "abcdef", 2, 3, "cde"}, {"past end", "abcdef", 4, 10, "ef"}, {"negative start", "abcdef", -3, 2, "ab"},
        {"at end", "abcdef", 6, none, ""}, {"truncated", "abcdef", 2.9, 1.9, "c"}, {"no length", "abcdef", 3, none, "def"},
    };
    for (const auto& r : subs) {
        auto src = str(r.source), target = str("");
        auto start = testScalar::real(r.a), len = testScalar::real(r.b);
        target->strSub(src.get(), start.get(), r.b == none ? nullptr : len.get(), nullptr, nullptr, nullptr);
        EXPECT_EQ(target->stringValue(), r.want) << r.name;
    }
    // The position is clamped to the range 0 to 3, so 10 appends and -4 puts the text in front.
    // The fourth column is not used here.
    const row inserts[] = {{"inside", "abc", 1, 0, "aXYbc"}, {"past end", "abc", 10, 0, "abcXY"}, {"negative", "abc", -4, 0, "XYabc"}};
    for (const auto& r : inserts) {
        auto s = str(r.source), xy = str("XY");
        auto pos = testScalar::real(r.a);
        s->strIns(pos.get(), xy.get(), nullptr, nullptr, nullptr);
        EXPECT_EQ(s->stringValue(), r.want) << r.name;
    }
    // Without a count everything from the position on goes. A position at the end or a negative
    // count removes nothing.
    const row deletes[] = {
        {"count", "abcdef", 2, 2, "abef"}, {"cut", "abcdef", 2, none, "ab"}, {"all", "abcdef", 0, none, ""},
        {"at end", "abcdef", 6, 1, "abcdef"}, {"negative count", "abcdef", 1, -1, "abcdef"},
    };
    for (const auto& r : deletes) {
        auto s = str(r.source);
        auto pos = testScalar::real(r.a), count = testScalar::real(r.b);
        s->strDel(pos.get(), r.b == none ? nullptr : count.get(), nullptr, nullptr, nullptr);
        EXPECT_EQ(s->stringValue(), r.want) << r.name;
    }
}

TEST(cStr, OrderIsByUnsignedBytes) {
    EXPECT_TRUE(str("ab")->less(str("abc").get()));
    EXPECT_TRUE(str("B")->less(str("a").get()));
    // The byte 0xc8 is 200 and z is 122. Compared as signed characters it would be -56 and sort
    // first.
    EXPECT_TRUE(str("\xc8")->greater(str("z").get()));
    EXPECT_TRUE(str("ab")->equal(str("ab").get()));
    // Trailing blanks count in a comparison.
    EXPECT_FALSE(str("ab")->equal(str("ab ").get()));
    EXPECT_TRUE(str("")->isZeroAt(0));
    EXPECT_FALSE(str("")->isNegativeAt(0));
}

TEST(cStr, PrintFormAndTokens) {
    struct row { int32_t width; const char* want; };
    // Width 5 pads to five characters, and width 0 prints the text and one blank. A width smaller
    // than the text neither cuts it nor adds a blank.
    for (const row r : {row{5, "ab   "}, row{0, "ab "}, row{1, "ab"}}) {
        std::ostringstream os;
        str("ab")->writeText(nullptr, os, r.width, 0);
        EXPECT_EQ(os.str(), r.want);
    }
    std::ostringstream os;
    auto withNul = str("");
    // The explicit length carries the text past its zero byte. Printing stops at that byte, and
    // compact then shortens the string to the two characters before it.
    withNul->setString(cString("ab\0cd", 5));
    withNul->writeText(nullptr, os, 0, 0);
    EXPECT_EQ(os.str(), "ab ");
    withNul->compact(nullptr);
    EXPECT_EQ(withNul->stringValue().length(), 2u);

    auto src = str("  one two"), tok = str("x");
    // The read position, moved on by each call. Two blanks and "one" take it to 5, a blank and
    // "two" to 9. The third call finds no token and leaves both target and position alone.
    uint32_t p = 0;
    tok->readTextAt(nullptr, src.get(), &p);
    EXPECT_EQ(tok->stringValue(), "one");
    EXPECT_EQ(p, 5u);
    tok->readTextAt(nullptr, src.get(), &p);
    EXPECT_EQ(tok->stringValue(), "two");
    EXPECT_EQ(p, 9u);
    tok->readTextAt(nullptr, src.get(), &p);
    EXPECT_EQ(tok->stringValue(), "two");
    EXPECT_EQ(p, 9u);
}

TEST(cStrArray, ZeroGivesEmptyStrings) {
    uint32_t d[1] = {2};
    auto a = strs({"x", "y"});
    a->zero(d);
    EXPECT_EQ(textsOf(a.get(), 2), (std::vector<std::string>{"", ""}));
    auto b = strs({"x", "y"});
    auto mask = bools({1, 1});
    b->zeroMasked(d, mask.get(), cMaskSelect::onTrue);
    EXPECT_EQ(textsOf(b.get(), 2), (std::vector<std::string>{"", ""}));
}

TEST(cStrArray, TokensSearchAndOrder) {
    uint32_t d3[1] = {3};
    auto a = strs({"q", "q", "q"});
    // Unlike readTextAt, this clears the elements for which no token is left, so the last "q"
    // becomes empty.
    a->readText(d3, " a  b ");
    EXPECT_EQ(textsOf(a.get(), 3), (std::vector<std::string>{"a", "b", ""}));
    auto b = strs({"b", "c", "c"});
    // "c" stands at 1 and 2, and the first of equal maxima is reported.
    EXPECT_EQ(b->locMax(d3), 1u);
    auto z = str("z");
    // A text that is not found gives the array length, one past the last index.
    EXPECT_EQ(b->locate(d3, z.get()), 3u);
    auto s = strs({"pear", "Apple", "apple"});
    s->sort(d3);
    EXPECT_EQ(textsOf(s.get(), 3), (std::vector<std::string>{"Apple", "apple", "pear"}));
    // The character-pointer table follows every change.
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(s->stringTable()[i], s->stringAt(i).data());
}

TEST(cStrArray, ConcatenationRangesAndResize) {
    uint32_t d2[1] = {2}, d3[1] = {3};
    auto a = strs({"a", "b"}), b = strs({"x", "y", "z"});
    auto r = strs({"", "", ""});
    // Where the shorter operand has run out, the longer one's element is taken alone: the third
    // result is "z".
    r->add(a.get(), b.get(), d2, d3);
    EXPECT_EQ(textsOf(r.get(), 3), (std::vector<std::string>{"ax", "by", "z"}));
    auto s = str("-");
    r->add(s.get(), b.get(), nullptr, d3);
    EXPECT_EQ(textsOf(r.get(), 3), (std::vector<std::string>{"-x", "-y", "-z"}));

    auto t = strs({"0", "1", "2", "3", "4", "5", "6", "7"});
    auto only = str("S");
    // The scalar goes to element 2 only and is not repeated over the rest of the range.
    t->assignRange(2, only.get(), 5, nullptr, cMaskSelect::onTrue);
    EXPECT_EQ(textsOf(t.get(), 8), (std::vector<std::string>{"0", "1", "S", "3", "4", "5", "6", "7"}));

    uint32_t d5[1] = {5}, d1[1] = {1};
    auto g = strs({"a", "b", "c"});
    int32_t st = 0;
    // Growing keeps the old elements and adds empty ones, and the pointer table must match the new
    // storage.
    g->resizeWithTables(d3, d5, 1, 2, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(textsOf(g.get(), 5), (std::vector<std::string>{"a", "b", "c", "", ""}));
    for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(g->stringTable()[i], g->stringAt(i).data());
    g->resize(d5, d1, &st);
    EXPECT_EQ(g->stringValue(), "a");
}

TEST(cStrArray, ElementBuiltInsTreatTheShortestCount) {
    uint32_t d3[1] = {3}, d2[1] = {2};
    auto src = strs({"abcdef", "ghij", "kl"});
    auto r = strs({"keep0", "keep1", "keep2"});
    auto starts = reals({1, 2});
    auto len = testScalar::real(2);
    // The shortest operand has two elements, so only two results are written and the third target
    // keeps its text.
    r->strSub(src.get(), starts.get(), len.get(), d3, d2, nullptr);
    EXPECT_EQ(textsOf(r.get(), 3), (std::vector<std::string>{"bc", "ij", "keep2"}));
}
