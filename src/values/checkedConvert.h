// Double-to-integer conversions that are defined for every input. NaN and values outside the
// target's range give the "integer indefinite" (the most negative integer), as the processor's
// own conversion does; the invalid-operation flag is raised only where a caller asks for it.
#pragma once
#include <cfenv>
#include <cstdint>

// Truncates toward zero.
inline int32_t toInt32Checked(double x, bool raiseInvalid = false) {
    if (x > -2147483649.0 && x < 2147483648.0) return static_cast<int32_t>(x);
    if (raiseInvalid) std::feraiseexcept(FE_INVALID);
    return INT32_MIN;
}

inline int64_t toInt64Checked(double x, bool raiseInvalid = false) {
    if (x >= -9223372036854775808.0 && x < 9223372036854775808.0) return static_cast<int64_t>(x);
    if (raiseInvalid) std::feraiseexcept(FE_INVALID);
    return INT64_MIN;
}
