/*
 * Keeps line records in a chain of blocks and finds line n through a cursor, meaning a block plus
 * the number of its first line. Each access first calls seek, which walks from the cursor or, for
 * far jumps, searches a directory of blocks. Insertions and removals then change the cursor block
 * and its neighbours, and must keep the cursor's first line number and the total count in step.
 * They also mark the directory stale, and the next far jump rebuilds it. Records move as raw
 * bytes, so at the end of every change a buffer must belong to exactly one record.
 */
#include "util/text/cIndexList.h"

#include <cstring>
#include <new>

#include "platform/heap.h"

namespace {
// Records are moved by copying their fields, which hands over buffer and info.
void moveRecords(cEditLine* to, const cEditLine* from, int n) {
    // memmove is needed because source and target overlap when records shift within a block. The
    // source slots keep their old pointers, so the caller must overwrite or clear them, or free
    // their block without running destructors.
    if (n > 0) std::memmove(static_cast<void*>(to), static_cast<const void*>(from), sizeof(cEditLine) * size_t(n));
}
void forgetRecords(cEditLine* at, int n) {
    // An all-zero record is an empty one: no buffer, no info, length 0.
    if (n > 0) std::memset(static_cast<void*>(at), 0, sizeof(cEditLine) * size_t(n));
}
// Inserts an empty record at index (the block has room).
void blockInsertEmpty(cIndexBlock* b, int index) {
    moveRecords(b->lines + index + 1, b->lines + index, b->count - index);
    forgetRecords(b->lines + index, 1);
    ++b->count;
}
// Removes the record at index without destroying it; the freed last slot is cleared.
void blockRemove(cIndexBlock* b, int index) {
    moveRecords(b->lines + index, b->lines + index + 1, b->count - index - 1);
    --b->count;
    forgetRecords(b->lines + b->count, 1);
}
}  // namespace

cIndexBlock* cIndexList::newBlock() {
    void* mem = globalAlloc(sizeof(cIndexBlock), true);
    if (!mem) return nullptr;
    // The empty parentheses value-initialise the block, so links and count start at zero.
    return new (mem) cIndexBlock();
}

void cIndexList::freeBlock(cIndexBlock* b) {
    // Every record is empty or handed over by now; nothing to destroy.
    globalFree(b);
}

cIndexList::~cIndexList() {
    clear();
    globalFree(directory_);
    globalFree(directoryFirst_);
}

bool cIndexList::seekByDirectory(int32_t n) {
    if (!directoryValid_) {
        int32_t blocks = blockCount();
        if (blocks > directoryCapacity_) {
            void* d = globalReAlloc(directory_, sizeof(cIndexBlock*) * size_t(blocks));
            if (!d) return false;
            // Each pointer is stored as soon as its array has grown, since the old address may be
            // gone. The capacity rises only when both have grown, so a failure between them leads
            // to another try next time.
            directory_ = static_cast<cIndexBlock**>(d);
            void* f = globalReAlloc(directoryFirst_, sizeof(int32_t) * size_t(blocks));
            if (!f) return false;
            directoryFirst_ = static_cast<int32_t*>(f);
            directoryCapacity_ = blocks;
        }
        int32_t i = 0, first = 0;
        for (cIndexBlock* b = first_; b; b = b->next, ++i) {
            directory_[i] = b;
            directoryFirst_[i] = first;
            first += b->count;
        }
        directorySize_ = blocks;
        directoryValid_ = true;
    }
    int32_t lo = 0, hi = directorySize_ - 1;
    while (lo < hi) {
        int32_t mid = lo + (hi - lo + 1) / 2;
        if (directoryFirst_[mid] <= n) lo = mid;
        else hi = mid - 1;
    }
    cursor_ = directory_[lo];
    cursorFirst_ = directoryFirst_[lo];
    return true;
}

void cIndexList::seek(int32_t n) {
    // Beyond a few blocks from the cursor the directory is cheaper than the walk.
    constexpr int32_t nearLines = 8 * cIndexBlock::capacity;
    // When the directory cannot be allocated, the walk below still reaches the line, only more
    // slowly.
    if ((n < cursorFirst_ - nearLines || n >= cursorFirst_ + cursor_->count + nearLines) && seekByDirectory(n))
        return;
    while (n < cursorFirst_ && cursor_->prev) {
        cursor_ = cursor_->prev;
        cursorFirst_ -= cursor_->count;
    }
    // The walk stops at the last block even if n lies beyond it, so callers must pass an existing
    // line number before they index with the result.
    while (n >= cursorFirst_ + cursor_->count && cursor_->next) {
        cursorFirst_ += cursor_->count;
        cursor_ = cursor_->next;
    }
}

cEditLine* cIndexList::line(int32_t n) {
    if (n < 0 || n >= count_ || !cursor_) return nullptr;
    seek(n);
    return &cursor_->lines[n - cursorFirst_];
}

