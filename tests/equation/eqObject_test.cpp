// The equation object through its own interfaces: stored forms byte for byte, the metrics
// cache and its keys, drawing a numbered equation and an expression on image displays, on a
// printer, and the RTF picture.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "eqObjectKit.h"
#include "objects/cDrawInfo.h"
#include "objects/objectFactory.h"
#include "platform/gdi/zBrush.h"
#include "platform/wmf/zMetafileDisplay.h"
#include "platform/byteOrder.h"
#include "util/cFileStream.h"
#include "support/failedEquationService.h"
#include "support/rtfPicture.h"

namespace {
// 1440 twips to the inch divided by 25.4 mm to the inch.
constexpr double twipsPerMm = 56.69291338582678;

// An object of the kind holding the row, its extents computed for a line of lineWidth pixels.
struct objectBench : eqServiceBench {
    // The display for drawing and for measuring the number, apart from the bench's own screen
    // display, with a 16 pixel font and a white brush pushed on it.
    ImageDisplay page{800, 300};
    zFont numberFont{"Times New Roman", -16};
    zBrush white{zRgb(255, 255, 255)};

    objectBench() {
        page.pushFont(&numberFont);
        page.pushBrush(&white);
        doc.currentDisplay = &page;
    }
    // Returns an object the caller owns; the tests put it straight into a unique_ptr. The row is
    // turned into a tape and loaded as stored bytes, so the object goes through its normal
    // loading.
    cEquation* make(uint8_t kind, const std::string& row, int32_t lineWidth = 700, int baseSize = 12) {
        auto* e = new cEquation(&doc);
        e->init(kind, baseSize);
        cTape t = tapeOf(row, baseSize);
        e->loadFromBuffer(t.buffer(), t.position(), nullptr);
        // Kind 1 is given its line's width in millimetres: 700 pixels at 96 / 25.4 pixels per mm
        // is about 185.2 mm. Kind 0 has no width set here.
        if (kind) e->setWidth(lineWidth / doc.hScale);
        int32_t pw = lineWidth, pa = 0, pd = 0, sw = 0, sd = 0;
        // Fills the measured fields the tests read, so an object from make needs no further call
        // before it is drawn.
        e->computeExtent(pw, pa, pd, sw, sd);
        return e;
    }
};

// The length comes from the tape's position, so zero bytes inside binary forms are kept.
std::string text(const cTape& t) { return std::string(reinterpret_cast<const char*>(t.buffer()), t.position()); }

// Reads the number right behind the first occurrence of the word, so "\\picwgoal1200" gives 1200.
// A missing word gives -1, which cannot be mistaken for a goal size.
int rtfValue(const std::string& rtf, const std::string& word) {
    const size_t at = rtf.find(word);
    return at == std::string::npos ? -1 : std::atoi(rtf.c_str() + at + word.size());
}
}  // namespace

TEST(EqObject, KindsTypeNamesFlagsAndTheFactory) {
    ASSERT_TRUE(registerEquationKind());
    objectBench b;
    std::unique_ptr<cEquation> eq(b.make(1, "x")), ex(b.make(0, "x"));
    cString a, c;
    eq->typeName(a), ex->typeName(c);
    EXPECT_EQ(a.str(), "Equation");
    EXPECT_EQ(c.str(), "Expression");
    EXPECT_EQ(eq->typeId(), 69);
    EXPECT_EQ(ex->typeId(), 69);
    // Bits 0 to 2 are the screen's own.
    EXPECT_EQ(eq->flags() & 0xF8, objectFullWidth | objectHeightFixed);
    // The same mask as above drops bits 0 to 2; an expression has a fixed width where an equation
    // takes the full line.
    EXPECT_EQ(ex->flags() & 0xF8, objectWidthFixed | objectHeightFixed);
}

