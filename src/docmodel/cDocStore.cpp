// Document store: paragraphs with records, byte-level edits that keep line starts in step,
// and the format-code algorithms that give a range new attributes.
#include "docmodel/cDocStore.h"

#include <new>

#include "docmodel/docUndoRecords.h"

namespace {
// Edits paragraphs whose text carries its character formatting as fixed-length codes among the
// other bytes. Edits that change a paragraph's length also shift the line starts in its record.
// Range formatting runs through applyCharAttrToRange: it sets codes at the start of the range,
// removes or rewrites those inside, then restores the earlier values behind the end. Values are
// compared in full and written relative to the paragraph's style. Positions and range ends passed
// by reference move along with the bytes.
constexpr uint16_t insertOrder[] = {chgFont, chgSize, chgStyleBits, chgVpos, chgColor};
constexpr uint16_t rangeOrder[] = {chgFont, chgSize, chgStyleBits, chgColor, chgVpos};
}  // namespace

cDocStore::cDocStore() : cTextStream(false, true) {
    fonts().setLimit(cFontTable::documentLimit);
    colors().setLimit(cColorTable::documentLimit);
}

int cDocStore::appendParagraph(const char* text, int32_t n, uint8_t style) {
    int32_t at = lineCount();
    if (!insertLine(at, text, n)) return 0;
    cEditLine* line = lines().line(at);
    auto* spec = new cParaSpec;
    if (!line || !spec) { delete spec; return 0; }
    spec->style = style;
    // The line owns its record, so whatever insertLine attached is freed before the fresh one
    // takes its place.
    delete line->info;
    line->info = spec;
    return 1;
}

// Undo and redo share applyParagraphRecord; the last argument gives the direction, false for undo
// and true for redo.
void cDocStore::undoDataOp(int k, int32_t line, int32_t, const char* data, int32_t length) {
    applyParagraphRecord(*this, k, line, reinterpret_cast<const uint8_t*>(data), length, false);
}

void cDocStore::redoDataOp(int k, int32_t line, int32_t, const char* data, int32_t length) {
    applyParagraphRecord(*this, k, line, reinterpret_cast<const uint8_t*>(data), length, true);
}

cParaSpec* cDocStore::paraSpec(int32_t para) {
    cEditLine* line = para >= 0 && para < lineCount() ? lines().line(para) : nullptr;
    // Null for a line without a record or with one of another type, so callers have to test the
    // result.
    return line ? dynamic_cast<cParaSpec*>(line->info) : nullptr;
}

const cStyleAttr& cDocStore::styleOf(int32_t para) {
    const cParaSpec* spec = paraSpec(para);
    return styles().style(spec ? spec->style : 0);
}

const uint8_t* cDocStore::paraText(int32_t para) { return reinterpret_cast<const uint8_t*>(lineText(para, 0)); }
int32_t cDocStore::paraLength(int32_t para) { return lineLength(para); }

// The parameter returned is a shared working object: the next use of the same kind overwrites it,
// so its value has to be set or read right before it is needed. Style bits take the default
// branch.
cParam& cDocStore::paramOf(uint16_t kind) {
    switch (kind) {
        case chgFont: return fontParam_;
        case chgSize: return sizeParam_;
        case chgVpos: return vposParam_;
        case chgColor: return colorParam_;
        default: return biuParam_;
    }
}

// Steps over whole codes only; one cut off by the end of the paragraph does not count as part of
// the run.
int32_t cDocStore::runEnd(int32_t para, int32_t pos) {
    const uint8_t* text = paraText(para);
    int32_t len = paraLength(para);
    while (text && pos + formatCodeLength <= len && isFormatCode(text[pos])) pos += formatCodeLength;
    return pos;
}

