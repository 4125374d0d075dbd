// Insert Picture driven through its file dialog and message boxes, the sizes pasted bitmaps
// and metafile records get, and page fitting.
#include <gtest/gtest.h>

#include <memory>

#include "pictureSupport.h"
#include "platform/messageBox.h"
#include "platform/test/recordingDisplay.h"
#include "platform/wmf/placeableWmf.h"

using namespace picturetest;

namespace {
// Runs the insert and paste factories of cPicture and checks the kind, name and size of the
// picture that comes out. Tests of the dialog path first queue the answers for the file dialog and
// the message box, then call insert, then look at what the script recorded. Folder and kind of an
// insertion are kept in pictureInsertMemory, which outlives a single call and is reset by the
// fixture before each test. The paste tests skip the dialogs and compare converted extents, in
// hundredths of a millimetre, with worked values.
class InsertPicture : public PictureTest {
protected:
    // A cancelled or failed insertion shows as a picture of kind pictureNone, which is why the
    // tests ask for the kind and not for null.
    std::unique_ptr<cPicture> insert() { return std::unique_ptr<cPicture>(cPicture::cPictureFromFile(nullptr, &doc)); }
    std::string question(const std::string& p) {
        return "Do you want to embed the picture\n" + p +
               "\nin the document?   \n\nYes = Insert the picture itself.   \nNo  = Insert a link to the picture file.";
    }
};
}  // namespace

TEST_F(InsertPicture, CancelAndUnreadableFilesInsertNothing) {
    t.script().fileOpen().cancel();
    auto p = insert();
    EXPECT_EQ(p->kind(), pictureNone);
    ASSERT_EQ(t.script().dialogs().files().size(), 1u);
    const auto& asked = t.script().dialogs().files()[0];
    EXPECT_EQ(asked.title, "Insert Picture");
    EXPECT_EQ(asked.initialName, "*.bmp");
    EXPECT_EQ(asked.filterIndex, 1);
    EXPECT_EQ(asked.filters.size(), 3u);
    EXPECT_TRUE(t.script().boxes().empty());
    // Cancelling leaves the memory as SetUp made it, with no folder.
    EXPECT_TRUE(pictureInsertMemory().folder.isNull());

    // A file that is not there; a metafile without its placeable header.
    writeBytes(dir / "plain.wmf", redMetafileBits());
    const struct { std::string file, message; } rows[] = {{path("gone.bmp"), "Cannot open file"},
                                                          {path("plain.wmf"), "Unreconized file format"}};
    for (const auto& r : rows) {
        t.script().fileOpen().answer(r.file, 1);
        t.script().box().answer(idOk);
        auto q = insert();
        EXPECT_EQ(q->kind(), pictureNone) << r.file;
        ASSERT_FALSE(t.script().boxes().empty());
        EXPECT_EQ(t.script().boxes().back().text, r.message);
        EXPECT_EQ(t.script().boxes().back().caption, "Insert Picture");
    }
    // The folder is remembered, the kind is not.
    EXPECT_EQ(pictureInsertMemory().folder, cString(dir.string() + "/"));
    // The last file chosen was a .wmf, yet the kind is still bitmap: a file that could not be read
    // does not change what the next dialog offers.
    EXPECT_EQ(pictureInsertMemory().kind, pictureBitmap);
}

