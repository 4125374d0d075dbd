// Hit testing: the position in a laid-out line nearest an x, measured on the drawing display
// with the tab widths line breaking stored and the painter's justification.
#include <cmath>

#include "docmodel/cDocInfo.h"
#include "docmodel/inbandCodes.h"
#include "objects/cObject.h"
#include "objects/cObjectList.h"
#include "doceditor/lineEngines.h"
#include "doceditor/lineWalk.h"

namespace {
using lineWalk::at;

// Codes that enter the measuring step even with no text run in front of them, so that a pending
// font is selected before the item itself is measured. The last test is a range, so it depends on
// the order of the code values.
bool isItemCode(uint8_t t) {
    return t == codeTab || t == codeNonBreakingSpace || t == codePageBreak || t == codeLineBreak || t == codeAnchor ||
           t == codeEquationNumber || (t >= codeFigureField && t <= codeDate);
}
}  // namespace

// Walks the line from its start in runs of text and in-band codes until X, the right edge of what
// has been passed, reaches the target T. C is the x of the position last taken, and take() records
// that position in pos. With no document info or drawing display, pos is left untouched.
void lineXToPosition(const cDocLine& line, double x, const cStyleAttr& style, const uint8_t* text, int32_t length,
                     cParaPosInfo& pos, cLineContext& ctx) {
    if (!ctx.info || !ctx.drawing) return;
    if (!text) length = 0;
    const cDocInfo& info = *ctx.info;
    cLineDisplay& d = *ctx.drawing;
    cDisplayLock hold(d);

    // When the target is at or left of leftX the loop below never runs, and the offset in pos
    // stays as it is after this call.
    const lineWalk::lineSetup w = lineWalk::beginLineWalk(line, style, text, length, pos, ctx);
    const int32_t lineEnd = w.lineEnd, visibleEnd = w.visibleEnd, leftX = w.leftX, justified = w.justified;
    int32_t X = leftX, C = leftX, extra = w.extra, remainder = w.remainder;
    cCharAttr local = line.startAttr;
    pos.behindObject = 0;
    zTextMetrics m;
    int32_t overhang = w.overhang, descent = w.descent;
    // The target is shifted by half the overhang of the current font, so it has to be shifted
    // again whenever the overhang changes.
    int32_t T = lineWalk::toDeviceX(info, x) - overhang / 2;
    const uint8_t threshold = w.threshold;
    bool fontPending = false;

    // local is stored unresolved here; the attributes are completed from the style once, after the
    // walk.
    auto take = [&](int32_t p) {
        pos.offset = p;
        pos.charAttr = local;
        pos.overhang = overhang;
        pos.descent = descent;
    };

    int32_t s = line.start, p = line.start;
    lineWalk::shownText shown;
    while (s < lineEnd && X < T) {
        uint8_t t;
        bool gap = false;
        for (;;) {
            while (p < lineEnd && text[p] > threshold) ++p;
            t = p < lineEnd ? text[p] : 33;
            if (t != ' ') break;
            while (p < lineEnd && text[p] == ' ') ++p;
            t = p < lineEnd ? text[p] : 33;
            // Only a gap behind the justified offset and before the visible end is stretched. The
            // run then ends behind its spaces, so that the extra width can be added gap by gap.
            if (p > justified && t != ' ' && p < visibleEnd) {
                gap = true;
                break;
            }
            if (!(p < lineEnd && t > 32)) break;
        }
        if (p > s || isItemCode(t)) {
            const int32_t S = C;
            if (fontPending) {
                // Resolved in a copy, because later codes must apply to the line's own unresolved
                // attributes.
                cCharAttr r = local;
                resolveCharAttr(r, style);
                if (d.selectRunFont(r, m)) {
                    // Going from overhang 6 to 2 moves T right by 3 - 1 = 2, and X and C by 4, the
                    // part of the old overhang that the earlier widths had left out.
                    T = T + overhang / 2 - m.overhang / 2;
                    if (X > leftX && overhang > m.overhang) {
                        X += overhang - m.overhang;
                        C += overhang - m.overhang;
                    }
                    descent = m.descent;
                    overhang = m.overhang;
                }
                fontPending = false;
            }
            // Such a run counts as one character: it is measured as a single "?" or "_", and a hit
            // takes it whole or not at all.
            const bool oneCharField = p > s && at(text, length, p) == 0 && (text[s] == '-' || text[s] == '_');
            if (p > s) {
                X += (oneCharField ? d.extent(text[s] == '-' ? "?" : "_") : d.extent(text + s, p - s)) - overhang;
                if (gap) {
                    X += extra;
                    // The pixels that do not divide evenly go one each to the first gaps: with
                    // extra 2 and remainder 3, three gaps grow by 3 and the later ones by 2.
                    if (remainder > 0) ++X, --remainder;
                }
            }
            // Attribute codes alone never move the position, as the caret engine places it:
            // a hit behind them before an item stays where the run began.
            if (X < T && p < lineEnd && p > s) {
                C = X;
                take(p);
            } else if (oneCharField) {
                // With C at 50 and X at 60, a target of 56 goes behind the field's character and
                // 55 stays before it.
                if (T > (X + C) / 2) {
                    C = X;
                    take(p);
                }
            } else if (p > s) {
                // The target lies inside this run, or the run reaches the line end, whatever the
                // target. The fit moves k forward from s, and k still at s means that no character
                // was taken.
                int32_t k = s;
                fitTextInWidth(&line, T - C, k, p, d, text, overhang);
                bool taken = k > s;
                if (!taken) {
                    // Takes back the overhang shift made above, since the position stays where it
                    // was.
                    C = S;
                } else {
                    // The measured text lacks the stretch of the gap, so its last space is judged
                    // apart: k steps back before it, and the middle of the widened space decides
                    // the side.
                    const bool gapCase = gap && text[k - 1] == ' ' && at(text, length, k) != ' ';
                    if (gapCase) --k;
                    if (k > s) C += d.extent(text + s, k - s) - overhang;
                    if (gapCase && T > (X + C) / 2) {
                        ++k;
                        C = X;
                    } else if (k == s) {
                        taken = false;
                    }
                    if (taken) take(k);
                }
            }
        }
        // Reached only while the target is still to the right, so an item's code is not read once
        // the hit has been found.
        if (X < T && p < lineEnd && t < 32) {
            int32_t w = 0;
            bool item = true;
            switch (t) {
                // The zero byte clears the field kind and object number set at a field code, so
                // positions taken between the two carry the field's number.
                case 0:
                    ++p;
                    pos.kindAtCaret = 0;
                    pos.objectIndex = -1;
                    C = X;
                    take(p);
                    item = false;
                    break;
                case codeFont: case codeSize: case codeStyleBits: case codeVpos: case codeColor:
                    lineWalk::applyCode(local, t, at(text, length, p + 1));
                    // Colour does not change widths, so it needs no new font. The others wait for
                    // the next measured run or item, and several codes in a row cost one
                    // selection.
                    if (t != codeColor) fontPending = true;
                    p += formatCodeLength;
                    item = false;
                    break;
                case codeTab:
                    // The width stored in the tab's own bytes is used as it stands, with no
                    // overhang taken off.
                    w = lineWalk::numberAt(text, length, p + 1);
                    p += 6;
                    break;
                case codeNonBreakingSpace:
                    w = d.extent(" ") - overhang;
                    ++p;
                    break;
                case codePageBreak: case codeLineBreak:
                    // No width: a target beyond the break stays before it.
                    ++p;
                    item = false;
                    break;
                case codeFigureField: case codeTableField: case codeReferenceField: case codeEquationField:
                    ++p;
                    pos.kindAtCaret = 3;
                    pos.fieldCode = t;
                    pos.objectIndex = lineWalk::fieldNumber(text, length, p);
                    C = X;
                    take(p);
                    item = false;
                    break;
                case codeAnchor: case codeEquationNumber: {
                    const int32_t number = lineWalk::numberAt(text, length, t == codeAnchor ? p + 1 : p + 3);
                    p += t == codeAnchor ? 4 : 6;
                    cObject* object = info.objects ? info.objects->object(number) : nullptr;
                    // An anchor whose object is not found keeps width 0 and is simply stepped
                    // over.
                    if (object) w = object->pixelWidth(d.display());
                    if (object && T < X + w) {
                        // behindObject and the object number are set only when the target falls
                        // before the object's right edge; an object passed by leaves no trace in
                        // pos.
                        pos.behindObject = T > X + w / 2 ? 1 : 0;
                        pos.kindAtCaret = t == codeAnchor ? 1 : 2;
                        pos.objectIndex = int16_t(number);
                    }
                    break;
                }
                case codeFigureNumber: case codeTableNumber: case codeReferenceNumber:
                    lineWalk::numberedItemText(t, lineWalk::numberAt(text, length, p + 1), shown);
                    w = d.extent(shown.bytes, shown.count) - overhang;
                    p += 4;
                    break;
                case codePageNumber:
                    // The number shown is that of pos.page, so the page must be right before the
                    // walk gets here.
                    lineWalk::pageNumberText(ctx, pos.page, shown);
                    w = d.extent(shown.bytes, shown.count) - overhang;
                    p += 2;
                    break;
                case codeDate:
                    lineWalk::dateText(ctx, at(text, length, p + 1), shown);
                    w = d.extent(shown.bytes, shown.count) - overhang;
                    p += 3;
                    break;
                default:
                    // A byte that may not stand in text ends the walk where it is.
                    return;
            }
            // A code cut off by the line end must not carry the offset beyond the line.
            if (p > lineEnd) p = lineEnd;
            if (item) {
                // For an item 40 wide at X 100, a target of 121 goes behind it and 120 stays
                // before it. In the second case X becomes 140, which ends the loop.
                const bool after = T > X + w / 2;
                X += w;
                if (after) {
                    C = X;
                    take(p);
                }
            }
        }
        s = p;
    }
    // Turns the device x of the taken position, not the requested x, back into document
    // coordinates.
    pos.x = (C - 1 + 0.5 - info.deviceOriginX) / info.hScale + info.docOriginX;
    resolveCharAttr(pos.charAttr, style);
    // The layout starts the next line at the offset where this one ends, so the offset alone
    // cannot tell which of the two lines was hit.
    pos.keptAtLineEnd = pos.offset >= lineEnd ? 1 : 0;
}
