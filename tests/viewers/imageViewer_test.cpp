// The image viewer: bound names and ranges, scales and window fitting, the layout's size,
// and the stored forms with and without data.
#include <cmath>
#include <cstdlib>

#include "interp/streamFiles.h"
#include "objects/cDrawInfo.h"
#include "objects/objectFactory.h"
#include "platform/wmf/wmfPlayer.h"
#include "platform/wmf/zMetafile.h"
#include "viewerSupport.h"
#include "util/cTape.h"
#include "viewers/cImage.h"
#include "viewers/imageAxes.h"
#include "support/rtfPicture.h"

namespace {

// Checks the image viewer without its dialogs: binding, scales, layout, stored records, painted
// pixels, ticks and zooming by a rectangle. The fixtures build a matrix with known cell values,
// name and bind it, and then set scale, zoom and window fields directly. Since fields are set by
// hand, the update calls must follow before anything is measured or painted. Expected colours and
// positions are worked out from the cell values and from the rectangles the viewer reports. Stored
// forms are checked by writing a viewer, reading it into another and comparing fields or bytes.
class ImageViewerTest : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        doc.paperWidth = 210;
        doc.margins[0] = doc.margins[2] = 20;
    }
    // A viewer bound to matrix m of rows x cols cells.
    std::unique_ptr<cImage> imageOf(uint32_t rows, uint32_t cols) {
        cVar* m = program.shape("m", typeNumeric, {rows, cols});
        // A matrix is a column of row values.
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t c = 0; c < cols; ++c) {
                // Each cell holds its own number, so a value tells its place: in a 2 x 3 matrix,
                // row 1, column 2 holds 1 x 3 + 2 = 5.
                const double v = r * cols + c;
                const_cast<cData*>(m->data->elementValue(r))->setRealAt(c, &v);
            }
        auto img = std::make_unique<cImage>(&doc, 1);
        img->trace.setName(imageData, "m");
        // Binds but does not fit the window; a test that needs fitted sizes calls updateSize
        // itself.
        img->bindVariables(program.get());
        return img;
    }
    static void setFixed(cGraphScale& s, const char* from, const char* to) {
        // Clearing the flags turns off the automatic range and step, so the texts below decide;
        // readNumbers must come last to turn them into numbers.
        s.flags = 0;
        s.fromText = from;
        s.toText = to;
        s.stepText = "1";
        s.readNumbers();
    }
};

TEST_F(ImageViewerTest, NamesSplitAtTheMemberAndReferToTheirFunction) {
    cImageTrace t;
    // Pairs of the name given and the variable name expected. A dot after the variable starts a
    // member and is cut off, while a dot before the colon belongs to the function part and stays.
    const char* cases[][2] = {{"f:img.re", "f:img"}, {"img.re", "img"}, {"mod.f:img", "mod.f:img"},
                              {"mod.f:img.re", "mod.f:img"}, {"", ""}};
    for (auto& c : cases) {
        // The same slot is used throughout, so each name must fully replace the one before.
        t.setName(imageX, c[0]);
        EXPECT_EQ(t.varNames[imageX].str(), c[1]) << c[0];
    }
    t.setName(imageX, "f:x");
    t.setName(imageY, "y");
    EXPECT_TRUE(t.refersTo("f", "x"));
    // A null function asks for a name without a function part, so f:x does not match and plain y
    // does.
    EXPECT_FALSE(t.refersTo(nullptr, "x"));
    EXPECT_TRUE(t.refersTo(nullptr, "y"));
    EXPECT_FALSE(t.refersTo("f", "y"));
    // With a null variable name the answer is yes even for g, which neither name mentions.
    EXPECT_TRUE(t.refersTo("g", nullptr));
}

TEST_F(ImageViewerTest, WindowFittingChoosesZoomFromTheHeight) {
    // 64 cells fit 256 / 64 = 4 times. 1000 cells need 1000 / 256 = 3.9, rounded up to a reduction
    // by 4, shown as zoom -4, and 1000 / 4 gives a window of 250.
    struct Case { uint32_t n; int16_t zoom; int32_t window; } cases[] = {{64, 4, 256}, {1000, -4, 250}};
    for (const Case& c : cases) {
        auto img = imageOf(c.n, c.n);
        EXPECT_TRUE(img->needsResize());
        EXPECT_EQ(img->updateSize(), 1);
        EXPECT_EQ(img->zoom, c.zoom) << c.n;
        EXPECT_EQ(img->windowWidth, c.window);
        EXPECT_EQ(img->windowHeight, c.window);
        EXPECT_FALSE(img->needsResize());
        // The same data size again leaves zoom and window alone.
        img->windowHeight = 100;
        // A height set by hand must survive, because fitting again is due only when the data size
        // changes.
        img->updateSize();
        EXPECT_EQ(img->windowHeight, 100);
    }
}

