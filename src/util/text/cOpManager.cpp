/*
 * Turns single edits into undo records, joining an edit to the record before it where the two form
 * one run. A caller first hands over the text about to vanish (saveChars or pushSaved), then calls
 * recordEdit, and closeGroup ends the action. The log and the stores must be cut at the same
 * places, so when a separator or marker cannot be kept the whole history goes.
 */
#include "util/text/cOpManager.h"

// lastLine and lastColumn hold where the run last touched, while r holds where it starts. A 0
// makes recordEdit append a new record.
int cOpManager::tryMerge(cOpRecord* r, uint8_t kind, int32_t line, int32_t column, int32_t count) {
    if (r->count >= maxRunCount) return 0;  // a new record carries the run on
    cStoreList& store = selectedStore();
    switch (kind) {
    case opOverwrite:
        if (line != r->line || column != lastColumn + 1 || !hasPending_) return 0;
        if (!extendSavedForward(pending_)) return 0;
        ++r->count;
        ++lastColumn;
        return 1;
    case opInsertChars:
        if (count != 1 || line != r->line || column != lastColumn + 1) return 0;
        ++r->count;
        ++lastColumn;
        return 1;
    case opInsertLines:
        if (line != lastLine + 1) return 0;
        ++r->count;
        ++lastLine;
        return 1;
    case opDeleteChars:
        if (count != 1 || line != r->line || !hasPending_) return 0;
        if (store.topIsMarker() || !store.peekTop()) return 0;
        // Forward deletion: the text closes up, so the column stays the same and the character
        // goes on the end of the saved text.
        if (column == r->column) {
            if (!extendSavedForward(pending_)) return 0;
            ++r->count;
            lastColumn = column;
            return 1;
        }
        // Backward deletion: after column 4 comes column 3. The character goes in front and the
        // record's start moves to 3, so the saved text keeps line order.
        if (column == lastColumn - 1) {
            if (!extendSavedBackward(pending_)) return 0;
            r->column = int16_t(column);
            ++r->count;
            --lastColumn;
            return 1;
        }
        return 0;
    case opDeleteLines:
        if (line != lastLine - 1) return 0;
        r->line = line;
        ++r->count;
        --lastLine;
        return 1;
    default:
        return 0;
    }
}

int cOpManager::recordEdit(uint8_t kind, int32_t line, int32_t column, int32_t count) {
    bool recordingNow = isRecording();
    if (recordingNow) {
        redoStore.clear();
        cOpRecord* r = ops.cursorRecord();
        if (r && r->kind == kind && kind >= opOverwrite && kind <= opDeleteLines &&
            tryMerge(r, kind, line, column, count)) {
            hasPending_ = false;
            pending_ = 0;
            return 1;
        }
        lastLine = line;
        lastColumn = column;
    }
    // No merge took place, so the pending character becomes a store record of its own. An
    // overwrite with nothing pending still pushes an empty record. A replay step gets here too,
    // with saving on even if recording is off.
    if (kind == opOverwrite || (kind == opDeleteChars && count == 1)) {
        bool had = hasPending_;
        hasPending_ = false;
        if (kind == opDeleteChars && !had) return 0;
        if (isSaving() && !selectedStore().pushText(&pending_, had ? 1 : 0)) return 0;
        pending_ = 0;
    }
    if (!recordingNow) return 1;
    return ops.append(kind, line, int16_t(column), int16_t(count));
}

int cOpManager::closeGroup() {
    if (suppressed_) {
        // The action whose recording failed ends here; recording resumes with the next one.
        suppressed_ = false;
        return 0;
    }
    if (!isRecording()) return 0;
    cOpRecord* r = ops.cursorRecord();
    if (!r || r->kind == opSeparator) return 0;
    if (!recordSeparator() || !undoStore.pushMarker()) {
        discardHistory(false);
        return 0;
    }
    return 1;
}

void cOpManager::dropOldestGroup() {
    switch (ops.dropOldestGroup()) {
    case cOpList::dropNothing:
        break;
    case cOpList::dropDone:
        undoStore.dropOldestGroup();
        break;
    case cOpList::dropCleared:
        undoStore.clear();
        redoStore.clear();
        break;
    case cOpList::dropUndoneGroup:
        // The oldest group is (partly) undone: its text sits on the redo store, so the
        // stores cannot be cut apart group by group. Nothing of the history can be kept.
        discardHistory(false);
        break;
    }
}

int cOpManager::saveChars(const cEditStr* line, int column, int n) {
    if (n > 1) return isSaving() ? pushSavedPart(line, column, n) : 1;
    if (line && column >= 0 && column < line->length) setPending(line->text[column]);
    else {
        // An out-of-range column clears the flag, so a character left from an earlier call cannot
        // be saved by mistake.
        hasPending_ = false;
        pending_ = 0;
    }
    return 1;
}

int cOpManager::pushSaved(cEditLine& record) { return selectedStore().push(record); }
// A group marker on top is refused, so popping saved text cannot run into the next group.
int cOpManager::popSaved(cEditLine& record) { return selectedStore().pop(record, false); }
int cOpManager::pushSavedText(const char* bytes, int n) { return selectedStore().pushText(bytes, n); }
int cOpManager::pushSavedPart(const cEditStr* line, int column, int n) {
    return selectedStore().pushPart(line, column, n);
}
int cOpManager::pushSavedLine(const cEditStr* line, int n) { return selectedStore().pushLinePrefix(line, n); }

int cOpManager::extendSavedForward(char c) {
    cStoreList& store = selectedStore();
    cEditLine* top = store.peekTop();
    if (!top || store.topIsMarker()) return 0;
    return top->appendChar(c) == lineDone ? 1 : 0;
}

int cOpManager::extendSavedBackward(char c) {
    cStoreList& store = selectedStore();
    cEditLine* top = store.peekTop();
    if (!top || store.topIsMarker()) return 0;
    return top->prependChar(c) == lineDone ? 1 : 0;
}

void cOpManager::shortenLastOverwrite(int n) {
    cOpRecord* r = ops.cursorRecord();
    if (!r || r->kind != opOverwrite || n <= 0) return;
    // A count of 3 shortened by 1 gives 2, and the count stops at 0. The saved text keeps its
    // characters.
    r->count = int16_t(r->count > n ? r->count - n : 0);
}

void cOpManager::discardHistory(bool suppressUntilGroupEnds) {
    // clear() also resets suppressed_, so the flag is set after it. The hook runs last, when the
    // manager is already empty.
    clear();
    suppressed_ = suppressUntilGroupEnds;
    if (lostHook_) lostHook_(lostOwner_);
}

void cOpManager::clear() {
    ops.clear();
    undoStore.clear();
    redoStore.clear();
    lastLine = -1;
    lastColumn = -1;
    hasPending_ = false;
    pending_ = 0;
    suppressed_ = false;
}
