// The graph records: trace texts split into names and rows, record sizes, numbers read from
// their texts, automatic scaling and the check of a typed step.
#include <gtest/gtest.h>

#include <cmath>

#include "docmodel/cDocInfo.h"
#include "graph/graphRecords.h"
#include "interp/streamFiles.h"
#include "util/cFileStream.h"
#include "util/cTape.h"

// These tests cover the plain records a graph is made of, without a dialog or a running program.
// Trace texts are split into name and row, and the records go to a file or a tape and back, where
// lengths out of range are refused. Numbers are derived from the texts typed for them. The scale
// tests feed tables of ranges and axis lengths in millimetres to the automatic scaling and the
// step check, and the last test measures a legend with huge offsets.
TEST(graphRecords, TraceTextsGiveNameAndRow) {
    // A row follows a dot after the colon; a dot before it belongs to the name, so "f.x:v" has no
    // row while "f.x:v.7" has row 7. In "v.abc" the part after the dot is cut from the name but is
    // no number, which gives row 0, the same as no row.
    struct {
        const char* text;
        const char* name;
        uint32_t row;
    } cases[] = {
        {"f:v.2", "f:v", 2}, {"v.3", "v", 3}, {"f.x:v", "f.x:v", 0}, {"v", "v", 0},
        {"v.abc", "v", 0},   {"f.x:v.7", "f.x:v", 7}, {"", "", 0},
    };
    for (const auto& c : cases) {
        cGraphTrace t;
        t.setYText(c.text);
        t.setXText(c.text);
        t.setErrText(c.text);
        EXPECT_EQ(t.yName.str(), c.name) << c.text;
        EXPECT_EQ(t.yRow, c.row) << c.text;
        EXPECT_EQ(t.xName.str(), c.name) << c.text;
        EXPECT_EQ(t.xRow, c.row) << c.text;
        EXPECT_EQ(t.errName.str(), c.name) << c.text;
        // The error row is compared as a signed number, unlike the rows of y and x.
        EXPECT_EQ(t.errRow, int32_t(c.row)) << c.text;
    }
}

TEST(graphRecords, FixedRecordsHaveTheirSizesAndReadBack) {
    cGraphFrame frame;
    frame.border = borderMedium;
    frame.labelFont.fontIndex = 3;
    cGraphLineStyle ls;
    ls.lineWidth = 0.5f;
    ls.fillColor = -1;
    cGraphLegend legend;
    legend.vertOffset = -2.5f;
    auto frameBytes = writtenBytes([&](cFileStream& s) { return frame.writeFile(s).good(); });
    auto styleBytes = writtenBytes([&](cFileStream& s) { return ls.writeFile(s).good(); });
    auto legendBytes = writtenBytes([&](cFileStream& s) { return legend.writeFile(s).good(); });
    // The records are stored with fixed sizes and no length of their own here, so a field added or
    // widened would shift what is read after them.
    EXPECT_EQ(frameBytes.size(), 52u);
    EXPECT_EQ(styleBytes.size(), 19u);
    EXPECT_EQ(legendBytes.size(), 22u);
    // The legend's defaults: flags 7, top, right, font 1 at 8 pt.
    EXPECT_EQ(legendBytes[0], 7);
    EXPECT_EQ(legendBytes[2], 2);
    EXPECT_EQ(legendBytes[17], 1);
    EXPECT_EQ(legendBytes[18], 0);
    EXPECT_EQ(legendBytes[19], 8);

    cGraphFrame frame2;
    cGraphLineStyle ls2;
    cGraphLegend legend2;
    ASSERT_TRUE(readBytes(frameBytes, [&](cFileStream& s) { return frame2.readFile(s).good(); }));
    ASSERT_TRUE(readBytes(styleBytes, [&](cFileStream& s) { return ls2.readFile(s).good(); }));
    ASSERT_TRUE(readBytes(legendBytes, [&](cFileStream& s) { return legend2.readFile(s).good(); }));
    EXPECT_EQ(frame2.border, borderMedium);
    EXPECT_EQ(frame2.labelFont.fontIndex, 3);
    EXPECT_FLOAT_EQ(frame2.minorTickSize, 0.5f);
    EXPECT_FLOAT_EQ(ls2.lineWidth, 0.5f);
    // A negative colour must come back with its sign.
    EXPECT_EQ(ls2.fillColor, -1);
    EXPECT_FLOAT_EQ(legend2.vertOffset, -2.5f);

    // The tape form is the same byte sequence.
    cTape t;
    // File and tape share one layout, so a change to one form has to be made in the other as well.
    frame.writeTape(t);
    ASSERT_EQ(t.position(), 52u);
    EXPECT_EQ(std::vector<uint8_t>(t.buffer(), t.buffer() + 52), frameBytes);
}

