// In-band codes: two-digit numbers, offset encoding, reading code runs, and giving ranges new
// attributes with the codes they leave behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "docmodel/cDocStore.h"

namespace {
using bytes = std::vector<uint8_t>;

// Follows character formatting as it is stored inside paragraph text: a code is a number from 1 to
// 4, one byte of value and a closing 0. Values are kept at 32 or above, so they can't be mistaken
// for a code or its end. Applying attributes to a range puts codes before it and, if text follows,
// codes after it that restore the earlier look. Edits are gathered into undo groups, which the
// tests close by hand to separate one step from the next. recordingStore exposes the raw bytes and
// notes which paragraphs were asked to repaint.
class recordingStore : public cDocStore {
public:
    void invalidateParagraphArea(int32_t para) override { invalidated.push_back(para); }
    bytes text(int32_t para) {
        const uint8_t* t = paraText(para);
        return t ? bytes(t, t + paraLength(para)) : bytes{};
    }
    std::vector<int32_t> invalidated;
};

bytes withCodes(std::initializer_list<int> b) { return bytes(b.begin(), b.end()); }
// 223 and 112 are the "inherited" values of the number fields and the offset, and 0xDF differs
// from the all-inherited 0xFF in the bold pair only, so this record asks for bold and nothing
// else.
const cCharAttr boldOn{223, 223, 223, 112, 0xDF};
}  // namespace

TEST(formatCodes, NumbersAndOffsetsEncode) {
    // Low digit first, base 223, each digit plus 32: 1000 is 4 * 223 + 108, so 140 (0x8C) and 36
    // (0x24). The largest number, 49729, is 223 * 223 and takes 255 as its high digit. Values
    // outside the range are clamped.
    struct { int n; uint8_t a, b; } numbers[] = {{0, 0x20, 0x20}, {223, 0x20, 0x21}, {49729, 0x20, 0xFF}, {-5, 0x20, 0x20},
                                                 {60000, 0x20, 0xFF}, {1000, 0x8C, 0x24}};
    for (auto c : numbers) {
        uint8_t p[2];
        writeTwoDigit(p, c.n);
        EXPECT_EQ(p[0], c.a) << c.n;
        EXPECT_EQ(p[1], c.b) << c.n;
        int clamped = c.n < 0 ? 0 : c.n > maxTwoDigit ? maxTwoDigit : c.n;
        EXPECT_EQ(readTwoDigit(p), clamped);
    }
    // An offset is stored plus 143, so -3 gives 140, and the result is held within 32 to 255. That
    // leaves -111 to 112.
    struct { int offset; uint8_t code; } offsets[] = {{-3, 0x8C}, {0, 0x8F}, {112, 0xFF}, {-128, 0x20}, {127, 0xFF}};
    for (auto c : offsets) {
        cVposX v;
        v.setValue(c.offset);
        uint8_t code[3];
        v.writeCode(code);
        EXPECT_EQ(code[0], 4);
        EXPECT_EQ(code[1], c.code) << c.offset;
        EXPECT_EQ(code[2], 0);
        cVposX back;
        back.readCode(code);
        EXPECT_EQ(int8_t(back.value()), clampVpos(c.offset));
    }
    cVposX top;
    // 112, the top of the range, stands for "inherited", so it is not available as a real offset.
    top.setValue(112);
    EXPECT_TRUE(top.isInherited());
}

