// Run-length attribute arrays: the run limits, merging, every changing operation against a
// plain per-position model, and the tape forms byte for byte.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "equation/cRunLen.h"

namespace {
// Exposes how the values are cut into runs, which valueAt hides. The casts to int make char values
// and one-byte run lengths compare and print as numbers.
template <class T>
std::vector<std::pair<int, int>> entriesOf(const cRunLen<T>& r) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < r.count(); ++i) out.emplace_back(int(r.at(i).value), int(r.at(i).run));
    return out;
}
using E = std::vector<std::pair<int, int>>;

// The bytes written so far, from the buffer's start to the tape's position.
std::vector<uint8_t> bytesOf(const cTape& t) { return {t.buffer(), t.buffer() + t.position()}; }

// The tape is handed the vector's own data pointer, so callers keep the vector in a named variable
// until they have finished reading.
cTape tapeOf(const std::vector<uint8_t>& bytes) {
    return cTape::cTapeOnBuffer(static_cast<const void*>(bytes.data()), uint32_t(bytes.size()));
}
}  // namespace

// A run length is stored in one byte, so 300 equal values need two entries, 255 + 45. Ten more of
// the same value at the end join the last entry, 45 + 10 = 55, and do not start a third.
TEST(RunLen, LongRunsSplitAt255AndWriteTheirForm) {
    cRunLen<short> r;
    ASSERT_TRUE(r.insertRun(0, 7, 300));
    EXPECT_EQ(entriesOf(r), (E{{7, 255}, {7, 45}}));
    ASSERT_TRUE(r.insertRun(300, 7, 10));
    EXPECT_EQ(entriesOf(r), (E{{7, 255}, {7, 55}}));
    cTape t;
    r.writeAll(t);
    // A two-byte entry count, low byte first, then for each entry the two-byte value and its
    // one-byte run: 0xFF is 255 and 0x37 is 55.
    EXPECT_EQ(bytesOf(t), (std::vector<uint8_t>{0x02, 0x00, 0x07, 0x00, 0xFF, 0x07, 0x00, 0x37}));

    cRunLen<short> s;
    ASSERT_TRUE(s.insertRun(0, 3, 200));
    ASSERT_TRUE(s.insertRun(200, 3, 100));
    // The existing entry of 200 is filled up to 255 first, and the 45 left over go into a new one.
    EXPECT_EQ(entriesOf(s), (E{{3, 255}, {3, 45}}));
}

// Once the middle entry is gone, its equal neighbours touch and have to become one run, 10 + 20 =
// 30. When the sum passes 255, as with 200 + 100, the merge still leaves two entries, the first
// one full.
TEST(RunLen, RemovingAWholeEntryMergesItsNeighbours) {
    cRunLen<char> r;
    ASSERT_TRUE(r.insertRun(0, 1, 10));
    ASSERT_TRUE(r.insertRun(10, 2, 5));
    ASSERT_TRUE(r.insertRun(15, 1, 20));
    ASSERT_TRUE(r.removeRange(10, 5));
    EXPECT_EQ(entriesOf(r), (E{{1, 30}}));

    cRunLen<char> big;
    ASSERT_TRUE(big.insertRun(0, 1, 200));
    ASSERT_TRUE(big.insertRun(200, 2, 5));
    ASSERT_TRUE(big.insertRun(205, 1, 100));
    ASSERT_TRUE(big.removeRange(200, 5));
    EXPECT_EQ(entriesOf(big), (E{{1, 255}, {1, 45}}));
}

TEST(RunLen, ReadingAtAndBeyondTheEnd) {
    cRunLen<short> r;
    ASSERT_TRUE(r.insertRun(0, 9, 4));
    int index = -1, offset = -1;
    // Position 4 is just past the four stored values: the index equals the entry count and the
    // offset is 0. Further out the offset goes on counting, so position 6 gives 2.
    r.locate(4, index, offset);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(offset, 0);
    r.locate(6, index, offset);
    EXPECT_EQ(offset, 2);
    EXPECT_EQ(r.valueAt(3), 9);
    EXPECT_EQ(r.valueAt(4), 0);
    // Inserting is allowed up to and including the end, so 6 on a length of 4 is refused because
    // it would leave a gap. Setting needs existing positions, so even 4 is refused. Neither call
    // may alter the entries.
    EXPECT_FALSE(r.insertRun(6, 1, 1));
    EXPECT_FALSE(r.setRange(4, 1, 1));
    EXPECT_EQ(entriesOf(r), (E{{9, 4}}));
}

