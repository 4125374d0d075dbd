// Run-length array of per-position attributes (one value per text position, kept as runs of
// at most 255 equal values) and its tape forms.
#pragma once
#include <cstdint>
#include <cstring>
#include <new>

#include "util/cTape.h"

// Keeps one small value per text position as a list of entries, so that long stretches of equal
// attributes take little room. locate turns a position into an entry and an offset, and the
// reading and editing methods build on it. Edits come down to cut, which takes positions out, and
// insertRun, which puts them in; a stretch too long for one run continues in further entries of
// the same value. The tape forms write a count and then value and run pairs, for the whole list or
// a range; ranges are read back through the same edits.
template <class T>
class cRunLen {
public:
    static_assert(sizeof(T) == 1 || sizeof(T) == 2, "values are stored as one byte or an int16");
    struct entry {
        T value;
        uint8_t run;
    };
    static constexpr int maxRun = 255;
    static constexpr int growStep = 4;
    // grow refuses from this capacity on: 32763 may still become 32767, the largest value an int16
    // holds.
    static constexpr int growLimit = 32764;
    static constexpr int valueBytes = int(sizeof(T));

    cRunLen() = default;
    ~cRunLen() { delete[] entries_; }
    // The destructor frees entries_, so a copied pointer would be freed twice.
    cRunLen(const cRunLen&) = delete;
    cRunLen& operator=(const cRunLen&) = delete;

    int count() const { return count_; }
    int capacity() const { return capacity_; }
    // Unchecked: i must lie between 0 and count() - 1.
    const entry& at(int i) const { return entries_[i]; }
    // Sum of all runs: the number of positions described.
    int length() const {
        int n = 0;
        for (int i = 0; i < count_; ++i) n += entries_[i].run;
        return n;
    }

    // Walks the runs from the start. With A×3, B×2, position 3 gives entry 1, offset 0; position
    // 5, the end, gives index 2, offset 0; position 7 gives index 2, offset 2. That offset lets
    // insertRun tell an append from a position beyond the end.
    void locate(int pos, int& index, int& offset) const {
        int start = 0;
        for (int i = 0; i < count_; ++i) {
            if (start + entries_[i].run > pos) { index = i; offset = pos - start; return; }
            start += entries_[i].run;
        }
        index = count_;
        offset = pos - start;
    }
    T valueAt(int pos) const {
        int i, off;
        locate(pos, i, off);
        return i < count_ ? entries_[i].value : T(0);
    }
    bool isUniform(int from, int to, T& value) const { return isUniformMasked(from, to, T(~T(0)), value); }
    // Tests from up to but not including to. value gets the masked value at from even if the
    // answer is false or the range is empty. Positions past the end are left out of the
    // comparison.
    bool isUniformMasked(int from, int to, T mask, T& value) const {
        value = T(valueAt(from) & mask);
        if (to <= from) return true;
        int i, j, off;
        locate(from, i, off);
        locate(to - 1, j, off);
        if (j >= count_) j = count_ - 1;
        for (int k = i; k <= j; ++k)
            if (T(entries_[k].value & mask) != value) return false;
        return true;
    }

