#include "platform/core/zCp1252.h"

#include "platform/font/zFontCatalogue.h"

namespace {

// The code page's own table serves, except for its five undefined bytes, which pass as the
// C1 controls of the same number.
bool undefinedByte(char32_t c) { return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D; }

char32_t codePoint(uint8_t b) { return undefinedByte(b) ? char32_t(b) : cp1252ToUnicode(b); }

// The byte of a code point, or -1 when the code page has no such character.
int byteOf(char32_t c) {
    if (c == 0 || undefinedByte(c)) return int(c);
    const uint8_t b = unicodeToCp1252(c);
    return b ? int(b) : -1;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += char(c);
    } else if (c < 0x800) {
        out += char(0xC0 | (c >> 6));
        out += char(0x80 | (c & 0x3F));
    } else {
        out += char(0xE0 | (c >> 12));
        out += char(0x80 | ((c >> 6) & 0x3F));
        out += char(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string cp1252ToUtf8(const char* bytes, size_t n) {
    std::string out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i) appendUtf8(out, codePoint(uint8_t(bytes[i])));
    return out;
}

std::string utf8ToCp1252(const char* text, size_t n) {
    std::string out;
    out.reserve(n);
    const auto* p = reinterpret_cast<const uint8_t*>(text);
    size_t i = 0;
    while (i < n) {
        const uint8_t b = p[i];
        char32_t c;
        size_t len;
        if (b < 0x80) { c = b; len = 1; }
        else if ((b & 0xE0) == 0xC0) { c = b & 0x1F; len = 2; }
        else if ((b & 0xF0) == 0xE0) { c = b & 0x0F; len = 3; }
        else if ((b & 0xF8) == 0xF0) { c = b & 0x07; len = 4; }
        else { out += '?'; ++i; continue; }
        bool ok = i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) ok = false;
            else c = (c << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms are malformed too.
        static constexpr char32_t least[5] = {0, 0, 0x80, 0x800, 0x10000};
        if (!ok || c < least[len]) { out += '?'; ++i; continue; }
        const int byte = byteOf(c);
        out += byte < 0 ? '?' : char(byte);
        i += len;
    }
    return out;
}
