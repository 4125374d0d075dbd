// The writer's undo and redo: every change of a command recorded into the open step (text
// insertions, removals and overwrites of both lines, and the 19 data operations on runs and
// options), a ring of 31 closed steps with the caret before and after and the structure flag,
// and the replay of a step backwards or forwards with recording off.
#include <utility>

#include "equation/cEqWriter.h"
#include "platform/byteOrder.h"

namespace {
// Keeps an equation's edit history and plays it back. Editing methods append operations to openOps
// while recording is on; beginStep opens or continues a step, and endStep moves the operations
// into undoRing, where undoCurrent counts the steps now applied. undo walks a step's operations
// last to first and redo first to last, both through replay, which calls the same text methods
// with recording off. Data blocks are read back in the order they were written, so a recorder and
// its undo and redo cases must change together.
std::vector<uint8_t> bytesOf(const cTape& t) { return {t.buffer(), t.buffer() + t.position()}; }

// Old values of n positions: one value, or the range form for two or more.
template <class T>
void writeValues(cTape& t, const cRunLen<T>& run, int pos, int n) {
    if (n < 2) run.writeValueAt(t, pos);
    else run.writeRange(t, pos, pos + n);
}
// Must branch on the same n as writeValues: the two forms are told apart only by the count at the
// head of the block.
template <class T>
void readSetValues(cTape& t, cRunLen<T>& run, int pos, int n) {
    if (n < 2) run.readSetValueAt(t, pos);
    else run.readSetAt(t, pos);
}
}  // namespace

// ---- Recording.

void cEqWriter::record(uint8_t kind, int pos, std::vector<uint8_t>&& data) {
    // This test keeps a replay, which runs through insertText and removeText, from recording
    // itself as a new change.
    if (!recording) return;
    cEqUndoOp op;
    op.kind = kind;
    op.pos = pos;
    op.data = std::move(data);
    openOps.push_back(std::move(op));
}

void cEqWriter::recordDataOp(int k, int pos, const cTape& block) {
    // A block that could not be made is not recorded: undo then only misses that change.
    if (!recording || !block.good()) return;
    record(uint8_t(k), pos, bytesOf(block));
}

// Changes the two text lines and the group positions only; the attribute runs have to be
// lengthened separately. A position outside 0 to length, or a total past maxPositions, is refused
// before anything is touched.
bool cEqWriter::insertText(int pos, const uint8_t* ch, const uint8_t* kind, int n) {
    if (n <= 0) return true;
    if (pos < 0 || pos > length() || length() + n > eqLimit::maxPositions) return false;
    chars.insert(chars.begin() + pos, ch, ch + n);
    kinds.insert(kinds.begin() + pos, kind, kind + n);
    groups.shiftPositions(pos, n);
    if (recording) {
        // The characters come first, then the kinds: three positions make six bytes, and replay
        // finds the second half by halving the size.
        std::vector<uint8_t> d(ch, ch + n);
        d.insert(d.end(), kind, kind + n);
        record(cEqUndoOp::textInsert, pos, std::move(d));
    }
    remeasure = 1;
    return true;
}

bool cEqWriter::removeText(int pos, int n) {
    if (n <= 0) return true;
    if (pos < 0 || pos + n > length()) return false;
    // The bytes have to be copied before the erase below, as undo has no other source for them.
    if (recording) {
        std::vector<uint8_t> d(chars.begin() + pos, chars.begin() + pos + n);
        d.insert(d.end(), kinds.begin() + pos, kinds.begin() + pos + n);
        record(cEqUndoOp::textRemove, pos, std::move(d));
    }
    chars.erase(chars.begin() + pos, chars.begin() + pos + n);
    kinds.erase(kinds.begin() + pos, kinds.begin() + pos + n);
    groups.shiftPositions(pos + n, -n);
    remeasure = 1;
    return true;
}

// A refused text removal stops here, so the attribute runs are not shortened for text that is
// still there.
bool cEqWriter::removePositions(int pos, int n) {
    return removeText(pos, n) && removeAttrPositions(pos, n);
}

