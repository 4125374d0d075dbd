// Golden bytes of the tagged records (tags 1-4, 6-8) and their tape forms, round trips, and
// damaged input that must fail whole.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "docmodel/cColorTable.h"
#include "docmodel/cFontTable.h"
#include "docmodel/cStyleTable.h"
#include "util/cTape.h"

namespace {
using bytes = std::vector<uint8_t>;
bytes bytesOf(const cTape& t) { return {t.buffer(), t.buffer() + t.position()}; }
cTape readerOn(const bytes& b) { return cTape::cTapeOnBuffer(static_cast<const void*>(b.data()), uint32_t(b.size())); }

cStyleAttr sampleStyle() {
    cStyleAttr st;
    st.para.keep = 0xFD;  // keep together on, keep with next inherited
    st.para.align = 1;
    st.para.spaceBefore = 6;
    st.para.leftIndent = 10.0f;
    st.para.tabs.setTab(2, 25.4f, 0.1f);
    st.chr = {1, 12, 223, -3, 0xD9};
    return st;
}
}  // namespace

TEST(storedForms, CharAndParaRecordsHaveGoldenBytes) {
    cTape t(0);
    cStyleAttr st = sampleStyle();
    ASSERT_TRUE(st.write(t));
    const bytes golden = {
        4,                                      // style
        6, 0xFD, 1, 6, 0xFF, 0xFF,              // paragraph: keep, align, spacing
        0x00, 0x00, 0x20, 0x41,                 // left indent 10.0 at offset 5
        0x99, 0x76, 0x96, 0xFE,                 // right indent -1e38
        0x99, 0x76, 0x96, 0xFE,                 // first-line indent -1e38
        8, 1, 0, 2, 0x33, 0x33, 0xCB, 0x41,     // one right tab at 25.4
        7, 1, 12, 0xDF, 0xFD, 0xD9};            // character record
    EXPECT_EQ(bytesOf(t), golden);

    cTape tape(0);
    ASSERT_TRUE(st.writeTape(tape));
    bytes tapeGolden(golden.begin() + 2, golden.begin() + 19);  // fixed part, no tags
    tapeGolden.insert(tapeGolden.end(), golden.begin() + 20, golden.begin() + 27);
    tapeGolden.insert(tapeGolden.end(), golden.begin() + 28, golden.end());
    EXPECT_EQ(bytesOf(tape), tapeGolden);

    // Both forms read back to records that write the same bytes.
    cStyleAttr a, b;
    auto r1 = readerOn(golden);
    auto r2 = readerOn(tapeGolden);
    ASSERT_TRUE(a.read(r1));
    ASSERT_TRUE(b.readTape(r2));
    cTape again(0), againTape(0);
    a.write(again);
    b.writeTape(againTape);
    EXPECT_EQ(bytesOf(again), golden);
    EXPECT_EQ(bytesOf(againTape), tapeGolden);
}

TEST(storedForms, TablesHaveGoldenBytes) {
    cFontTable fonts;
    fonts.findOrAdd("Arial", 0);
    fonts.findOrAdd("Gone", -1);  // uninstalled: its name is still written
    cFontTable empty;
    cTape tf(0), tt(0);
    fonts.write(tf);
    fonts.writeTape(tt);
    EXPECT_EQ(bytesOf(tf), (bytes{2, 2, 0, 5, 0, 'A', 'r', 'i', 'a', 'l', 0, 4, 0, 'G', 'o', 'n', 'e', 0}));
    EXPECT_EQ(bytesOf(tt), (bytes{2, 0, 0, 0, 5, 0, 'A', 'r', 'i', 'a', 'l', 0, 0xFF, 0xFF, 4, 0, 'G', 'o', 'n', 'e', 0}));
    EXPECT_LE(tt.position(), fonts.tapeSize());

    cColorTable colors;
    colors.append(0, 0, 0);
    const uint8_t red[4] = {255, 0, 0, 9};
    colors.findOrAdd(red);
    cTape cf(0), ct(0);
    colors.write(cf);
    colors.writeTape(ct);
    EXPECT_EQ(bytesOf(cf), (bytes{3, 2, 0, 0, 0, 0, 255, 0, 0}));
    EXPECT_EQ(bytesOf(ct), (bytes{2, 0, 1, 0, 0, 0, 0, 1, 255, 0, 0, 9}));

    cStyleTable styles;
    cTape st(0);
    styles.write(st);
    bytes one = {4, 6, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x99, 0x76, 0x96, 0xFE, 0x99, 0x76, 0x96, 0xFE,
                 0x99, 0x76, 0x96, 0xFE, 8, 0, 0, 7, 0xDF, 0xDF, 0xDF, 0x70, 0xFF};
    bytes golden = {1, 8, 0};
    for (int i = 0; i < 8; ++i) golden.insert(golden.end(), one.begin(), one.end());
    EXPECT_EQ(bytesOf(st), golden);

    // write -> read -> write is identical for each table.
    const bytes fontBytes = bytesOf(tf), colorBytes = bytesOf(ct);
    auto rf = readerOn(fontBytes);
    auto rc = readerOn(colorBytes);
    auto rs = readerOn(golden);
    cFontTable f2;
    cColorTable c2;
    cStyleTable s2;
    ASSERT_TRUE(f2.read(rf));
    ASSERT_TRUE(c2.readTape(rc));
    ASSERT_TRUE(s2.read(rs));
    cTape a(0), b(0), c(0);
    f2.write(a);
    c2.writeTape(b);
    s2.write(c);
    EXPECT_EQ(bytesOf(a), bytesOf(tf));
    EXPECT_EQ(bytesOf(b), bytesOf(ct));
    EXPECT_EQ(bytesOf(c), golden);
    EXPECT_EQ(f2.at(1).fontNumber, -1);
    EXPECT_EQ(f2.at(0).used, 0);
}