TEST_F(ImageViewerTest, ExtremeShapesKeepZoomAndWindowInBounds) {
    // Fitting one row to a height of 256 would ask for zoom 256, and 100000 columns even at zoom
    // 99 would be 9900000 pixels wide, so both limits are put to the test.
    auto img = imageOf(1, 100000);
    img->updateSize();
    EXPECT_GE(img->zoom, -99);
    EXPECT_LE(img->zoom, 99);
    EXPECT_LE(img->windowWidth, 16384);
    EXPECT_LE(img->windowHeight, 16384);
    EXPECT_GE(img->windowWidth, 0);
}

TEST_F(ImageViewerTest, AutomaticScalesShowExactlyTheDataRange) {
    auto img = imageOf(7, 10);
    img->updateScales(1);
    EXPECT_EQ(img->xFrom, 0);
    // X runs over the 10 columns and Y over the 7 rows, with no rounding outwards to a nicer
    // number.
    EXPECT_EQ(img->xTo, 10);
    EXPECT_EQ(img->yFrom, 0);
    EXPECT_EQ(img->yTo, 7);
    EXPECT_GT(img->xStep, 0);
    EXPECT_TRUE(img->xAxes.scale.flags & scaleRangeValid);
    // A quarter turn measures the rows along X.
    img->orientation = 1;
    // The ranges are stored results, so a new orientation shows in xTo after this call.
    img->updateScales(1);
    EXPECT_EQ(img->xTo, 7);
    // No image: an empty range, shown as 0 to 0.
    cImage none(&doc, 1);
    EXPECT_EQ(none.xTo, 0);
    EXPECT_FALSE(none.xAxes.scale.flags & scaleRangeValid);
    int32_t w = 0, h = 0;
    // Without data there are no cells to measure, and the size falls back to 256 x 256.
    none.naturalSize(w, h);
    EXPECT_EQ(w, 256);
    EXPECT_EQ(h, 256);
}

TEST_F(ImageViewerTest, FixedScalesAreOrderedAndWidened) {
    // Equal ends are widened: 5 to 5 becomes 4.5 to 5.5 and the typed step of 1 becomes 0.5, while
    // 0 to 0 becomes -1 to 1. Ends in the wrong order are swapped, so 10 to 0 runs from 0 to 10.
    struct Case { const char* from; const char* to; long double lo, hi, step; } cases[] = {
        {"5", "5", 4.5L, 5.5L, 0.5L}, {"0", "0", -1, 1, 1}, {"10", "0", 0, 10, 1}};
    for (const Case& c : cases) {
        cImage img(&doc, 1);
        setFixed(img.xAxes.scale, c.from, c.to);
        img.updateXScale();
        EXPECT_NEAR(double(img.xFrom), double(c.lo), 1e-12) << c.from;
        EXPECT_NEAR(double(img.xTo), double(c.hi), 1e-12);
        EXPECT_NEAR(double(img.xStep), double(c.step), 1e-12);
        // The corrected range goes back into the scale's numbers but not into its texts: in the
        // last case from is 0 while fromText still reads 10.
        EXPECT_EQ(img.xAxes.scale.from, img.xFrom);
        EXPECT_EQ(img.xAxes.scale.fromText.str(), c.from);  // the texts stay as typed
    }
    // A fixed value scale is reordered.
    cImage img(&doc, 1);
    setFixed(img.colorScale, "9", "1");
    img.updateValueRange();
    EXPECT_EQ(img.colorScale.from, 1);
    EXPECT_EQ(img.colorScale.to, 9);
}

TEST_F(ImageViewerTest, HiddenAxesLayOutTheWindowAndAFrame) {
    // Four units per millimetre, so that sizes in millimetres can be checked against whole pixels.
    doc.hScale = doc.vScale = doc.layoutScale = 4;
    cImage img(&doc, 1);
    for (cGraphAxes* a : {&img.xAxes, &img.yAxes})
        for (cGraphAxis* side : {&a->first, &a->second}) side->flags = 0;
    img.frame.border = borderNone;
    img.updateScales(1);
    // The 256 pixel window is 64 mm at this scale, and 2 mm are left free on each side: 2 + 64 + 2
    // = 68. The same 2 mm give the left edge of 8 units below.
    EXPECT_DOUBLE_EQ(img.width(), 68.0);
    EXPECT_DOUBLE_EQ(img.height(), 68.0);
    zRect r;
    img.plotRect(r);
    // One more than the window, because the far edge is one past the last pixel.
    EXPECT_EQ(r.width(), 257);
    EXPECT_EQ(r.left, 8);
    // The plain number is checked on purpose: stored documents would no longer match if the
    // constant changed.
    EXPECT_EQ(img.typeId(), 73);
    cString name("An ");
    // The name is appended to the text already there, not put in its place.
    img.typeName(name);
    EXPECT_EQ(name.str(), "An Image");
}

