// Tab stop arrays: sorted insertion with merging, growth in fives, stored and RTF forms.
#include "docmodel/cTabArray.h"

#include <cmath>
#include <new>

#include "docmodel/rtfWords.h"
#include "util/cFileStream.h"
#include "util/cTape.h"

namespace {
constexpr uint8_t tabTag = 8;
constexpr int growStep = 5;
}  // namespace

// Allocates without throwing, so on failure the old array and its capacity stay as they were.
// count_ is left alone: a caller that shrinks must pass at least count_, as removeTab does.
bool cTabArray::reallocate(int16_t capacity) {
    if (capacity == 0) { entries_.reset(); capacity_ = 0; return true; }
    std::unique_ptr<cTabEntry[]> fresh(new (std::nothrow) cTabEntry[size_t(capacity)]);
    if (!fresh) return false;
    for (int i = 0; i < count_ && i < capacity; ++i) fresh[i] = entries_[i];
    entries_ = std::move(fresh);
    capacity_ = capacity;
    return true;
}

bool cTabArray::growBy(int n) {
    if (n < 0 || capacity_ + n >= 128) return false;
    return reallocate(int16_t(capacity_ + n));
}

// Capacity 122 is the last that may still grow, to 127; from 123 a step of five would pass
// maxCapacity.
bool cTabArray::grow() {
    if (capacity_ > maxCapacity - growStep) return false;
    return growBy(growStep);
}

void cTabArray::clear() {
    entries_.reset();
    capacity_ = 0;
    count_ = 0;
}

// Merges before it inserts. The lowest stop closer than the tolerance takes the new kind but keeps
// its own position; otherwise the new stop goes in front of the first one not below it. With stops
// at 10 and 20 and tolerance 0.1, 10.05 changes stop 0, while 15 pushes 20 to slot 2 and returns
// 1. The result is -1 when there is no room.
int cTabArray::setTab(uint8_t kind, float position, float tolerance) {
    for (int i = 0; i < count_; ++i)
        if (std::fabs(entries_[i].position - position) < tolerance) {
            entries_[i].kind = kind;
            return i;
        }
    // Room is sought after the merge search, so a full array still accepts a change of kind.
    if (count_ >= capacity_ && !grow()) return -1;
    int at = 0;
    while (at < count_ && entries_[at].position < position) ++at;
    for (int i = count_; i > at; --i) entries_[i] = entries_[i - 1];
    entries_[at] = {kind, position};
    ++count_;
    return at;
}

void cTabArray::removeTab(int index) {
    if (index < 0 || index >= count_) return;
    for (int i = index; i + 1 < count_; ++i) entries_[i] = entries_[i + 1];
    --count_;
    entries_[count_] = default_;
    if (count_ == 0) { clear(); return; }
    // Capacity 10 with 5 stops stays as it is; at 4 stops the slack is 6 and capacity falls to 5,
    // which leaves one slot free for the next insertion.
    if (capacity_ - count_ >= growStep + 1) {
        int16_t cap = capacity_;
        while (cap - count_ > growStep) cap = int16_t(cap - growStep);
        reallocate(cap);  // a failed shrink keeps the larger array
    }
}

int cTabArray::moveTab(int index, float position) {
    if (index < 0 || index >= count_) return -1;
    // Saved first, because removeTab overwrites the slot.
    uint8_t kind = entries_[index].kind;
    removeTab(index);
    // A stop moved to within 0.1 of another merges into it, so the count can fall by one. The
    // index returned is the one after sorting.
    return setTab(kind, position, readTolerance);
}

void cTabArray::assign(const cTabArray& other) {
    if (&other == this) return;
    if (other.count_ == 0) { clear(); return; }
    if (capacity_ < other.count_) growBy(other.count_ - capacity_);
    // n falls short of other.count_ when growth failed; the leftmost stops that fit are then
    // copied.
    int n = other.count_ < capacity_ ? other.count_ : capacity_;
    for (int i = 0; i < n; ++i) entries_[i] = other.entries_[i];
    for (int i = n; i < capacity_; ++i) entries_[i] = default_;
    count_ = int16_t(n);
}

int cTabArray::differs(const cTabArray& other) const {
    if (count_ != other.count_) return 1;
    for (int i = 0; i < count_; ++i)
        if (entries_[i].position != other.entries_[i].position || entries_[i].kind != other.entries_[i].kind) return 1;
    return 0;
}

template <class S>
bool cTabArray::readEntries(S& s) {
    int16_t n = -1;
    getI16(s, n);
    if (s.status() != 0) return false;
    if (n < 0 || n > maxCapacity) { s.setFailed(); return false; }
    // Stops collect in a separate array, so a failure midway leaves this one untouched. setTab
    // sorts stops stored out of order and merges close ones, so the result can hold fewer than n.
    cTabArray fresh;
    for (int i = 0; i < n; ++i) {
        uint8_t kind = 0;
        float pos = 0;
        getU8(s, kind);
        getF32(s, pos);
        if (s.status() != 0) return false;
        // A position that is no number cannot be ordered or laid out: the record is damaged.
        if (!std::isfinite(pos) || fresh.setTab(kind, pos, readTolerance) < 0) { s.setFailed(); return false; }
    }
    *this = std::move(fresh);
    return true;
}

template <class S>
bool cTabArray::writeEntries(S& s) const {
    putI16(s, count_);
    for (int i = 0; i < count_; ++i) {
        putU8(s, entries_[i].kind);
        putF32(s, entries_[i].position);
    }
    return s.status() == 0;
}

namespace {
template <class S>
bool readTag(S& s, uint8_t want) {
    uint8_t tag = 0;
    getU8(s, tag);
    if (s.status() == 0 && tag != want) s.setFailed();
    return s.status() == 0;
}
}  // namespace

bool cTabArray::read(cFileStream& s) { return readTag(s, tabTag) && readEntries(s); }
bool cTabArray::read(cTape& s) { return readTag(s, tabTag) && readEntries(s); }
bool cTabArray::write(cFileStream& s) const { putU8(s, tabTag); return writeEntries(s); }
bool cTabArray::write(cTape& s) const { putU8(s, tabTag); return writeEntries(s); }
// The untagged form, 2 bytes of count and 5 for a stop, is the one the undo records embed.
bool cTabArray::readTape(cTape& t) { return readEntries(t); }
bool cTabArray::writeTape(cTape& t) const { return writeEntries(t); }

bool cTabArray::writeRtf(cTape& out) const {
    for (int i = 0; i < count_; ++i) {
        // In RTF the alignment word applies to the tx that follows it, so it must come first; a
        // left stop has no such word.
        if (entries_[i].kind == 1) rtf::text(out, "\\tqc");
        else if (entries_[i].kind == 2) rtf::text(out, "\\tqr");
        rtf::word(out, "\\tx", rtf::twips(entries_[i].position));
    }
    return out.status() == 0;
}
