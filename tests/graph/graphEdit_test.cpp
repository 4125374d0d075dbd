// A graph's undoable changes: the edit of a frozen graph with and without the frozen-data
// warning, the zoom to a dragged rectangle and the restoring of either state from its tape,
// and the SIN program's Draft graph edited and undone through the document's object edit.
#include <cmath>
#include <cstdio>

#include "graphDialogSupport.h"
#include "graphDraft.h"
#include "interp/runHost.h"
#include "interp/streamFiles.h"
#include "objects/cObjectList.h"
#include "objects/testing/recordingEditLog.h"
#include "player/playerRun.h"
#include "support/runHarness.h"
#include "util/numberText.h"

namespace {
// These tests open the graph's dialogs by script and check the graph they leave, together with the
// two tapes that an edit fills. The fixture makes a frozen graph from two small vectors and keeps
// the tapes before and after, which hold the state to undo to and the state to redo. A test queues
// its dialog and box answers first, then calls edit or zoomToRect, then gives one of the tapes to
// loadFromBuffer to go back or forward. The last test takes the longer way through
// editObjectWithUndo and an edit log.
class GraphEdit : public GraphDialogTest {
protected:
    std::unique_ptr<cGraph> frozen() {
        cVar* y[1] = {vector({1, 2, 3}, "y")};
        cVar* x[1] = {vector({0, 1, 2}, "x")};
        return std::unique_ptr<cGraph>(cGraph::cGraphFromVariables(&doc, y, x, nullptr, nullptr, 1));
    }
    int32_t edit(cGraph& g) {
        // Both tapes start again at 0, so a position or first byte read afterwards belongs to this
        // edit and not to an earlier one in the same test.
        before.reset(0), after.reset(0);
        return g.edit(nullptr, before, after, nullptr, 0);
    }
    // A plot of 160 x 80 pixels inside a frame of 200 x 100.
    void laidOut(cGraph& g) {
        g.layout[layoutFrameRect] = zRect{0, 0, 200, 100};
        // Right and bottom are the plot's last pixels: 179 - 20 + 1 = 160 across and 89 - 10 + 1 =
        // 80 down.
        g.layout[layoutPlotRect] = zRect{20, 10, 179, 89};
    }
    // Replaces all the flags, so the default of 0 makes the scale neither automatic nor
    // logarithmic. The numbers are then read from the texts, which must be set first.
    static void fixed(cGraphScale& s, const char* from, const char* to, const char* step, uint8_t flags = 0) {
        s.flags = flags;
        s.fromText = from, s.toText = to, s.stepText = step;
        s.readNumbers();
    }
    cTape before, after;
};
}  // namespace

TEST_F(GraphEdit, LegendOfAFrozenGraphChangesWithoutTouchingItsData) {
    auto g = frozen();
    // Kept to compare the pointer after the edit: a changed legend must leave the frozen copy
    // itself in place, not an equal new one.
    cVar* data = g->traces()[0].yVar;
    ASSERT_NE(data, nullptr);
    // Three Tabs lead from the first cell, the y name, to the legend. Without them the text would
    // replace the name, as "z" does in the next test.
    t.script().dialog(graphDialogId).expectCheck(graphDlgFreeze, 1).focus(graphDlgTable).key(vk::tab).key(vk::tab)
        .key(vk::tab)
        .set(graphDlgTable, "Sine").click(idOk);
    EXPECT_EQ(edit(*g), 1);
    EXPECT_TRUE(t.script().boxes().empty());
    EXPECT_EQ(g->traces()[0].legend.str(), "Sine");
    EXPECT_EQ(g->traces()[0].yVar, data);
    EXPECT_TRUE(g->isFrozen() && g->traces()[0].isFrozen());
    ASSERT_GT(before.position(), 0u);
    // The first byte differs with what was changed: 0x01 here, 0x80 when the freezing is turned
    // off, 0x10 and 0x20 for a zoom of the y and the x axis. Both tapes carry the same value, so
    // undo and redo act on the same part.
    EXPECT_EQ(before.buffer()[0], 0x01);
    EXPECT_EQ(after.buffer()[0], 0x01);
}

