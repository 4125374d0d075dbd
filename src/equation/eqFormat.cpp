// The writer's format and option commands: font, size, style and nudges of the selection,
// row and array alignment, array sizes, the base size, fonts, spacing and flags kept also as
// the editor's defaults, zoom, and the Format page filled from the text.
#include <algorithm>

#include "docmodel/cDocInfo.h"
#include "equation/cEqWriter.h"
#include "platform/byteOrder.h"

namespace {
// Carries format and options between the dialog and the equation. The apply commands read a field,
// refuse values that are out of range or, for options and alignments, unchanged, tape the change
// for undo and then alter the runs, template bytes or option members. Option commands also save
// the new value as the editor's default for later equations. showFormat goes the other way and
// fills the dialog from the caret or the selection. Resizing an array is the one command here that
// changes the structure of the text, so it works under a rollback mark.
constexpr int rowsId = 1, arrayId = 29, smallArrayId = 30;
// storeDefaults saves an option that equals its built-in value as -1 instead of the number.
constexpr int builtInLineSpacing = 20, builtInUpright = 5, builtInBaseSize = 12;

// The cells of the array whose opener is at pos: their openers in row order.
std::vector<int> cellOpeners(const cEqWriter& w, int pos) {
    std::vector<int> cells;
    int depth = 0;
    // The first four positions are the template's opener, its kind, the row count and the column
    // count, so the cells start at pos + 4.
    for (int p = pos + 4; p < w.length(); ++p) {
        const uint8_t k = w.kinds[size_t(p)];
        if (k == eqKind::opener) {
            // Only an opener at depth 0 starts a cell; deeper ones belong to templates nested
            // inside a cell.
            if (depth++ == 0) cells.push_back(p);
        } else if (k == eqKind::closer) {
            // A closer met at depth 0 is the array's own and ends the search. For an empty array
            // of one row and two columns at 10, the cells open at 14 and 16 and the closer at 18
            // stops the loop.
            if (depth-- == 0) break;
        }
    }
    return cells;
}

// Returns the closer matching the opener at pos. pos must be an opener, or the count never comes
// back to zero at the right place. Without a match the result is the text length.
int closerAfter(const cEqWriter& w, int pos) {
    int depth = 0;
    for (int p = pos; p < w.length(); ++p) {
        if (w.kinds[size_t(p)] == eqKind::opener) ++depth;
        else if (w.kinds[size_t(p)] == eqKind::closer && --depth == 0) return p;
    }
    return w.length();
}
}  // namespace

void cEqWriter::optionChanged(bool baseSizeChanged) {
    remeasure = 1;
    // The size tables depend on the base size and exist for a display, so they are rebuilt only
    // for this option and only when there is one.
    if (baseSizeChanged) {
        if (measureDisplay) buildSizeTables();
        if (dialog) dialog->showBaseSize(baseSize);
    } else if (dialog) {
        dialog->showOptions();
    }
}

void cEqWriter::storeDefaults(int which) {
    if (!services) return;
    cEqNewDefaults d;
    // The current defaults are loaded first, so options not named in which are saved back as they
    // were.
    services->newDefaults(d);
    auto nameOf = [&](int index, int builtIn) {
        // The built-in fonts are recognized by their index, 0 for the standard font and 2 for the
        // Greek one.
        return index == builtIn ? std::string() : services->faceName(doc->fonts.at(index).fontNumber);
    };
    if (which & defStandardFont) d.standardFontName = nameOf(standardFont, 0);
    if (which & defGreekFont) d.greekFontName = nameOf(greekFont, 2);
    if (which & defLineSpacing) d.lineSpacing = lineSpacing == builtInLineSpacing ? -1 : lineSpacing;
    if (which & defUpright) d.uprightLength = uprightLength == builtInUpright ? -1 : uprightLength;
    if (which & defBaseSize) d.baseSize = baseSize == builtInBaseSize ? -1 : baseSize;
    // Bit 0 is auto spacing and bit 1 is inheriting the base size; no other bits are saved.
    if (which & defFlags) d.flags = optionFlags & 3;
    services->saveDefaults(d);
}

// ---- Format of the selection.

bool cEqWriter::applyFont() {
    if (!dialog || !isValid() || !hasSelection()) return false;
    int index = faceToFontIndex(dialog->fontValue());
    if (index < 0) return false;
    // The standard font follows later changes of the equation's standard font.
    if (index == standardFont) index = -1;
    int s, e;
    selectionRange(s, e);
    remeasure = 1;
    return setRunRecorded(fontRun, 8, s, e - s, int16_t(index));
}

