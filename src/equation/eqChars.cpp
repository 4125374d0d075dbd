// Measuring and drawing the characters of an equation: runs, single characters, composed
// glyphs, primes, hats, spaces and tabs, with automatic italic and the italic correction.
#include <algorithm>

#include "docmodel/cDocInfo.h"
#include "equation/cEqTemplates.h"
#include "equation/cEqWriter.h"
#include "platform/font/zFont.h"
#include "platform/gdi/zDisplay.h"

namespace {
constexpr uint8_t primeGlyph = 162, dotGlyph = 215, ellipsisGlyph = 188;
// Entry n belongs to hat code n. Codes 3, 4 and 5 set glyph 183 once, twice and three times; for
// 6, 7 and 8 glyph 152 is not drawn but only lends its ink size to the bar and arrows in drawHats.
constexpr uint8_t hatGlyphs[9] = {0, 136, 152, 183, 183, 183, 152, 152, 152};

// These get the italic correction in front of them. For a run only its first character is tested.
bool isClosing(uint8_t c) {
    return c == 34 || c == 39 || c == 41 || c == 93 || c == 96 || c == 125 || c == 162 || c == 176;
}
bool isLowerLetter(uint8_t c) { return c >= 'a' && c <= 'z'; }
// Greek case classes: lower case with "J" and "V" on one side, the rest on the other.
bool greekLowerClass(uint8_t c) { return (c >= 'a' && c <= 'z') || c == 'J' || c == 'V'; }

// The box is relative to a baseline at 0 and leaves out the internal leading: ascent 20, leading 4
// and descent 5 give top -16 and bottom 5.
void cellBox(const zTextMetrics& tm, int x, int width, cEqRect& box) {
    box = {x, tm.internalLeading - tm.ascent, x + width, tm.descent};
}
}  // namespace

// Codes 14 to 26 are put together from other glyphs. The glyph returned here gives such a code its
// width, in measuring and in drawing alike, so a change moves both together.
uint8_t cEqWriter::composedBaseGlyph(uint8_t code) {
    switch (code) {
    case 14: return 120;
    case 15: case 16: return 162;
    case 17: return 104;
    case 18: return 108;
    case 19: return 43;
    case 20: case 25: case 26: return 92;
    case 21: return 48;
    case 22: case 23: case 24: return 188;
    default: return code;
    }
}

// Reads the record at the caret without moving it. At or past the end only pos is set and the rest
// keeps its defaults; group is not filled in here.
void cEqWriter::peekCharRecord(cEqCharRecord& r) const {
    const int p = caret;
    r = cEqCharRecord();
    r.pos = p;
    if (p < 0 || p >= length()) return;
    r.kind = kinds[size_t(p)];
    r.ch = chars[size_t(p)];
    r.style = uint8_t(styleRun.valueAt(p));
    r.textMode = uint8_t(textModeRun.valueAt(p));
    r.nudgeX = nudgeXRun.valueAt(p);
    r.nudgeY = nudgeYRun.valueAt(p);
    r.inkTop = inkTopRun.valueAt(p);
    r.inkCentre = inkCentreRun.valueAt(p);
    r.size = sizeRun.valueAt(p);
    r.font = fontRun.valueAt(p);
    for (int i = 0; i < 4; ++i) {
        r.hats[i] = uint8_t(hatRuns[i].valueAt(p));
        // The hats are packed from the front, so the first zero ends the list.
        if (!r.hats[i]) break;
    }
}

// Hats are not compared here. Greek characters also have to fall in the same case class to share a
// run.
bool cEqWriter::continuesRun(const cEqCharRecord& r, const cEqCharRecord& s) const {
    if (r.kind != s.kind || r.textMode != s.textMode || r.font != s.font || r.size != s.size ||
        r.nudgeX != s.nudgeX || r.nudgeY != s.nudgeY)
        return false;
    // With automatic italic (bit 0) the italic bit is left out of the comparison, since
    // updateWordStyle decides it later for the whole word. So styles 1 and 3 join, while 0 and 2
    // do not.
    const uint8_t mask = (r.style & 1) ? uint8_t(~2u) : uint8_t(0xFF);
    if ((r.style & mask) != (s.style & mask)) return false;
    return r.kind != eqKind::greek || greekLowerClass(r.ch) == greekLowerClass(s.ch);
}

