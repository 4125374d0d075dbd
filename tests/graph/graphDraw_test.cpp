// Graph drawing: dash patterns, tick positions and labels, traces as recorded calls, pixels of
// the screen cache and of direct drawing, partial repaints, a failed cache, and the RTF picture
// played back against direct drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "objects/cDrawInfo.h"
#include "objects/dashPattern.h"
#include "graph/graphPaint.h"
#include "graphSupport.h"
#include "platform/heap.h"
#include "platform/test/imageDisplay.h"
#include "platform/wmf/wmfPlayer.h"
#include "platform/wmf/zMetafile.h"
#include "platform/zBitmap.h"
#include "util/cTape.h"
#include "support/rtfPicture.h"

namespace {

using lines = std::vector<std::string>;

std::string picturePath(const char* name) {
    const std::string dir = std::string(CAVORIN_PICTURES_DIR) + "/objects";
    std::filesystem::create_directories(dir);
    return dir + "/" + name;
}

bool dark(zColor c) { return zRed(c) + zGreen(c) + zBlue(c) < 384; }

class GraphDrawTest : public GraphTest {
protected:
    static void manual(cGraphAxes& a, const char* from, const char* to, const char* step) {
        a.scale.flags = 0;
        a.scale.fromText = from;
        a.scale.toText = to;
        a.scale.stepText = step;
        a.readNumbers();
    }
    // A graph of one trace y over x (either may be null), 300 x 200 pixels at 4 px/mm.
    std::unique_ptr<cGraph> graphOf(cVar* y, cVar* x = nullptr, cVar* err = nullptr) {
        auto g = std::make_unique<cGraph>(&doc, 1);
        cVar* none = nullptr;
        if (y || x) g->buildTracesFromVariables(&y, x ? &x : &none, err ? &err : &none, &none, 1);
        return g;
    }
    void drawOn(cGraph& g, zDisplay& d, int32_t x = 0, int32_t bottom = 200, int32_t w = 300, int32_t h = 200) {
        doc.currentDisplay = &d;
        cDrawInfo info;
        info.doc = &doc;
        info.areaLeft = info.areaTop = -100000;
        info.areaRight = info.areaBottom = 100000;
        g.draw(x, bottom, w, h, 0, info, 0);
    }
    // The calls between the data clip and its restore: grids and traces.
    static lines dataBlock(const RecordingDisplay& d) {
        lines out;
        bool in = false;
        for (const std::string& l : d.log()) {
            if (!in && l.rfind("intersectClipRect", 0) == 0) {
                in = true;
                continue;
            }
            if (in && l.rfind("restoreDC", 0) == 0) break;
            if (in) out.push_back(l);
        }
        return out;
    }
    static lines only(const lines& in, const std::string& first) {
        lines out;
        for (const std::string& l : in)
            if (l.rfind(first + " ", 0) == 0) out.push_back(l);
        return out;
    }
    static std::string at(const char* op, int32_t x, int32_t y) {
        return std::string(op) + " " + std::to_string(x) + " " + std::to_string(y);
    }
};

TEST_F(GraphDrawTest, DashPatternsCutLinesAndKeepTheirPhase) {
    RecordingDisplay d(zDisplay::kindPrinter);
    d.keepOnly("moveTo lineTo");
    cDashState s;
    initDashPattern(s, 1, 2, 0, 0);
    const std::vector<std::pair<int32_t, lines>> steps = {
        {7, {"lineTo 7 0"}},
        {14, {"lineTo 10 0", "moveTo 14 0"}},
        {30, {"moveTo 20 0", "lineTo 30 0"}},
        {40, {"moveTo 40 0"}},
        {40, {}},  // a zero-length line draws nothing and keeps the phase
        {45, {"lineTo 45 0"}},
    };
    for (const auto& [x, want] : steps) {
        d.clear();
        dashedLineTo(s, x, 0, d);
        EXPECT_EQ(d.log(), want) << x;
    }
    // Dots are never shorter than 2 units; each style's segments at unit 1.
    const std::vector<std::pair<int, std::vector<int64_t>>> patterns = {
        {1, {5, 5}}, {2, {2, 3}}, {3, {5, 3, 2, 3}}, {4, {5, 3, 2, 3, 2, 3}}};
    for (const auto& [style, want] : patterns) {
        initDashPattern(s, style, 1, 0, 0);
        EXPECT_EQ(std::vector<int64_t>(s.lengths, s.lengths + s.count), want) << style;
    }
    // A polyline of short lines keeps the rhythm of one long line.
    RecordingDisplay one(zDisplay::kindPrinter), many(zDisplay::kindPrinter);
    one.keepOnly("lineTo"), many.keepOnly("lineTo");
    initDashPattern(s, 3, 1, 0, 0);
    dashedLineTo(s, 100, 0, one);
    initDashPattern(s, 3, 1, 0, 0);
    for (int x = 1; x <= 100; ++x) dashedLineTo(s, x, 0, many);
    std::vector<int32_t> ends;
    for (const std::string& l : one.log()) ends.push_back(std::stoi(l.substr(7)));
    std::vector<int32_t> covered;
    for (const std::string& l : many.log()) covered.push_back(std::stoi(l.substr(7)));
    for (int32_t e : ends) EXPECT_NE(std::find(covered.begin(), covered.end(), e), covered.end()) << e;

    // Lines longer than 32 bits can count are measured and cut in 64 bits.
    initDashPattern(s, 1, 1, 0, 0);
    int32_t x = 2000000000, y = 2000000000;
    dashStartLine(s, x, y);
    EXPECT_EQ(s.length, 2828427125);
    EXPECT_EQ(x, 3);
    EXPECT_EQ(y, 3);
    initDashPattern(s, 1, 1, -2000000000, 0);
    x = 2000000000, y = 0;
    dashStartLine(s, x, y);
    EXPECT_EQ(s.endPos, 4000000000);
    EXPECT_EQ(x, -1999999995);
}

TEST_F(GraphDrawTest, TickPositionsGridAndLabels) {
    RecordingDisplay d(zDisplay::kindPrinter);
    d.keepOnly("moveTo lineTo textOut intersectClipRect restoreDC");
    auto g = graphOf(nullptr);
    g->yAxes.flags = axesMajorGrid;
    manual(g->yAxes, "0.3", "2.1", "0.5");
    manual(g->xAxes, "0", "10", "5");
    drawOn(*g, d);
    const zRect plot = g->layout[layoutPlotRect];
    ASSERT_GT(g->yFactor, 0);
    // Grid lines at the multiples of the step inside the range.
    std::vector<int32_t> want;
    for (long double t : {0.5L, 1.0L, 1.5L, 2.0L})
        want.push_back(plot.bottom - int32_t(std::floor(g->yFactor * (t - 0.3L + 1e-6L / g->yFactor))));
    std::vector<int32_t> got;
    for (const std::string& l : only(dataBlock(d), "moveTo")) got.push_back(std::stoi(l.substr(l.rfind(' '))));
    EXPECT_EQ(got, want);
    // The left labels come first, from the bottom up.
    std::vector<std::string> texts;
    for (const drawnRun& r : drawnRuns(d)) texts.push_back(r.text);
    ASSERT_GE(texts.size(), 5u);
    EXPECT_EQ(texts[0], "no valid traces");
    EXPECT_EQ(lines(texts.begin() + 1, texts.begin() + 5), (lines{"0.5", "1", "1.5", "2"}));

    // A step that is not positive: the from and to of the scale only.
    g->yAxes.scale.stepText = "0";
    g->yAxes.readNumbers();
    g->colorsChanged();
    d.clear();
    drawOn(*g, d);
    texts.clear();
    for (const drawnRun& r : drawnRuns(d)) texts.push_back(r.text);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(lines(texts.begin() + 1, texts.begin() + 3), (lines{"0.3", "2.1"}));

    // Values that only rounding keeps from 0 print as 0.
    manual(g->yAxes, "-1", "1", "0.1");
    g->colorsChanged();
    d.clear();
    drawOn(*g, d);
    texts.clear();
    for (const drawnRun& r : drawnRuns(d)) texts.push_back(r.text);
    ASSERT_GE(texts.size(), 22u);
    EXPECT_EQ(texts[11], "0");
    for (const std::string& t : texts) EXPECT_EQ(t.find('E'), std::string::npos) << t;
}

TEST_F(GraphDrawTest, MinorTickOffsets) {
    cGraphAxes a;
    a.scale.flags = scaleLogarithmic;
    a.scale.step = 1;
    int32_t off[256];
    a.scale.subDivisions = 9;
    ASSERT_EQ(cGraph::minorTickOffsets(a, 100, off), 8);
    EXPECT_EQ(std::vector<int32_t>(off, off + 8), (std::vector<int32_t>{30, 48, 60, 70, 78, 85, 90, 95}));
    a.scale.subDivisions = 2;
    ASSERT_EQ(cGraph::minorTickOffsets(a, 100, off), 1);
    EXPECT_EQ(off[0], 69);
    // Linear: evenly between the major ticks; none for fewer than 2 sub-divisions.
    a.scale.flags = 0;
    a.scale.step = 0.5;
    a.scale.subDivisions = 4;
    ASSERT_EQ(cGraph::minorTickOffsets(a, 100, off), 3);
    EXPECT_EQ(std::vector<int32_t>(off, off + 3), (std::vector<int32_t>{13, 25, 38}));
    a.scale.subDivisions = 1;
    EXPECT_EQ(cGraph::minorTickOffsets(a, 100, off), 0);
}

TEST_F(GraphDrawTest, SegmentsAreCutAtThePlotBorder) {
    zPoint a, b;
    // From inside to far outside: ends on the border.
    ASSERT_EQ(cGraph::clipSegment(10, 10, 1e30L, 10, 100, 50, 0, 1, a, b), 1);
    EXPECT_EQ(a, (zPoint{10, 10}));
    EXPECT_EQ(b, (zPoint{100, 10}));
    ASSERT_EQ(cGraph::clipSegment(50, 25, 150, 75, 100, 50, 0, 1, a, b), 1);
    EXPECT_EQ(b, (zPoint{100, 50}));
    // Both ends outside, crossing: the middle.
    ASSERT_EQ(cGraph::clipSegment(-50, -25, 150, 75, 100, 50, 1, 1, a, b), 1);
    EXPECT_EQ(a, (zPoint{0, 0}));
    EXPECT_EQ(b, (zPoint{100, 50}));
    // Missing the box, and beyond the range of doubles.
    EXPECT_EQ(cGraph::clipSegment(-50, 60, 150, 60, 100, 50, 1, 1, a, b), 0);
    ASSERT_EQ(cGraph::clipSegment(50, 25, 50, 1e400L, 100, 50, 0, 1, a, b), 1);
    EXPECT_EQ(b, (zPoint{50, 50}));
}

TEST_F(GraphDrawTest, TracesAsRecordedCalls) {
    RecordingDisplay d(zDisplay::kindPrinter);
    d.keepOnly("moveTo lineTo fillRect textOut intersectClipRect restoreDC");
    auto setUp = [&](cGraph& g) {
        manual(g.xAxes, "0", "10", "2");
        manual(g.yAxes, "0", "10", "2");
    };
    auto devX = [](const cGraph& g, double v) { return g.layout[layoutPlotRect].left + int32_t(std::floor(g.xFactor * v)); };
    auto devY = [](const cGraph& g, double v) { return g.layout[layoutPlotRect].bottom - int32_t(std::floor(g.yFactor * v)); };

    // A line leaving the plot ends on its border.
    auto g = graphOf(vector({5, 50}), vector({2, 8}, "x"));
    setUp(*g);
    drawOn(*g, d);
    lines calls = dataBlock(d);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], at("moveTo", devX(*g, 2), devY(*g, 5)));
    EXPECT_TRUE(calls[1].rfind("lineTo ", 0) == 0);
    EXPECT_EQ(std::stoi(calls[1].substr(calls[1].rfind(' '))), g->layout[layoutPlotRect].top) << calls[1];

    // One crossing the plot shows its middle.
    g = graphOf(vector({-10, 20}), vector({-10, 20}, "x"));
    setUp(*g);
    d.clear();
    drawOn(*g, d);
    calls = dataBlock(d);
    const zRect plot = g->layout[layoutPlotRect];
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], at("moveTo", plot.left, plot.bottom));
    EXPECT_EQ(calls[1], at("lineTo", plot.right, plot.top));

    // No traces.
    g = graphOf(nullptr);
    setUp(*g);
    d.clear();
    drawOn(*g, d);
    EXPECT_EQ(dataBlock(d), (lines{"textOut " + std::to_string(plot.left + 10) + " " +
                                   std::to_string((plot.top + plot.bottom) / 2 - 10) + " \"no valid traces\""}));

    // A lone point without symbols: a plus of 2-unit strokes.
    g = graphOf(scalar(5, "y"), scalar(5, "x"));
    setUp(*g);
    d.clear();
    drawOn(*g, d);
    const int32_t X = devX(*g, 5), Y = devY(*g, 5);
    EXPECT_EQ(dataBlock(d), (lines{at("moveTo", X, Y), at("moveTo", X, Y), at("lineTo", X, Y - 2), at("moveTo", X, Y),
                                   at("lineTo", X, Y + 2), at("moveTo", X, Y), at("lineTo", X + 2, Y),
                                   at("moveTo", X, Y), at("lineTo", X - 2, Y), at("moveTo", X, Y)}));

    // Two bar traces over the same x: a third of the spacing wide, centred on the same x.
    cVar* xs = vector({2, 4, 6, 8}, "x");
    cVar* ys[2] = {vector({3, 5, 7, 9}), vector({1, 2, 3, 4}, "z")};
    cVar* xv[2] = {xs, xs};
    cVar* none[2] = {nullptr, nullptr};
    g = std::make_unique<cGraph>(&doc, 1);
    g->buildTracesFromVariables(ys, xv, none, none, 2);
    for (int i = 0; i < 2; ++i) g->lineStyles[i].traceType = traceTypeBar, g->lineStyles[i].flags = lineStyleFill;
    setUp(*g);
    d.clear();
    drawOn(*g, d);
    calls = only(dataBlock(d), "fillRect");
    ASSERT_EQ(calls.size(), 8u);
    const int32_t W = g->layout[layoutPlotRect].width();
    const int32_t half = W / 4 / 6;
    for (int i = 0; i < 4; ++i) {
        const int32_t cx = devX(*g, 2.0 * (i + 1));
        for (int trace = 0; trace < 2; ++trace) {
            int l, t, r, b;
            ASSERT_EQ(std::sscanf(calls[size_t(trace * 4 + i)].c_str(), "fillRect %d %d %d %d", &l, &t, &r, &b), 4);
            EXPECT_EQ(l, cx - half);
            EXPECT_EQ(r, cx + half);
            EXPECT_EQ(t, devY(*g, trace == 0 ? 3 + 2 * i : 1 + i));
        }
    }

    // A negative bar hangs from a bottom axis placed at 0; without a visible point, no bars.
    g = graphOf(vector({-5}), vector({5}, "x"));
    g->lineStyles[0].traceType = traceTypeBar;
    manual(g->xAxes, "0", "10", "2");
    manual(g->yAxes, "-10", "10", "5");
    g->xAxes.first.flags |= axisAtValue;
    g->xAxes.first.atText = "0";
    g->xAxes.first.readAt();
    d.clear();
    drawOn(*g, d);
    calls = only(dataBlock(d), "fillRect");
    ASSERT_EQ(calls.size(), 1u);
    int l, t, r, b;
    ASSERT_EQ(std::sscanf(calls[0].c_str(), "fillRect %d %d %d %d", &l, &t, &r, &b), 4);
    EXPECT_EQ(t, g->layout[layoutAxisRect].bottom);
    EXPECT_EQ(b, devY(*g, 5.0));  // -5 lies 5 above the scale's from
    EXPECT_GT(t, g->layout[layoutPlotRect].top);
    EXPECT_LT(t, b);
    g->traces()[0].xVar = vector({50}, "x");
    d.clear();
    drawOn(*g, d);
    EXPECT_TRUE(only(dataBlock(d), "fillRect").empty());
}

