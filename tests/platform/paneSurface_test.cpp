// Pane surfaces: a pane paints into pixels of its own, so a paint recorded, a paint on an image
// display and the real offscreen widget agree; a selection-only repaint equals a full one;
// drawing outside a paint, scrolling and resizing keep the pixels; the caret is an overlay.
#include <gtest/gtest.h>

#include <string>

#include "platform/gdi/zWindowDisplay.h"
#include "platform/test/imageDisplay.h"
#include "platform/test/recordingDisplay.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zCaret.h"
#include "platform/win/zFrameWindow.h"
#include "platform/win/zPane.h"
#include "platform/win/zSizer.h"

namespace {

std::string picture(const char* name) { return std::string(CAVORIN_PICTURES_DIR) + "/platform/" + name + ".png"; }

// A scene with lines, shapes, text and an inverted selection stretch [selFrom, selTo) of
// the text row.
void paintScene(zDisplay& d, int32_t selFrom, int32_t selTo) {
    zBrush sky(zRgb(200, 220, 255));
    d.fillRect({0, 0, 200, 20}, sky);
    zPen pen(zGdi::psSolid, 0, zRgb(0, 0, 128));
    zBrush fill(zRgb(255, 200, 0));
    d.pushPen(&pen);
    d.pushBrush(&fill);
    d.rectangle({10, 30, 70, 70});
    d.moveTo(80, 30);
    d.lineTo(150, 75);
    zFont font("Arial", -16);
    d.pushFont(&font);
    d.setBkColor(zRgb(255, 255, 240));  // opaque text: a repaint of part of the row is exact
    d.textOut(10, 80, "Pane \x80 text", 11);
    d.popFont();
    d.popBrush();
    d.popPen();
    if (selTo > selFrom) d.patBlt(selFrom, 80, selTo - selFrom, 19, zGdi::dstInvert);
}

struct scenePane : zPane {
    explicit scenePane(zWindow* parent) : zPane(parent, new zFillSizer) { setBackground(0xFFFFFF); }
    int32_t onPaint(zDisplay& d, const zRect& clipBox) override {
        ++paints;
        lastClip = clipBox;
        paintScene(d, selFrom, selTo);
        return 1;
    }
    int32_t paints = 0;
    zRect lastClip;
    int32_t selFrom = 0, selTo = 0;
};

class PaneSurface : public ::testing::Test {
protected:
    PaneSurface() : frame("Surfaces"), pane(&frame) {
        frame.move(50, 50, 220, 130);
        frame.show();
        pane.show();
        settle();
    }
    void settle() {
        for (int i = 0; i < 5; ++i) app.app().processEvents();
        pane.update();
    }
    zBitmap surface() {
        zBitmap b;
        EXPECT_TRUE(copySurface(pane, b));
        return b;
    }
    static bool same(const zBitmap& a, const zBitmap& b, zPoint* at = nullptr) {
        if (a.width() != b.width() || a.height() != b.height()) return false;
        for (int32_t y = 0; y < a.height(); ++y)
            for (int32_t x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y)) {
                    if (at) *at = {x, y};
                    return false;
                }
        return true;
    }
    zTestApp app;
    zFrameWindow frame;
    scenePane pane;
};

TEST_F(PaneSurface, RecordedPaintGivesTheExpectedCalls) {
    RecordingDisplay rec;
    rec.recordPaint(pane);
    const std::string expected =
        "fillRect 0 0 200 20\n"
        "pushPen pen 0 0 #000080\n"
        "pushBrush brush solid #FFC800\n"
        "rectangle 10 30 70 70\n"
        "moveTo 80 30\n"
        "lineTo 150 75\n"
        "pushFont font \"Arial\" -16 400\n"
        "setBkColor #FFFFF0\n"
        "textOut 10 80 \"Pane \\x80 text\"\n"
        "popFont\n"
        "popBrush\n"
        "popPen\n";
    EXPECT_EQ(rec.text(), expected);
    // The recording display measures without a surface.
    zFont font("Arial", -16);
    rec.pushFont(&font);
    EXPECT_GT(rec.getTextExtent("Pane", 4).width, 20);
    rec.keepOnly("textOut");
    rec.clear();
    rec.recordPaint(pane);
    EXPECT_EQ(rec.log().size(), 1u);
    rec.popFont();
}

TEST_F(PaneSurface, ImageDisplayAndOffscreenWidgetShowTheSamePixels) {
    const zRect c = pane.clientRect();
    ASSERT_FALSE(c.isEmpty());
    ImageDisplay image(c.width(), c.height());
    paintScene(image, 0, 0);
    zBitmap shot;
    ASSERT_TRUE(grabWindow(pane, shot));
    ImageDisplay grabbed(shot.width(), shot.height());
    image.writePng(picture("pane-image"));
    zPoint at;
    EXPECT_TRUE(same(image.bitmap(), shot, &at)) << "first difference at " << at.x << "," << at.y;
    // A recording display over the image display draws the same pixels as well.
    ImageDisplay inner(c.width(), c.height());
    RecordingDisplay rec(zDisplay::kindWindow, &inner);
    rec.recordPaint(pane);
    EXPECT_TRUE(inner.samePixels(image));
}

