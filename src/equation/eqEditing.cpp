// The writer's character commands: attribute positions, characters of every kind with the
// dialog's format, deletion at the caret, hats and template bytes, keeping the lines, runs
// and groups in step and recording what undo needs.
#include "equation/cEqWriter.h"
#include "platform/byteOrder.h"
#include "docmodel/cDocInfo.h"

// Edits the equation's text, which is held as parallel sequences: a kind and a char byte for each
// position, and runs for font, size, style, mode, nudges, ink and hats. All of them must stay
// equally long, so an insertion opens attribute positions before the text goes in. The helpers
// tape what they are about to change while recording is on. The insert and delete commands note
// the size of openOps first and pass it to rollBack if a step fails halfway.
bool cEqWriter::insertDefaultAttrs(int pos, int n) {
    if (recording) {
        cTape t;
        putI16(t, int16_t(n));
        recordDataOp(1, pos, t);
    }
    // Plain format: size 100 percent, font -1 for the equation's standard font, style 1 for
    // automatic italic, and mode 0 for Math.
    bool ok = inkTopRun.insertRun(pos, 0, n) && inkCentreRun.insertRun(pos, 0, n) && nudgeXRun.insertRun(pos, 0, n) &&
              nudgeYRun.insertRun(pos, 0, n) && sizeRun.insertRun(pos, 100, n) && fontRun.insertRun(pos, -1, n) &&
              styleRun.insertRun(pos, 1, n) && textModeRun.insertRun(pos, 0, n);
    for (auto& h : hatRuns) ok = ok && h.insertRun(pos, 0, n);
    return ok;
}

// New positions take size, font, style and mode from the position before, while nudges, ink and
// hats start at zero. With nothing before pos to copy, the plain defaults are used. The tape needs
// only the count, as the values follow from pos - 1.
bool cEqWriter::insertAttrPositions(int pos, int n) {
    if (pos <= 0 || fontRun.length() == 0) return insertDefaultAttrs(pos, n);
    if (recording) {
        cTape t;
        putI16(t, int16_t(n));
        recordDataOp(2, pos, t);
    }
    bool ok = inkTopRun.insertRun(pos, 0, n) && inkCentreRun.insertRun(pos, 0, n) && nudgeXRun.insertRun(pos, 0, n) &&
              nudgeYRun.insertRun(pos, 0, n) && sizeRun.repeatAt(pos - 1, n) && fontRun.repeatAt(pos - 1, n) &&
              styleRun.repeatAt(pos - 1, n) && textModeRun.repeatAt(pos - 1, n);
    for (auto& h : hatRuns) ok = ok && h.insertRun(pos, 0, n);
    return ok;
}

bool cEqWriter::removeAttrPositions(int pos, int n) {
    if (n <= 0) return true;
    // The attributes must be taped before the runs shrink, because afterwards their values are
    // gone.
    if (recording) {
        cTape t;
        putI16(t, int16_t(n));
        if (n < 2) writeCharAttrs(t, pos);
        else writeRangeAttrs(t, pos, pos + n);
        recordDataOp(4, pos, t);
    }
    // The result of each step is combined so that a failure in one line doesn't keep the later
    // lines from running, unlike the insertions, which stop at the first failure.
    bool ok = true;
    for (auto& h : hatRuns) ok = h.removeRange(pos, n) && ok;
    ok = textModeRun.removeRange(pos, n) && styleRun.removeRange(pos, n) && ok;
    ok = fontRun.removeRange(pos, n) && sizeRun.removeRange(pos, n) && ok;
    ok = nudgeYRun.removeRange(pos, n) && nudgeXRun.removeRange(pos, n) && ok;
    return inkCentreRun.removeRange(pos, n) && inkTopRun.removeRange(pos, n) && ok;
}

// Gives pos the font, size, style and mode of pos + 1, after taping the old ones. The callers use
// it to keep a box's opener in the format of the box's first character.
bool cEqWriter::copyAttrsFromNext(int pos) {
    if (pos < 0 || pos + 1 >= length()) return false;
    if (recording) {
        cTape t;
        putI16(t, fontRun.valueAt(pos));
        putI16(t, sizeRun.valueAt(pos));
        putU8(t, uint8_t(styleRun.valueAt(pos)));
        putU8(t, uint8_t(textModeRun.valueAt(pos)));
        recordDataOp(3, pos, t);
    }
    return fontRun.takeNext(pos) && sizeRun.takeNext(pos) && styleRun.takeNext(pos) && textModeRun.takeNext(pos);
}

