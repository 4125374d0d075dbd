// The writer's character commands: attribute positions, characters of every kind, deletion
// at the caret, hats and template data bytes, keeping the lines, runs and groups in step.
#include "equation/cEqWriter.h"

bool cEqWriter::insertDefaultAttrs(int pos, int n) {
    bool ok = inkTopRun.insertRun(pos, 0, n) && inkCentreRun.insertRun(pos, 0, n) && nudgeXRun.insertRun(pos, 0, n) &&
              nudgeYRun.insertRun(pos, 0, n) && sizeRun.insertRun(pos, 100, n) && fontRun.insertRun(pos, -1, n) &&
              styleRun.insertRun(pos, 1, n) && textModeRun.insertRun(pos, 0, n);
    for (auto& h : hatRuns) ok = ok && h.insertRun(pos, 0, n);
    return ok;
}

bool cEqWriter::insertAttrPositions(int pos, int n) {
    if (pos <= 0 || fontRun.length() == 0) return insertDefaultAttrs(pos, n);
    bool ok = inkTopRun.insertRun(pos, 0, n) && inkCentreRun.insertRun(pos, 0, n) && nudgeXRun.insertRun(pos, 0, n) &&
              nudgeYRun.insertRun(pos, 0, n) && sizeRun.repeatAt(pos - 1, n) && fontRun.repeatAt(pos - 1, n) &&
              styleRun.repeatAt(pos - 1, n) && textModeRun.repeatAt(pos - 1, n);
    for (auto& h : hatRuns) ok = ok && h.insertRun(pos, 0, n);
    return ok;
}

bool cEqWriter::removeAttrPositions(int pos, int n) {
    bool ok = true;
    for (auto& h : hatRuns) ok = h.removeRange(pos, n) && ok;
    ok = textModeRun.removeRange(pos, n) && styleRun.removeRange(pos, n) && ok;
    ok = fontRun.removeRange(pos, n) && sizeRun.removeRange(pos, n) && ok;
    ok = nudgeYRun.removeRange(pos, n) && nudgeXRun.removeRange(pos, n) && ok;
    return inkCentreRun.removeRange(pos, n) && inkTopRun.removeRange(pos, n) && ok;
}

bool cEqWriter::copyAttrsFromNext(int pos) {
    if (pos < 0 || pos + 1 >= length()) return false;
    return fontRun.takeNext(pos) && sizeRun.takeNext(pos) && styleRun.takeNext(pos) && textModeRun.takeNext(pos);
}

bool cEqWriter::insertCharacter(uint8_t ch, uint8_t kind, int font, bool automaticItalic) {
    if (!isValid() || caret <= 0 || caret >= length() || length() >= eqLimit::maxPositions) return false;
    const int at = caret;
    if (!insertAttrPositions(at, 1)) return false;
    // A math-mode character: the given font at full size, automatic style with the italic
    // bit as asked, keeping the underline of the position before.
    const uint8_t before = uint8_t(styleRun.valueAt(at));
    const uint8_t style = uint8_t((before & 8) | 1 | (automaticItalic ? 2 : 0));
    if (!fontRun.setRange(at, int16_t(font), 1) || !sizeRun.setRange(at, 100, 1) ||
        !styleRun.setRange(at, char(style), 1) || !textModeRun.setRange(at, 0, 1)) {
        removeAttrPositions(at, 1);
        return false;
    }
    chars.insert(chars.begin() + at, ch);
    kinds.insert(kinds.begin() + at, kind);
    groups.shiftPositions(at, 1);
    caret = at + 1;
    remeasure = 1;
    if (kinds[size_t(at - 1)] == eqKind::opener) copyAttrsFromNext(at - 1);
    return true;
}

bool cEqWriter::insertOther(uint8_t ch) {
    // A comma is the composed comma with its small space after it.
    return insertCharacter(ch == ',' ? 14 : ch, eqKind::other, -1, false);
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
    chars.erase(chars.begin() + at, chars.begin() + at + n);
    kinds.erase(kinds.begin() + at, kinds.begin() + at + n);
    removeAttrPositions(at, n);
    groups.shiftPositions(at + n, -n);
    remeasure = 1;
    if (kinds[size_t(at - 1)] == eqKind::opener && kinds[size_t(at)] != eqKind::closer) copyAttrsFromNext(at - 1);
    return true;
}

bool cEqWriter::addHat(uint8_t kind) {
    if (!isValid() || kind < 1 || kind > 8 || caret <= 0) return false;
    const int p = caret - 1;
    const uint8_t k = kinds[size_t(p)], c = chars[size_t(p)];
    if (k < eqKind::op || k > eqKind::symbol || !(c == 17 || c == 18 || c >= 32)) return false;
    int slot = 0;
    while (slot < 3 && hatRuns[slot].valueAt(p)) ++slot;
    remeasure = 1;
    return hatRuns[slot].setRange(p, char(kind), 1);
}

bool cEqWriter::removeHat() {
    if (!isValid() || caret <= 0) return false;
    const int p = caret - 1;
    for (int slot = 3; slot >= 0; --slot)
        if (hatRuns[slot].valueAt(p)) {
            remeasure = 1;
            return hatRuns[slot].setRange(p, 0, 1);
        }
    return false;
}

bool cEqWriter::setTemplateByte(int pos, int i, uint8_t value) {
    const int at = pos + 1 + i;
    if (pos < 0 || i < 0 || at >= length() || kinds[size_t(pos)] < eqKind::firstTemplate ||
        kinds[size_t(pos)] > eqKind::lastTemplate)
        return false;
    for (int p = pos + 1; p <= at; ++p)
        if (kinds[size_t(p)] != eqKind::data) return false;
    chars[size_t(at)] = value;
    remeasure = 1;
    return true;
}
