// Recording on the metafile display and playing back: a replay onto an image equals drawing
// there directly, pixel for pixel, also scaled into a rectangle under the caller's viewport;
// the records carry the objects, face names and advances; an independent reader renders
// them; and damaged metafiles stop cleanly with the caller's state restored.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/core/zToolkit.h"
#include "platform/gdi/zBitmapDisplay.h"
#include "platform/test/imageDisplay.h"
#include "platform/wmf/wmfPlayer.h"
#include "platform/wmf/wmfReader.h"
#include "platform/wmf/wmfRecords.h"
#include "platform/wmf/wmfWriter.h"
#include "platform/wmf/zMetafileDisplay.h"

namespace {

std::string picture(const char* name) { return std::string(CAVORIN_PICTURES_DIR) + "/platform/" + name; }

// A picture using every kind of call the documents make: pens of several widths and styles,
// solid, hatched and hollow brushes, shapes, XOR lines, inversions, opaque and transparent
// text in two faces, a clip, saved states and a bitmap copy.
void scene(zDisplay& d) {
    // The display is given the addresses of these pens, brushes and fonts, so they have to outlive
    // the pushes and selects below.
    zPen red(zGdi::psSolid, 1, zRgb(200, 0, 0)), wide(zGdi::psSolid, 5, zRgb(0, 90, 200)),
        dotted(zGdi::psDot, 0, 0);
    zBrush yellow(zRgb(250, 220, 40)), hatch(zGdi::hsDiagCross, zRgb(0, 128, 0));
    zBrush hollow = zBrush::hollow();
    zFont times("Times New Roman", -20, 700);
    zFont arial("Arial", -14, 400, true);

    d.fillRect({0, 0, 160, 120}, zBrush(zRgb(240, 240, 255)));
    d.pushPen(&red);
    d.pushBrush(&yellow);
    d.rectangle({5, 5, 60, 40});
    d.selectBrush(&hatch);
    d.setBkColor(zRgb(255, 255, 255));
    d.ellipse({65, 5, 120, 45});
    const zPoint tri[3] = {{125, 40}, {155, 5}, {155, 40}};
    d.selectBrush(&hollow);
    d.polygon(tri, 3);
    d.selectPen(&wide);
    d.moveTo(10, 50);
    d.lineTo(80, 60);
    d.selectPen(&dotted);
    d.moveTo(10, 65);
    d.lineTo(150, 65);
    // The clip, fonts and text settings up to restoreDC hold for the two texts alone. The pushed
    // font has no popFont; it is left to the restore.
    const int32_t saved = d.saveDC();
    d.intersectClipRect({20, 70, 140, 115});
    d.pushFont(&times);
    d.setTextColor(zRgb(0, 0, 128));
    d.setBkMode(zGdi::opaque);
    d.setBkColor(zRgb(255, 255, 200));
    d.textOut(10, 72, "Cavorin \xA4\xE9", 10);
    d.selectFont(&arial);
    d.setBkMode(zGdi::transparent);
    d.textOut(30, 96, "sin(x) = 0.5", 12);
    d.restoreDC(saved);
    d.setROP2(zGdi::r2XorPen);
    d.selectPen(&red);
    d.moveTo(0, 119);
    d.lineTo(159, 80);
    d.setROP2(zGdi::r2CopyPen);
    d.invertRect({130, 90, 150, 110});
    // Overlaps the inverted square from (140, 100) to (150, 110); those pixels are inverted twice
    // and show the original again, so a lost or doubled inversion is visible.
    d.patBlt(140, 100, 15, 15, zGdi::dstInvert);
    zBitmap bits(4, 3);
    // Each of the twelve pixels gets its own value, x = 3 and y = 2 giving 0xB4C840, so a flipped
    // or shifted copy cannot match. Enlarged to 16 by 12, each becomes a 4 by 4 block.
    for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 4; ++x) bits.setPixel(x, y, uint32_t(x * 60) << 16 | uint32_t(y * 100) << 8 | 0x40);
    zBitmapDisplay source(bits);
    d.stretchBlt(120, 50, 16, 12, source, 0, 0, 4, 3, zGdi::srcCopy);
    d.popBrush();
    d.popPen();
}