// Returns an index into the document's font table, adding the face by name if it isn't there yet.
// Failure is -2, not -1, because -1 in the font run means the standard font.
int cEqWriter::faceToFontIndex(int face) {
    if (face < 0) return -2;
    const int index = doc->fonts.findByFontNumber(int16_t(face));
    if (index >= 0) return index;
    const std::string name = services ? services->faceName(face) : std::string();
    if (name.empty()) return -2;
    const int added = doc->fonts.findOrAdd(cString(name.c_str()), int16_t(face));
    return added < 0 ? -2 : added;
}

bool cEqWriter::insertCharacter(uint8_t ch, uint8_t kind, int font, bool automaticItalic) {
    return insertChar(ch, kind, font, automaticItalic, false);
}

bool cEqWriter::insertChar(uint8_t ch, uint8_t kind, int font, bool automaticItalic, bool text) {
    // The caret must lie inside the outermost box, after its opener and no later than its closer.
    if (!isValid() || caret <= 0 || caret >= length() || length() >= eqLimit::maxPositions) return false;
    const int at = caret;
    const size_t mark = openOps.size();
    // The order matters: newCharAttrs writes to a position that insertAttrPositions has to open
    // first.
    if (!insertAttrPositions(at, 1) || !newCharAttrs(at, font, automaticItalic, text) || !insertText(at, &ch, &kind, 1))
        return rollBack(mark, at);
    caret = at + 1;
    remeasure = 1;
    if (kinds[size_t(at - 1)] == eqKind::opener) copyAttrsFromNext(at - 1);
    clearSelection();
    return true;
}

// Replaces the format inherited at the new position with the dialog's choices, or with fixed ones
// if there is no dialog.
bool cEqWriter::newCharAttrs(int at, int font, bool automaticItalic, bool text) {
    // The dialog's choices: size in points at the box's level, italic, bold, underline.
    int size = 100, italic = -1, bold = 0, underline = 0;
    if (dialog) {
        const int points = dialog->sizeFieldValue();
        if (points > 0 && groups.current) size = pointsToPercent(groups.current->level(), points);
        italic = dialog->italicValue();
        bold = dialog->boldValue() > 0 ? 1 : 0;
        underline = dialog->underlineValue() > 0 ? 1 : 0;
    }
    if (text) {
        font = faceToFontIndex(dialog ? dialog->fontValue() : -1);
        if (font < 0) font = -1;
    }
    // insertAttrPositions has just repeated the style of the position before here, so this is the
    // neighbour's style.
    const uint8_t before = uint8_t(styleRun.valueAt(at));
    uint8_t style;
    if (text) {
        style = uint8_t((italic != 0 ? 2 : 0) | (bold ? 4 : 0) | (underline ? 8 : 0));
    } else {
        // Math: automatic unless the dialog says italic or upright; the underline of the
        // position before stays.
        style = uint8_t((before & 8) | (bold ? 4 : 0));
        // Bit 1 means automatic and bit 2 italic. A bold variable with automatic italic after an
        // underlined character gets 8 + 4 + 1 + 2 = 15.
        if (italic < 0) style |= uint8_t(1 | (automaticItalic ? 2 : 0));
        else if (italic > 0) style |= 2;
    }
    return setRunRecorded(textModeRun, 7, at, 1, uint8_t(text ? 1 : 0)) &&
           setRunRecorded(fontRun, 8, at, 1, int16_t(font)) && setRunRecorded(sizeRun, 9, at, 1, int16_t(size)) &&
           applyStyleBits(at, 1, 0, style);
}

bool cEqWriter::insertOther(uint8_t ch) {
    // A comma is the composed comma with its small space after it.
    return insertCharacter(ch == ',' ? 14 : ch, eqKind::other, -1, false);
}

bool cEqWriter::insertTextChar(uint8_t ch) { return insertChar(ch, eqKind::other, -1, false, true); }

