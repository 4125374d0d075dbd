#include "platform/clock.h"

#include <chrono>

namespace {
const auto processStart = std::chrono::steady_clock::now();
std::function<int64_t()>& source() {
    static std::function<int64_t()> s;
    return s;
}
}  // namespace

int64_t clockTicks() {
    if (source()) return source()();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - processStart)
        .count();
}

void setClockSource(std::function<int64_t()> s) { source() = std::move(s); }
