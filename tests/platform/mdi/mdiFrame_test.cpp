// The MDI frame on Qt (offscreen): activation pairs reaching both children, minimising without
// activation undoing Qt's own activation, the Window menu and the maximised caption following
// the children, cascade and tile placing Qt's windows where the record says, and handlers
// that close children while activation events arrive.
#include <gtest/gtest.h>

#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/mdi/zMDIAppFrame.h"
#include "platform/mdi/zMDIChildFrame.h"
#include "platform/menu/zMenu.h"
#include "platform/zBitmap.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zPane.h"
#include "platform/win/zWindowPeer.h"

namespace {

struct probeChild : zMDIChildFrame {
    probeChild(zMDIAppFrame* f, const std::string& title, std::vector<std::string>& log)
        : zMDIChildFrame(f, nullptr, 0, title), log_(log) {}
    int32_t onMDIActivate(bool activated, zWindow* other) override {
        log_.push_back(text() + (activated ? " on " : " off ") + (other ? other->text() : "-"));
        if (hook) hook(activated);
        return 0;
    }
    std::function<void(bool)> hook;
    std::vector<std::string>& log_;
};

struct keyPane : zPane {
    keyPane(zWindow* parent, std::vector<std::string>& log) : zPane(parent), log_(log) {}
    int32_t onKeyDown(const zKeyEvt& e) override {
        log_.push_back("down " + std::to_string(e.vk));
        return 0;
    }
    std::vector<std::string>& log_;
};

struct mdiFrameTest : testing::Test {
    zTestApp app;
    zMenu* bar = new zMenu;
    zMenu* windowMenu = new zMenu;
    std::unique_ptr<zMDIAppFrame> frame;
    std::vector<std::string> log;

    void SetUp() override {
        windowMenu->appendItem(9501, "&Cascade\tShift+F5");
        windowMenu->appendItem(9502, "&Tile\tShift+F4");
        bar->appendPopup("&Window", windowMenu);
        frame = std::make_unique<zMDIAppFrame>("Cavorin", nullptr, 0, windowMenu, 1000);
        frame->setMenuBar(bar);
        frame->move(0, 0, 800, 600);
        frame->show(swShowNormal);
        app.driver().processEvents();
    }
    void TearDown() override { app.driver().processEvents(); }

