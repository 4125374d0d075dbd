// Small writers of RTF control words into a tape; the export flushes the tape to its file.
#pragma once
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "util/cTape.h"

namespace rtf {
inline void text(cTape& out, const char* s) { out.write(s, std::strlen(s)); }
inline void number(cTape& out, long long n) {
    char b[24];
    int len = std::snprintf(b, sizeof b, "%lld", n);
    out.write(b, size_t(len));
}
// A control word directly followed by its number.
inline void word(cTape& out, const char* w, long long n) { text(out, w); number(out, n); }
// Millimetres to twips, rounded half up; held to what an RTF number can say (no number: 0).
long long twips(double mm);
}  // namespace rtf
