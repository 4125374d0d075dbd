// The clipboard object over both stores: private formats keep their bytes, text crosses as
// UTF-8 with LF and comes back as Windows-1252 with CR LF, metafile pictures and bitmaps
// round-trip, and contents put there by someone else are told apart from our own.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <cstring>
#include <string>

#include "platform/clip/zClipboard.h"
#include "platform/core/zToolkit.h"
#include "platform/heap.h"
#include "platform/wmf/wmfRecords.h"
#include "platform/wmf/wmfWriter.h"

namespace {


std::string take(char* text) {
    if (!text) return "<none>";
    std::string s(text);
    globalFree(text);
    return s;
}

// The string is built from the returned length, not up to a NUL, so binary records compare in
// full. The block is freed here, as in take.
std::string takeData(zClipboard& clip, uint32_t format) {
    uint32_t n = 0;
    uint8_t* block = clip.getData(format, &n);
    if (!block) return "<none>";
    std::string s(reinterpret_cast<char*>(block), n);
    globalFree(block);
    return s;
}

// Someone else's contents: plain text only.
void putForeignText(zClipboard& clip, bool system, const std::string& utf8) {
    if (system) {
        // Writing straight to Qt's clipboard bypasses the zClipboard under test, so the change
        // looks like another program's.
        QApplication::clipboard()->setText(QString::fromUtf8(utf8.c_str()));
    } else {
        zClipContents c;
        c.items.emplace_back("text/plain;charset=utf-8", utf8);
        // The cast holds only for a clipboard built without a store of its own, which is what the
        // fixture makes when its parameter is false; system must therefore match GetParam().
        static_cast<zMemoryClipboardStore&>(clip.store()).setForeign(c);
    }
}

// Runs each TEST_P body twice: over the system clipboard when the parameter is true, over the
// in-process store when it is false.
class ClipboardStores : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam()) {
            // QClipboard needs a running QApplication, so the toolkit comes up before the store is
            // made. A failed ASSERT in SetUp skips the test body, so clip is not used while null.
            ASSERT_TRUE(ensureToolkit());
            auto store = makeSystemClipboardStore();
            ASSERT_TRUE(store);
            clip = std::make_unique<zClipboard>(std::move(store));
        } else {
            clip = std::make_unique<zClipboard>();
        }
    }
    std::unique_ptr<zClipboard> clip;
};

}  // namespace

// Names are matched without regard to case, so both spellings share one number. The MIME type is
// the lower-cased name behind a fixed prefix, with the space and the slash turned into hyphens:
// "My Format/2" ends in my-format-2. An empty name yields 0, and the built-in text format has no
// private type.
TEST(ClipboardFormats, RegisteredNamesKeepTheirNumberAndTravelAsMimeTypes) {
    const uint32_t editor = zClipboard::registerFormat("Cavorin-Editor");
    EXPECT_GE(editor, cfFirstRegistered);
    EXPECT_EQ(zClipboard::registerFormat("CAVORIN-editor"), editor);
    const uint32_t document = zClipboard::registerFormat("Cavorin-Document");
    EXPECT_NE(document, editor);
    EXPECT_EQ(zClipboard::mimeType(editor), "application/x-cavorin-editor");
    EXPECT_EQ(zClipboard::mimeType(document), "application/x-cavorin-document");
    EXPECT_EQ(zClipboard::mimeType(zClipboard::registerFormat("My Format/2")), "application/x-my-format-2");
    EXPECT_EQ(zClipboard::registerFormat(""), 0u);
    EXPECT_EQ(zClipboard::mimeType(cfText), "");
}

TEST_P(ClipboardStores, PrivateFormatsAndTextRoundTripTogether) {
    const uint32_t editor = zClipboard::registerFormat("Cavorin-Editor");
    const uint32_t equation = zClipboard::registerFormat("Cavorin-Equation");
    // The length is given because the record has NULs at offsets 1 and 3; without it the string
    // would end after one byte. The closing CR LF shows that private data gets no line-end
    // conversion.
    const std::string record("\x02\x00\x41\x00\xFF\x80\r\n", 8);
    ASSERT_TRUE(clip->empty());
    ASSERT_TRUE(clip->setData(editor, record.data(), record.size()));
    // This adds to the contents set just before; only empty() drops them. In Windows-1252, 0x80 is
    // the euro sign and 0xE9 is e acute, while 0x81 has no character and crosses as U+0081, so it
    // survives the way back.
    ASSERT_TRUE(clip->setText("first line\r\nsecond \x80 \xE9\x81\r\n\r\nend"));
    EXPECT_TRUE(clip->has(editor));
    EXPECT_FALSE(clip->has(equation));
    EXPECT_TRUE(clip->hasText());
    EXPECT_EQ(takeData(*clip, editor), record);
    EXPECT_EQ(take(clip->getText()), "first line\r\nsecond \x80 \xE9\x81\r\n\r\nend");
    // Outside, the text is UTF-8 with LF line ends.
    std::string outside;
    ASSERT_TRUE(clip->store().read("text/plain;charset=utf-8", outside));
    EXPECT_EQ(outside, "first line\nsecond \xE2\x82\xAC \xC3\xA9\xC2\x81\n\nend");
    EXPECT_TRUE(clip->ownsContents());

    // New contents drop the old ones.
    ASSERT_TRUE(clip->empty());
    EXPECT_FALSE(clip->has(editor));
    EXPECT_FALSE(clip->hasText());
    EXPECT_EQ(clip->getText(), nullptr);
    EXPECT_EQ(takeData(*clip, editor), "<none>");
}