    std::unique_ptr<probeChild> child(const std::string& title) {
        auto c = std::make_unique<probeChild>(frame.get(), title, log);
        c->move(10, 10, 300, 200);
        return c;
    }
    QMdiArea* area() { return static_cast<QMdiArea*>(frame->client().peer()->nativeHandle()); }
    QMdiSubWindow* sub(zWindow& w) { return qobject_cast<QMdiSubWindow*>(static_cast<QWidget*>(w.peer()->nativeHandle())->parentWidget()); }
    std::vector<std::string> menuTexts() {
        std::vector<std::string> t;
        for (int32_t i = 0; i < windowMenu->count(); ++i) {
            const zMenuItem& it = windowMenu->item(i);
            t.push_back(it.isSeparator() ? "-" : std::to_string(it.id) + (it.isChecked() ? "* " : " ") + it.text);
        }
        return t;
    }
};

TEST_F(mdiFrameTest, activationPairsReachBothChildrenAndQtShowsTheActiveOne) {
    auto a = child("a"), b = child("b");
    a->show(swShowNA);
    a->show(swShowNormal);
    b->show(swShowNA);  // shown without activation, then activated
    frame->activate(b.get());
    EXPECT_EQ(log, (std::vector<std::string>{"a on -", "a off b", "b on a"}));
    EXPECT_EQ(frame->activeChild(), b.get());
    app.driver().processEvents();
    EXPECT_EQ(area()->activeSubWindow(), sub(*b));

    // The user clicking another child's window reaches the record as a pair too.
    log.clear();
    area()->setActiveSubWindow(sub(*a));
    EXPECT_EQ(frame->activeChild(), a.get());
    EXPECT_EQ(log, (std::vector<std::string>{"b off a", "a on b"}));
}

TEST_F(mdiFrameTest, minimisingWithoutActivationLeavesTheActiveChildActiveInTheRecordAndOnScreen) {
    auto a = child("a"), b = child("b");
    a->show(swShowNormal);
    b->show(swShowNormal);
    log.clear();
    a->minimize(false);  // Qt activates a window it minimises; the layer puts b back
    app.driver().processEvents();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(frame->activeChild(), b.get());
    EXPECT_EQ(area()->activeSubWindow(), sub(*b));
    EXPECT_TRUE(a->isIconic());
    EXPECT_TRUE(sub(*a)->isMinimized());

    // A program reopened minimised: created hidden, minimised without activation.
    auto c = child("c");
    c->minimize(false);
    app.driver().processEvents();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(area()->activeSubWindow(), sub(*b));
    EXPECT_TRUE(c->isVisible());
    EXPECT_FALSE(frame->iconRect(c.get()) == frame->iconRect(a.get()));  // icons do not pile up

    // Minimising with activation hands over to the next child that is not minimised: none is,
    // so b keeps it.
    b->minimize(true);
    EXPECT_EQ(frame->activeChild(), b.get());
    EXPECT_TRUE(log.empty());
    // The Window menu restores an icon and activates it.
    frame->onCommand({1000, nullptr, 0});
    EXPECT_EQ(frame->activeChild(), a.get());
    EXPECT_FALSE(a->isIconic());
    EXPECT_EQ(log, (std::vector<std::string>{"b off a", "a on b"}));
}

TEST_F(mdiFrameTest, windowMenuListsChildrenFrom1000AndFollowsRetitleAndClose) {
    auto a = child("solver.cav"), b = child("Program<1>");
    a->show(swShowNormal);
    b->show(swShowNormal);
    EXPECT_EQ(menuTexts(), (std::vector<std::string>{"9501 &Cascade\tShift+F5", "9502 &Tile\tShift+F4", "-",
                                                     "1000 &1 solver.cav", "1001* &2 Program<1>"}));
    b->setText("Program<1>*");
    EXPECT_EQ(menuTexts().back(), "1001* &2 Program<1>*");
    a.reset();  // closed
    EXPECT_EQ(menuTexts(), (std::vector<std::string>{"9501 &Cascade\tShift+F5", "9502 &Tile\tShift+F4", "-",
                                                     "1000* &1 Program<1>*"}));
    b.reset();
    EXPECT_EQ(windowMenu->count(), 2);  // the separator goes with the last child
    EXPECT_EQ(frame->activeChild(), nullptr);
}

TEST_F(mdiFrameTest, aMaximisedChildsTitleJoinsTheFrameCaption) {
    auto a = child("a.cav"), b = child("b.cav");
    a->show(swShowNormal);
    b->show(swShowMaximized);
    EXPECT_EQ(frame->text(), "Cavorin - [b.cav]");
    EXPECT_TRUE(b->isZoomed());
    app.driver().processEvents();
    EXPECT_TRUE(sub(*b)->isMaximized());
    QWidget* top = static_cast<QWidget*>(frame->peer()->nativeHandle())->window();
    EXPECT_EQ(top->windowTitle().toStdString(), "Cavorin - [b.cav]");
    // The maximised child's client area follows Qt's maximised window.
    EXPECT_EQ(b->clientRect().width(), area()->width() - 8);

    frame->activate(a.get());  // the maximised state passes on
    EXPECT_EQ(frame->text(), "Cavorin - [a.cav]");
    EXPECT_TRUE(a->isZoomed());
    EXPECT_FALSE(b->isZoomed());
    a->restore();
    EXPECT_EQ(frame->text(), "Cavorin");
    app.driver().processEvents();
    EXPECT_EQ(top->windowTitle().toStdString(), "Cavorin");
    // A caption the program sets is the new base.
    frame->setText("Cavorin 2");
    a->maximize();
    EXPECT_EQ(frame->text(), "Cavorin 2 - [a.cav]");
}

TEST_F(mdiFrameTest, cascadeAndTilePlaceQtsWindowsWhereTheRecordSays) {
    std::vector<std::unique_ptr<probeChild>> kids;
    for (int i = 0; i < 4; ++i) {
        kids.push_back(child("w" + std::to_string(i)));
        kids.back()->move(0, 0, 500, 400);
        kids.back()->show(swShowNormal);
    }
    kids[1]->minimize(false);
    const zRect area = frame->client().clientRect();
    const int32_t step = frame->arrangeMetrics().captionHeight;

    frame->cascade();
    // From the bottom of the pile up: w0, w2, w3 (the active one on top); w1 is an icon.
    EXPECT_EQ(kids[0]->geometry(), (zRect{0, 0, 500, 400}));
    EXPECT_EQ(kids[2]->geometry(), (zRect{step, step, step + 500, step + 400}));
    EXPECT_EQ(kids[3]->geometry(), (zRect{2 * step, 2 * step, 2 * step + 500, 2 * step + 400}));
    app.driver().processEvents();
    EXPECT_EQ(sub(*kids[3])->geometry(), QRect(2 * step, 2 * step, 500, 400));
    EXPECT_EQ(frame->iconRect(kids[1].get()).bottom, area.bottom);

    frame->tileVertical();
    // Columns from the top of the pile: w3, w2, w0; the first ones take the pixels left over.
    const int32_t h = area.height() - step;  // one row of icons stays clear
    const int32_t w = area.width() / 3, extra = area.width() % 3;
    EXPECT_EQ(kids[3]->geometry(), (zRect{0, 0, w + (extra > 0), h}));
    EXPECT_EQ(kids[2]->geometry().width(), w + (extra > 1));
    EXPECT_EQ(kids[0]->geometry().right, area.width());
    app.driver().processEvents();
    EXPECT_EQ(sub(*kids[0])->geometry().height(), h);
}

TEST_F(mdiFrameTest, handlersThatCloseChildrenDuringActivationLeaveNoDanglingActiveChild) {
    auto a = child("a"), b = child("b"), c = child("c");
    a->show(swShowNormal);
    b->show(swShowNormal);
    c->show(swShowNormal);
    frame->activate(a.get());
    log.clear();
    // a, losing, closes the child that gains: b never hears of it, and the activation passes
    // to the next in the pile, a again.
    a->hook = [&](bool on) {
        if (!on) b.reset();
    };
    frame->activate(b.get());
    ASSERT_NE(frame->activeChild(), nullptr);
    EXPECT_EQ(frame->activeChild(), a.get());
    EXPECT_EQ(log, (std::vector<std::string>{"a off b", "a on -"}));
    app.driver().processEvents();
    EXPECT_EQ(area()->activeSubWindow(), sub(*a));

    // The gaining child deletes itself from its own activation event.
    log.clear();
    a->hook = nullptr;
    c->hook = [&](bool on) {
        if (on) c.reset();
    };
    frame->activate(c.get());
    EXPECT_EQ(frame->activeChild(), a.get());
    EXPECT_EQ(log, (std::vector<std::string>{"a off c", "c on a", "a on -"}));
    app.driver().processEvents();
    EXPECT_EQ(area()->activeSubWindow(), sub(*a));
    EXPECT_EQ(area()->subWindowList().size(), 1);
}

TEST(mdiFrameHeadless, theRecordWorksWithoutADisplayToolkit) {
    // No zApp: children live in the frame's record alone.
    std::vector<std::string> log;
    zMDIAppFrame frame("Cavorin");
    frame.move(0, 0, 640, 480);
    probeChild a(&frame, "a", log), b(&frame, "b", log);
    a.show(swShowNormal);
    b.show(swShowNormal);
    a.minimize(false);
    EXPECT_EQ(frame.activeChild(), &b);
    EXPECT_EQ(log, (std::vector<std::string>{"a on -", "a off b", "b on a"}));
    EXPECT_EQ(frame.iconRect(&a), (zRect{0, 480 - 22, 160, 480}));
}

}  // namespace

