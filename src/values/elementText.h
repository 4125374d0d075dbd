// Text forms of single numbers shared by the array, complex and string kinds: the print form
// of a real with the zero tolerance, the output-format flags, and the formatter that
// writeTextTo uses.
#pragma once
#include <cstdint>
#include <ostream>
#include <sstream>

#include "platform/cString.h"

// Infinities print as "inf"/"-inf" and NaN as "nan" whatever its sign bit.
inline double printable(double x) { return x != x ? __builtin_nan("") : x; }

// The zero tolerance rule: with a tolerance of at most 0.9, values strictly between -t and t
// print as 0.
inline double tolerated(double x, double tolerance) {
    return (tolerance <= 0.9 && x > -tolerance && x < tolerance) ? 0.0 : x;
}

// Field width, the value under the tolerance rule, then one blank when the width is 0.
void writeRealField(std::ostream& out, double x, int32_t width, double tolerance);
// The stored output-format flags (left 0x2, right 0x4, internal 0x8, showpoint 0x100,
// uppercase 0x200, showpos 0x400, scientific 0x800, fixed 0x1000) on a stream.
void applyOutFormat(std::ostream& out, int32_t flags, int32_t precision);

// An in-memory text stream set up with the given format, in the C locale; its text is
// appended to a string value when done.
class cTextFormatter {
public:
    cTextFormatter(int32_t precision, int32_t flags);
    std::ostream& out() { return os_; }
    std::string text() const { return os_.str(); }

private:
    std::ostringstream os_;
};

// "%G" text of a real (C locale), with the inf/nan spelling above.
cString realToG(double x);