TEST_F(PaneSurface, SelectionOnlyRepaintEqualsAFullRepaint) {
    pane.selFrom = 20;
    pane.selTo = 50;
    pane.invalidate(true);
    pane.update();
    // The selection grows to [20, 90): only the new stretch is repainted, without erasing.
    pane.selTo = 90;
    pane.invalidate({50, 80, 90, 99}, false);
    pane.update();
    EXPECT_EQ(pane.lastClip, (zRect{50, 80, 90, 99}));
    const zBitmap partial = surface();
    const zRect c = pane.clientRect();
    ImageDisplay full(c.width(), c.height());
    paintScene(full, 20, 90);
    zPoint at;
    EXPECT_TRUE(same(partial, full.bitmap(), &at)) << at.x << "," << at.y;
}

TEST_F(PaneSurface, DrawingOutsideAPaintStaysAndXorRestores) {
    const zBitmap before = surface();
    const int32_t paints = pane.paints;
    {
        zWindowDisplay d(pane);
        zPen grey(zRgb(128, 128, 128));
        d.pushPen(&grey);
        d.pushBrush(zBrush::stockHollow());
        d.setROP2(zGdi::r2XorPen);
        d.rectangle({5, 5, 120, 90});
        d.popBrush();
        d.popPen();
    }
    settle();
    EXPECT_EQ(pane.paints, paints);  // showing it needed no paint
    zBitmap shot;
    ASSERT_TRUE(grabWindow(pane, shot));
    EXPECT_EQ(shot.pixel(5, 50), 0x7F7F7Fu);  // white XOR grey
    {
        zWindowDisplay d(pane);
        zPen grey(zRgb(128, 128, 128));
        d.pushPen(&grey);
        d.pushBrush(zBrush::stockHollow());
        d.setROP2(zGdi::r2XorPen);
        d.rectangle({5, 5, 120, 90});
        d.popBrush();
        d.popPen();
    }
    EXPECT_TRUE(same(surface(), before));
}

TEST_F(PaneSurface, OnlyThePartDrawnOnOutsideAPaintGoesToTheScreen) {
    auto inside = [](const zRect& inner, const zRect& outer) {
        return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
               inner.bottom <= outer.bottom;
    };
    {
        zWindowDisplay d(pane);
        EXPECT_TRUE(d.touched().isEmpty());
    }
    {
        zWindowDisplay d(pane);
        d.patBlt(30, 40, 20, 10, zGdi::dstInvert);
        EXPECT_EQ(d.touched(), (zRect{30, 40, 50, 50}));
        zPen wide(zGdi::psSolid, 5, zRgb(0, 0, 0));
        d.pushPen(&wide);
        d.moveTo(60, 20);
        d.lineTo(90, 25);
        d.popPen();
        const zRect t = d.touched();
        EXPECT_TRUE(inside({30, 18, 92, 50}, t)) << t.left << "," << t.top << "," << t.right << "," << t.bottom;
        EXPECT_TRUE(inside(t, {26, 15, 96, 50}));
        // Drawing past the client area counts only inside it.
        d.patBlt(-50, -50, 10000, 60, zGdi::dstInvert);
        EXPECT_EQ(d.touched().top, 0);
        EXPECT_EQ(d.touched().left, 0);
        EXPECT_EQ(d.touched().right, pane.clientRect().right);
    }
    {
        zWindowDisplay d(pane);
        zFont font("Arial", -16);
        d.pushFont(&font);
        d.textOut(100, 60, "Wj", 2);
        d.popFont();
        const zRect t = d.touched();
        EXPECT_TRUE(inside({100, 60, 120, 79}, t)) << t.left << "," << t.top << "," << t.right << "," << t.bottom;
        EXPECT_TRUE(inside(t, {40, 0, 180, pane.clientRect().bottom}));
    }
}

TEST_F(PaneSurface, ScrollMovesPixelsAndRepaintsOnlyTheStrip) {
    const zBitmap before = surface();
    pane.scrollWindow(0, -10);
    EXPECT_TRUE(pane.hasInvalid());
    const zRect c = pane.clientRect();
    EXPECT_EQ(pane.invalidBox(), (zRect{0, c.bottom - 10, c.right, c.bottom}));
    const zBitmap moved = surface();
    for (int32_t y = 0; y + 10 < c.height(); ++y)
        for (int32_t x = 0; x < c.width(); ++x) ASSERT_EQ(moved.pixel(x, y), before.pixel(x, y + 10)) << x << "," << y;
    pane.update();
    EXPECT_EQ(pane.lastClip, (zRect{0, c.bottom - 10, c.right, c.bottom}));
}