TEST(RunLen, RangeFormsClipTrimAndApply) {
    cRunLen<short> r;
    ASSERT_TRUE(r.insertRun(0, 5, 10));
    ASSERT_TRUE(r.insertRun(10, 6, 10));
    cTape inside;
    // The range is half-open: 2 to 7 covers five positions, all within the first run, so a single
    // entry of length 5 is written.
    r.writeRange(inside, 2, 7);
    EXPECT_EQ(bytesOf(inside), (std::vector<uint8_t>{0x01, 0x00, 0x05, 0x00, 0x05}));
    EXPECT_EQ(r.rangeSize(2, 7), 5);
    // The size counts bytes: two for the entry count and three per short entry. Range 8 to 12
    // crosses the border at 10 and needs two entries, 2 + 2 x 3 = 8.
    EXPECT_EQ(r.rangeSize(8, 12), 8);

    // Trimmed: the first two and the last position of the stored range are dropped.
    auto bytes = bytesOf(inside);
    cTape in = tapeOf(bytes);
    // Of the five stored positions three are trimmed, so two are inserted at the end and the
    // length goes from 20 to 22.
    ASSERT_TRUE(r.readInsertAt(in, 20, true));
    EXPECT_EQ(r.length(), 22);
    EXPECT_EQ(r.valueAt(21), 5);

    cTape across;
    r.writeRange(across, 8, 12);
    auto b2 = bytesOf(across);
    cTape in2 = tapeOf(b2);
    // Setting overwrites in place: the stored 5, 5, 6, 6 land on positions 0 to 3, the length
    // stays 22, and position 4 keeps its old 5.
    ASSERT_TRUE(r.readSetAt(in2, 0));
    EXPECT_EQ(r.length(), 22);
    EXPECT_EQ(r.valueAt(1), 5);
    EXPECT_EQ(r.valueAt(2), 6);
    EXPECT_EQ(r.valueAt(3), 6);
    EXPECT_EQ(r.valueAt(4), 5);

    cTape one;
    // The single-value form carries the 6 from position 12; inserting it at 0 adds one position.
    r.writeValueAt(one, 12);
    auto b3 = bytesOf(one);
    cTape in3 = tapeOf(b3);
    ASSERT_TRUE(r.readInsertValueAt(in3, 0));
    EXPECT_EQ(r.valueAt(0), 6);
    EXPECT_EQ(r.length(), 23);

    // A range form with zero entries is refused on insertion, whereas readAll accepts a count of
    // zero.
    std::vector<uint8_t> none{0x00, 0x00};
    cTape in4 = tapeOf(none);
    EXPECT_FALSE(r.readInsertAt(in4, 0, false));
}

TEST(RunLen, ReadAllTakesNoMoreEntriesThanTheBytesHold) {
    cRunLen<short> r;
    ASSERT_TRUE(r.insertRun(0, 4, 3));
    // The count has to be checked against the bytes that follow before anything is replaced. Five
    // short entries would need 15 bytes, and the first sample has only three.
    const std::vector<std::vector<uint8_t>> bad = {
        {0x05, 0x00, 0x01, 0x00, 0x02},  // five entries promised, one present
        {0xFF, 0x7F},                    // 32767 entries
        {0xFF, 0xFF},                    // negative count
        {0x01},                          // the count itself cut short
    };
    for (const auto& bytes : bad) {
        cTape t = tapeOf(bytes);
        EXPECT_FALSE(r.readAll(t));
        EXPECT_FALSE(t.good());
        // A failed read spoils the tape but leaves the list as it was, so r can be reused for each
        // bad sample.
        EXPECT_EQ(entriesOf(r), (E{{4, 3}}));
    }
    // Values are signed: FE FF, low byte first, is -2.
    std::vector<uint8_t> good{0x02, 0x00, 0x01, 0x00, 0x02, 0xFE, 0xFF, 0x03};
    cTape t = tapeOf(good);
    ASSERT_TRUE(r.readAll(t));
    EXPECT_EQ(entriesOf(r), (E{{1, 2}, {-2, 3}}));
    EXPECT_GE(r.capacity(), r.count());

    // No entries into a list that never had a block.
    cRunLen<short> empty;
    const std::vector<uint8_t> zero{0x00, 0x00};
    cTape none = tapeOf(zero);
    EXPECT_TRUE(empty.readAll(none));
    EXPECT_EQ(empty.count(), 0);
}