    // Puts n positions in front of pos. Inside a run of another value the run is split: B×2 at 3
    // in A×5 gives A×3, B×2, A×2. At a border an equal neighbour is lengthened instead. pos may
    // equal length(), which appends.
    bool insertRun(int pos, T value, int n) {
        if (n <= 0) return true;
        int i, off;
        locate(pos, i, off);
        // A long stretch of one value spans several entries, so the growth goes to the last of
        // them and full runs stay full.
        if (i < count_ && entries_[i].value == value) {
            while (i + 1 < count_ && entries_[i + 1].value == value) ++i;
            return addToRun(i, n);
        }
        if (i < count_ && off > 0) return splitEntry(i, off, value) && addToRun(i + 1, n);
        if (off > 0) return false;  // beyond the end
        if (i > 0 && entries_[i - 1].value == value) return addToRun(i - 1, n);
        return insertEntry(i, value) && addToRun(i, n);
    }
    // Adds n positions with the value found at pos, or with the last entry's value when pos lies
    // past the end. An empty list has nothing to repeat and stays empty, which counts as success.
    bool repeatAt(int pos, int n) {
        if (n <= 0 || count_ == 0) return true;
        int i, off;
        locate(pos, i, off);
        if (i >= count_) i = count_ - 1;
        const T value = entries_[i].value;
        while (i + 1 < count_ && entries_[i + 1].value == value) ++i;
        return addToRun(i, n);
    }
    // Overwrites by cutting positions and inserting as many as were really removed, so a range
    // running past the end is clipped and a successful call keeps the length. The start itself
    // must exist.
    bool setRange(int pos, T value, int n) {
        if (n <= 0) return true;
        int i, off;
        locate(pos, i, off);
        if (i >= count_) return false;
        if (entries_[i].value == value) {
            // The start has the value already, so rest counts what lies beyond this run and the
            // equal entries after it. Setting A at 1 for 3 positions in A×3, B×2 gives rest 1 + 3
            // - 3 = 1: one B is cut and the A run grows to 4.
            int rest = off + n - entries_[i].run;
            int j = i + 1;
            while (rest > 0 && j < count_ && entries_[j].value == value) {
                rest -= entries_[j].run;
                ++j;
            }
            if (rest <= 0) return true;
            const int removed = cut(j, 0, rest);
            return insertRun(pos, value, removed);
        }
        const int removed = cut(i, off, n);
        return insertRun(pos, value, removed);
    }
    // Keeps the bits of keepMask, then adds setBits: an old value of 5 with keepMask ~4 and
    // setBits 2 becomes 1, then 3.
    bool applyBits(int pos, T keepMask, T setBits, int n) {
        const int end = pos + n;
        for (int p = pos; p < end;) {
            int i, off;
            // Located afresh on each pass, because setRange may split, join or remove entries and
            // so shift the indexes.
            locate(p, i, off);
            if (i >= count_) return off == 0 && p == end;
            const T old = entries_[i].value;
            const T now = T(setBits | (old & keepMask));
            // The piece ends with the run or the range, whichever comes first, so one old value
            // holds for all of it.
            const int len = entries_[i].run - off < end - p ? entries_[i].run - off : end - p;
            if (now != old && !setRange(p, now, len)) return false;
            p += len;
        }
        return true;
    }
    // pos may be the end, where nothing is left to remove; a start beyond it fails. A range that
    // runs over the end is clipped by cut.
    bool removeRange(int pos, int n) {
        if (n <= 0) return true;
        int i, off;
        locate(pos, i, off);
        if (i >= count_) return off == 0;
        cut(i, off, n);
        return true;
    }
    // Gives position pos the value of pos + 1 and keeps the length: A×3, B×2 at 2 becomes A×2,
    // B×3. Both positions must exist.
    bool takeNext(int pos) {
        int i, offI, j, offJ;
        locate(pos, i, offI);
        locate(pos + 1, j, offJ);
        if (i >= count_ || j >= count_) return false;
        const T value = entries_[j].value;
        if (entries_[i].value == value) return true;
        while (j + 1 < count_ && entries_[j + 1].value == value) ++j;
        // The growing side comes first because it may need memory; if that fails, the list is
        // still unchanged. A new entry goes in behind i, so i stays valid.
        if (entries_[j].run == maxRun) {
            if (!insertEntry(j + 1, value)) return false;
            entries_[j + 1].run = 1;
        } else {
            ++entries_[j].run;
        }
        if (--entries_[i].run == 0) {
            // With the entry gone, its neighbours may hold the same value: B×4, A×1, B×2 at 4 ends
            // as B×7.
            removeEntry(i);
            mergeWithPrevious(i);
        }
        return true;
    }