// Pixels move in place in every direction, inside an area and a clip, and the window on screen
// shows the surface once the uncovered strips are painted.
TEST_F(PaneSurface, ScrollsInsideAnAreaMoveEachPixelOnceInEveryDirection) {
    struct Case { int32_t dx, dy; zRect area, clip; };
    const Case cases[] = {
        {0, 7, {10, 5, 150, 90}, {10, 5, 150, 90}},   // down: rows taken bottom first
        {0, -9, {0, 0, 300, 300}, {0, 0, 300, 300}},  // up over whole rows
        {6, 0, {20, 10, 120, 80}, {30, 10, 100, 80}}, // right, clipped: a row overlaps itself
        {-5, 4, {0, 20, 160, 95}, {0, 20, 160, 95}},  // left and down at once
    };
    for (const Case& c : cases) {
        pane.invalidate();
        pane.update();
        const zBitmap before = surface();
        pane.scrollWindow(c.dx, c.dy, &c.area, &c.clip);
        const zBitmap after = surface();
        const zRect a = c.area.intersect(pane.clientRect()), limit = a.intersect(c.clip);
        for (int32_t y = 0; y < after.height(); ++y)
            for (int32_t x = 0; x < after.width(); ++x) {
                const zPoint from{x - c.dx, y - c.dy};
                const bool moved = limit.contains({x, y}) && a.contains(from);
                const uint32_t want = moved ? before.pixel(from.x, from.y) : before.pixel(x, y);
                ASSERT_EQ(after.pixel(x, y), want) << c.dx << "," << c.dy << " at " << x << "," << y;
            }
        // The screen's own copy moved alike: once the strips are painted it shows the surface.
        settle();
        zBitmap shown;
        ASSERT_TRUE(grabWindow(pane, shown));
        EXPECT_TRUE(same(shown, surface())) << c.dx << "," << c.dy;
    }
}

TEST_F(PaneSurface, ResizeKeepsTheOverlapAndTheCaretIsAnOverlay) {
    const zBitmap before = surface();
    const int32_t paints = pane.paints;
    frame.move(50, 50, 260, 150);
    settle();
    const zBitmap after = surface();
    ASSERT_GT(after.width(), before.width());
    EXPECT_GT(pane.paints, paints);
    for (int32_t y = 0; y < before.height(); ++y)
        for (int32_t x = 0; x < before.width(); ++x) ASSERT_EQ(after.pixel(x, y), before.pixel(x, y));

    zCaret::create(&pane, 2, 16);
    zCaret::setPos(30, 40);
    zCaret::show();
    settle();
    zBitmap shot;
    ASSERT_TRUE(grabWindow(pane, shot));
    EXPECT_EQ(shot.pixel(30, 40), ~after.pixel(30, 40) & 0xFFFFFFu);
    EXPECT_EQ(shot.pixel(32, 40), after.pixel(32, 40));
    EXPECT_TRUE(same(surface(), after));  // the surface holds no caret pixels
    zCaret::destroy();
}

}  // namespace

namespace {

TEST_F(PaneSurface, ABitmapCaretInvertsWhereItsBitmapIsWhite) {
    const zBitmap before = surface();
    // A slanted stroke: white on black, 4 x 8, rising 2 rows per column.
    zBitmap slant(4, 8);
    for (int32_t x = 0; x < 4; ++x) {
        slant.setPixel(x, 7 - 2 * x, 0xFFFFFF);
        slant.setPixel(x, 6 - 2 * x, 0xFFFFFF);
    }
    zCaret::create(&pane, slant);
    EXPECT_EQ(zCaret::state().kind, caretBitmap);
    EXPECT_EQ(zCaret::state().width, 4);
    EXPECT_EQ(zCaret::state().height, 8);
    zCaret::setPos(20, 10);
    zCaret::show();
    settle();
    zBitmap shot;
    ASSERT_TRUE(grabWindow(pane, shot));
    for (int32_t y = 0; y < 8; ++y)
        for (int32_t x = 0; x < 4; ++x) {
            const uint32_t under = before.pixel(20 + x, 10 + y);
            EXPECT_EQ(shot.pixel(20 + x, 10 + y), slant.pixel(x, y) ? ~under & 0xFFFFFFu : under) << x << "," << y;
        }
    EXPECT_TRUE(same(surface(), before));
    zCaret::destroy();
    // An empty bitmap makes no caret.
    zCaret::create(&pane, zBitmap());
    EXPECT_EQ(zCaret::state().owner, nullptr);
}

}  // namespace
