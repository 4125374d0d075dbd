// The window model: invalid region, scrolling, the paint seam, show states, coordinates,
// caret, system events, and handlers that delete their window or open a modal loop.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <filesystem>

#include "platform/core/zApp.h"
#include "platform/core/zAppPeer.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zCaret.h"
#include "platform/win/zFrameWindow.h"
#include "platform/win/zPane.h"
#include "platform/win/zWindowPeer.h"

namespace {
zRect R(int32_t l, int32_t t, int32_t r, int32_t b) { return {l, t, r, b}; }

// A stand-in for the drawing layer: records paints and fills blits with the background.
struct recordingHook : zPaintHook {
    std::vector<zRect> painted;
    int blits = 0;
    void paintInvalid(zWindow& w) override {
        painted.push_back(w.invalidBox());
        w.validate();
    }
    void blit(zWindow& w, void* painter, const zRect& r) override {
        ++blits;
        // The seam passes the painter untyped, so the hook and the Qt peer must agree that it is a
        // QPainter. The colour is taken apart because QColor wants separate red, green and blue
        // values.
        auto* p = static_cast<QPainter*>(painter);
        p->fillRect(r.left, r.top, r.width(), r.height(), QColor(zRed(w.background()), zGreen(w.background()), zBlue(w.background())));
    }
    void resized(zWindow&, zSize) override {}
    void scrolled(zWindow&, int32_t, int32_t, const zRect&, const zRect*) override {}
};
}  // namespace

TEST(invalidRegion, AddsClipsMergesAndValidates) {
    zWindow w(nullptr);
    w.move(0, 0, 100, 50);
    // Giving the window its size marks the new area invalid, so the region is emptied first and
    // the lists below hold what the test itself adds.
    w.validate();
    w.invalidate(R(10, 10, 20, 20), false);
    w.invalidate(R(12, 12, 18, 18), true);  // inside: no new rectangle, but the erase mark
    w.invalidate(R(90, 40, 200, 200), false);  // clipped to the client area
    w.invalidate(R(200, 200, 300, 300));       // outside: nothing
    EXPECT_EQ(w.invalidRects(), (std::vector<zRect>{R(10, 10, 20, 20), R(90, 40, 100, 50)}));
    EXPECT_TRUE(w.invalidErase());
    EXPECT_EQ(w.invalidBox(), R(10, 10, 100, 50));
    w.invalidate(R(0, 0, 50, 50));  // covers the first
    // The order counts in this comparison: R(0, 0, 50, 50) contains R(10, 10, 20, 20), which drops
    // out, and the new rectangle goes behind R(90, 40, 100, 50).
    EXPECT_EQ(w.invalidRects(), (std::vector<zRect>{R(90, 40, 100, 50), R(0, 0, 50, 50)}));
    w.update();  // no drawing layer: the region is just cleared
    EXPECT_FALSE(w.hasInvalid());
    EXPECT_FALSE(w.invalidErase());
}

TEST(invalidRegion, ScrollingInvalidatesTheUncoveredStripAndMovesPendingPaint) {
    zWindow w(nullptr);
    w.move(0, 0, 100, 80);
    w.validate();
    w.invalidate(R(10, 10, 20, 20), false);
    w.scrollWindow(0, -15);  // content moves up: the bottom strip is new
    // The pending rectangle moves with the content, its rows going from 10..20 to -5..5, and is
    // cut at the top edge to R(10, 0, 20, 5). The uncovered strip is the last 15 rows of 80, from
    // 65 to 80.
    EXPECT_EQ(w.invalidRects(), (std::vector<zRect>{R(10, -5, 20, 5).intersect(R(0, 0, 100, 80)), R(0, 65, 100, 80)}));
    w.validate();
    const zRect area = R(0, 20, 100, 80), clip = R(0, 20, 60, 80);
    w.scrollWindow(8, 0, &area, &clip);  // right by 8 inside the area, the strip clipped
    EXPECT_EQ(w.invalidRects(), std::vector<zRect>{R(0, 20, 8, 80)});
    // Growing keeps the old pixels and invalidates only what is new.
    w.validate();
    w.move(0, 0, 120, 90);
    // From 100 by 80 to 120 by 90 the new part is a right bar 20 wide and a bottom bar 10 high.
    // They overlap in the corner from (100, 80), and the list keeps both whole.
    EXPECT_EQ(w.invalidRects(), (std::vector<zRect>{R(100, 0, 120, 90), R(0, 80, 120, 90)}));
}

