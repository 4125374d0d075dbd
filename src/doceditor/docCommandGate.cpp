// The document pane's command layer: the gate that refuses, queues or runs a command, the
// read-only mode with its cursors, the format-bar setters, the view toggles and the Undo and
// Redo commands.
#include "doceditor/cDocEditor.h"
#include "objects/cObject.h"
#include "platform/system.h"
#include "shell/cDocBar.h"
#include "shell/charMapLink.h"

namespace {
// The program's own cursor that stands for the program-running id.
constexpr int32_t lockedCursor = 5103;
}  // namespace

// Only the cursor shown is replaced; paneCursorId_ keeps the general id, so code that sets it need
// not know about the program's own cursor.
void cDocEditor::showPaneCursor() { setCursor(paneCursorId_ == cursorAppStarting ? lockedCursor : paneCursorId_); }

// The gate for Undo and Redo: 1 lets the command run, 0 means it was refused with a beep. Unlike
// the setters below, these commands are not queued while work is pending; the user has to give
// them again.
int32_t cDocEditor::notBusyOrBeep() {
    if (inputRefused() || hasPendingWork()) {
        platformBeep(0);
        return 0;
    }
    return 1;
}

// Brings cursor, caret and a selected object's frame into line with the new mode. The argument is
// reduced to 0 or 1 first, so 5 while already editable counts as no change and nothing is redrawn.
void cDocEditor::setEditMode(int32_t on) {
    on = on ? 1 : 0;
    if (on == editable_) return;
    editable_ = on;
    if (on) {
        paneCursorId_ = paneHasFocus() ? cursorIBeam : cursorArrow;
        if (!busy()) showPaneCursor();
        refreshCaret();
        if (selectedObject_) {
            selectedObject_->select();
            invalidateRect(objectFrameArea());
        }
        return;
    }
    paneCursorId_ = paneHasFocus() ? cursorIBeam : cursorAppStarting;
    // While the pane is busy only the id is stored, and the cursor on screen stays as it is.
    if (!busy()) showPaneCursor();
    destroyCaret();
    if (selectedObject_) {
        selectedObject_->deselect();
        invalidateRect(objectFrameArea());
    }
}

// A read-only document gets the app-starting id, which showPaneCursor turns into the locked
// cursor; an editable one gets the I-beam.
void cDocEditor::setActiveCursor() {
    paneCursorId_ = editable_ ? cursorIBeam : cursorAppStarting;
    if (!busy()) showPaneCursor();
}

// Differs from setActiveCursor only for an editable document, which shows the arrow here.
void cDocEditor::setInactiveCursor() {
    paneCursorId_ = editable_ ? cursorArrow : cursorAppStarting;
    if (!busy()) showPaneCursor();
}

// --- Setters with a queued form -------------------------------------------------------------

void cDocEditor::setStyleFromBar(int32_t style) {
    // The five setters with a queued form share these steps: refused input is dropped without a
    // beep, pending work puts the command in the queue so that it runs after what is already
    // waiting, and otherwise it runs at once.
    if (inputRefused()) return;
    if (hasPendingWork()) queueDocCommand(docCmdStyle, style);
    else applyStyle(style);
}

void cDocEditor::setAlignmentFromBar(int32_t alignment) {
    if (inputRefused()) return;
    if (hasPendingWork()) queueDocCommand(docCmdAlignment, alignment);
    else applyAlignment(alignment);
}

void cDocEditor::viewSpecialChars(int32_t on) {
    if (inputRefused()) return;
    // A queued switch is not compared with the present state here, as earlier queued work may
    // still change that. The direct path compares both sides as yes or no, so 2 and 1 count as the
    // same and an unchanged state does nothing.
    if (hasPendingWork()) queueDocCommand(docCmdSpecialChars, on);
    else if ((on != 0) != (doc().info().specialChars != 0)) setShowSpecialChars(on);
}

void cDocEditor::viewWholePage(int32_t on) {
    if (inputRefused()) return;
    // The trailing 1 is passed on both paths, so that a queued switch carries the same second
    // argument as a direct one.
    if (hasPendingWork()) queueDocCommand(docCmdWholePage, on, 1);
    else if ((on != 0) != (doc().info().wholePageView != 0)) setWholePageView(on, 1);
}

