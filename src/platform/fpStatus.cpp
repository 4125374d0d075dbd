#include "platform/fpStatus.h"

#include <cfloat>

int32_t mathErrorCode = 0;

int32_t checkFpuStatus() {
    int flags = std::fetestexcept(FE_ALL_EXCEPT);
    std::feclearexcept(FE_ALL_EXCEPT);
    if (flags & FE_OVERFLOW) return 1;
    if (flags & FE_DIVBYZERO) return 2;
    if (flags & FE_INVALID) return 4;
    return 0;
}

void clearFpuStatus() { std::feclearexcept(FE_ALL_EXCEPT); }

namespace {
template <class T>
T classify(T result, int err, int raised, T tiny) {
    if (err == EDOM || (raised & (FE_INVALID | FE_DIVBYZERO))) {
        mathErrorCode = 4;
        return result;
    }
    if ((raised & FE_OVERFLOW) || (err == ERANGE && std::fabs(result) > tiny && std::isinf(result))) {
        mathErrorCode = 1;
        return result;
    }
    if ((raised & FE_UNDERFLOW) || (err == ERANGE && std::fabs(result) < tiny)) return T(0);
    return result;
}
}  // namespace

double classifyMathResult(double result, int err, int raised) { return classify<double>(result, err, raised, DBL_MIN); }
long double classifyMathResult(long double result, int err, int raised) {
    return classify<long double>(result, err, raised, LDBL_MIN);
}
