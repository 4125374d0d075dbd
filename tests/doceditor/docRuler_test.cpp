// The ruler band of a document pane driven through the mouse: margin, indent and tab drags,
// snapping, the scale's labels, the command a finished drag queues, and the band's pixels after
// every drag against a fresh paint.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "docTestPane.h"
#include "doceditor/cDocRuler.h"
#include "platform/core/zEvents.h"
#include "platform/dlg/buttonRecolor.h"
#include "platform/gdi/zResourceBitmaps.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/test/imageDisplay.h"
#include "platform/test/zTestDriver.h"
#include "platform/zBitmap.h"
#include "shell/buttonArt.h"
#include "shell/commandIds.h"
#include "util/cFileStream.h"

namespace {

struct docRuler : docPaneTest {
    void SetUp() override {
        docPaneTest::SetUp();
        registerButtonBitmaps();
        options.viewRuler = 1;
        options.units = 1;  // centimetres
    }
    // A pane 900 pixels wide at 4 pixels a millimetre: the page runs from column 20 to 860.
    std::unique_ptr<queueDocument> makeRuled(double pixelsPerMm = 4) {
        auto d = std::make_unique<queueDocument>(frame.get(), nullptr, options, nullptr);
        d->move(0, 0, 900, 200);
        d->show();
        d->doc().createEmptySections();
        d->settle();
        d->doc().info().hScale = pixelsPerMm;
        d->setFocus();
        t.driver().idle();
        cParaAttr para;
        para.leftIndent = 20;  // the markers away from the left margin
        d->ruler()->update(para, 0, d->doc().info().marginsInEffect);
        d->ruler()->invalidate(0);
        d->update();
        d->queuedCodes.clear();
        d->queue.clear();
        return d;
    }
    int32_t column(cDocument& d, double mm) { return d.ruler()->deviceX(mm); }
    zBitmap band(cDocument& d) {
        zBitmap all, out(900, cDocRuler::bandHeight);
        EXPECT_TRUE(copySurface(d, all));
        for (int32_t y = 0; y < cDocRuler::bandHeight; ++y)
            for (int32_t x = 0; x < 900; ++x) out.setPixel(x, y, all.pixel(x, y));
        return out;
    }
    int differing(const zBitmap& a, const zBitmap& b) {
        int n = 0;
        for (int32_t y = 0; y < a.height(); ++y)
            for (int32_t x = 0; x < a.width(); ++x) n += a.pixel(x, y) != b.pixel(x, y);
        return n;
    }
    // After a drag the band must look exactly as a fresh paint of the same state.
    void expectFreshBand(cDocument& d) {
        const zBitmap after = band(d);
        d.ruler()->invalidate(0);
        d.update();
        EXPECT_EQ(differing(after, band(d)), 0);
    }
    // A mouse event, then the paint the system sends once its queue is empty.
    void mouse(cDocument& d, zTestDriver::mouseKind kind, int32_t x, int32_t y) {
        t.driver().mouse(d, kind, x, y);
        d.update();
    }
    void drag(cDocument& d, int32_t x0, int32_t y0, std::initializer_list<zPoint> moves) {
        mouse(d, zTestDriver::down, x0, y0);
        zPoint last{x0, y0};
        for (zPoint p : moves) {
            mouse(d, zTestDriver::move, p.x, p.y);
            last = p;
        }
        mouse(d, zTestDriver::up, last.x, last.y);
    }
    bool queuedApply(queueDocument& d, int32_t argument) {
        for (const auto& c : d.queue)
            if (c.code == 4 && c.first == argument) return true;
        return false;
    }
};

TEST_F(docRuler, TheLeftMarginStopsTenMillimetresBeforeTheRightOne) {
    auto d = makeRuled();
    cDocRuler& r = *d->ruler();
    ASSERT_EQ(r.visible, 1);
    drag(*d, column(*d, 31.75) - 1, 4, {{500, 4}, {800, 4}});
    EXPECT_DOUBLE_EQ(r.margins[0], 210 - 31.75 - 10);  // 168.25
    EXPECT_FALSE(r.dragging());
    EXPECT_TRUE(queuedApply(*d, 0));  // change kind 2: the page margins
    EXPECT_EQ(r.changeKind, 0);
    EXPECT_EQ(zWindow::captureWindow(), nullptr);
    expectFreshBand(*d);
    std::filesystem::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/doceditor");
    zBitmap shot;
    ASSERT_TRUE(copySurface(*d, shot));
    writePngFile(shot, std::string(CAVORIN_PICTURES_DIR) + "/doceditor/ruler-margin-dragged.png");
}

TEST_F(docRuler, ADragPastTheBandsEdgeScrollsThePane) {
    auto d = makeRuled();
    d->move(0, 0, 600, 200);
    d->ruler()->setWidth(600);
    d->ruler()->invalidate(0);
    d->update();
    cDocRuler& r = *d->ruler();
    const double stepMm = d->horzUnit() / d->doc().info().hScale;
    mouse(*d, zTestDriver::down, column(*d, 31.75) - 1, 4);
    for (int i = 0; i < 6; ++i) mouse(*d, zTestDriver::move, 650, 4);
    EXPECT_GE(d->scroller().leftColumn, 2);
    // Each scroll moves the margin by one scroll step; the band follows the new origin.
    EXPECT_NEAR(r.dragX, 31.75 + d->scroller().leftColumn * stepMm, 1e-9);
    mouse(*d, zTestDriver::up, 650, 4);
    EXPECT_NEAR(r.margins[0], 31.75 + d->scroller().leftColumn * stepMm, 1e-9);
    EXPECT_TRUE(queuedApply(*d, 0));
    expectFreshBand(*d);
}

TEST_F(docRuler, EveryDrawingOfADragIsTakenAwayByTheNext) {
    auto d = makeRuled();
    const int32_t x60 = column(*d, 60);
    drag(*d, x60, 18, {});
    ASSERT_EQ(d->ruler()->attributes.tabs.count(), 1);
    // The drag's first drawing over the band, then moves away and back to the same place.
    mouse(*d, zTestDriver::down, x60, 18);
    const zBitmap first = band(*d);
    for (int32_t x : {x60 + 30, x60 + 60, x60 + 7, x60}) {
        mouse(*d, zTestDriver::move, x, 18);
        if (x != x60) {
            EXPECT_GT(differing(first, band(*d)), 0);
        }
    }
    EXPECT_EQ(differing(first, band(*d)), 0);
    mouse(*d, zTestDriver::up, x60, 18);
    expectFreshBand(*d);
}

TEST_F(docRuler, TheRulerFollowsTheCaretParagraph) {
    auto d = makeRuled();
    const int32_t p = d->doc().pages().at(0).firstPara;
    d->doc().paraSpec(p)->para.leftIndent = 12;
    d->doc().paraSpec(p)->para.tabs.setTab(1, 40, 0.1f);
    ASSERT_TRUE(d->placeCaret(p, 0));
    d->update();
    EXPECT_FLOAT_EQ(d->ruler()->attributes.leftIndent, 12);
    EXPECT_FLOAT_EQ(d->ruler()->attributes.firstIndent, 0);
    ASSERT_EQ(d->ruler()->attributes.tabs.count(), 1);
    EXPECT_EQ(d->ruler()->attributes.tabs.at(0).kind, 1);
    expectFreshBand(*d);
    std::filesystem::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/doceditor");
    EXPECT_TRUE(writePngFile(band(*d), std::string(CAVORIN_PICTURES_DIR) + "/doceditor/ruler-caret-paragraph.png"));
}

TEST_F(docRuler, PositionsSnapToMillimetresOrToTwentiethsOfAnInch) {
    auto d = makeRuled();
    cDocRuler& r = *d->ruler();
    // Column 221 stands at 50.25 mm.
    d->doc().info().inchUnits = true;
    EXPECT_NEAR(r.snapX(221), 50.8, 1e-9);
    d->doc().info().inchUnits = false;
    EXPECT_NEAR(r.snapX(221), 50, 1e-9);
}

TEST_F(docRuler, TabStopsAreAddedMovedAndDraggedOff) {
    auto d = makeRuled();
    cDocRuler& r = *d->ruler();
    const int32_t x60 = column(*d, 60);
    // A new tab dragged off the band leaves the tab stops as they were and asks nothing.
    drag(*d, x60, 18, {{x60 + 20, 60}, {x60 + 40, 80}});
    EXPECT_EQ(r.attributes.tabs.count(), 0);
    EXPECT_TRUE(d->queue.empty());
    expectFreshBand(*d);

    // A click sets a tab of the current kind where it is released.
    d->doc().info().tabKind = 2;
    drag(*d, x60, 18, {{column(*d, 70), 18}});
    ASSERT_EQ(r.attributes.tabs.count(), 1);
    EXPECT_NEAR(r.attributes.tabs.at(0).position, 70 - 31.75, 1e-4);
    EXPECT_EQ(r.attributes.tabs.at(0).kind, 2);
    EXPECT_TRUE(queuedApply(*d, 1));
    expectFreshBand(*d);

    // Dragged below the band and brought back before release, it stays.
    d->queue.clear();
    const int32_t x70 = column(*d, 70);
    drag(*d, x70, 18, {{x70, 60}, {x70 + 40, 18}});
    ASSERT_EQ(r.attributes.tabs.count(), 1);
    EXPECT_NEAR(r.attributes.tabs.at(0).position, 80 - 31.75, 1e-4);
    expectFreshBand(*d);
    // Released below the band, it goes.
    const int32_t x80 = column(*d, 80);
    drag(*d, x80, 18, {{x80, 60}});
    EXPECT_EQ(r.attributes.tabs.count(), 0);
    expectFreshBand(*d);
}

TEST_F(docRuler, IndentMarkersMoveTheFirstLineAsTheirKindSays) {
    auto d = makeRuled();
    cDocRuler& r = *d->ruler();
    const int32_t left = column(*d, 31.75 + 20);
    // The box keeps the first line's start in place; positions snap on the page's millimetres.
    drag(*d, left, 17, {{column(*d, 31.75 + 30), 17}});
    EXPECT_FLOAT_EQ(r.attributes.leftIndent, 30.25);
    EXPECT_FLOAT_EQ(r.attributes.firstIndent, -10.25);
    expectFreshBand(*d);
    // The pointer moves it along.
    drag(*d, column(*d, 31.75 + 30), 11, {{column(*d, 31.75 + 25), 11}});
    EXPECT_FLOAT_EQ(r.attributes.leftIndent, 25.25);
    EXPECT_FLOAT_EQ(r.attributes.firstIndent, -10.25);
    expectFreshBand(*d);
    // The right indent.
    drag(*d, column(*d, 210 - 31.75), 17, {{column(*d, 210 - 31.75 - 15), 17}});
    EXPECT_FLOAT_EQ(r.attributes.rightIndent, 15.25);
    EXPECT_TRUE(queuedApply(*d, 1));
    expectFreshBand(*d);
}

TEST_F(docRuler, ACrowdedScaleLabelsEveryOtherUnit) {
    auto d = makeRuled(1.5);
    zBitmap digits;
    ASSERT_TRUE(zResourceBitmaps::load(digitBitmapId, digits));
    recolorButtonBitmap(digits);
    const zBitmap shown = band(*d);
    auto labelAt = [&](double mm, int32_t digit) {
        const int32_t x = column(*d, mm) - 2;
        for (int32_t y = 0; y < 6; ++y)
            for (int32_t c = 0; c < 5; ++c)
                if (shown.pixel(x + c, 8 + y) != digits.pixel(digit * 5 + c, y)) return false;
        return true;
    };
    EXPECT_TRUE(labelAt(0, 0));
    EXPECT_TRUE(labelAt(20, 2));
    EXPECT_TRUE(labelAt(40, 4));
    EXPECT_FALSE(labelAt(10, 1));
    EXPECT_FALSE(labelAt(30, 3));
}

// Default tab stops closer than a pixel (a damaged file's interval) paint in a bounded time, as
// ticks on neighbouring columns; a normal interval paints its ticks where the stops are.
TEST_F(docRuler, ATinyDefaultTabIntervalPaintsInBoundedTime) {
    auto d = makeRuled();
    cDocRuler& r = *d->ruler();
    auto tickAt = [&](const zBitmap& b, double mm) {
        const int32_t x = column(*d, r.margins[0] + mm);
        return b.pixel(x, 18) == zRgb(0, 0, 0);
    };
    d->doc().info().defaultTabInterval = 12.7;
    r.invalidate(0);
    d->update();
    const zBitmap normal = band(*d);
    EXPECT_TRUE(tickAt(normal, 25.4));
    EXPECT_FALSE(tickAt(normal, 25.4 + 6));
    for (double interval : {3.5e-307, 1e-9, 0.01}) {
        SCOPED_TRACE(interval);
        d->doc().info().defaultTabInterval = interval;
        r.invalidate(0);
        alarm(60);  // a painter that steps by the interval would never come back
        d->update();
        alarm(0);
        EXPECT_TRUE(tickAt(band(*d), 25.4 + 6));
    }
}

// A real pane: its own idle rounds apply the finished drag, and Undo and Redo go through its menu.
struct docRulerUndo : docRuler {
    std::string path = (std::filesystem::temp_directory_path() /
                        ("cav_ruler_undo_" + std::to_string(::getpid()) + ".rep")).string();
    void TearDown() override {
        std::remove(path.c_str());
        docRuler::TearDown();
    }
    void idle(cDocument& d) {
        for (int i = 0; i < 100000 && d.idleProcessing(); ++i) t.driver().idle();
    }
    // The page settings and every section as the document file stores them.
    std::vector<uint8_t> stored(cDocument& d) {
        {
            cFileStream s(path.c_str(), 'w');
            EXPECT_NE(d.doc().saveDocumentSettings(s, 0), 0);
            EXPECT_TRUE(d.doc().writeSections(s));
            EXPECT_TRUE(s.close());
        }
        std::vector<uint8_t> out;
        if (FILE* f = std::fopen(path.c_str(), "rb")) {
            for (int c; (c = std::fgetc(f)) != EOF;) out.push_back(uint8_t(c));
            std::fclose(f);
        }
        return out;
    }
    void menu(cDocument& d, int32_t id) {
        zCommandEvt e;
        e.id = id;
        e.notification = notifyMenu;
        static_cast<zWindow&>(d).onCommand(e);
        idle(d);
    }
};

TEST_F(docRulerUndo, ARulerDragIsOneUndoStep) {
    struct dragCase {
        const char* what;
        double fromMm, toMm;
        int32_t dx, y;  // the grip's place beside the position
    };
    // The indents lie on the margins: the first-line marker covers the left margin's grip.
    const dragCase cases[] = {
        {"first-line indent", 31.75, 45, 0, 4},
        {"right margin", 210 - 31.75, 150, 1, 4},
        {"right indent", 210 - 31.75, 160, 0, 17},
        {"new tab", 70, 70, 0, 18},
    };
    for (const dragCase& c : cases) {
        SCOPED_TRACE(c.what);
        auto d = std::make_unique<cDocument>(frame.get(), nullptr, options, nullptr);
        d->move(0, 0, 900, 200);
        d->show();
        d->setFocus();
        d->doc().createEmptySections();
        idle(*d);
        ASSERT_TRUE(d->placeCaret(d->doc().pages().at(0).firstPara, 0));
        d->update();
        idle(*d);
        ASSERT_EQ(d->canUndo(), 0);
        const std::vector<uint8_t> before = stored(*d);
        const double margins[2] = {d->doc().info().margins[0], d->doc().info().margins[2]};
        drag(*d, column(*d, c.fromMm) + c.dx, c.y,
             {{column(*d, (c.fromMm + c.toMm) / 2), c.y}, {column(*d, c.toMm), c.y}});
        idle(*d);
        const std::vector<uint8_t> after = stored(*d);
        EXPECT_NE(after, before);
        EXPECT_EQ(d->doc().info().margins[2] != margins[1], c.dx != 0);
        EXPECT_EQ(d->doc().info().margins[0], margins[0]);
        EXPECT_NE(d->canUndo(), 0);
        menu(*d, cmdUndo);
        EXPECT_EQ(stored(*d), before);
        // Nothing older is left: the whole drag was one step.
        EXPECT_EQ(d->canUndo(), 0);
        expectFreshBand(*d);
        menu(*d, cmdRedo);
        EXPECT_EQ(stored(*d), after);
        EXPECT_EQ(d->canRedo(), 0);
        expectFreshBand(*d);
    }
}

}  // namespace