bool cDocStore::insertParagraphBytes(int32_t para, int32_t& pos, const uint8_t* bytes, int32_t n) {
    if (!insertChars(para, pos, reinterpret_cast<const char*>(bytes), n)) return false;
    // Line starts are shifted only after the text has really grown; on failure they and pos stay
    // as they were.
    if (cParaSpec* spec = paraSpec(para)) paraShiftLineStarts(*spec, pos, n);
    pos += n;
    return true;
}

bool cDocStore::replaceParagraphBytes(int32_t para, int32_t& pos, const uint8_t* bytes, int32_t n) {
    // As many bytes go in as come out, so the line starts need no shift.
    if (!deleteChars(para, pos, n) || !insertChars(para, pos, reinterpret_cast<const char*>(bytes), n)) return false;
    pos += n;
    return true;
}

bool cDocStore::deleteParagraphBytes(int32_t para, int32_t pos, int32_t n) {
    if (!deleteChars(para, pos, n)) return false;
    if (cParaSpec* spec = paraSpec(para)) paraShiftLineStarts(*spec, pos, -n);
    return true;
}

bool cDocStore::insertFormatCode(int32_t para, int32_t& pos, cParam& param, uint8_t base) {
    // The parameter is reduced against the base before it is written, so a caller that needs the
    // full value afterwards must set it again.
    param.reduceTo(base);
    uint8_t code[formatCodeLength];
    param.writeCode(code);
    return insertParagraphBytes(para, pos, code, formatCodeLength);
}

bool cDocStore::replaceFormatCode(int32_t para, int32_t& pos, cParam& param, uint8_t base) {
    param.reduceTo(base);
    uint8_t code[formatCodeLength];
    param.writeCode(code);
    return replaceParagraphBytes(para, pos, code, formatCodeLength);
}

bool cDocStore::insertFormatCodes(int32_t para, int32_t& pos, const cCharAttr& rec, const cCharAttr& base,
                                  uint16_t& mask) {
    for (uint16_t kind : insertOrder) {
        if (!(mask & kind)) continue;
        cParam& p = paramOf(kind);
        p.setRaw(p.fieldOf(rec));
        if (!insertFormatCode(para, pos, p, p.fieldOf(base))) return false;
        // A kind leaves the caller's mask once its code is in, so after a failure the mask tells
        // which kinds are still to be inserted.
        mask &= uint16_t(~kind);
    }
    return true;
}

bool cDocStore::deleteFormatCodes(int32_t para, int32_t pos, uint16_t mask) {
    // pos stays put because each removal brings the next code to it. The kinds found there are not
    // checked: the mask must match the codes at pos, as insertFormatCodes placed them, and since
    // that call clears its mask, a copy is needed.
    for (uint16_t kind : insertOrder)
        if ((mask & kind) && !deleteParagraphBytes(para, pos, formatCodeLength)) return false;
    return true;
}

namespace {
// A code's value with what it inherits taken from the style's value.
uint8_t filledFrom(cParam& p, uint8_t value, uint8_t style) {
    p.setRaw(value);
    p.inheritFrom(style);
    return p.value();
}
}  // namespace

// Makes the text from pos on show the earlier value although another one is in force before it.
// The first code of the kind in the run at pos decides; without one, a code is inserted.
void cDocStore::restoreCodeAfterInsertion(int32_t para, int32_t& pos, uint16_t kind, uint8_t earlier, uint8_t now,
                                          uint8_t style, uint16_t mask) {
    cParam& p = paramOf(kind);
    // Pairs outside the mask are taken from the earlier value, so they do not count as a change.
    if (kind == chgStyleBits) now = mergeStyleBits(earlier, now, mask);
    if (now == earlier) return;
    int32_t end = runEnd(para, pos);
    for (int32_t q = pos; q < end; q += formatCodeLength) {
        const uint8_t* text = paraText(para);
        if (text[q] != p.codeByte()) continue;
        p.readCode(text + q);
        // A code that already sets its own value after the inserted text stays; one that
        // repeats the inserted text's value is redundant.
        if (filledFrom(p, p.value(), style) == now) deleteParagraphBytes(para, q, formatCodeLength);
        // Whether the code was kept or removed, the text behind it now shows the code's value, so
        // the earlier one needs no code.
        return;
    }
    // pos moves past the inserted code, so the next kind's code goes behind it.
    p.setRaw(earlier);
    insertFormatCode(para, pos, p, style);
}

