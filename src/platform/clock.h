// Milliseconds since the process started, from a monotonic clock. Tests inject their own.
#pragma once
#include <cstdint>
#include <functional>

constexpr int64_t ticksPerSecond = 1000;
int64_t clockTicks();
// The same count read from the kernel's coarse clock (a few milliseconds' resolution, a fraction
// of the cost): for deadlines checked many times a second. A test source answers both.
int64_t coarseClockTicks();
// An empty function restores the real clock.
void setClockSource(std::function<int64_t()> source);
