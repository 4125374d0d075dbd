// Document records: each data block built field by field on a tape, ended by one 0 byte.
#include "docmodel/docUndoRecords.h"

#include "docmodel/cDocStore.h"
#include "docmodel/cTabArray.h"
#include "docmodel/paraSetters.h"
#include "platform/byteOrder.h"
#include "util/cTape.h"

namespace {
// Ends the block and hands it to the line store; a tape that failed anywhere (allocation or
// a field) discards the history instead of leaving a record that does not match the edit.
void finish(cDocStore& d, int32_t op, int32_t line, cTape& t) {
    // The exact lengths tested when a record is applied include this byte: two value bytes make 3,
    // two floats 9, two character records 11.
    putU8(t, 0);
    if (t.status() != 0) {
        d.recordFailed();
        return;
    }
    d.recordDataOp(op, line, 0, reinterpret_cast<const char*>(t.buffer()), int32_t(t.position()));
}
uint8_t flagByte(int32_t v) { return v ? 1 : 0; }
}  // namespace

// Writes exactly redrawSnapshotSize bytes: one for the kind, six 32-bit integers up to offset 25,
// the double up to 33, and the serial up to 37. The offsets are fixed by hand and must match those
// in load, so a new field means changing both and the size.
void cRedrawSnapshot::store(uint8_t* p) const {
    p[0] = kind;
    le::storeI32(p + 1, startParagraph);
    le::storeI32(p + 5, endParagraph);
    le::storeI32(p + 9, endBefore);
    le::storeI32(p + 13, startLine);
    le::storeI32(p + 17, startPosition);
    le::storeI32(p + 21, endPosition);
    le::storeF64(p + 25, startY);
    le::storeI32(p + 33, layoutSerial);
}

// Does no length check: the caller must have redrawSnapshotSize bytes at p.
void cRedrawSnapshot::load(const uint8_t* p) {
    kind = p[0];
    startParagraph = le::loadI32(p + 1);
    endParagraph = le::loadI32(p + 5);
    endBefore = le::loadI32(p + 9);
    startLine = le::loadI32(p + 13);
    startPosition = le::loadI32(p + 17);
    endPosition = le::loadI32(p + 21);
    startY = le::loadF64(p + 25);
    layoutSerial = le::loadI32(p + 33);
}

void logNewFlag(cDocStore& d, int32_t op, int32_t flag) {
    cTape t(2);
    putU8(t, flagByte(flag));
    finish(d, op, 0, t);
}

// The 33 is four doubles of 8 bytes and the closing byte. The order is the caller's; paper size
// passes old width, old height, new width, new height.
void logPageDoubles(cDocStore& d, int32_t op, double a, double b, double c, double e) {
    cTape t(33);
    for (double v : {a, b, c, e}) putF64(t, v);
    finish(d, op, 0, t);
}

void logPageVariantFlag(cDocStore& d, int32_t op, int32_t oldFlag, int32_t newFlag) {
    cTape t(3);
    putU8(t, flagByte(oldFlag));
    putU8(t, flagByte(newFlag));
    finish(d, op, 0, t);
}

void logRelayoutFlags(cDocStore& d, int32_t first, int32_t second) {
    cTape t(3);
    putU8(t, flagByte(first));
    putU8(t, flagByte(second));
    finish(d, undoPageRelayout, 0, t);
}

// A style record takes 24 bytes without tabs: 19 for the paragraph attributes, their tab count
// included, and 5 for the character attributes. Two of them and the closing byte give 49, and a
// tab stop adds 5. applyStyleRecord tests for this same length, so the two must change together.
void logStyleChange(cDocStore& d, int32_t style, const cStyleAttr& oldStyle, const cStyleAttr& newStyle) {
    cTape t(uint32_t(49 + 5 * (oldStyle.para.tabs.count() + newStyle.para.tabs.count())));
    oldStyle.writeTape(t);
    newStyle.writeTape(t);
    finish(d, undoStyle, style, t);
}

void logParaByte(cDocStore& d, int32_t op, int32_t para, uint8_t oldValue, uint8_t newValue) {
    cTape t(3);
    putU8(t, oldValue);
    putU8(t, newValue);
    finish(d, op, para, t);
}

// Two records of 19 bytes and the closing byte give 39; a tab stop adds 5, one for its kind and
// four for its position. applyParagraphRecord repeats this sum.
void logParaAttrs(cDocStore& d, int32_t para, const cParaAttr& oldAttr, const cParaAttr& newAttr) {
    cTape t(uint32_t(39 + 5 * (oldAttr.tabs.count() + newAttr.tabs.count())));
    oldAttr.writeTape(t);
    newAttr.writeTape(t);
    finish(d, undoParaAttrs, para, t);
}

