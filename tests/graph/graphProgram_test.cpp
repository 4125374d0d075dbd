// A graph statement end to end: a program compiled and run, its GRAPH output built into the
// Draft's object list as a frozen graph, the Draft's object section written and read back, and
// the graph drawn on the screen beside a live graph bound to the same variables by name.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <cstdio>
#include <numbers>

#include "interp/cExecutor.h"
#include "interp/runHost.h"
#include "interp/streamFiles.h"
#include "graph/cGraph.h"
#include "objects/cObjectList.h"
#include "player/playerRun.h"
#include "graphDraft.h"
#include "graphSupport.h"
#include "objects/cDrawInfo.h"
#include "platform/test/imageDisplay.h"
#include "support/runHarness.h"

namespace {

// The graph document at the screen's 96 dpi.
class GraphProgramTest : public GraphTest {
protected:
    void SetUp() override {
        GraphTest::SetUp();
        doc.hScale = doc.vScale = doc.layoutScale = 96.0 / 25.4;
    }
    // Draws the graph on the screen with its box's bottom left corner at (x, bottom).
    void drawOnScreen(cGraph& g, ImageDisplay& image, int32_t x, int32_t bottom) {
        doc.currentDisplay = &image;
        int32_t pw = 0, pa = 0, pd = 0, sw = 0, sd = 0;
        g.computeExtent(pw, pa, pd, sw, sd);
        cDrawInfo info;
        info.doc = &doc;
        info.areaRight = image.width();
        info.areaBottom = image.height();
        g.draw(x, bottom, g.pixelWidth(image), g.pixelHeight(image), 0, info, 0);
    }
};

bool dark(zColor c) { return zRed(c) + zGreen(c) + zBlue(c) < 384; }

TEST_F(GraphProgramTest, GraphStatementPutsAFrozenGraphInTheDraft) {
    cGraphDraft draft(doc);
    ASSERT_EQ(runIntoDraft("x = 0 .. 2 * PI LEN 200\ny = SIN(x)\nGRAPH y : x\n", doc, draft), 0);
    ASSERT_EQ(draft.failures, 0);
    ASSERT_EQ(draft.objects.count(), 1);
    auto* g = static_cast<cGraph*>(draft.objects.object(0));
    ASSERT_EQ(g->traceCount(), 1);
    EXPECT_TRUE(g->isFrozen());
    cGraphTrace& t = g->traces()[0];
    EXPECT_TRUE(t.isFrozen());
    EXPECT_EQ(t.yName.str(), "y");
    EXPECT_EQ(t.xName.str(), "x");
    t.computeYRange();
    t.computeXRange();
    EXPECT_NEAR(t.yMin, -1, 1e-3);
    EXPECT_NEAR(t.yMax, 1, 1e-3);
    EXPECT_DOUBLE_EQ(t.xMin, 0);
    EXPECT_NEAR(t.xMax, 2 * std::numbers::pi, 1e-12);

    g->clearRefresh();  // drawn once; the stale bit is never read back
    const auto section = writtenBytes([&](cFileStream& s) { return draft.objects.write(s) == 1; });
    cObjectList back;
    back.setOwner(&doc);
    ASSERT_TRUE(readBytes(section, [&](cFileStream& s) { return back.read(s) == 1; }));
    ASSERT_EQ(back.count(), 1);
    back.setEntryBits(0, objectEntryTaken | objectEntryPlaced);  // the Draft's text refers to it
    EXPECT_EQ(writtenBytes([&](cFileStream& s) { return back.write(s) == 1; }), section);
}

TEST_F(GraphProgramTest, SineGraphDrawsOnTheScreenAsALiveGraphDoes) {
    cGraphDraft draft(doc), report(doc);
    cScriptedDialogs dialogs;
    cTextRunSetup setup;
    setup.draft = &draft;
    setup.report = &report;
    setup.dialogs = &dialogs;
    setup.goOn = [](cExecutor& executor, void* context) {
        *static_cast<cExecutor**>(context) = &executor;
        return true;
    };
    cExecutor* executor = nullptr;
    setup.context = &executor;
    // While the program runs, a live graph is bound by name to its y and x and drawn.
    const int32_t left = 30, bottom = 230;
    ImageDisplay live(360, 260);
    int livePoints = 0;
    draft.onGraph = [&](cVar* const* y, cVar* const* x, cVar* const* err, cVar* const* legend, int count) {
        ASSERT_TRUE(executor && executor->module);
        cGraph g(&doc, 1);
        g.buildTracesFromVariables(y, x, err, legend, count);
        cGraphTrace& t = g.traces()[0];
        t.yVar = t.xVar = nullptr;
        g.bindVariables(executor->module);
        ASSERT_NE(t.yVar, nullptr);
        ASSERT_NE(t.xVar, nullptr);
        livePoints = int(t.yVar->dims[0]);
        drawOnScreen(g, live, left, bottom);
    };
    FILE* err = std::tmpfile();
    const int status = runProgramText("x = 0 .. 2 * PI LEN 200\ny = SIN(x)\nGRAPH y : x\n", setup, err);
    std::fclose(err);
    ASSERT_EQ(status, 0);
    ASSERT_EQ(draft.objects.count(), 1);
    EXPECT_EQ(livePoints, 200);
    auto* g = static_cast<cGraph*>(draft.objects.object(0));

    ImageDisplay image(360, 260);
    drawOnScreen(*g, image, left, bottom);
    image.writePng(std::string(CAVORIN_PICTURES_DIR) + "/objects/graph-sine.png");
    const int32_t w = g->pixelWidth(image), h = g->pixelHeight(image);
    ASSERT_EQ(w, 284);
    ASSERT_EQ(h, 189);
    const int32_t top = bottom - h;
    // The layout is the screen cache's: shifted by the box's corner on the window.
    const zRect plot = g->layout[layoutPlotRect].offset(left, top);
    const zRect frame = g->layout[layoutFrameRect].offset(left, top);
    const zRect axes = g->layout[layoutAxisRect].offset(left, top);
    EXPECT_TRUE(axes.left >= frame.left && axes.right < frame.right && axes.top >= frame.top && axes.bottom < frame.bottom);
    for (int i = 0; i < 200; i += 9) {
        const long double t = 2 * std::numbers::pi_v<long double> * i / 199;
        const int32_t px = plot.left + int32_t(std::floor(g->xFactor * (t - g->xAxes.scale.from)));
        const int32_t py = plot.bottom - int32_t(std::floor(g->yFactor * (std::sin(t) - g->yAxes.scale.from)));
        bool near = false;
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx) near = near || dark(image.at(px + dx, py + dy));
        EXPECT_TRUE(near) << i << ": " << px << " " << py;
    }
    for (int32_t y = 0; y < image.height(); ++y)
        for (int32_t x = 0; x < image.width(); ++x)
            if (x < left || x >= left + w || y < top || y >= bottom) {
                ASSERT_EQ(image.at(x, y), zRgb(255, 255, 255)) << x << " " << y;
            }
    zPoint where;
    EXPECT_TRUE(live.samePixels(image, &where)) << where.x << " " << where.y;
}

}  // namespace