TEST_F(GraphDrawTest, DefaultGraphPixelsAndDataOnlyRepaint) {
    cVar* y = vector({0, 10});
    cVar* x = vector({0, 10}, "x");
    auto g = graphOf(y, x);
    ImageDisplay image(300, 200);
    drawOn(*g, image);
    image.writePng(picturePath("graph-default.png"));
    ASSERT_NE(g->cachedBitmap(), nullptr);
    const zRect plot = g->layout[layoutPlotRect];
    const zRect ax = g->layout[layoutAxisRect];
    EXPECT_EQ(image.at(0, 0), zRgb(0, 0, 0));
    for (int32_t row = plot.top; row <= plot.bottom; ++row) EXPECT_EQ(image.at(ax.left, row), zRgb(0, 0, 0)) << row;
    // The diagonal at mid-height.
    const int32_t mid = (plot.top + plot.bottom) / 2;
    const long double v = (plot.bottom - mid) / g->yFactor + g->yAxes.scale.from;
    const int32_t cx = plot.left + int32_t(std::floor(g->xFactor * (v - g->xAxes.scale.from)));
    bool near = false;
    for (int32_t dx = -1; dx <= 1; ++dx) near = near || image.at(cx + dx, mid) == zRgb(0, 0, 0);
    EXPECT_TRUE(near) << cx << " " << mid;

    // Direct drawing (a printer's way) gives the same pixels as the screen cache.
    ImageDisplay direct(300, 200, zDisplay::kindBitmap);
    auto h = graphOf(y, x);
    drawOn(*h, direct);
    zPoint where;
    EXPECT_TRUE(direct.samePixels(image, &where)) << where.x << " " << where.y;

    // New data on manual scales repaints the data clip only; a legend beside the plot stays.
    g->traces()[0].legend = "data";
    g->legend.flags = legendShown | legendVertical;
    g->remeasureLegend();
    manual(g->xAxes, "0", "10", "2");
    manual(g->yAxes, "0", "10", "2");
    g->colorsChanged();
    drawOn(*g, image);
    ImageDisplay before(300, 200);
    before.bitBlt(0, 0, 300, 200, image, 0, 0, zGdi::srcCopy);
    double ten = 10, zero = 0;
    y->data->setRealAt(0, &ten);
    y->data->setRealAt(1, &zero);
    y->flags |= varChanged;
    g->checkRefresh();
    ASSERT_TRUE(g->needsRefresh());
    drawOn(*g, image);
    EXPECT_EQ(g->redrawLevel, 2);
    image.writePng(picturePath("graph-data-repaint.png"));
    const zRect clip = g->layout[layoutClipRect];
    int changedInside = 0;
    for (int32_t yy = 0; yy < 200; ++yy)
        for (int32_t xx = 0; xx < 300; ++xx) {
            if (clip.contains(zPoint{xx, yy})) {
                changedInside += image.at(xx, yy) != before.at(xx, yy);
                continue;
            }
            ASSERT_EQ(image.at(xx, yy), before.at(xx, yy)) << xx << " " << yy;
        }
    EXPECT_GT(changedInside, 100);

    // An automatic y scale repaints the axes area instead; an unchanged graph only copies.
    g->yAxes.scale.flags = scaleAutomatic;
    y->flags |= varChanged;
    g->checkRefresh();
    drawOn(*g, image);
    EXPECT_EQ(g->redrawLevel, 1);
    RecordingDisplay copyOnly(zDisplay::kindWindow, &image);
    drawOn(*g, copyOnly);
    EXPECT_EQ(copyOnly.log(), (lines{"bitBlt 0 0 300 200 0 0 0x00CC0020"}));
    // A refresh pass over a graph that has nothing new leaves the window alone.
    copyOnly.clear();
    doc.currentDisplay = &copyOnly;
    cDrawInfo refresh;
    refresh.doc = &doc;
    refresh.objectsOnly = 1;
    refresh.areaRight = refresh.areaBottom = 1000;
    g->draw(0, 200, 300, 200, 0, refresh, 0);
    EXPECT_TRUE(copyOnly.log().empty());
}