// Every changing operation against a plain array of values: the same values, no run above
// 255 or of 0, and the whole array covered.
TEST(RunLen, OperationsAgreeWithAPlainArray) {
    // The generator is seeded with the loop number, so a failure repeats with the seed and step in
    // its message.
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 rng(seed);
        cRunLen<char> r;
        std::vector<char> plain;
        // Gives 0 to n - 1, and 0 when n is not positive, which avoids a division by zero.
        auto pick = [&](int n) { return n <= 0 ? 0 : int(rng() % unsigned(n)); };
        for (int step = 0; step < 400; ++step) {
            const int len = int(plain.size());
            // Just three values per seed make equal neighbours frequent, and with them the merging
            // of runs. Even seeds use 0x40 to 0x42 in place of 0 to 2.
            const char v = char(pick(3) + (seed & 1 ? 0 : 0x40));
            switch (pick(7)) {
            case 0: {
                // The count runs from 0 to 299, so it covers empty inserts as well as runs that
                // must be split at 255; the position may be the end itself.
                const int pos = pick(len + 1), n = pick(300);
                ASSERT_TRUE(r.insertRun(pos, v, n));
                plain.insert(plain.begin() + pos, size_t(n), v);
                break;
            }
            case 1: {
                if (!len) break;
                // At least one position and at most the rest of the array, so the range cannot run
                // past the end, where setRange refuses.
                const int pos = pick(len), n = 1 + pick(len - pos);
                ASSERT_TRUE(r.setRange(pos, v, n));
                std::fill(plain.begin() + pos, plain.begin() + pos + n, v);
                break;
            }
            case 2: {
                if (!len) break;
                const int pos = pick(len), n = 1 + pick(len - pos);
                ASSERT_TRUE(r.removeRange(pos, n));
                plain.erase(plain.begin() + pos, plain.begin() + pos + n);
                break;
            }
            case 3: {
                if (!len) break;
                const int pos = pick(len), n = 1 + pick(len - pos);
                // The new value is set | (old & keep): an old 0x41 with keep 0xF0 and set 2
                // becomes 0x42. Values that differed can become equal this way, so runs may have
                // to merge.
                const char keep = char(pick(256)), set = char(pick(4));
                ASSERT_TRUE(r.applyBits(pos, keep, set, n));
                for (int i = pos; i < pos + n; ++i) plain[size_t(i)] = char(set | (plain[size_t(i)] & keep));
                break;
            }
            case 4: {
                if (len < 2) break;
                // The position stops at the last but one, since takeNext copies the value that
                // follows it.
                const int pos = pick(len - 1);
                ASSERT_TRUE(r.takeNext(pos));
                plain[size_t(pos)] = plain[size_t(pos + 1)];
                break;
            }
            case 5: {
                if (!len) break;
                const int pos = pick(len + 1), n = pick(40);
                // At the end there is no value to repeat, so the last one is taken.
                const char rep = plain[size_t(pos < len ? pos : len - 1)];
                ASSERT_TRUE(r.repeatAt(pos, n));
                // The repeated value joins the run it repeats, so its place inside that run
                // does not matter for the values.
                plain.insert(plain.begin() + (pos < len ? pos : len), size_t(n), rep);
                break;
            }
            default: {
                if (!len) break;
                const int from = pick(len), to = from + 1 + pick(len - from);
                char value = 0;
                bool same = true;
                for (int i = from; i < to; ++i) same = same && plain[size_t(i)] == plain[size_t(from)];
                EXPECT_EQ(r.isUniform(from, to, value), same);
                // The value returned is the first of the range even when the range is not uniform.
                EXPECT_EQ(value, plain[size_t(from)]);
            }
            }
            // The length is compared first, because reads past the end give 0 and could hide a
            // short array.
            ASSERT_EQ(r.length(), int(plain.size())) << "seed " << seed << " step " << step;
            for (int i = 0; i < r.count(); ++i) ASSERT_GT(int(r.at(i).run), 0) << "seed " << seed;
            for (size_t i = 0; i < plain.size(); ++i)
                ASSERT_EQ(r.valueAt(int(i)), plain[i]) << "seed " << seed << " step " << step << " at " << i;
        }
    }
}
