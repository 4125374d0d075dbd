// The equation tape: the new equation's bytes pinned, read and written back unchanged, and
// tapes the structural check must refuse without a crash.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "equation/eqInvariant.h"
#include "equation/eqModel.h"
#include "eqWriterFixture.h"

namespace {
// Returns a copy of the bytes, because the local tape ends with the call. The length is the write
// position. A failed write is only recorded by the expectation, so the caller still gets bytes
// back.
std::vector<uint8_t> written(cEqModel& m) {
    cTape t;
    writeEquationTape(t, m);
    EXPECT_TRUE(t.good());
    return {t.buffer(), t.buffer() + t.position()};
}

// Reads the bytes into a fresh model; answers whether the model is valid.
bool readsValid(const std::vector<uint8_t>& bytes, cEqModel& m) {
    cTape t = cTape::cTapeOnBuffer(static_cast<const void*>(bytes.data()), uint32_t(bytes.size()));
    const bool read = readEquationTape(t, m);
    // The structural check runs only when the read succeeded. It can also change the model: it
    // clamps contour counts in place, so m may differ from the bytes afterwards.
    return read && eqModelIsValid(m);
}

// (character, kind) positions after the root opener and the rows template character.
using positions = std::vector<std::pair<uint8_t, uint8_t>>;
// Appends to m, which must be empty for the position numbers used below to hold: the body's first
// entry lands at position 2. The body must bring its own row openers and every closer, the root's
// included.
cEqModel& build(cEqModel& m, const positions& body) {
    m.appendPosition(30, 30);
    m.appendPosition(1, 33);
    for (auto [c, k] : body) m.appendPosition(c, k);
    return m;
}
// An opener and a closer carry the same number as character and as kind, hence the pairs {O, O}
// and {C, C}.
constexpr uint8_t O = 30, C = 31;
// Each run here is a two-byte count, then a value and a one-byte length per entry, the lengths
// adding up to the five positions. The offsets patched further down count from the start of this
// table: nudge x begins at 4 + 5 + 5 = 14, its length is at 18, the base size at 58 and the zoom
// at 62.
const std::vector<uint8_t> emptyEquation = {
    0x05, 0x00, 0x00, 0x00,                          // five positions
    0x1E, 0x01, 0x1E, 0x1F, 0x1F,                    // characters
    0x1E, 0x21, 0x1E, 0x1F, 0x1F,                    // kinds
    0x01, 0x00, 0x00, 0x00, 0x05,                    // nudge x
    0x01, 0x00, 0x00, 0x00, 0x05,                    // nudge y
    0x01, 0x00, 0x64, 0x00, 0x05,                    // size 100 %
    0x01, 0x00, 0xFF, 0xFF, 0x05,                    // font -1
    0x01, 0x00, 0x01, 0x05,                          // automatic style
    0x01, 0x00, 0x00, 0x05,                          // text mode
    0x01, 0x00, 0x00, 0x05, 0x01, 0x00, 0x00, 0x05,  // hats
    0x01, 0x00, 0x00, 0x05, 0x01, 0x00, 0x00, 0x05,
    0x0C, 0x00, 0x14, 0x00, 0x02, 0x03, 0x05,        // base 12, spacing 20, zoom 2, flags, upright
    0x00, 0x00, 0x02, 0x00,                          // standard font 0, Greek font 2
};
}  // namespace

TEST(EqTape, TheNewEquationIsPinnedAndReadsBackIdentically) {
    ASSERT_EQ(emptyEquation.size(), 69u);
    cEqModel fresh;
    ASSERT_TRUE(cEqModel::makeEmpty(fresh));
    ASSERT_TRUE(eqModelIsValid(fresh));
    EXPECT_EQ(written(fresh), emptyEquation);

    cEqModel m;
    ASSERT_TRUE(readsValid(emptyEquation, m));
    // The ink tops are not among the bytes, so reading has to size this run to the five positions
    // itself.
    EXPECT_EQ(m.inkTopRun.length(), 5);
    EXPECT_EQ(written(m), emptyEquation);

    // A writer made from no tape is the new equation with the caret in its row; one made from
    // the pinned bytes writes them back.
    eqBench b;
    cEqWriter made(nullptr, 0, b.services, b.doc);
    ASSERT_TRUE(made.isValid());
    // Position 2 opens the row, so in an empty row the caret stands on the row's closer at 3.
    EXPECT_EQ(made.caret, 3);
    EXPECT_EQ(made.groups.current, made.groups.root->firstChild);
    EXPECT_EQ(written(made), emptyEquation);
    cEqWriter read(emptyEquation.data(), uint32_t(emptyEquation.size()), b.services, b.doc);
    ASSERT_TRUE(read.isValid());
    EXPECT_EQ(written(read), emptyEquation);
}