namespace {
// n positions of a run set to a value, recorded with the new value and the old ones.
template <class T, class V>
bool setRecorded(cEqWriter& w, cRunLen<T>& run, int k, int pos, int n, V value) {
    // The block holds the count, the new value for redo, then the old values for undo. It must be
    // built before setRange overwrites those old values.
    if (w.recording) {
        cTape t;
        putI16(t, int16_t(n));
        if constexpr (sizeof(V) == 2) putI16(t, value);
        else putU8(t, value);
        writeValues(t, run, pos, n);
        w.recordDataOp(k, pos, t);
    }
    return run.setRange(pos, T(value), n);
}
}  // namespace

// Replay picks the run from k alone: 5 is nudgeXRun, 6 nudgeYRun, 8 fontRun and 9 sizeRun, so k
// has to agree with the run passed in.
bool cEqWriter::setRunRecorded(cRunLen<short>& run, int k, int pos, int n, int16_t value) {
    return setRecorded(*this, run, k, pos, n, value);
}

// The value is recorded as one byte, the form that replay reads for kind 7 on textModeRun.
bool cEqWriter::setRunRecorded(cRunLen<char>& run, int k, int pos, int n, uint8_t value) {
    return setRecorded(*this, run, k, pos, n, value);
}

// Redo applies the two masks again, while undo puts back the stored styles, which may differ from
// position to position.
bool cEqWriter::applyStyleBits(int pos, int n, uint8_t keepMask, uint8_t setBits) {
    if (recording) {
        cTape t;
        putI16(t, int16_t(n));
        putU8(t, keepMask);
        putU8(t, setBits);
        writeValues(t, styleRun, pos, n);
        recordDataOp(11, pos, t);
    }
    return styleRun.applyBits(pos, char(keepMask), char(setBits), n);
}

// ---- Attribute forms.

void cEqWriter::writeCharAttrs(cTape& t, int pos) const {
    // insertCharAttrs reads the runs in this same order. inkTopRun and inkCentreRun are left out
    // and come back as zeros.
    nudgeXRun.writeValueAt(t, pos);
    nudgeYRun.writeValueAt(t, pos);
    fontRun.writeValueAt(t, pos);
    sizeRun.writeValueAt(t, pos);
    styleRun.writeValueAt(t, pos);
    textModeRun.writeValueAt(t, pos);
    for (auto& h : hatRuns) h.writeValueAt(t, pos);
}

bool cEqWriter::insertCharAttrs(cTape& t, int pos) {
    bool ok = nudgeXRun.readInsertValueAt(t, pos) && nudgeYRun.readInsertValueAt(t, pos) &&
              fontRun.readInsertValueAt(t, pos) && sizeRun.readInsertValueAt(t, pos) &&
              styleRun.readInsertValueAt(t, pos) && textModeRun.readInsertValueAt(t, pos);
    for (auto& h : hatRuns) ok = ok && h.readInsertValueAt(t, pos);
    return ok && inkTopRun.insertRun(pos, 0, 1) && inkCentreRun.insertRun(pos, 0, 1);
}

void cEqWriter::writeRangeAttrs(cTape& t, int from, int to) const {
    nudgeXRun.writeRange(t, from, to);
    nudgeYRun.writeRange(t, from, to);
    fontRun.writeRange(t, from, to);
    sizeRun.writeRange(t, from, to);
    styleRun.writeRange(t, from, to);
    textModeRun.writeRange(t, from, to);
    for (auto& h : hatRuns) h.writeRange(t, from, to);
}

// Has to add up the same runs that writeRangeAttrs writes; a run added to one belongs in the other
// and in insertRangeAttrs.
int cEqWriter::rangeAttrSize(int from, int to) const {
    int n = nudgeXRun.rangeSize(from, to) + nudgeYRun.rangeSize(from, to) + fontRun.rangeSize(from, to) +
            sizeRun.rangeSize(from, to) + styleRun.rangeSize(from, to) + textModeRun.rangeSize(from, to);
    for (auto& h : hatRuns) n += h.rangeSize(from, to);
    return n;
}

