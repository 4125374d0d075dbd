// Block commands at the caret: the Block command (wrap the selection, open a one-line block at
// the caret or enclose the block under the caret) and commenting a block out and back.
#include <algorithm>
#include <string>

#include "editor/cProgEditor.h"
#include "util/text/markerPrefix.h"

int32_t cProgEditor::insertBlock(int32_t& line, int32_t& column) {
    if (plainText_) return 0;
    if (hasSelection()) return wrapSelectionInBlock(line, column) ? 1 : 0;
    if (line < text().lineCount() && fold_.hiddenCount(line) != 0) {
        warn("Cannot insert inside a folded block");
        return 0;
    }
    if (line >= text().lineCount() && !cTextEditor::insertLine(text().lineCount(), nullptr, 0)) return 0;
    const int32_t p = prefixLength(line);
    if (column < p) {
        // Enclose the block under the caret in a new one.
        if (byteAt(line, column) <= markCommented) ++column;
        int32_t first = line, last = line;
        while (first > 0 && byteAt(first, column) != markFirst && byteAt(first, column) != markOneLine) --first;
        const int32_t count = text().lineCount();
        while (last < count - 1 && byteAt(last, column) != markLast && byteAt(last, column) != markOneLine) ++last;
        const int32_t flag = column - 1;
        // The new first and last lines stand at the enclosing level: a sibling block right
        // above or below must not take them in.
        const std::string outer = prefixOf(first, flag);
        if (!cTextEditor::insertLine(first, outer.data(), int32_t(outer.size()))) return 0;
        ++first, ++last;
        if (!cTextEditor::insertLine(last + 1, outer.data(), int32_t(outer.size()))) return 0;
        if (!text().insertChars(first - 1, flag, markPairFirst, 2)) return 0;
        for (int32_t l = first; l <= last; ++l)
            if (!text().insertChars(l, flag, markPairInside, 2)) return 0;
        if (!text().insertChars(last + 1, flag, markPairLast, 2)) return 0;
        line = first - 1;
        column = flag;
        invalidate(true);
        return 1;
    }
    int32_t c = p;
    if (c > 0) {
        const uint8_t inner = byteAt(line, c - 1);
        if (inner == markOneLine || inner == markLast) {
            if (!text().insertLineAfter(line, nullptr, 0)) return 0;
        }
        if (!(byteAt(line, c - 1) == markInside && column <= c)) {
            if (!text().insertChar(line, column, '\n')) return 0;
            ++line;
            column = c = prefixLength(line);
        }
    } else if (column > 0) {
        if (!text().insertChar(line, column, '\n')) return 0;
        ++line;
        column = 0;
    }
    // Blocks of the same level right below or right above get a separating line.
    if (line + 1 < text().lineCount()) {
        const uint8_t below = byteAt(line + 1, c + 1);
        if ((below == markFirst || below == markOneLine) && !text().insertLineAfter(line, nullptr, 0)) return 0;
    }
    if (line > 0) {
        const uint8_t above = byteAt(line - 1, c + 1);
        if (above == markLast || above == markOneLine) {
            if (!text().insertLine(line, nullptr, 0)) return 0;
            ++line;
        }
    }
    if (!text().insertChars(line, c, markPairOneLine, 2)) return 0;
    column = c + 2;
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
    if (!program_->toggleBlockComment(caretLine_, caretColumn_)) return;
    invalidate(true);
    pushUndoStep(caretLine_, caretColumn_, caretLine_, caretColumn_);
    endUndoStep();
}
