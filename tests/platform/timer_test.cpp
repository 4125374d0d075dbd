// Timers on the fake clock: the auto-repeat button's timings, the 10 ms floor, and callbacks
// that stop or delete timers.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/zClock.h"
#include "platform/test/FakeTimeSource.h"
#include "platform/test/zTestApp.h"
#include "platform/win/zPane.h"

namespace {
// A button that acts on press, again after a first delay plus one period, then every period
// while the mouse stays on it.
struct repeatButton : zPane {
    repeatButton(zWindow* parent, int32_t first, int32_t period) : zPane(parent), first(first), period(period) {}
    int32_t first, period;
    std::unique_ptr<zTimer> timer;
    int32_t lastX = 0, lastY = 0;
    std::vector<int64_t> steps;

    void step() { steps.push_back(zClock::now()); }
    int32_t onButtonDown(const zMouseEvt&) override {
        step();
        timer = std::make_unique<zTimer>(this, first, [this] {
            // The first tick only switches to the period; it does not act.
            timer = std::make_unique<zTimer>(this, period, [this] {
                const zRect r = clientRect();
                if (lastX >= r.left && lastX <= r.right && lastY >= r.top && lastY <= r.bottom) step();
            });
            timer->start();
        });
        timer->start();
        return 1;
    }
    int32_t onMouseMove(const zMouseEvt& e) override {
        lastX = zMouseEvt::lowWord(e.lParam);
        lastY = zMouseEvt::highWord(e.lParam);
        return 1;
    }
    int32_t onButtonUp(const zMouseEvt&) override {
        timer.reset();
        return 1;
    }
};
}  // namespace

TEST(timers, AutoRepeatActsAtZeroThenAfterFirstDelayPlusPeriod) {
    zTestApp t;
    FakeTimeSource time;
    zWindow frame(nullptr);
    repeatButton b(&frame, 500, 100);
    b.move(0, 0, 20, 20);
    t.driver().mouse(b, zTestDriver::move, 5, 5);
    t.driver().mouse(b, zTestDriver::down, 5, 5);
    time.advance(1000);
    EXPECT_EQ(b.steps, (std::vector<int64_t>{0, 600, 700, 800, 900, 1000}));

    // Dragged out, it pauses; back on, it resumes at the next tick without a new first delay.
    b.steps.clear();
    t.driver().mouse(b, zTestDriver::move, 50, 5);
    time.advance(300);
    t.driver().mouse(b, zTestDriver::move, 5, 5);
    time.advance(200);
    EXPECT_EQ(b.steps, (std::vector<int64_t>{1400, 1500}));
    t.driver().mouse(b, zTestDriver::up, 5, 5);
    time.advance(1000);
    EXPECT_EQ(b.steps.size(), 2u);
    EXPECT_EQ(time.runningTimers(), 0u);
}

TEST(timers, PeriodsBelowTheFloorBecomeTenMilliseconds) {
    FakeTimeSource time(1000);
    std::vector<int64_t> fired;
    zTimer t(nullptr, 0, [&] { fired.push_back(zClock::now()); });
    EXPECT_EQ(t.period(), zTimer::minimumPeriod);
    t.start();
    time.advance(35);
    EXPECT_EQ(fired, (std::vector<int64_t>{1010, 1020, 1030}));
    EXPECT_EQ(time.now(), 1035);
}

TEST(timers, CallbacksThatStopOrDeleteTimersSkipNoOther) {
    FakeTimeSource time;
    std::vector<int> order;
    auto* doomed = new zTimer(nullptr, 20, [&] { order.push_back(0); });
    zTimer a(nullptr, 20, [&] { order.push_back(1); });
    zTimer self(nullptr, 20, [&] {
        order.push_back(2);
        self.stop();
        delete doomed;  // due at the same time, started before: it fired already
        doomed = nullptr;
    });
    zTimer c(nullptr, 20, [&] { order.push_back(3); });
    doomed->start();
    a.start();
    self.start();
    c.start();
    time.advance(40);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3, 1, 3}));
    EXPECT_FALSE(self.isRunning());
}

TEST(timers, ATimerThatOpensAModalLoopLetsTheOthersFireInside) {
    zTestApp t;  // Qt's own timers
    zModalLoop loop;
    int32_t insideB = 0;
    bool aDone = false;
    zTimer b(nullptr, 10, [&] {
        if (loop.isRunning() && ++insideB == 3) loop.end(1);
    });
    zTimer a(nullptr, 10, [&] {
        a.stop();
        b.start();
        EXPECT_EQ(loop.run(), 1);
        aDone = true;
        t.app().postQuit(0);
    });
    // Should the loop never end, this ends it and the counts tell.
    zTimer guard(nullptr, 5000, [&] {
        loop.end(2);
        t.app().postQuit(0);
    });
    a.start();
    guard.start();
    t.app().run();
    EXPECT_TRUE(aDone);
    EXPECT_EQ(insideB, 3);
}
