// The equation pane: caret and selection display, painting, and the keys and mouse actions
// turned into writer commands.
#include "equation/cEqPane.h"

#include <algorithm>
#include <cstdlib>

#include "equation/cEqWriter.h"
#include "equation/eqPalettes.h"
#include "platform/core/zEvents.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/system.h"
#include "platform/win/zCaret.h"
#include "platform/zBitmap.h"

namespace {
// Undo-step codes that let a run of the same kind of typing form one step.
enum : int32_t { stepOther = 0, stepBackspace = 8, stepMath = 43, stepText = 97, stepDelete = 127 };

// Rounds down for negative a as well, given a positive b: -12 by 10 gives -2, where plain division
// gives -1.
int32_t floorDiv(int32_t a, int32_t b) { return a >= 0 ? a / b : -((-a + b - 1) / b); }
}  // namespace

cEqPane::cEqPane(cEqPaneHost* host, zWindow* parent, zSizer* sizer, cEqWriter* w)
    : cPane(parent, sizer), dialog(host), writer(w) {
    scroller().scrollByWindow = 1;
    setWantsAllKeys(true);
    activate();
}

// The caret state is shared between windows, so the pane destroys the caret only while it is still
// the owner.
cEqPane::~cEqPane() {
    if (caretMade && zCaret::state().owner == this) zCaret::destroy();
}

zDisplay& cEqPane::display() {
    if (!paneDisplay) {
        paneDisplay = std::make_unique<zWindowDisplay>(*this);
        paneDisplay->setBkMode(zGdi::transparent);
    }
    return *paneDisplay;
}

// The origin is the scroll position less the margin. Unscrolled with a margin of 20 it is -20, so
// equation x 0 appears 20 pixels inside the pane.
void cEqPane::setOrigin() {
    const int32_t margin = writer->basePixels(20);
    display().setWindowOrg(scroller().leftColumn * writer->columnUnit() - margin,
                           scroller().topRow * writer->rowUnit() - margin);
}

// The order matters: layout settles the boxes, the selection and caret are measured from them, and
// scrolling needs both the new ranges and the new caret rectangle.
void cEqPane::refresh() {
    writer->layout();
    writer->updateSelectionX();
    updateScrollRanges();
    updateCaret();
    scrollCaretIntoView();
    invalidate(true);
}

void cEqPane::updateScrollRanges() {
    setOrigin();
    cPaneScroller& s = scroller();
    s.rowHeight = std::max(writer->rowUnit(), 1);
    s.columnWidth = std::max(writer->columnUnit(), 1);
    s.setRanges(writer->rowCount(), writer->columnCount());
    s.leftMargin = s.topMargin = 0;
    s.recompute();
}

// Measures the caret in equation coordinates and remakes its bitmap only when the shape has
// changed. During a mouse drag the existing bitmap is kept, whatever the new height.
void cEqPane::updateCaret() {
    int32_t x = 0, top = 0, height = 0, baseline = 0;
    writer->caretRect(x, top, height, baseline);
    writer->caretX = x;
    // Zoom 1 gives 3 and zoom 2 gives 7; the width is odd, so the bar at w / 2 has equal space on
    // both sides.
    int32_t w = std::max(4 * writer->zoom - 1, 3);
    const int32_t h = std::max(height - 2, 1);
    // The tick's row counted from the caret's own top, which is one below the box top.
    const int32_t b = baseline - top - 1;
    if (!mouseSelecting &&
        (!caretMade || w != caretRight - caretLeft || h != caretBottom - caretTop || b != caretBaseline)) {
        if (caretMade && zCaret::state().owner == this) zCaret::destroy();
        // A vertical bar with a tick at the baseline: the caret inverts where the bitmap is white.
        zBitmap bitmap(w, h);
        if (bitmap.width() == w && bitmap.height() == h) {
            for (int32_t r = 0; r < h; ++r)
                for (int32_t c = 0; c < w; ++c)
                    bitmap.setPixel(c, r, c == w / 2 || r == b ? 0xFFFFFF : 0);
            zCaret::create(this, bitmap);
        } else {
            // Without a bitmap of the wanted size a plain bar one pixel wide serves. Its width
            // differs from w, so the next call outside a drag tries the bitmap again.
            w = 1;
            zCaret::create(this, 1, h);
        }
        caretMade = true;
        if (caretShown) zCaret::show();
    } else if (caretMade) {
        // The caret was not remade, so its rectangle keeps the width it was made with.
        w = caretRight - caretLeft;
    }
    caretLeft = x - w / 2;
    caretTop = top + 1;
    caretRight = caretLeft + w;
    caretBottom = caretTop + h;
    caretBaseline = b;
}

