// Stepping positions through paragraph text, line lookup, line edges and heights, position
// record syncs and the attributes in force at a position or over a stretch.
#include "doceditor/paraPositions.h"

#include <cmath>

#include "docmodel/cDocInfo.h"
#include "docmodel/cStyleTable.h"
#include "docmodel/inbandCodes.h"
#include "doceditor/lineEngines.h"
#include "doceditor/lineWalk.h"
#include "util/text/cEditStr.h"

namespace {
bool isBreakByte(uint8_t b) { return b == ' ' || b == codeNonBreakingSpace || b == codePageBreak || b == codeLineBreak; }
bool isItemCode(uint8_t b) { return b >= codeFigureField && b <= codeDate; }

// The first byte of the unit whose NUL stands at nul: back over bytes of 32 and more; -1 when
// the paragraph's start is reached first.
int32_t unitStart(const cParaView& para, int32_t nul) {
    int32_t q = nul - 1;
    while (q >= 0 && para.at(q) >= 32) --q;
    // The byte found need not be a code: when plain text precedes the NUL it can be an earlier
    // NUL, so callers test what stands there.
    return q;
}
}  // namespace

cParaView cParaView::of(const cEditLine& line) {
    // The cast gives null for a line whose info is not a paragraph record, which is why the
    // functions below test spec. The view borrows the text and does not own it.
    return {reinterpret_cast<const uint8_t*>(line.text), line.length, dynamic_cast<cParaSpec*>(line.info)};
}

// Moves past a whole unit: a code byte, its value bytes and the closing NUL. A code at 4 with its
// NUL at 6 leads to 7. Text and break bytes are not units and leave pos where it is, so callers
// must step over those themselves.
void paraSkipCode(const cParaView& para, int32_t& pos) {
    if (pos >= para.length) {
        // length + 1 means past the paragraph, as distinct from length, the position at its end.
        pos = para.length + 1;
        return;
    }
    const uint8_t b = para.at(pos);
    if (b == 0) {
        // A NUL of its own is one byte; it never swallows the text after it.
        ++pos;
        return;
    }
    if (b >= 33 || isBreakByte(b)) return;
    int32_t q = pos + 1;
    while (q < para.length && para.text[q] != 0) ++q;
    // A unit without a closing NUL takes up the rest of the paragraph.
    pos = q < para.length ? q + 1 : para.length + 1;
}

void paraSkipAttrCodes(const cParaView& para, int32_t& pos) {
    while (pos < para.length && isFormatCode(para.at(pos))) paraSkipCode(para, pos);
}

// Moves from behind a run of attribute units to the first code of that run. In a text with "a" at
// 0, a code at 1, its value at 2, its NUL at 3 and "b" at 4, position 4 becomes 1. A tab, a field
// or plain text ends the run.
void paraBackOverAttrCodes(const cParaView& para, int32_t& pos) {
    while (pos > 0 && pos <= para.length && para.at(pos - 1) == 0) {
        const int32_t u = unitStart(para, pos - 1);
        if (u < 0 || !isFormatCode(para.at(u))) break;
        pos = u;
    }
}

// Moves one caret step to the right, passing the codes that have no width. Positions inside a
// number field's text count as caret positions; other items and tabs are passed whole. From the
// end it goes to length + 1, which tells the caller to leave the paragraph.
void paraNextCharPos(const cParaView& para, int32_t& pos) {
    if (pos >= para.length) {
        pos = para.length + 1;
        return;
    }
    if (pos < 0) pos = 0;
    if (para.at(pos) == 0) ++pos;
    paraSkipAttrCodes(para, pos);
    // The field's code is stepped over together with its first digit: with the code at 3, digits
    // at 4 and 5 and the NUL at 6, position 3 leads to 5.
    if (isNumberField(para.at(pos))) ++pos;
    // A field text beginning with '-' or '_' is shown as a single character, so one step crosses
    // all of it and stops on its NUL.
    if (pos > 0 && isNumberField(para.at(pos - 1)) && (para.at(pos) == '-' || para.at(pos) == '_')) {
        while (pos < para.length && para.at(pos) != 0) ++pos;
        return;
    }
    const uint8_t b = para.at(pos);
    if (pos < para.length && (b == codeTab || (b >= 19 && b <= codeDate))) {
        paraSkipCode(para, pos);
        // An unterminated unit yields length + 1, but one step over it should stop at the
        // paragraph's end first.
        if (pos > para.length) pos = para.length;
        return;
    }
    ++pos;
}

