// Block commands: the Block command (wrap the selection, open a one-line block at the caret or
// enclose the block under the caret), removing one block level, and commenting a block out
// and back.
#include <algorithm>
#include <string>

#include "editor/cProgEditor.h"
#include "util/text/markerPrefix.h"

namespace {
const char pairOneLine[2] = {char(markActive), char(markOneLine)};
const char pairFirst[2] = {char(markActive), char(markFirst)};
const char pairInside[2] = {char(markActive), char(markInside)};
const char pairLast[2] = {char(markActive), char(markLast)};
}  // namespace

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
        if (!text().insertChars(first - 1, flag, pairFirst, 2)) return 0;
        for (int32_t l = first; l <= last; ++l)
            if (!text().insertChars(l, flag, pairInside, 2)) return 0;
        if (!text().insertChars(last + 1, flag, pairLast, 2)) return 0;
        line = first - 1;
        column = flag;
        invalidate(true);
        return 1;
    }
    int32_t c = p;
    if (c > 0) {
        const uint8_t inner = byteAt(line, c - 1);
        if (inner == markOneLine || inner == markLast) {
            if (!insertLineAfter(line, nullptr, 0)) return 0;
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
        if ((below == markFirst || below == markOneLine) && !insertLineAfter(line, nullptr, 0)) return 0;
    }
    if (line > 0) {
        const uint8_t above = byteAt(line - 1, c + 1);
        if (above == markLast || above == markOneLine) {
            if (!insertLine(line, nullptr, 0)) return 0;
            ++line;
        }
    }
    if (!text().insertChars(line, c, pairOneLine, 2)) return 0;
    column = c + 2;
    invalidate(true);
    return 1;
}

bool cProgEditor::wrapSelectionInBlock(int32_t& lineOut, int32_t& columnOut) {
    if (plainText_ || !hasSelection()) return false;
    const int32_t level = blockLevel_;
    const int32_t count = text().lineCount();
    int32_t s = selStartLine_;
    int32_t e = selEndCol_ == 0 ? selEndLine_ - 1 : selEndLine_;
    e = std::min(e, count - 1);
    if (e < s) return false;
    auto depth = [&](int32_t l) { return l >= 0 && l < text().lineCount() ? prefixLength(l) : -1; };
    if (!((depth(s) == level || depth(s - 1) == level) && (depth(e) == level || depth(e + 1) == level))) return false;
    if (depth(s) > level) {
        const std::string head = prefixOf(s, level);
        if (!cTextEditor::insertLine(s, head.data(), int32_t(head.size()))) return false;
        ++e;
    }
    if (depth(e) > level) {
        const std::string tail = prefixOf(e, level);
        if (!cTextEditor::insertLine(e + 1, tail.data(), int32_t(tail.size()))) return false;
        ++e;
    }
    const auto opensAt = [&](int32_t l) {
        const uint8_t m = level > 0 ? byteAt(l, level - 1) : 0;
        return m == markFirst || m == markOneLine;
    };
    const auto closesAt = [&](int32_t l) {
        const uint8_t m = level > 0 ? byteAt(l, level - 1) : 0;
        return m == markLast || m == markOneLine;
    };
    if (depth(s - 1) > level || opensAt(s)) {
        if (!insertLine(s, nullptr, 0)) return false;
        ++s, ++e;
    }
    if (depth(e + 1) > level || closesAt(e)) {
        if (!insertLineAfter(e, nullptr, 0)) return false;
    }
    for (int32_t l = s; l <= e; ++l) {
        const char* pair = s == e ? pairOneLine : l == s ? pairFirst : l == e ? pairLast : pairInside;
        if (!text().insertChars(l, level, pair, 2)) return false;
    }
    lineOut = s;
    columnOut = level;
    invalidate(true);
    return true;
}

void cProgEditor::blockLines(int32_t line, int32_t marker, int32_t& first, int32_t& last) {
    first = last = line;
    while (first > 0 && byteAt(first, marker) != markFirst && byteAt(first, marker) != markOneLine) --first;
    const uint8_t here = byteAt(line, marker);
    if (here == markLast || here == markOneLine) return;
    const int32_t count = text().lineCount();
    while (last < count - 1 && byteAt(last, marker) != markLast) ++last;
}

bool cProgEditor::removeBlockLevel(int32_t line, int32_t column) {
    if (plainText_ || prefixLength(line) < 2 || !isMarker(byteAt(line, column))) return false;
    if (byteAt(line, column) <= markCommented) ++column;
    const int32_t flag = column - 1;
    int32_t first = 0, last = 0;
    blockLines(line, column, first, last);
    for (int32_t l = first; l <= last; ++l) text().cTextStream::deleteChars(l, flag, 2);
    invalidate(true);
    return true;
}

bool cProgEditor::toggleBlockComment(int32_t line, int32_t column) {
    const int32_t p = prefixLength(line);
    if (plainText_ || p < 2) return false;
    if (column > p - 2) column = p - 2;
    if (byteAt(line, column) > markCommented) --column;
    const uint8_t flag = byteAt(line, column) == markCommented ? markActive : markCommented;
    int32_t first = 0, last = 0;
    blockLines(line, column + 1, first, last);
    for (int32_t l = first; l <= last; ++l) setMarkerByte(l, column, flag);
    return true;
}

void cProgEditor::toggleCommentAtCaret() {
    endUndoStep();
    if (!toggleBlockComment(caretLine_, caretColumn_)) return;
    invalidate(true);
    pushUndoStep(caretLine_, caretColumn_, caretLine_, caretColumn_);
    endUndoStep();
}
