// The graph object: default set-up and its exact file form, ranges of trace data, frozen
// graphs and their stored data, damaged and oversized stored forms, legend measurement and
// the refresh test.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <limits>
#include <memory>
#include <vector>

#include "docmodel/cColorTable.h"
#include "interp/cVar.h"
#include "interp/streamFiles.h"
#include "graph/cGraph.h"
#include "objects/labelRenderer.h"
#include "objects/objectFactory.h"
#include "platform/heap.h"
#include "platform/test/imageDisplay.h"
#include "graphSupport.h"
#include "shell/colorTable.h"
#include "util/cFileStream.h"
#include "util/cTape.h"
#include "values/typeCodes.h"

namespace {

using bytes = std::vector<uint8_t>;

void addU8(bytes& b, uint8_t v) { b.push_back(v); }
void addI16(bytes& b, int v) { appendI16(b, v); }
void addF32(bytes& b, float v) {
    // Copies the bits out as an integer and appends them low byte first, so the result doesn't
    // depend on the host's byte order; 1.0f becomes 00 00 80 3F.
    uint32_t u;
    std::memcpy(&u, &v, 4);
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(u >> (8 * i)));
}
void addF64(bytes& b, double v) {
    uint64_t u;
    std::memcpy(&u, &v, 8);
    for (int i = 0; i < 8; ++i) b.push_back(uint8_t(u >> (8 * i)));
}
void addText(bytes& b, const char* s) {
    // The length leaves out the closing zero, which is stored all the same: "0.0" takes 2 + 3 + 1
    // = 6 bytes and an empty text 3. The offsets computed in later tests count on those 3.
    addI16(b, int(std::strlen(s)));
    for (const char* p = s; *p; ++p) b.push_back(uint8_t(*p));
    b.push_back(0);
}
void addFont(bytes& b, uint8_t style, int font, uint8_t size, int color) {
    addU8(b, style);
    addI16(b, font);
    addU8(b, size);
    addI16(b, color);
}
// One call adds 42 bytes: 12 shared by the pair of axes, then 15 for each of the two.
void addAxes(bytes& b) {
    addU8(b, 0);                                 // no grid
    addU8(b, 1);                                 // automatic scale
    addText(b, ""), addText(b, ""), addText(b, "");
    addU8(b, 2);                                 // two subdivisions
    for (int shown : {1, 0}) {                   // the second axis's labels are hidden
        addU8(b, 1);
        addText(b, "0.0");
        addU8(b, 5);
        addU8(b, uint8_t(shown)), addU8(b, 0), addU8(b, 2);
        addText(b, "1");
    }
}

// The default graph's file form, built field by field from the stored layout.
bytes defaultForm(double w, double h, const cGraph& g) {
    bytes b;
    // The fields before the trace count fill bytes 0 to 17: this one, two 8-byte sizes and one
    // more byte. The count is thus at 18 and 19, where later tests patch it.
    addU8(b, 12);
    addF64(b, w);
    addF64(b, h);
    addU8(b, 0);
    addI16(b, 0);  // no traces
    // Sixteen line styles of 19 bytes are stored even without traces. The remainders repeat the
    // cycles of line, symbol and fill style, so entry 9 holds 4, 1 and 2.
    for (int i = 0; i < 16; ++i) {
        addU8(b, 5), addU8(b, 0), addU8(b, uint8_t(i % 5)), addU8(b, uint8_t(i % 8)), addU8(b, uint8_t(i % 7));
        addF32(b, 0.25f), addF32(b, 2.0f);
        addI16(b, g.lineStyles[i].lineColor), addI16(b, 1), addI16(b, 1);
    }
    // Without traces this byte is at 20 + 304 = 324, and 171 bytes follow it, which makes 496 in
    // all.
    addU8(b, 0);  // live
    addU8(b, 0), addU8(b, 0), addI16(b, 1);
    addFont(b, 1, 0, 10, 0);
    addFont(b, 0, 0, 8, 0);
    for (float f : {0.25f, 0.1f, 0.1f, 0.25f, 0.25f, 1.0f, 0.5f}) addF32(b, f);
    addI16(b, 0), addI16(b, 2), addI16(b, 2), addU8(b, 0), addU8(b, 0);
    addU8(b, 0);
    for (int i = 0; i < 4; ++i) addText(b, "");
    addAxes(b);
    addAxes(b);
    addU8(b, 7), addU8(b, 0), addU8(b, 2), addF32(b, 0), addF32(b, 0), addU8(b, 0), addI16(b, 0), addI16(b, 1);
    addFont(b, 0, 1, 8, 0);
    return b;
}