TEST_F(ImageViewerTest, StoredFormsWithAndWithoutData) {
    auto img = imageOf(2, 3);
    setFixed(img->xAxes.scale, "2.5e3", "3e3");
    // Makes sure the source cell really holds 5 before the copy read back is compared with it.
    ASSERT_EQ(program.var("m")->data->elementValue(1)->realAt(2), 5);
    const auto plain = writtenBytes([&](cFileStream& s) { return img->writeFile(s) == 1; });
    const auto withData = writtenBytes([&](cFileStream& s) { return img->writeFileWithData(s) == 1; });
    ASSERT_FALSE(plain.empty());
    EXPECT_GT(withData.size(), plain.size());
    // Writing with data must not freeze the viewer that is written.
    EXPECT_FALSE(img->isFrozen());

    cImage back(&doc, 0);
    ASSERT_TRUE(readBytes(plain, [&](cFileStream& s) { return back.readFile(s) == 1; }));
    EXPECT_EQ(back.xAxes.scale.from, 2500);
    EXPECT_EQ(back.trace.names[imageData].str(), "m");
    EXPECT_FALSE(back.isFrozen());
    // Without Freeze Data no mask byte follows the colour scale: both lengths agree.
    const auto again = writtenBytes([&](cFileStream& s) { return back.writeFile(s) == 1; });
    EXPECT_EQ(again.size(), plain.size());

    cImage frozen(&doc, 0);
    // Nothing is bound after reading, so the variable checked below can come from the record
    // alone.
    ASSERT_TRUE(readBytes(withData, [&](cFileStream& s) { return frozen.readFile(s) == 1; }));
    EXPECT_TRUE(frozen.isFrozen());
    ASSERT_TRUE(frozen.trace.usable(imageData));
    EXPECT_EQ(frozen.trace.vars[imageData]->data->elementValue(1)->realAt(2), 5);
    EXPECT_EQ(frozen.trace.vars[imageData]->dims[1], 3u);
    // The viewer read back owns a separate copy, although the program still has a matrix of the
    // same name.
    EXPECT_NE(frozen.trace.vars[imageData], program.var("m"));

    // Frozen with nothing usable: a mask byte 0 ends the record.
    cImage empty(&doc, 1);
    // No name is set and nothing is bound, so there is no data to copy, yet the viewer still
    // counts as frozen.
    empty.setFrozen(1);
    EXPECT_TRUE(empty.isFrozen());
    cTape t(64);
    empty.writeTape(t);
    EXPECT_EQ(t.buffer()[t.position() - 1], 0);
    // The announced size is an upper bound for the record, not necessarily its exact length.
    EXPECT_LE(t.position(), empty.tapeSize());
    // Limited to the bytes written, so reading past the end of the record would show in good()
    // below.
    cTape view = cTape::cTapeOnBuffer(t.buffer(), t.position());
    cImage fromTape(&doc, 0);
    fromTape.readTape(view);
    EXPECT_TRUE(view.good());
    EXPECT_TRUE(fromTape.isFrozen());
    EXPECT_EQ(fromTape.pending & 0x07, 0x07);
}

// A stored window no bitmap can hold (negative, beyond 16384 pixels, not a number) is held
// within 0..16384 on reading: exporting the viewer once scaled it out of the 32-bit range.
TEST_F(ImageViewerTest, AStoredWindowNoBitmapCanHoldIsHeldWithinTheLimit) {
    auto img = imageOf(2, 3);
    // One bad value of each sort goes into the record: negative, too large but within 32 bits, not
    // a number, and far beyond any integer.
    img->windowWidth = -430000000;
    img->windowHeight = 2000000000;
    img->windowWidthF = std::nan("");
    img->windowHeightF = 1e300;
    cTape t(64);
    img->writeTape(t);
    cTape view = cTape::cTapeOnBuffer(t.buffer(), t.position());
    cImage back(&doc, 0);
    back.readTape(view);
    // Values out of range are corrected and do not make the reading fail.
    ASSERT_TRUE(view.good());
    EXPECT_EQ(back.windowWidth, 0);
    EXPECT_EQ(back.windowHeight, cImage::windowLimit);
    // Not-a-number compares false with both limits, so it needs a rule of its own and becomes 0.
    EXPECT_EQ(back.windowWidthF, 0.0);
    EXPECT_EQ(back.windowHeightF, double(cImage::windowLimit));
    // The width was read as 0; raising it to the limit lets the export work on the largest window
    // allowed.
    back.windowWidth = cImage::windowLimit;
    cTape rtf(0);
    EXPECT_TRUE(back.writeRtf(rtf));
}

TEST_F(ImageViewerTest, FreezeDataKeepsCopiesUntilTurnedOff) {
    auto img = imageOf(2, 2);
    img->setFrozen(1);
    cVar* copy = img->trace.vars[imageData];
    ASSERT_NE(copy, program.var("m"));
    // Slots without a variable stay null; freezing does not make up data for them.
    EXPECT_EQ(img->trace.vars[imageColors], nullptr);
    // Binding while frozen must leave the copy alone, otherwise the next run of the program would
    // change the picture.
    img->bindVariables(program.get());
    EXPECT_EQ(img->trace.vars[imageData], copy);
    // Turning freezing off binds to the program's variable again without a separate bind call.
    img->setFrozen(0);
    EXPECT_EQ(img->trace.vars[imageData], program.var("m"));
}

TEST_F(ImageViewerTest, FactoryMakesImages) {
    const cObjectKind* kind = findObjectKind(objectTypeImage);
    ASSERT_NE(kind, nullptr);
    // The caller owns the new object, hence the unique pointer.
    std::unique_ptr<cObject> o(kind->makeForDocument(&doc));
    EXPECT_EQ(o->typeId(), objectTypeImage);
}

}  // namespace

