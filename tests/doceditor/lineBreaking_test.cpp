// Line breaking on the synthetic context: where lines end, their widths and heights, the tab
// widths written into the text, items, objects and the bytes that may not stand in text.
#include "lineFixture.h"

#include "docmodel/cTabArray.h"
#include "docmodel/inbandCodes.h"

using breaking = lineFixture;

TEST_F(breaking, WordsWrapAtTheFirstBlankAndLongWordsSplit) {
    struct wrapCase { const char* text; int32_t room; std::vector<int32_t> starts; };
    const wrapCase cases[] = {
        {"abc def", 50, {0, 4}},
        {"abcdefgh", 35, {0, 3, 6}},
        {"abcdefgh", 36, {0, 4}},
        {"  abcdefghij", 60, {0, 2, 8}},
        {"abc  def", 50, {0, 4}},          // the second blank begins the next line
        {"a\rbc", 1000, {0, 2}},            // a line break ends the line after it
        {"ab\x0c" "cd", 1000, {0, 3}},
        {"abc", 0, {0, 1, 2}},              // no room: one character a line
        {"a b", -5, {0, 2}},
    };
    for (const wrapCase& c : cases) {
        auto p = breakAll(c.text, c.room);
        EXPECT_EQ(p.starts, c.starts) << c.text << " in " << c.room;
    }
    auto p = breakAll("abc def", 50);
    EXPECT_EQ(p.spec->lines->deviceWidth, 30);
    EXPECT_EQ(p.spec->lines->screenWidth, 30);
    EXPECT_EQ(p.spec->lines->next->deviceWidth, 30);
    auto blanks = breakAll("abc  def", 50);
    EXPECT_EQ(blanks.spec->lines->next->deviceWidth, 40);  // " def"
}

TEST_F(breaking, EmptyParagraphHasTheFontsHeight) {
    std::string text;
    cDocLine line;
    EXPECT_EQ(breakOne(text, line, 1000), 0);
    EXPECT_FLOAT_EQ(line.height, 5.0f);
    EXPECT_EQ(line.deviceDescent, 10);
    EXPECT_EQ(line.screenDescent, 10);
    EXPECT_EQ(line.deviceWidth, 0);
}

TEST_F(breaking, InvalidBytesBecomeNulWithoutWidth) {
    std::string text = bytes({'a', 7, 'b', 0x14, 'c'});
    cDocLine line;
    EXPECT_EQ(breakOne(text, line, 1000), 5);
    EXPECT_EQ(text, bytes({'a', 0, 'b', 0, 'c'}));
    EXPECT_EQ(line.deviceWidth, 30);
}

TEST_F(breaking, TabWidthsAreWrittenIntoTheText) {
    std::string text = bytes({0x61, 0x62, 0x09, 0x20, 0x20, 0x20, 0x20, 0x00, 0x63});
    cDocLine line;
    EXPECT_EQ(breakOne(text, line, 1000), 9);
    EXPECT_EQ(text, bytes({0x61, 0x62, 0x09, 0x8B, 0x20, 0x8B, 0x20, 0x00, 0x63}));
    EXPECT_EQ(line.deviceWidth, 137);

    // A stop beyond the room moves the tab and what follows to the next line.
    cTabArray tabs;
    tabs.setTab(0, 140, 0.1f);
    std::string far = bytes({0x61, 0x62, 0x09, 0x20, 0x20, 0x20, 0x20, 0x00, 0x63});
    const int32_t room = int32_t((210 - 2 * 31.75 - 10) * 10);
    cDocLine first;
    EXPECT_EQ(breakOne(far, first, room, 0, tabs), 2);
    EXPECT_EQ(first.deviceWidth, 20);

    // A right tab makes its text end at the stop.
    cTabArray right;
    right.setTab(2, 100, 0.1f);
    std::string digits = bytes({0x09, 0x20, 0x20, 0x20, 0x20, 0x00, '1', '2', '3'});
    cDocLine r;
    EXPECT_EQ(breakOne(digits, r, room, 0, right), 9);
    EXPECT_EQ(readTwoDigit(reinterpret_cast<const uint8_t*>(digits.data()) + 3), 970);
    EXPECT_EQ(r.deviceWidth, 1000);

    // A centred stop centres the text between it and the line's end.
    cTabArray centred;
    centred.setTab(1, 50, 0.1f);
    std::string word = bytes({0x09, 0x20, 0x20, 0x20, 0x20, 0x00, 'a', 'b', 'c', 'd'});
    cDocLine c;
    breakOne(word, c, room, 0, centred);
    EXPECT_EQ(readTwoDigit(reinterpret_cast<const uint8_t*>(word.data()) + 3), 480);
    EXPECT_EQ(c.deviceWidth, 520);

    // Past the last stop the default interval, strictly ahead.
    std::string again = bytes({'a', 0x09, 0x20, 0x20, 0x20, 0x20, 0x00, 0x09, 0x20, 0x20, 0x20, 0x20, 0x00, 'b'});
    cDocLine d;
    breakOne(again, d, 1000, 12.7);
    EXPECT_EQ(readTwoDigit(reinterpret_cast<const uint8_t*>(again.data()) + 4), 117);  // 12.7 + 1 + 11.7 = 25.4
    EXPECT_EQ(readTwoDigit(reinterpret_cast<const uint8_t*>(again.data()) + 10), 127);
}

