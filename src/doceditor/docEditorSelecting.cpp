// The mouse in the text of a document pane: a click places the caret and anchors a drag
// selection, Shift extends the selection, a double click selects the word, a drag beyond the
// window scrolls at idle time, and the right button opens the Field popup menu.
#include <algorithm>
#include <cmath>

#include "doceditor/cDocEditor.h"
#include "docmodel/inbandCodes.h"
#include "doceditor/paraPositions.h"
#include "platform/core/zEvents.h"
#include "platform/menu/zMenu.h"
#include "shell/menuResources.h"

namespace {
bool isWordChar(uint8_t b) { return (b >= '0' && b <= '9') || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z'); }
}  // namespace

int32_t cDocEditor::mousePress(const zMouseEvt& e) {
    // The band above the text belongs to the ruler.
    if (e.y < textTop_) return 0;
    if (e.button != 1) {
        if (e.button != 2 || !paneHasFocus()) return 0;
        const zPoint at{e.x - 50, e.y - 50};
        showFieldMenu(&at);
        return 1;
    }
    const double docX = (e.x + 0.5 - textLeft_) / doc().info().hScale + doc().info().docOriginX;
    if (!(e.keys & mkShift)) {
        if (doubleClicked_) {
            moveCaretToPixel(e.x, e.y);
            selectWordAtCaret();
            return 1;
        }
        setCapture();
        clearSelection();
        moveCaretToPixel(e.x, e.y);
        scrollCaretIntoView();
        doc().setMouseSelecting(true);
        dragging_ = 1;
        beginMove();
        pressX_ = selection_.mouseDownX = docX;
        lastDragPoint_ = zPoint{e.x, e.y};
        return 1;
    }
    setCapture();
    doc().setMouseSelecting(true);
        dragging_ = 1;
    if (selection_.empty()) {
        beginMove();
        pressX_ = selection_.mouseDownX = caretRecord_.x;
    }
    moveCaretToPixel(e.x, e.y);
    scrollCaretIntoView();
    selection_.pointerX = docX;
    doc().setPointerX(docX);
    lastDragPoint_ = zPoint{e.x, e.y};
    endMove();
    return 1;
}

void cDocEditor::dragSelectionTo(const zMouseEvt& e) {
    const zRect r = getClientTextRect();
    autoScrollH_ = e.x < r.left ? 1 : e.x > r.right - 10 ? 2 : 0;
    autoScrollV_ = e.y < r.top ? 1 : e.y > r.bottom - 10 ? 2 : 0;
    dragAutoScroll_ = autoScrollH_ || autoScrollV_ ? 1 : 0;
    lastDragPoint_ = zPoint{e.x, e.y};
    if (!dragAutoScroll_) {
        moveCaretToPixel(e.x, e.y);
        scrollCaretIntoView();
        // Until the drag has left the anchor by 2 mm the pointer does not take a paragraph end.
        const double docX = (e.x + 0.5 - textLeft_) / doc().info().hScale + doc().info().docOriginX;
        doc().setPointerX(selection_.empty() && pressX_ > selection_.anchor.x + 2.0 ? 0 : docX);
        selection_.pointerX = doc().pointerX();
        endMove();
    } else {
        autoScrollPending_ = 1;
        setIdleProcessing(1);
    }
    if (hasSelection() && objectSelected()) deselectObject();
}

void cDocEditor::autoScrollStep() {
    autoScrollPending_ = 0;
    const zRect r = getClientTextRect();
    if (autoScrollH_ == 1 && !scroller().columnLeft()) autoScrollH_ = 0;
    else if (autoScrollH_ == 2 && !scroller().columnRight()) autoScrollH_ = 0;
    if (autoScrollV_ == 1 && !scroller().lineUp()) autoScrollV_ = 0;
    else if (autoScrollV_ == 2 && !scroller().lineDown()) autoScrollV_ = 0;
    if (syncScrollOrigin()) update();
    // The pointer held at the window's edge it left by.
    const int32_t x = std::clamp(lastDragPoint_.x, r.left, std::max(r.left, r.right - 1));
    const int32_t y = std::clamp(lastDragPoint_.y, r.top, std::max(r.top, r.bottom - 1));
    moveCaretToPixel(x, y);
    selection_.pointerX = (x + 0.5 - textLeft_) / doc().info().hScale + doc().info().docOriginX;
    doc().setPointerX(selection_.pointerX);
    endMove();
    autoScrollPending_ = autoScrollH_ || autoScrollV_ ? 1 : 0;
}

int32_t cDocEditor::mouseRelease(const zMouseEvt& e) {
    if (doc().mouseSelecting()) {
        doc().setMouseSelecting(false);
        dragging_ = 0;
        dragAutoScroll_ = 0;
        autoScrollPending_ = autoScrollH_ = autoScrollV_ = 0;
        releaseCapture();
        if (hasSelection()) {
            // The caret stands at the moving end.
            const cSelPosition& end = selection_.moving;
            caretInHeader_ = selection_.inHeader;
            caretInFooter_ = selection_.inFooter;
            caretRecord_.page = end.page;
            caretRecord_.paragraph = end.paragraph;
            caretRecord_.line = end.line;
            caretRecord_.offset = end.offset;
            caretRecord_.keptAtLineEnd = end.keptAtLineEnd;
            refreshCaret();
            return 1;
        }
    }
    if (objectSelected()) {
        const bool inFrame = e.x >= objectFrame_.left && e.x < objectFrame_.right && e.y >= objectFrame_.top &&
                             e.y < objectFrame_.bottom;
        if (inFrame && doubleClicked_) {
            doubleClicked_ = 0;
            editSelectedObject();
        } else if (inFrame) {
            // Nothing more: the caret that selected the object may stand where it reads as no
            // object (before a narrow picture), and choosing again there deselected it, so that
            // the second press of a double click found nothing selected.
            return 1;
        } else {
            deselectObject();
        }
    }
    if (editable_) selectObjectAtCaret();
    showCaret();
    return 1;
}

void cDocEditor::selectWordAtCaret() {
    cEditLine* line = doc().paragraphLine(caretRecord_.paragraph);
    if (!line || !doc().paraSpec(caretRecord_.paragraph)) return;
    const cParaView view = cParaView::of(*line);
    int32_t start = caretRecord_.offset;
    paraSkipAttrCodes(view, start);
    if (isWordChar(view.at(start))) {
        for (;;) {
            int32_t q = start;
            paraBackOverAttrCodes(view, q);
            if (q > 0 && isWordChar(view.at(q - 1))) start = q - 1;
            else break;
        }
    }
    int32_t end = start;
    bool found = false;
    while (end < view.length) {
        const uint8_t b = view.at(end);
        if (isFormatCode(b)) {
            paraSkipCode(view, end);
        } else if (isWordChar(b)) {
            ++end;
            found = true;
        } else {
            break;
        }
    }
    if (end > view.length) end = view.length;
    if (!found && end < view.length && view.at(end) >= 32) {
        ++end;
        found = true;
    }
    if (!found) return;
    paraBackOverAttrCodes(view, end);
    clearSelection();
    caretRecord_.offset = start;
    caretRecord_.line = -1;
    recomputeCaretPlace();
    selectToOffset(end);
    updateStatusText();
}

void cDocEditor::selectToOffset(int32_t offset) {
    anchorSelectionAtCaret();
    caretRecord_.offset = offset;
    caretRecord_.line = -1;
    recomputeCaretPlace();
    computeSelectionEnd();
    updateSelectionToCaret();
    afterCaretMove(false);
    scrollCaretIntoView();
}

void cDocEditor::showFieldMenu(const zPoint* point) {
    if (!paneHasFocus()) return;
    deselectObject();
    zWindow* owner = parent() ? parent() : this;
    // A popup menu takes screen coordinates: the pressed point, else the owner's client origin.
    const zPoint at = point ? clientToScreen(*point) : owner->clientToScreen(zPoint{0, 0});
    zPopupMenu menu(menuField, owner);
    menu.track(at.x, at.y, 3);
}