TEST(formatCodes, ReadFormatCodesConsumesTheRunAndStopsAtTheEnd) {
    cStyleAttr style;
    style.chr = {7, 12, 3, 0, 0xD5};
    const uint8_t text[] = {1, 0x42, 0, 3, 0x2A, 0, 'x'};
    cCharAttr rec;
    // The result is the number of bytes used, not a position. Font 0x42 - 32 is 34, and the fields
    // without a code are filled from the style.
    EXPECT_EQ(readFormatCodes(text, 0, 7, rec, style), 6);
    EXPECT_EQ(rec, (cCharAttr{34, 12, 3, 0, 0x2A}));

    cCharAttr inherits{5, 10, 2, 0, 0xEA};
    // 0xFF less 32 is 223, inherited, so the font goes back to the style's 7 and not to the 5 the
    // record held before.
    const uint8_t reset[] = {1, 0xFF, 0};
    EXPECT_EQ(readFormatCodes(reset, 0, 3, inherits, style), 3);
    EXPECT_EQ(inherits.font, 7);

    // A paragraph ending in a code, and one whose last code is cut short: nothing past the end.
    auto* tail = new uint8_t[5]{'a', 2, 0x2C, 0, 1};
    cCharAttr r2 = style.chr;
    EXPECT_EQ(readFormatCodes(tail, 1, 5, r2, style), 3);
    EXPECT_EQ(r2.size, 12);
    delete[] tail;
    cCharAttr untouched{1, 2, 3, 4, 5};
    // Without text nothing happens at all; the record is not even resolved against the style.
    EXPECT_EQ(readFormatCodes(nullptr, 0, 3, untouched, style), 0);
    EXPECT_EQ(untouched, (cCharAttr{1, 2, 3, 4, 5}));
}

TEST(formatCodes, RangeFormattingWritesTheCodes) {
    struct rangeCase {
        const char* what;
        bytes text;
        int start, end;
        cCharAttr rec;
        uint16_t mask;
        bytes expected;
    };
    const cCharAttr font0{0, 223, 223, 112, 0xFF};
    const cCharAttr font5{5, 223, 223, 112, 0xFF};
    std::vector<rangeCase> cases = {
        {"bold inside", withCodes({'a', 'b', 'c', 'd'}), 1, 3, boldOn, chgBold,
         withCodes({'a', 3, 0xDF, 0, 'b', 'c', 3, 0xFF, 0, 'd'})},
        {"whole paragraph leaves no restoring codes", withCodes({'a', 'b'}), 0, 2, boldOn, chgBold,
         withCodes({3, 0xDF, 0, 'a', 'b'})},
        {"bold keeps the italic of the code", withCodes({3, 0xF7, 0, 'a', 'b'}), 0, 5, boldOn, chgBold,
         withCodes({3, 0xD7, 0, 'a', 'b'})},
        {"font in force deletes the range's font code", withCodes({'x', 1, 0x25, 0, 'a', 'b'}), 1, 6, font0, chgFont,
         withCodes({'x', 'a', 'b'})},
        {"codes inside the range go", withCodes({'a', 'b', 1, 0x26, 0, 'c', 'd'}), 0, 7, font5, chgFont,
         withCodes({1, 0x25, 0, 'a', 'b', 'c', 'd'})},
        {"restoring codes go after a line break", withCodes({'a', 'b', 13, 'c'}), 0, 2, boldOn, chgBold,
         withCodes({3, 0xDF, 0, 'a', 'b', 13, 3, 0xFF, 0, 'c'})},
        {"a paragraph ending in codes", withCodes({'a', 3, 0xDF, 0}), 0, 4, boldOn, chgBold,
         withCodes({3, 0xDF, 0, 'a'})},
    };
    for (auto& c : cases) {
        recordingStore doc;
        doc.styles().styleAt(0)->chr = {0, 12, 0, 0, 0xEA};
        // Text with exactly its own length, so that ASan sees any read past the paragraph.
        ASSERT_TRUE(doc.appendParagraph(reinterpret_cast<const char*>(c.text.data()), int32_t(c.text.size())));
        // The end is passed by reference and moves as codes come and go, so each case works on a
        // copy.
        int32_t end = c.end;
        doc.applyCharAttrToRange(0, c.start, end, nullptr, nullptr, &c.rec, c.mask);
        EXPECT_EQ(doc.text(0), c.expected) << c.what;
    }
}

