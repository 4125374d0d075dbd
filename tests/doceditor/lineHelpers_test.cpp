// The helpers the line engines share: fitting a prefix into a width, the visible end of a line,
// justification of its gaps, the painter's fill around a run and the attributes of a stretch.
#include "lineFixture.h"

#include "platform/test/recordingDisplay.h"

using helpers = lineFixture;

namespace {
const uint8_t* u(const std::string& s) { return reinterpret_cast<const uint8_t*>(s.data()); }
}  // namespace

TEST_F(helpers, FitTakesACharacterWhenMoreThanHalfOfItFits) {
    drawing->selectTableFont(0, plainSize, 0xEA);
    const std::string text = "abcdefgh";
    struct fit { int32_t room, end, expected; };
    for (const fit& f : {fit{35, 8, 3}, fit{36, 8, 4}, fit{5, 1, 0}, fit{6, 1, 1}, fit{-20, 8, 0}, fit{1000, 8, 8}}) {
        int32_t p = 0;
        EXPECT_EQ(fitTextInWidth(nullptr, f.room, p, f.end, *drawing, u(text), 0), 5);
        EXPECT_EQ(p, f.expected) << "room " << f.room;
    }
}

TEST_F(helpers, VisibleEndLeavesOutBlanksBreaksAndTrailingCodes) {
    struct trim { std::string text; int32_t start, expected; };
    const trim cases[] = {
        {"ab  ", 0, 2},
        {"ab \r", 0, 2},
        {bytes({'a', 'b', ' ', 3, 0xEE, 0, ' '}), 0, 2},
        {bytes({' ', ' ', 3, 0xEE, 0, ' ', 1, 33, 0}), 0, 0},  // blanks and codes only: the start
        {bytes({'a', 15, '1', '2', 0, ' '}), 0, 5},             // a field is visible
        {bytes({'a', 9, 32, 32, 32, 32, 0}), 0, 7},
        {"xy ab ", 3, 5},
    };
    for (const trim& c : cases)
        EXPECT_EQ(trimLineEnd(u(c.text), c.start, int32_t(c.text.size())), c.expected) << c.text;
}

TEST_F(helpers, JustificationCountsGapsAfterTheLastTab) {
    cDocLine line;
    line.screenWidth = 110;
    cParaAttr para;
    para.rightIndent = 133.8f;
    const std::string text = "a b c d e f ";
    int32_t position = int32_t(text.size()), extra = 0, remainder = 0;
    justifyLineSpacing(line, 317, ctx, para, u(text), 0, position, extra, remainder);
    EXPECT_EQ(position, 0);
    EXPECT_EQ(extra, 3);
    EXPECT_EQ(remainder, 2);

    // Gaps before the last tab do not stretch; the justified part begins after it.
    const std::string tabbed = "a b" + bytes({9, 32, 32, 32, 32, 0}) + "c d";
    position = int32_t(tabbed.size());
    justifyLineSpacing(line, 317, ctx, para, u(tabbed), 0, position, extra, remainder);
    EXPECT_EQ(position, 9);
    EXPECT_EQ(extra, 17);
    EXPECT_EQ(remainder, 0);

    // No gap after the last tab: nothing changes.
    const std::string none = "a b" + bytes({9, 32, 32, 32, 32, 0}) + "cd ";
    position = int32_t(none.size());
    justifyLineSpacing(line, 317, ctx, para, u(none), 0, position, extra, remainder);
    EXPECT_EQ(position, int32_t(none.size()));
    EXPECT_EQ(extra, 0);
    EXPECT_EQ(remainder, 0);
}

TEST_F(helpers, FillAroundARunCoversItsOverhangAndTheCellMargins) {
    RecordingDisplay record(zDisplay::kindWindow);
    record.keepOnly("fillRect");
    zRect box{0, 0, 100, 20};
    int32_t previousEnd = 10;
    fillAroundTextRun(box, previousEnd, 10, 50, 5, 10, 3, record);
    EXPECT_EQ(record.text(), "fillRect 49 0 53 20\nfillRect 10 0 50 6\nfillRect 10 14 50 20\n");
    EXPECT_EQ(previousEnd, 53);
    EXPECT_EQ(box.top, 0);
    EXPECT_EQ(box.bottom, 20);
    // A run already covered adds only what lies beyond the previous end.
    record.clear();
    fillAroundTextRun(box, previousEnd, 40, 52, 5, 0, 0, record);
    EXPECT_EQ(record.text(), "");
    EXPECT_EQ(previousEnd, 52);
}

TEST_F(helpers, AttributesOverAStretchOfOneLine) {
    const std::string text = bytes({'a', 'b', 1, 33, 0, 'c', 5, 40, 0, 'd', 3, 0xF7, 0, 'e'});
    cDocLine line;
    cCharAttr attr;
    uint16_t mask = 0;
    lineRangeAttrs(line, 0, 14, u(text), 14, attr, mask);
    EXPECT_EQ(attr, cCharAttr());
    EXPECT_EQ(mask, chgFont | chgColor | chgItalic);
    lineRangeAttrs(line, 3, 8, u(text), 14, attr, mask);
    EXPECT_EQ(attr.font, 1);
    EXPECT_EQ(mask, chgColor);
    // The stretch is cut to the line.
    cDocLine next;
    next.start = 9;
    line.next = &next;
    lineRangeAttrs(line, 3, 14, u(text), 14, attr, mask);
    EXPECT_EQ(mask, chgColor);
    lineRangeAttrs(line, 0, 14, nullptr, 0, attr, mask);
    EXPECT_EQ(mask, 0);
}