// Moves one caret step to the left and ends ahead of the attribute codes that apply to the
// character reached. A result of -1 means before the paragraph, the counterpart of length + 1 in
// paraNextCharPos.
void paraPrevCharPos(const cParaView& para, int32_t& pos) {
    if (pos > para.length) pos = para.length;
    if (pos <= 0) {
        pos = -1;
        return;
    }
    // On a NUL the caret may stand behind a number field's last digit. A field shown as one
    // character is crossed in one step, otherwise the caret moves onto the last digit.
    if (pos < para.length && para.at(pos) == 0) {
        const int32_t u = unitStart(para, pos);
        if (u >= 0 && isNumberField(para.at(u))) {
            const uint8_t first = para.at(u + 1);
            pos = first == '_' ? u + 1 : first == '-' ? u : pos - 1;
            return;
        }
    }
    --pos;
    // The step left the front of an item's text, so the item's code and the attribute codes ahead
    // of it are passed as well.
    if (isItemCode(para.at(pos))) {
        paraBackOverAttrCodes(para, pos);
        --pos;
    }
    if (pos >= 0 && pos < para.length && para.at(pos) == 0) {
        const int32_t u = unitStart(para, pos);
        if (u < 0) {
            pos = -1;
            return;
        }
        // Tabs and other units are entered at their code byte, which makes them a single step.
        if (!isNumberField(para.at(u))) {
            pos = u;
        } else {
            const uint8_t first = para.at(u + 1);
            pos = first == '-' || first == '_' ? u + 1 : pos - 1;
        }
    }
    if (pos >= 0) paraBackOverAttrCodes(para, pos);
}

// Besides blanks this passes tabs and attribute units, but stops at an item, since an item shows
// text and belongs to a word.
void paraSkipBlanks(const cParaView& para, int32_t& pos) {
    while (pos < para.length) {
        const uint8_t b = para.at(pos);
        if (isBreakByte(b) || b == 0) ++pos;
        else if (b < 32 && !isItemCode(b)) paraSkipCode(para, pos);
        else break;
    }
    // paraSkipCode can return length + 1, and the step back over attribute codes works only up to
    // length.
    if (pos > para.length) pos = para.length;
    // Codes in front of the next word stay with it. This can take pos back behind where it started
    // when the start itself followed such codes.
    paraBackOverAttrCodes(para, pos);
}

void paraSkipWord(const cParaView& para, int32_t& pos) {
    while (pos < para.length) {
        const uint8_t b = para.at(pos);
        if (isBreakByte(b) || b == codeTab) break;
        // Items and attribute units inside a word are passed whole, so their value bytes are not
        // mistaken for blanks.
        if (b != 0 && b < 32) paraSkipCode(para, pos);
        else ++pos;
    }
    if (pos > para.length) pos = para.length;
    paraBackOverAttrCodes(para, pos);
}

int32_t paraSkipToWordEnd(const cParaView& para, int32_t& pos) {
    paraSkipBlanks(para, pos);
    paraSkipWord(para, pos);
    return pos;
}

int32_t paraLineWordEnd(const cParaView& para, int32_t lineStart) {
    // A line may begin behind attribute codes that end the line above (after an object, or at
    // the paragraph's end); going back over them must not take the word end onto that line.
    int32_t pos = lineStart;
    paraSkipToWordEnd(para, pos);
    // Lines never break at a nonbreaking space: the words it joins are one word here.
    while (pos < para.length && para.at(pos) == codeNonBreakingSpace) {
        ++pos;
        paraSkipWord(para, pos);
    }
    return pos < lineStart ? lineStart : pos;
}

void paraNextWordStart(const cParaView& para, int32_t& pos) {
    if (!para.spec) return;
    if (pos >= para.length) {
        pos = para.length + 1;
        return;
    }
    const int32_t from = pos < 0 ? 0 : pos;
    pos = from;
    paraSkipBlanks(para, pos);
    // Looks at what was just skipped. A blank, break or tab means pos already stands at the next
    // word; attribute codes alone mean the start was inside a word, which still has to be passed.
    // In "ab cd", position 2 stops at 3 here, while position 0 goes on below and also reaches 3.
    for (int32_t q = from; q < pos; ++q) {
        const uint8_t b = para.at(q);
        if (isBreakByte(b)) return;
        if (b == codeTab) return;
        if (b != 0 && b < 32) {
            // Only the unit's first byte tells what it is.
            int32_t next = q;
            paraSkipCode(para, next);
            // The loop's own increment then lands on the byte after the unit.
            q = next - 1;
        }
    }
    paraSkipWord(para, pos);
    paraSkipBlanks(para, pos);
}