    // Tape forms.
    void writeAll(cTape& tape) const {
        putI16(tape, int16_t(count_));
        for (int i = 0; i < count_; ++i) writeEntry(tape, entries_[i].value, entries_[i].run);
    }
    // The count is trusted only as far as the bytes left on the tape can hold it; a count
    // that cannot be met fails the tape and keeps the old content.
    bool readAll(cTape& tape) {
        int16_t n = 0;
        getI16(tape, n);
        if (!tape.good()) return false;
        // An entry takes valueBytes + 1 bytes, so ten int16 entries need 30 bytes left on the
        // tape.
        if (n < 0 || uint64_t(n) * (valueBytes + 1) > tape.remaining()) { tape.setFailed(); return false; }
        if (capacity_ < n) {
            const int old = capacity_;
            // grow counts from capacity_, so setting it to n first yields a block of n + 4. After
            // a failure the old figure must return, since entries_ still has its old size.
            capacity_ = n;
            if (!grow()) { capacity_ = old; tape.setFailed(); return false; }
        }
        // An empty list may have no block at all.
        if (entries_) std::memset(static_cast<void*>(entries_), 0, sizeof(entry) * size_t(capacity_));
        for (int i = 0; i < n; ++i) readEntry(tape, entries_[i].value, entries_[i].run);
        count_ = n;
        return tape.good();
    }
    // Finds the entries that hold positions from up to but not including to, with the offsets of
    // the first and last position inside them. A range running past the end is clipped to the last
    // position; one that is empty or starts there answers 0.
    int entriesTouched(int from, int to, int& first, int& firstOff, int& last, int& lastOff) const {
        if (to <= from) return 0;
        locate(from, first, firstOff);
        locate(to - 1, last, lastOff);
        if (first >= count_) return 0;
        if (last >= count_) { last = count_ - 1; lastOff = entries_[last].run - 1; }
        return last - first + 1;
    }
    // Runs that the range cuts through are shortened on the tape: positions 1 to 4 of A×3, B×4 are
    // written as A×2, B×2.
    void writeRange(cTape& tape, int from, int to) const {
        int first, firstOff, last, lastOff;
        const int n = entriesTouched(from, to, first, firstOff, last, lastOff);
        putI16(tape, int16_t(n));
        for (int i = first; i < first + n; ++i) {
            const int begin = i == first ? firstOff : 0;
            const int end = i == last ? lastOff + 1 : entries_[i].run;
            writeEntry(tape, entries_[i].value, uint8_t(end - begin));
        }
    }
    // The bytes writeRange puts out for the same range: two for the count, then value and run. Two
    // int16 entries touched give 2 + 3 × 2 = 8.
    int rangeSize(int from, int to) const {
        int first, firstOff, last, lastOff;
        return 2 + (valueBytes + 1) * entriesTouched(from, to, first, firstOff, last, lastOff);
    }
    bool readSetAt(cTape& tape, int pos) { return readRangeForm(tape, pos, false, false); }
    bool readInsertAt(cTape& tape, int pos, bool trim) { return readRangeForm(tape, pos, true, trim); }
    void writeValueAt(cTape& tape, int pos) const { writeValue(tape, valueAt(pos)); }
    bool readSetValueAt(cTape& tape, int pos) {
        T v{};
        readValue(tape, v);
        // The tape is tested first, so a failed read does not overwrite the position with the zero
        // in v.
        return tape.good() && setRange(pos, v, 1);
    }
    bool readInsertValueAt(cTape& tape, int pos) {
        T v{};
        readValue(tape, v);
        return tape.good() && insertRun(pos, v, 1);
    }

private:
    static void writeValue(cTape& tape, T v) {
        if constexpr (sizeof(T) == 2) putI16(tape, int16_t(v));
        else putU8(tape, uint8_t(v));
    }
    static void readValue(cTape& tape, T& v) {
        if constexpr (sizeof(T) == 2) {
            int16_t x = 0;
            getI16(tape, x);
            if (tape.good()) v = T(x);
        } else {
            uint8_t x = 0;
            getU8(tape, x);
            if (tape.good()) v = T(x);
        }
    }
    static void writeEntry(cTape& tape, T v, uint8_t run) {
        writeValue(tape, v);
        putU8(tape, run);
    }
    static void readEntry(cTape& tape, T& v, uint8_t& run) {
        readValue(tape, v);
        getU8(tape, run);
    }

    // Places the runs read from the tape one behind the other from pos on. A count of 0 answers
    // false, and runs placed before a failure stay.
    bool readRangeForm(cTape& tape, int pos, bool insert, bool trim) {
        int16_t n = 0;
        getI16(tape, n);
        if (!tape.good() || n <= 0) return false;
        int skipped = 0;
        for (int k = 0; k < n; ++k) {
            T v{};
            uint8_t r = 0;
            readEntry(tape, v, r);
            if (!tape.good()) return false;
            int run = r;
            if (trim) {
                // trim leaves out the first two positions, across entries if need be, and the very
                // last one: A×1, B×3, C×2 is placed as B×2, C×1.
                while (skipped < 2 && run > 0) { ++skipped; --run; }
                if (k == n - 1) {
                    if (run == 0) break;
                    --run;
                }
                if (run == 0) continue;
            }
            if (!(insert ? insertRun(pos, v, run) : setRange(pos, v, run))) return false;
            pos += run;
        }
        return true;
    }

