// How pictures draw: through their own bitmap when it has the shown size, stretched otherwise,
// metafiles played into their rectangle, printers given the scaled bitmap, the centred
// messages in place of missing pictures, and the RTF picture with its scales.
#include <gtest/gtest.h>

#include <memory>

#include "objects/cDrawInfo.h"
#include "pictureSupport.h"
#include "platform/test/recordingDisplay.h"
#include "util/cTape.h"

using namespace picturetest;

namespace {
// Draws pictures on displays that either keep pixels or log their calls, then compares the result
// with the source. The display is chosen through doc.currentDisplay, which has to be set before
// the draw it is meant for.
class PictureDrawing : public PictureTest {
protected:
    cDrawInfo paint(int32_t right = 400, int32_t bottom = 300) {
        cDrawInfo info;
        info.doc = &doc;
        info.areaRight = right;
        info.areaBottom = bottom;
        return info;
    }
    // Swaps red and blue, since bitmap pixels and display colours hold them in opposite order:
    // 0x112233 becomes 0x332211.
    static zColor asColor(uint32_t rgb) { return ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16); }
    std::string rtfOf(cPicture& p) {
        cTape out(64);
        EXPECT_TRUE(p.writeRtf(out));
        return std::string(reinterpret_cast<const char*>(out.buffer()), out.position());
    }
    // The extents are in hundredths of a millimetre, so 5000 by 2500 is a picture of 50 by 25 mm.
    std::unique_ptr<cPicture> redMetafile(int32_t xExt, int32_t yExt) {
        const zMetafilePict in = redRecord(8, xExt, yExt);
        return std::unique_ptr<cPicture>(cPicture::cPictureFromMetafile(&doc, &in));
    }
};
}  // namespace

TEST_F(PictureDrawing, MissingPicturesShowTheirMessageCentredOnTheFilledRectangle) {
    cPicture gone(&doc);
    gone.setKind(pictureBitmap);
    gone.setFileName(cString(path("deleted.bmp")));
    cPicture embedded(&doc);
    embedded.setKind(pictureBitmap);
    cPicture metafile(&doc);
    metafile.setKind(pictureMetafile);
    const struct { cPicture* p; const char* message; } rows[] = {
        {&gone, "Bitmap file not found!"}, {&embedded, "Error in Bitmap!"}, {&metafile, "Error in Picture!"}};
    for (const auto& r : rows) {
        RecordingDisplay printer(zDisplay::kindPrinter);
        // The log keeps just these two calls, so its size and order can be checked exactly.
        printer.keepOnly("fillRect textOut");
        doc.currentDisplay = &printer;
        // The arguments are left, bottom, width and height: bottom 110 less height 100 gives top
        // 10, so the filled rectangle runs from 10, 10 to 210, 110.
        r.p->draw(10, 110, 200, 100, 0, paint(), 0);
        // Measured on the same display, so the expected position follows its font. A text 80 wide
        // would start at 10 + (200 - 80) / 2 = 70.
        const zSize extent = printer.getTextExtent(r.message, int32_t(std::strlen(r.message)));
        ASSERT_EQ(printer.log().size(), 2u) << r.message;
        EXPECT_EQ(printer.log()[0], "fillRect 10 10 210 110");
        EXPECT_EQ(printer.log()[1], "textOut " + std::to_string(10 + (200 - extent.width) / 2) + " " +
                                        std::to_string(10 + (100 - extent.height) / 2) + " \"" + r.message + "\"");
    }
    // On screen through the cached bitmap: ink only in the middle band.
    doc.currentDisplay = &screen;
    gone.draw(10, 110, 200, 100, 0, paint(), 0);
    // The limits start crossed, so a drawing without ink fails the check after the loop.
    int32_t inkLeft = 400, inkRight = -1;
    for (int32_t y = 10; y < 110; ++y)
        for (int32_t x = 10; x < 210; ++x)
            if (screen.at(x, y) != 0xFFFFFF) {
                inkLeft = std::min(inkLeft, x);
                inkRight = std::max(inkRight, x);
            }
    ASSERT_GE(inkRight, inkLeft);
    // The rectangle runs from 10 to 210, so its middle is 110; the 4 pixels allow for blank
    // margins around the letters.
    EXPECT_NEAR((inkLeft + inkRight) / 2.0, 110, 4);
    screen.writePng(picturesDir() + "/pictureFileNotFound.png");
}

