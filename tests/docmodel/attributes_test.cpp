// Resolution and reduction of attribute records, tab-stop insertion, growth and merging, and
// the RTF words of records and tables.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "docmodel/cColorTable.h"
#include "docmodel/cFontTable.h"
#include "docmodel/cStyleTable.h"
#include "docmodel/rtfWords.h"
#include "util/cTape.h"

namespace {
// Checks how character and paragraph records combine with the style or base beneath them, and what
// they turn into when written out. A record field either holds its own value or an "inherited"
// one; resolving fills the inherited fields from the style, and reducing turns equal fields back
// into inherited ones. The tab tests build arrays directly or read them from a tape filled by
// hand. The RTF tests write into an empty tape and compare its bytes, up to the write position, as
// one string through textOf, so a change in word order or line breaks fails them too.
std::string textOf(const cTape& t) { return std::string(reinterpret_cast<const char*>(t.buffer()), t.position()); }
}  // namespace

TEST(attributes, ResolveAndReduceAgainstStyle) {
    cStyleAttr style;
    style.chr = {3, 12, 4, 0, 0xE6};  // bold off, italic on, underline off; bits 6-7 set
    cCharAttr all;
    // A default record inherits everything, so resolving it yields the style's own values, and
    // reducing that result against the same style must lead back to the default.
    resolveCharAttr(all, style);
    EXPECT_EQ(all, style.chr);
    reduceCharAttrToStyle(all, style);
    EXPECT_EQ(all, cCharAttr{});

    cCharAttr onlyBoldInherited{1, 10, 2, -3, 0x3A};  // bold inherited, italic off, underline off
    resolveCharAttr(onlyBoldInherited, style);
    // The last byte holds one bit pair per attribute: underline in bits 0-1, italic in 2-3, bold
    // in 4-5, with 01 on, 10 off and 11 inherited. 0x3A has 11 for bold, the style has 10 there,
    // so the result is 0x2A. Bits 6-7 stay as the record had them, although the style has them
    // set.
    EXPECT_EQ(onlyBoldInherited.biu, 0x2A);
    EXPECT_EQ(onlyBoldInherited.font, 1);

    // The mask is added to, not replaced: 0x100 is there beforehand and must survive. Sizes 10 and
    // 11 differ, and 0xD5 against 0xE5 differs in the bold pair alone.
    uint16_t mask = 0x100;
    accumulateCharAttrChanges(mask, cCharAttr{1, 10, 2, 0, 0xD5}, cCharAttr{1, 11, 2, 0, 0xE5});
    EXPECT_EQ(mask, 0x100 | chgSize | chgBold);
}

TEST(attributes, TabStopsMergeGrowAndFail) {
    cTabArray tabs;
    ASSERT_EQ(tabs.setTab(0, 30.0f, 0.1f), 0);
    // 30.05 lies within the 0.1 tolerance of 30.0, so no stop is added: the existing one takes the
    // new kind but keeps its position.
    EXPECT_EQ(tabs.setTab(2, 30.05f, 0.1f), 0);
    EXPECT_EQ(tabs.count(), 1);
    EXPECT_EQ(tabs.at(0).kind, 2);
    // Stops are kept in order of position and setTab returns the index it used, so 10.0 goes in at
    // 0 and pushes 30.0 to index 1.
    EXPECT_EQ(tabs.setTab(1, 10.0f, 0.1f), 0);
    EXPECT_EQ(tabs.at(1).position, 30.0f);
    // An index past the end is answered with a far-left position instead of a read outside the
    // array.
    EXPECT_EQ(tabs.at(5).position, -1e10f);

    cTabArray full;
    for (int i = 0; i < 125; ++i) ASSERT_GE(full.setTab(0, float(i), 0.1f), 0) << i;
    EXPECT_EQ(full.capacity(), 125);
    // The array ends at 125 stops; one more is refused with -1 and leaves count and contents as
    // they were.
    EXPECT_EQ(full.setTab(0, 500.0f, 0.1f), -1);
    EXPECT_EQ(full.count(), 125);

    // Removing shrinks in fives; removing the last stop frees the storage, which inheritance fills.
    for (int i = 0; i < 119; ++i) full.removeTab(0);
    EXPECT_EQ(full.count(), 6);
    EXPECT_EQ(full.capacity(), 10);
    cParaAttr para, base;
    base.tabs.setTab(1, 40.0f, 0.1f);
    para.tabs.setTab(0, 5.0f, 0.1f);
    para.tabs.removeTab(0);
    // Having no storage is what marks tabs as inherited, so an array emptied by removal has to end
    // up the same as one never filled.
    EXPECT_FALSE(para.tabs.hasStorage());
    para.inheritFrom(base);
    EXPECT_EQ(para.tabs.count(), 1);
    EXPECT_EQ(para.tabs.at(0).kind, 1);

    EXPECT_EQ(tabs.moveTab(0, 30.02f), 0);  // merges into the stop at 30.0 with the moved kind
    EXPECT_EQ(tabs.count(), 1);
    EXPECT_EQ(tabs.at(0).kind, 1);
    EXPECT_EQ(tabs.moveTab(3, 1.0f), -1);
}

