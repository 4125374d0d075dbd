// The operation log of a text stream: small records in a chain of 256-record blocks with a
// cursor. Records from the first live one to the cursor are done (undoable); records after
// the cursor up to the last are undone (redoable). Blocks after the last may stay allocated
// and are reused.
#pragma once
#include <cstdint>

enum : uint8_t {
    opSeparator = 0,     // ends a group
    opOverwrite = 1,     // characters overwritten
    opInsertChars = 2,
    opInsertLines = 3,
    opDeleteChars = 4,
    opDeleteLines = 5,
    opDataBase = 6,      // kind k + 6: a derived editor's own operation k
};

struct cOpRecord {
    uint8_t kind;
    int16_t column;  // first column concerned (0 for line kinds)
    int16_t count;   // characters or lines; for a data operation the length of its data
    int32_t line;    // the line concerned (first line of a run)
};

struct cOpBlock {
    static constexpr int capacity = 256;
    cOpBlock* prev;
    cOpBlock* next;
    int16_t count;
    cOpRecord records[capacity];
};

class cOpList {
public:
    // What dropOldestGroup did.
    enum dropResult { dropNothing, dropDone, dropCleared, dropUndoneGroup };

    cOpList() = default;
    ~cOpList() { clear(); }
    cOpList(const cOpList&) = delete;
    cOpList& operator=(const cOpList&) = delete;

    // 1 done, 0 when a block could not be allocated (the log is unchanged then).
    int append(uint8_t kind, int32_t line, int16_t column, int16_t count);
    // Over a separator at the cursor: moves back one record and gives 1; else 0.
    int stepBack();
    // The record at the cursor, moving back one; null at a separator or before the start.
    cOpRecord* takeBackward();
    // Moves forward one and gives the record there; null at the last record.
    cOpRecord* takeForward();
    // Clears the records up to and including the first separator. When no separator ends
    // the oldest group, or it was the last record, the whole log is cleared. When the cursor
    // stands inside that group (it is partly undone) nothing is dropped and the caller must
    // clear the history whole.
    dropResult dropOldestGroup();
    void clear();

    bool hasCursor() const { return cursor_ != nullptr; }
    bool beforeFirst() const { return cursor_ == first_ && cursorIndex_ < firstIndex_; }
    bool atLast() const { return cursor_ == last_ && cursorIndex_ == lastIndex_; }
    // The record most recently done, or null.
    cOpRecord* cursorRecord() {
        return cursor_ && !beforeFirst() ? &cursor_->records[cursorIndex_] : nullptr;
    }
    int32_t blockCount() const;
    // Calls f(record, done) for every live record in order, done ones first.
    template <class F>
    void forEachLive(F f) const {
        if (!first_ || (first_ == last_ && lastIndex_ < firstIndex_)) return;
        bool done = !beforeFirst();
        for (const cOpBlock* b = first_; b; b = b->next) {
            for (int32_t i = b == first_ ? firstIndex_ : 0; i < cOpBlock::capacity; ++i) {
                f(b->records[i], done);
                if (b == cursor_ && i == cursorIndex_) done = false;
                if (b == last_ && i == lastIndex_) return;
            }
        }
    }

private:
    cOpBlock* newBlock();

    cOpBlock* first_ = nullptr;
    cOpBlock* last_ = nullptr;
    cOpBlock* cursor_ = nullptr;
    int32_t firstIndex_ = 0;
    int32_t lastIndex_ = 0;
    int32_t cursorIndex_ = 0;
};
