// The marker rules of the program editor's edits: lines inserted beside a block take its prefix
// and move its boundary, removed lines hand their block event on or merge sibling blocks,
// deletions never cut a prefix, joins need equal depths, and Enter, Backspace, Delete and the
// backquote act on the markers as the blocks require.
#include <algorithm>
#include <string>

#include "editor/cProgEditor.h"
#include "util/text/markerPrefix.h"

std::string cProgEditor::prefixOf(int32_t line, int32_t length) {
    const int32_t n = std::min(length < 0 ? prefixLength(line) : length, storedLength(line));
    const char* text = n > 0 ? this->text().lineText(line, 0) : nullptr;
    return text ? std::string(text, size_t(n)) : std::string();
}

bool cProgEditor::setMarkerByte(int32_t line, int32_t column, uint8_t code) {
    if (byteAt(line, column) == code) return true;
    return text().overwriteChar(line, column, char(code)) != 0;
}

int cProgEditor::insertPrefixed(int32_t at, std::string prefix, const char* text, int32_t n) {
    if (text && n > 0) {
        const int32_t room = std::max<int32_t>(this->text().lineLengthLimit - int32_t(prefix.size()), 0);
        prefix.append(text, size_t(std::min(n, room)));
    }
    return cTextEditor::insertLine(at, prefix.data(), int32_t(prefix.size()));
}

int cProgEditor::insertLine(int32_t line, const char* text, int32_t n) {
    const int32_t d = line >= 0 && line < this->text().lineCount() ? prefixLength(line) : 0;
    if (d == 0) return cTextEditor::insertLine(line, text, n);
    std::string prefix = prefixOf(line, d);
    const uint8_t mark = uint8_t(prefix[size_t(d - 1)]);
    if (mark == markOneLine) prefix[size_t(d - 1)] = char(markFirst);
    if (mark == markLast) prefix[size_t(d - 1)] = char(markInside);
    if (!insertPrefixed(line, prefix, text, n)) return 0;
    // The old line now lies one further down.
    if (mark == markFirst) return setMarkerByte(line + 1, d - 1, markInside);
    if (mark == markOneLine) return setMarkerByte(line + 1, d - 1, markLast);
    return 1;
}

int cProgEditor::insertLineAfter(int32_t line, const char* text, int32_t n) {
    const int32_t d = line >= 0 && line < this->text().lineCount() ? prefixLength(line) : 0;
    if (d == 0) return cTextEditor::insertLine(line + 1, text, n);
    std::string prefix = prefixOf(line, d);
    const uint8_t mark = uint8_t(prefix[size_t(d - 1)]);
    if ((mark == markLast || mark == markOneLine) && text && n > 0 && isMarker(uint8_t(text[0]))) {
        // The block's end goes to a line of its own below the new one.
        if (!insertLineAfter(line, nullptr, 0)) return 0;
        return insertLineAfter(line, text, n);
    }
    if (mark == markFirst) prefix[size_t(d - 1)] = char(markInside);
    if (mark == markOneLine) prefix[size_t(d - 1)] = char(markLast);
    if (!insertPrefixed(line + 1, prefix, text, n)) return 0;
    if (mark == markLast) return setMarkerByte(line, d - 1, markInside);
    if (mark == markOneLine) return setMarkerByte(line, d - 1, markFirst);
    return 1;
}

int cProgEditor::deleteTextAfterPrefix(int32_t line, int32_t p) {
    const int32_t n = storedLength(line) - p;
    return n > 0 ? text().cTextStream::deleteChars(line, p, n) : 1;
}

void cProgEditor::deleteLine(int32_t line) {
    const int32_t count = text().lineCount();
    if (plainText_ || line < 0 || line >= count) {
        cTextEditor::deleteLine(line);
        return;
    }
    const int32_t p = prefixLength(line);
    const int32_t pb = line > 0 ? prefixLength(line - 1) : 0;
    const int32_t pa = line + 1 < count ? prefixLength(line + 1) : 0;
    if (pb >= 1 && pb == pa && pb > p) {
        // The line separates two sibling blocks: they become one.
        const bool folded = fold_.contains(line - 1) || fold_.contains(line + 1);
        if (folded && !inSelectionDelete_) {
            if (storedLength(line) > p)
                deleteTextAfterPrefix(line, p);
            else
                warn("Blocks must be unfolded before merging");
            return;
        }
        if (!folded) {
            if (byteAt(line - 1, pb - 2) != byteAt(line + 1, pb - 2)) toggleBlockComment(line + 1, pb - 2);
            setMarkerByte(line - 1, pb - 1, byteAt(line - 1, pb - 1) == markOneLine ? markFirst : markInside);
            setMarkerByte(line + 1, pb - 1, byteAt(line + 1, pb - 1) == markOneLine ? markLast : markInside);
        }
        cTextEditor::deleteLine(line);
        return;
    }
    // The line's own block event decides, not the depths alone: a sibling block may end right
    // above a first line or start right below a last line at the same depth.
    const uint8_t mark = p > 0 ? byteAt(line, p - 1) : 0;
    if (mark == markFirst) {
        // The next line takes the start over, unless it is deeper.
        if (p != pa) {
            deleteTextAfterPrefix(line, p);
            return;
        }
        setMarkerByte(line + 1, p - 1, byteAt(line + 1, p - 1) == markLast ? markOneLine : markFirst);
    } else if (mark == markLast) {
        // The line before takes the end over, unless it is deeper.
        if (p != pb) {
            deleteTextAfterPrefix(line, p);
            return;
        }
        setMarkerByte(line - 1, p - 1, byteAt(line - 1, p - 1) == markFirst ? markOneLine : markLast);
    }
    cTextEditor::deleteLine(line);
}

int cProgEditor::deleteChars(int32_t line, int32_t column, int32_t n) {
    const int32_t p = plainText_ ? 0 : prefixLength(line);
    if (column < p && isMarker(byteAt(line, column))) {
        if (n == 1) {
            if (byteAt(line, column) == markCommented) {
                toggleCommentAtCaret();
                return 1;
            }
            return removeBlockLevel(line, column) ? 1 : 0;
        }
        if (int64_t(column) + n <= p) return 0;
        n -= p - column;
        column = p;
    }
    return text().cTextStream::deleteChars(line, column, n);
}

int cProgEditor::joinLines(int32_t line, int32_t column, int32_t fromColumn) {
    if (line >= text().lineCount() - 1) return 1;
    if (plainText_) return text().cTextStream::joinLines(line, column, fromColumn);
    const int32_t c = prefixLength(line), d = prefixLength(line + 1);
    if (d < c) return 0;
    if (c < d) {
        if (storedLength(line) != c) return 0;
        deleteLine(line);
        return 1;
    }
    // Lines of two sibling blocks at the same depth stay apart: joined, one block would lose
    // its first or last line.
    if (c > 0) {
        const uint8_t x = byteAt(line, c - 1), y = byteAt(line + 1, c - 1);
        if (x == markOneLine || x == markLast || y == markOneLine || y == markFirst) return 0;
    }
    return text().cTextStream::joinLines(line, column, c);
}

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
            if (byteAt(l1, column) == markCommented) toggleBlockComment(l1, column);
            column = to - 2;
        }
        int32_t leftmost = column;
        for (; column >= from; column -= 2) {
            removeBlockLevel(l1, column);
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