TEST_F(InsertPicture, BitmapAsksToEmbedYesEmbedsNoLinks) {
    writeBmp(dir / "Shot.BMP", patterned(96, 48));
    const std::string file = path("Shot.BMP");
    t.script().fileOpen().answer(file, 1);
    t.script().box().answer(idYes);
    auto embedded = insert();
    ASSERT_EQ(t.script().boxes().size(), 1u);
    EXPECT_EQ(t.script().boxes()[0].text, question(file));
    EXPECT_EQ(t.script().boxes()[0].caption, "Insert Picture");
    EXPECT_EQ(t.script().boxes()[0].buttons, uint32_t(mbYesNoCancel));
    EXPECT_EQ(embedded->kind(), pictureBitmap);
    // Embedding drops the file name, and a null name is what tells an embedded picture from a
    // linked one.
    EXPECT_TRUE(embedded->fileName().isNull());
    ASSERT_NE(embedded->ownBitmap(), nullptr);
    EXPECT_DOUBLE_EQ(embedded->width(), 25.4);  // 96 pixels at 96 per inch
    EXPECT_DOUBLE_EQ(embedded->height(), 12.7);
    cString name;
    embedded->typeName(name);
    EXPECT_EQ(name, "Picture");

    t.script().fileOpen().answer(file, 1);
    t.script().box().answer(idNo);
    auto linked = insert();
    EXPECT_EQ(linked->kind(), pictureBitmap);
    EXPECT_EQ(linked->fileName(), cString(file));  // case and separators as chosen
    // Emptied so that the second check cannot rest on text left by the first.
    name.clear();
    linked->typeName(name);
    EXPECT_EQ(name, cString("Picture [" + file + "]"));

    t.script().fileOpen().answer(file, 1);
    t.script().box().answer(idCancel);
    // Cancel in the question gives up the whole insertion, although a readable file was already
    // chosen.
    EXPECT_EQ(insert()->kind(), pictureNone);
}

TEST_F(InsertPicture, AfterAMetafileTheNextDialogOffersMetafiles) {
    writeBytes(dir / "chart.wmf", placeable(1000, 500, 1000, redMetafileBits()));
    t.script().fileOpen().answer(path("chart.wmf"), 2);
    t.script().box().answer(idYes);
    auto p = insert();
    ASSERT_EQ(p->kind(), pictureMetafile);
    ASSERT_NE(p->metafileRecord(), nullptr);
    EXPECT_EQ(p->metafileRecord()->mapMode, 8);
    // 1000 units at 1000 per inch are one inch, or 2540 hundredths of a millimetre; the 500 units
    // of height give half of that.
    EXPECT_EQ(p->metafileRecord()->xExt, 2540);
    EXPECT_EQ(p->metafileRecord()->yExt, 1270);
    EXPECT_DOUBLE_EQ(p->width(), 25.4);

    t.script().fileOpen().cancel();
    insert();
    const auto& asked = t.script().dialogs().files().back();
    // The successful metafile insertion switched the filter to the second one and the pattern to
    // *.wmf, now with the remembered folder in front; a first dialog shows the bare *.bmp.
    EXPECT_EQ(asked.filterIndex, 2);
    EXPECT_EQ(asked.initialName, dir.string() + "/*.wmf");
}

TEST_F(InsertPicture, PlaceableHeaderWithoutUnitsPerInchReadsAsHundredthsOfAMillimetre) {
    const auto bits = redMetafileBits();
    // Units convert as extent × 2540 / units per inch, with 0 giving the same result as 2540. The
    // last row shows that fractions are cut off: 1000 × 2540 / 1440 = 1763.9 gives 1763, and 500
    // gives 881.9 and so 881.
    const struct { uint16_t upi; int32_t x, y; } rows[] = {{0, 1000, 500}, {2540, 1000, 500}, {1440, 1763, 881}};
    for (const auto& r : rows) {
        const auto file = placeable(1000, 500, r.upi, bits);
        zMetafilePict pict;
        ASSERT_EQ(readPlaceableWmf(file.data(), file.size(), pict), placeableStatus::ok);
        EXPECT_EQ(pict.xExt, r.x) << r.upi;
        EXPECT_EQ(pict.yExt, r.y) << r.upi;
    }
}

