// Undo and redo: replay one group of the log backwards or forwards with recording
// suspended, moving removed text between the two stores and telling the derived editor
// through its hooks.
#include <algorithm>

#include "util/text/cTextStream.h"

// Undoes one group and returns 1 if at least one record was replayed. Deleted text comes back from
// the undo store (storeSelector 0), while inserted text is removed into the redo store
// (storeSelector 1) so that redo can fetch it. Each case sets the selector back to 0 because the
// other cases rely on that default.
int cTextStream::undo() {
    cOpList& log = ops_.ops;
    if (!log.hasCursor() || log.beforeFirst()) return 0;
    ops_.suspendRecording();
    inReplay_ = true;
    replayBroken_ = false;
    int done = 0;
    // The marker has to leave the undo store before the records are replayed: with it still on
    // top, the opDeleteChars case would find no text to put back.
    if (log.stepBack()) ops_.popUndoMarker();
    while (cOpRecord* r = log.takeBackward()) {
        done = 1;
        const cOpRecord op = *r;
        switch (op.kind) {
        case opDeleteLines:
            replayInsertLines(op.line, op.count);
            break;
        case opDeleteChars: {
            // The text goes back only when the store's top is a text record of exactly the logged
            // length; otherwise the record is passed over and the replay goes on.
            cEditLine* top = ops_.undoStore.peekTop();
            if (top && !ops_.undoStore.topIsMarker() && top->length == op.count)
                replayInsertChars(op.line, op.column, nullptr);
            break;
        }
        case opInsertLines:
            ops_.storeSelector = 1;
            replayRemoveLines(op.line, op.count);
            ops_.storeSelector = 0;
            break;
        case opInsertChars:
            ops_.storeSelector = 1;
            replayRemoveChars(op.line, op.column, op.count);
            ops_.storeSelector = 0;
            break;
        case opOverwrite: {
            ops_.storeSelector = 1;
            replayRemoveChars(op.line, op.column, op.count);
            ops_.storeSelector = 0;
            int32_t n = 0;
            replayInsertChars(op.line, op.column, &n);
            // The record now has to describe what redo must remove. If "abc" was overwritten by
            // "XY", the count is 2; undo moves "XY" to the redo store, puts "abc" back and sets
            // the count to 3, and redo turns it into 2 again.
            r->count = int16_t(n);
            break;
        }
        default:
            if (op.kind >= opDataBase) replayData(op.kind, op.line, op.column, op.count, true);
            break;
        }
        if (replayBroken_) break;
    }
    inReplay_ = false;
    ops_.resumeRecording();
    // After a replay that stopped halfway, the log and the stores no longer match, so the history
    // is discarded, once recording has been resumed.
    if (replayBroken_) {
        replayBroken_ = false;
        ops_.discardHistory(false);
    }
    return done;
}

// Mirror of undo: removed text goes to the undo store under selector 0, and reinserted text comes
// from the redo store under selector 1. Records are taken forwards until a separator, the log's
// end or a failure.
int cTextStream::redo() {
    cOpList& log = ops_.ops;
    if (!log.hasCursor() || log.atLast()) return 0;
    ops_.suspendRecording();
    inReplay_ = true;
    replayBroken_ = false;
    int done = 0;
    while (cOpRecord* r = log.takeForward()) {
        done = 1;
        const cOpRecord op = *r;
        if (op.kind == opSeparator) {
            // The separator closes the group, and its marker goes back on the undo store, where
            // the next undo expects to pop it.
            if (!ops_.pushUndoMarker()) replayFailed();
            break;
        }
        switch (op.kind) {
        case opOverwrite: {
            replayRemoveChars(op.line, op.column, op.count);
            ops_.storeSelector = 1;
            int32_t n = 0;
            replayInsertChars(op.line, op.column, &n);
            ops_.storeSelector = 0;
            r->count = int16_t(n);
            break;
        }
        case opInsertChars: {
            cEditLine* top = ops_.redoStore.peekTop();
            if (top && !ops_.redoStore.topIsMarker() && top->length == op.count) {
                ops_.storeSelector = 1;
                replayInsertChars(op.line, op.column, nullptr);
                ops_.storeSelector = 0;
            }
            break;
        }
        case opInsertLines:
            ops_.storeSelector = 1;
            replayInsertLines(op.line, op.count);
            ops_.storeSelector = 0;
            break;
        case opDeleteChars:
            replayRemoveChars(op.line, op.column, op.count);
            break;
        case opDeleteLines:
            replayRemoveLines(op.line, op.count);
            break;
        default:
            if (op.kind >= opDataBase) replayData(op.kind, op.line, op.column, op.count, false);
            break;
        }
        if (replayBroken_) break;
    }
    inReplay_ = false;
    ops_.resumeRecording();
    if (replayBroken_) {
        replayBroken_ = false;
        ops_.discardHistory(false);
    }
    return done;
}

