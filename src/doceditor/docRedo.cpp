// Redo: with the caret away from the next change it only shows where the change will happen;
// at it, the line store replays one group in the busy state and the caret goes to the step's end.
#include <algorithm>

#include "doceditor/cDocEditor.h"

int32_t cDocEditor::redo(int32_t flag) {
    if (!canRedo()) return 0;
    clearSelection();
    int32_t para = caretRecord.paragraph;
    int32_t offset = std::min(caretRecord.offset, paraLength(para));
    int32_t row = scroller().topRow, column = scroller().leftColumn;
    if (flag) editHistory.setNextBeforePosition(para, offset);
    if (!editHistory.redo(para, offset, row, column)) {
        // Away from the change: only show where it will happen.
        if (row >= 0) scrollVertTo(row);
        scrollHorzTo(column);
        syncScrollOrigin();
        if (placeCaret(para, offset)) editHistory.setNextBeforePosition(para, offset);
        afterCaretMove(false);
        scrollCaretIntoView();
        return 0;
    }
    // The ring has stepped already: the group is replayed even where the caret cannot be put
    // there first, or the undo log would fall a step behind the ring.
    if (row < 0 || flag) placeCaret(para, offset);
    scrollCaretIntoView();
    beginBusy();
    closeUndoStep();
    cTextStream::redo();
    caretRecord.paragraph = para;
    caretRecord.offset = offset;
    caretRecord.line = -1;
    int32_t page = 0;
    locateSection(para, caretInHeader, caretInFooter, page);
    caretRecord.page = page;
    queueDocCommand(docCmdRefreshCaret);
    queueDocCommand(docCmdRefreshToolBar);
    queueDocCommand(docCmdEndBusy);
    editHistoryChanged();
    cutFlag = 0;
    return 1;
}
