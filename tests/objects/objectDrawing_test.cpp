// What the base draws: the selection frame and its resize marks, the cached bitmap copied
// through the paint's clip, and, end to end through the real layer, an object recorded into a
// metafile, exported as an RTF picture and played back equal to drawing it directly; a label
// with Greek letters and an exponent rendered to pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "objects/cDrawInfo.h"
#include "objects/labelRenderer.h"
#include "platform/test/imageDisplay.h"
#include "platform/wmf/wmfPlayer.h"
#include "platform/wmf/zMetafile.h"
#include "platform/wmf/zMetafileDisplay.h"
#include "platform/zBitmap.h"
#include "rendererSupport.h"
#include "testKind.h"
#include "util/cTape.h"

namespace {
std::string picture(const char* name) { return std::string(CAVORIN_PICTURES_DIR) + "/objects/" + name; }

class ObjectDrawing : public RendererTest {};

std::vector<std::string> linesOf(RecordingDisplay& d) {
    std::vector<std::string> out;
    for (const std::string& l : d.log())
        if (l.rfind("rectangle", 0) == 0 || l.rfind("moveTo", 0) == 0 || l.rfind("lineTo", 0) == 0) out.push_back(l);
    return out;
}
}  // namespace

TEST_F(ObjectDrawing, SelectionFrameMarksOnlyAboveTheThresholds) {
    struct row { int32_t width, height; uint8_t bits; size_t marks; };
    const row rows[] = {
        {100, 100, 0, 4},                 // both kinds of marks
        {100, 40, 0, 2},                  // too low for the right-edge marks
        {20, 41, 0, 2},                   // too narrow for the top and bottom marks
        {20, 40, 0, 0},
        {100, 100, objectFullWidth | objectHeightFixed, 0},  // an equation: frame only
    };
    for (const row& r : rows) {
        cTestObject o;
        o.setFullWidth(r.bits & objectFullWidth);
        o.setHeightFixed(r.bits & objectHeightFixed);
        RecordingDisplay d;
        o.drawSelectionFrame(d, 10, 10 + r.width, 5, 5 + r.height, r.width, r.height);
        EXPECT_TRUE(d.log().empty());  // not selected: nothing
        o.select();
        o.drawSelectionFrame(d, 10, 10 + r.width, 5, 5 + r.height, r.width, r.height);
        const auto lines = linesOf(d);
        ASSERT_EQ(lines.size(), 4 + 2 * r.marks) << r.width << "x" << r.height;
        EXPECT_EQ(lines[0], "rectangle 11 6 " + std::to_string(9 + r.width) + " " + std::to_string(4 + r.height));
        EXPECT_EQ(lines[2], "rectangle 10 5 " + std::to_string(10 + r.width) + " " + std::to_string(5 + r.height));
        if (r.marks == 4) {
            EXPECT_EQ(lines[4], "moveTo 107 25");
            EXPECT_EQ(lines[5], "lineTo 109 25");
            EXPECT_EQ(lines[7], "lineTo 109 85");
            EXPECT_EQ(lines[8], "moveTo 90 6");
            EXPECT_EQ(lines[9], "lineTo 90 8");
        }
    }
    // Pixels: the band in button face, the outer and inner lines black.
    ImageDisplay image(60, 60);
    cTestObject o;
    o.select();
    o.drawSelectionFrame(image, 5, 55, 5, 55, 50, 50);
    EXPECT_EQ(image.at(5, 30), 0x000000u);
    EXPECT_EQ(image.at(6, 30), 0xC0C0C0u);
    EXPECT_EQ(image.at(7, 30), 0xC0C0C0u);
    EXPECT_EQ(image.at(8, 30), 0x000000u);
    EXPECT_EQ(image.at(9, 30), 0xFFFFFFu);
}

TEST_F(ObjectDrawing, CachedBitmapIsCopiedThroughTheClip) {
    cTestObject o(&doc);
    auto* bitmap = new zBitmap(40, 30);
    for (int32_t y = 0; y < 30; ++y)
        for (int32_t x = 0; x < 40; ++x) bitmap->setPixel(x, y, uint32_t((x * 6) << 16 | (y * 8) << 8 | 0x40));
    o.setCachedBitmap(bitmap);
    ImageDisplay target(100, 80);
    doc.currentDisplay = &target;
    cDrawInfo info;
    info.doc = &doc;
    info.areaLeft = 30;
    info.areaTop = 20;
    info.areaRight = 50;
    info.areaBottom = 45;
    // The object spans x 20..60, y 10..40 (bottom 40, height 30).
    o.drawCached(nullptr, info, 20, 40, 40, 30);
    for (int32_t y = 0; y < 80; ++y)
        for (int32_t x = 0; x < 100; ++x) {
            const bool inside = x >= 30 && x < 50 && y >= 20 && y < 40;
            const uint32_t rgb = inside ? bitmap->pixel(x - 20, y - 10) : 0xFFFFFFu;
            const zColor expected = ((rgb & 0xFF) << 16) | (rgb & 0xFF00) | (rgb >> 16);
            ASSERT_EQ(target.at(x, y), expected) << x << "," << y;
        }
    // Wholly outside the clip: nothing, not even the frame of a selected object.
    o.select();
    ImageDisplay untouched(100, 80);
    doc.currentDisplay = &untouched;
    o.drawCached(nullptr, info, 60, 40, 10, 10);
    ImageDisplay white(100, 80);
    EXPECT_TRUE(untouched.samePixels(white));
    // Without a bitmap a selected object shows its frame only.
    cTestObject bare(&doc);
    bare.select();
    info.areaLeft = 0;
    info.areaTop = 0;
    info.areaRight = 100;
    info.areaBottom = 80;
    bare.drawCached(nullptr, info, 10, 50, 60, 40);
    EXPECT_EQ(untouched.at(10, 30), 0x000000u);
    EXPECT_EQ(untouched.at(11, 30), 0xC0C0C0u);
}

