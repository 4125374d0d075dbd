// Folded blocks and the line/row mapping, with the stored fold section.
#include "editor/cFoldList.h"

#include <algorithm>

#include "platform/byteOrder.h"
#include "util/cFileStream.h"

// Keeps folded blocks as (head line, hidden count) pairs in ascending order of head and derives
// from them a second array that translates between rows and lines. Each change to the blocks ends
// in rebuild, which recomputes that mapping, the hidden total and the bounds of the search start.
// The two translations look up the mapping from where the last lookup ended, so neighbouring
// queries are quick. The counts, not the array sizes, say how many pairs are valid, as the arrays
// keep spare entries.
cFoldPair& cFoldDynaArray::at(int32_t i) {
    if (size_t(i) >= items_.size()) items_.resize(std::max(items_.size() + size_t(growth_), size_t(i) + 1));
    return items_[size_t(i)];
}

void cFoldDynaArray::insert(int32_t i, int32_t count, cFoldPair p) {
    // Makes sure that the first `count` entries exist, so an insert position up to count is valid.
    if (size_t(count) > items_.size()) items_.resize(size_t(count));
    items_.insert(items_.begin() + i, p);
}

void cFoldDynaArray::remove(int32_t i, int32_t count) {
    if (i >= 0 && i < count && size_t(i) < items_.size()) items_.erase(items_.begin() + i);
}

void cFoldList::rebuild() {
    int32_t total = 0;
    int32_t m = 0;
    for (int32_t i = 0; i < blockCount_;) {
        const cFoldPair b = blocks_.get(i);
        total += b.b;
        mapping_.at(m++) = {b.a + b.b + 1 - total, total};
        const int64_t last = int64_t(b.a) + b.b;
        // Blocks nested in this one are already hidden by it and must not be counted twice; they
        // stay in the list and count again once the outer block unfolds.
        for (++i; i < blockCount_ && blocks_.get(i).a <= last; ++i) {
        }
    }
    mappingCount_ = m;
    hiddenTotal_ = total;
    if (searchStart_ >= m) searchStart_ = m > 0 ? m - 1 : 0;
}

// The last mapping entry whose key is at most the value (entry 0 when none is), walking a few
// entries from the search start and halving the range for a longer jump.
template <class Key>
int32_t cFoldList::lastEntryAtMost(int32_t value, Key key) const {
    // Needs at least one mapping entry, which both callers check, and keys that ascend with the
    // index.
    int32_t i = std::clamp(searchStart_, 0, mappingCount_ - 1);
    for (int32_t steps = 0; steps < 4; ++steps) {
        if (i + 1 < mappingCount_ && key(i + 1) <= value)
            ++i;
        else if (i > 0 && key(i) > value)
            --i;
        else
            return i;
    }
    int32_t lo = 0, hi = mappingCount_ - 1;  // the answer lies in [lo, hi]
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo + 1) / 2;
        if (key(mid) <= value)
            lo = mid;
        else
            hi = mid - 1;
    }
    return lo;
}

int32_t cFoldList::visibleToReal(int32_t row) {
    if (mappingCount_ == 0 || row < mapping_.get(0).a) return row;
    const int32_t i = lastEntryAtMost(row, [&](int32_t k) { return mapping_.get(k).a; });
    searchStart_ = i;
    return row + mapping_.get(i).b;
}

int32_t cFoldList::realToVisible(int32_t line) {
    if (mappingCount_ == 0) return line;
    const cFoldPair first = mapping_.get(0);
    if (line < first.a) return line;
    // The real line that follows the block, the counterpart of the row key used by visibleToReal.
    auto after = [&](int32_t k) { const cFoldPair p = mapping_.get(k); return p.a + p.b; };
    const int32_t i = lastEntryAtMost(line, after);
    searchStart_ = i;
    const cFoldPair e = mapping_.get(i);
    const int32_t candidate = std::max(line, e.a + e.b - 1) - e.b;
    if (i + 1 < mappingCount_ && candidate >= mapping_.get(i + 1).a) return mapping_.get(i + 1).a - 1;
    return candidate;
}

int32_t cFoldList::contains(int32_t line) const {
    for (int32_t i = 0; i < blockCount_; ++i) {
        const cFoldPair b = blocks_.get(i);
        // The head itself counts as contained.
        if (int64_t(b.a) + b.b >= line) return line >= b.a ? 1 : 0;
    }
    return 0;
}

