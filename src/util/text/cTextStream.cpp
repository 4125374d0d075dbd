/*
 * Edits the stored lines and reports the changes to the undo log. The virtual operations build on
 * one another: a multi-line insertion becomes insertChars and insertLine, and a range deletion
 * becomes deleteChars, deleteLine and joinLines, so a derived class's overrides take part. Text
 * about to be removed is saved before the line changes. A recording that fails costs the history,
 * not the edit.
 */
#include "util/text/cTextStream.h"

#include <algorithm>
#include <cstring>

cTextStream::cTextStream(bool trimBlanks, bool lineBreaks)
    : trimBlanks_(trimBlanks), lineBreaks_(lineBreaks) {
    if (ops_.status) status_ = 2048 | 4 | ops_.status;
    // The manager holds a plain function pointer and this object's address; historyLost turns the
    // call back into the virtual onUndoHistoryLost.
    ops_.setLostHook(&cTextStream::historyLost, this);
}

cTextStream::~cTextStream() = default;

void cTextStream::historyLost(void* self) { static_cast<cTextStream*>(self)->onUndoHistoryLost(); }

int cTextStream::checkStatus(int code) {
    switch (code) {
    case lineStreamFailed: return 0;
    case lineDone:
    case lineRefused: return 1;
    case lineTooLong: onLineTooLong(); return 0;
    case cIndexList::tooManyLines: onTooManyLines(); return 0;
    case lineNoMemory: onOutOfMemory(); return 0;
    default: return 1;
    }
}

int cTextStream::lengthLimit() const {
    return std::min<int32_t>(lineLengthLimit(), cEditStr::lineLimit);
}

int cTextStream::recorded(int ok) {
    // During a replay the failure is only noted in replayBroken_; otherwise the history is
    // discarded and recording stays off until the group closes. The result is handed back
    // unchanged, so a caller may ignore it and go on with the edit.
    if (!ok && ops_.isSaving()) {
        if (inReplay_) replayFailed();
        else ops_.discardHistory(true);
    }
    return ok;
}

int cTextStream::trimLine(cEditLine* rec) { return rec ? rec->trimTrailingBlanks() : 0; }

int32_t cTextStream::lineLength(int32_t line) {
    cEditLine* rec = lines_.line(line);
    return rec ? rec->length : 0;
}

const char* cTextStream::lineText(int32_t line, int32_t column) {
    if (column < 0) return nullptr;
    cEditLine* rec = lines_.line(line);
    if (!rec || column >= rec->length) return nullptr;
    return rec->text + column;
}

char cTextStream::charAt(int32_t line, int32_t column) {
    const char* p = lineText(line, column);
    return p ? *p : 0;
}

int cTextStream::canUndo() { return ops_.ops.hasCursor() && !ops_.ops.beforeFirst() ? 1 : 0; }
int cTextStream::canRedo() { return ops_.ops.hasCursor() && !ops_.ops.atLast() ? 1 : 0; }

int cTextStream::insertLine(int32_t line, const char* text, int32_t n) {
    if (lineCount() >= lineCountLimit()) return checkStatus(cIndexList::tooManyLines);
    if (line < 0) return 0;
    cEditLine* rec = nullptr;
    // The line goes in empty and is recorded before its text, which gets no insertion record of
    // its own. If the text is too long, the empty line stays and the result is 0.
    int rc = lines_.insertLine(line, &rec);
    if (rc != lineDone) return checkStatus(rc);
    recorded(ops_.recordLineInsert(line));
    if (!text || n < 1) return 1;
    // A final line feed does not count: with a limit of 80, 80 characters plus '\n' still fit.
    int32_t effective = lineBreaks_ && text[n - 1] == '\n' ? n - 1 : n;
    if (effective > lengthLimit()) return checkStatus(lineTooLong);
    rec = lines_.line(line);
    rc = rec->insertText(0, text, n, lineBreaks_);
    int result = checkStatus(rc);
    if (result && trimBlanks_) trimLine(rec);
    return result;
}

int cTextStream::insertLineAfter(int32_t line, const char* text, int32_t n) {
    return insertLine(line + 1, text, n);
}