void logCharAttrs(cDocStore& d, int32_t para, const cCharAttr& oldAttr, const cCharAttr& newAttr) {
    cTape t(11);
    writeCharAttrTape(oldAttr, t);
    writeCharAttrTape(newAttr, t);
    finish(d, undoCharAttrs, para, t);
}

void logParaIndent(cDocStore& d, int32_t op, int32_t para, float oldValue, float newValue) {
    cTape t(9);
    putF32(t, oldValue);
    putF32(t, newValue);
    finish(d, op, para, t);
}

// The fixed 5 bytes are two 16-bit counts and the closing byte.
void logParaTabs(cDocStore& d, int32_t para, const cTabArray& oldTabs, const cTabArray& newTabs) {
    cTape t(uint32_t(5 + 5 * (oldTabs.count() + newTabs.count())));
    oldTabs.writeTape(t);
    newTabs.writeTape(t);
    finish(d, undoTabs, para, t);
}

void logCounterShift(cDocStore& d, int32_t op, int32_t number, int32_t shift) {
    cTape t(9);
    putI32(t, number);
    putI32(t, shift);
    finish(d, op, 0, t);
}

void logObjectFrame(cDocStore& d, int32_t object, double oldW, double oldH, double newW, double newH) {
    cTape t(33);
    for (double v : {oldW, oldH, newW, newH}) putF64(t, v);
    finish(d, undoObjectFrame, object, t);
}

// Both lengths go ahead of the bytes, because the two forms can differ in size and a reader needs
// to know where the second begins: at 8 + a. An empty form is stored as length 0, and two empty
// ones leave no record.
void logObjectData(cDocStore& d, int32_t object, const cTape& oldForm, const cTape& newForm) {
    const uint32_t a = oldForm.position(), b = newForm.position();
    if (a == 0 && b == 0) return;
    cTape t(9 + a + b);
    putU32(t, a);
    putU32(t, b);
    t.write(oldForm.buffer(), a);
    t.write(newForm.buffer(), b);
    finish(d, undoObjectData, object, t);
}

void logRedrawSnapshotRecord(cDocStore& d, const cRedrawSnapshot& snapshot) {
    uint8_t block[redrawSnapshotSize];
    snapshot.store(block);
    cTape t(redrawSnapshotSize + 1);
    t.write(block, redrawSnapshotSize);
    finish(d, undoRedrawSnapshot, 0, t);
}

// Bypasses finish, which would add a closing byte and so give the record a data block.
void logMark(cDocStore& d, int32_t op, int32_t line) { d.recordDataOp(op, line, 0, nullptr, 0); }

namespace {
// The first record has no fixed length, since its tabs vary, so the second is reached by reading
// through the first. On false, out may not hold a whole record; callers pass a local and store it
// only on true.
template <class R> bool readOneOfTwo(const uint8_t* data, int32_t length, bool second, R& out) {
    cTape t = cTape::cTapeOnBuffer(static_cast<const void*>(data), uint32_t(length));
    R first;
    if (!first.readTape(t)) return false;
    if (!second) { out = first; return true; }
    return out.readTape(t);
}
// The tab counts a record of layout "two attribute records" holds, for its length check.
int32_t tabCountsAt(const uint8_t* data, int32_t length, int32_t firstCountAt, int32_t recordSize) {
    if (length < firstCountAt + 2) return -1;
    const int16_t n1 = le::loadI16(data + firstCountAt);
    // Skips the first count, its tabs, and whatever lies between them and the next count, which is
    // recordSize less the count itself. For bare tab arrays (first count at 0, record size 2),
    // three old tabs put the second count at 17; with one new tab the whole block is 5 + 5 * 4 =
    // 25 bytes.
    const int32_t secondAt = firstCountAt + 2 + 5 * n1 + recordSize - 2;
    // The sign of n1 is tested before the second load, so a negative count cannot send that load
    // in front of the block.
    if (n1 < 0 || length < secondAt + 2) return -1;
    const int16_t n2 = le::loadI16(data + secondAt);
    return n2 < 0 ? -1 : n1 + n2;
}
}  // namespace