TEST_F(GraphDrawTest, FailedCacheDrawsDirectlyAndEmptySizeDrawsNothing) {
    cVar* y = vector({0, 10});
    auto g = graphOf(y);
    ImageDisplay cached(300, 200), direct(300, 200);
    drawOn(*g, cached);
    zBitmap* kept = g->cachedBitmap();
    ASSERT_NE(kept, nullptr);
    // Width or height 0: nothing drawn, the bitmap kept.
    ImageDisplay untouched(300, 200);
    drawOn(*g, untouched, 0, 200, 0, 200);
    drawOn(*g, untouched, 0, 200, 300, 0);
    EXPECT_EQ(g->cachedBitmap(), kept);
    EXPECT_EQ(untouched.at(0, 0), zRgb(255, 255, 255));

    auto h = graphOf(y);
    heapFailAbove(1000);
    drawOn(*h, direct);
    heapFailAbove(0);
    EXPECT_EQ(h->cachedBitmap(), nullptr);
    zPoint where;
    EXPECT_TRUE(direct.samePixels(cached, &where)) << where.x << " " << where.y;
}

TEST_F(GraphDrawTest, FrameBorderShadowAndTheirColours) {
    auto g = graphOf(vector({1, 2}));
    g->frame.border = borderMedium;
    g->frame.flags |= frameShadow;
    ImageDisplay image(300, 200);
    drawOn(*g, image);
    image.writePng(picturePath("graph-shadow.png"));
    const zRect f = g->layout[layoutFrameRect];
    const int32_t b = g->borderWidth, s = g->shadowOffset;
    ASSERT_EQ(b, 4);
    ASSERT_EQ(s, 4);
    EXPECT_EQ(image.at(f.left - b, f.top - b), zRgb(0, 0, 0));
    EXPECT_EQ(image.at(f.right + b, f.bottom + b), zRgb(128, 128, 128));
    // The notches beside the shadow show the page.
    EXPECT_EQ(image.at(f.left - b, f.bottom + b), zRgb(255, 255, 255));
    EXPECT_EQ(image.at(f.right + b, f.top - b), zRgb(255, 255, 255));

    // Shadows stand out from a grey text or background entry.
    const zColor black = zRgb(0, 0, 0), greyC = zRgb(128, 128, 128), white = zRgb(255, 255, 255);
    struct shadowCase {
        zColor entry0, entry1, want;
    };
    for (const shadowCase& c : {shadowCase{black, white, greyC}, shadowCase{black, greyC, black},
                                shadowCase{greyC, black, zRgb(192, 192, 192)}, shadowCase{greyC, white, black}}) {
        cColorTable t;
        t.append(zRed(c.entry0), zGreen(c.entry0), zBlue(c.entry0));
        t.append(zRed(c.entry1), zGreen(c.entry1), zBlue(c.entry1));
        EXPECT_EQ(shadowColor(t, c.entry0, c.entry1), c.want);
    }
}