    bool grow() {
        if (capacity_ >= growLimit) return false;
        const int now = capacity_ + growStep;
        entry* fresh = new (std::nothrow) entry[size_t(now)];
        if (!fresh) return false;
        std::memset(static_cast<void*>(fresh), 0, sizeof(entry) * size_t(now));
        // Copies count_ entries and not capacity_ of them, because readAll raises capacity_
        // beforehand and the old block may be smaller than it says.
        if (entries_) std::memcpy(static_cast<void*>(fresh), entries_, sizeof(entry) * size_t(count_));
        delete[] entries_;
        entries_ = fresh;
        capacity_ = now;
        return true;
    }
    // The new entry has run 0 and describes no position yet; the caller must give it a run.
    bool insertEntry(int index, T value) {
        if (count_ == capacity_ && !grow()) return false;
        std::memmove(static_cast<void*>(entries_ + index + 1), entries_ + index, sizeof(entry) * size_t(count_ - index));
        entries_[index] = {value, 0};
        ++count_;
        return true;
    }
    void removeEntry(int index) {
        if (count_ == 0) return;
        std::memmove(static_cast<void*>(entries_ + index), entries_ + index + 1, sizeof(entry) * size_t(count_ - index - 1));
        --count_;
        entries_[count_] = {T(0), 0};
    }
    // Joins an entry to the one before it when the values agree: 100 and 80 become one run of 180,
    // while 200 and 100 become 255 and 45.
    void mergeWithPrevious(int index) {
        if (index <= 0 || index >= count_ || entries_[index - 1].value != entries_[index].value) return;
        const int sum = entries_[index - 1].run + entries_[index].run;
        if (sum <= maxRun) {
            entries_[index - 1].run = uint8_t(sum);
            removeEntry(index);
        } else {
            entries_[index - 1].run = maxRun;
            entries_[index].run = uint8_t(sum - maxRun);
        }
    }
    bool splitEntry(int index, int offset, T value) {
        const int run = entries_[index].run;
        if (offset <= 0 || offset > run) return false;
        if (offset == run) return insertEntry(index + 1, value);
        // A split adds two entries, so two free places are needed where insertEntry needs one.
        if (count_ >= capacity_ - 1 && !grow()) return false;
        std::memmove(static_cast<void*>(entries_ + index + 3), entries_ + index + 1, sizeof(entry) * size_t(count_ - index - 1));
        const T old = entries_[index].value;
        entries_[index].run = uint8_t(offset);
        entries_[index + 1] = {value, 0};
        entries_[index + 2] = {old, uint8_t(run - offset)};
        count_ += 2;
        return true;
    }
    // Lengthens a run and spills the rest into new entries behind it: 200 plus 400 becomes 255,
    // 255 and 90. If an entry cannot be added, the part already placed stays.
    bool addToRun(int index, int n) {
        const int run = entries_[index].run;
        if (run + n <= maxRun) { entries_[index].run = uint8_t(run + n); return true; }
        entries_[index].run = maxRun;
        int rest = n - (maxRun - run);
        const T value = entries_[index].value;
        for (int at = index + 1; rest > 0; ++at) {
            if (!insertEntry(at, value)) return false;
            const int part = rest > maxRun ? maxRun : rest;
            entries_[at].run = uint8_t(part);
            rest -= part;
        }
        return true;
    }
    // Removes up to n positions from (index, offset) on; answers how many went.
    int cut(int index, int offset, int n) {
        if (index >= count_ || n <= 0) return 0;
        int removed = 0;
        const int run = entries_[index].run;
        const int take = n < run - offset ? n : run - offset;
        if (take == run) {
            removeEntry(index);
        } else {
            entries_[index].run = uint8_t(run - take);
            // When a part before the cut is kept, removal goes on at the next entry; when the
            // whole entry went, its successor has already moved down to index.
            if (offset > 0) ++index;
        }
        removed += take;
        while (removed < n && index < count_) {
            if (entries_[index].run <= n - removed) {
                removed += entries_[index].run;
                removeEntry(index);
            } else {
                entries_[index].run = uint8_t(entries_[index].run - (n - removed));
                removed = n;
            }
        }
        // The cut may have brought two entries of the same value together.
        mergeWithPrevious(index);
        return removed;
    }

    int16_t count_ = 0;
    int16_t capacity_ = 0;
    // Owned by the list; null until the first grow.
    entry* entries_ = nullptr;
};