TEST(attributes, TabRecordsMergeAndRefuseTooManyStops) {
    // Builds a tab record: the byte 8, a 16-bit count, then five bytes for each stop, its kind and
    // a float position. A step of 1.0 keeps the stops too far apart to merge.
    auto record = [](int n, float step) {
        cTape t(0);
        putU8(t, 8);
        putI16(t, int16_t(n));
        for (int i = 0; i < n; ++i) { putU8(t, 0); putF32(t, float(i) * step); }
        return t;
    };
    {
        cTape t(0);
        putU8(t, 8); putI16(t, 2);
        putU8(t, 0); putF32(t, 20.00f);
        putU8(t, 2); putF32(t, 20.05f);
        auto r = cTape::cTapeOnBuffer(static_cast<const void*>(t.buffer()), t.position());
        cTabArray tabs;
        ASSERT_TRUE(tabs.read(r));
        EXPECT_EQ(tabs.count(), 1);
        EXPECT_EQ(tabs.at(0).kind, 2);
        EXPECT_EQ(tabs.at(0).position, 20.0f);
    }
    for (int n : {126, 127, 128}) {
        cTape t = record(n, 1.0f);
        auto r = cTape::cTapeOnBuffer(static_cast<const void*>(t.buffer()), t.position());
        cTabArray tabs;
        // A stop set beforehand shows that a refused record leaves the array's earlier content in
        // place.
        tabs.setTab(0, 3.0f, 0.1f);
        EXPECT_FALSE(tabs.read(r)) << n;
        EXPECT_EQ(tabs.count(), 1);
        // 128 fails on the count, before any entry; 126 and 127 fail at the 126th entry.
        EXPECT_EQ(r.position(), n == 128 ? 3u : 3u + 126u * 5u) << n;
    }
}

TEST(attributes, RtfWordsOfRecords) {
    struct rtfCase { const char* what; cParaAttr para; cCharAttr chr; const char* words; };
    cParaAttr tab, centred, indented, unaligned, keeps;
    tab.tabs.setTab(0, 25.4f, 0.1f);
    centred.tabs.setTab(1, 25.4f, 0.1f);
    // Indents are millimetres and come out as twips, 1440 to 25.4 mm: 10 mm is 566.9, written as
    // 567, and -5 mm is -283.
    indented.leftIndent = 10.0f;
    indented.firstIndent = -5.0f;
    indented.spaceAfter = 6;
    unaligned.align = 255;
    keeps.keep = 0xF5;
    cParaAttr base;
    base.align = 2;
    // The base for the character words: 0xEA is bold, italic and underline all off. Only fields
    // that differ from it are written, which is why the paragraph cases show no character words.
    const cCharAttr plain{0, 12, 0, 0, 0xEA};
    std::vector<rtfCase> cases = {
        {"tab", tab, plain, "\\tx1440"},
        {"centred tab", centred, plain, "\\tqc\\tx1440"},
        {"indents", indented, plain, "\\sa120\\fi-283\\li567"},
        {"alignment 255", unaligned, plain, ""},
        {"keeps", keeps, plain, "\\keep\\keepn"},
        {"bold on", cParaAttr{}, {0, 12, 0, 0, 0xDA}, "\\b"},
        {"bold inherited from on base", cParaAttr{}, {0, 12, 0, 0, 0xFA}, "\\b"},
        {"font size colour sub", cParaAttr{}, {2, 10, 3, 4, 0xEA}, "\\f2\\fs20\\cf4\\sub"},
        {"super italic underline", cParaAttr{}, {0, 12, 0, -2, 0xE5}, "\\super\\i\\ul"},
    };
    // Alignment 255 means inherited. Only the "alignment 255" case gets the base aligned 2, to
    // show that an inherited alignment writes no word; the others use 255 on the base as well, so
    // alignment adds nothing to their text.
    cParaAttr alignedBase = base;
    alignedBase.align = 255;
    for (auto& c : cases) {
        cTape out(0);
        c.para.writeRtf(out, std::string(c.what) == "alignment 255" ? base : alignedBase);
        writeCharAttrRtf(c.chr, out, plain);
        EXPECT_EQ(textOf(out), c.words) << c.what;
    }
    // Turning an attribute off against a base that has it on needs the explicit 0 form, since
    // leaving the word out would keep it on.
    cTape off(0);
    writeCharAttrRtf(cCharAttr{0, 12, 0, 0, 0xEA}, off, cCharAttr{0, 12, 0, 0, 0xDA});
    EXPECT_EQ(textOf(off), "\\b0");
}