zMetafile record(void (*draw)(zDisplay&), const zDisplay& reference) {
    // The reference is const and is not drawn on; the text advances written to the records are
    // those it measures.
    zMetafileDisplay m(&reference, {0, 0, 4233, 3175});
    EXPECT_EQ(m.kind(), zDisplay::kindMetafile);
    draw(m);
    zMetafile out;
    EXPECT_TRUE(m.close(out));
    return out;
}

void expectSame(const ImageDisplay& direct, const ImageDisplay& replay, const char* name) {
    // Both pictures are written before the comparison, so they are there to look at when it fails.
    direct.writePng(picture(std::string(name).append("-direct.png").c_str()));
    replay.writePng(picture(std::string(name).append("-replay.png").c_str()));
    zPoint where;
    // where is filled in at a difference, and gtest evaluates the streamed message just on
    // failure, so the at() calls get real coordinates.
    EXPECT_TRUE(direct.samePixels(replay, &where))
        << name << ": first difference at " << where.x << "," << where.y << ": " << std::hex
        << direct.at(where.x, where.y) << " direct, " << replay.at(where.x, where.y) << " replayed";
}

std::vector<wmfRecord> records(const zMetafile& m) {
    std::vector<wmfRecord> out;
    wmfRecordWalker walk(m.bits(), m.size());
    wmfRecord r;
    while (walk.next(r)) out.push_back(r);
    return out;
}

}  // namespace

class MetafilePlay : public ::testing::Test {
protected:
    // A fatal failure here keeps the test body from running, so nothing draws without the toolkit.
    void SetUp() override { ASSERT_TRUE(ensureToolkit()); }
};

TEST_F(MetafilePlay, ReplayOntoAnImageEqualsDrawingThereDirectly) {
    ImageDisplay direct(160, 120);
    scene(direct);
    const zMetafile m = record(scene, direct);
    ImageDisplay replay(160, 120);
    ASSERT_TRUE(playMetafile(m, replay));
    expectSame(direct, replay, "wmf-scene");
}

TEST_F(MetafilePlay, WindowExtentOfTheFileWorksUnderTheCallersViewport) {
    // Drawn in a 100 x 50 window, shown in a 200 x 100 rectangle at (10, 10).
    auto drawing = [](zDisplay& d) {
        // The recording sets the mode and window extent itself but no viewport; that comes from
        // the player's rectangle, or from the calls on direct further down.
        d.setMapMode(zGdi::mmAnisotropic);
        d.setWindowExt(100, 50);
        zBrush blue(zRgb(0, 0, 255));
        // Without an outline the blue fill reaches the rectangle's top left corner, where a pixel
        // is tested later.
        zPen none(zGdi::psNull, 0, 0);
        d.fillRect({0, 0, 100, 50}, zBrush(zRgb(255, 0, 0)));
        d.pushPen(&none);
        d.pushBrush(&blue);
        d.rectangle({25, 10, 75, 40});
        d.popBrush();
        d.popPen();
    };
    ImageDisplay reference(10, 10);
    const zMetafile m = record(drawing, reference);

    ImageDisplay replay(220, 120);
    const int32_t colourBefore = replay.setTextColor(zRgb(1, 2, 3));
    (void)colourBefore;
    ASSERT_TRUE(playMetafile(m, replay, {10, 10, 210, 110}));
    EXPECT_EQ(replay.mapMode(), zGdi::mmText);  // the caller's state is back
    EXPECT_EQ(replay.textColor(), zRgb(1, 2, 3));

    ImageDisplay direct(220, 120);
    direct.saveDC();
    // The mapping the player should set up for {10, 10, 210, 110}: origin 10, 10 and extent 200 by
    // 100, hence a scale of 2. Setting the mode again inside drawing() must leave this viewport
    // alone.
    direct.setMapMode(zGdi::mmAnisotropic);
    direct.setViewportOrg(10, 10);
    direct.setViewportExt(200, 100);
    drawing(direct);
    direct.restoreDC(-1);
    expectSame(direct, replay, "wmf-viewport");
    // The picture covers 10 to 209 across and 10 to 109 down, right and bottom edges excluded. The
    // blue rectangle starts at 10 + 25 * 2 = 60 and 10 + 10 * 2 = 30.
    EXPECT_EQ(replay.at(10, 10), zRgb(255, 0, 0));
    EXPECT_EQ(replay.at(209, 109), zRgb(255, 0, 0));
    EXPECT_EQ(replay.at(9, 9), 0xFFFFFFu);
    EXPECT_EQ(replay.at(210, 110), 0xFFFFFFu);
    EXPECT_EQ(replay.at(60, 30), zRgb(0, 0, 255));
}