TEST_F(mdiFrameTest, theFrameGivenTheFocusPassesItToItsActiveChild) {
    auto a = child("a"), b = child("b");
    a->show(swShowNormal);
    b->show(swShowNormal);
    frame->activate(a.get());
    frame->setFocus();
    EXPECT_EQ(zWindow::focusWindow(), a.get());
}

// Qt gives a child window's Close the keys Ctrl+W and Ctrl+F4 of its own; here Ctrl+W is Word
// spelling and Ctrl+F4 the application's Close, so both reach the focused pane as keys.
TEST_F(mdiFrameTest, ctrlWAndCtrlF4ReachTheFocusedPaneAndCloseNothing) {
    auto a = child("a");
    a->show(swShowNormal);
    keyPane pane(a.get(), log);
    pane.move(0, 0, 200, 100);
    pane.show();
    pane.setFocus();
    app.driver().processEvents();
    log.clear();
    auto* w = static_cast<QWidget*>(pane.peer()->nativeHandle());
    QTest::keyClick(w, Qt::Key_W, Qt::ControlModifier);
    QTest::keyClick(w, Qt::Key_F4, Qt::ControlModifier);
    app.driver().processEvents();
    EXPECT_EQ(log, (std::vector<std::string>{"down 17", "down 87", "down 17", "down 115"}));
    EXPECT_NE(a->peer(), nullptr);
    EXPECT_EQ(frame->activeChild(), a.get());
}

