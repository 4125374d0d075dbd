// The edits of the selected embedded object as undo steps: its own dialog, the end of a
// resize by its frame and of a drag inside it, and the caret put back beside it afterwards.
#include "doceditor/cDocEditor.h"
#include "docmodel/docUndoRecords.h"
#include "objects/cObject.h"
#include "util/cTape.h"

namespace {
constexpr int32_t cmdPlaceCaretAtObject = 27;
}  // namespace

// The two tapes decide what is logged: if o->edit wrote to either one, the content changed. The
// size is judged separately by comparing it with the values read before the dialog. A call with
// nothing selected does nothing.
void cDocEditor::editSelectedObject() {
    cObject* o = selectedObject_;
    if (!o || selectedObjectIndex_ < 0) return;
    const double oldW = o->width(), oldH = o->height();
    cTape oldForm, newForm;
    const int32_t answer = o->edit(this, oldForm, newForm, programModule(), isPlainDocument_);
    // The window is brought up to date even when the answer is 0, before the early return.
    updateWindowNow();
    if (!answer) return;
    // Closing the open step first keeps earlier typing out of the group that the object records
    // below will form.
    closeUndoStep();
    const bool contentChanged = oldForm.position() > 0 || newForm.position() > 0;
    const bool sizeChanged = o->width() != oldW || o->height() != oldH;
    if (contentChanged) logObjectData(doc(), selectedObjectIndex_, oldForm, newForm);
    if (sizeChanged) {
        logObjectFrame(doc(), selectedObjectIndex_, oldW, oldH, o->width(), o->height());
        // The frame change is already logged above, and with resizingObject_ clear this call
        // neither measures nor logs it again. It deselects the object, records the edit step and
        // closes it, so this branch needs no step of its own.
        finishObjectResize(objectFrame_);
    } else if (contentChanged) {
        invalidateRect(objectFrameArea());
        logMark(doc(), undoObjectParagraph, caretRecord_.paragraph);
        recordEditStep(caretRecord_.paragraph, caretRecord_.offset, caretRecord_.paragraph, caretRecord_.offset, 0);
        closeUndoStep();
    }
}

void cDocEditor::finishObjectContentDrag(const zRect& rect) {
    cObject* o = selectedObject_;
    if (!o || selectedObjectIndex_ < 0) return;
    const double oldW = o->width(), oldH = o->height();
    cTape oldForm, newForm;
    // The rectangle becomes relative to the object's corner: with the frame at left 100, a drag
    // from 120 to 180 arrives as 20 to 80.
    const zRect relative{rect.left - objectFrame_.left, rect.top - objectFrame_.top, rect.right - objectFrame_.left,
                         rect.bottom - objectFrame_.top};
    // A refused zoom returns before closeUndoStep, so it leaves the undo log untouched.
    if (!o->zoomToRect(relative, oldForm, newForm)) return;
    closeUndoStep();
    logObjectData(doc(), selectedObjectIndex_, oldForm, newForm);
    if (o->typeId() != 'I') {
        invalidateRect(objectFrameArea());
        logMark(doc(), undoObjectParagraph, caretRecord_.paragraph);
        recordEditStep(caretRecord_.paragraph, caretRecord_.offset, caretRecord_.paragraph, caretRecord_.offset, 0);
        closeUndoStep();
        return;
    }
    // An image re-lays its axes and may change size: its frame is logged and the object laid out.
    logObjectFrame(doc(), selectedObjectIndex_, oldW, oldH, o->width(), o->height());
    finishObjectResize(objectFrame_);
}

void cDocEditor::placeCaretAtEditedObject() {
    if (cObject* o = doc().objects().object(doc().pendingObject())) {
        // Both cases aim at the same point, a quarter of the width in from the object's left edge.
        // For an object 20 wide starting at 40, a caret before it gives 40 + 5 and one behind it
        // gives 60 - 15, both 45.
        const double x = caretRecord_.behindObject ? caretRecord_.x - 0.75 * o->width() : caretRecord_.x + 0.25 * o->width();
        moveCaretToPoint(x, caretRecord_.lineBottom - 0.5 * o->height());
        selectObjectAtCaret();
        updateStatusText();
    }
    // The pending marks are cleared even if the object no longer exists, so a later call does not
    // act on a stale index.
    doc().setPendingObject(-1);
    pendingParagraph_ = -1;
}

void cDocEditor::resizeSelectedObjectTo(const zRect& frame) {
    // The flag tells finishObjectResize that the frame was dragged: cleared only after it.
    resizingObject_ = 1;
    finishObjectResize(frame);
    resizingObject_ = 0;
}

void cDocEditor::markObjectSelected(cObject* object, int32_t index, const zRect& frame) {
    markObjectSelected(object, index);
    // The frame is kept together with the scroll position at which it was taken.
    objectFrame_ = frame;
    objectFrameRow_ = scroller().topRow;
    objectFrameColumn_ = scroller().leftColumn;
}

void cDocEditor::finishObjectResize(const zRect& frame) {
    if (!selectedObject_ || selectedObjectIndex_ < 0) return;
    cObject* o = selectedObject_;
    if (resizingObject_) {
        const double oldW = o->width(), oldH = o->height();
        double w = oldW, h = oldH;
        // Only a moved edge is converted back from pixels; otherwise the exact old size stays,
        // free of rounding. At hScale 10, a frame 300 pixels wide gives 30.0, and an empty extent
        // or scale gives 0.
        if (frame.right != objectFrame_.right) {
            const int32_t px = frame.right - frame.left;
            w = px > 0 && doc().info().hScale > 0 ? px / doc().info().hScale : 0.0;
            if (w != oldW) o->setWidth(w);
        }
        if (frame.top != objectFrame_.top || frame.bottom != objectFrame_.bottom) {
            const int32_t px = frame.bottom - frame.top;
            h = px > 0 && doc().info().vScale > 0 ? doc().info().ceilToDevice(px / doc().info().vScale) : 0.0;
            if (h != oldH) o->setHeight(h);
        }
        // With no real change the object stays selected and no step is recorded.
        if (w == oldW && h == oldH) return;
        // The resize is a step of its own: Undo must not take back the typing before it.
        closeUndoStep();
        logObjectFrame(doc(), selectedObjectIndex_, oldW, oldH, w, h);
    }
    // The index must be saved before the selection is reset below, as placeCaretAtEditedObject
    // finds the object through it.
    doc().setPendingObject(selectedObjectIndex_);
    pendingParagraph_ = caretRecord_.paragraph;
    o->deselect();
    selectedObject_ = nullptr;
    selectedObjectIndex_ = -1;
    requestRedrawFromCaret(caretRecord_.paragraph, caretRecord_.offset, caretRecord_.paragraph);
    logMark(doc(), undoRedrawParagraph, caretRecord_.paragraph);
    recordEditStep(caretRecord_.paragraph, caretRecord_.offset, caretRecord_.paragraph, caretRecord_.offset, 0);
    closeUndoStep();
    queueDocCommand(cmdPlaceCaretAtObject);
}