// What draws centred in a display's extent (an equation in its RTF picture) lands inside the
// window a player maps onto the picture, not around the origin.
TEST_F(MetafilePlay, TheExtentIsTheRecordedWindowNarrowedByTheClip) {
    zMetafileDisplay d(nullptr, zRect{0, 0, 2000, 1000});
    // The frame passed to the constructor does not count as a drawing area: until a window extent
    // is recorded, the box has no width.
    const zRect before = d.clipBox();
    EXPECT_EQ(before.right - before.left, 0);
    d.setWindowExt(800, 300);
    zRect box = d.clipBox();
    EXPECT_EQ((std::vector<int32_t>{box.left, box.top, box.right, box.bottom}), (std::vector<int32_t>{0, 0, 800, 300}));
    // Moving the origin shifts the box: -100 + 800 = 700 and 50 + 300 = 350. The clip then cuts
    // it, leaving the window's top of 50 and the clip's other three edges.
    d.setWindowOrg(-100, 50);
    box = d.clipBox();
    EXPECT_EQ((std::vector<int32_t>{box.left, box.top, box.right, box.bottom}), (std::vector<int32_t>{-100, 50, 700, 350}));
    d.intersectClipRect({0, 0, 400, 200});
    box = d.clipBox();
    EXPECT_EQ((std::vector<int32_t>{box.left, box.top, box.right, box.bottom}), (std::vector<int32_t>{0, 50, 400, 200}));
}

TEST_F(MetafilePlay, RecordsCarryWindowsFaceNamesAdvancesAndThePeakObjectCount) {
    ImageDisplay reference(10, 10);
    auto drawing = [](zDisplay& d) {
        zFont times("Times New Roman", -16);
        zFont symbol("Symbol", -16);
        d.pushFont(&times);
        d.textOut(0, 0, "Wa", 2);
        d.selectFont(&symbol);
        d.textOut(0, 20, "\xE5", 1);
        d.popFont();
    };
    const zMetafile m = record(drawing, reference);
    wmfHeader h;
    ASSERT_EQ(wmfValidate(m.bits(), m.size(), &h, nullptr), wmfCheck::ok);
    EXPECT_EQ(h.sizeWords * 2, m.size());

    zFont times("Times New Roman", -16);
    reference.pushFont(&times);
    int32_t advances[2];
    ASSERT_TRUE(reference.getCharWidths('W', 'W', &advances[0]));
    ASSERT_TRUE(reference.getCharWidths('a', 'a', &advances[1]));
    reference.popFont();

    std::vector<std::string> faces;
    std::vector<int> charsets;
    std::vector<std::vector<int32_t>> dxs;
    int32_t maxWords = 0;
    for (const wmfRecord& r : records(m)) {
        // words counts the parameters alone; the header's largest record includes the three words
        // of size and function.
        maxWords = std::max<int32_t>(maxWords, int32_t(r.words) + 3);
        if (r.function == wmf::recCreateFontIndirect) {
            // The face name follows 18 bytes of fixed font fields, hence word 9; byte 13 of those
            // fields is the character set, which must be 2 for the symbol face.
            faces.emplace_back(reinterpret_cast<const char*>(r.bytesAt(9, 32)));
            charsets.push_back(r.bytesAt(0, 18)[13]);
        }
        if (r.function == wmf::recExtTextOut) {
            const int32_t n = r.i16(2);
            std::vector<int32_t> dx;
            // The advances follow y, x, count and options and the text padded to whole words. For
            // two bytes they start at word 4 + 3 / 2 = 5. A record with a rectangle would have
            // them four words later.
            for (int32_t i = 0; i < n; ++i) dx.push_back(r.i16(4 + (uint32_t(n) + 1) / 2 + uint32_t(i)));
            dxs.push_back(dx);
        }
    }
    EXPECT_EQ(faces, (std::vector<std::string>{"Times New Roman", "Symbol"}));
    EXPECT_EQ(charsets[1], 2);
    ASSERT_EQ(dxs.size(), 2u);
    EXPECT_EQ(dxs[0], (std::vector<int32_t>{advances[0], advances[1]}));
    // Pen, brush and the two fonts: the first font goes only once the second is selected.
    EXPECT_EQ(h.objects, 4);
    EXPECT_EQ(int32_t(h.maxRecordWords), maxWords);
}

