// The deferred command queue and the typed-character queue of a document pane.
#include "doceditor/docCommandQueue.h"

#include <new>

#include "platform/heap.h"

namespace {
// Nodes and chunks are plain records on the global heap, where tests can make them fail.
template <class T>
T* newRecord() {
    // globalAlloc gives raw memory, so placement new is needed to run the member defaults. Records
    // are released with globalFree and no destructor runs, so T must not own anything.
    void* block = globalAlloc(sizeof(T));
    return block ? new (block) T : nullptr;
}
}  // namespace

cDocOpQ::~cDocOpQ() {
    while (head_) {
        cDocOp* next = head_->next;
        globalFree(head_);
        head_ = next;
    }
}

int32_t cDocOpQ::append(int32_t code, int32_t first, int32_t second) {
    cDocOp* node = newRecord<cDocOp>();
    if (!node) return 0;
    *node = {code, first, second, nullptr};
    if (tail_) tail_->next = node;
    else head_ = node;
    tail_ = node;
    return 1;
}

// Puts a command ahead of all those waiting. In an empty queue the node is also the tail, or a
// later append would lose it.
int32_t cDocOpQ::prepend(int32_t code, int32_t first, int32_t second) {
    cDocOp* node = newRecord<cDocOp>();
    if (!node) return 0;
    *node = {code, first, second, head_};
    head_ = node;
    if (!tail_) tail_ = node;
    return 1;
}

int32_t cDocOpQ::takeFirst(int32_t& code, int32_t& first, int32_t& second) {
    // The values are copied out before the node is freed; on an empty queue the arguments stay
    // untouched.
    if (!peekFirst(code, first, second)) return 0;
    cDocOp* node = head_;
    head_ = node->next;
    // Without this, the next append would link its node to the freed one.
    if (!head_) tail_ = nullptr;
    globalFree(node);
    return 1;
}

int32_t cDocOpQ::peekFirst(int32_t& code, int32_t& first, int32_t& second) const {
    if (!head_) return 0;
    code = head_->code;
    first = head_->first;
    second = head_->second;
    return 1;
}

int32_t cDocOpQ::containsCode(int32_t code) const {
    for (const cDocOp* n = head_; n; n = n->next)
        if (n->code == code) return 1;
    return 0;
}

int32_t cDocOpQ::contains(int32_t code, int32_t first) const {
    for (const cDocOp* n = head_; n; n = n->next)
        if (n->code == code && n->first == first) return 1;
    return 0;
}

// Looks at the last node only, so bits never move ahead of a command queued in between. A first
// argument of 2 merged with bits 4 becomes 6.
int32_t cDocOpQ::mergeIntoLast(int32_t code, int32_t bits) {
    if (!tail_ || tail_->code != code) return 0;
    tail_->first |= bits;
    return 1;
}

int32_t cDocOpQ::count() const {
    int32_t n = 0;
    for (const cDocOp* p = head_; p; p = p->next) ++n;
    return n;
}

std::vector<int32_t> cDocOpQ::codes() const {
    std::vector<int32_t> out;
    for (const cDocOp* p = head_; p; p = p->next) out.push_back(p->code);
    return out;
}

cCharOpQ::~cCharOpQ() {
    while (head_) {
        cCharOp* next = head_->next;
        globalFree(head_);
        head_ = next;
    }
}

// Twelve letters fill chunks of 8 and 4. The letters abc, then code 13, then d give three chunks,
// because d may not join a chunk that began with a control character.
int32_t cCharOpQ::push(uint8_t ch) {
    if (ch >= 32 && tail_ && tail_->count < 8 && tail_->chars[0] >= 32) {
        tail_->chars[tail_->count++] = ch;
        chunkStarted = 0;
        return 1;
    }
    cCharOp* chunk = newRecord<cCharOp>();
    // chunkStarted keeps its value from the previous push here, so callers must look at the result
    // first.
    if (!chunk) return 0;
    chunk->chars[0] = ch;
    chunk->count = 1;
    if (tail_) tail_->next = chunk;
    else head_ = chunk;
    tail_ = chunk;
    chunkStarted = 1;
    return 1;
}

// All eight bytes are copied, but only the first count of them are characters; the rest are the
// zeros the chunk began with.
int32_t cCharOpQ::takeChunk(uint8_t (&chars)[8], int32_t& count) {
    if (!head_) return 0;
    cCharOp* chunk = head_;
    for (int i = 0; i < 8; ++i) chars[i] = chunk->chars[i];
    count = chunk->count;
    head_ = chunk->next;
    if (!head_) tail_ = nullptr;
    globalFree(chunk);
    return 1;
}

// The list has no back links, so the tail's predecessor is found by walking from the head. The
// whole chunk goes, not just its last character.
void cCharOpQ::dropLast() {
    if (!tail_) return;
    cCharOp* before = nullptr;
    for (cCharOp* c = head_; c != tail_; c = c->next) before = c;
    globalFree(tail_);
    tail_ = before;
    if (before) before->next = nullptr;
    else head_ = nullptr;
}
