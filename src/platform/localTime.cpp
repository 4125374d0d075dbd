/*
 * Answers each request for the local date and time from one replaceable function in a
 * function-local static, falling back to the system clock while that function is empty.
 */
#include "platform/localTime.h"

namespace {
std::function<std::tm()>& timeSource() {
    static std::function<std::tm()> source;
    return source;
}
}  // namespace

std::tm localTimeNow() {
    if (timeSource()) return timeSource()();
    std::tm parts{};
    const std::time_t now = std::time(nullptr);
    localtime_r(&now, &parts);
    return parts;
}

void setLocalTimeSource(std::function<std::tm()> source) { timeSource() = std::move(source); }