TEST(paintSeam, UpdateAndPeerPaintsGoThroughTheHook) {
    zTestApp t;
    recordingHook hook;
    setPaintHook(&hook);
    zFrameWindow frame("Cavorin");
    frame.move(0, 0, 200, 120);
    zPane pane(&frame);
    pane.setBackground(zRgb(0, 0, 255));
    pane.move(10, 10, 100, 50);
    frame.show();
    pane.show();
    // Clears whatever moving and showing left invalid, so that update() has just the small
    // rectangle to paint and the recorded box is exact.
    pane.validate();
    pane.invalidate(R(5, 5, 15, 15));
    pane.update();
    ASSERT_EQ(hook.painted.size(), 1u);
    EXPECT_EQ(hook.painted[0], R(5, 5, 15, 15));
    // The peer paints what Qt exposes through the same path, then blits.
    auto* w = static_cast<QWidget*>(frame.peer()->nativeHandle())->window();
    const QImage shot = w->grab().toImage();
    EXPECT_GE(hook.blits, 1);
    // The pane covers x 10 to 110 and y 10 to 60 of the frame, so (50, 30) lies inside it. If the
    // grab is taller than 120, the extra rows are taken to lie above the client area, and y moves
    // down by that many.
    EXPECT_EQ(shot.pixelColor(50, 30 + (shot.height() - 120)), QColor(0, 0, 255));
    std::filesystem::create_directories(CAVORIN_PICTURES_DIR);
    shot.save(QString(CAVORIN_PICTURES_DIR) + "/platform-paint-seam.png");
    setPaintHook(nullptr);
}