void cDocStore::rewriteCodesAtInsertion(int32_t para, int32_t& pos, const cCharAttr& earlier, const cCharAttr& now,
                                        const cCharAttr& style, uint16_t mask) {
    const uint8_t* text = paraText(para);
    // The restoring codes go behind a break standing at pos, which leaves the break under the
    // values of the text before it.
    if (text && pos < paraLength(para) && (text[pos] == codePageBreak || text[pos] == codeLineBreak)) ++pos;
    for (uint16_t kind : rangeOrder) {
        if (!(mask & kind)) continue;
        cParam& p = paramOf(kind);
        restoreCodeAfterInsertion(para, pos, kind, p.fieldOf(earlier), p.fieldOf(now), p.fieldOf(style), mask);
    }
}

// Puts a value in force at the start of a range by reusing a code of the kind in the run at pos,
// or by adding one. No code is kept for a value that already holds before the range.
void cDocStore::setCodeAtRangeStart(int32_t para, int32_t& pos, uint16_t kind, uint8_t value, uint8_t before,
                                    uint8_t style, uint16_t mask) {
    cParam& p = paramOf(kind);
    bool found = false;
    int32_t end = runEnd(para, pos);
    for (int32_t q = pos; q < end;) {
        // Fetched anew in each round, because the edits below can move the paragraph's bytes.
        const uint8_t* text = paraText(para);
        if (text[q] != p.codeByte()) { q += formatCodeLength; continue; }
        if (found) {  // a later duplicate of the kind
            deleteParagraphBytes(para, q, formatCodeLength);
            // The run is shorter by one code and the next one has slid to q, so q does not
            // advance.
            end -= formatCodeLength;
            continue;
        }
        found = true;
        uint8_t nv = value;
        if (kind == chgStyleBits) {
            p.readCode(text + q);
            // Pairs outside the mask come from the code itself, not from the text before the
            // range, so the code keeps them.
            nv = mergeStyleBits(filledFrom(p, p.value(), style), value, mask);
        }
        if (nv == before) {
            deleteParagraphBytes(para, q, formatCodeLength);
            end -= formatCodeLength;
        } else {
            p.setRaw(nv);
            replaceFormatCode(para, q, p, style);
        }
    }
    if (found) return;
    uint8_t nv = kind == chgStyleBits ? mergeStyleBits(before, value, mask) : value;
    if (nv == before) return;
    p.setRaw(nv);
    // The new code goes behind the run's other codes. With size 10 before the range, 12 asked for
    // and no size code in the run, one code for 12 is added and pos moves past it.
    if (insertFormatCode(para, end, p, style)) pos = end;
}

void cDocStore::setCodesAtRangeStart(int32_t para, int32_t& pos, const cCharAttr& rec, const cCharAttr& before,
                                     const cCharAttr& style, uint16_t mask) {
    for (uint16_t kind : rangeOrder) {
        if (!(mask & kind)) continue;
        cParam& p = paramOf(kind);
        setCodeAtRangeStart(para, pos, kind, p.fieldOf(rec), p.fieldOf(before), p.fieldOf(style), mask);
    }
}