TEST_F(GraphEdit, NewNamesOfAFrozenGraphAskBeforeFreezingAgain) {
    auto g = frozen();
    // The whole graph as bytes before the dialog opens, to show that a refused edit changes
    // nothing at all.
    const std::vector<uint8_t> stored = [&] {
        cTape tape;
        g->writeTape(tape);
        return tapeBytes(tape);
    }();
    t.script().dialog(graphDialogId).focus(graphDlgTable).set(graphDlgTable, "z").click(idOk);
    // Cancel in the warning gives up the edit although the dialog itself was left with OK: the
    // result is 0 and neither tape is written.
    t.script().box().answer(idCancel);
    EXPECT_EQ(edit(*g), 0);
    ASSERT_EQ(t.script().boxes().size(), 1u);
    EXPECT_EQ(t.script().boxes()[0].text, "Data was modified while in Freeze Data mode!\nWill refresh and freeze again.");
    EXPECT_EQ(t.script().boxes()[0].caption, "Graph");
    EXPECT_EQ(before.position(), 0u);
    EXPECT_EQ(after.position(), 0u);
    cTape now;
    g->writeTape(now);
    EXPECT_EQ(tapeBytes(now), stored);

    t.script().dialog(graphDialogId).focus(graphDlgTable).set(graphDlgTable, "z").click(idOk);
    t.script().box().answer(idOk);
    EXPECT_EQ(edit(*g), 1);
    const cGraphTrace& tr = g->traces()[0];
    EXPECT_EQ(tr.yText.str(), "z");
    EXPECT_TRUE(g->isFrozen() && tr.isFrozen());
    EXPECT_EQ(tr.yVar, nullptr);  // no program to take z from: nothing frozen, the old copy gone
    // Undo gives the old name back, and the graph stays frozen.
    g->loadFromBuffer(before.buffer(), before.position(), nullptr);
    EXPECT_EQ(g->traces()[0].yText.str(), "y");
    EXPECT_TRUE(g->isFrozen());

    // Unfreezing in the dialog: the copies go, and the state records the frozen bit.
    auto h = frozen();
    t.script().dialog(graphDialogId).click(graphDlgFreeze).click(idOk);
    EXPECT_EQ(edit(*h), 1);
    EXPECT_FALSE(h->isFrozen());
    EXPECT_FALSE(h->traces()[0].isFrozen());
    EXPECT_EQ(before.buffer()[0], 0x80);
    // Byte 2 has the frozen bit, 4, in the state before and 0 in the state after, so undoing this
    // edit freezes the graph again.
    EXPECT_EQ(before.buffer()[2], 4);
    EXPECT_EQ(after.buffer()[2], 0);

    // Freezing it again takes fresh copies of the variables bound.
    cVar* live = h->traces()[0].yVar;
    ASSERT_NE(live, nullptr);
    t.script().dialog(graphDialogId).expectCheck(graphDlgFreeze, 0).click(graphDlgFreeze).click(idOk);
    EXPECT_EQ(edit(*h), 1);
    EXPECT_TRUE(h->isFrozen() && h->traces()[0].isFrozen());
    ASSERT_NE(h->traces()[0].yVar, nullptr);
    EXPECT_NE(h->traces()[0].yVar, live);
    // The copy holds the values too: index 2 of 1, 2, 3 is 3.
    EXPECT_EQ(h->traces()[0].yVar->data->realAt(2), 3.0);
    h->loadFromBuffer(before.buffer(), before.position(), nullptr);
    EXPECT_FALSE(h->isFrozen() || h->traces()[0].isFrozen());
    EXPECT_EQ(h->traces()[0].yVar, live);
}

TEST_F(GraphEdit, ZoomNarrowsOnlyTheAxisDraggedAndUndoReadsTheTextsBack) {
    auto g = graph();
    laidOut(*g);
    fixed(g->yAxes.scale, "0", "10", "2");
    fixed(g->xAxes.scale, "0", "100", "10");
    // The rectangle is dragged from the lower right to the upper left, so its corners come
    // reversed. Across, it spans the whole plot from 20 to 180 and x keeps its scale; down, it
    // covers only 30 to 60 of 10 to 89, so y narrows.
    EXPECT_EQ(g->zoomToRect(zRect{180, 60, 20, 30}, before, after), 1);
    ASSERT_GT(before.position(), 0u);
    EXPECT_EQ(before.buffer()[0], 0x10);
    EXPECT_EQ(after.buffer()[0], 0x10);
    const cGraphScale& y = g->yAxes.scale;
    // The zoomed range is fixed, but its step is found automatically, since the old step of 2 may
    // not suit the smaller range.
    EXPECT_EQ(y.flags & (scaleAutomatic | scaleAutoStep), scaleAutoStep);
    EXPECT_GT(double(y.from), 0);
    EXPECT_LT(double(y.to), 10);
    EXPECT_EQ(y.fromText.str(), longDoubleToString(y.from, 4).str());
    EXPECT_EQ(g->xAxes.scale.toText.str(), "100");
    // The zoom clears the layout, whose right edge was 200. A further zoom needs a new layout
    // first, which is why laidOut is called again below.
    EXPECT_EQ(g->layout[layoutFrameRect].right, 0);

    g->loadFromBuffer(before.buffer(), before.position(), nullptr);
    EXPECT_EQ(y.fromText.str(), "0");
    EXPECT_EQ(double(y.to), 10);
    EXPECT_EQ(double(y.step), 2);
    g->loadFromBuffer(after.buffer(), after.position(), nullptr);
    EXPECT_EQ(y.fromText.str(), longDoubleToString(y.from, 4).str());

    // Logarithmic: whole decades.
    laidOut(*g);
    // Limits of a logarithmic scale are exponents: 0 to 6 stands for 1 to 1000000.
    fixed(g->xAxes.scale, "0", "6", "1", scaleLogarithmic);
    before.reset(0), after.reset(0);
    // The full height leaves y alone. Across, 50 to 120 in a plot that starts at 20 and is 160
    // wide lies at about 1.1 to 3.8 decades; the new limits must be whole numbers and still less
    // than 6 apart.
    EXPECT_EQ(g->zoomToRect(zRect{50, 10, 120, 90}, before, after), 1);
    EXPECT_EQ(before.buffer()[0], 0x20);
    const cGraphScale& x = g->xAxes.scale;
    EXPECT_EQ(x.from, std::floor(x.from));
    EXPECT_EQ(x.to, std::ceil(x.to));
    EXPECT_LT(x.to - x.from, 6);
}

