// Whether typed text may still become a decimal number (a check while typing, not a parser).
#pragma once

// A leading sign, then digits, at most one point before any exponent letter, at most one
// exponent letter (E or e) which a sign may follow. Unfinished texts ("", "-", ".", "1e") pass.
bool isNumberText(const char* text);
