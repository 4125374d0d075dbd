// A picture's whole road as far as it runs without the document pane: a bitmap file made here
// inserted embedded through Insert Picture, measured and painted at 96 dpi with its pixels
// equal to the file's, stored and read back, and copied through the clipboard and pasted as
// a bitmap, as a metafile picture inserted from a file is pasted as a metafile.
#include <gtest/gtest.h>

#include <memory>

#include "objects/cDrawInfo.h"
#include "objects/objectFactory.h"
#include "pictureSupport.h"
#include "platform/clip/zClipboard.h"
#include "platform/messageBox.h"
#include "util/cTape.h"

using namespace picturetest;

namespace {
class PictureEndToEnd : public PictureTest {
protected:
    std::unique_ptr<cPicture> insertEmbedded(const std::string& file) {
        t.script().fileOpen().answer(file, 1);
        t.script().box().answer(idYes);
        return std::unique_ptr<cPicture>(cPicture::cPictureFromFile(nullptr, &doc));
    }
    // Measured as the line breaker does, painted as the line painter does; answers where.
    zRect paint(cPicture& p, int32_t left, int32_t top) {
        int32_t pw = 0, pa = 0, pd = 0, sw = 0, sd = 0;
        p.computeExtent(pw, pa, pd, sw, sd);
        const int32_t sh = p.pixelHeight(screen);
        cDrawInfo info;
        info.doc = &doc;
        info.areaRight = screen.width();
        info.areaBottom = screen.height();
        p.draw(left, top + sh, sw, sh, sd, info, 0);
        return zRect{left, top, left + sw, top + sh};
    }
};
}  // namespace

TEST_F(PictureEndToEnd, InsertedBitmapPaintsItsFilesPixelsAndTravelsThroughTheClipboard) {
    const zBitmap made = patterned(120, 80, 0x90);
    writeBmp(dir / "made.bmp", made);
    auto p = insertEmbedded(path("made.bmp"));
    ASSERT_EQ(p->kind(), pictureBitmap);
    ASSERT_TRUE(p->fileName().isNull());

    const zRect r = paint(*p, 30, 40);
    EXPECT_EQ(r.width(), 120);
    EXPECT_EQ(r.height(), 80);
    screen.writePng(picturesDir() + "/pictureInsertedDraft.png");
    zBitmap fromFile;
    ASSERT_TRUE(fromFile.loadFile(path("made.bmp").c_str()));
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 120; ++x) {
            const uint32_t rgb = fromFile.pixel(x, y);
            ASSERT_EQ(screen.at(30 + x, 40 + y), ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16)) << x << "," << y;
        }

    // Stored in a document's object list and read back by the factory.
    cObjectEntry entry{p.get(), 0};
    cTape tape(16);
    writeObjectToTape(entry, tape);
    cObjectEntry back;
    cTape reader = cTape::cTapeOnBuffer(tape.buffer(), tape.position());
    ASSERT_TRUE(readObjectFromTape(back, reader, &doc));
    std::unique_ptr<cObject> owned(back.object);
    auto* read = dynamic_cast<cPicture*>(back.object);
    ASSERT_NE(read, nullptr);
    EXPECT_DOUBLE_EQ(read->width(), p->width());

    // Copied as a bitmap and pasted back.
    zClipboard clip;
    ASSERT_TRUE(clip.empty());
    ASSERT_TRUE(clip.setBitmap(made.width(), made.height(), read->ownBitmap()->bits()));
    zClipImage image;
    ASSERT_TRUE(clip.getBitmap(image));
    auto* pasted = new zBitmap(image.width, image.height);
    for (int32_t y = 0; y < image.height; ++y)
        for (int32_t x = 0; x < image.width; ++x) pasted->setPixel(x, y, image.pixels[size_t(y) * image.width + x]);
    std::unique_ptr<cPicture> asBitmap(cPicture::cPictureFromBitmap(&doc, pasted));
    EXPECT_DOUBLE_EQ(asBitmap->width(), p->width());
    EXPECT_DOUBLE_EQ(asBitmap->height(), p->height());

    // A metafile picture copied as its metafile and pasted back.
    writeBytes(dir / "chart.wmf", placeable(1000, 500, 1000, redMetafileBits()));
    auto m = insertEmbedded(path("chart.wmf"));
    ASSERT_EQ(m->kind(), pictureMetafile);
    ASSERT_TRUE(clip.empty());
    ASSERT_TRUE(clip.setMetafilePict(*m->metafileRecord()));
    zMetafilePict got;
    ASSERT_TRUE(clip.getMetafilePict(got));
    std::unique_ptr<cPicture> asMetafile(cPicture::cPictureFromMetafile(&doc, &got));
    EXPECT_DOUBLE_EQ(asMetafile->width(), m->width());
    EXPECT_DOUBLE_EQ(asMetafile->height(), m->height());
    const zRect mr = paint(*asMetafile, 200, 40);
    EXPECT_EQ(screen.at(mr.left + 5, mr.top + 5), 0x0000FFu);
    screen.writePng(picturesDir() + "/pictureInsertedDraft.png");
}