int32_t cFoldList::firstBlockFrom(int32_t head) const {
    int32_t i = 0;
    while (i < blockCount_ && blocks_.get(i).a < head) ++i;
    return i;
}

int32_t cFoldList::hiddenCount(int32_t head) const {
    const int32_t i = firstBlockFrom(head);
    return i < blockCount_ && blocks_.get(i).a == head ? blocks_.get(i).b : 0;
}

int32_t cFoldList::addBlock(int32_t head, int32_t hidden) {
    blocks_.insert(firstBlockFrom(head), blockCount_, {head, hidden});
    ++blockCount_;
    rebuild();
    return mappingCount_;
}

void cFoldList::removeBlock(int32_t head) {
    const int32_t i = firstBlockFrom(head);
    if (i < blockCount_ && blocks_.get(i).a == head) {
        blocks_.remove(i, blockCount_);
        --blockCount_;
    }
    rebuild();
}

int32_t cFoldList::linesInserted(int32_t line, int32_t n) {
    for (int32_t i = 0; i < blockCount_; ++i)
        if (blocks_.get(i).a >= line) blocks_.at(i).a += n;
    rebuild();
    return mappingCount_;
}

int32_t cFoldList::linesDeleted(int32_t line, int32_t n) {
    for (int32_t i = 0; i < blockCount_; ++i) {
        cFoldPair& b = blocks_.at(i);
        if (b.a > line) {
            b.a -= n;
        } else if (line > b.a && line <= b.a + b.b) {
            // Hidden lines of a folded block went (a selection cut through it): the block hides
            // only what is left, and unfolds when nothing is.
            b.b -= std::min(n, b.a + b.b - line + 1);
        }
    }
    // Runs backwards so that a removal does not shift entries still to be looked at.
    for (int32_t i = blockCount_ - 1; i >= 0; --i)
        if (blocks_.get(i).b <= 0) {
            blocks_.remove(i, blockCount_);
            --blockCount_;
        }
    rebuild();
    return mappingCount_;
}

// The old pairs stay in the arrays, out of reach of the loops that run to the counts.
void cFoldList::clear() { hiddenTotal_ = blockCount_ = mappingCount_ = searchStart_ = 0; }

int32_t cFoldList::write(cFileStream& fs) const {
    putU8(fs, 12);
    putI32(fs, hiddenTotal_);
    putI32(fs, blockCount_);
    putI32(fs, mappingCount_);
    putI32(fs, searchStart_);
    for (int32_t i = 0; i < blockCount_; ++i) { putI32(fs, blocks_.get(i).a); putI32(fs, blocks_.get(i).b); }
    for (int32_t i = 0; i < mappingCount_; ++i) { putI32(fs, mapping_.get(i).a); putI32(fs, mapping_.get(i).b); }
    return fs.status() == 0;
}

int32_t cFoldList::read(cFileStream& fs, int32_t lineCount) {
    uint8_t tag = 0;
    int32_t hidden = -1, n = -1, m = -1, start = -1;
    getU8(fs, tag);
    getI32(fs, hidden);
    getI32(fs, n);
    getI32(fs, m);
    getI32(fs, start);
    if (fs.status() != 0 || tag != 12 || hidden < 0 || n < 0 || m < 0 || start < 0) return 0;
    // A block hides at least one line after its head, so a text holds fewer blocks than lines.
    if (n > lineCount || m > n) return 0;
    std::vector<cFoldPair> blocks(static_cast<size_t>(n));
    int32_t prev = -1;
    for (cFoldPair& b : blocks) {
        getI32(fs, b.a);
        getI32(fs, b.b);
        if (fs.status() != 0) return 0;
        if (b.a <= prev || b.b < 1 || int64_t(b.a) + b.b >= lineCount) return 0;
        prev = b.a;
    }
    for (int32_t i = 0; i < m; ++i) {  // the stored mapping is skipped: it is rebuilt below
        int32_t x = 0;
        getI32(fs, x);
        getI32(fs, x);
    }
    if (fs.status() != 0) return 0;
    // The list is touched only from here on, so a refused section leaves the present folds as they
    // were.
    clear();
    for (int32_t i = 0; i < n; ++i) blocks_.at(i) = blocks[size_t(i)];
    blockCount_ = n;
    // Set before rebuild, which brings a start beyond the mapping back into range.
    searchStart_ = start;
    rebuild();
    return 1;
}
