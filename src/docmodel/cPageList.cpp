// Page list: grouped growth and reuse of page records.
#include "docmodel/cPageList.h"

#include <new>

#include "platform/heap.h"

// Stores page records in groups of up to 128, each group one block that grows by 16 records at a
// time. Only the last group can be partly filled, which lets at() find a record by plain division.
// count_ equals the sum of the groups' used counters, so adding and removing change both together.
void cPageList::freeBlock::operator()(cPageRecord* p) const { globalFree(p); }

int cPageList::append() {
    if (groups_.empty() || (groups_.back().used == groups_.back().capacity && groups_.back().used == groupSize)) {
        try {
            groups_.emplace_back();
        } catch (const std::bad_alloc&) {
            return 0;
        }
    }
    group& g = groups_.back();
    if (g.used == g.capacity) {
        int cap = g.capacity + growStep;
        auto* block = static_cast<cPageRecord*>(globalAlloc(sizeof(cPageRecord) * size_t(cap), true));
        if (!block) {
            // A group added just for this record is dropped again; left empty at the back, it
            // would make removeLast() count used down from zero.
            if (g.used == 0) groups_.pop_back();
            return 0;
        }
        std::unique_ptr<cPageRecord[], freeBlock> fresh(block);
        for (int i = 0; i < cap; ++i) new (&fresh[i]) cPageRecord;
        for (int i = 0; i < g.capacity; ++i) fresh[i] = g.records[i];
        g.records = std::move(fresh);
        g.capacity = uint8_t(cap);
    }
    ++g.used;
    ++count_;
    return 1;
}

void cPageList::removeLast() {
    if (count_ == 0 || groups_.empty()) return;
    group& g = groups_.back();
    if (--g.used == 0) groups_.pop_back();
    --count_;
}

cPageRecord& cPageList::at(int32_t index) {
    if (index < 0 || index >= count_) return default_;
    // Index 300 gives group 2, record 44.
    return groups_[size_t(index / groupSize)].records[index % groupSize];
}

const cPageRecord& cPageList::at(int32_t index) const {
    if (index < 0 || index >= count_) return default_;
    return groups_[size_t(index / groupSize)].records[index % groupSize];
}

void cPageList::reset() {
    while (groups_.size() > 1) groups_.pop_back();
    if (groups_.empty()) {
        count_ = 0;
        append();
    } else {
        // The first group keeps its block, and page 0 keeps the contents of its record.
        groups_.front().used = 1;
        count_ = 1;
    }
    default_.firstLine = -1;
}