TEST(paintSeam, SleepPaintingHandlesPaintsButNoInput) {
    zTestApp t;
    recordingHook hook;
    setPaintHook(&hook);
    zFrameWindow frame("Cavorin");
    frame.move(0, 0, 200, 120);
    struct keys : zPane {
        using zPane::zPane;
        int32_t got = 0;
        int32_t onKeyDown(const zKeyEvt&) override { return ++got; }
    } pane(&frame);
    pane.move(0, 0, 100, 50);
    frame.show();
    pane.show();
    t.driver().processEvents();
    hook.painted.clear();
    pane.invalidate(R(1, 2, 3, 4));
    auto* w = static_cast<QWidget*>(pane.peer()->nativeHandle());
    // postEvent queues the key press and takes ownership of the event, so there is no delete.
    // sendEvent would deliver it at once and leave nothing for sleepPainting to hold back.
    QCoreApplication::postEvent(w, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    t.app().sleepPainting(0);
    EXPECT_FALSE(hook.painted.empty());
    EXPECT_FALSE(pane.hasInvalid());
    EXPECT_EQ(pane.got, 0);
    t.driver().processEvents();
    EXPECT_EQ(pane.got, 1);
    setPaintHook(nullptr);
}

TEST(windows, ShowStatesCoordinatesAndText) {
    zTestApp t;
    zFrameWindow frame("Cavorin");
    frame.move(40, 30, 300, 200);
    zPane child(&frame);
    child.move(10, 20, 50, 60);
    frame.show(swShowMaximized);
    EXPECT_TRUE(frame.isZoomed());
    frame.show(swRestore);
    EXPECT_FALSE(frame.isZoomed());
    frame.show(swShowMinimized);
    EXPECT_TRUE(frame.isIconic());
    frame.show(swRestore);
    child.show();
    EXPECT_TRUE(child.isVisible());
    // The window system may place the frame elsewhere than asked, so the child's expected
    // rectangle is built from the real origin: 10 + 50 gives the right edge 60, 20 + 60 the bottom
    // 80.
    const zPoint origin = frame.clientToScreen({0, 0});
    EXPECT_EQ(child.windowRect(), R(origin.x + 10, origin.y + 20, origin.x + 60, origin.y + 80));
    EXPECT_EQ(child.screenToClient(child.clientToScreen({3, 4})), (zPoint{3, 4}));
    frame.setText("Cavorin - [Program1]");
    EXPECT_EQ(static_cast<QWidget*>(frame.peer()->nativeHandle())->window()->windowTitle(), "Cavorin - [Program1]");
    child.setCursor(5103);
    EXPECT_EQ(child.cursorId(), 5103);
    t.app().setCursorNow(32514);
    // setCursorNow works for the whole application through Qt's override cursor. The second id
    // must remove the override rather than stack another, because overrideCursor() is null just
    // when none is set.
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    t.app().setCursorNow(32512);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(caret, CumulativeHideCountAndOwnerLoss) {
    zWindow frame(nullptr);
    auto* pane = new zPane(&frame);
    zCaret::create(pane, 2, 16);
    EXPECT_TRUE(zCaret::state().blinkOn);  // no blinking without the screen
    EXPECT_FALSE(zCaret::state().visible());  // created hidden
    zCaret::show();
    EXPECT_TRUE(zCaret::state().visible());
    // Hides add up. Counting from 0 when visible, two hides give 2, the first show brings 1 and
    // the caret stays hidden, the second gives 0 and it appears.
    zCaret::hide();
    zCaret::hide();
    zCaret::show();
    EXPECT_FALSE(zCaret::state().visible());
    zCaret::show();
    zCaret::setPos(30, 4);
    EXPECT_TRUE(zCaret::state().visible());
    EXPECT_EQ(zCaret::state().x, 30);
    delete pane;
    EXPECT_EQ(zCaret::state().owner, nullptr);
    zCaret::show();  // no caret: nothing happens
    EXPECT_FALSE(zCaret::state().visible());
}

TEST(systemEvents, ActivationReachesTheFrame) {
    zTestApp t;
    struct frame : zFrameWindow {
        frame() : zFrameWindow("Cavorin") {}
        std::vector<int> got;
        int32_t onActivate(bool active) override { return got.push_back(active), 1; }
    } f;
    f.move(0, 0, 100, 100);
    f.show();
    QWidget* w = static_cast<QWidget*>(f.peer()->nativeHandle())->window();
    w->activateWindow();
    t.driver().processEvents();
    ASSERT_FALSE(f.got.empty());
    EXPECT_EQ(f.got.back(), 1);
}

TEST(systemEvents, PaletteChangeReachesTheMainFrame) {
    zTestApp t;
    struct frame : zFrameWindow {
        frame() : zFrameWindow("Cavorin") {}
        std::vector<uint32_t> got;
        int32_t onSysEvent(uint32_t msg) override { return got.push_back(msg), 1; }
    } main;
    // The application passes system events on to its main frame, so the frame must be registered
    // before the palette changes and taken out again before it is destroyed.
    t.app().setMainFrame(&main);
    const QPalette saved = QApplication::palette();
    QApplication::setPalette(QPalette(Qt::darkGreen));
    QApplication::setPalette(saved);
    EXPECT_EQ(t.app().sysEvent(wmDevModeChange), 1);
    ASSERT_GE(main.got.size(), 2u);
    EXPECT_EQ(main.got.front(), uint32_t(wmSysColorChange));
    EXPECT_EQ(main.got.back(), uint32_t(wmDevModeChange));
    t.app().setMainFrame(nullptr);
}

TEST(reentrancy, HandlersThatDeleteTheirWindowOrOpenALoopSkipNoOther) {
    zTestApp t;
    zFrameWindow frame("Cavorin");
    struct actor {
        zWindow** victim;
        std::string* trace;
        std::string name;
        int32_t onIdle() {
            *trace += name;
            if (name == "k") {  // deletes a window and leaves the list
                // Deleting through the shared pointer and then nulling it lets the test see that
                // the window is gone. Leaving the list while it is being walked must not make the
                // walk skip the next handler.
                delete *victim;
                *victim = nullptr;
                zApp::instance()->idle().remove<&actor::onIdle>(this);
            }
            return 0;
        }
        int32_t onChar(const zEvt&) {
            *trace += name;
            if (name == "m") {  // a modal loop inside a char handler, ended by the idle list
                zModalLoop loop;
                struct ender {
                    zModalLoop* loop;
                    int32_t left = 3;
                    // Runs once per idle pass: left goes 3, 2, 1, 0, and the third call leaves the
                    // list before ending the loop, because e dies with this block and the list
                    // holds its address.
                    int32_t tick() {
                        if (--left == 0) {
                            zApp::instance()->idle().remove<&ender::tick>(this);
                            loop->end(0);
                        }
                        return 0;
                    }
                } e{&loop};
                zApp::instance()->idle().add<&ender::tick>(&e);
                loop.run();
                *trace += "/";
            }
            if (name == "d") {  // deletes the window the char was sent to
                // Destroys the pane whose handler list is being walked at this moment; the actor
                // itself lives in the test body, so it stays valid.
                delete *victim;
                *victim = nullptr;
            }
            return 0;
        }
    };
    std::string trace;
    zWindow* victim = new zPane(&frame);
    actor k{&victim, &trace, "k"}, a{&victim, &trace, "a"};
    t.app().idle().add<&actor::onIdle>(&k);
    t.app().idle().add<&actor::onIdle>(&a);
    t.driver().idle(2);
    // The first pass runs k and a, although k removes itself; the second finds just a.
    EXPECT_EQ(trace, "kaa");
    EXPECT_EQ(victim, nullptr);
    // The modal loop below runs the idle list too, so a would otherwise add its letter to the
    // trace.
    t.app().idle().remove<&actor::onIdle>(&a);

    trace.clear();
    zPane* pane = new zPane(&frame);
    victim = pane;
    actor m{&victim, &trace, "m"}, d{&victim, &trace, "d"}, after{&victim, &trace, "x"};
    pane->addMessageHandler<&actor::onChar>(&m, wmChar);
    pane->addMessageHandler<&actor::onChar>(&d, wmChar);
    pane->addMessageHandler<&actor::onChar>(&after, wmChar);
    t.driver().type(*pane, "q");  // m opens and closes a loop, d deletes the pane: x never runs
    // Handlers run in the order they were added. The slash proves that m resumed after its nested
    // loop before d was called.
    EXPECT_EQ(trace, "m/d");
    EXPECT_EQ(victim, nullptr);
}

TEST(systemColours, OnScreenTheyComeFromThePaletteAndTestsKeepTheClassicOnes) {
    zTestApp t;
    const QPalette saved = QApplication::palette();
    // Starts from the current palette, so roles not set here keep their colours. Grey text is
    // looked up in the disabled group, the others in the active one.
    QPalette p = saved;
    p.setColor(QPalette::Active, QPalette::Button, QColor(10, 20, 30));
    p.setColor(QPalette::Active, QPalette::Base, QColor(40, 50, 60));
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(70, 80, 90));
    p.setColor(QPalette::Active, QPalette::ToolTipBase, QColor(255, 255, 225));
    QApplication::setPalette(p);
    zColor c = 0;
    ASSERT_TRUE(screenSysColor(15, c));  // button face
    EXPECT_EQ(c, zRgb(10, 20, 30));
    ASSERT_TRUE(screenSysColor(5, c));   // window
    EXPECT_EQ(c, zRgb(40, 50, 60));
    ASSERT_TRUE(screenSysColor(17, c));  // grey text
    EXPECT_EQ(c, zRgb(70, 80, 90));
    ASSERT_TRUE(screenSysColor(24, c));  // tooltip background
    EXPECT_EQ(c, zRgb(255, 255, 225));
    EXPECT_FALSE(screenSysColor(1, c));  // the desktop has no role
    EXPECT_FALSE(screenSysColor(25, c));
    EXPECT_FALSE(screenSysColor(-1, c));
    // The test application answers the classic table whatever the palette.
    EXPECT_EQ(t.app().sysColor(15), zRgb(192, 192, 192));
    QApplication::setPalette(saved);
}
