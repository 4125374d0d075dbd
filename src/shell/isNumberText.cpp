// The typing check for decimal numbers.
#include "shell/isNumberText.h"

// Scans the text once, remembering whether a point and an exponent letter have been seen; null
// passes like empty text.
bool isNumberText(const char* text) {
    if (!text) return true;
    const char* p = text;
    if (*p == '+' || *p == '-') ++p;
    bool point = false, exponent = false;
    for (; *p; ++p) {
        char c = *p;
        if (c >= '0' && c <= '9') continue;
        if (c == '.') {
            if (point || exponent) return false;
            point = true;
        } else if (c == 'e' || c == 'E') {
            if (exponent) return false;
            exponent = true;
            // Skips the exponent's sign, which the loop would reject: "1e-5" passes, "1-5" does
            // not.
            if (p[1] == '+' || p[1] == '-') ++p;
        } else {
            return false;
        }
    }
    return true;
}
