// The one text-to-number reader of the system: decimal numbers as the C library's strtod reads
// them in the C locale (optional sign, digits with at most one point, an optional exponent that
// counts only when a digit follows it), taking the longest prefix that is a number. Hexadecimal
// forms, "inf" and "nan" are not numbers here. Every text-to-number path calls these, so a text
// reads the same wherever it comes from. No floating-point flag is left raised by a conversion.
#pragma once
#include <cstddef>
#include <iosfwd>

// Leading white space (bytes 9 to 13 and 32) is skipped. Returns the number of bytes used,
// white space included, and stores the value; 0 (value untouched) when no number starts there.
size_t scanNumberText(const char* text, size_t length, double* value);
size_t scanNumberTextLong(const char* text, size_t length, long double* value);

// strtod's result: the number at the start of the text, 0 when there is none.
double numberFromText(const char* text, size_t length);

// Reads a number from a stream like the stream extractor for doubles, with the reader above:
// skips white space, takes the longest number and leaves the next character unread. False
// (failbit set, value untouched) when no number is there; eofbit set when the input ended.
bool readNumber(std::istream& in, double* value);
