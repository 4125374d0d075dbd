// The message-to-source table: growth by ten, insertion, removal of a module's entries and the
// line updates from the program editors.
#include "program/cErrorList.h"

#include <algorithm>
#include <new>

// Keeps the entries in one heap array owned by the list, with spare room so that most inserts need
// no new block. The three line methods follow the editors' changes one at a time, each working on
// the numbers the previous one left. A deleted line is kept as a negative number from which the
// restore gets it back.
cErrorList::~cErrorList() { delete[] entries_; }

bool cErrorList::reserve(int32_t n) {
    const int64_t wanted = int64_t(count_) + n;
    if (capacity_ >= wanted) return true;
    if (wanted > maxEntries) return false;
    auto* grown = new (std::nothrow) cErrorEntry[size_t(wanted)];
    // The old array is still untouched here, so a failure leaves the list as it was.
    if (!grown) return false;
    std::copy(entries_, entries_ + count_, grown);
    delete[] entries_;
    entries_ = grown;
    capacity_ = int32_t(wanted);
    return true;
}

bool cErrorList::insert(int32_t index, int32_t sourceLine, int32_t column, int32_t helpId, cModule* module) {
    if (index < 0) return false;
    const int32_t newCount = index > count_ ? index + 1 : count_ + 1;
    // reserve counts from the entries in use, so the unused room is added. The new capacity is
    // newCount + 9: a full list of 10 grows to 20.
    if (capacity_ < newCount && !reserve(newCount - capacity_ + 9 + (capacity_ - count_))) return false;
    if (index < count_) std::copy_backward(entries_ + index, entries_ + count_, entries_ + count_ + 1);
    entries_[index] = cErrorEntry{sourceLine, column, int16_t(helpId), module};
    count_ = newCount;
    return true;
}

void cErrorList::removeModule(cModule* module) {
    cErrorEntry* end = std::remove_if(entries_, entries_ + count_, [&](const cErrorEntry& e) { return e.module == module; });
    count_ = int32_t(end - entries_);
}

void cErrorList::clear() {
    delete[] entries_;
    entries_ = nullptr;
    count_ = capacity_ = 0;
}

void cErrorList::shiftForInsertedLine(int32_t line, cModule* module) {
    for (int32_t i = 0; i < count_; ++i)
        if (entries_[i].module == module && entries_[i].sourceLine >= line) ++entries_[i].sourceLine;
}

void cErrorList::markDeletedLine(int32_t line, cModule* module) {
    for (int32_t i = 0; i < count_; ++i) {
        cErrorEntry& e = entries_[i];
        // Negative lines must not shift, or a restore would no longer recognise them.
        if (e.module != module || e.sourceLine < 0) continue;
        if (e.sourceLine > line)
            --e.sourceLine;
        else if (e.sourceLine == line)
            e.sourceLine = -line - 1;
    }
}

void cErrorList::shiftForRestoredLine(int32_t line, cModule* module) {
    for (int32_t i = 0; i < count_; ++i) {
        cErrorEntry& e = entries_[i];
        if (e.module != module) continue;
        if (e.sourceLine >= line)
            ++e.sourceLine;
        else if (e.sourceLine == -line - 1)
            e.sourceLine = line;
    }
}