// Works in two passes: the first goes back over blanks, tabs and attribute units to the end of the
// previous word, the second to that word's start. In "ab cd", position 5 becomes 3 and position 3
// becomes 0.
void paraPrevWordStart(const cParaView& para, int32_t& pos) {
    if (pos <= 0) {
        pos = -1;
        return;
    }
    if (!para.spec) return;
    int32_t p = pos - 1;
    for (;;) {
        while (p >= 0 && isBreakByte(para.at(p))) --p;
        if (p >= 0 && para.at(p) == 0 && p < para.length) {
            const int32_t u = unitStart(para, p);
            if (u < 0) break;
            p = u - 1;
            // An item is already part of the word, so the first pass ends in front of it.
            if (isItemCode(para.at(u))) break;
            continue;
        }
        break;
    }
    for (;;) {
        while (p >= 0 && para.at(p) >= 33) --p;
        if (p < 0) {
            pos = 0;
            return;
        }
        const uint8_t b = para.at(p);
        // Reached from inside the item's text; the item counts as part of the word and the walk
        // goes on to its left.
        if (isItemCode(b)) {
            --p;
            continue;
        }
        if (isBreakByte(b)) {
            pos = p + 1;
            return;
        }
        if (b != 0) {
            pos = p;
            return;
        }
        const int32_t u = unitStart(para, p);
        if (u < 0) {
            pos = 0;
            return;
        }
        // A tab separates words, so the word begins behind the tab's NUL. Other units are passed
        // as part of the word.
        if (para.at(u) == codeTab) {
            pos = p + 1;
            return;
        }
        p = u - 1;
    }
}

void paraFieldStartBefore(const cParaView& para, int32_t& pos) {
    if (!para.spec) return;
    int32_t q = pos - 1;
    while (q > 0 && para.at(q) >= 32) --q;
    // pos changes only if an item code is found right before the text bytes; in ordinary text it
    // is left alone.
    if (q >= 0 && isItemCode(para.at(q))) {
        pos = q;
        paraBackOverAttrCodes(para, pos);
    }
}

int32_t paraPastFieldEnd(const cParaView& para, int32_t pos) {
    if (pos <= 0 || pos >= para.length || para.at(pos) != 0) return pos;
    const int32_t u = unitStart(para, pos);
    // The NULs of other units are no caret positions behind a digit, so there pos is returned
    // unchanged.
    return u >= 0 && isNumberField(para.at(u)) ? pos + 1 : pos;
}

int32_t paraSkipFieldText(const cParaView& para, int32_t& pos) {
    if (!para.spec) return pos;
    while (pos < para.length && para.at(pos) != 0) ++pos;
    // Steps over the NUL; a text without one ends at length.
    if (pos < para.length) ++pos;
    return pos;
}

int32_t paraLineCount(const cParaView& para) {
    int32_t n = 0;
    if (para.spec)
        for (const cDocLine* l = para.spec->lines; l; l = l->next) ++n;
    return n;
}

int32_t paraLineIndexAt(const cParaView& para, int32_t pos, bool preferLineEnd) {
    if (!para.spec || pos <= 0 || !para.spec->lines) return 0;
    const int32_t limit = preferLineEnd ? pos - 1 : pos;
    int32_t index = 0;
    for (const cDocLine* l = para.spec->lines->next; l && l->start <= limit; l = l->next) ++index;
    return index;
}

cDocLine* paraLine(const cParaView& para, int32_t index) {
    if (!para.spec || index < 0) return nullptr;
    cDocLine* l = para.spec->lines;
    while (l && index-- > 0) l = l->next;
    return l;
}

double paraLineStartX(const cParaAttr& a, const cDocInfo& info, int32_t width, int32_t lineIndex) {
    const double w = width > 0 && info.hScale > 0 ? width / info.hScale : 0;
    const double P = info.paperWidth, ML = info.margins[0], MR = info.margins[2];
    if (a.align == 1) return (P - w + ML - MR + a.leftIndent - a.rightIndent) / 2;
    if (a.align == 2) return P - w - (MR + a.rightIndent);
    // Left aligned and justified lines both start here; the first line's indent has no effect on
    // centred or right aligned text.
    return ML + a.leftIndent + (lineIndex == 0 ? a.firstIndent : 0.0);
}