TEST(EqObject, FormsAre22And23PlusNBytesAndReadBackByteForByte) {
    ASSERT_TRUE(registerEquationKind());
    objectBench b;
    std::unique_ptr<cEquation> e(b.make(1, "x+y"));
    const uint32_t n = e->equationSize();
    ASSERT_GT(n, 0u);
    e->clearRefresh();  // screen bits are not read back
    cTape t;
    cObjectEntry entry{e.get(), 0};
    writeObjectToTape(entry, t);
    EXPECT_EQ(t.position(), 1 + 22 + n);  // the type byte, then the tape form
    // The 22 bytes are two 8-byte sizes, two single bytes and a 4-byte count, followed by the n
    // equation bytes.
    EXPECT_EQ(e->tapeSize(), 22 + n);
    cTape in = cTape::cTapeOnBuffer(static_cast<const void*>(t.buffer()), t.position());
    cObjectEntry back;
    ASSERT_TRUE(readObjectFromTape(back, in, &b.doc));
    ASSERT_NE(back.object, nullptr);
    auto* read = static_cast<cEquation*>(back.object);
    // An object just read has no measurements yet, so it must report itself stale until its extent
    // is computed.
    EXPECT_TRUE(read->isStale());
    EXPECT_EQ(read->kind(), 1);
    cTape again;
    cObjectEntry readEntry{read, 0};
    writeObjectToTape(readEntry, again);
    // Writing the object that was read and comparing whole tapes covers the header fields as well
    // as the equation bytes.
    EXPECT_EQ(text(again), text(t));

    const std::string path = std::string(CAVORIN_PICTURES_DIR) + "/../eqObjectForm.bin";
    {
        // The inner scope ends the writing stream before the same path is opened for reading.
        cFileStream f(path.c_str(), 'w');
        ASSERT_TRUE(e->writeFile(f));
        ASSERT_TRUE(f.close());
    }
    cFileStream f(path.c_str(), 'r');
    cEquation fromFile(&b.doc);
    ASSERT_TRUE(fromFile.readFile(f));
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(fromFile.equationTape().buffer()), fromFile.equationSize()),
              std::string(reinterpret_cast<const char*>(e->equationTape().buffer()), n));
    f.close();
    // The length is taken with plain stdio, so it does not rest on the stream class under test. It
    // is one more than the tape form because the file form starts with a tag byte.
    FILE* raw = std::fopen(path.c_str(), "rb");
    ASSERT_NE(raw, nullptr);
    std::fseek(raw, 0, SEEK_END);
    EXPECT_EQ(std::ftell(raw), long(23 + n));
    std::fclose(raw);
    // The object came out of the entry as a raw pointer, and this test releases it.
    delete read;
}

// A stored count below 0 or beyond the bytes that follow is refused before anything is
// allocated; n 0 is an empty equation the service still works on.
TEST(EqObject, AStoredCountTheBytesCannotHoldIsRefused) {
    objectBench b;
    struct row {
        int32_t n;
        uint32_t follow;
        bool ok;
    } rows[] = {{-1, 0, false}, {0x7FFFFFFF, 4, false}, {5, 4, false}, {0, 0, true}, {3, 3, true}};
    // The pairs stand on both sides of the limit: a count of 5 with 4 bytes behind it is refused,
    // 3 with 3 is accepted, and 0 with nothing behind it is accepted too.
    for (const row& r : rows) {
        cTape t;
        putF64(t, 10.0), putF64(t, 5.0), putU8(t, 0), putU8(t, 1), putI32(t, r.n);
        // The filler bytes are no real equation; what is examined is whether the count fits them.
        for (uint32_t i = 0; i < r.follow; ++i) t.writeByte(uint8_t(i));
        cEquation e(&b.doc);
        cTape in = cTape::cTapeOnBuffer(static_cast<const void*>(t.buffer()), t.position());
        e.readTape(in);
        EXPECT_EQ(in.good(), r.ok) << r.n;
        // A refused count must leave the object with no equation bytes at all, not with the part
        // that was there.
        EXPECT_EQ(e.equationSize(), r.ok ? uint32_t(r.n) : 0u) << r.n;
        EXPECT_TRUE(e.isStale());
    }
    cEquation empty(&b.doc);
    empty.init(1, 12);
    empty.setWidth(100);
    int32_t pw = 700, pa, pd, sw, sd;
    empty.computeExtent(pw, pa, pd, sw, sd);
    EXPECT_GT(empty.measuredScreenHeight, 0);  // an empty box is still measured
}