// ---- Automatic italic and the italic correction.

uint8_t cEqWriter::updateWordStyle(cEqCharRecord& r, const cEqWord& w) {
    if (!(r.style & 1) || w.length <= 0) return r.style;
    // Under automatic italic, character 17 is made italic without asking isUprightWord, and only
    // at its own position.
    if (chars[size_t(w.start)] == 17) {
        if (!(r.style & 2)) {
            r.style |= 2;
            styleRun.setRange(w.start, char(r.style), 1);
        }
        return r.style;
    }
    if (r.kind != eqKind::letter) return r.style;
    // The whole word decides, so the bit is changed over w.length positions and not just at r. The
    // record's style changes with it, to stay in step with the stored run.
    const bool upright = isUprightWord(w);
    const bool italic = (r.style & 2) != 0;
    if (upright == !italic) return r.style;
    if (upright) {
        r.style &= uint8_t(~2u);
        styleRun.applyBits(w.start, char(~2), 0, w.length);
    } else {
        r.style |= 2;
        styleRun.applyBits(w.start, char(~0), 2, w.length);
    }
    return r.style;
}

// Here x is a pen position when drawing and a width when measuring. Both passes have to call this
// for the same characters, or the drawn text leaves its measured box.
void cEqWriter::addItalicCorrection(int level, const cEqCharRecord& r, int& x) {
    if (!r.group || !r.group->italicEnd || r.pos <= 0) return;
    const uint8_t before = kinds[size_t(r.pos - 1)];
    // Relies on the order of the eqKind values: every kind from other to symbol counts as a
    // character that can lean into the next one.
    if (before < eqKind::other || before > eqKind::symbol) return;
    const uint8_t c = chars[size_t(r.pos - 1)];
    // Lower-case letters other than d and f get no correction: a bracket after "a" stays put, one
    // after "f" or "A" moves.
    if (before == eqKind::letter && isLowerLetter(c) && c != 'd' && c != 'f') return;
    x += toPixels(level, spacing.italicCorrection);
}

// ---- Cached ink values.

void cEqWriter::cacheInk(cEqCharRecord& r, uint8_t, int inkTop, int inkCentre) {
    // The values go into the record for the current pass and into the runs, where peekCharRecord
    // finds them again. Callers take an inkTop of 0 as not yet measured. What the two numbers mean
    // depends on the character; for code 19 the second is not a centre at all.
    r.inkTop = int16_t(inkTop);
    r.inkCentre = int16_t(inkCentre);
    inkTopRun.setRange(r.pos, int16_t(inkTop), 1);
    inkCentreRun.setRange(r.pos, int16_t(inkCentre), 1);
}

void cEqWriter::measureOneInk(uint8_t glyph, int divisor, cEqRect& ink) {
    const int w = std::max(1, advance(glyph)), h = std::max(1, metrics().height);
    measureGlyphInk(glyph, w, h, ink, divisor);
}

// Needs the character's own font selected on entry, because r.ch is measured in the current font.
// The inkTop cached here is what drawHats later builds on.
void cEqWriter::fitHats(int level, cEqCharRecord& r, cEqRect& box) {
    if (r.inkTop == 0 || remeasure) {
        int top = 0, centre = 0;
        measureGlyphTop(r.ch, top, centre);
        cacheInk(r, r.ch, top, centre);
    }
    const int g = toPixels(level, spacing.hatGap);
    int stack = 0;
    for (int i = 0; i < r.hatCount(); ++i) {
        cEqRect ink;
        glyphInk(hatGlyphs[std::min<int>(r.hats[i], 8)], level, ink);
        // Each hat takes one gap plus its ink height, the same step by which drawHats climbs.
        stack += g + (ink.bottom - ink.top);
    }
    // inkTop counts down from the box top, so only what sticks out above it enlarges the box. With
    // inkTop 6, gap 2 and two hats 3 high, the stack is 10 and the top rises by 4.
    if (r.inkTop - stack < 0) box.top += r.inkTop - stack;
}

// ---- Tabs and spaces.