void cDocStore::stripCodesInRange(int32_t para, int32_t start, int32_t& end, const cCharAttr& rec,
                                  const cCharAttr& style, uint16_t mask) {
    // Follows the style bits in force while walking, to tell which codes change something.
    uint8_t current = rec.biu;
    int32_t q = start;
    while (true) {
        int32_t len = paraLength(para);
        // The caller's end may lie past the text, and the paragraph shrinks as codes go, so it is
        // limited in each round.
        if (end > len) end = len;
        if (q >= end) return;
        const uint8_t* text = paraText(para);
        uint16_t kind = q + formatCodeLength <= len ? kindOfCode(text[q]) : 0;
        if (!(kind & mask)) { ++q; continue; }
        if (kind == chgStyleBits && (mask & chgStyleBits) != chgStyleBits) {
            // Only some pairs change: the code keeps its other pairs.
            cBiuX& p = biuParam_;
            p.readCode(text + q);
            uint8_t filled = filledFrom(p, p.value(), style.biu);
            uint8_t merged = mergeStyleBits(filled, rec.biu, mask);
            // The code would only repeat what is already in force. If the mask covers one pair and
            // rec turns it on, a code that set just that pair goes, while one that also sets
            // another pair is kept or rewritten.
            if (merged == current) {
                deleteParagraphBytes(para, q, formatCodeLength);
                end -= formatCodeLength;
                continue;
            }
            current = merged;
            if (filled != merged) {
                p.setRaw(merged);
                replaceFormatCode(para, q, p, style.biu);
            } else {
                q += formatCodeLength;
            }
            continue;
        }
        // The whole kind is being set, so the value from the start of the range replaces this
        // code.
        deleteParagraphBytes(para, q, formatCodeLength);
        end -= formatCodeLength;
    }
}

void cDocStore::applyCharAttrToRange(int32_t para, int32_t start, int32_t& end, const cCharAttr* before,
                                     const cCharAttr* atEnd, const cCharAttr* rec, uint16_t mask) {
    cParaSpec* spec = paraSpec(para);
    if (!rec || !spec) return;
    // Without text there is nowhere to put codes, so the paragraph's own record takes the
    // attributes. It is logged first, while the old values are still there.
    if (paraLength(para) == 0) {
        logCharAttrs(*this, para, spec->chr, *rec);
        spec->chr = *rec;
        return;
    }
    if (end > paraLength(para)) end = paraLength(para);
    if (start >= end) return;
    const cCharAttr style = styleOf(para).chr;
    const cCharAttr b = before ? *before : style;
    int32_t lengthBefore = paraLength(para);
    int32_t pos = start;
    setCodesAtRangeStart(para, pos, *rec, b, style, mask);
    // Codes added or removed at the start move the end by the same number of bytes.
    end += paraLength(para) - lengthBefore;
    // Measured from start again, so the codes just set lie outside the part that is stripped.
    pos = runEnd(para, start);
    // The style bits in force inside the range are those the run at its start now sets: where a
    // code there keeps pairs of its own (another command's), the record before the start is not
    // what the range shows, and a closing code read against it looked redundant and went.
    cCharAttr applied = *rec;
    applied.biu = mergeStyleBits(b.biu, rec->biu, mask);
    for (int32_t q = start; q < pos; q += formatCodeLength) {
        const uint8_t* text = paraText(para);
        if (text[q] != biuParam_.codeByte()) continue;
        biuParam_.readCode(text + q);
        // The last style code of the run wins, being the one in force where the text begins.
        applied.biu = filledFrom(biuParam_, biuParam_.value(), style.biu);
    }
    stripCodesInRange(para, pos, end, applied, style, mask);
    // At the end of the paragraph no text follows that could take on the new attributes, so no
    // closing codes are needed.
    if (end < paraLength(para)) rewriteCodesAtInsertion(para, end, atEnd ? *atEnd : style, *rec, style, mask);
}

void cDocStore::setParaAttribute(int32_t para, uint8_t align) {
    cParaSpec* spec = paraSpec(para);
    if (!spec || spec->para.align == align) return;
    if (align == styleOf(para).para.align) {
        if (spec->para.align == paraMarker::byteField) return;
        // An alignment equal to the style's is stored as the marker, which leaves the paragraph
        // none of its own. If the marker is already there, nothing changes and nothing is
        // repainted.
        spec->para.align = paraMarker::byteField;
    } else {
        spec->para.align = align;
    }
    invalidateParagraphArea(para);
}