// The caret rectangle is in equation coordinates and the system wants client pixels, so the origin
// must be up to date before this call.
void cEqPane::placeCaret() {
    const zPoint org = display().windowOrg();
    if (caretMade && zCaret::state().owner == this) zCaret::setPos(caretLeft - org.x, caretTop - org.y);
    writer->showFormat(false);
}

// Scrolls by whole rows and columns until the caret is visible, then places it. A pane without
// height is left alone.
void cEqPane::scrollCaretIntoView() {
    const zRect client = clientRect();
    if (client.height() == 0) return;
    const zPoint org = display().windowOrg();
    const int32_t L = caretLeft - org.x, T = caretTop - org.y, R = caretRight - org.x, B = caretBottom - org.y;
    cPaneScroller& s = scroller();
    const int32_t rowUnit = std::max(writer->rowUnit(), 1), columnUnit = std::max(writer->columnUnit(), 1);
    int32_t dx = L < 0 ? L : R > client.right ? R - client.right : 0;
    int32_t dy = 0;
    if (client.height() > B - T) {
        // The caret's overhang at the top or bottom. It scrolls down only if the caret's top is at
        // least one row below the pane's top edge.
        dy = T < 0 ? T : (B > client.bottom && T >= rowUnit) ? B - client.bottom : 0;
    } else {
        // The caret is taller than the pane, so its baseline is brought near the middle instead.
        // With a row unit of 10, an r of -12 scrolls up two rows, while anything up to 5 either
        // way is left.
        const int32_t r = caretBaseline + T - client.height() / 2;
        if (std::abs(r) > rowUnit / 2) s.scrollVertTo(std::max(s.topRow + floorDiv(r, rowUnit), 0));
    }
    if (dx != 0) {
        // Goes one column further than needed, so the caret does not stick to the edge: with a
        // unit of 10, a dx of 15 gives 14 / 10 + 2 = 3 columns.
        const int32_t column = s.leftColumn + (dx > 0 ? (dx - 1) / columnUnit + 2 : (dx + 1) / columnUnit - 2);
        s.scrollHorzTo(std::max(column, 0));
    }
    if (dy != 0) {
        // Just enough rows to cover the overhang: with a unit of 10, a dy of 10 gives one row and
        // 11 gives two.
        const int32_t row = s.topRow + (dy > 0 ? (dy - 1) / rowUnit + 1 : (dy + 1) / rowUnit - 1);
        s.scrollVertTo(std::max(row, 0));
    }
    // Scrolling changed the position the origin is computed from, and placeCaret reads that
    // origin.
    setOrigin();
    placeCaret();
}

void cEqPane::invalidateArea(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (top == bottom) return;
    const zPoint org = display().windowOrg();
    invalidate(zRect{left - org.x, top - org.y, right - org.x, bottom - org.y}, true);
}

void cEqPane::invalidateBoxes() {
    // Widened to take in the box outline drawn around the current box.
    for (const cEqGroup* g : {lastBox, static_cast<const cEqGroup*>(writer->groups.current)})
        if (g) invalidateArea(g->left - 3, g->top - 2, g->right + 3, g->bottom + 2);
}

// The rectangle is read first, because the writer no longer has it once the selection is cleared.
void cEqPane::clearSelection() {
    if (!writer->hasSelection()) return;
    const cEqRect r = writer->selectionRect();
    writer->clearSelection();
    invalidateArea(r.left, r.top, r.right, r.bottom);
}

void cEqPane::anchorSelection() {
    clearSelection();
    writer->anchorSelection();
}

void cEqPane::extendSelection() {
    const cEqRect r = writer->extendSelection();
    invalidateArea(r.left, r.top, r.right, r.bottom);
}

void cEqPane::finishSelection() {
    extendSelection();
    mouseSelecting = shiftExtending = false;
}

void cEqPane::selectBox() {
    clearSelection();
    writer->selectBox();
    const cEqRect r = writer->selectionRect();
    invalidateArea(r.left, r.top, r.right, r.bottom);
}

void cEqPane::selectAll() {
    clearSelection();
    writer->selectAll();
    const cEqRect r = writer->selectionRect();
    invalidateArea(r.left, r.top, r.right, r.bottom);
}