namespace {
// Whether a record's tape form reads back with the tape's status clear.
template <class R> bool readsBack(const R& written) {
    cTape t;
    written.writeTape(t);
    // The first tape stands at its end after writing. A second one over exactly the bytes written
    // starts reading at their beginning.
    cTape in = cTape::cTapeOnBuffer(static_cast<const void*>(t.buffer()), t.position());
    R back;
    back.readTape(in);
    return in.good();
}
}  // namespace

// A width, size or offset no page holds (not a number, 1e30 mm) is refused as damage: the
// image viewer's layout once converted such a tick size out of the 32-bit range.
TEST(graphRecords, LengthsNoPageHoldsAreRefused) {
    // Not a number needs a value of its own in this list: every ordering comparison with it is
    // false, so a check that only asks whether a length is too large would let it pass.
    for (float bad : {std::nanf(""), 1e30f, -1e30f}) {
        // Each record has one bad field and defaults elsewhere, so a refusal can only come from
        // that field.
        cGraphFrame frame;
        frame.majorTickSize = bad;
        cGraphLineStyle ls;
        ls.symbolSize = bad;
        cGraphLegend legend;
        legend.horzOffset = bad;
        EXPECT_FALSE(readsBack(frame)) << bad;
        EXPECT_FALSE(readsBack(ls)) << bad;
        EXPECT_FALSE(readsBack(legend)) << bad;
    }
    // An undamaged record must pass, or a reader that refuses everything would satisfy the loop
    // above.
    EXPECT_TRUE(readsBack(cGraphFrame()));
}

TEST(graphRecords, NumbersComeFromTheTextsOnly) {
    cGraphAxes axes;
    axes.scale.fromText = "-1.5";
    // Reading stops where the number ends: "1e" gives 1, "2.5e3x" gives 2500, " 7" gives 7 after
    // its blank, and "abc" or "left" gives 0.
    axes.scale.toText = "1e";
    axes.scale.stepText = "abc";
    axes.first.atText = "left";
    axes.first.label.factorText = "2.5e3x";
    axes.second.atText = " 7";
    // Contradicts the text "-1.5" on purpose: after the round trip the text must win over this
    // number.
    axes.scale.from = 99;
    auto bytes = writtenBytes([&](cFileStream& s) { return axes.writeFile(s).good(); });
    cGraphAxes back;
    ASSERT_TRUE(readBytes(bytes, [&](cFileStream& s) { return back.readFile(s).good(); }));
    back.readNumbers();
    EXPECT_EQ(back.scale.from, -1.5L);
    EXPECT_EQ(back.scale.to, 1.0L);
    EXPECT_EQ(back.scale.step, 0.0L);
    EXPECT_EQ(back.first.at, 0.0L);
    EXPECT_EQ(back.first.label.factor, 2500.0L);
    EXPECT_EQ(back.second.at, 7.0L);
    // This factor was given no text above and comes out as 1, which leaves the labels' values
    // unscaled, where an unreadable position or step comes out as 0.
    EXPECT_EQ(back.second.label.factor, 1.0L);
    // The tape size is an upper bound for the bytes written, not their exact count.
    EXPECT_LE(bytes.size(), axes.tapeSize());
}