namespace {

// Adds a small matrix whose grey levels equal its cell values, so that a painted pixel can be
// traced back to one cell.
class ImageCellsTest : public ImageViewerTest {
protected:
    // The 2 x 3 matrix [[10, 20, 30], [40, 50, 60]] over a fixed value scale 0..256.
    std::unique_ptr<cImage> smallImage() {
        cVar* m = program.shape("m", typeNumeric, {2, 3});
        for (uint32_t r = 0; r < 2; ++r)
            for (uint32_t c = 0; c < 3; ++c) {
                const double v = 10.0 * (r * 3 + c + 1);
                const_cast<cData*>(m->data->elementValue(r))->setRealAt(c, &v);
            }
        auto img = std::make_unique<cImage>(&doc, 1);
        img->trace.setName(imageData, "m");
        img->bindVariables(program.get());
        // With 256 values spread over 256 greys the index equals the value: a cell of 40 is
        // painted as grey 40.
        setFixed(img->colorScale, "0", "256");
        // One pixel per cell at zoom 1: three columns across and two rows up.
        img->windowWidth = 3;
        img->windowHeight = 2;
        img->updateScales(1);
        return img;
    }
    // Red, green and blue are equal in a grey, so the low byte is enough.
    static uint8_t grey(zColor c) { return uint8_t(c & 0xFF); }
};

TEST_F(ImageCellsTest, OrientationsAndFlipsPlaceTheCells) {
    auto img = smallImage();
    // Offsets count from the bottom left corner. The bottom edge is one past the last pixel, so dy
    // 1 is the lowest line.
    const int32_t L = img->cellRect.left, B = img->cellRect.bottom;
    // Unturned, 10 20 30 is the lower line and 40 50 60 the upper. A half turn moves 10 to the
    // upper right and 60 to the lower left. After a quarter turn the first row stands upright at
    // the left with 30 at the bottom and 10 on top, and 60 lies beside the 30.
    struct Case { uint8_t orientation, flags; int32_t dx, dy; uint8_t grey; } cases[] = {
        {0, 0, 0, 1, 10}, {0, 0, 2, 1, 30}, {0, 0, 0, 2, 40},
        {2, 0, 2, 2, 10}, {2, 0, 0, 1, 60},
        {0, imageFlipH, 2, 1, 10}, {0, imageFlipV, 0, 2, 10},
        {1, 0, 0, 1, 30}, {1, 0, 1, 1, 60}, {1, 0, 0, 3, 10}};
    for (const Case& c : cases) {
        // A new display for each case, so no pixel of an earlier orientation can satisfy a check.
        ImageDisplay d(64, 64);
        img->orientation = c.orientation;
        img->flags = c.flags;
        img->paintCells(d);
        EXPECT_EQ(grey(d.at(L + c.dx, B - c.dy)), c.grey)
            << int(c.orientation) << " flags " << int(c.flags) << " at " << c.dx << "," << c.dy;
    }
}

TEST_F(ImageCellsTest, ColourTablesAndPackedColours) {
    auto img = smallImage();
    img->zoom = 4;
    program.shape("c", typeNumeric, {256, 3});
    cVar* c = program.var("c");
    for (uint32_t i = 0; i < 256; ++i) {
        // Entry i holds i, 255 - i and 7, so the colour shows which entry was used: value 10 picks
        // entry 10 and gives 10, 245, 7.
        const double rgb[3] = {double(i), 255.0 - i, 7};
        for (uint32_t k = 0; k < 3; ++k) const_cast<cData*>(c->data->elementValue(i))->setRealAt(k, &rgb[k]);
    }
    img->trace.setName(imageColors, "c");
    // The new name has no variable until the viewer is bound again.
    img->bindVariables(program.get());
    ImageDisplay d(64, 64);
    img->paintCells(d);
    const int32_t L = img->cellRect.left, B = img->cellRect.bottom;
    EXPECT_EQ(d.at(L, B - 1), zRgb(10, 245, 7));
    EXPECT_EQ(d.at(L + 3, B - 4), zRgb(10, 245, 7));  // a 4 x 4 square per cell
    // The first pixel past the 4 x 4 square belongs to the next cell, whose value 20 gives 20,
    // 235, 7.
    EXPECT_EQ(d.at(L + 4, B - 1), zRgb(20, 235, 7));
    d.writePng(std::string(CAVORIN_PICTURES_DIR) + "/viewers/image_cells.png");

    // Packed colours ignore the table; huge and non-finite values are black.
    img->flags = imageRgb;
    cVar* m = program.var("m");
    const double values[] = {double(0x123456), 1e300, NAN};
    // The cells are changed in place. The viewer is not frozen and refers to the program's own
    // matrix, so no new binding is needed.
    for (uint32_t k = 0; k < 3; ++k) const_cast<cData*>(m->data->elementValue(0))->setRealAt(k, &values[k]);
    ImageDisplay e(64, 64);
    img->paintCells(e);
    // The highest of the three bytes is red, the middle one green and the lowest blue.
    EXPECT_EQ(e.at(L, B - 1), zRgb(0x12, 0x34, 0x56));
    EXPECT_EQ(e.at(L + 4, B - 1), zRgb(0, 0, 0));
    EXPECT_EQ(e.at(L + 8, B - 1), zRgb(0, 0, 0));
}

TEST_F(ImageCellsTest, AnUnboundImageSaysSo) {
    cImage img(&doc, 1);
    // The name is set but never bound, so there are no cells to paint.
    img.trace.setName(imageData, "nothere");
    ImageDisplay d(400, 400);
    img.paintCells(d);
    bool inked = false;
    // Looks for a pixel that is not white in a strip near the left edge of the cells; the wording
    // of the message is not checked.
    for (int32_t x = img.cellRect.left + 4; x < img.cellRect.left + 60; ++x)
        for (int32_t y = 0; y < 400; ++y) inked = inked || d.at(x, y) != zRgb(255, 255, 255);
    EXPECT_TRUE(inked);
}

}  // namespace

