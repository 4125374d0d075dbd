// The hit-test, caret and paint drivers around whole paragraphs: which line a point falls on,
// and which lines the painter gets for a clip band and a page's stop line.
#include "lineFixture.h"

#include "doceditor/paragraphDrivers.h"
#include "platform/test/recordingDisplay.h"

using drivers = lineFixture;

namespace {
class recordingPainter : public cLinePainter {
public:
    struct call { int32_t start, left, bottom; };
    std::vector<call> calls;
    void paintDocLine(const cDocLine& line, const uint8_t*, int32_t, const cLineDrawInfo& info) override {
        calls.push_back({line.start, info.lineLeft, info.lineBottom});
    }
};
}  // namespace

TEST_F(drivers, ClicksBelowLinesLandOnTheLastLineOfTheParagraphOrPage) {
    auto p = breakAll("aaaa bbbb cccc dddd eeee", 50);
    ASSERT_EQ(p.starts, (std::vector<int32_t>{0, 5, 10, 15, 20}));
    cParaPosInfo rec;
    hitTestParagraph(p.view(), 40, 500, 0, 0.0, rec, ctx);
    EXPECT_EQ(rec.line, 4);
    EXPECT_EQ(rec.onLastLine, 1);
    EXPECT_DOUBLE_EQ(rec.lineTop, 20);
    EXPECT_DOUBLE_EQ(rec.lineBottom, 25);
    EXPECT_EQ(rec.offset, 24);

    cParaPosInfo page;
    page.continuingLine = 2;
    hitTestParagraph(p.view(), 40, 500, 0, 0.0, page, ctx);
    EXPECT_EQ(page.line, 1);
    EXPECT_EQ(page.onLastLine, 0);
    EXPECT_EQ(page.offset, 10);  // a wrapped line's end, kept at this line
    EXPECT_EQ(page.keptAtLineEnd, 1);

    // From the first line on a page, and on a line in the middle.
    cParaPosInfo next;
    hitTestParagraph(p.view(), 0, 107.5, 2, 100.0, next, ctx);
    EXPECT_EQ(next.line, 3);
    EXPECT_DOUBLE_EQ(next.lineTop, 105);
    EXPECT_EQ(next.offset, 15);

    // A caret before its line's start is drawn at the start.
    cParaPosInfo caret;
    caretXInParagraph(p.view(), 3, 2, 0, 0.0, caret, ctx);
    EXPECT_EQ(caret.offset, 10);
    EXPECT_DOUBLE_EQ(caret.lineTop, 10);
}

TEST_F(drivers, PaintingSkipsLinesAboveTheBandAndStopsAtTheStopLine) {
    auto p = breakAll("aaaa bbbb cccc dddd eeee", 50);
    p.spec->bottomY = 27;
    RecordingDisplay record(zDisplay::kindWindow);
    zDisplayCaps caps;
    caps.width = 2000;
    caps.height = 4000;
    record.setCaps(caps);
    cLineDisplay surface(record, info, installed, false);
    cLineContext paintCtx = ctx;
    paintCtx.drawing = &surface;
    recordingPainter painter;

    cParaPaintRequest req;
    req.lineContext = &paintCtx;
    req.doc = &info;
    req.painter = &painter;
    req.areaRight = 2000;
    req.clipTop = 10.5;
    req.clipBottom = 100;
    req.stopLine = 4;
    paintParagraph(p.view(), req);
    ASSERT_EQ(painter.calls.size(), 2u);
    EXPECT_EQ(painter.calls[0].start, 10);
    EXPECT_EQ(painter.calls[1].start, 15);
    EXPECT_EQ(painter.calls[0].bottom, 150);
    EXPECT_EQ(painter.calls[0].left, 317);
    EXPECT_EQ(req.startLine, 4);

    // The rest of the paragraph on the next page, with the space after erased.
    painter.calls.clear();
    record.clear();
    req.stopLine = -1;
    req.clipTop = 0;
    req.paragraphTop = 20;  // where the start line begins
    req.eraseFirst = 1;
    paintParagraph(p.view(), req);
    ASSERT_EQ(painter.calls.size(), 1u);
    EXPECT_EQ(painter.calls[0].start, 20);
    EXPECT_EQ(painter.calls[0].bottom, 270);  // the last line's box holds the space after
    EXPECT_EQ(req.startLine, 5);
    EXPECT_NE(record.text().find("fillRect 0 250 2000 270"), std::string::npos) << record.text();

    // A paragraph below the band paints nothing and keeps its start line.
    painter.calls.clear();
    req.startLine = 0;
    req.paragraphTop = 200;
    paintParagraph(p.view(), req);
    EXPECT_TRUE(painter.calls.empty());
    EXPECT_EQ(req.startLine, 0);

    // Other displays place lines by their device width.
    p.spec->lines->deviceWidth = 100;
    p.spec->lines->screenWidth = 40;
    p.spec->para.align = 2;
    req.paragraphTop = 0;
    req.clipTop = 0;
    req.clipBottom = 4;
    RecordingDisplay printer(zDisplay::kindPrinter);
    printer.setCaps(caps);
    cLineDisplay paper(printer, info, installed, true);
    paintCtx.drawing = &paper;
    paintParagraph(p.view(), req);
    ASSERT_EQ(painter.calls.size(), 1u);
    EXPECT_EQ(painter.calls[0].left, 1782 - 100);
}
