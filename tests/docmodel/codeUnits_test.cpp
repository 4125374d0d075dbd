// Where codes start and end in paragraph text: the eight-at-a-time search for the next code
// byte against a plain byte-by-byte one, and the extent of every kind of code.
#include <gtest/gtest.h>

#include <vector>

#include "docmodel/inbandCodes.h"

TEST(codeUnits, TheNextCodeByteIsTheFirstBelow32WhereverItLies) {
    for (int32_t length : {0, 1, 7, 8, 9, 31, 64}) {
        for (int32_t at = 0; at <= length; ++at) {
            // Characters on both sides of 128 around one code byte (none when at == length).
            std::vector<uint8_t> para(static_cast<size_t>(length));
            for (int32_t i = 0; i < length; ++i) para[size_t(i)] = uint8_t(i % 2 ? 0xE9 : 'a' + i % 26);
            if (at < length) para[size_t(at)] = uint8_t(at % 3 == 0 ? 0 : codeFigureField);
            for (int32_t from = 0; from <= at; ++from) {
                SCOPED_TRACE(testing::Message() << "length " << length << " code at " << at << " from " << from);
                EXPECT_EQ(nextCodeByte(para.data(), length, from), at);
            }
        }
    }
}

TEST(codeUnits, CodesReachThroughTheirNul) {
    struct unitCase {
        std::vector<uint8_t> text;
        int32_t end;
    };
    const unitCase cases[] = {
        {{'a', 'b'}, 1},
        {{codeStyleBits, 0xDF, 0, 'x'}, 3},
        {{codeTab, 32, 32, 32, 32, 0, 'x'}, 6},
        {{codeFigureNumber, 33, 32, 0, 'x'}, 4},
        {{codeEquationNumber, 33, 32, 40, 32, 0, 'x'}, 6},
        {{codeReferenceField, '1', '2', 0, 'x'}, 4},
        {{codeReferenceField, '1', '2'}, 3},  // cut short: the paragraph's end
        {{codePageBreak, 'x'}, 1},
        {{codeDate, 33, 0, 'x'}, 3},
    };
    for (const unitCase& c : cases) EXPECT_EQ(codeUnitEnd(c.text.data(), int32_t(c.text.size()), 0), c.end);
    EXPECT_EQ(itemKindOf(codeEquationNumber), 3);
    EXPECT_EQ(itemKindOf(codeAnchor), -1);
    EXPECT_EQ(fieldKindOf(codeTableField), 1);
}