namespace {

TEST_F(ImageCellsTest, ReductionTakesWholeBlocksAcrossAndPartBlocksDown) {
    auto img = imageOf(10, 10);
    setFixed(img->colorScale, "0", "256");
    // Three cells by three become one pixel. Ten cells make three whole blocks with one cell left
    // over.
    img->zoom = -3;
    img->updateZoomFactor();
    // Room for a fourth block both ways, so a missing fourth column comes from the painting and
    // not from a window that is too small.
    img->windowWidth = img->windowHeight = 4;
    img->updateScales(1);
    ImageDisplay d(64, 64);
    // Red cannot be mistaken for a grey, so any pixel that differs was painted.
    d.clearTo(zRgb(255, 0, 0));
    img->paintCells(d);
    // The bounds start outside the display on the wrong sides, so the first painted pixel sets all
    // four.
    int32_t painted = 0, minX = 64, maxX = -1, minY = 64, maxY = -1;
    for (int32_t y = 0; y < 64; ++y)
        for (int32_t x = 0; x < 64; ++x)
            if (d.at(x, y) != zRgb(255, 0, 0)) {
                ++painted;
                minX = std::min(minX, x), maxX = std::max(maxX, x), minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    // Three whole blocks across by four lines up, the part block included.
    EXPECT_EQ(painted, 12);
    EXPECT_EQ(maxX - minX + 1, 3);
    EXPECT_EQ(maxY - minY + 1, 4);
    // The lowest block holds rows 0..2, columns 0..2: mean 11.
    EXPECT_EQ(grey(d.at(minX, maxY)), 11);
    // The top line takes the last row alone, still divided by 9: (90 + 91 + 92) / 9.
    EXPECT_EQ(grey(d.at(minX, minY)), 30);
}

TEST_F(ImageCellsTest, PrinterMagnificationMixesEdgeUnits) {
    auto img = smallImage();
    doc.vScale = doc.hScale = 2.5 * doc.layoutScale;
    // Each cell is 2.5 printer units wide, so cell edges fall in the middle of a unit.
    img->zoomFactor = 2.5;
    // The display kind matters here: the mixing of edge units is checked for a printer.
    ImageDisplay printer(64, 64, zDisplay::kindPrinter);
    img->paintCells(printer);
    const int32_t L = img->cellRect.left, B = img->cellRect.bottom;
    // Along the bottom row 10, 20, 30: runs of 2 units, a mixed unit, then 2 units again;
    // the last unit holds half a cell and nothing beyond the data.
    const uint8_t expected[] = {10, 10, 15, 20, 20, 30, 30, 15};
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(grey(printer.at(L + i, B - 1)), expected[i]) << i;
}

TEST_F(ImageCellsTest, DrawnOnScreenThroughTheCachedBitmapAndOnAPrinter) {
    auto img = imageOf(64, 64);
    // The 4096 values share 256 greys, 16 values to each.
    setFixed(img->colorScale, "0", "4096");
    // The border and shadow are set before the extent is computed, because the object's outer size
    // depends on them.
    img->frame.border = borderMedium;
    img->frame.flags |= frameShadow;
    img->updateSize();
    int32_t pw, pa, pd, sw, sd;
    img->computeExtent(pw, pa, pd, sw, sd);
    // The outer width must exceed the 256 pixels of the cells, since axes and frame need room as
    // well.
    ASSERT_GT(sw, 256);
    // Leaves 20 pixels free on each side, so drawing outside the object's box can be noticed.
    ImageDisplay page(sw + 40, img->pixelHeight(screen) + 40);
    doc.currentDisplay = &page;
    cDrawInfo info;
    info.doc = &doc;
    info.areaRight = page.width();
    info.areaBottom = page.height();
    // y is the object's bottom edge and drawing goes upwards from it, so the height is added to
    // the 20 pixel margin.
    const int32_t x = 20, y = 20 + img->pixelHeight(page);
    img->draw(x, y, sw, img->pixelHeight(page), 0, info, 0);
    page.writePng(std::string(CAVORIN_PICTURES_DIR) + "/viewers/image_screen.png");
    ASSERT_NE(img->cachedBitmap(), nullptr);
    // Cell (row 0, column 0) is at the bottom left of the cells: value 0, black.
    zRect cells = img->cellRect.offset(x, y - img->pixelHeight(page));
    EXPECT_EQ(page.at(cells.left + 1, cells.bottom - 2), zRgb(0, 0, 0));
    // Row 63, column 63 at the top right: 4095 of 4096, grey 255... index floor(4095/4096*256) = 255.
    EXPECT_EQ(page.at(cells.right - 2, cells.top + 1), zRgb(255, 255, 255) & zRgb(255, 255, 255));
    // Row 1, column 2: value 66, grey floor(66/16) = 4.
    EXPECT_EQ(grey(page.at(cells.left + 2 * 4 + 1, cells.bottom - 4 - 2)), 4);
    // The border and the axis lines lie inside the object's box.
    EXPECT_EQ(page.at(x, y - 1 - img->shadowWidth), zRgb(0, 0, 0));
    EXPECT_EQ(page.at(x - 1, y - 1), zRgb(255, 255, 255));

    // A printer drawing leaves the screen layout as it was.
    const zRect before = img->plotRect_;
    ImageDisplay printer(2000, 2000, zDisplay::kindPrinter);
    doc.currentDisplay = &printer;
    // The printer has twice the layout scale, and the position and size passed to draw are doubled
    // to match.
    doc.vScale = doc.hScale = 2 * doc.layoutScale;
    img->draw(10, 10 + 2 * img->pixelHeight(page), 2 * sw, 2 * img->pixelHeight(page), 0, info, 0);
    EXPECT_EQ(img->plotRect_.left, before.left);
    EXPECT_EQ(img->plotRect_.bottom, before.bottom);
    // The stored window remains in screen pixels, whatever display was drawn on last.
    EXPECT_EQ(img->windowWidth, 256);
    printer.writePng(std::string(CAVORIN_PICTURES_DIR) + "/viewers/image_printer.png");
}

}  // namespace

namespace {

TEST_F(ImageCellsTest, RtfPicturePlaysBackTheSameCells) {
    auto img = imageOf(10, 10);
    setFixed(img->colorScale, "0", "100");
    // Eight pixels per cell, and 10 x 8 = 80 fills the window exactly.
    img->zoom = 8;
    img->updateZoomFactor();
    img->windowWidth = img->windowHeight = 80;
    img->updateScales(1);
    int32_t pw, pa, pd, sw, sd;
    // The outer size in screen pixels is also used for the playback, so that played and direct
    // pixels can be compared one to one.
    img->computeExtent(pw, pa, pd, sw, sd);
    const int32_t sh = img->pixelHeight(screen);
    const zRect before = img->plotRect_;

    cTape out;
    ASSERT_EQ(img->writeRtf(out), 1);
    const std::string rtf = tapeText(out);
    // A return of 1 alone is not enough, so the text is also searched for the message that would
    // stand in place of a picture.
    ASSERT_EQ(rtf.find("CANNOT DRAW IMAGE"), std::string::npos);
    // Exporting must put the document's display back, or later measuring would use the wrong one.
    EXPECT_EQ(doc.currentDisplay, &screen);
    EXPECT_EQ(img->plotRect_.left, before.left);  // the screen layout is back
    EXPECT_EQ(img->plotRect_.bottom, before.bottom);

    ASSERT_NE(rtf.find('\n'), std::string::npos);
    const std::vector<uint8_t> bytes = rtfPictureBytes(rtf);
    zMetafile picture;
    ASSERT_TRUE(picture.fromBits(bytes.data(), bytes.size()));
    ImageDisplay played(sw, sh);
    ASSERT_TRUE(playMetafile(picture, played, zRect{0, 0, sw, sh}));
    played.writePng(std::string(CAVORIN_PICTURES_DIR) + "/viewers/image_rtf_played.png");

    ImageDisplay direct(sw, sh);
    // The same cells painted without the metafile serve as the reference, so no colour needs to be
    // worked out here.
    img->paintCells(direct);
    for (int32_t r = 0; r < 10; r += 3)
        for (int32_t c = 0; c < 10; c += 3) {
            // The middle of each 8 x 8 cell is compared, away from edges where scaling in the
            // playback could shift a pixel.
            const int32_t x = img->cellRect.left + 8 * c + 4, y = img->cellRect.bottom - 8 * r - 4;
            EXPECT_EQ(played.at(x, y), direct.at(x, y)) << r << "," << c;
        }
}

}  // namespace

namespace {

TEST(ImageTicks, FirstTicksOffsetsAndNumberTexts) {
    // The first whole multiple of the step within the range: 1 for 0.5 to 3.
    EXPECT_EQ(cImage::firstTick(0.5L, 3.0L, 1.0L), 1.0L);
    // The range holds just one multiple, 1.0, and its start is returned instead.
    EXPECT_EQ(cImage::firstTick(0.5L, 1.2L, 1.0L), 0.5L);
    // -3 is not a multiple of 2, so the first tick is the next one up, -2.
    EXPECT_EQ(cImage::firstTick(-3.0L, 10.0L, 2.0L), -2.0L);
    int32_t count = 0;
    // Four parts need three inner ticks. The full distance is 2 x 20.5 = 41 units, so the
    // unrounded places are 10.25, 20.5 and 30.75.
    int32_t* offsets = subTickOffsets(2.0L, 20.5L, 4, count);
    ASSERT_EQ(count, 3);
    // trunc(k x 2 x 20.5 / 4 + 0.5)
    EXPECT_EQ(offsets[0], 10);
    EXPECT_EQ(offsets[1], 21);
    EXPECT_EQ(offsets[2], 31);
    // The array belongs to the caller and is released with free, not delete.
    std::free(offsets);
    // A step that is not divided has no inner ticks: the result is null, the count 0, and nothing
    // is left to release.
    EXPECT_EQ(subTickOffsets(2.0L, 20.0L, 1, count), nullptr);
    EXPECT_EQ(count, 0);

    cGraphLabel auto2;  // Auto, precision 2, factor 1
    struct textCase {
        uint8_t format;
        long double value, step;
        bool tick;
        const char* text;
    };
    // Format 0 drops trailing zeros, format 1 keeps two decimals and format 2 uses an exponent. A
    // tick value tiny against its step, such as 1e-17 with step 0.1, is shown as zero. In format 2
    // a tick's zero has no exponent, while the same zero outside a tick keeps it.
    for (const textCase& c : {textCase{0, 12345.678L, 1, true, "12345.68"}, {0, 1e-17L, 0.1L, true, "0"},
                              {0, 0.5L, 0.1L, true, "0.5"}, {1, 1e-17L, 0.1L, true, "0.00"},
                              {2, 1e-17L, 0.1L, true, "0.00"}, {2, 1500, 100, true, "1.50E+03"},
                              {2, 0, 1, false, "0.00E+00"}}) {
        SCOPED_TRACE(c.text);
        // Works on a copy, so the format of one case does not carry over to the next.
        cGraphLabel label = auto2;
        label.format = c.format;
        EXPECT_EQ(imageTickText(label, c.value, c.step, c.tick), c.text);
    }
}

TEST_F(ImageViewerTest, TicksAndGridLieWhereTheScaleSays) {
    doc.hScale = doc.vScale = doc.layoutScale = 4;
    auto img = imageOf(10, 10);
    // Every cell but the first in white: the ticks and grid show black on it.
    setFixed(img->colorScale, "0", "1");
    setFixed(img->xAxes.scale, "0", "10");
    // setFixed has already read a step of 1, so the numbers must be read again after this change.
    img->xAxes.scale.stepText = "2";
    img->xAxes.scale.readNumbers();
    img->xAxes.scale.subDivisions = 4;
    img->yAxes.second.flags = 0;  // no right axis
    img->xAxes.second.flags = 0;  // no top axis
    img->frame.border = borderNone;
    // The X range of 10 over 200 pixels gives 20 pixels per scale unit, so ticks 2 apart lie 40
    // pixels apart.
    img->windowWidth = 200;
    img->windowHeight = 100;
    img->updateScales(1);
    // The pixel positions below rest on these two numbers, so the test stops here if they differ.
    ASSERT_EQ(img->xStep, 2.0L);
    ASSERT_EQ(img->xFactor, 20.0L);
    int32_t pw, pa, pd, sw, sd;
    img->computeExtent(pw, pa, pd, sw, sd);
    ImageDisplay page(sw + 20, img->pixelHeight(screen) + 20);
    doc.currentDisplay = &page;
    cDrawInfo info;
    info.doc = &doc;
    info.areaRight = page.width();
    info.areaBottom = page.height();
    const int32_t x = 10, h = img->pixelHeight(page), y = 10 + h;
    auto draw = [&] {
        // Dropping the cached bitmap first makes each drawing build its picture from the current
        // grid settings.
        img->setCachedBitmap(nullptr);
        img->draw(x, y, sw, h, 0, info, 0);
    };
    draw();
    const zRect plot = img->plotRect_.offset(x, y - h);
    const int32_t axis = img->axisLineRect.bottom + (y - h);  // a 1-unit axis line
    const zColor black = zRgb(0, 0, 0), white = zRgb(255, 255, 255);
    // Major ticks (1 mm, inside) at 2, 4, .., and three minor ticks (0.5 mm) at 10, 20, 30 units.
    for (int32_t t = 2; t <= 8; t += 2) {
        SCOPED_TRACE(t);
        const int32_t tx = plot.left + 20 * t;
        // A major tick of 1 mm is 4 units long, so it covers 3 units above the axis but not 5.
        EXPECT_EQ(page.at(tx, axis - 3), black);
        EXPECT_EQ(page.at(tx, axis - 5), white);
        // A minor tick of 0.5 mm is 2 units long: dark 1 unit above the axis and gone at 3.
        EXPECT_EQ(page.at(tx + 10, axis - 1), black);
        EXPECT_EQ(page.at(tx + 10, axis - 3), white);
        // Five pixels on lies between the major tick and the first minor one, so nothing may be
        // drawn there.
        EXPECT_EQ(page.at(tx + 5, axis - 1), white);
    }
    page.writePng(std::string(CAVORIN_PICTURES_DIR) + "/viewers/image_ticks.png");

    // A 1 mm major grid is 4 units wide around each tick: x - 1 to x + 2; none on the left axis.
    img->xAxes.flags = axesMajorGrid;
    img->frame.majorGridWidth = 1.0f;
    // Colour 0 is black, which stands out against the white cells.
    img->frame.majorGridColor = 0;
    draw();
    // A row between the Y ticks.
    const int32_t mid = (plot.top + plot.bottom) / 2 + 3;
    for (int32_t dx = -1; dx <= 2; ++dx) EXPECT_EQ(page.at(plot.left + 40 + dx, mid), black) << dx;
    // The line around the tick at 2 covers 39 to 42, so 38 and 43 on either side must stay white.
    EXPECT_EQ(page.at(plot.left + 40 - 2, mid), white);
    EXPECT_EQ(page.at(plot.left + 40 + 3, mid), white);
    EXPECT_EQ(page.at(plot.left + 3, mid), white);
    // The minor grid alone: lines between the ticks, none at them.
    img->xAxes.flags = axesMinorGrid;
    img->frame.minorGridWidth = 0.25f;
    img->frame.minorGridColor = 0;
    draw();
    // 50 pixels from the left is 2.5 on the scale, the first of the three minor places after the
    // tick at 2.
    EXPECT_EQ(page.at(plot.left + 40 + 10, mid), black);
    EXPECT_EQ(page.at(plot.left + 40, mid), white);
    page.writePng(std::string(CAVORIN_PICTURES_DIR) + "/viewers/image_grid.png");
}

}  // namespace

namespace {

TEST_F(ImageViewerTest, ZoomRectangleFixesTheDraggedScalesAndUndoes) {
    doc.hScale = doc.vScale = doc.layoutScale = 4;
    auto img = imageOf(64, 64);
    img->updateScales(1);
    zRect plot;  // as the object reports it: one past the last pixel on the far edges
    img->plotRect(plot);
    cTape before, after;
    // Dragging over the whole plot changes nothing, so the call gives 0 and leaves both tapes
    // empty.
    EXPECT_EQ(img->zoomToRect(plot, before, after), 0);
    EXPECT_EQ(before.position(), 0u);
    EXPECT_EQ(after.position(), 0u);

    cTape kept;
    // The complete record before zooming, to be compared byte for byte after undo.
    img->writeTape(kept);
    // Full width, the upper half of the height: only the Y scale becomes fixed.
    ASSERT_EQ(img->zoomToRect({plot.left, plot.top, plot.right, (plot.top + plot.bottom) / 2}, before, after), 1);
    EXPECT_TRUE(img->xAxes.scale.flags & scaleAutomatic);
    EXPECT_FALSE(img->yAxes.scale.flags & scaleAutomatic);
    // The range is fixed, but the step is still chosen automatically.
    EXPECT_TRUE(img->yAxes.scale.flags & scaleAutoStep);
    // The upper half of 0 to 64 starts at 32; one less is allowed for the pixel position and the
    // rounding of the texts.
    EXPECT_GE(img->yAxes.scale.from, 31.0L);
    EXPECT_LE(img->yAxes.scale.to, 64.0L);
    for (const cString* text : {&img->yAxes.scale.fromText, &img->yAxes.scale.toText}) {
        int digits = 0;
        // Counts the digits before any exponent: the new ends must be written as short numbers,
        // with at most four digits.
        for (const char* c = text->c_str(); *c && *c != 'E' && *c != 'e'; ++c) digits += *c >= '0' && *c <= '9';
        EXPECT_LE(digits, 4) << text->c_str();
    }
    // The mask names the Y axes, the window and the zoom.
    ASSERT_GE(after.position(), 2u);
    // 0x080 stands for the Y axes and 0x00C for window and zoom; the X bit 0x040 stays clear
    // because the drag had full width.
    EXPECT_EQ(after.buffer()[0] | (after.buffer()[1] << 8), 0x08C);

    // Undo puts the old axes, window and zoom back; redo the new ones.
    cTape zoomed;
    // Taken before undo, since redo must lead back to this state.
    img->writeTape(zoomed);
    // Both records come from the single zoom call above, so loading before and then after walks
    // one step back and one forward.
    EXPECT_EQ(img->loadFromBuffer(before.buffer(), before.position(), program.get()), 1);
    cTape undone;
    img->writeTape(undone);
    // Comparing whole records also catches a change in fields that the test does not name.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(undone.buffer()), undone.position()),
              std::string(reinterpret_cast<const char*>(kept.buffer()), kept.position()));
    EXPECT_TRUE(img->yAxes.scale.flags & scaleAutomatic);
    EXPECT_EQ(img->loadFromBuffer(after.buffer(), after.position(), program.get()), 1);
    cTape redone;
    img->writeTape(redone);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(redone.buffer()), redone.position()),
              std::string(reinterpret_cast<const char*>(zoomed.buffer()), zoomed.position()));
}

}  // namespace