TEST_F(InsertPicture, PastedMetafileRecordsAreConvertedToHundredthsOfAMillimetre) {
    // Negative extents in mode 8 carry only a ratio: -200 by -100 takes the default width 7500 and
    // half of it as height. With mixed signs there is no ratio and the result is the square of the
    // default width, 75 mm or, in inches, 3 inches = 7620.
    const struct { int32_t mode, x, y; bool inches; int32_t wantX, wantY; } rows[] = {
        {6, 1440, 720, false, 2540, 1270},   // twips
        {2, 254, 127, false, 2540, 1270},    // tenths of a millimetre
        {4, 100, 50, false, 2540, 1270},     // hundredths of an inch
        {1, 96, 48, false, 2540, 1270},      // pixels at 96 per inch
        {8, 0, 0, false, 7500, 7500},        // no size given
        {8, 0, 0, true, 7620, 7620},         // ... in a document measured in inches
        {8, -200, -100, false, 7500, 3750},  // a suggested ratio
        {8, -200, 100, false, 7500, 7500},
    };
    for (const auto& r : rows) {
        // Set for every row, so the one row in inches does not affect those after it.
        doc.inchUnits = r.inches;
        const zMetafilePict in = redRecord(r.mode, r.x, r.y);
        std::unique_ptr<cPicture> p(cPicture::cPictureFromMetafile(&doc, &in));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->kind(), pictureMetafile);
        // Whatever mode came in, the picture keeps its record in mode 8, and later code can rely
        // on the extents being hundredths of a millimetre.
        EXPECT_EQ(p->metafileRecord()->mapMode, 8);
        EXPECT_EQ(p->metafileRecord()->xExt, r.wantX) << r.mode << " " << r.x;
        EXPECT_EQ(p->metafileRecord()->yExt, r.wantY) << r.mode << " " << r.y;
        EXPECT_DOUBLE_EQ(p->width(), r.wantX * 0.01);
    }
    // Mode 1 counts pixels of the drawing display; one without a resolution counts as the
    // screen.
    const zMetafilePict pixels = redRecord(1, 192, 96);
    for (const int32_t dpi : {300, 0}) {
        RecordingDisplay display(zDisplay::kindMetafile);
        zDisplayCaps caps;
        caps.dpiX = caps.dpiY = dpi;
        display.setCaps(caps);
        doc.currentDisplay = &display;
        std::unique_ptr<cPicture> p(cPicture::cPictureFromMetafile(&doc, &pixels));
        // At 300 dpi 192 pixels are 192 × 2540 / 300 = 1625, cut from 1625.6. At 0 dpi the
        // screen's 96 is used, giving 5080, and nothing is divided by zero.
        EXPECT_EQ(p->metafileRecord()->xExt, dpi ? 192 * 2540 / 300 : 5080) << dpi;
    }
    // The displays in the loop no longer exist, so the document must not go on pointing to the
    // last of them.
    doc.currentDisplay = &screen;
    // Without a record: the default width and two thirds of it.
    std::unique_ptr<cPicture> none(cPicture::cPictureFromMetafile(&doc, nullptr));
    // A missing record gives 75 × 50 mm, unlike a record with zero extents, which gave a square of
    // 75 mm above.
    EXPECT_DOUBLE_EQ(none->width(), 75);
    EXPECT_DOUBLE_EQ(none->height(), 50);
}

TEST_F(InsertPicture, PastedBitmapsFitThePrintableArea) {
    // Printable area 160 × 247 mm.
    const struct { int32_t w, h; double wantW, wantH; } rows[] = {
        {96, 48, 25.4, 12.7},                      // smaller: natural size
        {1200, 300, 160, 40},                      // too wide
        {300, 1867, 247 * 300.0 / 1867, 247},      // too high
    };
    for (const auto& r : rows) {
        std::unique_ptr<cPicture> p(cPicture::cPictureFromBitmap(&doc, new zBitmap(r.w, r.h)));
        EXPECT_NEAR(p->width(), r.wantW, 1e-9) << r.w;
        EXPECT_NEAR(p->height(), r.wantH, 1e-9) << r.w;
        EXPECT_EQ(p->cachedBitmap(), p->ownBitmap());
    }
    // No printable area at all: nothing to fit to, the natural size stays.
    doc.paperWidth = 40;
    std::unique_ptr<cPicture> p(cPicture::cPictureFromBitmap(&doc, new zBitmap(1200, 300)));
    EXPECT_NEAR(p->width(), 1200 * 25.4 / 96, 1e-9);
}