bool cEqWriter::insertRangeAttrs(cTape& t, int pos, bool trim) {
    // The number of inserted positions is learned from the growth of fontRun: 10 before and 14
    // after means four zeros go into each ink run, keeping them as long as the rest.
    const int before = fontRun.length();
    bool ok = nudgeXRun.readInsertAt(t, pos, trim) && nudgeYRun.readInsertAt(t, pos, trim) &&
              fontRun.readInsertAt(t, pos, trim) && sizeRun.readInsertAt(t, pos, trim) &&
              styleRun.readInsertAt(t, pos, trim) && textModeRun.readInsertAt(t, pos, trim);
    for (auto& h : hatRuns) ok = ok && h.readInsertAt(t, pos, trim);
    const int n = fontRun.length() - before;
    return ok && inkTopRun.insertRun(pos, 0, n) && inkCentreRun.insertRun(pos, 0, n);
}

// ---- Steps.

void cEqWriter::beginStep(int code) {
    // Only a positive code equal to the open step's can continue it, so code 0 starts a new step
    // each time. Typing that began at caret 5 goes on at caret 6, and stepLast becomes 6; a caret
    // at 9 would close the step and open another.
    if (stepStart >= 0 && code > 0 && code == stepCode) {
        // Delete without moving, Backspace going back, typing going on: the same step.
        const bool goesOn = (code == 127 && caret == stepLast) || (code == 8 && caret == stepLast - 1) ||
                            ((code == 43 || code == 97) && caret == stepLast + 1);
        if (goesOn) {
            stepLast = caret;
            return;
        }
    }
    if (stepStart >= 0) endStep();
    // stepStart is both the caret that undo returns to and the sign that a step is open; -1 means
    // none is.
    stepStart = caret;
    structureChanged = 0;
    stepCode = code;
    stepLast = caret;
}

void cEqWriter::endStep() {
    if (stepStart < 0) return;
    // A step that recorded nothing leaves no trace, and steps that could be redone stay.
    if (!openOps.empty()) {
        // Steps that could be redone go; a saved mark among them can never be reached again.
        if (savedMark > undoCurrent) savedMark = -1;
        // With undoCurrent 5 and eight steps in the ring, the last three are dropped, and a
        // savedMark of 7 has just been made -1.
        undoRing.resize(size_t(undoCurrent));
        cEqUndoStep s;
        s.before = stepStart;
        s.after = caret;
        s.structureChanged = structureChanged;
        s.ops = std::move(openOps);
        undoRing.push_back(std::move(s));
        if (int(undoRing.size()) > undoSteps) {
            undoRing.erase(undoRing.begin());
            // Indices move down with the dropped oldest step. A mark of 0 becomes -1, because the
            // state before that step can no longer be reached.
            if (savedMark >= 0) --savedMark;
        }
        undoCurrent = int(undoRing.size());
    }
    openOps.clear();
    stepStart = -1;
    structureChanged = 0;
    if (dialog) dialog->updateUndoButtons();
}

// An open step with operations counts as well, since undo closes it before stepping back.
bool cEqWriter::canUndo() const { return undoCurrent > 0 || (stepStart >= 0 && !openOps.empty()); }

bool cEqWriter::canRedo() const { return undoCurrent < int(undoRing.size()); }

void cEqWriter::afterReplay(int caretPos, bool rebuild) {
    caret = caretPos;
    // A step that changed the structure needs the groups built anew from the text; otherwise the
    // position shifts made during replay suffice and only the caret's group is looked up.
    if (rebuild) haveGroups = groups.rebuild(*this, caret);
    else groups.findCurrent(*this, caret);
    remeasure = 1;
    if (dialog) dialog->updateUndoButtons();
}