// Every reader refuses a wrong tag, a negative count and a cut-off record, and leaves its
// target as it was.
TEST(storedForms, DamagedRecordsFailWhole) {
    cStyleAttr st = sampleStyle();
    cTape good(0);
    st.write(good);
    const bytes styleBytes = bytesOf(good);

    std::vector<bytes> damaged = {
        {5},                                              // wrong style tag
        bytes(styleBytes.begin(), styleBytes.end() - 1),  // short
    };
    bytes wrongPara = styleBytes; wrongPara[1] = 7; damaged.push_back(wrongPara);
    bytes wrongTab = styleBytes; wrongTab[20] = 9; damaged.push_back(wrongTab);
    bytes negTabs = styleBytes; negTabs[21] = 0xFF; negTabs[22] = 0xFF; damaged.push_back(negTabs);
    bytes wrongChar = styleBytes; wrongChar[styleBytes.size() - 6] = 6; damaged.push_back(wrongChar);
    // Indents and tab stops that are not a number or lie far beyond any page (1e30).
    for (size_t at : {7u, 11u, 15u, 23u}) {
        bytes nan = styleBytes, huge = styleBytes;
        const uint8_t nanBytes[4] = {0, 0, 0xC0, 0x7F}, hugeBytes[4] = {0xCA, 0xF2, 0x49, 0x71};
        std::copy(nanBytes, nanBytes + 4, nan.begin() + long(at));
        std::copy(hugeBytes, hugeBytes + 4, huge.begin() + long(at));
        damaged.push_back(nan), damaged.push_back(huge);
    }
    for (const bytes& d : damaged) {
        cStyleAttr target = sampleStyle();
        target.chr.font = 77;
        auto r = readerOn(d);
        EXPECT_FALSE(target.read(r));
        EXPECT_NE(r.status(), 0);
        EXPECT_EQ(target.chr.font, 77);
        EXPECT_EQ(target.para.tabs.count(), 1);
    }
    // Measures that are no numbers: an indent or a tab position that is NaN or infinite.
    const std::function<void(cStyleAttr&)> notNumbers[] = {
        [](cStyleAttr& s) { s.para.leftIndent = std::nanf(""); },
        [](cStyleAttr& s) { s.para.rightIndent = INFINITY; },
        [](cStyleAttr& s) { s.para.firstIndent = -INFINITY; },
        [](cStyleAttr& s) { s.para.tabs.setTab(0, std::nanf(""), 0.1f); },
        [](cStyleAttr& s) { s.para.tabs.setTab(1, INFINITY, 0.1f); },
    };
    for (const auto& spoil : notNumbers) {
        cStyleAttr bad = sampleStyle();
        spoil(bad);
        cTape t(0);
        bad.write(t);
        cStyleAttr target = sampleStyle();
        target.chr.font = 77;
        const bytes stored = bytesOf(t);
        auto r = readerOn(stored);
        EXPECT_FALSE(target.read(r));
        EXPECT_EQ(target.chr.font, 77);
    }

    const std::vector<bytes> badTables = {
        {3, 0, 0}, {2, 0xFF, 0xFF}, {2, 1, 0, 3, 0, 'a', 'b'}, {2, 1, 0, 3, 0, 'a', 'b', 'c'}};
    for (const bytes& d : badTables) {
        cFontTable fonts;
        fonts.findOrAdd("Kept", 1);
        auto r = readerOn(d);
        EXPECT_FALSE(fonts.read(r));
        EXPECT_EQ(fonts.count(), 1);
        EXPECT_EQ(fonts.at(0).name, "Kept");
    }
    for (const bytes& d : std::vector<bytes>{{2, 0, 0}, {3, 0xFE, 0xFF}, {3, 2, 0, 1, 2, 3, 4, 5}}) {
        cColorTable colors;
        colors.append(1, 2, 3);
        auto r = readerOn(d);
        EXPECT_FALSE(colors.read(r));
        EXPECT_EQ(colors.count(), 1);
    }
    for (const bytes& d : std::vector<bytes>{{1, 0xFF, 0xFF}, {4, 8, 0}, {1, 1, 0, 4, 6}}) {
        cStyleTable styles;
        styles.styleAt(2)->chr.font = 5;
        auto r = readerOn(d);
        EXPECT_FALSE(styles.read(r));
        EXPECT_EQ(styles.style(2).chr.font, 5);
    }
    // A colour tape announcing more entries than it holds.
    cColorTable colors;
    const bytes shortTape = {3, 0, 1, 2, 3, 4, 5};
    auto r = readerOn(shortTape);
    EXPECT_FALSE(colors.readTape(r));
}

