// The program editor's keys on the markers: Enter, Backspace and the backquote act on them as
// the blocks require, and a selection's deletion keeps whole marker pairs (the program text
// keeps the rules of every edit).
#include <algorithm>
#include <string>

#include "editor/cProgEditor.h"
#include "util/text/markerPrefix.h"

int32_t cProgEditor::backspaceAt(int32_t& row, int32_t& column) {
    if (!plainText_ && column < prefixLength(fold_.visibleToReal(row))) return 0;
    return cTextEditor::backspaceAt(row, column);
}

int32_t cProgEditor::splitLineAt(int32_t& row, int32_t& column) {
    int32_t line = fold_.visibleToReal(row);
    const int32_t p = plainText_ ? 0 : prefixLength(line);
    if (line >= text().lineCount() || column >= p) return cTextEditor::splitLineAt(row, column);
    if (byteAt(line, column) <= markCommented) ++column;  // a flag column: its pair's marker
    const uint8_t m = byteAt(line, column);
    if (m == markFirst || m == markOneLine) {
        // An empty line at the enclosing level above the block.
        --column;
        const std::string above = prefixOf(line, column);
        return cTextEditor::insertLine(line, above.data(), int32_t(above.size()));
    }
    // 18 or 21: the caret's block is split in two in front of this line.
    uint8_t first = m == markLast ? markOneLine : markFirst;
    int32_t extra = -1;
    if (column < p - 1) {
        // On an outer level only when the one deeper block starts on this line: a line at the
        // caret's level goes in front of it to open the lower half, so no line opens two blocks.
        const uint8_t innermost = byteAt(line, p - 1);
        if (p - 1 - column != 2 || (innermost != markFirst && innermost != markOneLine)) return 0;
        const std::string outer = prefixOf(line, p - 2);
        if (!cTextEditor::insertLine(line, outer.data(), int32_t(outer.size()))) return 0;
        extra = line;
        first = markFirst;
    }
    const std::string separator = prefixOf(line, column - 1);
    if (!cTextEditor::insertLine(line, separator.data(), int32_t(separator.size()))) {
        if (extra >= 0) cTextEditor::deleteLine(extra);
        return 0;
    }
    const int32_t separatorLine = line++;
    if (separatorLine > 0 && prefixLength(separatorLine - 1) > column + 1) {
        // The upper half would end on a line that closes a deeper block too: it gets a last
        // line of its own.
        const std::string through = prefixOf(line, column + 1);
        if (!cTextEditor::insertLine(separatorLine, through.data(), int32_t(through.size()))) {
            cTextEditor::deleteLine(separatorLine);
            if (extra >= 0) cTextEditor::deleteLine(separatorLine);
            return 0;
        }
        ++line;
        ++row;
    }
    setMarkerByte(line, column, first);
    const int32_t above = line - 2;
    if (above >= 0) {
        const uint8_t a = byteAt(above, column);
        if (a == markInside) setMarkerByte(above, column, markLast);
        if (a == markFirst) setMarkerByte(above, column, markOneLine);
    }
    --column;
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
        if (c == 14 && column >= p && p > 0 && storedLength(line) == p && byteAt(line, p - 1) == markLast) c = 8;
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
    int32_t c1 = selStartCol_, l1 = selStartLine_, c2 = selEndCol_, l2 = selEndLine_;
    int32_t from = 0, to = 0;
    selectedColumns(l1, from, to);
    const int32_t p = prefixLength(l1);
    if (l1 == l2 && from < p && to <= p) {
        // Marker pairs only: each covered level goes.
        int32_t column = to - 1;
        if (column % 2 == 0) {
            if (byteAt(l1, column) == markCommented) program_->toggleBlockComment(l1, column);
            column = to - 2;
        }
        int32_t leftmost = column;
        for (; column >= from; column -= 2) {
            program_->removeBlockLevel(l1, column);
            leftmost = column;
        }
        cTextEditor::setSelectionRange(0, 0, 0, 0);
        caretColumn_ = std::max(leftmost - 1, 0);
        return;
    }
    if (from <= p) {
        if (to > storedLength(l1))
            c1 = 0;
        else if (to > p)
            c1 = p;
        else
            c1 = c2 = 0;
    }
    if (l2 > l1 && l2 < text().lineCount() && c2 <= prefixLength(l2)) c2 = 0;
    if (p > 0 && from == p && (byteAt(l1, p - 1) == markFirst || byteAt(l1, p - 1) == markOneLine)) {
        if (l2 < text().lineCount() && prefixLength(l2) < p) {
            --l2;
            c2 = storedLength(l2);
        } else if (l2 + 1 < text().lineCount() && prefixLength(l2 + 1) < p && c2 > storedLength(l2)) {
            c2 = storedLength(l2);
        }
    }
    inSelectionDelete_ = l2 > l1;
    if (l2 > l1 || c1 != c2) text().deleteRange(l1, c1, l2, c2);
    inSelectionDelete_ = false;
    cTextEditor::setSelectionRange(0, 0, 0, 0);
}
