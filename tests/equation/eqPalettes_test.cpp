// The palettes: what a click on a cell inserts, the tracking of a press that moves before its
// release, and the generated pictures on their cell grids.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "eqObjectKit.h"
#include "equation/eqPalettePictures.h"
#include "equation/eqPalettes.h"
#include "platform/gdi/zBitmapDisplay.h"
#include "platform/gdi/zResourceBitmaps.h"

namespace {
struct recordingTarget : cEqPaletteTarget {
    std::vector<std::string> log;
    void insertTemplate(uint8_t id, uint8_t p) override { log.push_back("T" + std::to_string(id) + "," + std::to_string(p)); }
    void insertSpace(uint8_t c) override { log.push_back("S" + std::to_string(c)); }
    void insertHat(uint8_t c) override { log.push_back("H" + std::to_string(c)); }
    void insertSymbol(uint8_t c, bool op, int32_t font, bool italic) override {
        log.push_back("Y" + std::to_string(c) + "," + std::to_string(op) + "," + std::to_string(font) + "," +
                      std::to_string(italic));
    }
    void insertGreek(uint8_t c, bool italic) override { log.push_back("G" + std::string(1, char(c)) + std::to_string(italic)); }
};

// The centre of a cell of the page's palette.
zPoint centreOf(const cEqPaletteTracker& t, int row, int column) {
    const cEqPaletteLayout& l = t.layout();
    return {l.left + column * l.cellWidth + l.cellWidth / 2, l.top + row * l.cellHeight + l.cellHeight / 2};
}

std::vector<std::string> click(cEqPaletteTracker& t, zPoint down, zPoint up) {
    recordingTarget target;
    t.buttonDown(down.x, down.y);
    t.mouseMove((down.x + up.x) / 2, (down.y + up.y) / 2);
    t.mouseMove(up.x, up.y);
    t.buttonUp(target);
    EXPECT_FALSE(t.tracking());
    return target.log;
}
}  // namespace

TEST(EqPalettes, ACellClickedInsertsWhatItStandsFor) {
    cEqPaletteTracker t;
    struct row {
        int page, r, c;
        const char* inserted;
    } rows[] = {
        {eqPageTemplates, 2, 2, "T16,229"}, {eqPageTemplates, 1, 17, "T29,1"},  {eqPageTemplates, 0, 10, "T3,1"},
        {eqPageTemplates, 4, 8, "T25,3"},   {eqPageSymbols, 0, 7, "Y177,1,-1,0"}, {eqPageSymbols, 2, 0, "Y182,0,-1,0"},
        {eqPageSymbols, 3, 0, "Y17,0,0,1"}, {eqPageSymbols, 1, 11, "Y188,0,-1,0"}, {eqPageGreek, 0, 6, "Gj1"},
        {eqPageGreek, 1, 27, "GZ0"},        {eqPageHats, 0, 1, "H6"},             {eqPageSpaces, 4, 0, "S5"},
    };
    for (const row& r : rows) {
        t.showPage(r.page, 200);
        const zPoint p = centreOf(t, r.r, r.c);
        const std::vector<std::string> log = click(t, p, p);
        ASSERT_EQ(log.size(), 1u) << r.inserted;
        EXPECT_EQ(log[0], r.inserted);
    }
    t.showPage(eqPageGreek, 0);
    EXPECT_EQ(t.layout().cellWidth, 18);
}

TEST(EqPalettes, TheReleaseDecidesAndEmptyCellsAndOtherPagesInsertNothing) {
    cEqPaletteTracker t;
    std::vector<zRect> inverted;
    t.setInverter([](void* ctx, const cEqPaletteTracker::cellRect& r) {
        static_cast<std::vector<zRect>*>(ctx)->push_back({r.left, r.top, r.left + r.width, r.top + r.height});
    }, &inverted);
    t.showPage(eqPageTemplates, 0);
    // Pressed on one cell, released on another: the second.
    EXPECT_EQ(click(t, centreOf(t, 1, 0), centreOf(t, 1, 5)), std::vector<std::string>{"T7,1"});
    // Every inversion was undone: each cell inverted an even number of times.
    std::map<std::pair<int, int>, int> times;
    for (const zRect& r : inverted) ++times[{r.left, r.top}];
    for (auto& [cell, n] : times) EXPECT_EQ(n % 2, 0);
    // Off the palette, onto an empty cell, or on a page without a palette: nothing.
    EXPECT_TRUE(click(t, centreOf(t, 0, 0), {2, 2}).empty());
    EXPECT_TRUE(click(t, centreOf(t, 0, 0), centreOf(t, 4, 15)).empty());
    EXPECT_TRUE(click(t, centreOf(t, 0, 0), {t.layout().left + 20 * 21 + 3, 20}).empty());
    t.showPage(eqPageGreek, 0);
    EXPECT_TRUE(click(t, centreOf(t, 1, 6), centreOf(t, 1, 6)).empty());  // under the variant form
    t.showPage(eqPageFormat, 0);
    recordingTarget target;
    t.buttonDown(40, 40);
    EXPECT_FALSE(t.tracking());
    t.buttonUp(target);
    EXPECT_TRUE(target.log.empty());
}

TEST(EqPalettes, PicturesAreDrawnOnTheirGridsAndTheScriptLCellIsEmptyWithoutItsFaces) {
    eqServiceBench b;
    // Neither "MT Extra" nor "Brush Script MT" is installed.
    ASSERT_LT(b.installed.find("MT Extra"), 0);
    ASSERT_LT(b.installed.find("Brush Script MT"), 0);
    EXPECT_EQ(eqPaletteTable(eqPageSymbols)->cellCode(2, 15), 0x6C);
    eqCheckScriptLFaces(b.installed);
    // Pictures another test registered before the script-l cell was cleared go first.
    zResourceBitmaps::clear();
    ASSERT_TRUE(registerEqPalettePictures(b.service));
    struct row {
        int page, width, height;
    } rows[] = {{eqPageTemplates, 419, 109}, {eqPageSpaces, 21, 109}, {eqPageHats, 167, 21}, {eqPageSymbols, 335, 109},
                {eqPageGreek, 503, 43}};
    for (const row& r : rows) {
        cEqPaletteLayout l;
        ASSERT_TRUE(eqPaletteLayout(r.page, 0, l));
        zBitmap picture;
        ASSERT_TRUE(zResourceBitmaps::load(l.bitmapId, picture));
        ASSERT_EQ(picture.width(), r.width);
        ASSERT_EQ(picture.height(), r.height);
        ImageDisplay shown(r.width, r.height, zDisplay::kindBitmap);
        zBitmapDisplay source(picture);
        shown.bitBlt(0, 0, r.width, r.height, source, 0, 0, zGdi::srcCopy);
        EXPECT_TRUE(shown.writePng(std::string(CAVORIN_PICTURES_DIR) + "/equation/palette" +
                                   std::to_string(l.bitmapId) + ".png"));
        // Every cell that inserts something shows ink inside its grid lines; empty cells none.
        const cOpTable* table = eqPaletteTable(r.page);
        for (int row = 0; row < table->rows(); ++row)
            for (int c = 0; c < table->columns(); ++c) {
                zRect ink;
                const bool any =
                    eqInkBounds(shown, {c * l.cellWidth, row * l.cellHeight, (c + 1) * l.cellWidth - 1, (row + 1) * l.cellHeight - 1}, ink);
                EXPECT_EQ(any, table->cellCode(row, c) != 0) << l.bitmapId << " " << row << "," << c;
            }
    }
    EXPECT_EQ(eqPaletteTable(eqPageSymbols)->cellCode(2, 15), 0);
}