TEST_P(ClipboardStores, MetafilePicturesAndBitmapsRoundTrip) {
    wmfWriter w;
    w.setMapMode(wmf::mmAnisotropic);
    w.rectangle({0, 0, 10, 10});
    zMetafilePict pict;
    pict.xExt = 2540;
    pict.yExt = 1270;
    ASSERT_TRUE(w.finish(pict.metafile));
    const uint32_t pixels[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0xFFFFFF, 0x123456};
    ASSERT_TRUE(clip->empty());
    ASSERT_TRUE(clip->setMetafilePict(pict));
    ASSERT_TRUE(clip->setBitmap(3, 2, pixels));
    EXPECT_TRUE(clip->has(cfMetafilePict));
    EXPECT_TRUE(clip->has(cfBitmap));
    EXPECT_FALSE(clip->hasText());

    zMetafilePict back;
    ASSERT_TRUE(clip->getMetafilePict(back));
    // The map mode was not set on pict above, so 8, the anisotropic mode, has to arrive without
    // the caller's help.
    EXPECT_EQ(back.mapMode, 8);
    EXPECT_EQ(back.xExt, 2540);
    EXPECT_EQ(back.yExt, 1270);
    // The sizes must agree before memcmp, which reads that many bytes from both blocks.
    ASSERT_EQ(back.metafile.size(), pict.metafile.size());
    EXPECT_EQ(std::memcmp(back.metafile.bits(), pict.metafile.bits(), pict.metafile.size()), 0);

    zClipImage image;
    ASSERT_TRUE(clip->getBitmap(image));
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 2);
    EXPECT_EQ(image.pixels, std::vector<uint32_t>(pixels, pixels + 6));
}

// Extents are in hundredths of a millimetre: 2540 is one inch, or 96 pixels, and 1270 gives 48.
// The 100 by 100 window is stretched over that area, so the brush covering logical x 0 to 50 fills
// pixel columns 0 to 47.
TEST_P(ClipboardStores, AMetafileGoesWithARenderingForProgramsThatReadOnlyImages) {
    wmfWriter w;
    w.setMapMode(wmf::mmAnisotropic);
    w.setWindowExt(100, 100);
    // A metafile colour has red in its low byte, while image pixels have it in the high one:
    // 0x0000FF here is read back as 0xFF0000.
    w.selectObject(w.createBrush(wmf::bsSolid, 0x0000FF, 0));
    w.patBlt({0, 0, 50, 100}, wmf::ropPatCopy);
    zMetafilePict pict;
    pict.xExt = 2540;  // one inch: 96 pixels
    pict.yExt = 1270;
    ASSERT_TRUE(w.finish(pict.metafile));
    ASSERT_TRUE(clip->empty());
    ASSERT_TRUE(clip->setMetafilePict(pict));
    EXPECT_FALSE(clip->has(cfBitmap));  // a rendering is no bitmap offered
    zClipImage image;
    EXPECT_FALSE(clip->getBitmap(image));
    // Reading through the store gets at the rendering that has() and getBitmap() hold back.
    ASSERT_TRUE(clip->store().readImage(image));
    ASSERT_EQ(image.width, 96);
    ASSERT_EQ(image.height, 48);
    // Pixels run row by row, so row 10, column 10 is at 10 * 96 + 10.
    EXPECT_EQ(image.pixels[10 * 96 + 10], 0xFF0000u);  // left half red
    EXPECT_EQ(image.pixels[10 * 96 + 80], 0xFFFFFFu);  // right half the white ground
    // A bitmap offered beside it replaces the rendering and is one.
    const uint32_t one = 0x00FF00;
    // No empty() comes first, so the metafile stays on offer next to the new bitmap.
    ASSERT_TRUE(clip->setBitmap(1, 1, &one));
    EXPECT_TRUE(clip->has(cfBitmap));
    EXPECT_TRUE(clip->has(cfMetafilePict));
}

TEST_P(ClipboardStores, ForeignTextIsConvertedAndNotOurs) {
    ASSERT_TRUE(clip->empty());
    ASSERT_TRUE(clip->setText("ours"));
    const uint32_t before = clip->changeCount();
    EXPECT_TRUE(clip->ownsContents());
    // The text mixes a CR LF with a bare LF, and both must come back as a single CR LF. The count
    // and the ownership have to change although no method of clip made the change.
    putForeignText(*clip, GetParam(), "\xCE\xB1 = 1\r\nb\nc \xE2\x80\x9Cq\xE2\x80\x9D");
    EXPECT_GT(clip->changeCount(), before);
    EXPECT_FALSE(clip->ownsContents());
    // A character outside the code page is '?'; CR LF stays one line end; curly quotes map.
    EXPECT_EQ(take(clip->getText()), "? = 1\r\nb\r\nc \x93q\x94");
}

// The empty first argument leaves out the suite prefix; the generator names the runs after their
// store instead of numbering them.
INSTANTIATE_TEST_SUITE_P(, ClipboardStores, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "QClipboard" : "InProcess"; });