TEST_F(breaking, ItemsMeasureTheirTexts) {
    // A numbered figure item reads "Figure 12", a field whose target is missing shows "?".
    std::string text = bytes({23, 12 + 32, 32, 0});
    cDocLine line;
    breakOne(text, line, 1000);
    EXPECT_EQ(line.deviceWidth, 90);
    std::string missing = bytes({'x', ' ', 15, '-', '1', 0});
    cDocLine m;
    breakOne(missing, m, 1000);
    EXPECT_EQ(m.deviceWidth, 30);  // "x ?": a field ending the text counts in the width
    std::string page = bytes({26, 0});
    cDocLine pg;
    breakOne(page, pg, 1000);
    EXPECT_EQ(pg.deviceWidth, 20);  // " 9" is reserved
    // An item wider than the line gets a line of its own.
    auto wide = breakAll(bytes({'a', 'b', ' ', 23, 12 + 32, 32, 0, ' ', 'c'}), 50);
    EXPECT_EQ(wide.starts, (std::vector<int32_t>{0, 3, 8}));
}

TEST_F(breaking, ObjectsTakeTheirExtentAndFullWidthObjectsTheRoom) {
    addObject(new fakeObject(200, 300, 20));
    auto* full = addObject(new fakeObject(0, 100, 0, true));
    std::string text = bytes({'a', 21, 32, 32, 0, 'b'});
    cDocLine line;
    EXPECT_EQ(breakOne(text, line, 1000), 6);
    EXPECT_EQ(line.deviceWidth, 220);
    EXPECT_FLOAT_EQ(line.height, 32.0f);  // ascent 300 + descent 20
    EXPECT_EQ(line.deviceDescent, 20);
    // A line may end before an object.
    auto p = breakAll(bytes({'a', 'b', 21, 32, 32, 0}), 100);
    EXPECT_EQ(p.starts, (std::vector<int32_t>{0, 2}));
    std::string wide = bytes({21, 33, 32, 0});
    cDocLine w;
    EXPECT_EQ(breakOne(wide, w, 800), 4);
    EXPECT_DOUBLE_EQ(full->widthSet, 80.0);
    EXPECT_EQ(w.deviceWidth, 800);
    // A missing object measures nothing and fits.
    std::string none = bytes({'a', 21, 40, 32, 0});
    cDocLine n;
    EXPECT_EQ(breakOne(none, n, 1000), 5);
    EXPECT_EQ(n.deviceWidth, 10);
}

TEST_F(breaking, RaisedTextIsMeasuredSmallerWithFullSizeMetrics) {
    // Offset +3 points: measured at 10 points (6 units a byte), height from 17 points.
    std::string text = bytes({'a', 4, 3 - 113 + 256, 0, 'b', 'c'});
    cDocLine line;
    breakOne(text, line, 1000);
    EXPECT_EQ(line.deviceWidth, 10 + 12);
    EXPECT_FLOAT_EQ(line.height, 5.0f);
}

TEST_F(breaking, OverhangIsTakenOffEveryRunAndAddedAtTheBreak) {
    // Font 1 has a 3-unit overhang: runs measure their advances, the width adds it once.
    std::string text = bytes({1, 33, 0, 'a', 'b', ' ', 'c', 'd'});
    cDocLine line;
    breakOne(text, line, 1000);
    EXPECT_EQ(line.deviceWidth, 50 + 3);
    EXPECT_EQ(line.screenWidth, 50 + 3);
    // Back to font 0 (no overhang): the running width keeps the overhang once.
    std::string back = bytes({1, 33, 0, 'a', 'b', 1, 32, 0, 'c'});
    cDocLine b;
    breakOne(back, b, 1000);
    EXPECT_EQ(b.deviceWidth, 30 + 3);
}

TEST_F(breaking, StartAttributesCarryToTheNextLine) {
    auto p = breakAll(bytes({'a', 'b', 3, 0xEE, 0, 'c', ' ', 'd', 'e', 'f'}), 40);
    ASSERT_EQ(p.starts, (std::vector<int32_t>{0, 7}));
    EXPECT_EQ(p.spec->lines->next->startAttr.biu, 0xEE);
}

// With a printer bound, lines break on the printer and carry the screen's widths beside.
TEST_F(breaking, PrinterAndScreenWidthsAreKeptApart) {
    zDisplayCaps caps;
    caps.dpiX = caps.dpiY = 254;
    zDisplay paper(zDisplay::kindPrinter, nullptr, caps);
    cLineDisplay printer(paper, info, installed, true);
    info.hScale = info.vScale = 96 / 25.4;  // the screen: bytes 4 pixels wide at 17 points
    ctx.device = &printer;
    std::string text = bytes({'a', 'b', 9, 32, 32, 32, 32, 0, 'c'});
    cDocLine line;
    EXPECT_EQ(breakOne(text, line, 1000), 9);
    EXPECT_EQ(text, bytes({'a', 'b', 9, 32 + 40, 32, 0x8B, 32, 0, 'c'}));
    EXPECT_EQ(line.deviceWidth, 137);
    EXPECT_EQ(line.screenWidth, 48 + 4);
    EXPECT_EQ(line.deviceDescent, 10);
    EXPECT_EQ(line.screenDescent, 4);
    EXPECT_FLOAT_EQ(line.height, 5.0f);
}
