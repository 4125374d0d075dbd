// The sequence of line records of one text stream: a doubly linked chain of blocks of 256
// records. The list remembers a cursor block and the number of its first line, so access
// near the previous one (scrolling, typing, painting line after line) walks a block or two
// at most. Full blocks push a record on into the next block or split; removal merges
// neighbours so that blocks stay reasonably full.
//
// A record pointer handed out stays valid only until the next insertion or removal.
#pragma once
#include <cstdint>

#include "util/text/cEditStr.h"

struct cIndexBlock {
    static constexpr int capacity = 256;

    cIndexBlock* prev;
    cIndexBlock* next;
    int16_t count;  // beside the links, so walking the chain touches one cache line a block
    cEditLine lines[capacity];
};

class cIndexList {
public:
    static constexpr int32_t maxLines = 2147483547;

    // insertLine results besides lineDone, lineNoMemory and lineStreamFailed (n > count).
    static constexpr int tooManyLines = 3;

    cIndexList() = default;
    ~cIndexList();
    cIndexList(const cIndexList&) = delete;
    cIndexList& operator=(const cIndexList&) = delete;

    int32_t count() const { return count_; }

    // The record of line n, or null outside 0 .. count - 1. Moves the cursor.
    cEditLine* line(int32_t n);
    // Inserts an empty record before line n (n == count appends).
    int insertLine(int32_t n, cEditLine** out = nullptr);
    // Removes the record of line n without freeing its text or info (the caller took them).
    void removeLine(int32_t n);
    // Destroys every record and block.
    void clear();

    // For tests and benchmarks: the number of blocks in the chain.
    int32_t blockCount() const;
    const cIndexBlock* firstBlock() const { return first_; }

private:
    void seek(int32_t n);
    // Far jumps use a directory of the blocks and their first lines, rebuilt on demand
    // after the chain changed; near access walks from the cursor.
    bool seekByDirectory(int32_t n);
    void invalidateDirectory() { directoryValid_ = false; }
    cIndexBlock* newBlock();
    void freeBlock(cIndexBlock* b);
    void unlinkCursorBlock();

    int32_t count_ = 0;
    cIndexBlock* first_ = nullptr;
    cIndexBlock* cursor_ = nullptr;
    int32_t cursorFirst_ = 0;

    cIndexBlock** directory_ = nullptr;
    int32_t* directoryFirst_ = nullptr;
    int32_t directorySize_ = 0;
    int32_t directoryCapacity_ = 0;
    bool directoryValid_ = false;
};