TEST(EqTape, ARicherEquationRoundTrips) {
    // Two rows; the first holds x, a fraction of two boxes and a 2 x 1 array.
    cEqModel m;
    // The x is position 3, the fraction spans 4 to 12 and the array 13 to 21; the second row is 23
    // to 25 and the root closes at 26. The array's character is followed by two data bytes of kind
    // 28, rows before columns, and then one box per cell.
    build(m, {{O, O}, {'x', 122}, {O, O}, {1, 36}, {O, O}, {'a', 122}, {C, C}, {O, O}, {'2', 121}, {C, C}, {C, C},
              {O, O}, {2, 61}, {2, 28}, {1, 28}, {O, O}, {C, C}, {O, O}, {C, C}, {C, C}, {C, C}, {O, O}, {'=', 120},
              {C, C}, {C, C}});
    ASSERT_TRUE(eqModelIsValid(m));
    // Arguments are start, value and count: positions 3 to 6 get 58, which splits the single run
    // into three (0 to 2, 3 to 6, 7 to 26), so a tape with several entries in a run is covered
    // too.
    m.sizeRun.setRange(3, 58, 4);
    m.hatRuns[2].setRange(3, 6, 1);
    m.autoSpacing = 0;
    m.zoom = 4;
    ASSERT_TRUE(eqInvariantHolds(m));
    const auto bytes = written(m);
    // The flags byte is sixth from the end, as 63 is in the 69 pinned bytes. It was 3 there;
    // clearing automatic spacing removes bit 0 and leaves 2.
    EXPECT_EQ(bytes[size_t(bytes.size() - 6)], 0x02) << "option flags follow the writer's flags";
    cEqModel back;
    ASSERT_TRUE(readsValid(bytes, back));
    EXPECT_EQ(back.autoSpacing, 0);
    EXPECT_EQ(written(back), bytes);
}

TEST(EqTape, InvalidTapesGiveAnInvalidModel) {
    // Overwrites bytes in a copy without changing its size; at plus the patch length must stay
    // within the pinned bytes.
    auto patched = [](size_t at, std::vector<uint8_t> with) {
        auto b = emptyEquation;
        for (size_t i = 0; i < with.size(); ++i) b[at + i] = with[i];
        return b;
    };
    // Goes through the real writer, so counts and run lengths agree with the positions and only
    // the structure can be the reason for a refusal.
    auto structure = [](const positions& body) {
        cEqModel m;
        build(m, body);
        return written(m);
    };
    std::vector<uint8_t> deep;
    {
        positions body{{O, O}};
        // Each pass opens two levels, a template and its box. With the root and the row that makes
        // 2 + 2 * 101 = 204, and the closers below balance them all, so depth alone is at fault.
        for (int i = 0; i < 101; ++i) body.insert(body.end(), {{O, O}, {2, 34}, {O, O}});
        for (int i = 0; i < 101; ++i) body.insert(body.end(), {{C, C}, {C, C}});
        body.insert(body.end(), {{C, C}, {C, C}});
        deep = structure(body);
    }
    struct badCase {
        const char* name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"negative n", patched(0, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"n beyond the bytes", patched(0, {0x50, 0x00, 0x00, 0x00})},
        {"run count beyond the bytes", patched(14, {0x40, 0x00})},
        {"run covering less than n", patched(18, {0x04})},
        {"run covering more than n", patched(28, {0x06})},
        {"zoom 3", patched(62, {0x03})},
        {"base size 0", patched(58, {0x00, 0x00})},
        {"base size 128", patched(58, {0x80, 0x00})},
        {"cut short", std::vector<uint8_t>(emptyEquation.begin(), emptyEquation.end() - 3)},
        {"unpaired closer", structure({{O, O}, {C, C}, {C, C}, {C, C}})},
        {"unclosed row", structure({{O, O}, {C, C}})},
        {"no row", structure({{C, C}})},
        {"trailing position", structure({{O, O}, {C, C}, {C, C}, {'x', 122}})},
        {"array of 0 rows", structure({{O, O}, {O, O}, {1, 61}, {0, 28}, {1, 28}, {C, C}, {C, C}, {C, C}})},
        {"array of 100 columns", structure({{O, O}, {O, O}, {1, 61}, {1, 28}, {100, 28}, {O, O}, {C, C}, {C, C},
                                            {C, C}, {C, C}})},
        {"array short of cells", structure({{O, O}, {O, O}, {1, 61}, {1, 28}, {2, 28}, {O, O}, {C, C}, {C, C},
                                            {C, C}, {C, C}})},
        {"fraction with one box", structure({{O, O}, {O, O}, {1, 36}, {O, O}, {C, C}, {C, C}, {C, C}, {C, C}})},
        {"template character not first", structure({{O, O}, {O, O}, {'x', 122}, {1, 36}, {C, C}, {C, C}, {C, C}})},
        {"data byte in a row", structure({{O, O}, {1, 28}, {C, C}, {C, C}})},
        {"deeper than 200", deep},
    };
    eqBench b;
    for (const auto& c : cases) {
        cEqModel m;
        EXPECT_FALSE(readsValid(c.bytes, m)) << c.name;
        // An invalid writer measures and draws nothing.
        cEqWriter w(c.bytes.data(), uint32_t(c.bytes.size()), b.services, b.doc);
        EXPECT_FALSE(w.isValid()) << c.name;
        // Starting at 1 lets the zero sum below show that a failed measure clears its results
        // rather than leaving them untouched.
        int width = 1, height = 1, baseline = 1;
        EXPECT_FALSE(w.measureOn(b.screen, width, height, baseline)) << c.name;
        EXPECT_EQ(width + height + baseline, 0) << c.name;
        EXPECT_FALSE(w.drawAt(b.screen, 0, 0)) << c.name;
    }
}

TEST(EqTape, ContourCountsAreClampedWhenChecked) {
    // Counts are held to 1 to 10. The stored 242 ends at 1 and not at 10, as it does when the byte
    // is taken as signed, -14.
    for (auto [stored, kept] : {std::pair<uint8_t, uint8_t>{0, 1}, {3, 3}, {11, 10}, {242, 1}}) {
        cEqModel m;
        build(m, {{O, O}, {O, O}, {stored, 55}, {O, O}, {C, C}, {C, C}, {C, C}, {C, C}});
        ASSERT_TRUE(eqModelIsValid(m));
        // Position 4 is the template's character, after the root opener, the rows character, the
        // row opener and the template's opener. The validity check above rewrote it in the model.
        EXPECT_EQ(m.chars[4], kept) << int(stored);
    }
}
