// A fake clock for tests: it drives the process clock and every zTimer. `advance` moves time
// forward and fires the timers that fall due, in time order, each seeing the clock at its due
// time. Installed while it exists.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/zClock.h"

class FakeTimeSource : public zTimerBackend {
public:
    explicit FakeTimeSource(int64_t start = 0);
    ~FakeTimeSource() override;
    FakeTimeSource(const FakeTimeSource&) = delete;
    FakeTimeSource& operator=(const FakeTimeSource&) = delete;

    int64_t now() const { return now_; }
    void advance(int64_t ms);
    // Moves the clock without firing timers.
    void set(int64_t ms) { now_ = ms; }
    size_t runningTimers() const { return timers_.size(); }

    void start(zTimer& timer) override;
    void stop(zTimer& timer) override;

private:
    int64_t now_;
    std::vector<zTimer*> timers_;
    uint64_t order_ = 0;
    zTimerBackend* previous_;
};