TEST_F(ObjectDrawing, RtfPictureOfARecordedObjectPlaysBackLikeTheObject) {
    cTestObject o(&doc);
    o.setWidth(30);
    o.setHeight(20);
    ImageDisplay direct(120, 80);
    doc.currentDisplay = &direct;
    int32_t pw = 0, pa = 0, pd = 0, sw = 0, sd = 0;
    o.computeExtent(pw, pa, pd, sw, sd);
    ASSERT_EQ(sw, 114);  // ceil(30 × 0.9999 × 96 / 25.4)
    const int32_t sh = o.pixelHeight(direct);
    cDrawInfo info;
    info.doc = &doc;
    info.areaRight = 120;
    info.areaBottom = 80;
    o.draw(2, 2 + sh, sw, sh, 0, info, 0);

    zMetafileDisplay recorder(&direct, zRect{0, 0, 3000, 2000});
    doc.currentDisplay = &recorder;
    o.draw(2, 2 + sh, sw, sh, 0, info, 0);
    zMetafilePict pict;
    ASSERT_TRUE(recorder.close(pict));
    cTape rtf;
    ASSERT_EQ(o.writeRtfPicture(rtf, pict, 1701, 1134, 100, 100), 1);
    const std::string text(reinterpret_cast<const char*>(rtf.buffer()), rtf.position());
    ASSERT_EQ(text.rfind("{\\pict\\wmetafile8\\picw3000\\pich2000\\picwgoal1701\\pichgoal1134\n", 0), 0u);
    // Decode the hex lines back into metafile bytes.
    std::vector<uint8_t> bytes;
    size_t digits = 0;
    for (size_t i = text.find('\n'); i < text.size() - 1; ++i) {
        const char c = text[i];
        if (c == '\n') {
            EXPECT_TRUE(digits % 254 == 0) << "a hex line of " << digits << " digits";
            digits = 0;
            continue;
        }
        ++digits;
        const int v = c <= '9' ? c - '0' : c - 'a' + 10;
        if (digits % 2) bytes.push_back(uint8_t(v << 4));
        else bytes.back() |= uint8_t(v);
    }
    EXPECT_EQ(text.back(), '}');
    zMetafile back;
    ASSERT_TRUE(back.fromBits(bytes.data(), bytes.size()));
    ImageDisplay replay(120, 80);
    ASSERT_TRUE(playMetafile(back, replay));
    direct.writePng(picture("rtf-picture-direct.png"));
    replay.writePng(picture("rtf-picture-replayed.png"));
    zPoint where;
    EXPECT_TRUE(replay.samePixels(direct, &where)) << "first difference at " << where.x << "," << where.y;
}

TEST_F(ObjectDrawing, GreekLabelAndExponentInkInsideTheirAdvances) {
    ImageDisplay image(360, 70);
    doc.currentDisplay = &image;
    const cGraphFontSpec spec{0, 0, 24, 0};
    image.setBkMode(1);
    drawRichLabel(doc, image, spec, 0, "\\gabg\\g0 = 1.5x10\\sp3", 8, 8);
    drawNumberLabel(doc, image, spec, 220, 8, 0, "2.5E-010");
    image.writePng(picture("greek-label.png"));

    // Each Symbol glyph alone: its ink lies within its advance (letters whose design keeps
    // inside it; gamma's tail, for one, reaches past its advance by design).
    const cGraphFontSpec symbol{0, 2, 24, 0};
    for (char c : std::string("abpwDS\xB4")) {
        ImageDisplay one(80, 70);
        doc.currentDisplay = &one;
        one.setBkMode(1);
        drawRichLabel(doc, one, symbol, 0, std::string(1, c).c_str(), 20, 10);
        const int32_t advance = measureTextRun(doc, symbol, &c, 1).width;
        int32_t left = 80, right = -1;
        for (int32_t y = 0; y < 70; ++y)
            for (int32_t x = 0; x < 80; ++x)
                if (one.at(x, y) != 0xFFFFFFu) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
        ASSERT_GE(right, left) << c << ": no ink";
        EXPECT_GE(left, 20) << c;
        EXPECT_LT(right, 20 + advance) << c;
        EXPECT_GT(right - left, advance / 2) << c;  // a glyph, not a stray mark
    }
    doc.currentDisplay = &image;
    // The exponent's ink starts above the top of the "10" it follows.
    auto inkTop = [&](int32_t x0, int32_t x1) {
        for (int32_t y = 0; y < 70; ++y)
            for (int32_t x = x0; x < x1 && x < 360; ++x)
                if (image.at(x, y) != 0xFFFFFFu) return y;
        return 70;
    };
    const int32_t mantissa = measureTextRun(doc, spec, "2.5", 3).width;
    const int32_t sign = measureTextRun(doc, cGraphFontSpec{0, 2, 24, 0}, "\xB4", 1).width;
    const int32_t ten = measureTextRun(doc, spec, "10", 2).width;
    const int32_t tenLeft = 220 + mantissa + sign;
    EXPECT_LT(inkTop(tenLeft + ten, 360), inkTop(tenLeft, tenLeft + ten));
}
