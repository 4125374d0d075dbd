// Numbers as text for menus, dialogs, status texts and viewers; the guard that keeps typed
// reals inside the extended type's range; and the free-memory query.
#pragma once
#include <cstdint>

#include "platform/cString.h"

// Radix 2..36 with lower-case digits; radix 10 shows a minus sign, other radices show the
// 32-bit two's-complement pattern (-1 in radix 16 is "ffffffff"). Another radix gives "".
cString intToString(int32_t value, int radix = 10);
cString longToString(int32_t value, int radix = 10);
// "%0.*g" with the precision, "%g" when it is 0.
cString doubleToString(double value, int precision = 0);
// "%*.*f".
cString doubleToFixedString(double value, int width, int decimals);
// "%0.*Lg" with the precision, "%Lg" when it is 0.
cString longDoubleToString(long double value, int precision = 0);
// "%*.*Lf".
cString longDoubleToFixedString(long double value, int width, int decimals);

// Reads the text as an extended real (longest valid prefix, C locale). Beyond ±10^309 the
// value becomes that limit and the result text the limit in "%Lg"; otherwise the result
// text is the text unchanged.
void clampRealText(const cString& text, cString& result, long double& value);
void initRealTextLimits();

// Bytes of memory still available (free memory plus free swap).
uint64_t freePageFileBytes();
// Callers refuse a large operation below this, with "Memory is very low.  \nOperation aborted."
constexpr uint64_t lowMemoryBytes = 262144;