// Expects lastBox to hold the box from before the move. Within the same box only the caret moves;
// otherwise the old and new boxes are repainted for their outlines.
void cEqPane::caretMoved() {
    updateCaret();
    if (writer->groups.current == lastBox) placeCaret();
    else invalidateBoxes();
    scrollCaretIntoView();
}

// Codes 0 to 3 are left, right, up and down, 4 and 5 Home and End, 6 and 7 the same with Ctrl.
// Only a failed arrow move beeps.
void cEqPane::moveCaret(int32_t which) {
    lastBox = writer->groups.current;
    const bool extending = mouseSelecting || shiftExtending;
    if (!extending) clearSelection();
    else if (!writer->hasSelection()) anchorSelection();
    bool moved = false;
    switch (which) {
        case 0: moved = writer->moveLeft(shiftExtending); break;
        case 1: moved = writer->moveRight(shiftExtending); break;
        case 2: moved = writer->moveUp(); break;
        case 3: moved = writer->moveDown(); break;
        case 4: moved = writer->moveHome(true); break;
        case 5: moved = writer->moveEnd(true); break;
        case 6: moved = writer->moveFirst(shiftExtending); break;
        default: moved = writer->moveLast(shiftExtending); break;
    }
    if (!moved) {
        if (which < 4) platformBeep();
        return;
    }
    caretMoved();
    if (extending) {
        update();
        finishSelection();
    }
}

// Repaints just the old selection's area; callers must refresh afterwards, since the text has
// changed and needs a new layout.
void cEqPane::deleteSelection() {
    const cEqRect r = writer->selectionRect();
    writer->deleteSelection();
    invalidateArea(r.left, r.top, r.right, r.bottom);
}

void cEqPane::copySelection() {
    if (writer->hasSelection()) writer->copy();
}

void cEqPane::cutSelection() {
    if (!writer->hasSelection()) return;
    writer->copy();
    deleteSelection();
    refresh();
}

// The clipboard is checked first, so that a selection is not deleted when there is nothing to put
// in its place.
void cEqPane::pasteClipboard() {
    if (!writer->clipboardHasEquation()) return;
    if (writer->hasSelection()) deleteSelection();
    writer->paste();
    refresh();
}

// Paints the equation through the writer and then inverts the selection. The caret and a selection
// exclude each other: the caret is hidden while a selection has an area.
int32_t cEqPane::onPaint(zDisplay& d, const zRect& clipBox) {
    const int32_t margin = writer->basePixels(20);
    const zPoint org{scroller().leftColumn * writer->columnUnit() - margin,
                     scroller().topRow * writer->rowUnit() - margin};
    setOrigin();
    d.setWindowOrg(org.x, org.y);
    d.setBkMode(zGdi::transparent);
    d.lock();
    // The writer draws on this paint's display for the one call and gets its own back, because d
    // is only lent for the paint.
    zDisplay* measuring = writer->drawDisplay;
    writer->drawDisplay = &d;
    writer->draw();
    writer->drawDisplay = measuring;
    const cEqRect sel = writer->selectionRect();
    if (sel.top == sel.bottom || sel.left == sel.right) {
        // caretShown makes sure show and hide are called only on a change; the system counts hide
        // calls, so extra ones would keep the caret invisible.
        if (!caretShown && caretMade && zCaret::state().owner == this) zCaret::show();
        caretShown = true;
    } else {
        if (caretShown && caretMade && zCaret::state().owner == this) zCaret::hide();
        caretShown = false;
        // The clip box is in client pixels, so org is added to bring it into the selection's
        // coordinates before the two are intersected.
        const int32_t left = std::max(sel.left, clipBox.left + org.x), top = std::max(sel.top, clipBox.top + org.y);
        const int32_t right = std::min(sel.right, clipBox.right + org.x);
        const int32_t bottom = std::min(sel.bottom, clipBox.bottom + org.y);
        if (left < right && top < bottom) d.invertRect({left, top, right, bottom});
    }
    d.unlock();
    d.setWindowOrg(0, 0);
    placeCaret();
    return 1;
}

