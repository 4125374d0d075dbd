// The line painter: what it draws for runs, items and marks on a window and a printer, how
// it stretches and underlines gaps, and the selection inversion on real pixels.
#include <cstdio>
#include <filesystem>

#include "lineFixture.h"

#include "docmodel/inbandCodes.h"
#include "doceditor/docLinePainter.h"
#include "platform/test/imageDisplay.h"
#include "platform/test/recordingDisplay.h"

namespace {

// Two-digit numbers as the text stores them.
std::string number(int n) {
    uint8_t b[2];
    writeTwoDigit(b, int16_t(n));
    return std::string(reinterpret_cast<char*>(b), 2);
}

struct linePainter : lineFixture {
    // Where each line starts, and the left edge of the band it is clipped to.
    int32_t lineLeft = 20, clipLeft = 0;
    // Paints every line of the paragraph on a display of this kind; lines stacked 60 apart.
    void paint(paragraph& p, zDisplay& target, int32_t s0 = 0, int32_t s1 = 0, int32_t s2 = 0, int32_t mode = 0,
               int32_t paintText = 1) {
        cLineDisplay surface(target, info, installed, target.kind() != zDisplay::kindWindow);
        cLineContext paintCtx = ctx;
        paintCtx.drawing = &surface;
        paintCtx.fieldColor = zRgb(0, 0, 200);
        paintCtx.unresolvedFieldColor = zRgb(200, 0, 0);
        cLineDrawInfo di;
        di.lineContext = &paintCtx;
        di.doc = &info;
        di.style = &style;
        di.paraAttr = p.spec->para;
        di.paraAttr.inheritFrom(style.para);
        di.areaLeft = 0;
        di.areaRight = 2000;
        di.selection[0] = s0;
        di.selection[1] = s1;
        di.selection[2] = s2;
        di.selectionMode = mode;
        di.paintText = paintText;
        int32_t bottom = 60;
        for (cDocLine* line = p.spec->lines; line; line = line->next, bottom += 60) {
            di.lineLeft = lineLeft;
            di.lineBottom = bottom;
            line->height = 6;
            const zRegion band(zRect{clipLeft, bottom - 60, 2000, bottom});
            target.selectClipRegion(&band);
            paintDocLine(*line, reinterpret_cast<const uint8_t*>(p.text.data()), int32_t(p.text.size()), di);
        }
        target.selectClipRegion(nullptr);
    }
    std::unique_ptr<RecordingDisplay> recorder(int32_t kind = zDisplay::kindWindow) {
        auto r = std::make_unique<RecordingDisplay>(kind);
        zDisplayCaps caps;
        caps.dpiX = caps.dpiY = 254;
        caps.width = 2000;
        caps.height = 600;
        r->setCaps(caps);
        r->keepOnly("textOut");
        return r;
    }
    std::string texts(paragraph& p, int32_t kind = zDisplay::kindWindow) {
        auto r = recorder(kind);
        paint(p, *r);
        return r->text();
    }
};

}  // namespace

TEST_F(linePainter, NumberedItemsPageNumbersAndFieldsShowTheirTexts) {
    // Item text, the page number on page 0 with first page 1, and a field with a missing target.
    auto p = breakAll("a" + bytes({23}) + number(12) + bytes({0}) + bytes({24}) + number(3) + bytes({0}) + bytes({25}) +
                          number(7) + bytes({0}) + bytes({26, 0}) + bytes({15}) + "-" + bytes({0}) + "b",
                      1900);
    auto r = recorder();
    r->keepOnly("textOut setTextColor");
    paint(p, *r);
    const std::string log = r->text();
    EXPECT_NE(log.find("\"Figure 12\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"Table 3\""), std::string::npos);
    EXPECT_NE(log.find("\"7\""), std::string::npos);
    EXPECT_NE(log.find("\" 1\""), std::string::npos);
    // The "?" goes out in the unresolved-field colour, the numbers in the fields colour.
    const size_t q = log.find("\"?\"");
    ASSERT_NE(q, std::string::npos);
    const size_t colour = log.rfind("setTextColor", q);
    EXPECT_NE(log.substr(colour, q - colour).find("#C80000"), std::string::npos) << log.substr(colour, q - colour);
    const size_t fig = log.find("\"Figure 12\"");
    EXPECT_NE(log.substr(log.rfind("setTextColor", fig), fig - log.rfind("setTextColor", fig)).find("#0000C8"),
              std::string::npos);
}

