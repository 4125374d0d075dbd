// Edit steps of the document pane: the caret and scroll history kept in step with the line
// store's undo groups, the redraw snapshot each step closes with, and the saved mark.
#include <algorithm>

#include "doceditor/cDocEditor.h"

int32_t cDocEditor::caretInSelection() const {
    if (selection_.empty()) return 0;
    const cSelPosition& a = *selection_.start;
    const cSelPosition& b = *selection_.end;
    const int32_t p = caretRecord_.paragraph, o = caretRecord_.offset;
    const bool afterStart = p > a.paragraph || (p == a.paragraph && o >= a.offset);
    const bool beforeEnd = p < b.paragraph || (p == b.paragraph && o <= b.offset);
    return afterStart && beforeEnd ? 1 : 0;
}

namespace {
int32_t clippedOffset(cDocEditor& ed, int32_t para, int32_t offset) {
    return ed.doc().paraSpec(para) ? std::min(offset, ed.doc().paraLength(para)) : offset;
}
}  // namespace

void cDocEditor::recordEditStep(int32_t beforePara, int32_t beforeOffset, int32_t afterPara, int32_t afterOffset,
                                int32_t keepScroll) {
    afterOffset = clippedOffset(*this, afterPara, afterOffset);
    const int32_t top = keepScroll ? -1 : scroller().topRow;
    // A ring that had to overwrite its oldest step takes the log's oldest group with it, so
    // the log never holds a group the ring cannot reach.
    if (editHistory_.push(beforePara, beforeOffset, afterPara, afterOffset, top, scroller().leftColumn))
        doc().opManager().dropOldestGroup();
    editHistoryChanged();
}

void cDocEditor::amendEditStep(int32_t beforePara, int32_t beforeOffset, int32_t afterPara, int32_t afterOffset,
                               int32_t keepScroll) {
    // Only the after position lies in the text as it is now: a deletion's before position
    // lies in the text Undo brings back, past the shortened paragraph's end.
    afterOffset = clippedOffset(*this, afterPara, afterOffset);
    const int32_t top = keepScroll ? -1 : scroller().topRow;
    if (editHistory_.amend(beforePara, beforeOffset, afterPara, afterOffset, top, scroller().leftColumn))
        doc().opManager().dropOldestGroup();
    editHistoryChanged();
}

void cDocEditor::closeUndoStep() {
    if (editHistory_.closed) return;
    if (stepSnapshot_.kind != 0) {
        logRedrawSnapshotRecord(doc(), stepSnapshot_);
        stepSnapshot_ = cRedrawSnapshot();
    }
    const int recorded = doc().opManager().closeGroup();
    editHistory_.endStep(recorded == 0);
}

void cDocEditor::breakStepIfNeeded(int32_t para, int32_t offset, int32_t key) {
    const int32_t deletion = key == 8 || key == 14 ? 1 : 0;
    if (deletion != lastStepWasDeletion_ || editHistory_.breaksStep(para, offset)) closeUndoStep();
    lastStepWasDeletion_ = deletion;
}

cRedrawSnapshot cDocEditor::snapshotOfRequest(int32_t endBefore) const {
    cRedrawSnapshot s;
    s.kind = doc().request().kind;
    s.startParagraph = doc().request().startParagraph;
    s.endParagraph = doc().request().endParagraph;
    s.endBefore = endBefore;
    s.startLine = doc().request().startLine;
    s.startPosition = doc().request().startPosition;
    s.endPosition = doc().request().endPosition;
    s.startY = doc().request().startY;
    s.layoutSerial = doc().layoutSerial();
    return s;
}

void cDocEditor::recordRedrawSnapshot(int32_t endBefore) {
    cRedrawSnapshot now = snapshotOfRequest(endBefore);
    cRedrawSnapshot& kept = stepSnapshot_;
    if (kept.kind != 0) {
        // The step's redraw must start at its earliest edit, by paragraph first, and reach its
        // farthest paragraph on either side of the edit.
        const bool earlier = now.startParagraph < kept.startParagraph ||
                             (now.startParagraph == kept.startParagraph && now.startPosition < kept.startPosition);
        const int32_t end = std::max(now.endParagraph, kept.endParagraph);
        const int32_t before = std::max(now.endBefore, kept.endBefore);
        if (earlier) {
            kept = now;
            // Measured on the layout an earlier edit of the step left, not on the one Redo
            // starts from (a paragraph may have gone to another page in between): Redo places it.
            kept.startY = redrawStartUnplaced;
        }
        kept.endParagraph = end;
        kept.endBefore = before;
        return;
    }
    kept = now;
}

void cDocEditor::markSaved() {
    editHistory_.savedMark = editHistory_.current;
    editHistoryChanged();
}

void cDocEditor::undoHistoryLost() {
    editHistory_.forgetHistory();
    // The recording was lost in the middle of an edit: the document no longer matches the
    // saved one, even though no step will be recorded for the edit.
    editHistory_.savedMark = -1;
    stepSnapshot_ = cRedrawSnapshot();
    editHistoryChanged();
}

int cDocEditor::canUndo() {
    return editHistory_.current != editHistory_.oldest && doc().canUndo() ? 1 : 0;
}

int cDocEditor::canRedo() {
    return editHistory_.current != editHistory_.newest && doc().canRedo() ? 1 : 0;
}