TEST(formatCodes, RangeFormattingIsOneUndoStep) {
    recordingStore doc;
    ASSERT_TRUE(doc.appendParagraph("abcd", 4));
    doc.appendParagraph("", 0);
    // Closes the group that holds the two appended paragraphs; otherwise the Undo below would take
    // them back as well.
    doc.opManager().closeGroup();
    int32_t end = 3;
    doc.applyCharAttrToRange(0, 1, end, nullptr, nullptr, &boldOn, chgBold);
    doc.opManager().closeGroup();
    EXPECT_EQ(doc.text(0).size(), 10u);
    // The code before "b" moves the end from 3 to 6, and the three bytes of the restoring code
    // bring it to 9.
    EXPECT_EQ(end, 9);  // behind the restoring code
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.text(0), withCodes({'a', 'b', 'c', 'd'}));

    // An empty paragraph takes the record as its own; one Undo gives the old one back and
    // Redo the new one.
    doc.opManager().closeGroup();
    // An end beyond the empty paragraph is accepted. With no text to carry codes, the attributes
    // go into the paragraph's record.
    int32_t none = 5;
    doc.applyCharAttrToRange(1, 0, none, nullptr, nullptr, &boldOn, chgBold);
    doc.opManager().closeGroup();
    EXPECT_EQ(doc.paraSpec(1)->chr, boldOn);
    EXPECT_TRUE(doc.text(1).empty());
    ASSERT_TRUE(doc.undo());
    EXPECT_EQ(doc.paraSpec(1)->chr, cCharAttr{});
    ASSERT_TRUE(doc.redo());
    EXPECT_EQ(doc.paraSpec(1)->chr, boldOn);
}

TEST(formatCodes, InsertionKeepsTheFollowingTextsLook) {
    recordingStore doc;
    doc.appendParagraph("ab", 2);
    // "X" typed in bold before "b": the text after it keeps its plain look.
    int32_t pos = 1;
    const uint8_t x = 'X';
    doc.insertParagraphBytes(0, pos, &x, 1);
    const cCharAttr plain{223, 223, 223, 112, 0xFF};
    uint16_t mask = chgBold;
    int32_t at = 1;
    ASSERT_TRUE(doc.insertFormatCodes(0, at, boldOn, plain, mask));
    // Each attribute that has been written is cleared from the mask, so what is left would be the
    // work still to do.
    EXPECT_EQ(mask, 0);
    // The code pushed "X" to 4 and "b" to 5. The restoring code goes in at 5, and the position
    // moves to 8 to stay in front of "b".
    int32_t after = 5;
    doc.rewriteCodesAtInsertion(0, after, plain, boldOn, plain, chgBold);
    EXPECT_EQ(doc.text(0), withCodes({'a', 3, 0xDF, 0, 'X', 3, 0xFF, 0, 'b'}));
    EXPECT_EQ(after, 8);
    // Only the code run at the given position is removed; the restoring code further on stays.
    ASSERT_TRUE(doc.deleteFormatCodes(0, 1, chgBold));
    EXPECT_EQ(doc.text(0), withCodes({'a', 'X', 3, 0xFF, 0, 'b'}));
}

TEST(formatCodes, AlignmentIsStoredAgainstTheStyle) {
    recordingStore doc;
    doc.styles().styleAt(1)->para.align = 1;
    doc.appendParagraph("a", 1, 1);
    doc.appendParagraph("b", 1, 9);  // beyond the table: style 0
    doc.setParaAttribute(0, 2);
    EXPECT_EQ(doc.paraSpec(0)->para.align, 2);
    // Style 1 has alignment 1 itself, so the paragraph stores 255, inherited, and would follow a
    // later change of the style.
    doc.setParaAttribute(0, 1);
    EXPECT_EQ(doc.paraSpec(0)->para.align, 255);
    doc.setParaAttribute(0, 1);
    doc.setParaAttribute(1, 3);
    // Three entries for four calls: setting paragraph 0 to the alignment it already has asks for
    // no repaint.
    EXPECT_EQ(doc.invalidated, (std::vector<int32_t>{0, 0, 1}));
}
