// The helpers line breaking, hit testing, the caret engine and the painter share: fitting a
// prefix into a width, the visible end of a line, justification, the painter's background
// fill and the attributes over a stretch of one line.
#include <algorithm>
#include <cmath>

#include "docmodel/cDocInfo.h"
#include "docmodel/inbandCodes.h"
#include "doceditor/lineEngines.h"
#include "doceditor/lineWalk.h"
#include "platform/gdi/zDisplay.h"

// The range is halved repeatedly. A piece that fits is taken and its width leaves room; one that
// is too wide becomes the new range. With five characters 10 wide, room 27 and overhang 0, two are
// taken (7 left), the next is too wide, and the final test 7 > 5 still counts it: position
// advances by 3 and 5 is returned.
int32_t fitTextInWidth(const cDocLine*, int32_t room, int32_t& position, int32_t end, const cLineDisplay& display,
                       const uint8_t* text, int32_t overhang) {
    int32_t lo = position, hi = end;
    // An empty range leaves position as it was.
    if (hi <= lo) return 0;
    int32_t n = hi - lo;
    while (n > 1) {
        const int32_t half = n / 2;
        const int32_t w = display.extent(text + lo, half) - overhang;
        if (w > room) {
            hi = lo + half;
        } else {
            lo += half;
            room -= w;
        }
        n = hi - lo;
    }
    // Since half is smaller than n, the loop ends with exactly one undecided character, even when
    // everything fits.
    const int32_t w1 = display.extent(text + lo, 1) - overhang;
    if (room > w1 / 2) ++lo;
    position = lo;
    return w1 / 2;
}

// Scans backwards and returns an exclusive end, which is lineStart when nothing visible remains.
int32_t trimLineEnd(const uint8_t* text, int32_t lineStart, int32_t end) {
    int32_t p = end - 1;
    while (p >= lineStart) {
        if (text[p] == codePageBreak || text[p] == codeLineBreak) --p;
        while (p >= lineStart && text[p] == ' ') --p;
        if (p < lineStart || text[p] != 0) break;
        // The NUL ends a unit: attribute codes after the last visible unit do not count.
        int32_t q = p - 1;
        while (q >= lineStart && text[q] >= 32) --q;
        if (q < lineStart) {
            p = q;
            break;
        }
        // Any other code, such as a tab, is visible content; p still stands on its NUL, so the
        // unit is kept whole.
        if (!isFormatCode(text[q])) break;
        p = q - 1;
    }
    return p + 1;
}

// Gaps are counted from the end backwards, a run of blanks being one gap. Without gaps position
// stays unchanged; with gaps it moves even if there is no slack to share out.
void justifyLineSpacing(const cDocLine& line, int32_t lineStartX, const cLineContext& ctx, const cParaAttr& para,
                        const uint8_t* text, int32_t lineStart, int32_t& position, int32_t& extra,
                        int32_t& remainder) {
    extra = remainder = 0;
    int32_t gaps = 0, justifiedFrom = lineStart;
    int32_t p = position - 1;
    auto isGapByte = [](uint8_t b) {
        return b == ' ' || b == codeNonBreakingSpace || b == codePageBreak || b == codeLineBreak;
    };
    while (p > lineStart) {
        while (p > lineStart && isGapByte(text[p])) --p;
        while (p > lineStart && text[p] != ' ' && text[p] != 0) --p;
        if (p <= lineStart) break;
        if (text[p] == 0) {
            int32_t q = p - 1;
            while (q > lineStart && text[q] >= 32) --q;
            // Blanks before the last tab are not widened, so the count stops here; other coded
            // units are stepped over.
            if (text[q] == codeTab) {
                justifiedFrom = p + 1;
                break;
            }
            p = q - 1;
            continue;
        }
        ++gaps;
        while (p > lineStart && text[p] == ' ') --p;
    }
    if (gaps == 0 || !ctx.info || !ctx.drawing) return;
    position = justifiedFrom;
    const cDocInfo& info = *ctx.info;
    const int32_t width = ctx.drawing->kind() == zDisplay::kindWindow ? line.screenWidth : line.deviceWidth;
    const double right = info.paperWidth - info.margins[2] - para.rightIndent;
    const int32_t rightX = info.deviceOriginX + int32_t(std::floor((right - info.docOriginX) * info.hScale));
    const int32_t slack = rightX - lineStartX - width;
    // A slack of 10 over 4 gaps gives extra 2 and remainder 2. A line already at or past the right
    // edge gets no widening.
    if (slack > 0) {
        extra = slack / gaps;
        remainder = slack % gaps;
    }
}

// box serves as scratch: its top and bottom are restored on return, but left and right keep the
// last rectangle set.
void fillAroundTextRun(zRect& box, int32_t& previousEnd, int32_t runLeft, int32_t runRight, int32_t cellTop,
                       int32_t cellHeight, int32_t overhang, zDisplay& display) {
    const int32_t top = box.top, bottom = box.bottom, oldEnd = previousEnd;
    const zBrush* brush = display.brush();
    auto fill = [&](int32_t l, int32_t t, int32_t r, int32_t b) {
        box.left = l;
        box.top = t;
        box.right = r;
        box.bottom = b;
        if (brush) display.fillRect(box, *brush);
    };
    // With previousEnd 40, runRight 60 and overhang 2, the full-height strip runs from 59 to 62.
    const int32_t from = std::max(previousEnd, runRight - 1), to = runRight + overhang;
    if (to > from) fill(from, top, to, bottom);
    previousEnd = to;
    // Uses oldEnd because previousEnd has already moved past this run.
    const int32_t left = std::max(runLeft, oldEnd), right = std::max(runRight, oldEnd);
    if (right > left) {
        // Both strips overlap the cell by one unit: for a box from 0 to 20, cellTop 5 and
        // cellHeight 10, they cover 0 to 6 and 14 to 20.
        if (cellTop < bottom) fill(left, top, right, cellTop + 1);
        if (cellHeight > 0) fill(left, cellTop + cellHeight - 1, right, bottom);
    }
    box.top = top;
    box.bottom = bottom;
}

void lineRangeAttrs(const cDocLine& line, int32_t start, int32_t end, const uint8_t* text, int32_t length,
                    cCharAttr& attr, uint16_t& mask) {
    mask = 0;
    attr = line.startAttr;
    if (!text) return;
    // The scan stays inside this line, whatever range the caller passes.
    const int32_t lineEnd = std::min(line.next ? line.next->start : length, length);
    start = std::min(start, lineEnd);
    end = std::min(end, lineEnd);
    int32_t p = line.start;
    // Codes of runs that begin at or before start build the attribute; later ones are
    // compared with it.
    while (p < end) {
        if (!isFormatCode(text[p])) {
            ++p;
            continue;
        }
        // Decided once for a whole group of adjacent codes, so a group beginning at start counts
        // as early even where its later codes lie beyond start.
        const bool early = p <= start;
        while (p < end && isFormatCode(text[p])) {
            const uint8_t code = text[p], value = lineWalk::at(text, length, p + 1);
            if (early) {
                lineWalk::applyCode(attr, code, value);
            } else {
                // Each later code is applied alone to a fresh copy, leaving attr as it was at
                // start.
                cCharAttr changed = attr;
                lineWalk::applyCode(changed, code, value);
                accumulateCharAttrChanges(mask, attr, changed);
            }
            p += formatCodeLength;
        }
    }
}
