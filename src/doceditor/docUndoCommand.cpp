// The document's Undo and Redo: the edit history first brings the caret back to the step, then
// the line store replays one group in the busy state and the caret goes where the step began
// (undo) or ended (redo); the layout, caret, view and format bar follow through deferred commands.
#include <algorithm>

#include "doceditor/cDocEditor.h"
#include "doceditor/paraPositions.h"

int32_t cDocEditor::undo(int32_t flag) { return undoOrRedo(flag, true); }
int32_t cDocEditor::redo(int32_t flag) { return undoOrRedo(flag, false); }

int32_t cDocEditor::undoOrRedo(int32_t flag, bool undoing) {
    if (!(undoing ? canUndo() : canRedo())) return 0;
    clearSelection();
    int32_t para = caretRecord_.paragraph;
    int32_t offset = std::min(caretRecord_.offset, doc().paraLength(para));
    cPaneScroller& sc = scroller();
    int32_t top = sc.topRow, left = sc.leftColumn;
    // The caret's own place as the step's end, so the step is taken from wherever it stands.
    auto markCaret = [&](int32_t p, int32_t o) {
        if (undoing) editHistory_.setAfterPosition(p, o);
        else editHistory_.setNextBeforePosition(p, o);
    };
    if (flag) markCaret(para, offset);
    else takeStepPlaceAcrossCodes(para, offset, undoing);
    const int stepped = undoing ? editHistory_.undo(para, offset, top, left) : editHistory_.redo(para, offset, top, left);
    if (!stepped) {
        // Away from the step: only show where it is.
        sc.scrollVertTo(top);
        sc.scrollHorzTo(left);
        syncScrollOrigin();
        if (placeCaret(para, offset)) markCaret(caretRecord_.paragraph, caretRecord_.offset);
        afterCaretMove();
        scrollCaretIntoView();
        return 0;
    }
    // The ring has moved already: the group is replayed even where the caret cannot be put
    // beforehand, or the log would fall a step behind the ring. The caret is placed after it.
    if (top < 0 || flag) placeCaret(para, offset);
    scrollCaretIntoView();
    beginBusy();
    closeUndoStep();
    if (undoing) doc().undo();
    else doc().redo();
    caretRecord_.paragraph = para;
    caretRecord_.offset = offset;
    caretRecord_.line = -1;
    locateSection(para, caretInHeader_, caretInFooter_, caretRecord_.page);
    queueDocCommand(docCmdRefreshCaret);
    // The caret where the step began or ended may lie far from the view the step left (a long
    // paste undone), which the replay's own redraw does not scroll to.
    queueDocCommand(docCmdScrollToCaret);
    queueDocCommand(docCmdRefreshToolBar);
    queueDocCommand(docCmdEndBusy);
    editHistoryChanged();
    cutFlag_ = 0;
    return 1;
}

void cDocEditor::takeStepPlaceAcrossCodes(int32_t para, int32_t& offset, bool undoing) {
    const cUndoRing& h = editHistory_;
    if (undoing ? h.current == h.oldest : h.current == h.newest) return;
    const cUndoStep* s = h.step(undoing ? h.current : h.current >= h.wrapIndex ? 0 : h.current + 1);
    if (!s || (undoing ? s->lineAfter : s->lineBefore) != para) return;
    const int32_t place = undoing ? s->columnAfter : s->columnBefore;
    cEditLine* line = doc().paragraphLine(para);
    if (place == offset || !line) return;
    int32_t from = std::min(place, offset);
    paraSkipAttrCodes(cParaView::of(*line), from);
    if (from >= std::max(place, offset)) offset = place;
}