// The first dark pixel along a row from x0 rightwards, or a column from y0 upwards; -1 for none.
int32_t darkInRow(const ImageDisplay& d, int32_t row, int32_t x0) {
    for (int32_t x = x0; x < d.width(); ++x)
        if (dark(d.at(x, row))) return x;
    return -1;
}
int32_t darkInColumn(const ImageDisplay& d, int32_t column, int32_t y0) {
    for (int32_t y = y0; y >= 0; --y)
        if (dark(d.at(column, y))) return y;
    return -1;
}

TEST_F(GraphDrawTest, RtfPictureShowsTheGraphWhereDirectDrawingDoes) {
    doc.screenDisplay = &screen;
    auto g = graphOf(vector({0, 10}), vector({0, 10}, "x"));
    for (cGraphAxes* a : {&g->xAxes, &g->yAxes})
        for (cGraphAxis* axis : {&a->first, &a->second}) axis->ticks = 0, axis->label.flags &= uint8_t(~labelShown);
    cTape out;
    ASSERT_EQ(g->writeRtf(out), 1);
    const std::string rtf(reinterpret_cast<const char*>(out.buffer()), out.position());
    EXPECT_NE(rtf.find("\\picw7507\\pich5007\\picwgoal4256\\pichgoal2839\n010009000003"), std::string::npos)
        << rtf.substr(0, 120);
    // The document is as it was.
    EXPECT_EQ(doc.currentDisplay, &screen);
    EXPECT_EQ(doc.hScale, 4.0);

    ASSERT_NE(rtf.find('\n'), std::string::npos);
    const std::vector<uint8_t> bytes = rtfPictureBytes(rtf);
    zMetafile picture;
    ASSERT_TRUE(picture.fromBits(bytes.data(), bytes.size()));
    ImageDisplay played(300, 200), direct(300, 200, zDisplay::kindPrinter);
    ASSERT_TRUE(playMetafile(picture, played, zRect{0, 0, 300, 200}));
    played.writePng(picturePath("graph-rtf-played.png"));
    auto h = graphOf(vector({0, 10}), vector({0, 10}, "x"));
    for (cGraphAxes* a : {&h->xAxes, &h->yAxes})
        for (cGraphAxis* axis : {&a->first, &a->second}) axis->ticks = 0, axis->label.flags &= uint8_t(~labelShown);
    drawOn(*h, direct);

    const int32_t row = 100;
    const int32_t axisDirect = darkInRow(direct, row, 3), axisPlayed = darkInRow(played, row, 3);
    ASSERT_GT(axisDirect, 3);
    EXPECT_NEAR(axisPlayed, axisDirect, 2);
    const int32_t traceDirect = darkInRow(direct, row, axisDirect + 3), tracePlayed = darkInRow(played, row, axisPlayed + 3);
    ASSERT_GT(traceDirect, axisDirect + 3);
    EXPECT_NEAR(tracePlayed, traceDirect, 2);
    const int32_t bottomDirect = darkInColumn(direct, 200, 195), bottomPlayed = darkInColumn(played, 200, 195);
    ASSERT_GT(bottomDirect, 100);
    EXPECT_NEAR(bottomPlayed, bottomDirect, 2);
}