TEST_F(GraphEdit, ZoomOfNothingWritesNothing) {
    auto g = graph();
    fixed(g->yAxes.scale, "0", "10", "2");
    // Never laid out: an empty plot.
    EXPECT_EQ(g->zoomToRect(zRect{10, 10, 50, 50}, before, after), 0);
    laidOut(*g);
    EXPECT_EQ(g->zoomToRect(zRect{30, 30, 30, 60}, before, after), 0);   // no width
    EXPECT_EQ(g->zoomToRect(zRect{20, 10, 180, 90}, before, after), 0);  // the whole plot
    // After three refused zooms the tapes are still empty, so there is no state that could be
    // logged as a change.
    EXPECT_EQ(before.position(), 0u);
    EXPECT_EQ(after.position(), 0u);
}

TEST_F(GraphEdit, DraftGraphOfTheSineProgramUndoesAndRedoesByteForByte) {
    cGraphDraft draft(doc);
    ASSERT_EQ(runIntoDraft("x = 0 .. 2 * PI LEN 200\ny = SIN(x)\nGRAPH y : x\n", doc, draft), 0);
    ASSERT_EQ(draft.objects.count(), 1);
    auto* g = static_cast<cGraph*>(draft.objects.object(0));
    // Writes the graph with its data through the same pointer each time, so undo and redo must
    // change this object in place and not put another one into the list.
    auto fileForm = [&] { return writtenBytes([&](cFileStream& s) { return g->writeFileWithData(s) == 1; }); };
    const auto original = fileForm();

    // The dialogs are queued in the order they open. The graph dialog comes first although its OK
    // is clicked last: its two buttons open Titles and then Scales, which take the next two
    // entries.
    t.script().dialog(graphDialogId).click(graphDlgTitles).click(graphDlgScales).click(idOk);
    t.script().dialog(graphTitlesDialogId).set(titlesDlgTop, "Sine").click(idOk);
    // The click on Auto turns the automatic scale off, so the typed 0 and 1 become the fixed
    // range.
    t.script().dialog(graphScalesDialogId).click(scalesDlgYAuto).set(scalesDlgYFrom, "0").set(scalesDlgYTo, "1")
        .click(idOk);
    cRecordingEditLog log;
    EXPECT_EQ(editObjectWithUndo(draft.objects, 0, nullptr, nullptr, 0, log), 1);
    // The changes of both inner dialogs make one entry in the log, so a single undo takes back the
    // title and the scale together.
    ASSERT_EQ(log.changes.size(), 1u);
    EXPECT_EQ(g->titles.top.str(), "Sine");
    EXPECT_EQ(g->yAxes.scale.flags & scaleAutomatic, 0);
    EXPECT_EQ(double(g->yAxes.scale.to), 1);
    EXPECT_EQ(g->traces()[0].yText.str(), "y");
    const auto edited = fileForm();
    EXPECT_NE(edited, original);

    ASSERT_TRUE(log.undo(draft.objects));
    EXPECT_EQ(fileForm(), original);
    ASSERT_TRUE(log.redo(draft.objects));
    EXPECT_EQ(fileForm(), edited);
    // A second undo after the redo shows that the stored state can be used more than once.
    ASSERT_TRUE(log.undo(draft.objects));
    EXPECT_EQ(fileForm(), original);
}
