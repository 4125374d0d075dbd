// The program editor's keys on the markers: Enter, Delete and the backquote act on them as the
// blocks require, and a selection's deletion keeps whole marker pairs. The program text decides
// each edit at the caret's place; the editor places the caret after it.
#include "editor/cProgEditor.h"
#include "util/text/markerPrefix.h"

int32_t cProgEditor::splitLineAt(int32_t& row, int32_t& column) {
    // The text decides the edit; the caret moves down as many rows as it reports lines.
    int32_t line = fold_.visibleToReal(row);
    const int32_t before = line;
    if (!program_->splitLineAt(line, column)) return 0;
    row += line - before;
    return 1;
}

int32_t cProgEditor::putChar(int32_t& row, int32_t& column, int32_t c) {
    if (!plainText_ && !hasSelection()) {
        const int32_t line = fold_.visibleToReal(row);
        const int32_t p = prefixLength(line);
        if (c == 14 && column < p && byteAt(line, column) == markCommented) {
            toggleCommentAtCaret();
            return 1;
        }
        if (c == 14 && program_->deleteJoinsAbove(line, column)) c = 8;
        if (c == '`' && column < p) {
            toggleCommentAtCaret();
            return 1;
        }
    }
    return cTextEditor::putChar(row, column, c);
}

void cProgEditor::deleteSelectionText() {
    if (plainText_) {
        cTextEditor::deleteSelectionText();
        return;
    }
    if (!hasSelection()) return;
    int32_t from = 0, to = 0, column = -1;
    selectedColumns(selStartLine_, from, to);
    program_->deleteSelection(selStartLine_, selStartCol_, selEndLine_, selEndCol_, from, to, column);
    cTextEditor::setSelectionRange(0, 0, 0, 0);
    if (column >= 0) caretColumn_ = column;
}