TEST_F(GraphDrawTest, TitlesAndLegendPicture) {
    cVar* x = vector({1, 2, 3, 4, 5}, "x");
    cVar* ys[3] = {vector({1, 3, 2, 5, 4}), vector({2, 1, 4, 3, 5}, "z"), vector({4, 4, 1, 2, 1}, "w")};
    cVar* xs[3] = {x, x, x};
    cVar* none[3] = {nullptr, nullptr, nullptr};
    cGraph g(&doc, 1);
    g.buildTracesFromVariables(ys, xs, none, none, 3);
    g.traces()[0].legend = "thick line";
    g.traces()[1].legend = "bars";
    g.traces()[2].legend = "symbols";
    g.lineStyles[0].lineWidth = 5;
    g.lineStyles[1].traceType = traceTypeBar;
    g.lineStyles[1].flags = lineStyleFill | lineStyleLine;
    g.lineStyles[2].flags = lineStyleSymbols;
    g.lineStyles[2].symbolColor = 5;
    g.titles.flags = titleLeftShown | titleBottomShown | titleRightShown | titleTopShown;
    g.titles.left = "left";
    g.titles.bottom = "bottom";
    g.titles.right = "right";
    g.titles.top = "A \\btitle";
    g.legend.flags = legendShown | legendVertical | legendShadow;
    g.remeasureLegend();
    g.xAxes.flags = g.yAxes.flags = axesMajorGrid | axesMinorGrid;
    g.frame.majorGridStyle = 2;
    g.frame.minorGridStyle = 1;
    g.setWidth(120);
    g.setHeight(80);
    ImageDisplay image(480, 320);
    drawOn(g, image, 0, 320, 480, 320);
    image.writePng(picturePath("graph-titles-legend.png"));
    const zRect lg = g.layout[layoutLegendRect];
    ASSERT_FALSE(lg.isEmpty());
    EXPECT_EQ(image.at(lg.right - 1, lg.bottom - 1), zRgb(128, 128, 128));  // the shadow
    // The left title reads upwards, after the hatched bars: its ink is taller than wide.
    const zRect band = g.layout[layoutTitleRect], area = g.layout[layoutAxesRect];
    zRect ink{10000, 10000, -1, -1};
    for (int32_t yy = band.top; yy < band.bottom; ++yy)
        for (int32_t xx = band.left; xx < area.left; ++xx)
            if (dark(image.at(xx, yy))) ink = zRect{std::min(ink.left, xx), std::min(ink.top, yy), std::max(ink.right, xx), std::max(ink.bottom, yy)};
    EXPECT_GT(ink.height(), ink.width()) << ink.left << " " << ink.top << " " << ink.right << " " << ink.bottom;

    // On a printer: one entry per trace, the thick line no thicker than half a line less 2.
    RecordingDisplay d(zDisplay::kindPrinter);
    d.keepOnly("pushPen textOut intersectClipRect");
    drawOn(g, d, 0, 320, 480, 320);
    const lines& log = d.log();
    size_t legendAt = 0;
    for (size_t i = 0; i < log.size(); ++i)
        if (log[i].rfind("intersectClipRect", 0) == 0) legendAt = i;
    ASSERT_GT(legendAt, 0u);
    std::vector<std::string> texts;
    int32_t thickest = 0;
    for (size_t i = legendAt; i < log.size(); ++i) {
        int style = 0, width = 0;
        if (std::sscanf(log[i].c_str(), "pushPen pen %d %d", &style, &width) == 2) thickest = std::max(thickest, width);
        const size_t q = log[i].find('"');
        if (log[i].rfind("textOut", 0) == 0) texts.push_back(log[i].substr(q + 1, log[i].size() - q - 2));
    }
    EXPECT_EQ(texts, (lines{"thick line", "bars", "symbols"}));
    zTextMetrics tm;
    std::unique_ptr<zFont> font(doc.createFont(g.legend.font, 0, false));
    d.pushFont(font.get());
    d.getTextMetrics(tm);
    d.popFont();
    // Half a line less 2, or a fifteenth of the sample (10 mm less two 1 mm gaps).
    const int32_t h = tm.height + tm.externalLeading;
    EXPECT_EQ(thickest, std::min(h / 2 - 2, (std::max(40, 2 * h) - 8) / 15));
    EXPECT_LT(thickest, 20);
}