TEST(graphRecords, AutoScaleExamples) {
    // An empty range is widened first: 0 to 0 becomes -1 to 1, 50 to 50 becomes 45 to 55, and the
    // single decade 2 becomes 2 to 3. With compact set, a limit need not be a multiple of the
    // step: 93 ends at 95 with a step of 10.
    struct {
        bool log;
        long double lo, hi, length;
        int compact;
        long double from, to, step;
    } cases[] = {
        {false, 0, 100, 100, 0, 0, 100, 20},
        {false, 0, 93, 100, 1, 0, 95, 10},
        {false, 0, 0, 100, 1, -1, 1, 0.2L},   // -1..1 before the estimate
        {false, 50, 50, 100, 1, 45, 55, 1},  // 45..55 before the estimate
        {false, 0, 100, 5, 0, 0, 100, 100},  // a short axis counts as 20 mm
        {true, -1, 4, 30, 0, -1, 4, 3},
        {true, 2, 2, 30, 0, 2, 3, 1},
    };
    for (const auto& c : cases) {
        cGraphScale s;
        if (c.log) s.flags |= scaleLogarithmic;
        s.autoScale(c.lo, c.hi, c.length, c.compact, 0);
        // The result goes to the effective limits and step, apart from the from, to and step that
        // belong to the typed texts.
        EXPECT_NEAR(double(s.effFrom), double(c.from), 1e-12) << double(c.lo) << ".." << double(c.hi);
        EXPECT_NEAR(double(s.effTo), double(c.to), 1e-12) << double(c.lo) << ".." << double(c.hi);
        EXPECT_NEAR(double(s.effStep), double(c.step), 1e-12) << double(c.lo) << ".." << double(c.hi);
    }
}

TEST(graphRecords, ManualStepIsChecked) {
    // A negative step loses its sign, and one longer than the range is cut to it, 200 to 100.
    // Steps too dense for the axis become 0: 0.1 over 0 to 100 makes 1000 steps on 50 mm, 20 for
    // each millimetre, and 10 makes 10 steps on 0.2 mm, 50 for each.
    struct {
        const char* text;
        long double from, to, length, step;
    } cases[] = {
        {"-5", 0, 100, 100, 5}, {"200", 0, 100, 100, 100}, {"0.1", 0, 100, 50, 0},
        {"0", 0, 100, 100, 0},  {"x", 0, 100, 100, 0},     {"10", 0, 100, 0.2L, 0},
    };
    for (const auto& c : cases) {
        cGraphScale s;
        s.stepText = c.text;
        s.from = c.from;
        s.to = c.to;
        s.checkManualStep(c.length);
        EXPECT_EQ(s.step, c.step) << c.text;
    }
}

TEST(graphRecords, ALegendFarFromItsAnchorKeepsItsOffsetsInRange) {
    // Offsets that reach the 32-bit range's end, then moved by the box's size to their side.
    struct place {
        uint8_t flags, vertPos, horzPos;
        float horzOffset, vertOffset;
    };
    // The top and bottom places get a huge vertical offset and the two sides a huge horizontal
    // one, with opposite signs, so both ends of the range are tried.
    for (const place& p : {place{legendShown, 0, 0, 0, 1e6f}, place{legendShown, 2, 0, 0, -1e6f},
                           place{legendShown | legendVertical, 1, 0, -1e6f, 0},
                           place{legendShown | legendVertical, 1, 2, 1e6f, 0}}) {
        cDocInfo doc;
        // An offset of 1e6 mm at 1e6 pixels per millimetre is 1e12 pixels, far beyond the 32-bit
        // limit of about 2.1e9.
        doc.hScale = doc.vScale = 1e6;
        cGraphTrace trace;
        trace.legend = "a";
        cGraphLineStyle style;
        style.flags = lineStyleLine;
        cGraphLegend legend;
        legend.flags = p.flags;
        legend.vertPos = p.vertPos;
        legend.horzPos = p.horzPos;
        legend.horzOffset = p.horzOffset;
        legend.vertOffset = p.vertOffset;
        legend.measure(doc, &trace, &style, 1);
        // The box must have a size, because moving the limited offset by that size is the step
        // that could leave the range.
        ASSERT_GT(legend.width, 0);
        // The bound is -INT32_MAX and not INT32_MIN, so the offset can still be negated without
        // overflow.
        EXPECT_GE(legend.xOffset, -INT32_MAX);
        EXPECT_GE(legend.yOffset, -INT32_MAX);
    }
}
