// The spelling undo record: a ring of step marks and word-list additions, with the added words.
#pragma once
#include <cstdint>
#include <deque>
#include <string>

class cSpellOp {
public:
    enum { kMark = 0, kTemporary = 1, kPersonal = 2, kRingSize = 100 };

    void push(int kind);
    void pushMark() { push(kMark); }
    void pushWord(const std::string& word) { words_.push_front(word); }
    int peek() const;
    int pop();
    std::string popWord();
    bool canUndo() const;
    void reset();

    int entryCount() const { return (newest_ - oldest_ + kRingSize) % kRingSize; }
    size_t wordCount() const { return words_.size(); }

private:
    uint8_t kinds_[kRingSize] = {};
    std::deque<std::string> words_;  // newest first
    int32_t newest_ = 0;
    int32_t oldest_ = 0;             // one before the oldest entry
};