// The cache holds while printer, resolution, screen scale and an inherited base size stay.
TEST(EqObject, ExtentsAreMeasuredAgainOnlyWhenAKeyChanges) {
    objectBench b;
    ImageDisplay printerA(100, 100, zDisplay::kindPrinter), printerB(100, 100, zDisplay::kindPrinter);
    // Both printers share these caps and differ in the device name alone, so the first switch
    // below tests the name as a key.
    zDisplayCaps caps = printerA.caps();
    caps.deviceName = "First";
    printerA.setCaps(caps);
    caps.deviceName = "Second";
    printerB.setCaps(caps);
    b.doc.printerDisplay = &printerA;
    std::unique_ptr<cEquation> e(b.make(0, "ab"));
    // Plants -7, a width no measurement gives, then applies the change and computes the extent. If
    // -7 is still there, the cached values were used.
    auto remeasured = [&](auto&& change) {
        e->measuredScreenWidth = -7;  // a measure overwrites it
        change();
        int32_t pw = 0, pa, pd, sw, sd;
        e->computeExtent(pw, pa, pd, sw, sd);
        return e->measuredScreenWidth != -7;
    };
    // Without a change the values made by make must hold; otherwise the positive cases below would
    // prove nothing.
    EXPECT_FALSE(remeasured([] {}));
    EXPECT_TRUE(remeasured([&] { b.doc.printerDisplay = &printerB; }));
    EXPECT_TRUE(remeasured([&] {
        zDisplayCaps c = printerB.caps();
        c.dpiX = 300;
        printerB.setCaps(c);
    }));
    // The changes add up from step to step, so each call differs from the one before in a single
    // key.
    EXPECT_TRUE(remeasured([&] { b.doc.hScale *= 2; }));
    EXPECT_TRUE(remeasured([&] { b.doc.requestedSize = 20; }));
    // After all those changes the cache has settled again on the new keys.
    EXPECT_FALSE(remeasured([] {}));
    // With its own base size the equation no longer depends on the document's, so going from 20 to
    // 10 must not cause a measurement.
    e->inheritBaseSize = 0;
    EXPECT_FALSE(remeasured([&] { b.doc.requestedSize = 10; }));
}

TEST(EqObject, ADisplayEquationIsLineHeightPlus2MmAndItsNumberEndsAtTheRightEdge) {
    objectBench b;
    std::unique_ptr<cEquation> e(b.make(1, "a+b=c", 700));
    zTextMetrics tm;
    b.page.getTextMetrics(tm);
    // The formula's height plus one line of the number's font with its leading, in pixels. The
    // next check turns this into millimetres, rounds it up to the device and adds the 2 mm.
    const double s = e->measuredScreenHeight + tm.height + tm.externalLeading;
    EXPECT_DOUBLE_EQ(e->height(), b.doc.ceilToDevice(s / b.doc.vScale) + 2.0);
    ASSERT_EQ(e->screenWidth, objectPixelLength(700 / b.doc.hScale, b.doc.hScale));
    // y is the bottom of the line, as draw expects, so the object's box begins at row 20.
    const int32_t x = 40, w = e->screenWidth, h = e->screenHeight, y = 20 + h;
    cDrawInfo info;
    e->draw(x, y, w, h, 0, info, 3);
    ASSERT_TRUE(b.page.writePng(std::string(CAVORIN_PICTURES_DIR) + "/equation/numberedEquation.png"));
    zRect all, number, formula;
    ASSERT_TRUE(eqInkBounds(b.page, {x, y - h, x + w, y}, all));
    EXPECT_LE(all.right, x + w);
    EXPECT_GE(all.right, x + w - 3);
    // The number: the ink right of the formula, vertically centred with it.
    const zSize extent = b.page.getTextExtent(" (3)", 4);
    ASSERT_TRUE(eqInkBounds(b.page, {x + w - extent.width, y - h, x + w, y}, number));
    // Cutting the line where the number's extent begins keeps the two inks apart, so each can be
    // measured alone.
    ASSERT_TRUE(eqInkBounds(b.page, {x, y - h, x + w - extent.width, y}, formula));
    // The left edge of the measured box when it is centred over the full width w, with no room
    // taken off for the number.
    const int formulaLeft = x + (w - e->measuredScreenWidth) / 2;
    EXPECT_GE(formula.left, formulaLeft);
    EXPECT_LE(formula.right, formulaLeft + e->measuredScreenWidth);
    EXPECT_NEAR((number.top + number.bottom) / 2.0, (formula.top + formula.bottom) / 2.0, 4);
    // Drawing on a screen leaves a cached bitmap behind, unlike printing.
    EXPECT_NE(e->cachedBitmap(), nullptr);
}

