#include "platform/fpStatus.h"

#include <cfenv>

int32_t checkFpuStatus() {
    // Clearing the status costs far more than reading it, and underflow or inexact alone report
    // nothing, so the status is cleared only when it holds something to report.
    const int flags = std::fetestexcept(FE_OVERFLOW | FE_DIVBYZERO | FE_INVALID);
    if (flags == 0) return 0;
    std::feclearexcept(FE_ALL_EXCEPT);
    if (flags & FE_OVERFLOW) return 1;
    if (flags & FE_DIVBYZERO) return 2;
    return 4;
}

void clearFpuStatus() { std::feclearexcept(FE_ALL_EXCEPT); }
