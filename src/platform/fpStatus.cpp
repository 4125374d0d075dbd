#include "platform/fpStatus.h"

#include <cfenv>

int32_t checkFpuStatus() {
    int flags = std::fetestexcept(FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
    if (flags & FE_OVERFLOW) return 1;
    if (flags & FE_DIVBYZERO) return 2;
    if (flags & FE_INVALID) return 4;
    return 0;
}

void clearFpuStatus() { std::feclearexcept(FE_ALL_EXCEPT); }