TEST_F(linePainter, PageBreakMarkShowsOnTheScreenOnlyAndBadBytesEndTheLine) {
    auto p = breakAll("ab" + bytes({12}), 1900);
    info.specialChars = false;
    const std::string screenLog = texts(p);
    EXPECT_NE(screenLog.find("\\xA4"), std::string::npos) << screenLog;
    EXPECT_EQ(texts(p, zDisplay::kindPrinter).find("\\xA4"), std::string::npos);

    // Code 6 ends the line: no text after it and no paragraph mark, although specials show.
    info.specialChars = true;
    paragraph q;
    q.text = "ab" + bytes({6}) + "cd";
    q.spec = std::make_unique<cParaSpec>();
    q.spec->lines = new cDocLine;
    const std::string cut = texts(q);
    EXPECT_NE(cut.find("\"ab\""), std::string::npos) << cut;
    EXPECT_EQ(cut.find("cd"), std::string::npos);
    EXPECT_EQ(cut.find("\\xB6"), std::string::npos);
    // Without it the mark ends the paragraph.
    auto whole = breakAll("abcd", 1900);
    EXPECT_NE(texts(whole).find("\\xB6"), std::string::npos);
}

TEST_F(linePainter, UnderlineStopsAtTheLastVisibleCharacter) {
    style.chr.biu = 0xE9;  // underline on
    auto p = breakAll("ab cd   ", 1900);
    const std::string log = texts(p);
    EXPECT_NE(log.find("\"ab cd\""), std::string::npos) << log;
    EXPECT_EQ(log.find("\"ab cd \""), std::string::npos);
}

// A right-aligned line wider than the text area starts left of the page: an underlined Tab there
// drew its underline in the pane's strip beside the page, its clip turned round.
TEST_F(linePainter, AnUnderlinedTabLeftOfTheClipDrawsNothingBesideIt) {
    style.chr.biu = 0xE9;  // underline on
    auto p = breakAll(bytes({codeTab}) + number(0) + number(0) + bytes({0}) + "ab", 1900);
    clipLeft = 150;  // the Tab ends at 147
    auto img = std::make_unique<ImageDisplay>(600, 70);
    zDisplayCaps caps = img->caps();
    caps.dpiX = caps.dpiY = 254;
    img->setCaps(caps);
    paint(p, *img);
    for (int32_t y = 0; y < 70; ++y)
        for (int32_t x = 0; x < clipLeft; ++x) ASSERT_EQ(img->at(x, y), 0xFFFFFFu) << x << "," << y;
    int32_t ink = 0;
    for (int32_t y = 0; y < 70; ++y)
        for (int32_t x = clipLeft; x < 600; ++x) ink += img->at(x, y) != 0xFFFFFFu;
    EXPECT_GT(ink, 0);  // "ab" and its underline
}

TEST_F(linePainter, JustifiedGapsTakeTheRemainderFirst) {
    // Five gaps and 17 units to share (the right margin at 1782, the line 1745 wide from 20):
    // gaps widen by 4, 4, 3, 3, 3. The paragraph's last line is not stretched.
    paragraph p;
    p.text = "a b c d e f g h";
    p.spec = std::make_unique<cParaSpec>();
    p.spec->para.align = 3;
    auto* first = new cDocLine;
    first->screenWidth = first->deviceWidth = 1745;
    first->next = new cDocLine;
    first->next->start = 12;
    p.spec->lines = first;
    auto r = recorder();
    paint(p, *r);
    std::vector<int> xs, lastLine;
    for (const std::string& line : r->log()) {
        int x = 0, y = 0;
        if (std::sscanf(line.c_str(), "textOut %d %d", &x, &y) == 2) (y < 60 ? xs : lastLine).push_back(x);
    }
    ASSERT_EQ(xs.size(), 6u) << r->text();
    std::vector<int> widened;
    for (size_t i = 1; i < xs.size(); ++i) widened.push_back(xs[i] - xs[i - 1] - 20);
    EXPECT_EQ(widened, (std::vector<int>{4, 4, 3, 3, 3}));
    EXPECT_EQ(lastLine, (std::vector<int>{20})) << r->text();
}

