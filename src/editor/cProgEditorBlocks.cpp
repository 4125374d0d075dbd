// Block commands at the caret: the Block command (wrap the selection, open a one-line block at
// the caret or enclose the block under the caret) and commenting a block out and back.
#include "editor/cProgEditor.h"
#include "util/text/markerPrefix.h"

int32_t cProgEditor::insertBlock(int32_t& line, int32_t& column) {
    if (plainText_) return 0;
    if (hasSelection()) return wrapSelectionInBlock(line, column) ? 1 : 0;
    if (!program_->openBlockAt(line, column)) return 0;
    invalidate(true);
    return 1;
}

bool cProgEditor::wrapSelectionInBlock(int32_t& lineOut, int32_t& columnOut) {
    if (plainText_ || !hasSelection()) return false;
    const int32_t last = selEndCol_ == 0 ? selEndLine_ - 1 : selEndLine_;
    if (!program_->wrapLines(selStartLine_, last, blockLevel_, lineOut)) return false;
    columnOut = blockLevel_;
    invalidate(true);
    return true;
}

void cProgEditor::toggleCommentAtCaret() {
    endUndoStep();
    // The text reports the block's lines changed, and the pane repaints them.
    if (!program_->toggleBlockComment(caretLine_, caretColumn_)) return;
    pushUndoStep(caretLine_, caretColumn_, caretLine_, caretColumn_);
    endUndoStep();
}
