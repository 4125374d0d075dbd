// The caret's edits on a program text, made at a place: Enter and Delete on the markers, a
// selection's deletion that keeps whole marker pairs, and the Block command without a selection. The text
// decides the edit and gives back where the caret goes, so an editor and a bare text agree.
#include <algorithm>
#include <string>

#include "editor/cProgramText.h"
#include "util/text/markerPrefix.h"

int cProgramText::splitLineAt(int32_t& line, int32_t& column) {
    const int32_t p = prefixLength(line);
    if (line >= lineCount() || column >= p) {
        if (!insertChar(line, column, '\n')) return 0;
        ++line;
        column = prefixLength(line);
        return 1;
    }
    if (byteAt(line, column) <= markCommented) ++column;  // a flag column: its pair's marker
    const uint8_t m = byteAt(line, column);
    if (m == markFirst || m == markOneLine) {
        // An empty line at the enclosing level above the block.
        --column;
        const std::string above = prefixOf(line, column);
        return insertLineAsIs(line, above.data(), int32_t(above.size()));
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
        if (!insertLineAsIs(line, outer.data(), int32_t(outer.size()))) return 0;
        extra = line;
        first = markFirst;
    }
    const std::string separator = prefixOf(line, column - 1);
    if (!insertLineAsIs(line, separator.data(), int32_t(separator.size()))) {
        if (extra >= 0) deleteLineAsIs(extra);
        return 0;
    }
    // The caret goes to the separating line.
    const int32_t separatorLine = line++;
    int32_t caretLine = separatorLine;
    if (separatorLine > 0 && prefixLength(separatorLine - 1) > column + 1) {
        // The upper half would end on a line that closes a deeper block too: it gets a last
        // line of its own.
        const std::string through = prefixOf(line, column + 1);
        if (!insertLineAsIs(separatorLine, through.data(), int32_t(through.size()))) {
            deleteLineAsIs(separatorLine);
            if (extra >= 0) deleteLineAsIs(separatorLine);
            return 0;
        }
        ++line;
        ++caretLine;
    }
    setMarkerByte(line, column, first);
    const int32_t above = line - 2;
    if (above >= 0) {
        const uint8_t a = byteAt(above, column);
        if (a == markInside) setMarkerByte(above, column, markLast);
        if (a == markFirst) setMarkerByte(above, column, markOneLine);
    }
    line = caretLine;
    --column;
    return 1;
}

int cProgramText::deleteSelection(int32_t l1, int32_t c1, int32_t l2, int32_t c2, int32_t from, int32_t to,
                                  int32_t& caretColumn) {
    if (plainText_) return deleteRange(l1, c1, l2, c2);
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
        caretColumn = std::max(leftmost - 1, 0);
        return 1;
    }
    if (from <= p) {
        if (to > storedLength(l1))
            c1 = 0;
        else if (to > p)
            c1 = p;
        else
            c1 = c2 = 0;
    }
    if (l2 > l1 && l2 < lineCount() && c2 <= prefixLength(l2)) c2 = 0;
    if (p > 0 && from == p && (byteAt(l1, p - 1) == markFirst || byteAt(l1, p - 1) == markOneLine)) {
        if (l2 < lineCount() && prefixLength(l2) < p) {
            --l2;
            c2 = storedLength(l2);
        } else if (l2 + 1 < lineCount() && prefixLength(l2 + 1) < p && c2 > storedLength(l2)) {
            c2 = storedLength(l2);
        }
    }
    int done = 1;
    deletingSelection_ = l2 > l1;
    if (l2 > l1 || c1 != c2) done = deleteRange(l1, c1, l2, c2);
    deletingSelection_ = false;
    return done;
}

bool cProgramText::deleteJoinsAbove(int32_t line, int32_t column) {
    if (line >= lineCount()) return false;
    const int32_t p = prefixLength(line);
    return column >= p && p > 0 && storedLength(line) == p && byteAt(line, p - 1) == markLast;
}

int cProgramText::deleteAt(int32_t& line, int32_t& column) {
    if (deleteJoinsAbove(line, column)) return backspaceAt(line, column, line - 1);
    return line < lineCount() && deleteChars(line, column, 1);
}

int cProgramText::openBlockAt(int32_t& line, int32_t& column) {
    if (plainText_) return 0;
    if (line < lineCount() && programView_ && programView_->foldHeadAt(line)) {
        programView_->tellRefused("Cannot insert inside a folded block");
        return 0;
    }
    if (line >= lineCount() && !insertLineAsIs(lineCount(), nullptr, 0)) return 0;
    const int32_t p = prefixLength(line);
    if (column < p) {
        // Enclose the block under the caret in a new one.
        if (byteAt(line, column) <= markCommented) ++column;
        int32_t first = line, last = line;
        while (first > 0 && byteAt(first, column) != markFirst && byteAt(first, column) != markOneLine) --first;
        const int32_t count = lineCount();
        while (last < count - 1 && byteAt(last, column) != markLast && byteAt(last, column) != markOneLine) ++last;
        const int32_t flag = column - 1;
        // The new first and last lines stand at the enclosing level: a sibling block right
        // above or below must not take them in.
        const std::string outer = prefixOf(first, flag);
        if (!insertLineAsIs(first, outer.data(), int32_t(outer.size()))) return 0;
        ++first, ++last;
        if (!insertLineAsIs(last + 1, outer.data(), int32_t(outer.size()))) return 0;
        if (!insertChars(first - 1, flag, markPairFirst, 2)) return 0;
        for (int32_t l = first; l <= last; ++l)
            if (!insertChars(l, flag, markPairInside, 2)) return 0;
        if (!insertChars(last + 1, flag, markPairLast, 2)) return 0;
        line = first - 1;
        column = flag;
        return 1;
    }
    int32_t c = p;
    if (c > 0) {
        const uint8_t inner = byteAt(line, c - 1);
        if (inner == markOneLine || inner == markLast) {
            if (!insertLineAfter(line, nullptr, 0)) return 0;
        }
        if (!(byteAt(line, c - 1) == markInside && column <= c)) {
            if (!insertChar(line, column, '\n')) return 0;
            ++line;
            column = c = prefixLength(line);
        }
    } else if (column > 0) {
        if (!insertChar(line, column, '\n')) return 0;
        ++line;
        column = 0;
    }
    // Blocks of the same level right below or right above get a separating line.
    if (line + 1 < lineCount()) {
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
    if (!insertChars(line, c, markPairOneLine, 2)) return 0;
    column = c + 2;
    return 1;
}
