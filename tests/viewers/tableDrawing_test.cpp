// The table on a display: measured in millimetres and device units, painted once into its
// cached bitmap and copied from it (a long one drawn row by row where it shows), numbers
// right-aligned in their cells, nothing outside.
#include <algorithm>

#include "objects/cDrawInfo.h"
#include "objects/rendererSupport.h"
#include "platform/zBitmap.h"
#include "viewerSupport.h"
#include "viewers/cTable.h"

namespace {

class TableDrawingTest : public ViewerTest {
protected:
    std::unique_ptr<cTable> squares() {
        std::vector<double> xs, ys;
        for (int i = 1; i <= 10; ++i) {
            xs.push_back(i);
            ys.push_back(i * i);
        }
        cVar* values[2] = {program.vector("x", xs), program.vector("y", ys)};
        std::unique_ptr<cTable> t(cTable::cTableFromVariables(&doc, values, nullptr, 2));
        t->columns()[1].format = 2;  // y in powers of ten
        t->style |= tableHorizontalLines | tableShadow;
        t->border = tableBorderThin;
        return t;
    }
    cDrawInfo paintOf(zDisplay& d, int32_t objectsOnly = 0) {
        doc.currentDisplay = &d;
        cDrawInfo info;
        info.doc = &doc;
        info.areaRight = 4000;
        info.areaBottom = 4000;
        info.objectsOnly = objectsOnly;
        return info;
    }
};

TEST_F(TableDrawingTest, MeasureFollowsTheFormulas) {
    auto t = squares();
    int32_t pw = 0, pa = 0, pd = -1, sw = 0, sd = -1;
    t->computeExtent(pw, pa, pd, sw, sd);
    EXPECT_GT(t->charWidth, 0);
    // Two columns of 16 characters, three vertical lines, a thin frame with its gaps, a shadow.
    EXPECT_NEAR(t->cObject::width(), 32 * t->charWidth + 3 * 0.25 + 2 * 0.25 + 2 * 1.5 + 1.0, 1e-9);
    EXPECT_EQ(sw, t->screenWidth);
    EXPECT_EQ(pa, t->printHeight);
    EXPECT_EQ(pd, 0);
    EXPECT_EQ(sd, 0);
    EXPECT_EQ(sw, objectPixelLength(t->cObject::width(), doc.hScale));
    EXPECT_EQ(t->printHeight, objectPixelLength(t->cObject::height(), doc.printerVScale));
    const double before = t->cObject::height();
    t->rowCount = 20;
    t->computeExtent(pw, pa, pd, sw, sd);  // the situation is unchanged: nothing measured
    EXPECT_EQ(t->cObject::height(), before);
    t->measure();
    EXPECT_NEAR(t->cObject::height() - before, 10 * t->rowHeight + 10 * 0.25, 1e-9);
}

// The whole-page view's scales differ by less than a whole number from one sheet to another
// (1.72 and 2.08 pixels a millimetre): the table kept the old screen size, and the text around it
// its old places.
TEST_F(TableDrawingTest, AnotherViewScaleMeasuresTheScreenSizeAgain) {
    auto t = squares();
    int32_t pw = 0, pa = 0, pd = 0, sw = 0, sd = 0;
    for (const double scale : {1.72, 2.08, 3.78}) {
        SCOPED_TRACE(scale);
        doc.hScale = doc.vScale = scale;
        t->computeExtent(pw, pa, pd, sw, sd);
        EXPECT_EQ(sw, objectPixelLength(t->cObject::width(), scale));
        EXPECT_EQ(t->screenHeight, objectPixelLength(t->cObject::height(), scale));
    }
}

TEST_F(TableDrawingTest, ScreenPaintsGoThroughTheCachedBitmap) {
    auto t = squares();
    t->measure();
    const int32_t w = t->screenWidth, h = t->screenHeight, x = 30, bottom = 40 + h;
    ImageDisplay page(w + 60, h + 80);
    cDrawInfo info = paintOf(page);
    t->draw(x, bottom, w, h, 0, info, 0);
    ASSERT_NE(t->cachedBitmap(), nullptr);
    EXPECT_EQ(t->cachedBitmap()->width(), w);
    EXPECT_EQ(t->cachedBitmap()->height(), h);
    EXPECT_FALSE(t->needsRefresh());
    int inkInside = 0;
    for (int32_t yy = 0; yy < page.height(); ++yy)
        for (int32_t xx = 0; xx < page.width(); ++xx) {
            if (page.at(xx, yy) == 0xFFFFFF) continue;
            ASSERT_TRUE(xx >= x && xx < x + w && yy >= bottom - h && yy < bottom) << xx << "," << yy;
            ++inkInside;
        }
    EXPECT_GT(inkInside, 500);
    page.writePng(std::string(CAVORIN_PICTURES_DIR) + "/viewers/table_squares.png");

    // A refresh pass leaves an unmarked table alone; a full paint copies the same pixels.
    ImageDisplay again(w + 60, h + 80);
    cDrawInfo refresh = paintOf(again, 1);
    t->draw(x, bottom, w, h, 0, refresh, 0);
    EXPECT_EQ(again.at(x + 1, bottom - h + 1), 0xFFFFFFu);
    cDrawInfo full = paintOf(again);
    t->draw(x, bottom, w, h, 0, full, 0);
    EXPECT_TRUE(again.samePixels(page));
}

TEST_F(TableDrawingTest, ALongTableKeepsNoPictureAndPaintsTheRowsOfAnyVisibleBandAlike) {
    std::vector<double> ys;
    for (int i = 1; i <= 999; ++i) ys.push_back(1.0 / i);
    cVar* values[1] = {program.vector("y", ys)};
    std::unique_ptr<cTable> t(cTable::cTableFromVariables(&doc, values, nullptr, 1));
    t->style |= tableHorizontalLines | tableShadow;
    t->border = tableBorderThin;
    t->fontSize = 48;
    t->measure();
    const int32_t w = t->screenWidth, h = t->screenHeight;
    ASSERT_GT(uint64_t(w) * uint64_t(h), cTable::maxCachedPixels);
    // The window shows a stretch from the middle of the table, and the table's end.
    for (const int32_t bottom : {h / 2, 280}) {
        const int32_t x = 20;
        ImageDisplay whole(w + 40, 300);
        cDrawInfo info = paintOf(whole);
        info.areaRight = whole.width();
        info.areaBottom = whole.height();
        t->draw(x, bottom, w, h, 0, info, 0);
        EXPECT_EQ(t->cachedBitmap(), nullptr);
        EXPECT_FALSE(t->needsRefresh());
        // A band cutting rows in half paints exactly those pixels of the whole window.
        ImageDisplay band(w + 40, 300);
        cDrawInfo part = paintOf(band);
        part.areaTop = 123;
        part.areaRight = band.width();
        part.areaBottom = 177;
        t->draw(x, bottom, w, h, 0, part, 0);
        int32_t ink = 0;
        for (int32_t yy = 0; yy < 300; ++yy)
            for (int32_t xx = 0; xx < band.width(); ++xx) {
                const bool inBand = yy >= 123 && yy < 177;
                ASSERT_EQ(band.at(xx, yy), inBand ? whole.at(xx, yy) : 0xFFFFFFu) << bottom << ": " << xx << "," << yy;
                if (inBand && band.at(xx, yy) != 0xFFFFFFu) ++ink;
            }
        EXPECT_GT(ink, 100) << bottom;
        if (bottom == 280) whole.writePng(std::string(CAVORIN_PICTURES_DIR) + "/viewers/table_long_end.png");
    }
}

TEST_F(TableDrawingTest, NumbersEndAtTheSameRightEdge) {
    auto t = squares();
    t->columns()[1].format = 1;
    t->measure();
    RecordingDisplay printer(zDisplay::kindPrinter);
    printer.keepOnly("pushFont textOut");
    cDrawInfo info = paintOf(printer);
    t->draw(10, 10 + t->printHeight, t->printWidth, t->printHeight, 0, info, 0);
    const auto runs = drawnRuns(printer);
    std::vector<int32_t> rights;
    for (const drawnRun& r : runs) {
        if (r.text.empty() || r.text.find_first_not_of("0123456789") != std::string::npos) continue;
        zFont f(r.face.c_str(), r.height);
        printer.pushFont(&f);
        rights.push_back(r.x + printer.getTextExtent(r.text.data(), int32_t(r.text.size())).width);
        printer.popFont();
    }
    ASSERT_EQ(rights.size(), 10u);  // column x: 1 to 10 (y shows "1.00" and so on)
    for (int32_t r : rights) EXPECT_EQ(r, rights[0]);
}

}  // namespace