// Compares the writer with the hand-built form, then reads the bytes into a second graph and
// writes that one again, so a field lost in reading shows up as a difference. Both unit settings
// are run because the default size depends on them: 75 by 50 mm, or 3 by 2 inches held as 76.2 by
// 50.8 mm.
TEST_F(GraphTest, DefaultGraphFileFormIsExactAndReadsBackIdentical) {
    for (bool inch : {false, true}) {
        doc.inchUnits = inch;
        cGraph g(&doc, 1);
        g.clearRefresh();  // as after its first drawing; the stale bit is never read back
        EXPECT_DOUBLE_EQ(g.width(), inch ? 76.2 : 75.0);
        EXPECT_DOUBLE_EQ(g.height(), inch ? 50.8 : 50.0);
        const bytes written = writtenBytes([&](cFileStream& s) { return g.writeFile(s) == 1; });
        ASSERT_EQ(written.size(), 496u);
        EXPECT_EQ(written, defaultForm(g.width(), g.height(), g));

        cGraph back(&doc, 0);
        ASSERT_TRUE(readBytes(written, [&](cFileStream& s) { return back.readFile(s) == 1; }));
        EXPECT_EQ(writtenBytes([&](cFileStream& s) { return back.writeFile(s) == 1; }), written);
        EXPECT_EQ(back.xAxes.first.label.factor, 1.0L);
        // A tape carries the same fields without the leading byte, 495 here, and tapeSize must not
        // fall below that.
        EXPECT_LE(written.size() - 1, back.tapeSize());

        cTape t;
        g.writeTape(t);
        EXPECT_EQ(bytes(t.buffer(), t.buffer() + t.position()), bytes(written.begin() + 1, written.end()));
    }
}

TEST_F(GraphTest, DefaultLineStylesCycleListsAndColours) {
    cGraph g(&doc, 1);
    const int lineStyles[8] = {0, 1, 2, 3, 4, 0, 1, 2}, fillStyles[8] = {0, 1, 2, 3, 4, 5, 6, 0};
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(g.lineStyles[i].lineStyle, lineStyles[i]);
        EXPECT_EQ(g.lineStyles[i].symbolStyle, i);
        EXPECT_EQ(g.lineStyles[i].fillStyle, fillStyles[i]);
    }
    const cColorPalette palette{};
    // Entry 0 is black; the others take palette index (i % 8) + 8. Entries 1 and 9 therefore share
    // index 9, while entry 8 takes index 8 and not the special case of entry 0.
    for (int i = 0; i < 16; ++i) {
        const zColor want = i == 0 ? zRgb(0, 0, 0) : colorOfIndex(palette, (i % 8) + 8);
        const cColorEntry& e = doc.colors.at(g.lineStyles[i].lineColor);
        EXPECT_EQ(zRgb(e.r, e.g, e.b), want) << i;
    }
}

