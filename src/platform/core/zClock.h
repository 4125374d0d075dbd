// The windowing layer's clock and timers. Both run on the process clock of platform/clock.h; in
// tests a FakeTimeSource moves that clock and fires the timers that fall due.
#pragma once
#include <cstdint>
#include <functional>

class zWindow;

class zClock {
public:
    // Milliseconds from a monotonic clock.
    static int64_t now();
};

class zTimer;

// What starts and stops timers: Qt's timers on screen, the fake time source in tests.
class zTimerBackend {
public:
    virtual ~zTimerBackend() = default;
    virtual void start(zTimer& timer) = 0;
    virtual void stop(zTimer& timer) = 0;
};

// A periodic timer. Periods below 10 ms become 10 ms, the platform's floor. The callback may
// stop, restart or delete its own timer, start others and open modal loops.
class zTimer {
public:
    static constexpr int32_t minimumPeriod = 10;

    zTimer(zWindow* owner, int32_t periodMs, std::function<void()> callback);
    ~zTimer();
    zTimer(const zTimer&) = delete;
    zTimer& operator=(const zTimer&) = delete;

    void start();
    // Restarts with a new period.
    void start(int32_t periodMs);
    void stop();
    bool isRunning() const { return running_; }
    int32_t period() const { return period_; }
    zWindow* owner() const { return owner_; }

    // The backend calls this when the timer falls due.
    void fire();
    // The backend keeps its bookkeeping here.
    int64_t dueAt = 0;
    void* backendData = nullptr;

    static void setBackend(zTimerBackend* backend);
    static zTimerBackend* backend();

private:
    zWindow* owner_;
    int32_t period_;
    std::function<void()> callback_;
    bool running_ = false;
};
