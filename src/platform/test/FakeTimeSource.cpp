// The fake clock: timers fire in due order as time is advanced.
#include "platform/test/FakeTimeSource.h"

#include <algorithm>

#include "platform/clock.h"

// The previous backend is saved before this one replaces it, so the destructor can put it back.
FakeTimeSource::FakeTimeSource(int64_t start) : now_(start), previous_(zTimer::backend()) {
    zTimer::setBackend(this);
    setClockSource([this] { return now_; });
}

FakeTimeSource::~FakeTimeSource() {
    // Works on a copy, because stopping a timer can erase it from timers_ during the loop.
    for (zTimer* t : std::vector<zTimer*>(timers_)) t->stop();
    zTimer::setBackend(previous_);
    setClockSource({});
}

void FakeTimeSource::start(zTimer& t) {
    t.dueAt = now_ + t.period();
    // Timers due together fire in the order they were started.
    t.backendData = reinterpret_cast<void*>(uintptr_t(++order_));
    // Restarting a running timer renews its due time and order without listing it twice.
    if (std::find(timers_.begin(), timers_.end(), &t) == timers_.end()) timers_.push_back(&t);
}

void FakeTimeSource::stop(zTimer& t) { std::erase(timers_, &t); }

void FakeTimeSource::advance(int64_t ms) {
    const int64_t target = now_ + ms;
    // Searches afresh each round, since a fired timer may start or stop others. With a period of
    // 10, advancing 25 from 0 fires at 10 and 20 and ends at 25.
    for (;;) {
        zTimer* next = nullptr;
        for (zTimer* t : timers_) {
            if (t->dueAt > target) continue;
            if (!next || t->dueAt < next->dueAt ||
                (t->dueAt == next->dueAt && uintptr_t(t->backendData) < uintptr_t(next->backendData)))
                next = t;
        }
        if (!next) break;
        // Keeps the clock from running backwards when set() has already moved it past the due
        // time.
        now_ = std::max(now_, next->dueAt);
        // Rescheduled before firing, so that a stop or restart from the callback has the last
        // word.
        next->dueAt += next->period();
        next->backendData = reinterpret_cast<void*>(uintptr_t(++order_));
        next->fire();
    }
    now_ = target;
}
