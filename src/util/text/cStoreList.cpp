/*
 * Keeps saved lines on a stack made of linked blocks of 256 slots. Pushing and popping work at
 * top_, while dropOldestGroup eats away at bottom_ and moves firstLive_, the first slot still in
 * use in that bottom block. Blocks below the top one stay full, and a block is freed as soon as
 * its last live record leaves, so a non-null top_ has something to pop.
 */
#include "util/text/cStoreList.h"

#include <cstring>
#include <new>

#include "platform/heap.h"

cEditLine* cStoreList::pushSlot(bool isMarker) {
    if (!top_ || top_->count == cStoreBlock::capacity) {
        void* mem = globalAlloc(sizeof(cStoreBlock), true);
        if (!mem) return nullptr;
        // The parentheses zero the block first, so next, count and the marker flags start at zero.
        auto* b = new (mem) cStoreBlock();
        b->prev = top_;
        if (top_) top_->next = b;
        else {
            bottom_ = b;
            firstLive_ = 0;
        }
        top_ = b;
    }
    int i = top_->count++;
    top_->marker[i] = isMarker;
    return &top_->records[i];
}

int cStoreList::push(cEditLine& record) {
    cEditLine* slot = pushSlot(false);
    if (!slot) return 0;
    slot->takeFrom(record);
    return 1;
}

int cStoreList::pushText(const char* bytes, int n) {
    if (n > cEditStr::lineLimit) return 0;
    cEditLine copy;
    // With n at 0 or bytes null an empty record is pushed, which still takes a slot.
    if (n > 0 && bytes && copy.assign(bytes, n) != lineDone) return 0;
    if (!push(copy)) return 0;  // the copy frees itself
    return 1;
}

int cStoreList::pushPart(const cEditStr* line, int column, int n) {
    if (!line || n <= 0 || column < 0 || column >= line->length) return pushText(nullptr, 0);
    // Length 10, column 7 and n 5 leave 3 characters.
    if (n > line->length - column) n = line->length - column;
    return pushText(line->text + column, n);
}

int cStoreList::pushLinePrefix(const cEditStr* line, int n) { return pushPart(line, 0, n); }

int cStoreList::pushMarker() { return pushSlot(true) ? 1 : 0; }

// In a block that is both bottom and top, slots below firstLive_ are already freed and do not
// count.
bool cStoreList::isEmpty() const { return !top_ || top_->count <= bottomOf(top_); }

cEditLine* cStoreList::peekTop() {
    if (isEmpty()) return nullptr;
    return &top_->records[top_->count - 1];
}

bool cStoreList::topIsMarker() const { return !isEmpty() && top_->marker[top_->count - 1]; }

int cStoreList::pop(cEditLine& record, bool wantMarker) {
    record.destroy();
    if (isEmpty() || topIsMarker() != wantMarker) return 0;
    int i = --top_->count;
    record.takeFrom(top_->records[i]);
    top_->marker[i] = false;
    if (top_->count <= bottomOf(top_)) {
        cStoreBlock* dead = top_;
        top_ = dead->prev;
        if (top_) top_->next = nullptr;
        else {
            bottom_ = nullptr;
            firstLive_ = 0;
        }
        globalFree(dead);
    }
    return 1;
}

int cStoreList::popMarker() {
    cEditLine r;
    return pop(r, true);
}

// With markers in slots 2 and 5, the first call frees slots 0 to 2 and sets firstLive_ to 3.
// Without a marker the loop goes on into the next block.
void cStoreList::dropOldestGroup() {
    while (bottom_) {
        cStoreBlock* b = bottom_;
        bool sawMarker = false;
        while (firstLive_ < b->count) {
            int i = firstLive_++;
            b->records[i].destroy();
            if (b->marker[i]) {
                sawMarker = true;
                break;
            }
        }
        bool drained = firstLive_ >= b->count;
        // A drained top block is freed even when it was only partly filled, as nothing live
        // remains in it.
        if (drained && (firstLive_ == cStoreBlock::capacity || b == top_)) {
            bottom_ = b->next;
            if (bottom_) bottom_->prev = nullptr;
            else top_ = nullptr;
            globalFree(b);
            firstLive_ = 0;
        }
        if (sawMarker) return;
    }
}

void cStoreList::clear() {
    cStoreBlock* b = bottom_;
    while (b) {
        cStoreBlock* next = b->next;
        for (int i = bottomOf(b); i < b->count; ++i) b->records[i].destroy();
        globalFree(b);
        b = next;
    }
    bottom_ = top_ = nullptr;
    firstLive_ = 0;
}

int64_t cStoreList::size() const {
    int64_t n = 0;
    for (const cStoreBlock* b = bottom_; b; b = b->next) n += b->count - bottomOf(b);
    return n;
}
