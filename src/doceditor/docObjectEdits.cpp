// The edits of the selected embedded object as undo steps: its own dialog, the end of a
// resize by its frame and of a drag inside it, and the caret put back beside it afterwards.
#include "doceditor/cDocEditor.h"
#include "docmodel/docUndoRecords.h"
#include "objects/cObject.h"
#include "util/cTape.h"

namespace {
constexpr int32_t cmdPlaceCaretAtObject = 27;
}  // namespace

void cDocEditor::editSelectedObject() {
    cObject* o = selectedObject;
    if (!o || selectedObjectIndex < 0) return;
    const double oldW = o->width(), oldH = o->height();
    cTape oldForm, newForm;
    const int32_t answer = o->edit(this, oldForm, newForm, programModule(), isPlainDocument);
    updateWindowNow();
    if (!answer) return;
    closeUndoStep();
    const bool contentChanged = oldForm.position() > 0 || newForm.position() > 0;
    const bool sizeChanged = o->width() != oldW || o->height() != oldH;
    if (contentChanged) logObjectData(*this, selectedObjectIndex, oldForm, newForm);
    if (sizeChanged) {
        logObjectFrame(*this, selectedObjectIndex, oldW, oldH, o->width(), o->height());
        finishObjectResize(objectFrame);
    } else if (contentChanged) {
        invalidateRect(objectFrame);
        logMark(*this, undoObjectParagraph, caretRecord.paragraph);
        recordEditStep(caretRecord.paragraph, caretRecord.offset, caretRecord.paragraph, caretRecord.offset, 0);
        closeUndoStep();
    }
}

void cDocEditor::finishObjectContentDrag(const zRect& rect) {
    cObject* o = selectedObject;
    if (!o || selectedObjectIndex < 0) return;
    const double oldW = o->width(), oldH = o->height();
    cTape oldForm, newForm;
    const zRect relative{rect.left - objectFrame.left, rect.top - objectFrame.top, rect.right - objectFrame.left,
                         rect.bottom - objectFrame.top};
    if (!o->zoomToRect(relative, oldForm, newForm)) return;
    closeUndoStep();
    logObjectData(*this, selectedObjectIndex, oldForm, newForm);
    if (o->typeId() != 'I') {
        invalidateRect(objectFrame);
        logMark(*this, undoObjectParagraph, caretRecord.paragraph);
        recordEditStep(caretRecord.paragraph, caretRecord.offset, caretRecord.paragraph, caretRecord.offset, 0);
        closeUndoStep();
        return;
    }
    // An image re-lays its axes and may change size: its frame is logged and the object laid out.
    logObjectFrame(*this, selectedObjectIndex, oldW, oldH, o->width(), o->height());
    finishObjectResize(objectFrame);
}

void cDocEditor::placeCaretAtEditedObject() {
    if (cObject* o = objectList.object(pendingObject)) {
        const double x = caretRecord.behindObject ? caretRecord.x - 0.75 * o->width() : caretRecord.x + 0.25 * o->width();
        moveCaretToPoint(x, caretRecord.lineBottom - 0.5 * o->height());
        selectObjectAtCaret();
        updateStatusText();
    }
    pendingObject = -1;
    pendingParagraph = -1;
}

void cDocEditor::finishObjectResize(const zRect& frame) {
    if (!selectedObject || selectedObjectIndex < 0) return;
    cObject* o = selectedObject;
    if (resizingObject) {
        const double oldW = o->width(), oldH = o->height();
        double w = oldW, h = oldH;
        if (frame.right != objectFrame.right) {
            const int32_t px = frame.right - frame.left;
            w = px > 0 && info.hScale > 0 ? px / info.hScale : 0.0;
            if (w != oldW) o->setWidth(w);
        }
        if (frame.top != objectFrame.top || frame.bottom != objectFrame.bottom) {
            const int32_t px = frame.bottom - frame.top;
            h = px > 0 && info.vScale > 0 ? info.ceilToDevice(px / info.vScale) : 0.0;
            if (h != oldH) o->setHeight(h);
        }
        if (w == oldW && h == oldH) return;
        logObjectFrame(*this, selectedObjectIndex, oldW, oldH, w, h);
    }
    pendingObject = selectedObjectIndex;
    pendingParagraph = caretRecord.paragraph;
    o->deselect();
    selectedObject = nullptr;
    selectedObjectIndex = -1;
    requestRedrawFromCaret(caretRecord.paragraph, caretRecord.offset, caretRecord.paragraph);
    logMark(*this, undoRedrawParagraph, caretRecord.paragraph);
    recordEditStep(caretRecord.paragraph, caretRecord.offset, caretRecord.paragraph, caretRecord.offset, 0);
    closeUndoStep();
    queueDocCommand(cmdPlaceCaretAtObject);
}