void cDocEditor::viewMarginsCommand(int32_t on) {
    if (inputRefused()) return;
    if (hasPendingWork()) queueDocCommand(docCmdMarginsView, on, 1);
    else if ((on != 0) != (doc().viewMargins() != 0)) setShowMargins(on, 1);
}

// --- Character setters: they run at once; the commit queues command 8 itself -----------------

void cDocEditor::setFontFromCombo(int32_t fontNumber) {
    // The character setters share this pattern: mask starts at 0, the setter marks in it what has
    // to be committed, and a mask still 0 commits nothing. The bar and the character map are
    // brought up to date even then.
    if (inputRefused()) return;
    uint16_t mask = 0;
    setFont(fontNumber, mask);
    if (mask) commitCharFormat(mask);
    if (cDocBar* bar = formatBar()) bar->setGreekState(typingSymbolFont());
    if (cCharMapView* map = charMapView()) map->refresh();
}

void cDocEditor::setSizeFromBar(int32_t points) {
    if (inputRefused()) return;
    uint16_t mask = 0;
    setFontSize(points, mask);
    if (mask) commitCharFormat(mask);
}

void cDocEditor::setBoldFromBar(int32_t on) {
    if (inputRefused()) return;
    uint16_t mask = 0;
    setBold(on, mask);
    if (mask) commitCharFormat(mask);
}

void cDocEditor::setItalicFromBar(int32_t on) {
    if (inputRefused()) return;
    uint16_t mask = 0;
    setItalic(on, mask);
    if (mask) commitCharFormat(mask);
}

void cDocEditor::setUnderlineFromBar(int32_t on) {
    if (inputRefused()) return;
    uint16_t mask = 0;
    setUnderline(on, mask);
    if (mask) commitCharFormat(mask);
}

void cDocEditor::setSymbolFromBar(int32_t on) {
    if (inputRefused()) return;
    uint16_t mask = 0;
    setSymbolFont(on, mask);
    if (mask) commitCharFormat(mask);
    // The reverse of setFontFromCombo: there the Greek button follows the chosen font, here the
    // font list follows the symbol switch.
    if (cDocBar* bar = formatBar()) bar->setFontIndex(typingSystemFont());
}

void cDocEditor::setSuperscriptFromBar(int32_t on) {
    if (inputRefused()) return;
    uint16_t mask = 0;
    setSuperscript(on, mask);
    // Runs before the commit and also when the mask stayed 0.
    showCaret();
    if (mask) commitCharFormat(mask);
}

void cDocEditor::setSubscriptFromBar(int32_t on) {
    if (inputRefused()) return;
    uint16_t mask = 0;
    setSubscript(on, mask);
    showCaret();
    if (mask) commitCharFormat(mask);
}

// --- Ungated settings and queries --------------------------------------------------------------

void cDocEditor::setTabKindFromBar(int32_t kind) {
    doc().info().tabKind = int16_t(kind);
    if (cDocBar* bar = formatBar()) bar->setTabKind(kind);
}

void cDocEditor::setInchUnits(int32_t on) {
    if ((on != 0) == (doc().info().inchUnits != 0)) return;
    doc().info().inchUnits = on != 0;
    // The units are stored either way; the repaint is asked for only when a ruler is in view and
    // exists.
    if (doc().viewRuler() && ruler()) ruler()->invalidate(1);
}

// Looks from the main section's first paragraph on, so text in paragraphs before it does not
// count. A single paragraph of nonzero length ends the search with 0.
int32_t cDocEditor::isTextEmpty() {
    for (int32_t p = doc().sectionFirstParagraph(docSection::main); p < doc().lineCount(); ++p)
        if (doc().lineLength(p) != 0) return 0;
    return 1;
}

// --- Whole-document commands ------------------------------------------------------------------

int32_t cDocEditor::undoCommand(int32_t flag) {
    if (!notBusyOrBeep()) return 0;
    return undo(flag);
}

int32_t cDocEditor::redoCommand(int32_t flag) {
    if (!notBusyOrBeep()) return 0;
    return redo(flag);
}