bool cEqWriter::applySize() {
    if (!dialog || !isValid() || !hasSelection() || !groups.current) return false;
    const int points = dialog->sizeFieldValue();
    if (points <= 0) return false;
    int s, e;
    selectionRange(s, e);
    remeasure = 1;
    // Sizes are stored as percentages, so they follow a later change of the base size. The points
    // are converted at the level of the caret's box, for the whole selection.
    return setRunRecorded(sizeRun, 9, s, e - s, int16_t(pointsToPercent(groups.current->level(), points)));
}

// keepMask names the style bits that survive and setBits those added to them. The bits are 1
// automatic, 2 italic, 4 bold and 8 underline.
bool cEqWriter::applyStyle(uint8_t keepMask, uint8_t setBits) {
    if (!isValid() || !hasSelection()) return false;
    int s, e;
    selectionRange(s, e);
    remeasure = 1;
    return applyStyleBits(s, e - s, keepMask, setBits);
}

bool cEqWriter::applyItalic() {
    if (!dialog) return false;
    const int v = dialog->italicValue();
    // Automatic and italic exclude each other: 253 drops bit 2 before setting bit 1, 254 does the
    // reverse, and 252 drops both for upright. Bold italic, 6, becomes 4 + 1 = 5 when set to
    // automatic. Text has no automatic italic, so the third state changes nothing there.
    if (v < 0) return !dialog->isTextMode() && applyStyle(253, 1);
    return v == 0 ? applyStyle(252, 0) : applyStyle(254, 2);
}

bool cEqWriter::applyBold() {
    if (!dialog) return false;
    const int v = dialog->boldValue();
    // A negative value is the undetermined state, which leaves the selection as it is.
    return v >= 0 && applyStyle(251, v ? 4 : 0);
}

bool cEqWriter::applyUnderline() {
    if (!dialog || !dialog->isTextMode()) return false;
    const int v = dialog->underlineValue();
    return v >= 0 && applyStyle(247, v ? 8 : 0);
}

bool cEqWriter::toggleItalic() {
    if (!dialog) return false;
    // The dialog's state changes even if no selection takes it and the result is false. Characters
    // typed afterwards pick it up in newCharAttrs.
    dialog->toggleItalicState();
    return applyItalic();
}

bool cEqWriter::toggleBold() {
    if (!dialog) return false;
    dialog->toggleBoldState();
    return applyBold();
}

bool cEqWriter::toggleUnderline() {
    if (!dialog) return false;
    dialog->toggleUnderlineState();
    return applyUnderline();
}

void cEqWriter::toggleGreek() {
    if (dialog) dialog->toggleGreekState();
}

bool cEqWriter::applyNudge(bool vertical) {
    if (!dialog || !isValid() || !groups.current) return false;
    // The dialog shows nudges in zoomed units while the runs keep them as at zoom 4. At zoom 2 a
    // shift of 3 is stored as 3 * 4 / 2 = 6, and showFormat turns it back into 6 * 2 / 4 = 3.
    const int v = (vertical ? dialog->shiftYValue() : dialog->shiftXValue()) * 4 / zoom;
    // Without a selection the whole box moves.
    int s = groups.current->pos, e = s + 1;
    if (hasSelection()) selectionRange(s, e);
    return setRunRecorded(vertical ? nudgeYRun : nudgeXRun, vertical ? 6 : 5, s, e - s, int16_t(v));
}

bool cEqWriter::applyRowsAlignment() {
    if (!dialog || !isValid()) return false;
    // The dialog counts alignments from 0 and the template from 1, so no choice, -1, becomes 0 and
    // is refused below.
    const uint8_t a = uint8_t(dialog->rowsAlignmentValue() + 1);
    if (a < 1 || a > 5) return false;
    // Box, then its template, two levels at a time.
    for (cEqGroup* box = groups.current; box && box->parent; box = box->parent->parent) {
        const cEqGroup* tpl = box->parent;
        // Goes outwards to the nearest enclosing rows template that isn't aligned this way yet,
        // passing over those that already are.
        if (templateId(tpl) == rowsId && chars[size_t(tpl->pos + 1)] != a) {
            remeasure = 1;
            return setTemplateParameter(tpl->pos + 1, a);
        }
    }
    return false;
}

