// A graph statement end to end: a program compiled and run, its GRAPH output built into the
// Draft's object list as a frozen graph, and the Draft's object section written and read back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>

#include "interp/runHost.h"
#include "interp/streamFiles.h"
#include "objects/cGraph.h"
#include "objects/cObjectList.h"
#include "player/playerRun.h"
#include "rendererSupport.h"
#include "support/runHarness.h"

namespace {

// The Draft as program output reaches it: text is dropped, graphs go into its object list.
class cGraphDraft : public cRunDocument {
public:
    explicit cGraphDraft(cDocInfo& doc) : doc_(doc) { objects.setOwner(&doc); }
    void appendProgramText(const char*, size_t) override {}
    void insertGraphFromProgram(cVar* const* y, cVar* const* x, cVar* const* err, cVar* const* legend,
                                int count) override {
        cGraph* g = cGraph::cGraphFromVariables(&doc_, y, x, err, legend, count);
        const int32_t index = g && g->traceCount() == count ? objects.add(g) : -1;
        if (index >= 0) {
            objects.setEntryBits(index, objectEntryTaken | objectEntryPlaced);
            return;
        }
        delete g;
        ++failures;
    }
    cObjectList objects;
    int failures = 0;

private:
    cDocInfo& doc_;
};

class GraphProgramTest : public RendererTest {};

TEST_F(GraphProgramTest, GraphStatementPutsAFrozenGraphInTheDraft) {
    registerGraphKind();
    cGraphDraft draft(doc), report(doc);
    cScriptedDialogs dialogs;
    cTextRunSetup setup;
    setup.draft = &draft;
    setup.report = &report;
    setup.dialogs = &dialogs;
    FILE* err = std::tmpfile();
    const int status = runProgramText("x = 0 .. 2 * PI LEN 200\ny = SIN(x)\nGRAPH y : x\n", setup, err);
    std::fclose(err);
    ASSERT_EQ(status, 0);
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

}  // namespace
