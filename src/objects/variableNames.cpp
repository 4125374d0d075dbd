// The two name checks, decided byte by byte (bytes above 127 are never part of a name).
#include "objects/variableNames.h"

namespace {
bool isLetter(unsigned char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isDigit(unsigned char c) { return c >= '0' && c <= '9'; }
bool isNameChar(unsigned char c) { return isLetter(c) || isDigit(c); }

bool checkName(const char* name, bool indexed) {
    if (!name || !*name) return true;
    const auto* p = reinterpret_cast<const unsigned char*>(name);
    if (!isLetter(*p)) return false;
    ++p;
    // A colon after the first character ends a function name, which may hold one point.
    const unsigned char* colon = nullptr;
    for (const unsigned char* q = p; *q; ++q)
        if (*q == ':') {
            colon = q;
            break;
        }
    if (colon) {
        bool point = false;
        for (; p < colon; ++p) {
            if (*p == '.' && !point) point = true;
            else if (!isNameChar(*p)) return false;
        }
        ++p;
        if (!isLetter(*p)) return false;
        ++p;
    }
    for (; *p; ++p) {
        if (isNameChar(*p)) continue;
        if (!indexed || *p != '.') return false;
        for (++p; *p; ++p)
            if (!isDigit(*p)) return false;
        return true;
    }
    return true;
}
}  // namespace

bool isValidVariableName(const char* name) { return checkName(name, false); }
bool isValidIndexedVariableName(const char* name) { return checkName(name, true); }
