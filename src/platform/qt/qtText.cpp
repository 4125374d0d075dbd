// The Windows-1252 table: bytes 0x80-0x9F map to typographic characters; the five undefined
// ones map to themselves (as C1 controls), which fonts show as the missing glyph.
#include "platform/qt/qtText.h"

namespace {
constexpr char16_t high[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char16_t unicodeOf(uint8_t b) { return b >= 0x80 && b < 0xA0 ? high[b - 0x80] : char16_t(b); }
}  // namespace

QString fromCp1252(const std::string& bytes) {
    QString s;
    s.reserve(qsizetype(bytes.size()));
    for (char c : bytes) s.append(QChar(unicodeOf(uint8_t(c))));
    return s;
}

std::string toCp1252(const QString& text) {
    std::string out;
    out.reserve(size_t(text.size()));
    for (QChar q : text) {
        const char16_t u = q.unicode();
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
            out.push_back(char(u));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (high[i] == u) b = char(0x80 + i);
        out.push_back(b);
    }
    return out;
}