TEST(EqObject, AFormulaTooWideForItsLineDrops2MmAndTheNumberGoesToTheBottom) {
    objectBench b;
    std::unique_ptr<cEquation> e(b.make(1, "abcdefghijklmnopqrstuvwxyz", 210));
    const int32_t x = 10, w = e->screenWidth, h = e->screenHeight, y = 10 + h;
    const zSize extent = b.page.getTextExtent(" (12)", 5);
    // Guards the premise: the centred formula must run into the number's place, or the test would
    // be looking at the ordinary layout.
    ASSERT_GE(x + (w - e->measuredScreenWidth) / 2 + e->measuredScreenWidth, x + w - extent.width);  // reaches the number
    cDrawInfo info;
    e->draw(x, y, w, h, 0, info, 12);
    ASSERT_TRUE(b.page.writePng(std::string(CAVORIN_PICTURES_DIR) + "/equation/wideEquation.png"));
    // 1.9998 mm at 96 / 25.4 pixels per mm is 7.56 pixels, rounded up to 8.
    const int drop = int(std::ceil(1.9998 * b.doc.vScale));
    zRect formula, number;
    // Leaves out the number's columns and the bottom strip as high as the number, so the number's
    // ink cannot pass for the formula's.
    ASSERT_TRUE(eqInkBounds(b.page, {x, y - h, x + w - extent.width - 2, y - extent.height}, formula));
    EXPECT_GE(formula.top, y - h + drop);
    EXPECT_LE(formula.top, y - h + drop + e->measuredScreenHeight / 2);
    ASSERT_TRUE(eqInkBounds(b.page, {x + w - extent.width, y - extent.height, x + w, y}, number));
    // The bounds are clipped to the strip, so ink reaching in from above would give exactly the
    // strip's top; a greater value shows the number lies wholly within it.
    EXPECT_GT(number.top, y - extent.height);
}

TEST(EqObject, AnExpressionSitsOnTheLinesBaseline) {
    objectBench b;
    std::unique_ptr<cEquation> e(b.make(0, "x+y"));
    int32_t pw = 0, pa, pd, sw, sd;
    e->computeExtent(pw, pa, pd, sw, sd);
    // The depth handed back is the part of the height below the baseline, which the line needs to
    // align the expression with its text.
    ASSERT_EQ(sd, e->screenHeight - e->screenBaseline);
    ASSERT_GT(e->screenBaseline, 0);
    const int32_t x = 30, y = 120, d = 5;  // line bottom 120, baseline 115
    cDrawInfo info;
    e->draw(x, y, sw, e->screenHeight, d, info, 0);
    // The same pixels as the formula drawn with its top its baseline above the line's.
    ImageDisplay direct(800, 300);
    cTape t;
    t.write(e->equationTape().buffer(), e->equationSize());
    // The reference is drawn by the service directly, with its top at 120 - 5 minus the baseline,
    // bypassing the object's draw and its bitmap.
    b.service.drawAt(t, b.doc, direct, x, y - d - e->screenBaseline);
    // Within the cached bitmap's area, which ends at the measured box (a glyph's italic
    // overhang beyond it is cut off on screen).
    const int top = y - d - e->screenBaseline;
    // Counts differing pixels in the measured box; the mask leaves the top byte of the colour out
    // of the comparison.
    int differ = 0;
    for (int py = top; py < top + e->measuredScreenHeight; ++py)
        for (int px = x; px < x + e->measuredScreenWidth; ++px)
            differ += (b.page.at(px, py) & 0xFFFFFF) != (direct.at(px, py) & 0xFFFFFF);
    EXPECT_EQ(differ, 0);
    // Searches the whole page, so ink above, below or left of the box would be found as well.
    zRect ink;
    ASSERT_TRUE(eqInkBounds(b.page, {0, 0, 800, 300}, ink));
    EXPECT_GE(ink.top, top);
    EXPECT_LE(ink.bottom, top + e->measuredScreenHeight);
    EXPECT_GE(ink.left, x);
}