bool cEqWriter::applyArrayAlignment() {
    if (!dialog || !isValid() || !groups.current) return false;
    // Only the template directly around the caret's box counts; an array further out isn't looked
    // for, unlike with rows.
    const cEqGroup* tpl = groups.current->parent;
    const int id = templateId(tpl);
    const uint8_t a = uint8_t(dialog->arrayAlignmentValue() + 1);
    if ((id != arrayId && id != smallArrayId) || a < 1 || a > 5 || chars[size_t(tpl->pos + 1)] == a) return false;
    remeasure = 1;
    return setTemplateParameter(tpl->pos + 1, a);
}

// Makes empty cells, each an opener and a closer, so three cells take six positions. A failure can
// leave the attributes inserted without the text, so the caller must roll back.
bool cEqWriter::insertCells(int pos, int count) {
    std::vector<uint8_t> pairs;
    for (int i = 0; i < count; ++i) pairs.push_back(eqKind::opener), pairs.push_back(eqKind::closer);
    const int n = int(pairs.size());
    // The same bytes serve as chars and kinds.
    return insertAttrPositions(pos, n) && insertText(pos, pairs.data(), pairs.data(), n);
}

// Removes from up to but not including to.
bool cEqWriter::removeCells(int from, int to) { return removePositions(from, to - from); }

bool cEqWriter::applyArraySize() {
    if (!dialog || !isValid() || !groups.current) return false;
    cEqGroup* box = groups.current;
    const cEqGroup* tpl = box->parent;
    const int id = templateId(tpl);
    if (id != arrayId && id != smallArrayId) return false;
    const int newRows = dialog->rowsValue(), newCols = dialog->columnsValue();
    // The opener is at t, the alignment at t + 1, the rows at t + 2 and the columns at t + 3.
    const int t = tpl->pos, rows = chars[size_t(t + 2)], cols = chars[size_t(t + 3)];
    if (newRows < 1 || newRows > eqLimit::maxArrayDim || newCols < 1 || newCols > eqLimit::maxArrayDim ||
        (newRows == rows && newCols == cols))
        return false;
    // The caret's cell and place in it, to put it back afterwards.
    int cell = 0;
    // Boxes of one template are siblings in row order, so counting those before the caret's gives
    // its index. In an array with three columns, index 4 is row 1, column 1.
    for (const cEqGroup* c = box->prev; c; c = c->prev) ++cell;
    const int caretRow = cell / cols, caretCol = cell % cols, offset = caret - box->pos;
    const int at = caret;
    const size_t mark = openOps.size();
    if (recording) structureChanged = 1;
    bool ok = true;
    // Rows are changed first, while the old column count still tells where each row begins. Going
    // from 2 by 3 to 4 by 3 adds 2 * 3 = 6 cells behind the last one; going to 1 by 3 removes
    // everything from cell 3 on.
    std::vector<int> cells = cellOpeners(*this, t);
    if (newRows > rows) ok = insertCells(closerAfter(*this, cells.back()) + 1, (newRows - rows) * cols);
    else if (newRows < rows) ok = removeCells(cells[size_t(newRows * cols)], closerAfter(*this, cells.back()) + 1);
    // Counted from the template position t + 1, data byte 0 is the row count at t + 2 and byte 1
    // the column count.
    ok = ok && setTemplateByte(t + 1, 0, uint8_t(newRows));
    if (ok && newCols != cols) {
        // Row by row from the last, so the earlier cells keep their places.
        cells = cellOpeners(*this, t);
        for (int r = newRows - 1; ok && r >= 0; --r) {
            const int lastEnd = closerAfter(*this, cells[size_t(r * cols + cols - 1)]) + 1;
            if (newCols > cols) ok = insertCells(lastEnd, newCols - cols);
            else ok = removeCells(cells[size_t(r * cols + newCols)], lastEnd);
        }
    }
    ok = ok && setTemplateByte(t + 1, 1, uint8_t(newCols));
    if (!ok) return rollBack(mark, at);
    // Positions have moved again, so the cells are collected once more to place the caret.
    cells = cellOpeners(*this, t);
    // If the caret's cell is gone, the caret goes to the start of the first cell. Otherwise it
    // returns to the same row, column and offset: row 1, column 1 is index 5 once there are four
    // columns.
    if (caretRow >= newRows || caretCol >= newCols) caret = cells[0] + 1;
    else caret = cells[size_t(caretRow * newCols + caretCol)] + offset;
    return finishStructure(mark, at);
}

