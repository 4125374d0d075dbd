// Idle rounds: entries present at a round's start run in order; removal marks, compaction
// waits until no round is active.
#include "platform/core/zIdleList.h"

#include <algorithm>

void zIdleList::add(void* object, zIdleHandler handler) {
    entries_.push_back({object, handler, false});
    ++live_;
}

void zIdleList::remove(void* object, zIdleHandler handler) {
    for (auto& e : entries_) {
        if (!e.removed && e.object == object && e.handler == handler) {
            e.removed = true;
            --live_;
            dirty_ = true;
            break;
        }
    }
    if (depth_ == 0) compact();
}

bool zIdleList::contains(void* object, zIdleHandler handler) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const entry& e) { return !e.removed && e.object == object && e.handler == handler; });
}

std::vector<zIdleList::entry> zIdleList::entries() const {
    std::vector<entry> out;
    for (const auto& e : entries_)
        if (!e.removed) out.push_back(e);
    return out;
}

void zIdleList::runRound() {
    ++rounds_;
    ++depth_;
    const int32_t asksBefore = pacingAsks_;
    int32_t called = 0;
    // Entries added during the round sit past `end`; indices stay valid because nothing is
    // erased while a round is active.
    const size_t end = entries_.size();
    for (size_t i = 0; i < end; ++i) {
        if (entries_[i].removed) continue;
        const entry e = entries_[i];
        ++called;
        e.handler(e.object);
    }
    --depth_;
    paced_ = called > 0 && pacingAsks_ - asksBefore >= called;
    pacingAsks_ = asksBefore;
    if (depth_ == 0) compact();
}

void zIdleList::compact() {
    if (!dirty_) return;
    std::erase_if(entries_, [](const entry& e) { return e.removed; });
    dirty_ = false;
}
