// Breakpoint lines and their resolved code lines.
#include "editor/cBreakList.h"

#include <algorithm>

// Keeps breakpoint lines ascending and without duplicates, which the binary searches rely on.
// Toggling and text edits change only this list; setResolved builds the separate sorted table that
// find searches. Its indices therefore describe the list as it was at that call, and it must be
// called again after edits.
bool cBreakList::toggle(int32_t line) {
    const auto at = std::lower_bound(lines_.begin(), lines_.end(), line);
    if (at != lines_.end() && *at == line) {
        lines_.erase(at);
        return true;
    }
    // Kept as an index because reserve may move the elements and invalidate the iterator.
    const auto index = at - lines_.begin();
    if (count() >= capacity_) {
        if (capacity_ + growth > maxCount) return false;
        capacity_ += growth;
        lines_.reserve(size_t(capacity_));
    }
    lines_.insert(lines_.begin() + index, line);
    return true;
}

void cBreakList::clear() {
    lines_ = {};
    capacity_ = 0;
    resolved_ = {};
    stops_ = {};
}

int32_t cBreakList::lowerBound(int32_t line) const {
    return int32_t(std::lower_bound(lines_.begin(), lines_.end(), line) - lines_.begin());
}

bool cBreakList::contains(int32_t line) const {
    const int32_t i = lowerBound(line);
    return i < count() && lines_[size_t(i)] == line;
}

void cBreakList::lineInserted(int32_t line) {
    for (int32_t& l : lines_)
        if (l >= line) ++l;
}

void cBreakList::lineDeleted(int32_t line) {
    const auto at = std::lower_bound(lines_.begin(), lines_.end(), line);
    if (at != lines_.end() && *at == line) lines_.erase(at);
    for (int32_t& l : lines_)
        if (l > line) --l;
}

void cBreakList::setResolved(std::vector<int32_t> resolved) {
    resolved_ = {};
    stops_ = {};
    for (size_t i = 0; i < resolved.size(); ++i)
        if (resolved[i] >= 0) stops_.emplace_back(resolved[i], int32_t(i));
    if (stops_.empty()) return;
    // Stable, so breakpoints sharing a line stay in index order and find gives the lowest: {7, -1,
    // 7, 4} becomes (4,3), (7,0), (7,2), and find(7) is 0.
    std::stable_sort(stops_.begin(), stops_.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    resolved_ = std::move(resolved);
}

int32_t cBreakList::find(int32_t line) const {
    const auto at = std::lower_bound(stops_.begin(), stops_.end(), line,
                                     [](const auto& s, int32_t l) { return s.first < l; });
    if (at == stops_.end() || at->first != line) return count();
    return at->second;
}
