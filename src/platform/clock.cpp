/*
 * Counts milliseconds from two monotonic clocks, each less its own reading taken at static
 * initialisation, unless an injected source answers for both.
 */
#include "platform/clock.h"

#include <time.h>

#include <chrono>

namespace {
const auto processStart = std::chrono::steady_clock::now();

int64_t coarseNowMs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC_COARSE, &t);
    return int64_t(t.tv_sec) * 1000 + t.tv_nsec / 1000000;
}
const int64_t coarseStart = coarseNowMs();

std::function<int64_t()>& source() {
    static std::function<int64_t()> s;
    return s;
}
// Read on every tick: a plain flag is cheaper to test than the function object.
bool sourceSet = false;
}  // namespace

int64_t clockTicks() {
    if (sourceSet) return source()();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - processStart)
        .count();
}

int64_t coarseClockTicks() {
    if (sourceSet) return source()();
    return coarseNowMs() - coarseStart;
}

void setClockSource(std::function<int64_t()> s) {
    // The flag is taken before the move, since a moved-from function has no specified state; an
    // empty one clears it.
    sourceSet = bool(s);
    source() = std::move(s);
}
