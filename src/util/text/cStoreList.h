// A stack of saved line records (the undo or redo store of a text stream). Group markers
// are flagged beside the records rather than spelled as text, so a saved one-byte line of
// 0xFF stays an ordinary record.
#pragma once
#include <cstdint>

#include "util/text/cEditStr.h"

struct cStoreBlock {
    static constexpr int capacity = 256;
    cStoreBlock* prev;
    cStoreBlock* next;
    int16_t count;
    cEditLine records[capacity];
    bool marker[capacity];
};

class cStoreList {
public:
    cStoreList() = default;
    ~cStoreList() { clear(); }
    cStoreList(const cStoreList&) = delete;
    cStoreList& operator=(const cStoreList&) = delete;

    // Push operations give 1, or 0 when memory failed (the store is unchanged then).
    // push takes over the record's text and info (only when it succeeds).
    int push(cEditLine& record);
    int pushText(const char* bytes, int n);
    int pushPart(const cEditStr* line, int column, int n);
    int pushLinePrefix(const cEditStr* line, int n);
    int pushMarker();
    // Pops the top record into the caller's record when it is (wantMarker) or is not a group
    // marker; otherwise the caller's record is emptied and the result is 0.
    int pop(cEditLine& record, bool wantMarker);
    int popMarker();
    // The top record, or null when the store is empty.
    cEditLine* peekTop();
    bool topIsMarker() const;
    // Frees the records up to and including the first group marker from the bottom; a store
    // with no marker is emptied.
    void dropOldestGroup();
    void clear();

    bool isEmpty() const;
    // Records on the store, markers included (for tests).
    int64_t size() const;

private:
    // A fresh empty slot on top, or null.
    cEditLine* pushSlot(bool isMarker);
    int32_t bottomOf(const cStoreBlock* b) const { return b == bottom_ ? firstLive_ : 0; }

    cStoreBlock* bottom_ = nullptr;
    cStoreBlock* top_ = nullptr;
    int32_t firstLive_ = 0;
};