int cTextStream::insertChars(int32_t line, int32_t column, const char* text, int32_t n) {
    return baseInsertChars(line, column, text, n);
}

// Removes the line's text from the column on, saving it and recording a deletion.
int cTextStream::cutTail(int32_t line, int32_t column) {
    cEditLine* rec = lines_.line(line);
    if (!rec || column >= rec->length) return 1;
    int m = rec->length - column;
    // One character travels as the pending character that recordEdit then stores; more are copied
    // to the store by saveChars. Either way this must come before deleteChars, while the text is
    // still there.
    recorded(ops_.saveChars(rec, column, m) && ops_.recordEdit(opDeleteChars, line, column, m));
    lines_.line(line)->deleteChars(column, m);
    return 1;
}

int cTextStream::baseInsertChars(int32_t line, int32_t column, const char* text, int32_t n) {
    if (!text || n <= 0 || line < 0 || column < 0 || line > lineCount()) return 0;
    if (n == 1) return insertChar(line, column, text[0]);
    bool finalNewline = lineBreaks_ && text[n - 1] == '\n';
    if (finalNewline && column == 0) return insertLine(line, text, n - 1);
    if (line == lineCount()) {
        if (finalNewline) {
            --n;
            finalNewline = false;
        }
        if (column == 0) return insertLine(line, text, n);
        if (!insertLine(line, nullptr, 0)) return 0;
    }
    cEditLine* rec = lines_.line(line);
    if (!rec) return 0;
    if (finalNewline) {
        // The rest of the line moves to a new line after it; the text ends this line.
        int len = rec->length;
        const char* tail = column < len ? rec->text + column : nullptr;
        int tailLength = column < len ? len - column : 0;
        // For "XY\n" at column 2 of "abcdef", a new line "cdef" is added, the tail is cut and the
        // line ends as "abXY". The tail is copied before it is cut, so a refused new line leaves
        // the original whole.
        if (!insertLineAfter(line, tail, tailLength)) return 0;
        --n;
        if (tailLength > 0) cutTail(line, column);
        rec = lines_.line(line);
        if (!rec) return 0;
    }
    int len = rec->length;
    // A column past the end adds padding: length 3, column 10 and n 2 need 12.
    int rc = n + std::max<int32_t>(column, len) > lengthLimit() ? lineTooLong
                                                                 : rec->insertText(column, text, n, false);
    if (rc != lineDone) {
        // A split line keeps no trailing blanks even when its new text could not follow.
        if (finalNewline && trimBlanks_) trimLine(rec);
        return checkStatus(rc);
    }
    recordInsertion(rec, line, column, len, n);
    return 1;
}

// Records an insertion of n characters at the column of a line that was len long. Blanks
// that padded the line up to the column count as inserted, so undo takes them away too;
// trailing blanks trimmed off are not.
void cTextStream::recordInsertion(cEditLine* rec, int32_t line, int32_t column, int32_t len, int32_t n) {
    // With length 3, column 5 and n 2, start is 3 and count is 4. Trimming applies to an insertion
    // at or past the old end: a lone blank typed there is trimmed at once, the count falls to 0
    // and nothing is recorded.
    int32_t start = column > len ? len : column;
    int32_t count = n + (column - start);
    if (trimBlanks_ && column >= len) count -= trimLine(rec);
    if (count <= 0) return;
    recorded(ops_.recordEdit(opInsertChars, line, start, count));
    // Typing goes on merging from the column typed at, as for an unpadded insertion.
    if (start != column && ops_.isRecording()) ops_.lastColumn = column;
}