bool applyParagraphRecord(cDocStore& d, int32_t op, int32_t para, const uint8_t* data, int32_t length, bool redo) {
    if (op < undoParaStyle || op > undoKeepWithNext) return false;
    cParaSpec* spec = d.paraSpec(para);
    // True here means that the opcode belongs to this function, not that a value changed.
    if (!spec || !data) return true;
    // Picks the old or the new value of a fixed-size pair, scaled below by the value's width.
    const int i = redo ? 1 : 0;
    switch (op) {
        case undoParaStyle:
            if (length == 3) spec->style = data[i];
            break;
        case undoParaAttrs: {
            const int32_t n = tabCountsAt(data, length, cParaAttr::fixedSize, cParaAttr::fixedSize + 2);
            cParaAttr a;
            // The length is compared before parsing, so a block with spare or lacking bytes is
            // dropped whole, and the paragraph is assigned only after a complete read.
            if (n >= 0 && length == 39 + 5 * n && readOneOfTwo(data, length, redo, a)) spec->para = a;
            break;
        }
        case undoCharAttrs: {
            cCharAttr c;
            cTape t = cTape::cTapeOnBuffer(static_cast<const void*>(data + 5 * i), 5);
            if (length == 11 && readCharAttrTape(c, t)) spec->chr = c;
            break;
        }
        case undoAlignment:
            // Alignment is put back through the document in both directions and not written to the
            // spec here, so this case returns at once.
            if (length == 3) d.setParaAttribute(para, data[i]);
            return true;
        // The step records the value asked for, also where the paragraph kept the style's marker
        // because the value equals the style's: Redo stores it as the edit did, undo the old own value.
        case undoFirstIndent: case undoLeftIndent: case undoRightIndent:
            if (length == 9) {
                const float v = le::loadF32(data + 4 * i);
                if (redo) {
                    const cStyleAttr& style = d.styleOf(para);
                    if (op == undoFirstIndent) paraSetFirstIndent(*spec, v, style);
                    else if (op == undoLeftIndent) paraSetLeftIndent(*spec, v, style);
                    else paraSetRightIndent(*spec, v, style);
                } else {
                    (op == undoFirstIndent ? spec->para.firstIndent
                                           : op == undoLeftIndent ? spec->para.leftIndent : spec->para.rightIndent) = v;
                }
            }
            break;
        case undoTabs: {
            const int32_t n = tabCountsAt(data, length, 0, 2);
            cTabArray tabs;
            if (n >= 0 && length == 5 + 5 * n && readOneOfTwo(data, length, redo, tabs)) {
                // Redo goes through the setter, which takes the style into account as the edit
                // did. Undo writes the old tabs straight back, because they are the paragraph's
                // own stored value.
                if (redo) paraSetTabs(*spec, tabs, d.styleOf(para));
                else spec->para.tabs = tabs;
            }
            break;
        }
        case undoSpaceBefore: case undoSpaceAfter: case undoLineSpacing:
            if (length != 3) break;
            if (redo) {
                const cStyleAttr& style = d.styleOf(para);
                if (op == undoSpaceBefore) paraSetSpaceBefore(*spec, data[i], style);
                else if (op == undoSpaceAfter) paraSetSpaceAfter(*spec, data[i], style);
                else paraSetLineSpacing(*spec, data[i], style);
            } else {
                (op == undoSpaceBefore ? spec->para.spaceBefore
                                       : op == undoSpaceAfter ? spec->para.spaceAfter : spec->para.lineSpacing) = data[i];
            }
            break;
        case undoKeepTogether: case undoKeepWithNext: {
            // The keep byte holds two fields of two bits, keep together in bits 0 and 1 and keep
            // with next in bits 2 and 3. Undo must replace one and leave the other: with keep at 6
            // and an old value of 8 for keep with next, (6 & ~12) | (8 & 12) gives 10, and the low
            // field stays 2.
            const uint8_t mask = op == undoKeepTogether ? 3 : 12;
            if (length != 3) break;
            if (redo && op == undoKeepTogether) paraSetKeepTogether(*spec, data[i], d.styleOf(para));
            else if (redo) paraSetKeepWithNext(*spec, data[i], d.styleOf(para));
            else spec->para.keep = uint8_t((spec->para.keep & ~mask) | (data[i] & mask));
            break;
        }
    }
    // The screen follows from the step's redraw record.
    return true;
}

bool applyStyleRecord(cDocStore& d, int32_t index, const uint8_t* data, int32_t length, bool redo) {
    if (!data || index >= d.styles().count()) return false;
    // The record size adds the character attributes, which lie between the first record's tabs and
    // the second record's paragraph part.
    const int32_t n = tabCountsAt(data, length, cParaAttr::fixedSize, cParaAttr::fixedSize + 2 + cCharAttr::storedSize);
    cStyleAttr st;
    if (n < 0 || length != 49 + 5 * n || !readOneOfTwo(data, length, redo, st)) return false;
    // The style has been read whole by now, so a damaged block has changed nothing. Where the
    // table holds no styles there is no slot to index, and the default style takes the value
    // whatever the index.
    if (!d.styles().hasStyles()) d.styles().setDefaultStyle(st);
    else *d.styles().styleAt(index < 0 ? 0 : index) = st;
    return true;
}