TEST(attributes, RtfMeasuresStayWithinWhatRtfCanSay) {
    struct twipsCase { double mm; long long twips; };
    // NaN becomes 0, and lengths beyond 32 bits stop at the nearest limit, because converting such
    // a double straight to an integer is undefined in C++.
    const twipsCase cases[] = {
        {25.4, 1440}, {-5.0, -283}, {std::nan(""), 0}, {1e30, INT32_MAX}, {-1e38, INT32_MIN},
        {INFINITY, INT32_MAX}, {-INFINITY, INT32_MIN},
    };
    for (const auto& c : cases) EXPECT_EQ(rtf::twips(c.mm), c.twips) << c.mm;
}

namespace {
class factsDouble : public cFontFactsSource {
public:
    bool fontFacts(const cString& name, uint8_t& pf, uint8_t& cs) const override {
        // A face that is not known returns false and leaves pf and cs alone; the table then writes
        // \fnil without character set or pitch.
        if (name == "Times New Roman") { pf = 0x17; cs = 0; return true; }
        return false;
    }
};
}  // namespace

TEST(attributes, RtfTables) {
    cColorTable colors;
    for (int i = 0; i < 9; ++i) colors.append(uint8_t(i), 0, 0);
    cTape out(0);
    colors.writeRtf(out);
    std::string nine = textOf(out);
    // A line break comes after each eight colours when another follows, so the ninth, \red8,
    // starts a new line.
    EXPECT_EQ(nine.find('\n'), nine.find("\\red8") - 1);
    // The bare semicolon is RTF's automatic colour and takes number 0, so colour n of the table is
    // \cf n+1 elsewhere, as in the \cf4 written for colour 3.
    EXPECT_EQ(nine.substr(0, 37), "{\\colortbl;\\red0\\green0\\blue0;\\red1\\g");
    cColorTable eight;
    for (int i = 0; i < 8; ++i) eight.append(0, 0, uint8_t(i));
    cTape out8(0);
    eight.writeRtf(out8);
    EXPECT_EQ(textOf(out8).find('\n'), textOf(out8).size() - 1);

    cFontTable fonts;
    fonts.findOrAdd("Times New Roman", 3);
    fonts.findOrAdd("Odd{Name};", 4);
    fonts.findOrAdd("Gone", -1);
    factsDouble facts;
    cTape rtf(0);
    fonts.writeRtf(rtf, nullptr, &facts);
    EXPECT_EQ(textOf(rtf), "{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}{\\f1\\fnil Odd\\{Name\\}\\'3b;}"
                           "{\\f2\\fnil ???;}}\n");

    cStyleTable styles;
    // Style 0 is complete and writes even its "off" values. The others write only what they set
    // themselves, here the 18 points of style 1 as \fs36 in half-points, and refer to style 0 for
    // the rest.
    styles.styleAt(0)->chr = {0, 12, 0, 0, 0xEA};
    styles.styleAt(1)->chr.size = 18;
    cTape sheet(0);
    styles.writeRtf(sheet);
    EXPECT_EQ(textOf(sheet),
              "{\\stylesheet{\\f0\\fs24\\cf1\\b0\\i0\\ul0\\snext0 Normal;}\n"
              "{\\s1\\fs36\\sbasedon0\\snext0 MainTitle;}{\\s2\\sbasedon0\\snext0 SubTitle;}"
              "{\\s3\\sbasedon0\\snext0 Caption;}{\\s4\\sbasedon0\\snext4 User1;}\n"
              "{\\s5\\sbasedon0\\snext5 User2;}{\\s6\\sbasedon0\\snext6 User3;}{\\s7\\sbasedon0\\snext7 User4;}}\n");
}

#include "docmodel/catalogueFontFacts.h"

// The same words as from the test's own facts, this time from the fonts installed on the machine,
// so the test needs Times New Roman there.
TEST(attributes, RtfFontTableFromTheInstalledCatalogue) {
    cFontTable fonts;
    fonts.findOrAdd("Times New Roman", 0);
    cCatalogueFontFacts catalogue;
    cTape out(0);
    fonts.writeRtf(out, &catalogue, nullptr);
    EXPECT_EQ(textOf(out), "{\\fonttbl{\\f0\\froman\\fcharset0\\fprq2 Times New Roman;}}\n");
}
