// Paste into a program text at a place: the program editor's private clipboard form, whose
// blocks, comment flags and folds are rebuilt below the place's level, and plain text. The text
// makes the edits and reports where the caret goes and which folds to add, so an editor and a
// bare text paste alike.
#include <algorithm>
#include <string>

#include "editor/cProgramText.h"
#include "platform/byteOrder.h"
#include "util/text/markerPrefix.h"

bool cProgramText::insertPastedPiece(int32_t line, int32_t& column, std::string piece, bool withBreak,
                                     cPasteOutcome& out) {
    // A piece that would pass the line-length limit is cut and ends the line.
    const int32_t room = std::max(lineLengthLimit() - std::max(column, storedLength(line)), 0);
    if (int32_t(piece.size()) > room) {
        piece.resize(size_t(room));
        withBreak = true;
        out.truncated = true;
    }
    if (withBreak) piece += '\n';
    if (!piece.empty() && !insertChars(line, column, piece.data(), int32_t(piece.size()))) return false;
    out.endedWithBreak = withBreak;
    column += int32_t(piece.size()) - (withBreak ? 1 : 0);
    return true;
}

int cProgramText::pasteClipForm(int32_t& line, int32_t& column, const uint8_t* data, uint32_t n,
                                cPasteOutcome& out) {
    // The level new lines start at: the place's, then the innermost pasted block's.
    int32_t f = prefixLength(line);
    bool blockEndPending = false, foldPending = false;
    int32_t hidden = 0;
    size_t i = 0;
    int done = 0;
    for (;;) {
        if (i < n && data[i] == clipFoldRecord) {
            foldPending = true;
            hidden = le::loadI32(data + i + 1);
            i += 5;
        }
        const size_t s = i;
        while (i < n && data[i] > markLast) ++i;
        const std::string piece(reinterpret_cast<const char*>(data + s), i - s);
        const uint8_t stop = i < n ? data[i] : 0;
        if (stop == markActive || stop == markCommented) {
            // The block opens on a line of its own below, as the Block command opens one.
            if (!insertPastedPiece(line, column, piece, false, out)) break;
            if (!insertChar(line, column, '\n')) break;
            int32_t bl = line, bc = column;
            if (!openBlockAt(bl, bc)) break;
            line = bl, column = f = bc;
            if (stop == markCommented) setMarkerByte(line, bc - 2, markCommented);
            if (data[i + 1] == markOneLine) blockEndPending = true;
            i += 2;
            continue;
        }
        if (stop == markLast) {
            if (!insertPastedPiece(line, column, piece, false, out)) break;
            blockEndPending = true;
            ++i;
            continue;
        }
        // A line's end. After a block's last line the line below is there already, a level up.
        bool withBreak = false;
        if (stop == '\n') {
            if (!blockEndPending)
                withBreak = true;
            else
                f -= 2;
        }
        if (!insertPastedPiece(line, column, piece, withBreak, out)) break;
        if (blockEndPending) out.endedWithBreak = false;
        blockEndPending = false;
        if (foldPending) out.folds.emplace_back(line, hidden);
        foldPending = false;
        if (i >= n || ++i >= n) {
            done = 1;
            break;
        }
        ++line;
        column = f;
        if (line >= lineCount() && !insertLineAsIs(lineCount(), nullptr, 0)) break;
    }
    if (out.endedWithBreak) column = prefixLength(line);
    return done;
}

int cProgramText::pastePlainText(int32_t& line, int32_t& column, const char* text, cPasteOutcome& out) {
    const int32_t p = prefixLength(line);
    const char* q = text;
    int done = 1;
    while (*q) {
        const char* e = q;
        while (*e && *e != '\r' && *e != '\n') ++e;
        std::string piece(q, size_t(e - q));
        for (char& ch : piece)
            if (uint8_t(ch) < 32) ch = ' ';
        const bool withBreak = *e != 0;
        if (!insertPastedPiece(line, column, piece, withBreak, out)) {
            done = 0;
            break;
        }
        if (*e == '\r') ++e;
        if (*e == '\n') ++e;
        q = e;
        if (out.endedWithBreak) {
            ++line;
            column = p;
        }
    }
    if (out.endedWithBreak) column = prefixLength(line);
    return done;
}
