// Timers over a backend: Qt's timers on screen, the fake time source in tests.
#include "platform/core/zClock.h"

#include "platform/clock.h"
#include "platform/core/zDispatchEnd.h"

namespace {
zTimerBackend* installed = nullptr;
}

int64_t zClock::now() { return clockTicks(); }

zTimer::zTimer(zWindow* owner, int32_t periodMs, std::function<void()> callback)
    : owner_(owner), period_(periodMs < minimumPeriod ? minimumPeriod : periodMs), callback_(std::move(callback)) {}

zTimer::~zTimer() { stop(); }

void zTimer::start() {
    if (running_) stop();
    running_ = true;
    if (installed) installed->start(*this);
}

void zTimer::start(int32_t periodMs) {
    period_ = periodMs < minimumPeriod ? minimumPeriod : periodMs;
    start();
}

void zTimer::stop() {
    if (!running_) return;
    running_ = false;
    if (installed) installed->stop(*this);
}

void zTimer::fire() {
    if (running_ && callback_) {
        // A copy: the callback may delete this timer.
        auto cb = callback_;
        cb();
        runDispatchEnd();
    }
}

void zTimer::setBackend(zTimerBackend* backend) { installed = backend; }
zTimerBackend* zTimer::backend() { return installed; }
