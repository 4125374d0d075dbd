// Painting and printing of the text editor: runs of kinds 0 and 4 with one selected 0xAB for a
// selected line end (recorded and as pixels), and a three-page print on a recording printer
// display with the header rule only on the band holding page row 0 and a long line whole.
#include "editorFixture.h"

#include <algorithm>

#include "platform/core/zEvents.h"
#include "platform/gdi/zGdiCodes.h"
#include "platform/test/imageDisplay.h"
#include "platform/test/recordingDisplay.h"

namespace {
int32_t countWhere(const std::vector<std::string>& log, const std::string& part) {
    return int32_t(std::count_if(log.begin(), log.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; }));
}

struct testPrinter : cTextPrinter {
    RecordingDisplay rec{zDisplay::kindPrinter};
    zRect page{0, 0, 1000, 22 * 6};  // six rows of 22 pixels: four text rows a page
    zRect current{};
    zDisplay& display() override { return rec; }
    zRect printableArea() override { return page; }
    zRect band() override { return current; }
};
}  // namespace

TEST_F(editorFixture, ASelectionAcrossALineEndPaintsOneSelectedLineEndMark) {
    setText({"abcd", "efgh"});
    ed->setCaret(0, 2);
    t.driver().key(*ed, vk::down, zShift);
    RecordingDisplay rec;
    rec.keepOnly("textOut setTextColor setBkColor");
    zPoint pos{ed->leftMargin(), ed->topMargin()};
    ed->paintLine(rec, 0, 0, 10, pos);
    const std::vector<std::string>& log = rec.log();
    std::string all;
    for (const std::string& l : log) all += l + "\n";
    EXPECT_EQ(countWhere(log, "\"ab\""), 1) << all;
    EXPECT_EQ(countWhere(log, "\"cd\""), 1) << all;
    EXPECT_EQ(countWhere(log, "\\xAB"), 1) << all;
    // The mark is drawn in the selected colours (white on black by default), then the rest
    // of the row in plain colours.
    const auto mark = std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.find("\\xAB") != std::string::npos; });
    const auto cd = std::find_if(log.begin(), log.end(), [](const std::string& l) { return l.find("\"cd\"") != std::string::npos; });
    ASSERT_NE(mark, log.end());
    EXPECT_EQ(mark - cd, 1) << all;
    EXPECT_EQ(ed->runKind(), 0);

    // The same on the pane's pixels, kept for a person to look at.
    ImageDisplay img(ed->clientRect().width(), ed->clientRect().height());
    ed->onPaint(img, ed->clientRect());
    img.writePng(std::string(CAVORIN_PICTURES_DIR) + "/editor_selection.png");
    const int32_t y = ed->topMargin() + 1;  // above the glyph ink
    EXPECT_EQ(img.at(ed->leftMargin() + 4 * 10 + 5, y), zRgb(0, 0, 0));  // the selected mark cell
    EXPECT_EQ(img.at(ed->leftMargin() + 6 * 10 + 5, y), zRgb(255, 255, 255));
}

TEST_F(editorFixture, PrintingBandsHeaderAndWholeLines) {
    ed = makeEditor(0, 32667);
    std::vector<std::string> lines;
    for (int32_t i = 0; i < 11; ++i) lines.push_back("row " + std::to_string(i));
    lines[5] = std::string(32000, 'w');
    setText(lines);
    testPrinter p;
    ed->preparePrint(0, "Title");
    ed->printBegin(p);
    int32_t pages = 0;
    std::vector<std::string> lineCalls;
    do {
        ++pages;
        // Two bands per page: the top one with page row 0, then the rest.
        for (zRect band : {zRect{0, 0, 1000, 44}, zRect{0, 44, 1000, p.page.bottom}}) {
            p.current = band;
            p.rec.clear();
            ed->printPage(p);
            const int32_t rules = countWhere(p.rec.log(), "lineTo");
            EXPECT_EQ(rules, band.top == 0 ? 1 : 0) << "page " << pages;
            for (const std::string& l : p.rec.log())
                if (l.rfind("textOut", 0) == 0) lineCalls.push_back(l);
        }
    } while (ed->nextPage());
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(countWhere(lineCalls, "Title  1"), 1);
    EXPECT_EQ(countWhere(lineCalls, "Title  3"), 1);
    EXPECT_EQ(countWhere(lineCalls, "row 10"), 1);
    const auto longLine = std::find_if(lineCalls.begin(), lineCalls.end(),
                                       [](const std::string& l) { return l.find("wwww") != std::string::npos; });
    ASSERT_NE(longLine, lineCalls.end());
    EXPECT_GE(longLine->size(), 32000u);
}