bool cEqWriter::undo() {
    if (!isValid() || !canUndo()) return false;
    clearSelection();
    // Closing the open step puts it at the end of the ring, so it is the one undone.
    endStep();
    if (undoCurrent == 0) return false;
    // The step stays in the ring, now just past undoCurrent, where redo finds it.
    const cEqUndoStep& s = undoRing[size_t(--undoCurrent)];
    const int kept = recording;
    recording = 0;
    // Last to first, because an operation's position is valid only in the state that operation
    // left behind.
    for (auto it = s.ops.rbegin(); it != s.ops.rend(); ++it) replay(*it, true);
    recording = kept;
    afterReplay(s.before, s.structureChanged != 0);
    return true;
}

bool cEqWriter::redo() {
    if (!isValid() || !canRedo()) return false;
    clearSelection();
    endStep();
    const cEqUndoStep& s = undoRing[size_t(undoCurrent++)];
    const int kept = recording;
    recording = 0;
    for (const cEqUndoOp& op : s.ops) replay(op, false);
    recording = kept;
    afterReplay(s.after, s.structureChanged != 0);
    return true;
}

// Takes back the newest operations of the open step until mark are left: with mark 3 and five
// recorded, the fifth and then the fourth are undone. It answers false every time, so a failing
// command can return its result directly. Changes made with recording off are not in openOps and
// stay.
bool cEqWriter::rollBack(size_t mark, int caretBefore) {
    const int kept = recording;
    recording = 0;
    while (openOps.size() > mark) {
        replay(openOps.back(), true);
        openOps.pop_back();
    }
    recording = kept;
    caret = caretBefore;
    haveGroups = groups.rebuild(*this, caret);
    remeasure = 1;
    return false;
}

void cEqWriter::replay(const cEqUndoOp& op, bool undoing) {
    const int n = int(op.data.size()) / 2;
    switch (op.kind) {
    case cEqUndoOp::textInsert:
    case cEqUndoOp::textRemove:
        // Undoing an insertion and redoing a removal both take text out; the other two cases put
        // it in.
        if ((op.kind == cEqUndoOp::textInsert) == undoing) removeText(op.pos, n);
        else insertText(op.pos, op.data.data(), op.data.data() + n, n);
        return;
    case cEqUndoOp::textOverwrite:
        // The two bytes are the old character and the new one; a block of another size changes
        // nothing.
        if (op.pos < length() && op.data.size() == 2) chars[size_t(op.pos)] = op.data[undoing ? 0 : 1];
        remeasure = 1;
        return;
    default:
        if (undoing) undoDataOp(op.kind, op.pos, op.data.data(), int(op.data.size()));
        else redoDataOp(op.kind, op.pos, op.data.data(), int(op.data.size()));
    }
}

// ---- Data operations.

void cEqWriter::undoDataOp(int k, int pos, const uint8_t* data, int length) {
    cTape t = cTape::cTapeOnBuffer(static_cast<const void*>(data), uint32_t(length));
    int16_t n = 0;
    uint8_t a = 0, b = 0;
    switch (k) {
    // These kinds added positions, so undo needs only the count; whatever else the block holds
    // stays unread.
    case 1:
    case 2:
    case 13:
        getI16(t, n);
        removeAttrPositions(pos, n);
        break;
    case 3: {
        int16_t font = 0, size = 0;
        getI16(t, font), getI16(t, size), getU8(t, a), getU8(t, b);
        fontRun.setRange(pos, font, 1), sizeRun.setRange(pos, size, 1);
        styleRun.setRange(pos, char(a), 1), textModeRun.setRange(pos, char(b), 1);
        break;
    }
    case 4:
        getI16(t, n);
        if (n < 2) insertCharAttrs(t, pos);
        else insertRangeAttrs(t, pos, false);
        break;
    case 5: case 6: case 8: case 9: {
        int16_t v = 0;
        // The new value v is not used here but must be read past to reach the old values behind
        // it.
        getI16(t, n), getI16(t, v);
        readSetValues(t, k == 5 ? nudgeXRun : k == 6 ? nudgeYRun : k == 8 ? fontRun : sizeRun, pos, n);
        remeasure = 1;
        break;
    }
    case 7:
        getI16(t, n), getU8(t, a);
        readSetValues(t, textModeRun, pos, n);
        break;
    case 11:
        getI16(t, n), getU8(t, a), getU8(t, b);
        readSetValues(t, styleRun, pos, n);
        remeasure = 1;
        break;
    // The block is the index of the hat run, the old kind and the new kind; undo stops after the
    // second, and an index of 4 or more is ignored.
    case 12:
        getU8(t, a), getU8(t, b);
        if (a < 4) hatRuns[a].setRange(pos, char(b), 1);
        remeasure = 1;
        break;
    default:
        // The options: the old value of the pair (the flags record only the new one).
        optionValue(k, t, true);
        break;
    }
}

