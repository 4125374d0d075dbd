// The Graph dialog by script: the size check and exact untouched sizes, the trace grid with
// its name check, Insert and Delete rotating the line styles, the stand-alone restrictions and
// the All requests of the sub-dialogs.
#include <filesystem>
#include <string>

#include "graphDialogSupport.h"
#include "platform/core/zApp.h"
#include "platform/core/zEvents.h"
#include "platform/dlg/zFormDialog.h"
#include "platform/dlg/zTable.h"
#include "platform/system.h"
#include "objects/variableNames.h"

namespace {
using cells = std::vector<std::vector<const char*>>;

// Types the rows into the grid from cell (1,1) on, Tab after each cell.
zDialogExpectation& fill(zDialogExpectation& e, const cells& rows) {
    e.focus(graphDlgTable);
    for (const auto& row : rows)
        for (int c = 0; c < 4; ++c) e.set(graphDlgTable, c < int(row.size()) ? row[size_t(c)] : "").key(vk::tab);
    return e;
}

// A picture of the running Graph dialog, taken at its first idle round.
int32_t pictureOfOpenDialog(void* tag) {
    zApp::instance()->idle().remove(tag, &pictureOfOpenDialog);
    if (zFormDialog* d = zFormDialog::findOpen(graphDialogId)) {
        const std::string dir = std::string(CAVORIN_PICTURES_DIR) + "/objects";
        std::filesystem::create_directories(dir);
        zApp::instance()->processEvents();
        saveWindowPicture(*d, dir + "/graphDialog.png");
    }
    return 0;
}

class GraphEditDialog : public GraphDialogTest {
protected:
    int32_t edit(cGraph& g, int32_t standAlone = 0) {
        before.reset(0), after.reset(0);
        return g.edit(nullptr, before, after, nullptr, standAlone);
    }
    // Traces named t1, t2, ... put in through a restored state.
    void setTraces(cGraph& g, int n) {
        cTape tape;
        tape.writeByte(0x01);
        tape.writeShort(uint16_t(n));
        for (int i = 0; i < n; ++i) {
            cGraphTrace tr;
            tr.setYText(cString(("t" + std::to_string(i + 1)).c_str()));
            tr.writeTape(tape);
        }
        g.loadFromBuffer(tape.buffer(), tape.position(), nullptr);
    }
    cTape before, after;
};
}  // namespace

TEST_F(GraphEditDialog, SizeIsCheckedInTheDocumentsUnitAndKeptExactWhenUntouched) {
    auto g = graph();
    g->setHeight(33.333333333);
    t.script()
        .dialog(graphDialogId)
        .expectText(graphDlgWidth, "7.50")
        .expectText(graphDlgHeight, "3.34")
        .set(graphDlgWidth, "0.49")
        .click(idOk)
        .expectFocus(graphDlgWidth)
        .set(graphDlgWidth, "7.50")  // back to the text shown: the exact width again
        .click(idOk);
    t.script().box().answer(idOk);
    EXPECT_EQ(edit(*g), 1);
    ASSERT_EQ(t.script().boxes().size(), 1u);
    EXPECT_EQ(t.script().boxes()[0].text, "'Width' is out of range!\nShould be inside [0.50..100.00]");
    EXPECT_EQ(t.script().boxes()[0].caption, "Graph");
    EXPECT_EQ(g->width(), 75.0);
    EXPECT_EQ(g->height(), 33.333333333);
    EXPECT_EQ(before.position(), 0u);  // a size alone is not a state change

    t.script().dialog(graphDialogId).set(graphDlgWidth, "0.50").set(graphDlgHeight, "2").click(idOk);
    EXPECT_EQ(edit(*g), 1);
    EXPECT_DOUBLE_EQ(g->width(), 5.0);
    EXPECT_DOUBLE_EQ(g->height(), 20.0);

    // Fit to paragraph skips the width check and stores width 0; inches have their own limits.
    doc.inchUnits = true;
    t.script().dialog(graphDialogId).expectText(graphDlgWidth, "0.20").set(graphDlgHeight, "40.01").click(idOk)
        .expectFocus(graphDlgHeight)
        .set(graphDlgHeight, "1").click(graphDlgFit).click(idOk);
    t.script().box().answer(idOk);
    EXPECT_EQ(edit(*g), 1);
    EXPECT_EQ(t.script().boxes()[1].text, "'Height' is out of range!\nShould be inside [0.20..40.00]");
    EXPECT_TRUE(g->isFullWidth());
    EXPECT_EQ(g->width(), 0.0);
    EXPECT_DOUBLE_EQ(g->height(), 25.4);
}