void cEqWriter::measureTab(int level, int boxLeft, int x, cEqCharRecord& r, cEqRect& box) {
    selectCharFont(level, r);
    // No level is passed, so tab stops do not shrink in nested levels.
    const int t = basePixels(spacing.tabWidth);
    // Stops count from the left of the box, and the next one lies strictly beyond x: with t 40,
    // boxLeft 10 and x 50 the stop is 90, not 50. A tab width of 0 or less gives an empty box.
    const int stop = t > 0 ? boxLeft + t * ((x - boxLeft) / t + 1) : x;
    cellBox(metrics(), x, stop - x, box);
}

void cEqWriter::drawTab(int baseline, int boxLeft, int& x) {
    const int t = basePixels(spacing.tabWidth);
    // The same formula as in measureTab; the two must stay equal or the text after a tab is drawn
    // away from its box.
    const int stop = t > 0 ? boxLeft + t * ((x - boxLeft) / t + 1) : x;
    // An arrow towards the stop, its taller head stroke further back. The width tests keep the
    // strokes from starting left of the tab: at width 2, stop - 3 would already lie before x.
    if (showsSpaces() && stop - x > 1) {
        line(x + 1, baseline - 4, stop, baseline - 4, 1);
        line(stop - 2, baseline - 5, stop - 2, baseline - 2, 1);
        if (stop - x > 2) line(stop - 3, baseline - 6, stop - 3, baseline - 1, 1);
    }
    x = stop;
}

void cEqWriter::measureSpace(int level, int x, cEqCharRecord& r, cEqRect& box) {
    selectCharFont(level, r);
    // Codes 1 to 4 are spaces of a set width, scaled by level; any other code takes its advance
    // from the font.
    const int w = r.ch >= 1 && r.ch <= 4 ? toPixels(level, spacing.spaceWidth[r.ch - 1]) : advance(r.ch);
    cellBox(metrics(), x, w, box);
}

void cEqWriter::spaceMark(int x0, int x1, int baseline) {
    const zPoint pts[4] = {{x0 + 1, baseline - zoom - 1}, {x0 + 1, baseline - 1}, {x1 - 1, baseline - 1},
                           {x1 - 1, baseline - zoom - 2}};
    zPen pen(zGdi::psSolid, 1, drawDisplay->textColor());
    drawDisplay->pushPen(&pen);
    drawDisplay->polyline(pts, 4);
    // The pen is a local object, so it has to come off the display before the function returns.
    drawDisplay->popPen();
}

// Takes its width from measureSpace, so the drawn and measured spaces cannot differ.
void cEqWriter::drawSpace(int level, int baseline, int& x, cEqCharRecord& r) {
    cEqRect b;
    measureSpace(level, x, r, b);
    if (showsSpaces()) spaceMark(x, b.right, baseline);
    x = b.right;
}

// ---- Runs.

void cEqWriter::measureRun(int level, int x, const cEqWord& w, cEqCharRecord& r, cEqRect& box) {
    selectCharFont(level, r);
    int ext = extent(chars.data() + w.start, w.length);
    // The correction is part of the run's width here; drawRun instead moves the pen by it before
    // the text goes out.
    if (isClosing(chars[size_t(w.start)])) addItalicCorrection(level, r, ext);
    cellBox(metrics(), x, ext, box);
}

void cEqWriter::drawRun(int level, int baseline, int& x, const cEqWord& w, cEqCharRecord& r) {
    selectCharFont(level, r);
    if (isClosing(chars[size_t(w.start)])) addItalicCorrection(level, r, x);
    const zTextMetrics& tm = metrics();
    // Nudges count in quarters of zoom, positive y upwards: at zoom 4 a nudge of 3 is 3 pixels.
    // They shift the glyphs only, never the pen, so the text that follows does not move.
    drawDisplay->textOut(x + zoom * r.nudgeX / 4, baseline - tm.ascent - zoom * r.nudgeY / 4,
                         reinterpret_cast<const char*>(chars.data() + w.start), w.length);
    x += extent(chars.data() + w.start, w.length);
}

// ---- Single characters and operators.

