// The spelling undo record's ring and word stack, kept in step.
#include "doceditor/cSpellOp.h"

void cSpellOp::push(int kind) {
    newest_ = (newest_ + 1) % kRingSize;
    if (newest_ == oldest_) {
        oldest_ = (oldest_ + 1) % kRingSize;
        // The dropped entry's word leaves the bottom of the stack, or the stack drifts from the ring.
        int dropped = kinds_[oldest_];
        if ((dropped == kTemporary || dropped == kPersonal) && !words_.empty()) words_.pop_back();
    }
    kinds_[newest_] = uint8_t(kind);
}

int cSpellOp::peek() const { return newest_ == oldest_ ? -1 : kinds_[newest_]; }

int cSpellOp::pop() {
    if (newest_ == oldest_) return -1;
    int kind = kinds_[newest_];
    newest_ = (newest_ + kRingSize - 1) % kRingSize;
    return kind;
}

std::string cSpellOp::popWord() {
    if (words_.empty()) return std::string();
    std::string w = std::move(words_.front());
    words_.pop_front();
    return w;
}

bool cSpellOp::canUndo() const {
    return newest_ - oldest_ > 1 || (newest_ < oldest_ && oldest_ - newest_ < 99);
}

void cSpellOp::reset() {
    newest_ = oldest_ = 0;
    words_.clear();
}