TEST_F(GraphEditDialog, GridRowsBecomeTracesUpToTheLastUsedRow) {
    auto g = graph();
    zApp::instance()->idle().add(this, &pictureOfOpenDialog);
    fill(t.script().dialog(graphDialogId), {{"a", "", "", "first"}, {}, {"f:b.2", "x"}}).runIdle(1).click(idOk);
    EXPECT_EQ(edit(*g), 1);
    ASSERT_EQ(g->traceCount(), 3);
    EXPECT_EQ(g->traces()[0].yText.str(), "a");
    EXPECT_EQ(g->traces()[0].legend.str(), "first");
    EXPECT_EQ(g->traces()[1].yText.str(), "");
    EXPECT_EQ(g->traces()[2].yName.str(), "f:b");
    EXPECT_EQ(g->traces()[2].yRow, 2u);
    EXPECT_EQ(before.buffer()[0], 0x01);

    // A row holding only a legend counts; an illegal name keeps the dialog open on its cell.
    fill(t.script().dialog(graphDialogId), {{"a"}, {}, {"1x"}, {"", "", "", "only"}}).click(idOk)
        .expectFocus(graphDlgTable).click(idCancel);
    t.script().box().answer(idOk);
    EXPECT_EQ(edit(*g), 0);
    ASSERT_EQ(t.script().boxes().size(), 1u);
    EXPECT_EQ(t.script().boxes()[0].text, "Illegal variable name: 1x");
    EXPECT_EQ(t.script().boxes()[0].caption, "Graph");
    EXPECT_EQ(g->traceCount(), 3);
}

// The X and the Error column are checked as the Y column is: an illegal name keeps the dialog
// open and changes nothing.
TEST_F(GraphEditDialog, IllegalNamesInTheXAndErrorColumnsKeepTheDialogOpen) {
    auto g = graph();
    const cells rows[] = {{{"a", "1x"}}, {{"a", "", "2e"}}};
    const char* const shown[] = {"Illegal variable name: 1x", "Illegal variable name: 2e"};
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(shown[i]);
        t.script().clear();
        fill(t.script().dialog(graphDialogId), rows[i]).click(idOk).expectFocus(graphDlgTable).click(idCancel);
        t.script().box().answer(idOk);
        EXPECT_EQ(edit(*g), 0);
        ASSERT_EQ(t.script().boxes().size(), 1u);
        EXPECT_EQ(t.script().boxes()[0].text, shown[i]);
        EXPECT_EQ(g->traceCount(), 0);
    }
}

TEST_F(GraphEditDialog, NameCheck) {
    for (const char* good : {"f:x.2", "x", "_a1.10", "f.g:y", ""}) EXPECT_EQ(isValidIndexedVariableName(good), 1) << good;
    for (const char* bad : {"1x", "x.y", "x.1.2", "f:", "f:1x", "a.b.c:x", "a b"})
        EXPECT_EQ(isValidIndexedVariableName(bad), 0) << bad;
}

TEST_F(GraphEditDialog, InsertAndDeleteRotateTheLineStyles) {
    auto g = graph();
    setTraces(*g, 5);
    cGraphLineStyle old[graphMaxTraces];
    for (int i = 0; i < graphMaxTraces; ++i) old[i] = g->lineStyles[i], old[i].lineStyle = uint8_t(i);
    for (int i = 0; i < graphMaxTraces; ++i) g->lineStyles[i].lineStyle = uint8_t(i);
    // Row 2: four Tabs on from cell (1,1).
    auto& e = t.script().dialog(graphDialogId).focus(graphDlgTable);
    for (int i = 0; i < 4; ++i) e.key(vk::tab);
    e.click(graphDlgInsert).click(idOk);
    EXPECT_EQ(edit(*g), 1);
    ASSERT_EQ(g->traceCount(), 6);
    EXPECT_EQ(g->traces()[1].yText.str(), "");
    EXPECT_EQ(g->traces()[2].yText.str(), "t2");
    EXPECT_EQ(g->traces()[5].yText.str(), "t5");
    EXPECT_EQ(g->lineStyles[1].lineStyle, 15);  // the new trace takes the last style
    EXPECT_EQ(g->lineStyles[2].lineStyle, 1);
    EXPECT_EQ(g->lineStyles[15].lineStyle, 14);

    auto& d = t.script().dialog(graphDialogId).focus(graphDlgTable);
    for (int i = 0; i < 4; ++i) d.key(vk::tab);
    d.click(graphDlgDelete).click(idOk);
    EXPECT_EQ(edit(*g), 1);
    ASSERT_EQ(g->traceCount(), 5);
    EXPECT_EQ(g->traces()[1].yText.str(), "t2");
    for (int i = 0; i < graphMaxTraces; ++i) EXPECT_EQ(g->lineStyles[i].lineStyle, i) << i;

    // Below the last used row both only beep.
    auto& f = t.script().dialog(graphDialogId).focus(graphDlgTable);
    for (int i = 0; i < 24; ++i) f.key(vk::tab);
    f.click(graphDlgInsert).click(graphDlgDelete).click(idCancel);
    clearBeepLog();
    EXPECT_EQ(edit(*g), 0);
    EXPECT_EQ(beepLog().size(), 2u);
}