int cTextStream::insertChar(int32_t line, int32_t column, char c) {
    if (line < 0 || column < 0 || line > lineCount()) return 0;
    bool newline = lineBreaks_ && c == '\n';
    if (newline && (column == 0 || line == lineCount())) return insertLine(line, nullptr, 0);
    if (line == lineCount() && !insertLine(line, nullptr, 0)) return 0;
    cEditLine* rec = lines_.line(line);
    if (!rec) return 0;
    int len = rec->length;
    if (newline) {
        if (column >= len) return insertLineAfter(line, nullptr, 0);
        if (!insertLineAfter(line, rec->text + column, len - column)) return 0;
        cutTail(line, column);
        if (trimBlanks_) trimLine(lines_.line(line));
        return 1;
    }
    if (std::max<int32_t>(column, len) >= lengthLimit()) return checkStatus(lineTooLong);
    int rc = rec->insertCharAt(column, c, false);
    if (rc != lineDone) return checkStatus(rc);
    recordInsertion(rec, line, column, len, 1);
    return 1;
}

int cTextStream::overwriteChar(int32_t line, int32_t column, char c) {
    if (line < 0 || column < 0) return 0;
    cEditLine* rec = lines_.line(line);
    if (!rec || column >= rec->length) return insertChar(line, column, c);
    ops_.saveChars(rec, column, 1);
    // Read before recording, since a failed recording turns it off.
    bool recording = ops_.isRecording();
    recorded(ops_.recordEdit(opOverwrite, line, column, 1));
    rec = lines_.line(line);
    rec->setChar(column, c, lineBreaks_);
    if (trimBlanks_) {
        trimLine(rec);
        // Only the overwritten characters that trimming took away leave the run; blanks the
        // line held before the run are restored by padding when it is undone.
        int removedFromRun = column + 1 - rec->length;
        if (recording && removedFromRun > 0) ops_.shortenLastOverwrite(removedFromRun);
    }
    return 1;
}

int cTextStream::deleteChars(int32_t line, int32_t column, int32_t n) {
    return baseDeleteChars(line, column, n);
}

int cTextStream::baseDeleteChars(int32_t line, int32_t column, int32_t n) {
    if (n <= 0 || line < 0 || column < 0 || line >= lineCount()) return 0;
    cEditLine* rec = lines_.line(line);
    int len = rec->length;
    bool last = line == lineCount() - 1;
    if (last && len > 0 && column >= len) return 0;
    if (column < len) {
        int m = std::min<int32_t>(n, len - column);
        recorded(ops_.saveChars(rec, column, m) && ops_.recordEdit(opDeleteChars, line, column, m));
        rec = lines_.line(line);
        rec->deleteChars(column, m);
        if (trimBlanks_) trimLine(rec);
    }
    // The line end counts as one more character: in "abc", column 1 with n 2 removes "bc", while n
    // 3 also joins the next line. A larger n takes no more than that one line end. The sum is
    // 64-bit because deleteRange may pass an n close to INT32_MAX.
    if (int64_t(column) + n > len) {
        if (last) {
            // Past the end of the last line there is no line end to take away; an empty
            // last line goes itself.
            if (lineLength(line) == 0) deleteLine(line);
            return 1;
        }
        return joinLines(line, column, 0);
    }
    return 1;
}

int cTextStream::joinLines(int32_t line, int32_t column, int32_t fromColumn) {
    if (line < 0 || line + 1 >= lineCount()) return 0;
    if (fromColumn < 0) fromColumn = 0;
    cEditLine* rec = lines_.line(line);
    // An empty line joined from its start simply goes; a line with text never does.
    if (rec->length == 0 && column <= 0 && fromColumn == 0) {
        deleteLine(line);
        return 1;
    }
    int32_t nextLength = lineLength(line + 1);
    if (nextLength > fromColumn) {
        int32_t at = std::max<int32_t>(column, lineLength(line));
        int32_t n = nextLength - fromColumn;
        if (int64_t(at) + n > lengthLimit()) return checkStatus(lineTooLong);
        if (!insertChars(line, at, lines_.line(line + 1)->text + fromColumn, n)) return 0;
    }
    // The next line goes only after its text has arrived, so a refused insertion loses no text.
    deleteLine(line + 1);
    return 1;
}

void cTextStream::deleteLine(int32_t line) { baseDeleteLine(line); }