TEST_F(PictureDrawing, OwnBitmapServesAsTheCacheAtItsOwnSizeAndIsStretchedOtherwise) {
    writeBmp(dir / "own.bmp", patterned(40, 30));
    cPicture p(&doc);
    p.setKind(pictureBitmap);
    p.setFileName(cString(path("own.bmp")));
    ASSERT_TRUE(p.reloadFile());
    const zBitmap& own = *p.ownBitmap();
    p.draw(20, 50, 40, 30, 0, paint(), 0);
    EXPECT_EQ(p.cachedBitmap(), p.ownBitmap());  // no copy made
    // Bottom 50 less height 30 puts the first row at 20.
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) ASSERT_EQ(screen.at(20 + x, 20 + y), asColor(own.pixel(x, y)));

    p.draw(100, 160, 80, 60, 0, paint(), 0);
    ASSERT_NE(p.cachedBitmap(), p.ownBitmap());
    EXPECT_EQ(p.cachedBitmap()->width(), 80);
    // At twice the size, source pixel (x, y) must be found at twice its offset; the pixels between
    // are not compared.
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) ASSERT_EQ(screen.at(100 + 2 * x, 100 + 2 * y), asColor(own.pixel(x, y)));
    // A paint that only refreshes draws nothing.
    ImageDisplay blank(400, 300);
    doc.currentDisplay = &blank;
    cDrawInfo refresh = paint();
    // With objectsOnly set the display must stay blank, even though the picture has a bitmap ready
    // to draw.
    refresh.objectsOnly = 1;
    p.draw(20, 50, 40, 30, 0, refresh, 0);
    EXPECT_TRUE(blank.samePixels(ImageDisplay(400, 300)));
    // Back at its own size the cache is the own bitmap again.
    doc.currentDisplay = &screen;
    p.draw(20, 50, 40, 30, 0, paint(), 0);
    EXPECT_EQ(p.cachedBitmap(), p.ownBitmap());
    screen.writePng(picturesDir() + "/pictureOwnAndStretched.png");

    // A printer gets the picture scaled first, then copied.
    ImageDisplay printer(200, 200, zDisplay::kindPrinter);
    doc.currentDisplay = &printer;
    p.draw(10, 70, 120, 60, 0, paint(), 0);
    // The picture is 40 by 30 and the area 120 by 60, so the factors differ: 3 across and 2 down.
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) ASSERT_EQ(printer.at(10 + 3 * x, 10 + 2 * y), asColor(own.pixel(x, y)));
}

TEST_F(PictureDrawing, MetafilePicturesPlayIntoTheirRectangle) {
    auto p = redMetafile(5000, 2500);
    p->draw(50, 150, 120, 60, 0, paint(), 0);
    // The rectangle covers columns 50 to 169 and rows 90 to 149. Two opposite corners must be red,
    // which has its value in the low byte, and the pixels just beyond must stay white.
    EXPECT_EQ(screen.at(50, 90), 0x0000FFu);
    EXPECT_EQ(screen.at(169, 149), 0x0000FFu);
    EXPECT_EQ(screen.at(170, 149), 0xFFFFFFu);
    EXPECT_EQ(screen.at(50, 89), 0xFFFFFFu);
    screen.writePng(picturesDir() + "/pictureMetafile.png");
}

TEST_F(PictureDrawing, RtfPicturesCarryTheirGoalSizeAndScales) {
    // A metafile of natural width 50 mm shown 100 mm wide.
    auto meta = redMetafile(5000, 2500);
    meta->setWidth(100);
    std::string rtf = rtfOf(*meta);
    // 50 mm is 2834.6 twips, rounded to 2835, and 25 mm is 1417.3, rounded to 1417. Only the width
    // differs from the natural size, so there is a horizontal scale of 200 and no vertical one.
    // Searching backwards from position 0 makes this a test of the beginning.
    EXPECT_EQ(rtf.rfind("{\\pict\\wmetafile8\\picw5000\\pich2500\\picwgoal2835\\pichgoal1417\\picscalex200\n", 0), 0u)
        << rtf.substr(0, 120);

    // A bitmap never drawn: no scales; drawn twice as large on screen: scaled 200.
    std::unique_ptr<cPicture> bitmap(cPicture::cPictureFromBitmap(&doc, new zBitmap(patterned(48, 24))));
    rtf = rtfOf(*bitmap);
    // 48 pixels come out as 12.7 mm, half an inch, and so 720 twips; the 24 rows give half of
    // that.
    EXPECT_EQ(rtf.rfind("{\\pict\\wmetafile8\\picw1270\\pich635\\picwgoal720\\pichgoal360\n", 0), 0u)
        << rtf.substr(0, 120);
    // The scales come from the size last drawn: 96 for 48 pixels and 48 for 24 are both 200
    // percent.
    bitmap->draw(0, 48, 96, 48, 0, paint(), 0);
    rtf = rtfOf(*bitmap);
    EXPECT_NE(rtf.find("\\picscalex200\\picscaley200\n"), std::string::npos) << rtf.substr(0, 120);

    cPicture empty(&doc);
    empty.setKind(pictureBitmap);
    // A picture without content still counts as written: the export succeeds and puts this text in
    // place of a picture group.
    EXPECT_EQ(rtfOf(empty), "CANNOT DRAW PICTURE");
}