// Ctrl+F6 goes from child to child through every shown one, as with the window system, and
// Ctrl+Shift+F6 back to the lowest: the keys did nothing.
TEST_F(mdiFrameTest, ctrlF6VisitsEveryShownChildAndCtrlShiftF6GoesBack) {
    auto a = child("a"), b = child("b"), c = child("c"), hidden = child("hidden");
    for (probeChild* w : {a.get(), b.get(), c.get()}) w->show(swShowNormal);
    for (probeChild* w : {c.get(), b.get(), a.get()}) frame->activate(w);
    keyPane pane(a.get(), log);
    pane.move(0, 0, 200, 100);
    pane.show();
    app.driver().processEvents();
    log.clear();
    auto* w = static_cast<QWidget*>(pane.peer()->nativeHandle());
    std::vector<std::string> visited;
    for (int i = 0; i < 3; ++i) {
        QTest::keyClick(w, Qt::Key_F6, Qt::ControlModifier);
        app.driver().processEvents();
        visited.push_back(frame->activeChild()->text());
    }
    EXPECT_EQ(visited, (std::vector<std::string>{"b", "c", "a"}));
    EXPECT_EQ(area()->activeSubWindow(), sub(*a));
    QTest::keyClick(w, Qt::Key_F6, Qt::ControlModifier | Qt::ShiftModifier);
    app.driver().processEvents();
    EXPECT_EQ(frame->activeChild(), c.get());
    EXPECT_EQ(area()->activeSubWindow(), sub(*c));
    // The keys are the frame's; the pane saw only the modifiers.
    for (const std::string& seen : log) EXPECT_NE(seen, "down 117");
}

// A child's icon reaches its caption, set before the window has its toolkit window or after:
// without one the toolkit drew its own mark there.
TEST_F(mdiFrameTest, aChildsIconShowsInItsCaption) {
    zBitmap first(16, 16), second(16, 16);
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            first.setPixel(x, y, 0x18345Cu);
            second.setPixel(x, y, 0xE6AA28u);
        }
    auto early = std::make_unique<probeChild>(frame.get(), "early", log);
    early->setIcon(&first);
    early->move(10, 10, 300, 200);
    early->show(swShowNormal);
    auto late = child("late");
    late->show(swShowNormal);
    late->setIcon(&second);
    app.driver().processEvents();
    auto colour = [this](zWindow& w) {
        const QImage shown = sub(w)->windowIcon().pixmap(16, 16).toImage();
        return shown.isNull() ? 0u : shown.pixel(8, 8) & 0xFFFFFFu;
    };
    EXPECT_EQ(colour(*early), 0x18345Cu);
    EXPECT_EQ(colour(*late), 0xE6AA28u);
}

// A child's client area and a pane in it map to the screen where Qt shows them: the child's
// caption and edges were left out, so a point in a program window (a program's pop-up menu, the
// Modules dialog's corner) came out a caption higher.
TEST_F(mdiFrameTest, aPointInAChildMapsToTheScreenBelowItsCaption) {
    auto c = child("mapped");
    zPane pane(c.get());
    pane.move(30, 40, 100, 50);
    pane.show(swShowNormal);
    c->show(swShowNormal);
    app.driver().processEvents();
    auto global = [](zWindow& w) {
        const QPoint p = static_cast<QWidget*>(w.peer()->nativeHandle())->mapToGlobal(QPoint(5, 7));
        return zPoint{p.x(), p.y()};
    };
    for (zWindow* w : {static_cast<zWindow*>(c.get()), static_cast<zWindow*>(&pane)}) {
        const zPoint mapped = w->clientToScreen({5, 7}), shown = global(*w);
        EXPECT_EQ(mapped.x, shown.x) << w->text();
        EXPECT_EQ(mapped.y, shown.y) << w->text();
        const zPoint back = w->screenToClient(shown);
        EXPECT_EQ(back.x, 5);
        EXPECT_EQ(back.y, 7);
    }
}