bool cEqWriter::insertSpecial(uint8_t ch, int font, bool automaticItalic) {
    if (font < 0 && ch == 108) {
        // The script l comes from a face that has one.
        int face = services ? services->faceNumber("MT Extra") : -1;
        if (face < 0 && services) face = services->faceNumber("Brush Script MT");
        font = faceToFontIndex(face);
        // With neither face available the index is -2, and nothing is inserted.
        if (font < 0) return false;
    }
    return insertCharacter(ch, eqKind::symbol, font, automaticItalic);
}

bool cEqWriter::insertSpace(uint8_t code) {
    if (code == 5) return insertTab('\t');
    if (code < 1 || code > 4) return false;
    return insertCharacter(code, eqKind::space, -1, false);
}

bool cEqWriter::deleteChars(int n) {
    if (!isValid() || n <= 0 || caret <= 0 || caret + n > length()) return false;
    // Only characters: groups and template parts go by the structural commands.
    for (int p = caret; p < caret + n; ++p)
        if (kinds[size_t(p)] < eqKind::op) return false;
    const int at = caret;
    const size_t mark = openOps.size();
    if (!removePositions(at, n)) return rollBack(mark, at);
    // If the first characters of a box went, its opener takes the format of the new first one. An
    // emptied box keeps the format it had.
    if (kinds[size_t(at - 1)] == eqKind::opener && kinds[size_t(at)] != eqKind::closer) copyAttrsFromNext(at - 1);
    clearSelection();
    return true;
}

bool cEqWriter::addHat(uint8_t kind) {
    if (!isValid() || kind < 1 || kind > 8 || caret <= 0) return false;
    const int p = caret - 1;
    const uint8_t k = kinds[size_t(p)], c = chars[size_t(p)];
    if (k < eqKind::op || k > eqKind::symbol || !(c == 17 || c == 18 || c >= 32)) return false;
    // The search stops at slot 3 without testing it, so once four hats are set, another one
    // replaces the last.
    int slot = 0;
    while (slot < 3 && hatRuns[slot].valueAt(p)) ++slot;
    return setHat(p, slot, kind);
}

bool cEqWriter::removeHat() {
    if (!isValid() || caret <= 0) return false;
    const int p = caret - 1;
    // Slots fill upwards, so going down removes the latest hat first.
    for (int slot = 3; slot >= 0; --slot)
        if (hatRuns[slot].valueAt(p)) return setHat(p, slot, 0);
    return false;
}

// The tape holds the slot, the old kind and the new kind, enough to go either way. Kind 0 clears
// the slot.
bool cEqWriter::setHat(int pos, int slot, uint8_t kind) {
    if (recording) {
        cTape t;
        putU8(t, uint8_t(slot));
        putU8(t, uint8_t(hatRuns[slot].valueAt(pos)));
        putU8(t, kind);
        recordDataOp(12, pos, t);
    }
    remeasure = 1;
    return hatRuns[slot].setRange(pos, char(kind), 1);
}

bool cEqWriter::overwriteByte(int pos, uint8_t value) {
    if (chars[size_t(pos)] == value) return true;
    record(cEqUndoOp::textOverwrite, pos, {chars[size_t(pos)], value});
    chars[size_t(pos)] = value;
    remeasure = 1;
    return true;
}

// Sets the i-th data byte behind the template position pos. Every position from pos + 1 up to it
// must be data, so an index too large for the template is refused instead of overwriting a cell.
bool cEqWriter::setTemplateByte(int pos, int i, uint8_t value) {
    const int at = pos + 1 + i;
    if (pos < 0 || i < 0 || at >= length() || kinds[size_t(pos)] < eqKind::firstTemplate ||
        kinds[size_t(pos)] > eqKind::lastTemplate)
        return false;
    for (int p = pos + 1; p <= at; ++p)
        if (kinds[size_t(p)] != eqKind::data) return false;
    return overwriteByte(at, value);
}

// The parameter is the char byte of the template position itself, whose kind names the template.
bool cEqWriter::setTemplateParameter(int pos, uint8_t value) {
    if (pos < 0 || pos >= length() || kinds[size_t(pos)] < eqKind::firstTemplate ||
        kinds[size_t(pos)] > eqKind::lastTemplate)
        return false;
    return overwriteByte(pos, value);
}