void cTextStream::baseDeleteLine(int32_t line) {
    if (line < 0 || line >= lineCount()) return;
    cEditLine* rec = lines_.line(line);
    bool saved = false;
    if (ops_.isSaving()) {
        // pushSaved moves the text out of the line into the store, so a saved line needs no
        // destroy. It comes before the record, because a merging delete record counts on one
        // stored line for each deletion. When saving fails, the line is still deleted and its text
        // freed.
        if (ops_.pushSaved(*rec)) {
            saved = true;
            recorded(ops_.recordLineDelete(line));
        } else {
            recorded(0);
        }
    }
    if (!saved) lines_.line(line)->destroy();
    lines_.removeLine(line);
}

int cTextStream::deleteRange(int32_t line1, int32_t column1, int32_t line2, int32_t column2) {
    if (line1 < 0 || line1 >= lineCount() || line2 < line1) return 0;
    if (column1 < 0) column1 = 0;
    if (line2 >= lineCount()) {
        // Beyond the text: everything to its end.
        line2 = lineCount() - 1;
        column2 = INT32_MAX;
    }
    if (line1 == line2) {
        int32_t len = lineLength(line1);
        if (column1 < 1 && column2 > len) {
            deleteLine(line1);
            return 1;
        }
        if (column1 < column2) return deleteChars(line1, column1, column2 - column1);
        return 0;
    }
    int32_t first = line1;
    if (column1 > 0) {
        int32_t len = lineLength(line1);
        if (column1 < len) deleteChars(line1, column1, len - column1);
        first = line1 + 1;
    }
    bool keepLast = column2 <= lineLength(line2);
    int32_t last = keepLast ? line2 - 1 : line2;
    // Whole lines, last first. A derived editor may refuse some; the rest are tried again
    // while a pass still gets somewhere.
    int32_t remaining = last - first + 1;
    while (remaining > 0) {
        int32_t before = lineCount();
        for (int32_t l = first + remaining - 1; l >= first; --l) deleteLine(l);
        int32_t deleted = before - lineCount();
        remaining -= deleted;
        if (deleted <= 0) break;
    }
    if (remaining < 0) remaining = 0;
    // first + remaining is the last line's new position, after any refused lines. As column2 is
    // within its length, this deletion cannot reach the line end and join.
    if (keepLast && column2 > 0) deleteChars(first + remaining, 0, column2);
    // With a refused line in between, the join would take that line instead of the last one, so it
    // is skipped.
    if (column1 > 0 && remaining == 0) {
        if (line1 + 1 >= lineCount()) return 1;
        return joinLines(line1, column1, 0);
    }
    return 1;
}

int cTextStream::insertMultiLineText(int32_t line, int32_t column, const char* text) {
    if (!text) return 0;
    const char* end = std::strchr(text, '\n');
    int32_t firstLength = end ? int32_t(end - text) : int32_t(std::strlen(text));
    if (!insertChars(line, column, text, firstLength)) return 0;
    if (!end) return 1;
    int32_t at = line;
    const char* piece = end + 1;
    for (;;) {
        const char* nl = std::strchr(piece, '\n');
        if (!nl) break;
        ++at;
        if (!insertLine(at, piece, int32_t(nl - piece))) return 0;
        piece = nl + 1;
    }
    if (*piece == 0) return 1;
    return insertChars(at + 1, 0, piece, int32_t(std::strlen(piece)));
}

void cTextStream::clear() {
    // The lines are dropped without recording, so a kept history would name lines that no longer
    // exist.
    ops_.clear();
    lines_.clear();
}

int cTextStream::recordDataOp(int k, int32_t line, int32_t column, const char* data, int32_t length) {
    if (!ops_.isRecording()) return 1;
    // k is bounded so that k + opDataBase fits the one-byte kind. Bad arguments count as a failed
    // recording and cost the history.
    if (k < 1 || k > 255 - opDataBase || length < 0 || length > cEditStr::lineLimit ||
        (length > 0 && !data))
        return recorded(0);
    // A length of 0 pushes no store record and leaves only the log entry.
    if (length > 0 && !ops_.pushSavedText(data, length)) return recorded(0);
    return recorded(ops_.recordEdit(uint8_t(k + opDataBase), line, column, length));
}
