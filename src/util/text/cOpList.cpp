/*
 * Records editing operations for undo and redo in a chain of blocks. The cursor marks the newest
 * operation still done: append writes behind it, stepBack and takeBackward move it towards the
 * start, and takeForward moves it towards the end. Separators close groups, so going back over one
 * group means one stepBack and then takeBackward until it gives null. Moving the cursor never
 * erases a record; only append, dropOldestGroup and clear change what is stored.
 */
#include "util/text/cOpList.h"

#include <cstring>
#include <new>

#include "platform/heap.h"

cOpBlock* cOpList::newBlock() {
    void* mem = globalAlloc(sizeof(cOpBlock), true);
    return mem ? new (mem) cOpBlock() : nullptr;
}

int cOpList::append(uint8_t kind, int32_t line, int16_t column, int16_t count) {
    if (!first_) {
        cOpBlock* b = newBlock();
        if (!b) return 0;
        first_ = last_ = cursor_ = b;
        firstIndex_ = 0;
        cursorIndex_ = 0;
    } else if (cursorIndex_ == cOpBlock::capacity - 1) {
        // A block left over from undone operations is reused before a new one is allocated.
        // Nothing has changed yet when the allocation fails.
        cOpBlock* next = cursor_->next;
        if (!next) {
            next = newBlock();
            if (!next) return 0;
            next->prev = cursor_;
            cursor_->next = next;
        }
        cursor_ = next;
        cursorIndex_ = 0;
    } else {
        ++cursorIndex_;
    }
    // The new record becomes the last one, which cuts off everything that could have been redone.
    last_ = cursor_;
    lastIndex_ = cursorIndex_;
    cOpRecord& r = cursor_->records[cursorIndex_];
    r.kind = kind;
    r.line = line;
    r.column = column;
    r.count = count;
    cursor_->count = int16_t(cursorIndex_ + 1);
    return 1;
}

int cOpList::stepBack() {
    cOpRecord* r = cursorRecord();
    if (!r || r->kind != opSeparator) return 0;
    if (cursorIndex_ == 0 && cursor_ != first_) {
        cursor_ = cursor_->prev;
        cursorIndex_ = cOpBlock::capacity - 1;
    } else {
        // In the first block this may step to just before the first live record, even to -1.
        // beforeFirst recognises that state, and the next append or takeForward steps back onto
        // the first slot.
        --cursorIndex_;
    }
    return 1;
}

cOpRecord* cOpList::takeBackward() {
    cOpRecord* r = cursorRecord();
    if (!r || r->kind == opSeparator) return nullptr;
    if (cursorIndex_ == 0 && cursor_ != first_) {
        cursor_ = cursor_->prev;
        cursorIndex_ = cOpBlock::capacity - 1;
    } else {
        --cursorIndex_;
    }
    // The record stays in its slot, now just after the cursor, so takeForward can give it out
    // again.
    return r;
}

cOpRecord* cOpList::takeForward() {
    if (!cursor_ || atLast()) return nullptr;
    if (cursorIndex_ == cOpBlock::capacity - 1) {
        cursor_ = cursor_->next;
        cursorIndex_ = 0;
    } else {
        ++cursorIndex_;
    }
    // Separators are given out as well, which tells the caller where a group ends.
    return &cursor_->records[cursorIndex_];
}

cOpList::dropResult cOpList::dropOldestGroup() {
    if (!first_) return dropNothing;
    // Find the separator that ends the oldest group, noting whether the cursor lies before it.
    bool cursorBefore = beforeFirst();
    cOpBlock* b = first_;
    int32_t i = firstIndex_;
    bool found = false;
    for (;;) {
        if (b == last_ && i > lastIndex_) break;
        if (b->records[i].kind == opSeparator) {
            found = true;
            break;
        }
        // The separator test comes first, so a cursor standing on the separator itself counts as a
        // group fully done.
        if (b == cursor_ && i == cursorIndex_) cursorBefore = true;
        if (b == last_ && i == lastIndex_) break;
        if (++i == cOpBlock::capacity) {
            b = b->next;
            i = 0;
            if (!b) break;
        }
    }
    if (!found || (b == last_ && i == lastIndex_)) {
        if (cursorBefore && found) return dropUndoneGroup;
        clear();
        return dropCleared;
    }
    if (cursorBefore) return dropUndoneGroup;
    // Clear the dropped records and free the blocks passed over whole.
    cOpBlock* sepBlock = b;
    int32_t sepIndex = i;
    while (first_ != sepBlock) {
        cOpBlock* dead = first_;
        first_ = dead->next;
        // clear follows prev links back from the first block, so a link to the freed block must
        // not remain.
        first_->prev = nullptr;
        globalFree(dead);
        firstIndex_ = 0;
    }
    // With two operations and a separator in slots 0 to 2, followed by another group, this zeroes
    // three records and the live ones then start at 3.
    std::memset(static_cast<void*>(&first_->records[firstIndex_]), 0,
                sizeof(cOpRecord) * size_t(sepIndex - firstIndex_ + 1));
    firstIndex_ = sepIndex + 1;
    if (firstIndex_ == cOpBlock::capacity) {
        // The separator ended the block; the next one holds the live records.
        cOpBlock* dead = first_;
        first_ = dead->next;
        first_->prev = nullptr;
        globalFree(dead);
        firstIndex_ = 0;
    }
    return dropDone;
}

void cOpList::clear() {
    cOpBlock* b = first_;
    while (b && b->prev) b = b->prev;
    // Walking to the end of the chain also frees the spare blocks behind the last record.
    while (b) {
        cOpBlock* next = b->next;
        globalFree(b);
        b = next;
    }
    first_ = last_ = cursor_ = nullptr;
    firstIndex_ = lastIndex_ = cursorIndex_ = 0;
}

int32_t cOpList::blockCount() const {
    int32_t n = 0;
    for (const cOpBlock* b = first_; b; b = b->next) ++n;
    return n;
}