TEST(EqObject, PrintingUsesPrinterMetricsWithoutBitmapOrFill) {
    objectBench b;
    ImageDisplay printer(1200, 600, zDisplay::kindPrinter);
    zDisplayCaps caps = printer.caps();
    caps.dpiX = caps.dpiY = 192;
    caps.deviceName = "Printer";
    printer.setCaps(caps);
    b.doc.printerDisplay = &printer;
    // The document's printer scales must agree with the 192 dpi in the caps, twice the screen's
    // 96.
    b.doc.printerHScale = b.doc.printerVScale = 192 / 25.4;
    std::unique_ptr<cEquation> e(b.make(0, "x"));
    // Doubling the resolution should about double the height; asking for more than one and a half
    // times leaves room for rounding. A screen height of 20 would need over 30 here.
    ASSERT_GT(e->measuredPrinterHeight, e->measuredScreenHeight * 3 / 2);  // twice the resolution
    // A grey sheet under a white brush makes a background fill visible, which would not show on
    // white paper.
    printer.clearTo(zRgb(200, 200, 200));
    printer.pushBrush(&b.white);
    // Set after make, which measured for the printer through printerDisplay while the page was
    // still the current display.
    b.doc.currentDisplay = &printer;
    cDrawInfo info;
    const int32_t y = 300;
    e->draw(100, y, e->printerWidth, e->printerHeight, 0, info, 0);
    EXPECT_EQ(e->cachedBitmap(), nullptr);
    EXPECT_EQ(printer.at(90, y - 1) & 0xFFFFFF, zRgb(200, 200, 200));
    printer.writePng(std::string(CAVORIN_PICTURES_DIR) + "/equation/printed.png");
    zRect ink;
    // With the grey given as paper, white pixels left by a fill would count as ink too.
    ASSERT_TRUE(eqInkBounds(printer, {0, 0, 1200, 600}, ink, zRgb(200, 200, 200)));
    EXPECT_GE(ink.top, y - e->printerBaseline - 2);
    EXPECT_LE(ink.bottom, y - e->printerBaseline + e->measuredPrinterHeight);
    printer.popBrush();
}

TEST(EqObject, RtfOfAnExpressionSitsItsDepthBelowTheBaseline) {
    objectBench b;
    std::unique_ptr<cEquation> e(b.make(0, "{[4,1]{x}{y}}"));
    cTape out;
    ASSERT_TRUE(e->writeRtf(out));
    const std::string rtf = text(out);
    // What the picture was drawn from: the formula measured in twips.
    zMetafileDisplay meta(&b.screen, {0, 0, 100, 100});
    b.doc.currentDisplay = &meta;
    // With both scales in twips per millimetre, measureBox answers in twips, the unit of the
    // picture's goal sizes.
    b.doc.hScale = b.doc.vScale = twipsPerMm;
    cTape t;
    t.write(e->equationTape().buffer(), e->equationSize());
    int32_t mw, mh, base;
    ASSERT_TRUE(b.service.measureBox(t, b.doc, mw, mh, base));
    // The formula must have some depth, or there would be no lowering to check.
    ASSERT_GT(mh, base);
    // The \dn control word counts half-points of 10 twips each, and adding 5 rounds to the
    // nearest: a depth of 84 twips gives 8, 85 gives 9.
    const std::string open = "{\\dn" + std::to_string((mh - base + 5) / 10) + " {\\pict";
    EXPECT_EQ(rtf.substr(0, open.size()), open) << rtf.substr(0, 80);
    // One brace closes the picture and the other the lowered group around it.
    EXPECT_EQ(rtf.substr(rtf.size() - 2), "}}");
    EXPECT_EQ(rtfValue(rtf, "\\picwgoal"), mw);
    EXPECT_EQ(rtfValue(rtf, "\\pichgoal"), mh);
    // The export leaves the document's display and scales as they were.
    EXPECT_EQ(b.doc.currentDisplay, &meta);
}