void cEqWriter::measureCharacter(int level, int x, cEqCharRecord& r, cEqRect& box, bool symbol) {
    selectCharFont(level, r);
    // Copied, because cellBox needs the character font's numbers after the ink measurements below.
    const zTextMetrics tm = metrics();
    int width;
    if (!symbol && (r.ch == 15 || r.ch == 16)) {
        cEqRect ink;
        glyphInk(primeGlyph, level, ink);
        // Codes 15 and 16 are two and three primes, each step being the ink width plus half of it,
        // at least 1. Ink from 2 to 6 gives w 4 and step 6, so three primes take 3 * 6 + 2 = 20,
        // the distance drawCharacter also advances.
        const int w = ink.right - ink.left, step = w + std::max(1, w / 2);
        width = (r.ch == 16 ? 3 : 2) * step + ink.left;
        addItalicCorrection(level, r, width);
    } else if (r.ch >= 32) {
        width = advance(r.ch);
        if (!symbol && isClosing(r.ch)) addItalicCorrection(level, r, width);
    } else {
        const uint8_t base = composedBaseGlyph(r.ch);
        width = advance(base);
        // Measuring ink is needed only once per character; remeasure forces it again. drawComposed
        // reads these values without checking them, so measuring has to come before drawing.
        if (r.inkTop == 0 || remeasure) {
            cEqRect ink;
            int top = 0, centre = 0;
            switch (r.ch) {
            case 17: case 18:
                measureGlyphTop(base, top, centre);
                cacheInk(r, base, top, centre);
                break;
            case 22:
                measureOneInk(ellipsisGlyph, 40, ink);
                // Only the middle height is needed here, so the old inkCentre is written back
                // unchanged.
                cacheInk(r, base, (ink.top + ink.bottom) / 2, r.inkCentre);
                break;
            case 21: case 23: case 24:
                measureOneInk(dotGlyph, 40, ink);
                // The middle of the dot's ink in both directions, which drawComposed subtracts to
                // put the dot's centre on a point.
                cacheInk(r, base, (ink.top + ink.bottom) / 2, (ink.left + ink.right) / 2);
                break;
            case 19: {
                cEqRect minus;
                measureGlyphInk(43, std::max(1, advance(43)), std::max(1, tm.height), ink, 20);
                // Both signs are measured over the plus sign's width. What is kept is the top of
                // the plus and the bottom of the minus, the two edges that face each other when
                // the minus is set above.
                measureGlyphInk(45, std::max(1, advance(43)), std::max(1, tm.height), minus, 50);
                cacheInk(r, base, ink.top, minus.bottom);
                break;
            }
            case 20:
                measureGlyphInk(dotGlyph, std::max(1, advance(92)), std::max(1, tm.height), ink, 40);
                // Here inkTop holds the bottom of the dot, so that the lowest dot can rest on the
                // baseline.
                cacheInk(r, base, ink.bottom, (ink.left + ink.right) / 2);
                break;
            default: break;
            }
        }
    }
    cellBox(tm, x, width, box);
    if (r.ch >= 32 && r.hatCount()) {
        selectCharFont(level, r);
        fitHats(level, r, box);
    }
}

void cEqWriter::drawCharacter(int level, int baseline, int& x, cEqCharRecord& r, bool symbol) {
    selectCharFont(level, r);
    const zTextMetrics tm = metrics();
    const int dx = zoom * r.nudgeX / 4, dy = zoom * r.nudgeY / 4;
    const int top = baseline - tm.ascent - dy;
    // The pen is kept apart from the nudge: glyphs go to at + dx, while x is advanced from at
    // alone.
    int at = x;
    if (!symbol && (r.ch == 15 || r.ch == 16)) {
        cEqRect ink;
        glyphInk(primeGlyph, level, ink);
        const int w = ink.right - ink.left, step = w + std::max(1, w / 2);
        addItalicCorrection(level, r, at);
        const int n = r.ch == 16 ? 3 : 2;
        for (int i = 0; i < n; ++i) glyphAt(at + dx + i * step, top, primeGlyph);
        x = at + (n - 1) * step + ink.left + step;
    } else if (r.ch >= 32) {
        if (!symbol && isClosing(r.ch)) addItalicCorrection(level, r, at);
        glyphAt(at + dx, top, r.ch);
        x = at + advance(r.ch);
    } else {
        drawComposed(level, baseline - dy, at + dx, top, r);
        x = at + advance(composedBaseGlyph(r.ch));
    }
    if (r.hatCount()) {
        selectCharFont(level, r);
        // inkTop was measured from below the internal leading, so the leading is added before the
        // hats are placed. The nudge is already in both coordinates, so hats follow their
        // character.
        drawHats(level, r, at + dx, top + metrics().internalLeading);
    }
}

