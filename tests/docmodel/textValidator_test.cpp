// Paragraph text from outside keeps its well-formed codes only.
#include <gtest/gtest.h>

#include <vector>

#include "docmodel/textValidator.h"

namespace {
using bytes = std::vector<uint8_t>;

// Works on its own copy, because the validator rewrites the bytes in place and returns the new
// length. A refusal, -1, comes out as an empty vector here, so the length test below calls the
// validator directly.
bytes validated(bytes b, const cCarriedObjects* carried = nullptr) {
    int32_t n = validateParagraphText(b.data(), int32_t(b.size()), carried);
    b.resize(size_t(n < 0 ? 0 : n));
    return b;
}

// Index bytes are stored with 32 added, so 32 32 names object 0, the one object accepted here.
class onlyObjectZero : public cCarriedObjects {
public:
    bool carries(int index) const override { return index == 0; }
};
}  // namespace

TEST(textValidator, KeepsCodesAndRepairsTheRest) {
    struct { const char* what; bytes in, out; } cases[] = {
        {"well-formed codes", {'a', 1, 0x42, 0, 9, 32, 32, 32, 32, 0, 11, 12, 13, 15, '1', '2', 0, 21, 32, 32, 0,
                               22, 33, 32, 32, 32, 0, 26, 0, 27, 33, 0},
         {'a', 1, 0x42, 0, 9, 32, 32, 32, 32, 0, 11, 12, 13, 15, '1', '2', 0, 21, 32, 32, 0, 22, 33, 32, 32, 32, 0, 26,
          0, 27, 33, 0}},
        {"stray control bytes and NULs", {'a', 6, 'b', 0, 'c', 10, 31}, {'a', ' ', 'b', ' ', 'c', ' ', ' '}},
        {"code cut off at the end", {'a', 'b', 3, 0xDF}, {'a', 'b'}},
        {"short tab", {'a', 9, 32, 32, 0, 'b'}, {'a', 'b'}},
        {"number byte below 32", {23, 5, 32, 0, 'x'}, {'x'}},
        {"field text with a control byte", {15, '1', 7, 0, 'x'}, {'x'}},
        {"format code too long", {1, 40, 40, 0, 'x'}, {'x'}},
    };
    for (auto& c : cases) EXPECT_EQ(validated(c.in), c.out) << c.what;

    onlyObjectZero carried;
    // A code for an object that is not carried goes as a whole, with its closing zero, and leaves
    // no space behind, unlike a stray control byte.
    EXPECT_EQ(validated({21, 32, 32, 0, 21, 33, 32, 0, 'x'}, &carried), (bytes{21, 32, 32, 0, 'x'}));
    EXPECT_EQ(validated({22, 40, 32, 33, 32, 0}, &carried), bytes{});

    // One byte over the limit refuses the whole paragraph; it is not shortened to fit.
    bytes tooLong(maxParagraphLength + 1, 'a');
    EXPECT_EQ(validateParagraphText(tooLong.data(), int32_t(tooLong.size())), -1);
}