TEST_F(GraphEditDialog, StandAloneOffersNoFreezeAndOnlyLegendsOfExistingTraces) {
    auto g = graph();
    setTraces(*g, 2);
    t.script().dialog(graphDialogId).focus(graphDlgTable).set(graphDlgTable, "changed").key(vk::tab).key(vk::tab)
        .key(vk::tab)
        .set(graphDlgTable, "legend").key(vk::tab).set(graphDlgTable, "new").click(idOk);
    {
        cGraphEditDlg d(nullptr, *g, nullptr, 1);
        EXPECT_TRUE(d.control(118) == nullptr || d.control(118)->isDestroyed());
        EXPECT_FALSE(d.control(101)->isEnabled());
        EXPECT_FALSE(d.control(102)->isEnabled());
        ASSERT_EQ(d.completed(), 1);
        const cGraph& copy = *d.workingCopy();
        ASSERT_EQ(copy.traceCount(), 2);
        EXPECT_EQ(const_cast<cGraph&>(copy).traces()[0].yText.str(), "t1");
        EXPECT_EQ(const_cast<cGraph&>(copy).traces()[0].legend.str(), "legend");
    }
}

TEST_F(GraphEditDialog, AllRequestsOfSubDialogsEndTheGraphDialog) {
    auto g = graph();
    // All beside OK in Titles: the title is taken and the Graph dialog ends with OK.
    t.script().dialog(graphDialogId).click(graphDlgTitles);
    t.script().dialog(graphTitlesDialogId).set(titlesDlgTop, "Top").click(allOkId);
    EXPECT_EQ(edit(*g), 1);
    EXPECT_EQ(g->titles.top.str(), "Top");
    EXPECT_TRUE(g->titles.flags & titleTopShown);
    // All beside Cancel: nothing is taken and the Graph dialog ends with Cancel.
    t.script().dialog(graphDialogId).click(graphDlgTitles);
    t.script().dialog(graphTitlesDialogId).set(titlesDlgTop, "").click(allCancelId);
    EXPECT_EQ(edit(*g), 0);
    EXPECT_EQ(g->titles.top.str(), "Top");
    // All beside OK with a bad Factor, then Cancel: the Graph dialog stays open.
    t.script().dialog(graphDialogId).click(graphDlgLabels).expectFocus(graphDlgTable).click(idCancel);
    t.script().dialog(graphLabelsDialogId).set(labelsDlgLeftFactor, "1e5e2").click(allOkId)
        .expectFocus(labelsDlgLeftFactor).click(idCancel);
    t.script().box().answer(idOk);
    EXPECT_EQ(edit(*g), 0);
    EXPECT_EQ(t.script().boxes().back().text, "Illegal Constant (Factor:)");
    // All beside OK when the Graph dialog's own check fails: it reports and stays open.
    t.script().dialog(graphDialogId).set(graphDlgWidth, "0.1").click(graphDlgLegend).expectFocus(graphDlgWidth)
        .set(graphDlgWidth, "7.50").click(idOk);
    t.script().dialog(graphLegendDialogId).click(allOkId);
    t.script().box().answer(idOk);
    EXPECT_EQ(edit(*g), 1);
    EXPECT_EQ(t.script().boxes().back().caption, "Graph");
}