// The last argument tells symbols apart: for them codes 15 and 16 are not expanded into primes and
// closing characters get no italic correction.
void cEqWriter::measureChar(int level, int x, cEqCharRecord& r, cEqRect& box) { measureCharacter(level, x, r, box, false); }
void cEqWriter::drawChar(int level, int baseline, int& x, cEqCharRecord& r) { drawCharacter(level, baseline, x, r, false); }
void cEqWriter::measureSymbol(int level, int x, cEqCharRecord& r, cEqRect& box) { measureCharacter(level, x, r, box, true); }
void cEqWriter::drawSymbol(int level, int baseline, int& x, cEqCharRecord& r) { drawCharacter(level, baseline, x, r, true); }

// Expects the character's font to be selected, and top to be the cell top with the nudge applied.
// It does not move the pen; drawCharacter does that from the base glyph.
void cEqWriter::drawComposed(int level, int baseline, int x, int top, cEqCharRecord& r) {
    const zTextMetrics tm = metrics();
    const int axis = axisHeight(level);
    switch (r.ch) {
    case 14:
        // Glyph 120 only sets the width. Glyph 44 stands an eighth of the spare width from the
        // left: advances 40 and 16 put it 3 pixels in.
        glyphAt(x + (advance(120) - advance(44)) / 8, top, 44);
        break;
    case 17: case 18: {
        const uint8_t g = r.ch == 17 ? 104 : 108;
        glyphAt(x, top, g);
        const int p = toPixels(level, spacing.barStroke), pen = std::max(1, p / 3);
        // The bar is two thirds of the letter's advance, centred on its ink and p below the ink
        // top. For code 18 it is an eighth shorter, a little further right and p / 3 lower.
        const int e = 2 * advance(g) / 3;
        const int y = top + r.inkTop + tm.internalLeading + p;
        if (r.ch == 17) {
            const int x0 = x + r.inkCentre - e / 2;
            line(x0, y, x0 + e, y, pen);
        } else {
            const int e2 = e - e / 8, x0 = x + r.inkCentre + e2 / 8 - e2 / 2;
            line(x0, y + p / 3, x0 + e2, y + p / 3, pen);
        }
        break;
    }
    case 19: {
        glyphAt(x, top, 43);
        const int q = toPixels(level, spacing.minusPlusGap);
        // Puts the bottom of the minus q above the top of the plus. With inkTop 8, inkCentre 14
        // and q 2 the cell starts at top - 8 and the ink ends at top + 6. Gaps under 2 get one
        // pixel more.
        glyphAt(x, top + r.inkTop - r.inkCentre - q - (q < 2 ? 1 : 0), 45);
        break;
    }
    case 20: {
        int h = advance(92) / 2;
        // An even h makes h / 2 exact, so the upper dots lie equally far from the lower one: h 12
        // gives centres at 6, 12 and 18.
        if (h % 2) --h;
        const int c = r.inkCentre, b = r.inkTop;
        glyphAt(x + h - c, baseline - b, dotGlyph);
        glyphAt(x + h / 2 - c, baseline - b - h, dotGlyph);
        glyphAt(x + 3 * h / 2 - c, baseline - b - h, dotGlyph);
        break;
    }
    case 21: {
        const int cx = x + advance(48) / 2 - r.inkCentre, cy = baseline + axis - r.inkTop, s = advance(188) / 4;
        for (int i = -1; i <= 1; ++i) glyphAt(cx, cy + i * s, dotGlyph);
        break;
    }
    case 22:
        glyphAt(x, baseline + axis - r.inkTop, ellipsisGlyph);
        break;
    case 23: case 24: {
        const int cx = x + advance(188) / 2 - r.inkCentre, cy = baseline + axis - r.inkTop, s = advance(188) / 4;
        // The sign sets the slope: code 23 runs down from left to right, code 24 runs up.
        const int sx = r.ch == 23 ? s : -s;
        glyphAt(cx - sx, cy - s, dotGlyph);
        glyphAt(cx, cy, dotGlyph);
        glyphAt(cx + sx, cy + s, dotGlyph);
        break;
    }
    case 25: case 26: {
        const uint8_t g = r.ch == 25 ? 60 : 62;
        glyphAt(x, top, g);
        // The second sign ends flush with the width of glyph 92, which is the advance
        // drawCharacter uses.
        glyphAt(x + advance(92) - advance(g), top, g);
        break;
    }
    default: break;
    }
}