int32_t paraLineStartDeviceX(const cParaAttr& a, const cDocInfo& info, int32_t width, int32_t lineIndex) {
    const double P = info.paperWidth, ML = info.margins[0], MR = info.margins[2];
    auto toDevice = [&](double x) {
        return info.deviceOriginX + int32_t(std::floor(info.hScale * (x - info.docOriginX)));
    };
    // The edge or centre is rounded to the device before the whole-unit width is taken off, so the
    // right edge of right aligned lines falls on the same column whatever their width.
    if (a.align == 1) return toDevice((P + ML - MR + a.leftIndent - a.rightIndent) / 2) - width / 2;
    if (a.align == 2) return toDevice(P - a.rightIndent - MR) - width;
    return toDevice(ML + a.leftIndent + (lineIndex == 0 ? a.firstIndent : 0.0));
}

double paraPointsToMm(const cDocInfo& info, uint8_t points) {
    return points == 0 ? 0.0 : info.ceilToDevice(points * mmPerPoint);
}

double paraLineAdvance(const cParaView& para, int32_t lineIndex, const cDocInfo& info) {
    if (!para.spec) return 0;
    const double spacing = paraPointsToMm(info, para.spec->lineSpacing);
    const cDocLine* l = paraLine(para, lineIndex);
    // The spacing is a minimum: a taller line keeps its own height, and a missing line counts as
    // the spacing alone.
    return l && l->height > spacing ? double(l->height) : spacing;
}

bool paraKeepWithNext(const cParaView& para, const cStyleTable& styles) {
    if (!para.spec) return false;
    // Bits 2 and 3 hold the setting, where 3 defers to the style: a keep of 4 gives 1 and true,
    // while 12 gives 3 and asks the style.
    uint8_t pair = (para.spec->para.keep >> 2) & 3;
    if (pair == 3) pair = (styles.style(para.spec->style).para.keep >> 2) & 3;
    return pair == 1;
}

const cStyleAttr& paraStyle(const cParaView& para, const cDocInfo& info) {
    return info.styles.style(para.spec ? para.spec->style : 0);
}

namespace {
void placeCaret(const cParaView& para, cParaPosInfo& rec, cLineContext& ctx) {
    const cDocLine* line = paraLine(para, rec.line);
    if (!line) return;
    // x must be the line's start before the caret engine runs, because the walk takes its left
    // edge from the record.
    rec.x = paraLineStartX(rec.paraAttr, *ctx.info, line->screenWidth, rec.line);
    linePositionToX(*line, rec.offset, paraStyle(para, *ctx.info), para.text, para.length, rec, ctx);
}

void copyLine(cParaPosInfo& rec, const cDocLine& line) {
    rec.lineCopy = line;
    // The copy is cut off from the paragraph's list so that nobody follows it into line records
    // that may since have been replaced.
    rec.lineCopy.next = nullptr;
}
}  // namespace

// Brings the record's line, y and x in step with an offset that moved left. It goes up by one line
// at most, so it suits single steps and not jumps. A negative offset leaves the record as it is.
void paraPosSyncBack(const cParaView& para, cParaPosInfo& rec, cLineContext& ctx) {
    if (rec.offset < 0 || !para.spec || !ctx.info) return;
    if (rec.offset < rec.lineCopy.start) {
        const int32_t old = rec.line;
        if (old == rec.firstLineHere) {
            // Above the first line held here only the line number changes; y, x and the line copy
            // still describe the old line, and the caller can tell by the number.
            rec.line = old - 1;
            return;
        }
        const cDocLine* line = paraLine(para, old - 1);
        if (!line) return;
        rec.line = old - 1;
        rec.onLastLine = 0;
        // The old top becomes the new bottom before the top moves up: a top of 50 and an advance
        // of 5 give 45 to 50. The first line also includes the space before the paragraph.
        rec.lineBottom = rec.lineTop;
        rec.lineTop -= paraLineAdvance(para, rec.line, *ctx.info);
        if (rec.line == 0) rec.lineTop -= paraPointsToMm(*ctx.info, para.spec->spaceBefore);
        copyLine(rec, *line);
    }
    placeCaret(para, rec, ctx);
}

