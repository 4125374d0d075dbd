// Positioning a character stream on the next number (reals and complex values) or the next
// digit (Boolean values) in text that may hold words, labels and punctuation around them.
// Everything passed over counts as comment text; nothing else is read. Letters and digits are
// ASCII only: bytes from 0x80 up are neither.
#pragma once
#include <cstddef>
#include <iosfwd>

// True with the stream on the first character of a number (a digit, or a sign or point directly
// followed by a digit); false at the end of the stream.
bool skipToNumber(std::istream& in);
// True with the stream on a digit; false at the end of the stream.
bool skipToValue(std::istream& in);

// The same over text[0..length) from *position, which moves past what is skipped.
bool skipToNumber(const char* text, size_t length, size_t* position);
bool skipToValue(const char* text, size_t length, size_t* position);