bool cEqWriter::optionValue(int k, cTape& t, bool undoing) {
    int16_t oldValue = 0, newValue = 0;
    uint8_t a = 0, b = 0;
    if (k == 10 || k == 19) getU8(t, a), getU8(t, b), oldValue = a, newValue = b;
    else if (k == 16 || k == 17) getU8(t, a), newValue = a, oldValue = a ? 0 : 1;
    else if (k == 14 || k == 15 || k == 18) getI16(t, oldValue), getI16(t, newValue);
    else return false;
    // A block that ends too early sets nothing, yet the answer is still true, because it tells
    // only whether k is an option.
    if (t.good()) setOption(k, undoing ? oldValue : newValue);
    return true;
}

void cEqWriter::setOption(int k, int v) {
    switch (k) {
    case 10: baseSize = int16_t(v); break;
    case 14: standardFont = int16_t(v); break;
    case 15: greekFont = int16_t(v); break;
    // Kinds 16 and 17 live both in a field of their own and in a bit of optionFlags, and the two
    // must agree: flags 3 with kind 17 set to 0 become 1.
    case 16: autoSpacing = v ? 1 : 0, optionFlags = uint8_t((optionFlags & ~1u) | (v ? 1u : 0u)); break;
    case 17: inheritBaseSize = v ? 1 : 0, optionFlags = uint8_t((optionFlags & ~2u) | (v ? 2u : 0u)); break;
    case 18: lineSpacing = int16_t(v); break;
    case 19: uprightLength = int8_t(v); break;
    default: return;
    }
    // The dialog shows the value again; a new base size also needs its tables.
    optionChanged(k == 10);
}

void cEqWriter::redoDataOp(int k, int pos, const uint8_t* data, int length) {
    cTape t = cTape::cTapeOnBuffer(static_cast<const void*>(data), uint32_t(length));
    int16_t n = 0;
    uint8_t a = 0, b = 0;
    switch (k) {
    case 1: getI16(t, n), insertDefaultAttrs(pos, n); break;
    case 2: getI16(t, n), insertAttrPositions(pos, n); break;
    // Reads nothing from the block: the attributes come from the neighbouring position, so the
    // earlier operations must already have been replayed.
    case 3: copyAttrsFromNext(pos); break;
    case 4: getI16(t, n), removeAttrPositions(pos, n); break;
    case 5: case 6: case 8: case 9: {
        int16_t v = 0;
        getI16(t, n), getI16(t, v);
        (k == 5 ? nudgeXRun : k == 6 ? nudgeYRun : k == 8 ? fontRun : sizeRun).setRange(pos, v, n);
        remeasure = 1;
        break;
    }
    case 7: getI16(t, n), getU8(t, a), textModeRun.setRange(pos, char(a), n); break;
    case 11:
        getI16(t, n), getU8(t, a), getU8(t, b);
        styleRun.applyBits(pos, char(a), char(b), n);
        remeasure = 1;
        break;
    case 12: {
        uint8_t newKind = 0;
        getU8(t, a), getU8(t, b), getU8(t, newKind);
        if (a < 4) hatRuns[a].setRange(pos, char(newKind), 1);
        remeasure = 1;
        break;
    }
    case 13:
        // The byte after the count is the trim choice of the first insertion, passed on so that
        // the range goes in the same way again.
        getI16(t, n), getU8(t, a);
        insertRangeAttrs(t, pos, a != 0);
        break;
    default:
        optionValue(k, t, false);
        break;
    }
}
