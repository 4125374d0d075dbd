/*
 * Saves strings to a stream and reads them back so that null and the empty string stay distinct:
 * null has length 0, the empty string length 1. Errors are left in the stream's state.
 */
#include "interp/codeFields.h"

#include <cstring>

#include "platform/heap.h"

namespace codeFields {
void writeString(cFileStream& s, const char* text) {
    if (!text) { putI16(s, 0); return; }
    size_t n = std::strlen(text) + 1;
    if (n > 32767) { s.setFailed(); return; }
    putI16(s, int16_t(n));
    s.write(text, n);
}

bool readString(cFileStream& s, char** text) {
    *text = nullptr;
    int16_t n = 0;
    getI16(s, n);
    if (!s.good()) return false;
    if (n < 0) { s.setFailed(); return false; }
    if (n == 0) return true;
    auto* block = static_cast<char*>(globalAlloc(size_t(n), false));
    if (!block) { s.setFailed(); return false; }
    s.read(block, size_t(n));
    // Callers treat the block as a C string, so it must end within its length.
    if (!s.good() || block[n - 1] != '\0') {
        globalFree(block);
        s.setFailed();
        return false;
    }
    *text = block;
    return true;
}
}  // namespace codeFields