TEST_F(MetafilePlay, AnIndependentReaderRendersWhatWeWrite) {
    const char* tool = "/usr/bin/wmf2svg";
    if (std::system("command -v wmf2svg >/dev/null 2>&1") != 0) GTEST_SKIP() << "wmf2svg (libwmf-bin) is not installed";
    ImageDisplay reference(160, 120);
    const zMetafile m = record(scene, reference);
    const std::string wmfPath = picture("wmf-scene.wmf"), svgPath = picture("wmf-scene.svg");
    // Removes the result of an earlier run, which could otherwise pass for the output of this one.
    std::remove(svgPath.c_str());
    {
        std::ofstream out(wmfPath, std::ios::binary);
        out.write(reinterpret_cast<const char*>(m.bits()), m.size());
    }
    const std::string command = std::string(tool) + " -o '" + svgPath + "' '" + wmfPath + "' 2>/dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(svgPath);
    std::stringstream svg;
    svg << in.rdbuf();
    const std::string text = svg.str();
    EXPECT_NE(text.find("<svg"), std::string::npos);
    // The reader sets each glyph at its advance: the characters follow one another.
    std::string glyphs;
    // Takes the character before each closing tag, which joins elements holding C, a and v into
    // Cav.
    for (size_t at = text.find("</text>"); at != std::string::npos; at = text.find("</text>", at + 1))
        glyphs += text[at - 1];
    EXPECT_NE(glyphs.find("Cavorin"), std::string::npos) << glyphs;
    EXPECT_NE(glyphs.find("sin(x)"), std::string::npos) << glyphs;
    EXPECT_NE(text.find("ellipse"), std::string::npos);
    EXPECT_NE(text.find("polygon"), std::string::npos);
}

TEST_F(MetafilePlay, DamagedRecordsStopThePlayAndTheCallersStateComesBack) {
    struct damage {
        const char* what;
        void (*write)(wmfWriter&);
    };
    const damage cases[] = {
        {"select of an index past the table",
         [](wmfWriter& w) { w.selectObject(w.createPen(0, 0, 0)); }},
        {"polygon count past the record", [](wmfWriter& w) {
             const zPoint p[2] = {{0, 0}, {5, 5}};
             w.polygon(p, 2);
         }},
        {"text count past the record", [](wmfWriter& w) { w.extTextOut(0, 0, 0, nullptr, "abc", 3, nullptr); }},
        {"more objects than the header counts", [](wmfWriter& w) {
             w.createPen(0, 0, 0);
             w.createPen(0, 0, 0);
         }},
    };
    for (const damage& c : cases) {
        wmfWriter w;
        // Colour, mode and an unmatched saveDC come before the damage, so the player has to undo
        // settings and a save level when it stops half way.
        w.setTextColor(zRgb(9, 9, 9));
        w.setMapMode(wmf::mmAnisotropic);
        w.saveDC();
        c.write(w);
        zMetafile good;
        ASSERT_TRUE(w.finish(good));
        std::vector<uint8_t> b(good.bits(), good.bits() + good.size());
        // Break the last drawing record: its first parameter word grows or the header lies.
        size_t at = 18, last = 18;
        while (at < b.size() && b[at + 4] + b[at + 5] != 0) {
            last = at;
            at += size_t(b[at] | b[at + 1] << 8) * 2;
        }
        // Byte 10 is the low byte of the header's object count. Parameters start 6 bytes into a
        // record: index 7 names a slot that was not created, and a count of 90 runs past the data.
        // The text record has y and x first, so its count is at 10.
        if (std::string(c.what).find("header") != std::string::npos) b[10] = 1;
        else if (std::string(c.what).find("select") != std::string::npos) b[last + 6] = 7;
        else b[last + (b[last + 4] == 0x32 ? 10 : 6)] = 90;
        zMetafile damaged;
        ASSERT_TRUE(damaged.fromBits(b.data(), b.size())) << c.what;  // the frame is sound

        ImageDisplay d(20, 20);
        zPen mine(zGdi::psSolid, 0, zRgb(1, 1, 1));
        d.pushPen(&mine);
        EXPECT_FALSE(playMetafile(damaged, d)) << c.what;
        EXPECT_EQ(d.pen(), &mine) << c.what;
        EXPECT_EQ(d.textColor(), 0u) << c.what;
        EXPECT_EQ(d.mapMode(), zGdi::mmText) << c.what;
        d.popPen();
    }
}