void cEqWriter::drawHats(int level, cEqCharRecord& r, int x, int top) {
    selectFont(level, 0, 100, 255);
    const int ascent = metrics().ascent;
    const int g = toPixels(level, spacing.hatGap);
    // y0 is the line on which the next hat's ink rests, starting one gap above the character's
    // ink.
    int y0 = top + r.inkTop - g;
    const int C = x + r.inkCentre;
    zBrush brush(drawDisplay->textColor());
    zPen pen(zGdi::psSolid, 1, drawDisplay->textColor());
    for (int i = 0; i < r.hatCount(); ++i) {
        const int kind = std::min<int>(r.hats[i], 8);
        const uint8_t glyph = hatGlyphs[kind];
        cEqRect ink;
        glyphInk(glyph, level, ink);
        const int L = ink.left, T = ink.top, R = ink.right, B = ink.bottom, W = R - L;
        const int cellTop = y0 - B - ascent;  // ink bottom on y0
        switch (kind) {
        case 1: case 2: case 3: glyphAt(C - (L + R) / 2, cellTop, glyph); break;
        case 4:
            // The pair is symmetric about C with a gap of one and a half dot widths: for W 4 the
            // ink starts at C - 7 and C + 3. The three dots of case 5 stand one width apart.
            glyphAt(C - 7 * W / 4 - L, cellTop, glyph);
            glyphAt(C + 3 * W / 4 - L, cellTop, glyph);
            break;
        case 5:
            glyphAt(C - 5 * W / 2 - L, cellTop, glyph);
            glyphAt(C - W / 2 - L, cellTop, glyph);
            glyphAt(C + 3 * W / 2 - L, cellTop, glyph);
            break;
        case 6: {
            const int h = std::max(1, 2 * (B - T) / 3), l = C - 5 * W / 8;
            fill(l, y0 - h, l + 5 * W / 4, y0);
            break;
        }
        case 7: case 8: {
            int t = 2 * (B - T) / 3;
            // An odd thickness gives the shaft a middle row for the arrow tip. A height of 1 makes
            // t 0 and then -1, hence the lower limit that follows.
            if (t % 2 == 0) --t;
            t = std::max(1, t);
            const int v = std::max(1, (B - T) / 2);
            // Shaft 3W/4 and head W/2 add up to 5W/4, the length of the bar in case 6. For W 8 the
            // right arrow runs from C - 5 to C + 5.
            const int sx = kind == 7 ? C - 5 * W / 8 : C - W / 8, len = 3 * W / 4;
            fill(sx, y0 - t, sx + len, y0);
            const int mid = y0 - t / 2 - 1;
            zPoint head[3];
            if (kind == 7) {
                const int e = sx + len;
                head[0] = {e, y0 - t - v}, head[1] = {e + W / 2, mid}, head[2] = {e, y0 + v - 1};
            } else {
                const int e = sx - 1;
                head[0] = {e, y0 - t - v}, head[1] = {e - W / 2, mid}, head[2] = {e, y0 + v - 1};
            }
            drawDisplay->pushPen(&pen);
            drawDisplay->pushBrush(&brush);
            drawDisplay->polygon(head, 3);
            drawDisplay->popBrush();
            drawDisplay->popPen();
            break;
        }
        default: break;
        }
        y0 -= (B - T) + g;
    }
}

// ---- Templates.

void cEqWriter::measureTemplate(cEqGroup* g, int level, int x, cEqCharRecord& r, cEqRect& box) {
    box = cEqRect();
    // The layout is done as if the template stood at 0; the box and the child groups are then
    // moved by x together, since drawing uses the children's own positions. The character byte is
    // read as a signed number.
    cEqTemplates::layout(r.kind - eqKind::templateBase, int8_t(r.ch), g, *this, level, box);
    box.left += x, box.right += x;
    if (x)
        for (cEqGroup* c = g->firstChild; c; c = c->next) c->shiftX(x);
}

void cEqWriter::drawTemplate(cEqGroup* g, int level, int baseline, cEqCharRecord& r) {
    cEqTemplates::draw(r.kind - eqKind::templateBase, int8_t(r.ch), g, *this, level, baseline);
}