// Re-inserts the selected store's top record exactly as saved: no line split at a newline
// byte and no trimming, so the text comes back byte for byte.
int cTextStream::replayInsertChars(int32_t line, int32_t column, int32_t* countOut) {
    if (countOut) *countOut = 0;
    cEditLine saved;
    if (!ops_.popSaved(saved)) {
        replayFailed();
        return 0;
    }
    cEditLine* rec = lines_.line(line);
    if (!rec) {
        replayFailed();
        return 0;
    }
    // An empty record is still popped and counts as success, which pairs with replayRemoveChars
    // saving one even when it removes nothing.
    int32_t n = saved.length;
    if (n > 0) {
        int rc = rec->insertText(column, saved.text, n, false);
        if (rc != lineDone) {
            checkStatus(rc);
            replayFailed();
            return 0;
        }
        onCharsInserted(line, column, n);
    }
    if (countOut) *countOut = n;
    return 1;
}

int cTextStream::replayInsertLines(int32_t line, int32_t n) {
    for (int32_t i = 0; i < n; ++i, ++line) {
        if (lineCount() >= lineCountLimit()) {
            checkStatus(cIndexList::tooManyLines);
            replayFailed();
            return 0;
        }
        cEditLine* rec = nullptr;
        int rc = lines_.insertLine(line, &rec);
        if (rc != lineDone) {
            checkStatus(rc);
            replayFailed();
            return 0;
        }
        cEditLine saved;
        if (!ops_.popSaved(saved)) {
            replayFailed();
            return 0;
        }
        lines_.line(line)->takeFrom(saved);
        onLineInserted(line);
    }
    return 1;
}

// Removes up to n characters within the line, always leaving exactly one saved record
// (empty when nothing was there), so the stores stay in step with the log.
int cTextStream::replayRemoveChars(int32_t line, int32_t column, int32_t n) {
    cEditLine* rec = lines_.line(line);
    if (!rec || column < 0) {
        replayFailed();
        return 0;
    }
    // Clamps the count to the line's end: with length 10, column 7 and n 5, m is 3. A column at or
    // past the end gives 0, and an empty record is saved.
    int32_t m = column < rec->length && n > 0 ? std::min<int32_t>(n, rec->length - column) : 0;
    if (m > 0) onCharsRemoving(line, column, m);
    // The hook runs derived code, so the line is looked up again before its text is saved. Saving
    // must come before deleteChars, which destroys that text.
    rec = lines_.line(line);
    if (!ops_.pushSavedPart(rec, column, m)) {
        replayFailed();
        return 0;
    }
    if (m > 0) {
        rec->deleteChars(column, m);
        if (trimBlanks_) trimLine(rec);
    }
    return 1;
}

int cTextStream::replayRemoveLines(int32_t line, int32_t n) {
    if (line < 0 || line >= lineCount()) {
        if (n > 0) replayFailed();
        return 0;
    }
    for (int32_t l = line + n - 1; l >= line; --l) {
        if (l >= lineCount()) {
            replayFailed();
            return 0;
        }
        onLineRemoving(l);
        ops_.beginReplayStep();
        baseDeleteLine(l);
        ops_.endReplayStep();
        if (replayBroken_) return 0;
    }
    return 1;
}

// Replays a derived editor's own record. A positive length means it has a saved payload, which
// moves from one store to the other so that the opposite replay finds it again; the hook gets the
// kind counted from opDataBase.
int cTextStream::replayData(uint8_t kind, int32_t line, int32_t column, int32_t length, bool undoing) {
    cStoreList& from = undoing ? ops_.undoStore : ops_.redoStore;
    cStoreList& to = undoing ? ops_.redoStore : ops_.undoStore;
    const char* data = nullptr;
    int32_t size = 0;
    int result = 1;
    if (length > 0) {
        cEditLine saved;
        if (!from.pop(saved, false) || !to.push(saved)) {
            replayFailed();
            result = 0;
        } else {
            // The pointer is taken from the record now in the target store, because the local one
            // ends with this block while the hook below still reads the data.
            cEditLine* top = to.peekTop();
            data = top->text;
            size = top->length;
        }
    }
    if (undoing) undoDataOp(kind - opDataBase, line, column, data, size);
    else redoDataOp(kind - opDataBase, line, column, data, size);
    return result;
}
