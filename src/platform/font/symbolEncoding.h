// The Symbol encoding as Unicode, for drawing Symbol bytes with a Unicode face when the
// byte-addressed Symbol face is not installed.
#pragma once
#include <cstdint>

// The character of a Symbol byte; 0 for bytes without one.
char32_t symbolToUnicode(uint8_t byte);