void paraPosSyncForward(const cParaView& para, cParaPosInfo& rec, cLineContext& ctx) {
    // An offset of length + 1 from paraNextCharPos has left the paragraph, and the record stays on
    // its last place.
    if (rec.offset > para.length || !para.spec || !ctx.info) return;
    const cDocLine* current = paraLine(para, rec.line);
    if (current && current->next && rec.offset >= current->next->start) {
        const cDocLine* line = current->next;
        rec.onLastLine = line->next ? 0 : 1;
        ++rec.line;
        // The line number and onLastLine have already moved on, but y, x and the line copy stay
        // with the old line for the caller to deal with.
        if (rec.line == rec.continuingLine) return;
        rec.lineTop = rec.lineBottom;
        rec.lineBottom += paraLineAdvance(para, rec.line, *ctx.info);
        copyLine(rec, *line);
    }
    placeCaret(para, rec, ctx);
}

void paraPosCharLeft(const cParaView& para, cParaPosInfo& rec, cLineContext& ctx) {
    if (!para.spec) return;
    paraPrevCharPos(para, rec.offset);
    paraPosSyncBack(para, rec, ctx);
}

void paraPosCharRight(const cParaView& para, cParaPosInfo& rec, cLineContext& ctx) {
    if (!para.spec) return;
    paraNextCharPos(para, rec.offset);
    paraPosSyncForward(para, rec, ctx);
}

void paraPosWordLeft(const cParaView& para, cParaPosInfo& rec, cLineContext& ctx) {
    paraPrevWordStart(para, rec.offset);
    paraPosSyncBack(para, rec, ctx);
}

void paraPosWordRight(const cParaView& para, cParaPosInfo& rec, cLineContext& ctx) {
    paraNextWordStart(para, rec.offset);
    paraPosSyncForward(para, rec, ctx);
}

uint8_t paraReadAttrCodes(const cParaView& para, int32_t pos, cCharAttr& attr) {
    // Returns the first byte that is not an attribute code, or 0 outside the text. Codes are
    // applied in order, so a later one of the same kind wins, and attributes without a code keep
    // the value passed in.
    if (pos < 0 || pos >= para.length) return 0;
    if (!isFormatCode(para.at(pos))) return para.at(pos);
    while (pos < para.length && isFormatCode(para.at(pos))) {
        lineWalk::applyCode(attr, para.at(pos), para.at(pos + 1));
        pos += formatCodeLength;
    }
    return para.at(pos);
}

uint8_t paraCharAttrsAt(const cParaView& para, const cDocInfo& info, int32_t pos, cCharAttr& attr) {
    const uint8_t b = paraReadAttrCodes(para, pos, attr);
    // Resolving comes last, since the codes may themselves set values that the style has to fill
    // in.
    resolveCharAttr(attr, paraStyle(para, info));
    return b;
}

void paraSettleAttrCodes(const cParaView& para, const cDocInfo& info, int32_t& pos, int32_t otherEnd,
                         cCharAttr& attr) {
    if (pos < 0 || pos >= para.length || !para.spec || !para.spec->lines || pos == otherEnd || otherEnd < 0 ||
        otherEnd >= para.length || !isFormatCode(para.at(pos)))
        return;
    // When both ends stand on attribute codes, pos stays and the codes are read into attr;
    // otherwise pos moves past them to the first byte that follows.
    if (isFormatCode(para.at(otherEnd))) paraCharAttrsAt(para, info, pos, attr);
    else paraSkipAttrCodes(para, pos);
}

void paraCollectCharAttrs(const cParaView& para, int32_t firstLine, int32_t start, int32_t lastLine, int32_t end,
                          const cDocInfo& info, cCharAttr& result, uint16_t& mask) {
    if (!para.spec) return;
    const cStyleAttr& style = paraStyle(para, info);
    const cDocLine* line = paraLine(para, firstLine);
    mask = 0;
    // Without a first line the mask is 0 and result is left unresolved.
    if (!line) return;
    if (firstLine == lastLine) {
        lineRangeAttrs(*line, start, end, para.text, para.length, result, mask);
    } else {
        lineRangeAttrs(*line, start, para.length, para.text, para.length, result, mask);
        // 127 has all seven low bits set, so later lines could add nothing and the walk stops.
        for (int32_t index = firstLine + 1; mask != 127 && index <= lastLine; ++index) {
            line = line->next;
            // A last line that begins at or after the end contributes no characters.
            if (!line || (index == lastLine && line->start >= end)) break;
            // Each further line is collected on its own and then merged, so it does not overwrite
            // what the lines before it gave.
            cCharAttr scratch;
            uint16_t scratchMask = 0;
            lineRangeAttrs(*line, line->start, index == lastLine ? end : para.length, para.text, para.length, scratch,
                           scratchMask);
            mask |= scratchMask;
            accumulateCharAttrChanges(mask, scratch, result);
        }
    }
    resolveCharAttr(result, style);
}