// ---- Options.

bool cEqWriter::applyBaseSize() {
    if (!dialog || !isValid()) return false;
    const int v = dialog->baseSizeFieldValue();
    if (v < 1 || v > eqLimit::maxBaseSize || v == baseSize) return false;
    if (recording) {
        cTape t;
        putU8(t, uint8_t(baseSize));
        putU8(t, uint8_t(v));
        recordDataOp(10, 0, t);
    }
    baseSize = int16_t(v);
    // The tables must be rebuilt after baseSize is set, since they are made from it.
    remeasure = 1;
    if (measureDisplay) buildSizeTables();
    storeDefaults(defBaseSize);
    return true;
}

bool cEqWriter::applyFontsAndSpacing() {
    if (!dialog || !isValid()) return false;
    // Each option is checked, taped and set on its own, so an invalid field is skipped without
    // holding back the others. The bits gathered here let the defaults be saved once at the end.
    int changed = 0;
    auto pair16 = [&](int k, int16_t oldValue, int16_t newValue) {
        if (!recording) return;
        cTape t;
        putI16(t, oldValue);
        putI16(t, newValue);
        recordDataOp(k, 0, t);
    };
    const int standard = faceToFontIndex(dialog->standardFontValue());
    if (standard >= 0 && standard != standardFont) {
        pair16(14, standardFont, int16_t(standard));
        standardFont = int16_t(standard);
        changed |= defStandardFont;
    }
    const int greek = faceToFontIndex(dialog->greekFontValue());
    if (greek >= 0 && greek != greekFont) {
        pair16(15, greekFont, int16_t(greek));
        greekFont = int16_t(greek);
        changed |= defGreekFont;
    }
    const int spacing = dialog->lineSpacingValue();
    if (spacing >= 0 && spacing <= INT16_MAX && spacing != lineSpacing) {
        pair16(18, lineSpacing, int16_t(spacing));
        lineSpacing = int16_t(spacing);
        changed |= defLineSpacing;
    }
    // uprightLength is one more than the longest variable name shown in the dialog: a field of 4
    // gives the built-in 5. The upper bound keeps it within its int8_t.
    const int upright = dialog->nameLengthValue() + 1;
    if (upright >= 1 && upright <= INT8_MAX && upright != uprightLength) {
        if (recording) {
            cTape t;
            putU8(t, uint8_t(uprightLength));
            putU8(t, uint8_t(upright));
            recordDataOp(19, 0, t);
        }
        uprightLength = int8_t(upright);
        changed |= defUpright;
    }
    if (!changed) return false;
    remeasure = 1;
    storeDefaults(changed);
    return true;
}

// The flag is held twice, as a bit of optionFlags and as a 0 or 1 in mirror, and both must change
// together. The tape needs only the new value, as the old one is its opposite. Setting bit 1 with
// optionFlags at 1 gives 3.
bool cEqWriter::applyOptionFlag(int bit, int k, bool value, int32_t& mirror) {
    const int v = value ? 1 : 0;
    if (v == mirror) return false;
    if (recording) {
        cTape t;
        putU8(t, uint8_t(v));
        recordDataOp(k, 0, t);
    }
    mirror = v;
    optionFlags = uint8_t((optionFlags & ~(1u << bit)) | unsigned(v << bit));
    remeasure = 1;
    storeDefaults(defFlags);
    return true;
}

bool cEqWriter::applyAutoSpacing() {
    return dialog && isValid() && applyOptionFlag(0, 16, dialog->autoSpacingValue(), autoSpacing);
}

bool cEqWriter::applyInheritBaseSize() {
    if (!dialog || !isValid() || !applyOptionFlag(1, 17, dialog->inheritBaseSizeValue(), inheritBaseSize)) return false;
    // The dialog then applies the document's size.
    return inheritBaseSize && baseSize != docBaseSize;
}

// Zoom runs through 1, 2 and 4. It belongs to the view, so nothing is taped for undo.
bool cEqWriter::zoomIn() {
    if (zoom >= 4) return false;
    zoom = int8_t(zoom * 2);
    if (measureDisplay) buildSizeTables();
    return true;
}

bool cEqWriter::zoomOut() {
    if (zoom <= 1) return false;
    zoom = int8_t(zoom / 2);
    if (measureDisplay) buildSizeTables();
    return true;
}