int32_t cEqPane::onKeyDown(const zKeyEvt& e) {
    if (mouseSelecting) return 1;
    const bool ctrl = e.ctrl(), shift = e.shift();
    cPaneScroller& s = scroller();
    // Space is handled here because the modifiers choose its kind: 2 plain, 1 with Shift, 3 with
    // Ctrl, 4 with both. onChar then ignores the character.
    if (e.vk == vk::space) {
        deleteSelection();
        if (writer->textMode()) {
            writer->beginStep(stepText);
            writer->insertTextChar(32);
        } else {
            writer->beginStep(stepMath);
            writer->insertSpace(ctrl && shift ? 4 : ctrl ? 3 : shift ? 1 : 2);
        }
        refresh();
        return 1;
    }
    switch (e.vk) {
        case vk::prior: ctrl ? s.columnLeft() : s.lineUp(); break;
        case vk::next: ctrl ? s.columnRight() : s.lineDown(); break;
        case vk::home:
        case vk::end:
            if (shift) shiftExtending = true;
            moveCaret((e.vk == vk::home ? 4 : 5) + (ctrl ? 2 : 0));
            break;
        case vk::left:
        case vk::right:
            if (ctrl) {
                dialog->shiftSelection(e.vk == vk::left ? -1 : 1, 0);
                break;
            }
            if (shift) shiftExtending = true;
            moveCaret(e.vk == vk::left ? 0 : 1);
            break;
        case vk::up:
        case vk::down:
            if (ctrl) dialog->shiftSelection(0, e.vk == vk::up ? 1 : -1);
            else if (shift) platformBeep();
            else moveCaret(e.vk == vk::up ? 2 : 3);
            break;
        case vk::insert:
            if (ctrl) copySelection();
            else if (shift && writer->clipboardHasEquation()) {
                writer->beginStep(stepOther);
                pasteClipboard();
                writer->endStep();
            }
            break;
        case vk::del:
            if (shift) {
                if (writer->hasSelection()) {
                    writer->beginStep(stepOther);
                    cutSelection();
                    writer->endStep();
                }
            } else if (!writer->hasSelection()) {
                // No endStep follows, so a run of Delete presses can stay one undo step.
                writer->beginStep(stepDelete);
                if (writer->deleteForward()) refresh();
                else platformBeep();
            } else {
                writer->beginStep(stepOther);
                deleteSelection();
                refresh();
                writer->endStep();
            }
            break;
        case vk::f1: dialog->help(); break;
        default: return 0;
    }
    // moveCaret returns early when nothing moved, without finishSelection, so the flag is reset
    // here for the next key.
    shiftExtending = false;
    return 1;
}

// Takes Alt letters first, then Ctrl commands, then typing. Paths that change the text by typing
// end in the common refresh; a failed Backspace returns before it.
int32_t cEqPane::onChar(const zKeyEvt& e) {
    if (mouseSelecting) return 1;
    const int32_t c = e.ch & 0xFF;
    if (e.isSysChar() || e.alt()) {
        static const struct { char letter; int32_t page; } pages[] = {
            {'f', eqPageFormat}, {'g', eqPageGreek}, {'h', eqPageHats}, {'o', eqPageOptions},
            {'p', eqPageSpaces}, {'s', eqPageSymbols}, {'t', eqPageTemplates}};
        for (const auto& p : pages)
            if (c == p.letter) {
                dialog->selectPage(p.page);
                return 1;
            }
        return 0;
    }
    if (c == 27) {
        invalidate(true);
        return 1;
    }
    if (c == ' ') return 1;
    const bool sel = writer->hasSelection();
    if (e.ctrl() && c >= 1 && c <= 26 && e.vk != vk::ret && e.vk != vk::back && e.vk != vk::tab) {
        // On a selection the toggle is an undoable change that needs a new layout; without one, no
        // step or refresh is made.
        const auto toggled = [&](auto toggle) {
            if (sel) writer->beginStep(stepOther);
            toggle();
            if (sel) {
                writer->endStep();
                refresh();
            }
        };
        // Turns the control code back into its letter: 2 + 'A' - 1 is 'B'.
        switch (c + 'A' - 1) {
            case 'A': selectAll(); break;
            case 'B': toggled([&] { writer->toggleBold(); }); break;
            case 'C': copySelection(); break;
            case 'G': writer->toggleGreek(); break;
            case 'H':
            case 'L':
                writer->beginStep(stepOther);
                c == 'H' - 'A' + 1 ? writer->insertSuperscript() : writer->insertSubscript();
                writer->endStep();
                refresh();
                break;
            case 'I': toggled([&] { writer->toggleItalic(); }); break;
            case 'U': toggled([&] { writer->toggleUnderline(); }); break;
            case 'V':
                if (writer->clipboardHasEquation()) {
                    writer->beginStep(stepOther);
                    pasteClipboard();
                    writer->endStep();
                }
                break;
            case 'X':
                if (sel) {
                    writer->beginStep(stepOther);
                    cutSelection();
                    writer->endStep();
                }
                break;
            case 'Z':
                if (e.shift()) {
                    if (writer->canRedo() && writer->redo()) refresh();
                } else if (writer->canUndo() && writer->undo()) {
                    refresh();
                }
                break;
            default: return 0;
        }
        return 1;
    }
    if (c == '\r') {
        // Enter drops the selection but keeps the selected text, unlike typing a character, which
        // replaces it.
        clearSelection();
        writer->beginStep(stepOther);
        writer->newRow();
        writer->endStep();
    } else if (c == 8) {
        if (!sel) {
            writer->beginStep(stepBackspace);
            if (!writer->deleteBackward()) {
                platformBeep();
                return 1;
            }
        } else {
            writer->beginStep(stepOther);
            deleteSelection();
            writer->endStep();
        }
    } else if (writer->textMode()) {
        deleteSelection();
        writer->beginStep(stepText);
        // Control codes, Tab among them, go in as a space in text mode.
        writer->insertTextChar(uint8_t(c < 32 ? 32 : c));
    } else {
        deleteSelection();
        writer->beginStep(stepMath);
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (c == '\t') writer->insertTab(uint8_t(c));
        else if (c == '+' || c == '-' || c == '<' || c == '=' || c == '>') writer->insertSymbol(uint8_t(c));
        else if (!letter) writer->insertOther(c == ',' ? 14 : uint8_t(c));
        else if (writer->greekMode()) writer->insertGreek(uint8_t(c), !(e.shift() && c != 'J' && c != 'V'));
        else writer->insertLetter(uint8_t(c));
    }
    refresh();
    return 1;
}

