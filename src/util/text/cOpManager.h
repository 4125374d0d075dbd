// The undo log of a text stream: the operation log and the two stores of saved text. It
// merges consecutive keystrokes into one record, cuts the log into groups (one per user
// action: a separator record in the log, a marker on the undo store) and drops the oldest
// group when the editor's caret history has no room for it.
#pragma once
#include <cstdint>

#include "util/text/cOpList.h"
#include "util/text/cStoreList.h"

class cOpManager {
public:
    static constexpr int16_t maxRunCount = 32767;

    cOpManager() = default;
    cOpManager(const cOpManager&) = delete;
    cOpManager& operator=(const cOpManager&) = delete;

    // 0, or 2052 when a part could not be allocated.
    int32_t status = 0;
    // Operations are recorded while this is 1 or more; editors lower it by one to suspend
    // recording (loading, program output) and raise it again afterwards.
    int32_t recording = 1;
    // 0: pushes and pops of saved text go to the undo store; 1: to the redo store.
    int32_t storeSelector = 0;

    void suspendRecording() { --recording; }
    void resumeRecording() { ++recording; }
    bool isRecording() const { return recording >= 1 && !suppressed_; }
    // Removed text is saved while recording and inside the replay steps of undo and redo.
    bool isSaving() const { return isRecording() || replaying_ > 0; }

    // 1 done (or nothing to record), 0 when the record or its saved text could not be kept.
    int recordEdit(uint8_t kind, int32_t line, int32_t column, int32_t count);
    int recordLineInsert(int32_t line) { return recordEdit(opInsertLines, line, 0, 1); }
    int recordLineDelete(int32_t line) { return recordEdit(opDeleteLines, line, 0, 1); }
    int recordSeparator() { return recordEdit(opSeparator, 0, 0, 0); }
    // Ends the group: 1 when something was recorded since the last separator, else 0.
    int closeGroup();
    void dropOldestGroup();

    // Before a deletion or overwrite: several characters are copied to the selected store;
    // a single one becomes the pending character. 0 when the copy could not be kept.
    int saveChars(const cEditStr* line, int column, int n);
    int pushSaved(cEditLine& record);
    int popSaved(cEditLine& record);
    int pushSavedText(const char* bytes, int n);
    int pushSavedPart(const cEditStr* line, int column, int n);
    int pushSavedLine(const cEditStr* line, int n);
    int extendSavedForward(char c);
    int extendSavedBackward(char c);
    void shortenLastOverwrite(int n);
    int popUndoMarker() { return undoStore.popMarker(); }
    int pushUndoMarker() { return undoStore.pushMarker(); }

    // Forgets the whole history (log and both stores). After a failed recording the log no
    // longer matches the text; recording then stays off until the action's group is closed.
    void discardHistory(bool suppressUntilGroupEnds);
    void clear();

    cStoreList& selectedStore() { return storeSelector ? redoStore : undoStore; }

    // Told when the history was discarded, so the owner can forget its caret history too.
    using lostHook = void (*)(void* owner);
    void setLostHook(lostHook hook, void* owner) { lostHook_ = hook; lostOwner_ = owner; }

    cOpList ops;
    cStoreList undoStore;
    cStoreList redoStore;

    // Replays bracket their own edits with these so removed text is saved meanwhile.
    void beginReplayStep() { ++replaying_; }
    void endReplayStep() { --replaying_; }

    int32_t lastLine = -1;
    int32_t lastColumn = -1;

private:
    int tryMerge(cOpRecord* r, uint8_t kind, int32_t line, int32_t column, int32_t count);
    void setPending(char c) { pending_ = c; hasPending_ = true; }

    // The character an overwrite or single-character deletion is about to remove. A flag
    // marks it present, so a NUL byte is saved like any other.
    char pending_ = 0;
    bool hasPending_ = false;
    int32_t replaying_ = 0;
    bool suppressed_ = false;
    lostHook lostHook_ = nullptr;
    void* lostOwner_ = nullptr;
};
