// Milliseconds since the process started, from a monotonic clock. Tests inject their own.
#pragma once
#include <cstdint>
#include <functional>

constexpr int64_t ticksPerSecond = 1000;
int64_t clockTicks();
// An empty function restores the real clock.
void setClockSource(std::function<int64_t()> source);