TEST(EqObject, RtfOfAnEquationCarriesItsGoalSizeAndNumberAndAFailureSaysSo) {
    objectBench b;
    std::unique_ptr<cEquation> e(b.make(1, "a=b", 600));
    cTape out;
    ASSERT_TRUE(e->writeRtfPicture(out, 2));
    const std::string rtf = text(out);
    EXPECT_EQ(rtf.rfind("{\\pict", 0), 0u);
    // An equation's goal is the object's own size, the full line width and the height with its 2
    // mm, converted from millimetres and rounded to the nearest twip.
    EXPECT_EQ(rtfValue(rtf, "\\picwgoal"), int(std::floor(e->width() * twipsPerMm + 0.5)));
    EXPECT_EQ(rtfValue(rtf, "\\pichgoal"), int(std::floor(e->height() * twipsPerMm + 0.5)));
    const std::string wmf = rtfPictureText(rtf);
    EXPECT_NE(wmf.find("Times New Roman"), std::string::npos);
    EXPECT_NE(wmf.find(" (2)"), std::string::npos);
    // The export works in scales of its own and must put the document's scales and display back.
    EXPECT_DOUBLE_EQ(b.doc.hScale, 96 / 25.4);
    EXPECT_EQ(b.doc.currentDisplay, &b.page);

    std::unique_ptr<cEqEditor> notReady = failedEquationService();
    setEquationService(notReady.get());
    cTape failed;
    // A failed drawing still counts as written: the call returns true and the message stands in
    // the output in place of the picture.
    EXPECT_TRUE(e->writeRtfPicture(failed, 2));
    EXPECT_EQ(text(failed), "CANNOT DRAW EQUATION");
    // notReady is destroyed before e and b, so the working service must be put back while it still
    // exists.
    setEquationService(&b.service);
}

// A size no page holds (1.4e66 mm, not a number, beyond ten metres) is refused as damage from
// a tape and from a file; it once reached the RTF picture as a cast out of range. Ten metres
// is kept and exports in range.
TEST(EqObject, AStoredSizeBeyondAnyPageIsRefusedAndTheLargestKeptExportsInRange) {
    objectBench b;
    std::unique_ptr<cEquation> made(b.make(1, "a=b", 600));
    const std::string path = std::string(CAVORIN_PICTURES_DIR) + "/../eqObjectDamaged.bin";
    // 10000.5 is just beyond the limit and 10000.0 exactly on it.
    for (double size : {1.4e66, -1.4e66, std::nan(""), 10000.5, 10000.0}) {
        // Comparing a NaN with anything is false, so it falls among the refused sizes.
        const bool kept = size == 10000.0;
        cTape t;
        putF64(t, size), putF64(t, size), putU8(t, 0), putU8(t, 1), putI32(t, int32_t(made->equationSize()));
        // The equation bytes are real ones with a matching count, so a refusal can come from the
        // sizes alone.
        t.write(made->equationTape().buffer(), made->equationSize());
        cTape in = cTape::cTapeOnBuffer(static_cast<const void*>(t.buffer()), t.position());
        cEquation fromTape(&b.doc);
        fromTape.readTape(in);
        EXPECT_EQ(in.good(), kept) << size;
        {
            cFileStream f(path.c_str(), 'w');
            // The file form is this tag byte followed by the same bytes as the tape form, so one
            // buffer serves both readers.
            putU8(f, objectBaseTag);
            f.write(t.buffer(), t.position());
            ASSERT_TRUE(f.close());
        }
        cFileStream f(path.c_str(), 'r');
        cEquation fromFile(&b.doc);
        EXPECT_EQ(fromFile.readFile(f) != 0, kept) << size;
        f.close();
        // Refused objects are not exported; the rest of the loop runs for ten metres alone.
        if (!kept) continue;
        cTape out;
        ASSERT_TRUE(fromFile.writeRtfPicture(out, 1));
        // 10000 mm comes to 566929 twips, well within an int.
        const int goal = int(std::floor(size * twipsPerMm + 0.5));
        EXPECT_EQ(rtfValue(text(out), "\\picwgoal"), goal);
        EXPECT_EQ(rtfValue(text(out), "\\pichgoal"), goal);
    }
    std::remove(path.c_str());
}