// Tables read from files keep only what their limit allows and read the rest; the style
// record fills from style 0 and leaves the styles a file lacks as the default style.
TEST(storedForms, ReadersKeepWithinLimitsAndFillMissingStyles) {
    cColorTable many;
    for (int i = 0; i < 230; ++i) many.append(uint8_t(i), 0, 0);
    cTape t(0);
    many.write(t);
    putU8(t, 0x42);
    cColorTable doc;
    doc.setLimit(cColorTable::documentLimit);
    const bytes manyBytes = bytesOf(t);
    auto r = readerOn(manyBytes);
    ASSERT_TRUE(doc.read(r));
    EXPECT_EQ(doc.count(), 222);
    uint8_t next = 0;
    getU8(r, next);
    EXPECT_EQ(next, 0x42);

    for (int n : {5, 10}) {
        cTape s(0);
        putU8(s, 1);
        putI16(s, int16_t(n));
        for (int i = 0; i < n; ++i) {
            cStyleAttr st;
            st.chr.size = uint8_t(10 + i);
            st.write(s);
        }
        putU8(s, 0x42);
        cStyleTable styles;
        const bytes styleBytes = bytesOf(s);
        auto rs = readerOn(styleBytes);
        ASSERT_TRUE(styles.read(rs)) << n;
        for (int i = 0; i < 8; ++i) EXPECT_EQ(styles.style(i).chr.size, i < n ? 10 + i : 223) << n << " " << i;
        getU8(rs, next);
        EXPECT_EQ(next, 0x42);
    }
}

#include "docmodel/cParaSpec.h"

// Paragraph headers (tag 5): the section end, a paragraph with its records, the tape form.
TEST(storedForms, ParagraphHeaders) {
    cParaSpec spec;
    spec.style = 3;
    spec.chr.font = 1;
    cTape t(0);
    spec.write(t, -1);
    spec.write(t, 4);
    bytes golden = {5, 0xFF, 0xFF, 5, 4, 0, 3, 6, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x99, 0x76, 0x96, 0xFE,
                    0x99, 0x76, 0x96, 0xFE, 0x99, 0x76, 0x96, 0xFE, 8, 0, 0, 7, 1, 0xDF, 0xDF, 0x70, 0xFF};
    EXPECT_EQ(bytesOf(t), golden);

    auto r = readerOn(golden);
    cParaSpec back;
    int16_t len = 0;
    ASSERT_TRUE(back.read(r, len));
    EXPECT_EQ(len, -1);
    ASSERT_TRUE(back.read(r, len));
    EXPECT_EQ(len, 4);
    EXPECT_EQ(back.style, 3);
    EXPECT_EQ(back.chr.font, 1);

    cTape tape(0);
    spec.writeTape(tape, 4);
    EXPECT_EQ(int32_t(tape.position()), spec.tapeSize() - 2);
    const bytes tapeBytes = bytesOf(tape);
    auto rt = readerOn(tapeBytes);
    cParaSpec fromTape;
    ASSERT_TRUE(fromTape.readTape(rt, len));
    cTape again(0);
    fromTape.writeTape(again, len);
    EXPECT_EQ(bytesOf(again), tapeBytes);

    for (bytes bad : {bytes{5, 0xFE, 0xFF}, bytes{6, 0, 0}, bytes(golden.begin() + 3, golden.end() - 2)}) {
        cParaSpec untouched;
        untouched.style = 9;
        auto rb = readerOn(bad);
        EXPECT_FALSE(untouched.read(rb, len));
        EXPECT_EQ(untouched.style, 9);
    }
}