TEST_F(linePainter, SelectionOnlyRepaintsEqualAFreshPaint) {
    // Two lines: "abcdefgh " and "ijklmnop qrst"; the paragraph is 22 long.
    auto p = breakAll("abcdefgh ijklmnop qrst", 140);
    ASSERT_EQ(p.starts, (std::vector<int32_t>{0, 9}));
    const int32_t L = 22;
    info.specialChars = false;
    auto fresh = [&](int32_t from, int32_t to) {
        auto img = std::make_unique<ImageDisplay>(400, 130);
        zDisplayCaps caps = img->caps();
        caps.dpiX = caps.dpiY = 254;
        img->setCaps(caps);
        paint(p, *img, from, to, from);
        return img;
    };
    auto modeOf = [](int32_t anchor, int32_t oldEnd, int32_t newEnd) {
        if (oldEnd > anchor && newEnd > anchor) return 1;
        if (oldEnd < anchor && newEnd < anchor) return 3;
        return 2;
    };
    struct move { int32_t anchor, oldEnd, newEnd; };
    // Growing, crossing the anchor, an anchor after both ends, onto the paragraph mark and back.
    const move moves[] = {{3, 10, 15}, {3, 15, 1}, {20, 12, 5}, {3, 10, L + 1}, {3, L + 1, 10}, {3, L + 1, 21}};
    for (const move& m : moves) {
        SCOPED_TRACE(testing::Message() << m.anchor << " " << m.oldEnd << " -> " << m.newEnd);
        auto moved = fresh(std::min(m.anchor, m.oldEnd), std::max(m.anchor, m.oldEnd));
        paint(p, *moved, m.anchor, m.oldEnd, m.newEnd, modeOf(m.anchor, m.oldEnd, m.newEnd), 0);
        auto expected = fresh(std::min(m.anchor, m.newEnd), std::max(m.anchor, m.newEnd));
        zPoint where{};
        EXPECT_TRUE(moved->samePixels(*expected, &where)) << where.x << "," << where.y;
    }

    // The selected paragraph end shows an inverted mark although specials are hidden.
    auto marked = fresh(3, L + 1);
    auto unmarked = fresh(3, L);
    zPoint where{};
    EXPECT_FALSE(marked->samePixels(*unmarked, &where));
    EXPECT_GE(where.y, 60) << where.x;  // on the last line, where the mark stands
    unmarked->writePng(std::string(CAVORIN_PICTURES_DIR) + "/linePainterSelectionNoMark.png");
    std::filesystem::create_directories(CAVORIN_PICTURES_DIR);
    marked->writePng(std::string(CAVORIN_PICTURES_DIR) + "/linePainterSelection.png");
}

TEST_F(linePainter, SelectionEndingInsideAFieldNumberCoversTheWholeField) {
    // "a", a figure-number field showing 12, "bc": positions 2 and 3 lie inside the field.
    auto p = breakAll("a" + bytes({15}) + "12" + bytes({0}) + "bc", 1900);
    info.specialChars = false;
    auto painted = [&](int32_t from, int32_t to) {
        auto img = std::make_unique<ImageDisplay>(400, 70);
        zDisplayCaps caps = img->caps();
        caps.dpiX = caps.dpiY = 254;
        img->setCaps(caps);
        paint(p, *img, from, to, from);
        return img;
    };
    struct range { int32_t from, to, wholeFrom, wholeTo; };
    const range cases[] = {{0, 3, 0, 5}, {0, 2, 0, 5}, {3, 6, 5, 6}};
    for (const range& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << ".." << c.to);
        auto inside = painted(c.from, c.to);
        auto whole = painted(c.wholeFrom, c.wholeTo);
        zPoint where{};
        EXPECT_TRUE(inside->samePixels(*whole, &where)) << where.x << "," << where.y;
    }
}