int cIndexList::insertLine(int32_t n, cEditLine** out) {
    if (out) *out = nullptr;
    if (count_ >= maxLines) return tooManyLines;
    if (n < 0 || n > count_) return lineStreamFailed;
    if (count_ == 0) {
        invalidateDirectory();
        cIndexBlock* b = newBlock();
        if (!b) return lineNoMemory;
        first_ = cursor_ = b;
        cursorFirst_ = 0;
        blockInsertEmpty(b, 0);
        count_ = 1;
        if (out) *out = &b->lines[0];
        return lineDone;
    }
    // Appending seeks the last existing line, because line n is in no block yet.
    seek(n < count_ ? n : n - 1);
    // This must follow seek, which may itself rebuild the directory and mark it valid.
    invalidateDirectory();
    cIndexBlock* b = cursor_;
    if (b->count == cIndexBlock::capacity) {
        if (b->next && b->next->count < cIndexBlock::capacity) {
            blockInsertEmpty(b->next, 0);
            moveRecords(&b->next->lines[0], &b->lines[cIndexBlock::capacity - 1], 1);
            blockRemove(b, cIndexBlock::capacity - 1);
        } else {
            cIndexBlock* fresh = newBlock();
            if (!fresh) return lineNoMemory;
            fresh->prev = b;
            fresh->next = b->next;
            if (b->next) b->next->prev = fresh;
            b->next = fresh;
            // Nothing moves in this case, so lines appended one after another leave full blocks
            // behind them.
            if (n == count_) {
                // Appending after a full last block: the new block takes the new line alone.
                cursor_ = fresh;
                cursorFirst_ = n;
                blockInsertEmpty(fresh, 0);
                ++count_;
                if (out) *out = &fresh->lines[0];
                return lineDone;
            }
            blockInsertEmpty(fresh, 0);
            moveRecords(&fresh->lines[0], &b->lines[cIndexBlock::capacity - 1], 1);
            blockRemove(b, cIndexBlock::capacity - 1);
        }
    }
    ++count_;
    // Only records at or behind the insertion point have moved, so the cursor's first line number
    // still holds.
    int index = n - cursorFirst_;
    blockInsertEmpty(b, index);
    if (out) *out = &b->lines[index];
    return lineDone;
}

// Unlinks and frees the (empty) cursor block, moving the cursor to a neighbour.
void cIndexList::unlinkCursorBlock() {
    cIndexBlock* b = cursor_;
    if (b->prev) b->prev->next = b->next;
    else first_ = b->next;
    if (b->next) b->next->prev = b->prev;
    if (b->next) {
        cursor_ = b->next;  // its first line number is unchanged
    } else if (b->prev) {
        cursor_ = b->prev;
        // The removed block was empty, so the previous block starts its own count of lines
        // earlier.
        cursorFirst_ -= cursor_->count;
    } else {
        cursor_ = nullptr;
        cursorFirst_ = 0;
    }
    freeBlock(b);
}

void cIndexList::removeLine(int32_t n) {
    if (n < 0 || n >= count_ || !cursor_) return;
    seek(n);
    invalidateDirectory();
    cIndexBlock* b = cursor_;
    // The record's buffer and info are dropped unfreed; a caller that has not taken them over
    // leaks them.
    blockRemove(b, n - cursorFirst_);
    --count_;
    if (b->count == 0) {
        unlinkCursorBlock();
        if (!first_) count_ = 0;
        return;
    }
    cIndexBlock* next = b->next;
    // Blocks merge when their records fit into one, so 100 and 156 become a full 256. The
    // following block is tried first, because then the cursor and its first line number can stay.
    if (next && b->count + next->count <= cIndexBlock::capacity) {
        moveRecords(b->lines + b->count, next->lines, next->count);
        b->count = int16_t(b->count + next->count);
        b->next = next->next;
        if (next->next) next->next->prev = b;
        freeBlock(next);
        return;
    }
    cIndexBlock* prev = b->prev;
    if (prev && prev->count + b->count <= cIndexBlock::capacity) {
        // The count from before the merge is needed twice: as the slot where the moved records
        // begin and as the distance the cursor's first line number goes back.
        int prevCount = prev->count;
        moveRecords(prev->lines + prevCount, b->lines, b->count);
        prev->count = int16_t(prevCount + b->count);
        prev->next = b->next;
        if (b->next) b->next->prev = prev;
        freeBlock(b);
        cursor_ = prev;
        cursorFirst_ -= prevCount;
    }
}

void cIndexList::clear() {
    cIndexBlock* b = first_;
    while (b) {
        cIndexBlock* next = b->next;
        // freeBlock runs no destructors, so the texts and infos must be destroyed here.
        for (int i = 0; i < b->count; ++i) b->lines[i].destroy();
        freeBlock(b);
        b = next;
    }
    first_ = cursor_ = nullptr;
    cursorFirst_ = 0;
    count_ = 0;
    // The directory arrays stay allocated for later use, but they now point to freed blocks and
    // must not be searched before a rebuild.
    invalidateDirectory();
}

int32_t cIndexList::blockCount() const {
    int32_t n = 0;
    for (const cIndexBlock* b = first_; b; b = b->next) ++n;
    return n;
}