// Shift+click extends the selection within the current box, a double click selects the box or
// everything, and a plain click moves the caret and starts a drag.
int32_t cEqPane::onMouseDown(const zMouseEvt& e) {
    if (cPane::onMouseDown(e)) return 1;
    // Remembered before any hit test, so that caretMoved can tell whether the box changed.
    lastBox = writer->groups.current;
    if (e.button != 1) return 1;
    const zPoint org = display().windowOrg();
    const int32_t x = e.x + org.x, y = e.y + org.y;
    if (e.keys & mkShift) {
        setCapture();
        mouseSelecting = true;
        if (!writer->hasSelection()) anchorSelection();
        if (writer->hitTestInBox(x, y)) {
            updateCaret();
            scrollCaretIntoView();
            extendSelection();
        }
    } else if (e.isDoubleClick()) {
        const cEqGroup* box = writer->groups.current;
        if (box && x >= box->left && x <= box->right && y >= box->top && y <= box->bottom) selectBox();
        else selectAll();
        updateCaret();
        placeCaret();
    } else {
        clearSelection();
        if (writer->hitTest(x, y)) caretMoved();
        setCapture();
        // Anchored after the hit test, so the drag starts at the clicked position. mouseSelecting
        // follows last, because while it is set updateCaret would not fit the bitmap to the new
        // box.
        anchorSelection();
        mouseSelecting = true;
    }
    return 1;
}

// The capture taken at the button press keeps moves coming when the pointer leaves the pane; the
// hit test is the one used for Shift+click.
int32_t cEqPane::onMouseMove(const zMouseEvt& e) {
    if (!mouseSelecting) return 0;
    const zPoint org = display().windowOrg();
    if (writer->hitTestInBox(e.x + org.x, e.y + org.y)) {
        updateCaret();
        scrollCaretIntoView();
        update();
        extendSelection();
    }
    return 1;
}

// Ends the drag with a hit test over the whole equation, and puts box and caret back if that
// landed in another box.
int32_t cEqPane::onButtonUp(const zMouseEvt& e) {
    if (!mouseSelecting) return 0;
    cEqGroup* box = writer->groups.current;
    const int32_t kept = writer->caret;
    const zPoint org = display().windowOrg();
    writer->hitTest(e.x + org.x, e.y + org.y);
    // A drag never leaves the box it started in.
    if (writer->groups.current != box) {
        writer->groups.current = box;
        writer->caret = kept;
    }
    releaseCapture();
    placeCaret();
    scrollCaretIntoView();
    update();
    finishSelection();
    // Comes after finishSelection, which clears mouseSelecting, so a caret whose height changed
    // during the drag can now be remade.
    updateCaret();
    return 1;
}