TEST_F(GraphTest, DataRanges) {
    cGraphTrace t;
    long double lo = 1, hi = 0;
    // Strings leave the running range alone.
    t.yVar = vector({1, 2}, "s", typeString);
    t.widenYRange(lo, hi);
    EXPECT_GT(lo, hi);

    t.yVar = vector({1, 2, 3});
    // The error is the whole length of the bar, half on each side of the point: 1 - 0.5 = 0.5 and
    // 3 + 0.5 = 3.5.
    t.errVar = scalar(1);
    t.computeYRange();
    EXPECT_DOUBLE_EQ(t.yMin, 0.5);
    EXPECT_DOUBLE_EQ(t.yMax, 3.5);

    // A 5 x 20 matrix: row 3, or the whole matrix for rows 6 and 0.
    cVar* m = matrix(5, 20, [](uint32_t r, uint32_t c) { return 100.0 * r + c; });
    t.errVar = nullptr;
    t.yVar = m;
    // The number after the dot counts rows from 1, so "m.3" reads r = 2, which is 200 to 219. Row
    // 6 is past the five rows and falls back to the whole matrix, 0 to 419, as does a name without
    // a number.
    for (auto [text, lo3, hi3] : {std::tuple{"m.3", 200.0, 219.0}, {"m.6", 0.0, 419.0}, {"m", 0.0, 419.0}}) {
        t.setYText(text);
        t.computeYRange();
        EXPECT_DOUBLE_EQ(t.yMin, lo3) << text;
        EXPECT_DOUBLE_EQ(t.yMax, hi3) << text;
    }
    // No X variable: the points are numbered 1 .. 20.
    lo = 1, hi = 0;
    t.widenXRange(lo, hi);
    EXPECT_EQ(lo, 1.0L);
    EXPECT_EQ(hi, 20.0L);

    // A vector Y and a 2 x 10 X without a row: the X range of the first row.
    t.yVar = vector({0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    t.xVar = matrix(2, 10, [](uint32_t r, uint32_t c) { return r ? -50.0 : double(c); }, "x");
    t.computeXRange();
    EXPECT_DOUBLE_EQ(t.xMin, 0);
    EXPECT_DOUBLE_EQ(t.xMax, 9);

    // A whole matrix Y with a vector error covers every row; non-finite data are ignored.
    t.yVar = matrix(2, 3, [](uint32_t r, uint32_t c) { return c == 1 && r == 1 ? NAN : 10.0 * r + c; });
    t.setYText("m");
    t.errVar = vector({2, 2, 2}, "e");
    // Half of each error is 1, so the ends are 0 - 1 and 12 + 1; the NAN in the second row adds
    // nothing.
    t.computeYRange();
    EXPECT_DOUBLE_EQ(t.yMin, -1);
    EXPECT_DOUBLE_EQ(t.yMax, 13);
    // With no finite value at all the result is 0 to 0, not an inverted range or an infinity.
    t.yVar = vector({NAN, INFINITY});
    t.errVar = nullptr;
    t.computeYRange();
    EXPECT_DOUBLE_EQ(t.yMin, 0);
    EXPECT_DOUBLE_EQ(t.yMax, 0);
    // The variables belong to the fixture, so the trace lets go of them before it is destroyed.
    t.yVar = t.xVar = nullptr;
}

// The part before the colon must equal the second argument in full, so "fg" doesn't pass for "f".
// A null second argument matches a name without a prefix, and an empty name refers to nothing.
TEST_F(GraphTest, NameReferences) {
    EXPECT_EQ(cGraphTrace::nameRefersTo("f:v", "f", "v"), 1);
    EXPECT_EQ(cGraphTrace::nameRefersTo("v", nullptr, "v"), 1);
    EXPECT_EQ(cGraphTrace::nameRefersTo("v", "f", "v"), 0);
    EXPECT_EQ(cGraphTrace::nameRefersTo("", nullptr, "v"), 0);
    EXPECT_EQ(cGraphTrace::nameRefersTo("fg:v", "f", "v"), 0);
}

// A graph made by the statement holds its own copy of Y in yVar and remembers the program's
// variable in savedY. The copy is checked in memory, in the stored bytes and after reading back.
TEST_F(GraphTest, StatementGraphIsFrozenAndStoresItsCopy) {
    cVar* y = vector({3, 1, 2});
    cVar* none = nullptr;
    std::unique_ptr<cGraph> g(cGraph::cGraphFromVariables(&doc, &y, &none, &none, &none, 1));
    ASSERT_TRUE(g);
    ASSERT_EQ(g->traceCount(), 1);
    EXPECT_TRUE(g->isFrozen());
    EXPECT_NE(g->traces()[0].yVar, y);
    EXPECT_EQ(g->traces()[0].savedY, y);

    const bytes form = writtenBytes([&](cFileStream& s) { return g->writeFile(s) == 1; });
    // Offset of the frozen byte with one trace: 18 header bytes, 2 for the count, 4 of trace
    // fields, three empty texts of 3 bytes and 16 styles of 19, together 337. The 171 fixed bytes
    // come after it, so the stored trace data start at 337 + 172 = 509.
    const size_t frozenAt = 18 + 2 + (2 + 1 + 1) + 3 * 3 + 16 * 19;
    ASSERT_GT(form.size(), frozenAt + 172);
    EXPECT_EQ(form[frozenAt], 4);
    EXPECT_EQ(form[frozenAt + 172], 1);  // mask: Y only

    // A later change of Y leaves the frozen graph alone.
    g->clearRefresh();
    double x = 9;
    y->data->setRealAt(0, &x);
    // In a live graph this mark alone brings on a refresh, even with equal values, so a frozen one
    // has to ignore it.
    y->flags |= varChanged;
    g->checkRefresh();
    EXPECT_FALSE(g->needsRefresh());
    EXPECT_EQ(reals(g->traces()[0].yVar), (std::vector<double>{3, 1, 2}));

    cGraph back(&doc, 0);
    ASSERT_TRUE(readBytes(form, [&](cFileStream& s) { return back.readFile(s) == 1; }));
    EXPECT_TRUE(back.isFrozen());
    EXPECT_EQ(reals(back.traces()[0].yVar), (std::vector<double>{3, 1, 2}));
}

// GRAPH x * x : x: the expression's array is a temporary the value stack deletes right after;
// the graph takes its block, while the named X is copied and stays the program's.
TEST_F(GraphTest, StatementGraphTakesTemporaryArraysAndCopiesNamedOnes) {
    int32_t st = 0;
    uint32_t n = 3;
    // Not passed to keep, so it lacks the owned bits, and that is what lets the graph take its
    // block.
    std::unique_ptr<cVar> temporary(new cVar(varComputed, typeNumeric, 1, &n, &st));
    for (uint32_t i = 0; i < n; ++i) {
        const double v = 4.0 + i;
        temporary->data->setRealAt(i, &v);
    }
    const void* block = temporary->data->storageAddress();
    cVar* y = temporary.get();
    cVar* x = vector({1, 2, 3}, "x");
    cVar* none = nullptr;
    std::unique_ptr<cGraph> g(cGraph::cGraphFromVariables(&doc, &y, &x, &none, &none, 1));
    ASSERT_TRUE(g);
    const cGraphTrace& t = g->traces()[0];
    ASSERT_TRUE(t.yVar && t.yVar->data);
    EXPECT_EQ(t.yVar->data->storageAddress(), block);
    EXPECT_EQ(reals(t.yVar), (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(temporary->data, nullptr);
    // The temporary is about to be deleted, so the trace keeps no pointer back to it, unlike
    // savedX for the named variable.
    EXPECT_EQ(t.savedY, nullptr);
    ASSERT_TRUE(t.xVar && t.xVar->data);
    EXPECT_NE(t.xVar->data->storageAddress(), x->data->storageAddress());
    EXPECT_EQ(reals(x), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(t.savedX, x);

    // The stored form carries the taken values.
    cGraph back(&doc, 0);
    const bytes form = writtenBytes([&](cFileStream& s) { return g->writeFile(s) == 1; });
    ASSERT_TRUE(readBytes(form, [&](cFileStream& s) { return back.readFile(s) == 1; }));
    EXPECT_EQ(reals(back.traces()[0].yVar), (std::vector<double>{4, 5, 6}));
    EXPECT_EQ(reals(back.traces()[0].xVar), (std::vector<double>{1, 2, 3}));

    // The Graph dialog's freeze copies even a variable the stack would release.
    std::unique_ptr<cVar> other(new cVar(varComputed, typeNumeric, 1, &n, &st));
    cVar* oy = other.get();
    cGraph live(&doc, 1);
    live.buildTracesFromVariables(&oy, &none, &none, &none, 1);
    live.freezeTraces(1);
    ASSERT_TRUE(live.traces()[0].yVar);
    EXPECT_NE(live.traces()[0].yVar, oy);
    EXPECT_NE(other->data, nullptr);
}

TEST_F(GraphTest, LiveGraphWrittenWithDataReadsBackFrozen) {
    cVar* y = vector({3, 1, 2});
    cVar* none = nullptr;
    cGraph g(&doc, 1);
    g.buildTracesFromVariables(&y, &none, &none, &none, 1);
    ASSERT_FALSE(g.isFrozen());
    // Writing the same live graph both ways shows what the data add: the plain form ends after the
    // fixed fields at 337 + 172 = 509 bytes, while the other has 1 at byte 337.
    const bytes plain = writtenBytes([&](cFileStream& s) { return g.writeFile(s) == 1; });
    const bytes withData = writtenBytes([&](cFileStream& s) { return g.writeFileWithData(s) == 1; });
    const size_t frozenAt = 18 + 2 + (2 + 1 + 1) + 3 * 3 + 16 * 19;
    EXPECT_EQ(plain[frozenAt], 0);
    EXPECT_EQ(plain.size(), frozenAt + 172);
    EXPECT_EQ(withData[frozenAt], 1);
    EXPECT_EQ(y->flags & varStoresData, 0);

    cGraph back(&doc, 0);
    ASSERT_TRUE(readBytes(withData, [&](cFileStream& s) { return back.readFile(s) == 1; }));
    EXPECT_TRUE(back.isFrozen());
    EXPECT_TRUE(back.traces()[0].isFrozen());
    EXPECT_EQ(reals(back.traces()[0].yVar), (std::vector<double>{3, 1, 2}));
    // The frozen graph writes frozen byte 4; a 0-trace form drops its traces.
    EXPECT_EQ(writtenBytes([&](cFileStream& s) { return back.writeFile(s) == 1; })[frozenAt], 4);
    cGraph empty(&doc, 1);
    const bytes none0 = writtenBytes([&](cFileStream& s) { return empty.writeFile(s) == 1; });
    ASSERT_TRUE(readBytes(none0, [&](cFileStream& s) { return back.readFile(s) == 1; }));
    EXPECT_EQ(back.traceCount(), 0);
    EXPECT_EQ(back.traces(), nullptr);
    EXPECT_FALSE(back.isFrozen());
}

TEST_F(GraphTest, EveryTruncationOfAFrozenFormIsRefused) {
    cVar* y = vector({3, 1, 2});
    cVar* e = scalar(0.5);
    cVar* none = nullptr;
    std::unique_ptr<cGraph> g(cGraph::cGraphFromVariables(&doc, &y, &none, &e, &none, 1));
    const bytes form = writtenBytes([&](cFileStream& s) { return g->writeFile(s) == 1; });
    // Every prefix is tried, from no bytes to one short of the full form, so cuts also fall inside
    // the stored values of Y and the scalar error. Each try gets a fresh graph, since a refused
    // read may have filled part of it.
    for (size_t n = 0; n < form.size(); ++n) {
        bytes cut(form.begin(), form.begin() + n);
        cGraph back(&doc, 0);
        EXPECT_FALSE(readBytes(cut, [&](cFileStream& s) { return back.readFile(s) == 1; })) << n;
    }
    // A negative trace count is refused too.
    bytes negative = form;
    // Bytes 18 and 19 are the trace count; FF FF is -1 as a signed 16-bit number.
    negative[18] = 0xFF, negative[19] = 0xFF;
    cGraph back(&doc, 0);
    EXPECT_FALSE(readBytes(negative, [&](cFileStream& s) { return back.readFile(s) == 1; }));
}

// A stored form may claim more traces than the 16 a graph keeps. The reader then has to pass over
// the surplus trace and its data exactly, or the object behind it would start at the wrong place;
// the second graph's title shows where reading went on.
TEST_F(GraphTest, SeventeenTracesKeepSixteenAndTheNextObjectReads) {
    std::vector<cVar*> ys, none(17, nullptr);
    for (int i = 0; i < 17; ++i) ys.push_back(vector({double(i), double(i + 1)}, "y"));
    // Build a 16-trace frozen graph, then splice a 17th trace and its data into the form.
    std::unique_ptr<cGraph> g(cGraph::cGraphFromVariables(&doc, ys.data(), none.data(), none.data(), none.data(), 17));
    ASSERT_EQ(g->traceCount(), 16);
    const bytes form = writtenBytes([&](cFileStream& s) { return g->writeFile(s) == 1; });
    const size_t traceBytes = 2 + 1 + 1 + 3 * 3;
    const size_t tracesEnd = 20 + 16 * traceBytes;
    // Each trace's frozen data has the same size; the last one's is copied.
    const size_t dataSize = (form.size() - (tracesEnd + 304 + 1 + 171)) / 16;
    // A trace adds bytes in two places: its record goes after the sixteenth, before the line
    // styles, and its data at the very end. Both are needed for the form to agree with a count of
    // 17.
    bytes big(form.begin(), form.begin() + tracesEnd);
    big.insert(big.end(), form.begin() + 20, form.begin() + 20 + traceBytes);
    big.insert(big.end(), form.begin() + tracesEnd, form.end());
    big.insert(big.end(), form.end() - dataSize, form.end());
    big[18] = 17;

    cGraph second(&doc, 1);
    second.titles.top = "after";
    const bytes next = writtenBytes([&](cFileStream& s) { return second.writeFile(s) == 1; });
    bytes section;
    section.push_back(objectTypeGraph);
    section.insert(section.end(), big.begin(), big.end());
    section.push_back(objectTypeGraph);
    section.insert(section.end(), next.begin(), next.end());

    cObjectEntry a, b;
    ASSERT_TRUE(readBytes(section, [&](cFileStream& s) {
        return readObjectFromFile(a, s, &doc) == 1 && readObjectFromFile(b, s, &doc) == 1;
    }));
    auto* ga = static_cast<cGraph*>(a.object);
    auto* gb = static_cast<cGraph*>(b.object);
    ASSERT_TRUE(ga && gb);
    EXPECT_EQ(ga->traceCount(), 16);
    EXPECT_EQ(reals(ga->traces()[15].yVar), (std::vector<double>{15, 16}));
    EXPECT_EQ(gb->titles.top.str(), "after");
    delete a.object;
    delete b.object;

    // The same on a tape.
    cTape t;
    // Tapes leave out the leading byte, hence the + 1 and - 1.
    t.write(big.data() + 1, big.size() - 1);
    t.write(next.data() + 1, next.size() - 1);
    cTape in = cTape::cTapeOnBuffer(t.buffer(), t.position());
    cGraph ta(&doc, 0), tb(&doc, 0);
    ta.readTape(in);
    tb.readTape(in);
    EXPECT_TRUE(in.good());
    EXPECT_EQ(ta.traceCount(), 16);
    EXPECT_EQ(tb.titles.top.str(), "after");
}

TEST_F(GraphTest, LegendWidthsWithThinBorder) {
    cGraph g(&doc, 1);
    cVar* y = vector({1, 2});
    cVar* none = nullptr;
    g.buildTracesFromVariables(&y, &none, &none, &none, 1);
    EXPECT_EQ(g.legend.width, 0);
    EXPECT_EQ(g.legend.height, 0);
    g.traces()[0].legend = "Sine";
    zRect box;
    // The text's width depends on the font, so it is measured here and only the fixed extra is
    // asserted: 46 in a vertical legend and 48 once that flag is cleared.
    measureRichLabel(doc, g.legend.font, 0, "Sine", box);
    ASSERT_GT(box.width(), 0);
    // The text, flags and line styles are plain fields, so a change to one reaches legend.width
    // only through this call.
    g.remeasureLegend();
    EXPECT_EQ(g.legend.width, box.width() + 46);
    g.legend.flags &= uint8_t(~legendVertical);
    g.remeasureLegend();
    EXPECT_EQ(g.legend.width, box.width() + 48);
    // A line style that shows nothing gives no entry; the offsets stay.
    g.legend.xOffset = 17;
    g.lineStyles[0].flags = lineStyleFill;
    g.remeasureLegend();
    EXPECT_EQ(g.legend.width, 0);
    EXPECT_EQ(g.legend.xOffset, 17);
}

TEST_F(GraphTest, RefreshTestOfLiveGraphs) {
    cGraph g(&doc, 1);
    cVar* none = nullptr;
    cVar* y = vector({1, 2});
    g.buildTracesFromVariables(&none, &none, &none, &none, 1);
    g.checkRefresh();  // no Y variable: always rescale Y
    EXPECT_TRUE(g.graphFlags & graphRescaleY);
    EXPECT_TRUE(g.needsRefresh());

    cGraph h(&doc, 1);
    h.buildTracesFromVariables(&y, &none, &none, &none, 1);
    h.clearRefresh();
    h.checkRefresh();
    EXPECT_FALSE(h.needsRefresh());
    y->flags |= varChanged;
    h.checkRefresh();
    // Both axes are marked though only Y changed: without an X variable the point numbers, and so
    // the X range, come from Y.
    EXPECT_EQ(h.graphFlags & (graphRescaleY | graphRescaleX), graphRescaleY | graphRescaleX);
    h.clearVariableMarks();
    EXPECT_EQ(y->flags & varChangedView, 0);
}

// A live graph with error bars: a change of the Error variable alone redraws it.
TEST_F(GraphTest, ALiveGraphRefreshesWhenOnlyItsErrorVariableChanged) {
    cGraph g(&doc, 1);
    cVar* none = nullptr;
    cVar* y = vector({1, 2});
    cVar* e = vector({0.1, 0.2});
    g.buildTracesFromVariables(&y, &none, &e, &none, 1);
    g.clearRefresh();
    g.checkRefresh();
    EXPECT_FALSE(g.needsRefresh());
    e->flags |= varChanged;
    g.checkRefresh();
    EXPECT_TRUE(g.needsRefresh());
    EXPECT_TRUE(g.graphFlags & graphRescaleY);
    // Two states have to be reset after a drawing: the marks on the variables and the graph's own
    // refresh bit. A mark left standing would make the next checkRefresh ask for another redraw.
    g.clearVariableMarks();
    g.clearRefresh();
    g.checkRefresh();
    EXPECT_FALSE(g.needsRefresh());
}

TEST_F(GraphTest, LayoutOfFrameAndPlot) {
    cGraph g(&doc, 1);
    g.frame.border = borderMedium;
    g.frame.flags |= frameShadow;
    // Border and shadow take 4 pixels each. The border comes off all sides and the shadow off the
    // right and bottom, so the frame runs from 4 to 300 - 4 - 4 = 292 across and from 4 to 200 - 8
    // = 192 down.
    g.layoutFrame(zRect{0, 0, 300, 200});
    const zRect& f = g.layout[layoutFrameRect];
    EXPECT_EQ((std::vector<int32_t>{f.left, f.top, f.right, f.bottom}), (std::vector<int32_t>{4, 4, 292, 192}));
    EXPECT_EQ(g.borderWidth, 4);
    EXPECT_EQ(g.shadowOffset, 4);

    // A manual scale typed From 10 To 0 is laid out from 0 to 10.
    g.yAxes.scale.flags = 0;
    g.yAxes.scale.fromText = "10";
    g.yAxes.scale.toText = "0";
    g.yAxes.scale.stepText = "2";
    g.yAxes.readNumbers();
    cVar* y = vector({1, 5, 3});
    cVar* none = nullptr;
    g.buildTracesFromVariables(&y, &none, &none, &none, 1);
    // The order matters, as each step works in the room left by those before it: titles inside the
    // frame, tick labels inside what the titles leave, and the plot in the rest.
    g.layoutTitles();
    g.layoutYTicks();
    g.layoutXTicks();
    g.layoutPlot();
    EXPECT_EQ(g.yAxes.scale.from, 0.0L);
    EXPECT_EQ(g.yAxes.scale.to, 10.0L);
    EXPECT_EQ(g.yAxes.scale.step, 2.0L);
    // The automatic x scale covers the point numbers 1 .. 3.
    EXPECT_LE(g.xAxes.scale.from, 1.0L);
    EXPECT_GE(g.xAxes.scale.to, 3.0L);
    const zRect& area = g.layout[layoutAxesRect];
    const zRect& plot = g.layout[layoutPlotRect];
    EXPECT_GE(plot.left, area.left);
    EXPECT_LE(plot.right, area.right);
    EXPECT_GE(plot.top, area.top);
    EXPECT_LE(plot.bottom, area.bottom);
    EXPECT_LT(plot.left, plot.right);
    EXPECT_LT(plot.top, plot.bottom);
    EXPECT_GT(g.yFactor, 0);
    // Pixels per unit of y: the scale spans 10 - 0, so a plot 150 pixels high would give 15.
    EXPECT_NEAR(double(g.yFactor), (plot.bottom - plot.top) / 10.0, 1e-9);
    const zRect& axes = g.layout[layoutAxisRect];
    EXPECT_EQ(axes.left, plot.left);
    EXPECT_EQ(axes.bottom, plot.bottom);
    zRect r;
    g.plotRect(r);
    // The layout's edges are both pixels of the plot, so edges at 40 and 280 give a width of 241
    // here.
    EXPECT_EQ(r.right - r.left, plot.right - plot.left + 1);
}

TEST_F(GraphTest, LayoutWithTitlesAndOutsideLegendPicture) {
    ImageDisplay image(300, 200);
    doc.currentDisplay = &image;
    cGraph g(&doc, 1);
    g.titles.flags = titleLeftShown | titleBottomShown | titleTopShown;
    g.titles.left = "Amplitude";
    g.titles.bottom = "Time";
    g.titles.top = "A sine";
    cVar* y = vector({0, 0.8, 1, 0.2, -0.7, -1, -0.3});
    cVar* none = nullptr;
    g.buildTracesFromVariables(&y, &none, &none, &none, 1);
    g.traces()[0].legend = "sin t";
    g.legend.flags = legendShown | legendVertical;  // outside, at the top right
    // Has to come before the layout, which uses the legend's width to decide how far the titles'
    // band reaches.
    g.remeasureLegend();
    ASSERT_GT(g.legend.width, 0);
    g.layoutFrame(zRect{0, 0, 300, 200});
    g.layoutTitles();
    g.layoutYTicks();
    g.layoutXTicks();
    g.layoutPlot();

    const zRect &frame = g.layout[layoutFrameRect], &band = g.layout[layoutTitleRect];
    const zRect &area = g.layout[layoutAxesRect], &plot = g.layout[layoutPlotRect];
    const zRect& lg = g.layout[layoutLegendRect];
    // The legend sits in the frame at the right, and the titles' band gives way to it.
    EXPECT_EQ(lg.right, frame.right - 4);
    EXPECT_EQ(lg.top, frame.top + 4);
    // The 8 is the 4 pixels outside the legend and 4 more between it and the band. With the
    // frame's right edge at 292 and a legend 60 wide, the legend ends at 288 and the band at 224.
    EXPECT_EQ(band.right, frame.right - 8 - g.legend.width);
    // Titles take room on their sides only.
    EXPECT_GT(area.left, band.left);
    EXPECT_GT(area.top, band.top);
    EXPECT_GT(band.bottom, area.bottom);
    EXPECT_EQ(area.right, band.right);
    // Left and bottom are strict because the tick labels stand there; the second axes' labels are
    // hidden by default, so the plot may touch the other two edges.
    EXPECT_TRUE(plot.left > area.left && plot.right <= area.right && plot.top >= area.top && plot.bottom < area.bottom);
    EXPECT_LE(g.yAxes.scale.from, -1.0L);
    EXPECT_GE(g.yAxes.scale.to, 1.0L);
    EXPECT_NEAR(double(g.xFactor), (plot.right - plot.left) / double(g.xAxes.scale.to - g.xAxes.scale.from), 1e-9);

    // From here on the result is only drawn for a person to look at; no assertion reads the
    // picture.
    for (const zRect* r : {&frame, &band, &area, &plot, &lg}) image.rectangle(*r);
    const zRect& ax = g.layout[layoutAxisRect];
    image.moveTo(ax.left, plot.top);
    image.lineTo(ax.left, plot.bottom);
    image.lineTo(plot.right, ax.bottom);
    std::filesystem::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/objects");
    image.writePng(std::string(CAVORIN_PICTURES_DIR) + "/objects/graph-layout.png");
}

TEST_F(GraphTest, FontsAndColoursInUseAreMarkedAndRemapped) {
    cGraph g(&doc, 1);
    g.frame.backgroundColor = 500;  // outside the table: nothing to mark, nothing read outside it
    g.legend.borderColor = 2;
    g.frame.labelFont.fontIndex = 3;
    // Marks may be left from building the graph, so they are cleared first and what is found below
    // comes from the one call.
    for (int i = 0; i < doc.colors.count(); ++i) doc.colors.entry(i)->used = 0;
    for (int i = 0; i < doc.fonts.count(); ++i) doc.fonts.item(i)->used = 0;
    g.markUsedFontsAndColors();
    EXPECT_TRUE(doc.colors.at(0).used);                        // axis colour and font colours
    EXPECT_TRUE(doc.colors.at(1).used);                        // symbol and fill colours
    EXPECT_TRUE(doc.colors.at(2).used);                        // grid and legend border
    EXPECT_TRUE(doc.colors.at(g.lineStyles[5].lineColor).used);
    EXPECT_TRUE(doc.fonts.at(0).used);
    EXPECT_TRUE(doc.fonts.at(1).used);
    // The default form names fonts 0 and 1, and 3 was set above. Font 2 is the one left out, which
    // catches a routine that marks everything.
    EXPECT_FALSE(doc.fonts.at(2).used);
    EXPECT_TRUE(doc.fonts.at(3).used);

    // Into a document whose user colours lie elsewhere: each index follows its colour.
    cColorTable target;
    target.append(0, 0, 0), target.append(255, 255, 255), target.append(192, 192, 192);
    target.setFirstUser(3);
    // One extra user colour at index 3 moves each copied one up by one, 3 to 4 and so on, while
    // the three fixed colours keep their places.
    target.append(1, 2, 3);
    for (int i = 3; i < doc.colors.count(); ++i) target.append(doc.colors.at(i).r, doc.colors.at(i).g, doc.colors.at(i).b);
    const int16_t before = g.lineStyles[5].lineColor;
    g.remapColors(doc.colors, target);
    EXPECT_EQ(g.lineStyles[5].lineColor, before + 1);
    EXPECT_EQ(g.legend.borderColor, 2);
}

TEST_F(GraphTest, ProgramLegendIsCutToAStorableText) {
    int32_t st = 0;
    cVar* text = keep(new cVar(varComputed, typeString, 0, nullptr, &st), "t");
    // The stored length has two bytes, so 65535 is the most it can hold. Uncut, 70000 would be
    // stored as 70000 - 65536 = 4464 and the rest of the form would be read from the wrong place.
    text->data->stringValue() = cString(std::string(70000, 'a'));
    cVar* y = vector({1, 2});
    cVar* none = nullptr;
    std::unique_ptr<cGraph> g(cGraph::cGraphFromVariables(&doc, &y, &none, &none, &text, 1));
    ASSERT_EQ(g->traceCount(), 1);
    EXPECT_EQ(g->traces()[0].legend.length(), 65535u);
    EXPECT_FALSE(writtenBytes([&](cFileStream& s) { return g->writeFile(s) == 1; }).empty());
}

}  // namespace
