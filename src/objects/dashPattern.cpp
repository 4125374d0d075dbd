// Dash patterns: the segment table of each style and the walk that cuts a line at the pattern's
// boundaries.
#include "objects/dashPattern.h"

#include <algorithm>
#include <cmath>

#include "platform/gdi/zDisplay.h"

namespace {
// A point at pattern position pos of the current line, by exact integer arithmetic truncating
// towards zero, as a device coordinate.
int32_t cutCoordinate(int32_t start, int64_t delta, int64_t along, int64_t length) {
    // The product needs 128 bits: across the full 32-bit range along reaches about 6.1e9 and delta
    // 4.3e9, beyond what 64 bits hold. The length must not be 0, which dashStartLine ensures by
    // returning before it cuts.
    const __int128 v = __int128(start) + __int128(along) * delta / length;
    return int32_t(std::clamp<__int128>(v, INT32_MIN, INT32_MAX));
}

void cutPoint(const cDashState& s, int32_t& x, int32_t& y) {
    const int64_t along = s.pos - s.startPos;
    x = cutCoordinate(s.startX, s.dx, along, s.length);
    y = cutCoordinate(s.startY, s.dy, along, s.length);
}

void advanceSegment(cDashState& s) {
    // Each pattern has an even number of segments, so wrapping to segment 0 always meets the pen
    // down again.
    s.segment = s.segment + 1 >= s.count ? 0 : s.segment + 1;
    s.penDown = !s.penDown;
}
}  // namespace

void initDashPattern(cDashState& s, int32_t style, int32_t unit, int32_t x, int32_t y) {
    s = cDashState{};
    s.startX = s.targetX = x;
    s.startY = s.targetY = y;
    // A unit below 1 counts as 1, and a dot is never shorter than 2: style 3 with unit 1 has
    // lengths 5, 3, 2, 3 and ends 5, 8, 10, 13.
    const int64_t w = std::max<int64_t>(unit, 1), dot = std::max<int64_t>(w, 2);
    switch (style) {
    case 2: s.count = 2, s.lengths[0] = dot, s.lengths[1] = 3 * w; break;
    case 3: s.count = 4, s.lengths[0] = 5 * w, s.lengths[1] = 3 * w, s.lengths[2] = dot, s.lengths[3] = 3 * w; break;
    case 4:
        s.count = 6;
        s.lengths[0] = 5 * w, s.lengths[1] = 3 * w, s.lengths[2] = dot, s.lengths[3] = 3 * w;
        s.lengths[4] = dot, s.lengths[5] = 3 * w;
        break;
    default: s.count = 2, s.lengths[0] = 5 * w, s.lengths[1] = 5 * w; break;
    }
    int64_t end = 0;
    for (int i = 0; i < s.count; ++i) s.ends[i] = end += s.lengths[i];
}

void dashStartLine(cDashState& s, int32_t& x, int32_t& y) {
    s.targetX = x;
    s.targetY = y;
    const int64_t period = s.ends[s.count - 1];
    int64_t a = s.endPos;
    // Carries the phase over: with a period of 10, a line that ended at 12 lets the next begin at
    // 2, with 3 left of a dash of 5.
    if (a >= period) a %= period;
    s.startPos = s.pos = a;
    s.dx = int64_t(s.targetX) - s.startX;
    s.dy = int64_t(s.targetY) - s.startY;
    // Squared as doubles because two full-range 64-bit squares would overflow; the root is rounded
    // to the nearest whole unit.
    s.length = int64_t(std::floor(std::sqrt(double(s.dx) * double(s.dx) + double(s.dy) * double(s.dy)) + 0.5));
    s.endPos = a + s.length;
    // The whole line fits in the rest of the current segment, so x and y stay at the target and
    // form the only piece.
    if (s.endPos <= s.ends[s.segment] || s.length == 0) {
        s.finished = true;
        s.startX = s.targetX;
        s.startY = s.targetY;
        return;
    }
    s.finished = false;
    s.pos = s.ends[s.segment];
    cutPoint(s, x, y);
}

bool dashNextPiece(cDashState& s, int32_t& x, int32_t& y) {
    if (s.finished) {
        // A line that ended on a segment boundary starts the next line in the next segment.
        if (s.endPos == s.ends[s.segment] || s.endPos == s.pos) advanceSegment(s);
        return false;
    }
    advanceSegment(s);
    s.pos += s.lengths[s.segment];
    // The last piece still answers true so that it gets drawn; the following call answers false.
    // For length 12 and segments of 5, the cuts fall at 5, 10 and 12.
    s.finished = s.pos >= s.endPos;
    if (!s.finished) {
        cutPoint(s, x, y);
    } else {
        x = s.targetX;
        y = s.targetY;
        s.startX = s.targetX;
        s.startY = s.targetY;
    }
    return true;
}

void dashedLineTo(cDashState& s, int32_t x, int32_t y, zDisplay& display) {
    int32_t px = x, py = y;
    dashStartLine(s, px, py);
    // Without this return, a line of no length would reach dashNextPiece with endPos equal to pos
    // and wrongly advance the segment.
    if (s.length <= 0) return;
    do {
        if (s.penDown) display.lineTo(px, py);
        else display.moveTo(px, py);
    } while (dashNextPiece(s, px, py));
}
