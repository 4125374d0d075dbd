// The short-number list: growing, iterating, shifting and its tape form.
#include "doceditor/cShortList.h"

#include <cstring>

#include "platform/heap.h"
#include "platform/byteOrder.h"
#include "util/cTape.h"

namespace {
// Keeps 16-bit numbers in one heap block: append and addUnique enlarge it by ten places, reserve
// to the exact need, all through resize. Values fill the indexes below count, while base is a
// separate cursor that next moves and indexOf adds to its result. readTape empties the list and
// then loads what writeTape stored, a count followed by the values.
constexpr int32_t growLimit = 32747;  // a capacity above this cannot grow by 10
constexpr int32_t countLimit = 32767;
}  // namespace

cShortList::~cShortList() { globalFree(values); }

void cShortList::clear() {
    globalFree(values);
    values = nullptr;
    capacity = count = base = 0;
}

bool cShortList::resize(int32_t newCapacity) {
    auto* block = static_cast<int16_t*>(globalAlloc(size_t(newCapacity) * sizeof(int16_t), false));
    if (!block) return false;
    // The old block is freed only after this copy, so a failed allocation above leaves the list as
    // it was.
    if (count > 0) std::memcpy(block, values, size_t(count) * sizeof(int16_t));
    globalFree(values);
    values = block;
    capacity = int16_t(newCapacity);
    return true;
}

int16_t cShortList::append(int16_t value) {
    if (count >= capacity && (capacity > growLimit || !resize(capacity + growStep))) return 0;
    values[count] = value;
    return count++;
}

bool cShortList::addUnique(int16_t value) {
    for (int16_t i = 0; i < count; ++i)
        if (values[i] == value) return true;
    if (count >= capacity && (capacity > growLimit || !resize(capacity + growStep))) return false;
    values[count++] = value;
    return true;
}

int32_t cShortList::next(int16_t& value) {
    if (base >= count) return 0;
    // The cursor moves even when the value repeats the caller's, so a repeat is consumed although
    // it gives 0.
    const int16_t v = values[base++];
    if (v == value) return 0;
    value = v;
    return 1;
}

int16_t cShortList::indexOf(int16_t value) const {
    for (int16_t i = 0; i < count; ++i)
        if (values[i] == value) return int16_t(i + base);
    return -1;
}

void cShortList::shift(int16_t low, int16_t high, int16_t delta) {
    for (int16_t i = 0; i < count; ++i)
        if (values[i] > low && values[i] <= high) values[i] = int16_t(values[i] + delta);
}

bool cShortList::reserve(int16_t n) {
    if (n < 0) return false;
    // The sum is taken in 32 bits: 32760 values and 10 more make 32770, which is refused instead
    // of wrapping.
    const int32_t needed = int32_t(count) + n;
    if (capacity >= needed) return true;
    if (needed > countLimit) return false;
    return resize(needed);
}

bool cShortList::writeTape(cTape& t) const {
    putI16(t, count);
    for (int16_t i = 0; i < count; ++i) putI16(t, values[i]);
    return t.status() == 0;
}

bool cShortList::readTape(cTape& t) {
    clear();
    int16_t n = 0;
    getI16(t, n);
    if (t.status() != 0) return false;
    // The length test comes before reserve, so a count the tape cannot back allocates nothing.
    if (n < 0 || uint32_t(n) * 2 > t.remaining() || !reserve(n)) {
        t.setFailed();
        return false;
    }
    for (int16_t i = 0; i < n; ++i) getI16(t, values[i]);
    if (t.status() != 0) return false;
    // Set last, so a tape that fails among the values leaves an empty list.
    count = n;
    return true;
}