// ---- The Format page from the text.

void cEqWriter::showFormat(bool onlyIfSameMode) {
    if (!dialog || !isValid() || !groups.current) return;
    const cEqGroup* box = groups.current;
    const int level = box->level();
    // A negative font index stands for the equation's standard font and is shown as that font's
    // face.
    auto faceOf = [&](int16_t font) { return doc->fonts.at(font < 0 ? standardFont : font).fontNumber; };
    if (!hasSelection()) {
        dialog->showShiftX(nudgeXRun.valueAt(box->pos) * zoom / 4);
        dialog->showShiftY(nudgeYRun.valueAt(box->pos) * zoom / 4);
        // The format shown is that of the position before the caret. At the start of a box that is
        // the opener, which insertChar and deleteChars keep in the format of the first character.
        const int p = std::max(caret - 1, 0);
        const bool text = textModeRun.valueAt(p) != 0;
        if (!onlyIfSameMode || text == dialog->isTextMode()) {
            const uint8_t style = uint8_t(styleRun.valueAt(p));
            dialog->showMode(text);
            if (text) {
                dialog->showItalic(style & 2 ? 1 : 0);
                dialog->showUnderline(style & 8 ? 1 : 0);
                dialog->showFont(faceOf(fontRun.valueAt(p)));
            } else {
                // In Math the automatic bit wins over the italic bit and shows as the third state.
                dialog->showItalic(style & 1 ? -1 : style & 2 ? 1 : 0);
            }
            dialog->showSize(percentToPoints(level, sizeRun.valueAt(p)));
            dialog->showBold(style & 4 ? 1 : 0);
            const cEqGroup* tpl = box->parent;
            const int id = templateId(tpl);
            if (id == rowsId) {
                dialog->showRowsAlignment(chars[size_t(tpl->pos + 1)] - 1);
                dialog->hideArraySize();
            } else if (id == arrayId || id == smallArrayId) {
                dialog->showArraySize(chars[size_t(tpl->pos + 1)] - 1, chars[size_t(tpl->pos + 2)],
                                      chars[size_t(tpl->pos + 3)]);
            } else {
                dialog->hideArraySize();
            }
        }
    } else if (!onlyIfSameMode) {
        // Each value shown where the whole selection agrees, else undetermined.
        int s, e;
        selectionRange(s, e);
        bool opener = false;
        // An opener's nudge moves its whole box, so a selection containing one shows no shift.
        for (int p = s; p < e && !opener; ++p) opener = kinds[size_t(p)] == eqKind::opener;
        short nx = 0, ny = 0, size = 0, font = 0;
        char style = 0, mode = 0;
        if (!opener && nudgeXRun.isUniform(s, e, nx)) dialog->showShiftX(nx * zoom / 4);
        else dialog->clearShiftX();
        if (!opener && nudgeYRun.isUniform(s, e, ny)) dialog->showShiftY(ny * zoom / 4);
        else dialog->clearShiftY();
        if (textModeRun.isUniform(s, e, mode)) dialog->showMode(mode != 0);
        // Read after showMode, because the mode decides which style bits count below. Where the
        // selection mixes modes, the dialog's present mode is used.
        const bool text = dialog->isTextMode();
        // Text compares only the italic bit; Math compares the automatic bit as well, with mask 3.
        if (text ? styleRun.isUniformMasked(s, e, 2, style) : styleRun.isUniformMasked(s, e, 3, style))
            dialog->showItalic(!text && (style & 1) ? -1 : style & 2 ? 1 : 0);
        else dialog->showItalic(-1);
        dialog->showBold(styleRun.isUniformMasked(s, e, 4, style) ? (style ? 1 : 0) : -1);
        if (text) dialog->showUnderline(styleRun.isUniformMasked(s, e, 8, style) ? (style ? 1 : 0) : -1);
        // A font of -1 or a size of 0 tells the dialog that the selection has no common value.
        // This -1 is a face number, not the standard-font index of the run, which faceOf has
        // already turned into a face.
        dialog->showFont(fontRun.isUniform(s, e, font) ? faceOf(font) : -1);
        dialog->showSize(sizeRun.isUniform(s, e, size) ? percentToPoints(level, size) : 0);
        dialog->hideArraySize();
    }
    dialog->showBaseSize(baseSize);
    dialog->updateSelectionButtons();
    dialog->updateUndoButtons();
}
