// Byte reads, attribute decoding and item texts shared by the line engines.
#include "doceditor/lineWalk.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "docmodel/cDate.h"
#include "docmodel/cDocInfo.h"
#include "docmodel/inbandCodes.h"
#include "doceditor/lineEngines.h"

namespace lineWalk {

// Font, size and colour are stored with 32 added, so a value byte of 44 means 12, while the style
// bits are stored as they are. An unknown code leaves the attribute unchanged.
void applyCode(cCharAttr& a, uint8_t code, uint8_t v) {
    switch (code) {
        case codeFont: a.font = uint8_t(v - 32); break;
        case codeSize: a.size = uint8_t(v - 32); break;
        case codeStyleBits: a.biu = v; break;
        // The sum wraps at 256 and is then read as signed: 143 gives 0, 146 gives 3 and 140 gives
        // -3.
        case codeVpos: a.vpos = int8_t(uint8_t(v + 113)); break;
        case codeColor: a.color = uint8_t(v - 32); break;
        default: break;
    }
}

int32_t numberAt(const uint8_t* text, int32_t length, int32_t p) {
    // Both digits must lie inside the text: with a length of 10, p = 8 is read and p = 9 yields 0.
    if (p < 0 || p + 2 > length) return 0;
    return uint16_t(readTwoDigit(text + p));
}

int16_t fieldNumber(const uint8_t* text, int32_t length, int32_t p) {
    while (at(text, length, p) == ' ') ++p;
    bool negative = false;
    if (at(text, length, p) == '-' || at(text, length, p) == '+') negative = at(text, length, p++) == '-';
    uint32_t n = 0;
    for (uint8_t c; (c = at(text, length, p)) >= '0' && c <= '9'; ++p) n = n * 10 + uint32_t(c - '0');
    // Counting in unsigned arithmetic lets a long number wrap instead of overflowing: "70000"
    // comes out as 4464, "-5" as -5.
    return int16_t(uint16_t(negative ? 0u - n : n));
}

int32_t afterNul(const uint8_t* text, int32_t length, int32_t p) {
    while (p < length && text[p] != 0) ++p;
    return p < length ? p + 1 : length;
}

void shownText::set(const char* s) {
    // At most 39 characters are copied; the last byte keeps its initial zero, so the strlen below
    // stays inside the buffer.
    std::strncpy(buffer, s, sizeof buffer - 1);
    bytes = reinterpret_cast<const uint8_t*>(buffer);
    count = int32_t(std::strlen(buffer));
}

void fieldText(const uint8_t* text, int32_t length, int32_t p, shownText& out) {
    const uint8_t first = at(text, length, p);
    if (first == '-') return out.set("?");
    if (first == '_') return out.set("_");
    int32_t e = p;
    while (e < length && text[e] != 0) ++e;
    // This points into the caller's text, so the result holds only as long as that text does.
    out.bytes = text + p;
    out.count = e - p;
}

void numberedItemText(uint8_t code, int32_t number, shownText& out) {
    char b[40];
    if (code == codeFigureNumber) std::snprintf(b, sizeof b, "Figure %d", int(number));
    else if (code == codeTableNumber) std::snprintf(b, sizeof b, "Table %d", int(number));
    else std::snprintf(b, sizeof b, "%d", int(number));
    out.set(b);
}

void pageNumberText(const cLineContext& ctx, int32_t page, shownText& out) {
    char b[40];
    std::snprintf(b, sizeof b, "%2d", int((ctx.info ? ctx.info->firstPageNumber : 1) + page));
    out.set(b);
}

void dateText(const cLineContext& ctx, uint8_t valueByte, shownText& out) {
    const int format = int(valueByte) - 32;
    // Formats beyond the seven show nothing.
    if (!ctx.date || format > dateFormatCount) return out.set("");
    out.set(ctx.date->dateText(format).c_str());
}

int32_t toDeviceX(const cDocInfo& info, double mm) {
    // Floor, not truncation, keeps the rounding in one direction for positions left of the origin:
    // -0.5 becomes -1.
    return info.deviceOriginX + int32_t(std::floor((mm - info.docOriginX) * info.hScale));
}

lineSetup beginLineWalk(const cDocLine& line, const cStyleAttr& style, const uint8_t* text, int32_t length,
                        cParaPosInfo& pos, cLineContext& ctx) {
    lineSetup w;
    // The next line's start is capped at length, so a line record that reaches past the text
    // cannot lead the walk outside it.
    w.lineEnd = line.next && line.next->start < length ? line.next->start : length;
    w.visibleEnd = text ? trimLineEnd(text, line.start, w.lineEnd) : line.start;
    w.leftX = toDeviceX(*ctx.info, pos.x);
    w.justified = w.lineEnd;
    // A paragraph's last line has no next line and keeps its natural spacing.
    if (pos.paraAttr.align == 3 && line.next && text)
        justifyLineSpacing(line, w.leftX, ctx, pos.paraAttr, text, line.start, w.justified, w.extra, w.remainder);
    // When justification begins before the visible end, blanks (32) must not be scanned along with
    // word bytes, so the threshold rises to 32.
    w.threshold = w.justified < w.visibleEnd ? 32 : 31;
    pos.charAttr = line.startAttr;
    resolveCharAttr(pos.charAttr, style);
    pos.kindAtCaret = 0;
    pos.objectIndex = -1;
    pos.offset = line.start;
    zTextMetrics m;
    ctx.drawing->selectRunFont(pos.charAttr, m);
    pos.overhang = w.overhang = m.overhang;
    pos.descent = w.descent = m.descent;
    return w;
}

}  // namespace lineWalk
