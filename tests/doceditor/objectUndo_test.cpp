// Edits and zooms of embedded objects as undo steps of the document: the SIN program's Draft
// graph edited through its dialogs and zoomed by a dragged rectangle, each taken back and done
// again by the document's Undo and Redo with the graph's file form compared byte for byte.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "docTestPane.h"
#include "draftRun.h"
#include "graph/cGraph.h"
#include "graph/graphDialogTemplates.h"
#include "interp/streamFiles.h"
#include "objects/objectEdit.h"
#include "platform/gdi/zWindowDisplay.h"
#include "platform/test/imageDisplay.h"
#include "platform/zBitmap.h"

namespace {

using bytes = std::vector<uint8_t>;

struct objectUndo : docPaneTest {
    std::unique_ptr<queueDocument> d;
    cGraph* graph = nullptr;

    // The Draft after the SIN program ran into it, its graph selected.
    void runSine() {
        d = make();
        runDriver driver{d.get()};
        ASSERT_EQ(driver.run("x = 0 .. 2 * PI LEN 200\ny = SIN(x)\nGRAPH y : x\n"), playerDone);
        ASSERT_EQ(d->doc().objects().count(), 1);
        graph = static_cast<cGraph*>(d->doc().objects().object(0));
        ASSERT_EQ(graph->typeId(), objectTypeGraph);
        d->markObjectSelected(graph, 0);
        ASSERT_EQ(d->canUndo(), 0);  // program output is not undoable
    }
    bytes fileForm() { return writtenBytes([&](cFileStream& s) { return graph->writeFileWithData(s) == 1; }); }

    // The rest of the step an object change makes: the paragraph holding the object is laid
    // out again, and the step's caret is where it stood.
    void endObjectStep(int32_t loggedBefore) {
        if (d->objectChangesLogged() == loggedBefore) return;
        logMark(d->doc(), undoObjectParagraph, d->caret().paragraph);
        d->recordEditStep(d->caret().paragraph, d->caret().offset, d->caret().paragraph,
                          d->caret().offset, 0);
        d->closeUndoStep();
    }
    int32_t editGraph() {
        const int32_t logged = d->objectChangesLogged();
        const int32_t answer = editObjectWithUndo(d->doc().objects(), d->selectedObjectIndex(), d.get(), d->programModule(),
                                                  d->isPlainDocument(), *d);
        endObjectStep(logged);
        return answer;
    }
    int32_t zoomGraph(const zRect& rect) {
        const int32_t logged = d->objectChangesLogged();
        const int32_t answer = zoomObjectWithUndo(d->doc().objects(), d->selectedObjectIndex(), rect, *d);
        endObjectStep(logged);
        return answer;
    }
    // One Undo or Redo command, then the idle work it queued.
    bool undo() { return d->undo(1) == 1 && (d->settle(), true); }
    bool redo() { return d->redo(1) == 1 && (d->settle(), true); }

    void picture(const char* name) {
        d->invalidateAll();
        zBitmap shot;
        ASSERT_TRUE(copySurface(*d, shot));
        std::filesystem::create_directories(std::string(CAVORIN_PICTURES_DIR) + "/doceditor");
        EXPECT_TRUE(writePngFile(shot, std::string(CAVORIN_PICTURES_DIR) + "/doceditor/" + name));
    }
};

TEST_F(objectUndo, TheSineGraphEditedInTheDraftIsOneUndoStep) {
    runSine();
    const bytes original = fileForm();

    // Cancelled, the dialog leaves no step.
    t.script().dialog(graphDialogId).click(idCancel);
    EXPECT_EQ(editGraph(), 0);
    EXPECT_EQ(d->objectChangesLogged(), 0);
    EXPECT_EQ(d->canUndo(), 0);

    t.script().dialog(graphDialogId).click(graphDlgTitles).click(graphDlgScales).click(idOk);
    t.script().dialog(graphTitlesDialogId).set(titlesDlgTop, "Sine").click(idOk);
    t.script().dialog(graphScalesDialogId).click(scalesDlgYAuto).set(scalesDlgYFrom, "0").set(scalesDlgYTo, "1")
        .click(idOk);
    ASSERT_EQ(editGraph(), 1);
    EXPECT_TRUE(t.script().boxes().empty());
    EXPECT_EQ(d->objectChangesLogged(), 1);
    EXPECT_EQ(graph->titles.top.str(), "Sine");
    EXPECT_EQ(graph->yAxes.scale.flags & scaleAutomatic, 0);
    EXPECT_EQ(double(graph->yAxes.scale.to), 1);
    const bytes edited = fileForm();
    EXPECT_NE(edited, original);
    d->settle();
    picture("draft-sine-graph-edited.png");

    ASSERT_TRUE(undo());
    EXPECT_EQ(fileForm(), original);
    EXPECT_EQ(d->canUndo(), 0);  // the edit was one step
    EXPECT_EQ(d->doc().objects().object(0), graph);
    ASSERT_TRUE(redo());
    EXPECT_EQ(fileForm(), edited);
    EXPECT_EQ(d->canRedo(), 0);
    ASSERT_TRUE(undo());
    EXPECT_EQ(fileForm(), original);
}

TEST_F(objectUndo, AZoomAfterAnEditIsAStepOfItsOwn) {
    runSine();
    const bytes original = fileForm();
    t.script().dialog(graphDialogId).click(graphDlgTitles).click(idOk);
    t.script().dialog(graphTitlesDialogId).set(titlesDlgTop, "Sine").click(idOk);
    ASSERT_EQ(editGraph(), 1);
    const bytes edited = fileForm();

    // The plot's place comes from the graph's last layout, which painting the Draft makes.
    picture("draft-sine-graph-before-zoom.png");
    zRect plot{};
    graph->plotRect(plot);
    ASSERT_GT(plot.width(), 10);
    ASSERT_GT(plot.height(), 10);
    // A drag over the whole plot changes nothing and leaves no step.
    EXPECT_EQ(zoomGraph(plot), 0);
    EXPECT_EQ(d->objectChangesLogged(), 1);
    // The plot's full width and its upper half: only the y axis narrows.
    ASSERT_EQ(zoomGraph(zRect{plot.left, plot.top, plot.right, plot.top + plot.height() / 2}), 1);
    const bytes zoomed = fileForm();
    EXPECT_NE(zoomed, edited);
    EXPECT_EQ(graph->titles.top.str(), "Sine");
    picture("draft-sine-graph-zoomed.png");

    ASSERT_TRUE(undo());
    EXPECT_EQ(fileForm(), edited);
    ASSERT_TRUE(undo());
    EXPECT_EQ(fileForm(), original);
    EXPECT_EQ(d->canUndo(), 0);
    ASSERT_TRUE(redo());
    EXPECT_EQ(fileForm(), edited);
    ASSERT_TRUE(redo());
    EXPECT_EQ(fileForm(), zoomed);
}

}  // namespace