TEST_F(GraphDrawTest, ErrorBarsMatrixRowsLogAxesAndValuesWithoutANumber) {
    RecordingDisplay d(zDisplay::kindPrinter);
    d.keepOnly("moveTo lineTo intersectClipRect restoreDC");
    auto scales = [&](cGraph& g) {
        manual(g.xAxes, "0", "10", "2");
        manual(g.yAxes, "0", "10", "2");
    };
    // A scalar error: a bar of the full error length with caps, the current point back after.
    auto g = graphOf(vector({5}), vector({5}, "x"), scalar(4));
    scales(*g);
    drawOn(*g, d);
    const zRect plot = g->layout[layoutPlotRect];
    const int32_t X = plot.left + int32_t(std::floor(g->xFactor * 5)), Y = plot.bottom - int32_t(std::floor(g->yFactor * 5));
    const int32_t e = int32_t(std::floor(0.5L * g->yFactor * 4));
    const int32_t cap = 2 * 1;  // twice the pen: 0.25 mm lines give 1-unit error pens at 4 px/mm
    EXPECT_EQ(dataBlock(d), (lines{at("moveTo", X, Y), at("moveTo", X, Y - e), at("lineTo", X, Y + e),
                                   at("moveTo", X - cap, Y - e), at("lineTo", X + cap + 1, Y - e),
                                   at("moveTo", X - cap, Y + e), at("lineTo", X + cap + 1, Y + e), at("moveTo", X, Y)}));

    // Row 0 of a matrix: one polyline per row.
    g = graphOf(matrix(3, 4, [](uint32_t r, uint32_t c) { return 1.0 + r + c; }));
    scales(*g);
    d.clear();
    drawOn(*g, d);
    lines calls = dataBlock(d);
    EXPECT_EQ(only(calls, "moveTo").size(), 3u);
    EXPECT_EQ(only(calls, "lineTo").size(), 9u);

    // A value that is no number breaks the line; huge values are cut at the border.
    g = graphOf(vector({1, NAN, 3, 4, 1e300, -1e300, INFINITY}));
    scales(*g);
    d.clear();
    drawOn(*g, d);
    calls = dataBlock(d);
    const int32_t x3 = plot.left + int32_t(std::floor(g->xFactor * 3)), x4 = plot.left + int32_t(std::floor(g->xFactor * 4));
    auto dy = [&](double v) { return g->layout[layoutPlotRect].bottom - int32_t(std::floor(g->yFactor * v)); };
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls[0], at("moveTo", plot.left + int32_t(std::floor(g->xFactor * 1)), dy(1)));
    EXPECT_EQ(calls[1], at("moveTo", x3, dy(3)));
    EXPECT_EQ(calls[2], at("lineTo", x4, dy(4)));
    EXPECT_EQ(calls[3].substr(calls[3].rfind(' ') + 1), std::to_string(plot.top)) << calls[3];

    // On a logarithmic axis 0 has no logarithm: the line runs down out of the plot.
    g = graphOf(vector({10, 0}));
    scales(*g);
    g->yAxes.scale.flags = scaleLogarithmic;
    g->yAxes.scale.fromText = "0";  // decades: 1 to 100
    g->yAxes.scale.toText = "2";
    g->yAxes.scale.stepText = "1";
    g->yAxes.readNumbers();
    d.clear();
    drawOn(*g, d);
    calls = dataBlock(d);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], at("moveTo", g->layout[layoutPlotRect].left + int32_t(std::floor(g->xFactor)),
                           g->layout[layoutPlotRect].bottom - int32_t(std::floor(g->yFactor))));
    EXPECT_EQ(calls[1].substr(calls[1].rfind(' ') + 1), std::to_string(g->layout[layoutPlotRect].bottom)) << calls[1];
}

TEST_F(GraphDrawTest, PrintingLaysAScreenGraphOutAgainAndASecondPrintMovesIt) {
    auto g = graphOf(vector({0, 10}), vector({0, 10}, "x"));
    ImageDisplay screenImage(300, 200);
    drawOn(*g, screenImage);
    const zRect screenPlot = g->layout[layoutPlotRect];
    // The printer at twice the resolution: laid out again for its size.
    RecordingDisplay printer(zDisplay::kindPrinter);
    doc.hScale = doc.vScale = 8.0;
    drawOn(*g, printer, 40, 440, 600, 400);
    const zRect first = g->layout[layoutPlotRect];
    EXPECT_NEAR(first.width(), 2 * screenPlot.width(), 12);
    EXPECT_GE(first.left, 40);
    EXPECT_LE(first.bottom, 440);
    // The same size again elsewhere on the page: every rectangle moves with the object.
    zRect before[layoutRectCount];
    std::copy(std::begin(g->layout), std::end(g->layout), before);
    drawOn(*g, printer, 140, 1040, 600, 400);
    for (int i = 0; i < layoutRectCount; ++i) EXPECT_EQ(g->layout[i], before[i].offset(100, 600)) << i;
}

}  // namespace
