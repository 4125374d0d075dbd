// The marker rules of a program text's edits: lines inserted beside a block take its prefix and
// move its boundary, removed lines hand their block event on or merge sibling blocks, deletions
// never cut a prefix, joins need equal depths; and the block edits on the prefixes.
#include "editor/cProgramText.h"

#include <algorithm>

#include "util/text/markerPrefix.h"

int32_t cProgramText::prefixLength(int32_t line) {
    if (plainText_ || line < 0) return 0;
    const int32_t n = storedLength(line);
    const char* text = n > 0 ? lineText(line, 0) : nullptr;
    return markerPrefixLength(reinterpret_cast<const unsigned char*>(text), n);
}

std::string cProgramText::prefixOf(int32_t line, int32_t length) {
    const int32_t n = std::min(length < 0 ? prefixLength(line) : length, storedLength(line));
    const char* text = n > 0 ? lineText(line, 0) : nullptr;
    return text ? std::string(text, size_t(n)) : std::string();
}

bool cProgramText::setMarkerByte(int32_t line, int32_t column, uint8_t code) {
    if (byteAt(line, column) == code) return true;
    return overwriteChar(line, column, char(code)) != 0;
}

int cProgramText::insertPrefixed(int32_t at, std::string prefix, const char* text, int32_t n) {
    if (text && n > 0) {
        const int32_t room = std::max<int32_t>(lineLengthLimit() - int32_t(prefix.size()), 0);
        prefix.append(text, size_t(std::min(n, room)));
    }
    return insertLineAsIs(at, prefix.data(), int32_t(prefix.size()));
}

int cProgramText::insertLine(int32_t line, const char* text, int32_t n) {
    const int32_t d = line >= 0 && line < lineCount() ? prefixLength(line) : 0;
    if (d == 0) return insertLineAsIs(line, text, n);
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

int cProgramText::insertLineAfter(int32_t line, const char* text, int32_t n) {
    const int32_t d = line >= 0 && line < lineCount() ? prefixLength(line) : 0;
    if (d == 0) return insertLineAsIs(line + 1, text, n);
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

int cProgramText::deleteTextAfterPrefix(int32_t line, int32_t p) {
    const int32_t n = storedLength(line) - p;
    return n > 0 ? cTextStream::deleteChars(line, p, n) : 1;
}

void cProgramText::deleteLine(int32_t line) {
    const int32_t count = lineCount();
    if (plainText_ || line < 0 || line >= count) {
        deleteLineAsIs(line);
        return;
    }
    const int32_t p = prefixLength(line);
    const int32_t pb = line > 0 ? prefixLength(line - 1) : 0;
    const int32_t pa = line + 1 < count ? prefixLength(line + 1) : 0;
    if (pb >= 1 && pb == pa && pb > p) {
        // The line separates two sibling blocks: they become one.
        const bool folded = programView_ && (programView_->foldedAt(line - 1) || programView_->foldedAt(line + 1));
        if (folded && !deletingSelection_) {
            if (storedLength(line) > p)
                deleteTextAfterPrefix(line, p);
            else
                programView_->tellRefused("Blocks must be unfolded before merging");
            return;
        }
        if (!folded) {
            if (byteAt(line - 1, pb - 2) != byteAt(line + 1, pb - 2)) toggleBlockComment(line + 1, pb - 2);
            setMarkerByte(line - 1, pb - 1, byteAt(line - 1, pb - 1) == markOneLine ? markFirst : markInside);
            setMarkerByte(line + 1, pb - 1, byteAt(line + 1, pb - 1) == markOneLine ? markLast : markInside);
        }
        deleteLineAsIs(line);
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
    deleteLineAsIs(line);
}

int cProgramText::deleteChars(int32_t line, int32_t column, int32_t n) {
    const int32_t p = prefixLength(line);
    if (column < p && isMarker(byteAt(line, column))) {
        if (n == 1) {
            if (byteAt(line, column) == markCommented) {
                // A view makes it a step of its own history, at its caret.
                if (programView_)
                    programView_->toggleCommentAsStep(line, column);
                else
                    toggleBlockComment(line, column);
                return 1;
            }
            return removeBlockLevel(line, column) ? 1 : 0;
        }
        if (int64_t(column) + n <= p) return 0;
        n -= p - column;
        column = p;
    }
    return cTextStream::deleteChars(line, column, n);
}

int cProgramText::joinLines(int32_t line, int32_t column, int32_t fromColumn) {
    if (line >= lineCount() - 1) return 1;
    if (plainText_) return cTextStream::joinLines(line, column, fromColumn);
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
    return cTextStream::joinLines(line, column, c);
}

// ---- blocks

bool cProgramText::wrapLines(int32_t s, int32_t e, int32_t level, int32_t& firstOut) {
    if (plainText_) return false;
    e = std::min(e, lineCount() - 1);
    if (e < s) return false;
    auto depth = [&](int32_t l) { return l >= 0 && l < lineCount() ? prefixLength(l) : -1; };
    if (!((depth(s) == level || depth(s - 1) == level) && (depth(e) == level || depth(e + 1) == level))) return false;
    if (depth(s) > level) {
        const std::string head = prefixOf(s, level);
        if (!insertLineAsIs(s, head.data(), int32_t(head.size()))) return false;
        ++e;
    }
    if (depth(e) > level) {
        const std::string tail = prefixOf(e, level);
        if (!insertLineAsIs(e + 1, tail.data(), int32_t(tail.size()))) return false;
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
        const char* pair = s == e ? markPairOneLine : l == s ? markPairFirst : l == e ? markPairLast : markPairInside;
        if (!insertChars(l, level, pair, 2)) return false;
    }
    firstOut = s;
    return true;
}

void cProgramText::blockLines(int32_t line, int32_t marker, int32_t& first, int32_t& last) {
    first = last = line;
    while (first > 0 && byteAt(first, marker) != markFirst && byteAt(first, marker) != markOneLine) --first;
    const uint8_t here = byteAt(line, marker);
    if (here == markLast || here == markOneLine) return;
    const int32_t count = lineCount();
    while (last < count - 1 && byteAt(last, marker) != markLast) ++last;
}

bool cProgramText::removeBlockLevel(int32_t line, int32_t column) {
    if (plainText_ || prefixLength(line) < 2 || !isMarker(byteAt(line, column))) return false;
    if (byteAt(line, column) <= markCommented) ++column;
    const int32_t flag = column - 1;
    int32_t first = 0, last = 0;
    blockLines(line, column, first, last);
    for (int32_t l = first; l <= last; ++l) cTextStream::deleteChars(l, flag, 2);
    if (programView_) programView_->blocksChanged();
    return true;
}

bool cProgramText::toggleBlockComment(int32_t line, int32_t column) {
    const int32_t p = prefixLength(line);
    if (plainText_ || p < 2) return false;
    if (column > p - 2) column = p - 2;
    if (byteAt(line, column) > markCommented) --column;
    const uint8_t flag = byteAt(line, column) == markCommented ? markActive : markCommented;
    int32_t first = 0, last = 0;
    blockLines(line, column + 1, first, last);
    for (int32_t l = first; l <= last; ++l) setMarkerByte(l, column, flag);
    // Every line of the block changes its colour and mark, not only the edited one.
    if (programView_) programView_->blocksChanged();
    return true;
}
