// The appearance dialogs and the Trace Attributes dialog by script: what each stores for
// "Auto", the At and Factor numbers, hidden axes, untouched legend offsets, titles following
// their texts, and the symbol and fill modes of a trace sharing their controls.
#include "graphDialogSupport.h"

#include <filesystem>
#include <string>

#include "platform/core/zApp.h"
#include "platform/dlg/zFormDialog.h"

namespace {
// Pictures of the open sub-dialogs, taken at their first idle round.
int32_t pictureOfOpenDialog(void* tag) {
    zApp::instance()->idle().remove(tag, &pictureOfOpenDialog);
    const std::string dir = std::string(CAVORIN_PICTURES_DIR) + "/objects";
    std::filesystem::create_directories(dir);
    for (int32_t id : {graphTraceDialogId, graphLegendDialogId})
        if (zFormDialog* d = zFormDialog::findOpen(id)) {
            zApp::instance()->processEvents();
            saveWindowPicture(*d, dir + "/graphDialog" + std::to_string(id) + ".png");
        }
    return 0;
}

class SubDialogs : public GraphDialogTest {
protected:
    void SetUp() override {
        GraphDialogTest::SetUp();
        g = graph();
    }
    std::unique_ptr<cGraph> g;
    int32_t all = 7;
};
}  // namespace

TEST_F(SubDialogs, GridAutoIsTheGreyEntryAndLegendAutoIsTextAndBackground) {
    g->frame.majorGridColor = g->frame.minorGridColor = 5;
    t.script().dialog(graphGridDialogId).check(101, 1).check(112, 1).select(123, 0).select(121, 3).click(1);
    { cGraphGridDlg d(nullptr, g->yAxes, g->xAxes, g->frame, doc, &all); }
    EXPECT_EQ(all, 0);
    EXPECT_EQ(g->frame.majorGridColor, 2);
    EXPECT_EQ(g->frame.majorGridStyle, 3);
    EXPECT_EQ(g->yAxes.flags & (axesMajorGrid | axesMinorGrid), axesMajorGrid);
    EXPECT_EQ(g->xAxes.flags & (axesMajorGrid | axesMinorGrid), axesMinorGrid);
    EXPECT_NE(g->frame.minorGridColor, 2);  // "Custom" of index 5 keeps its colour

    g->legend.borderColor = g->legend.backgroundColor = 7;
    g->legend.vertOffset = 1.23456f;
    g->legend.horzOffset = 2.5f;
    zApp::instance()->idle().add(this, &pictureOfOpenDialog);
    t.script().dialog(graphLegendDialogId).runIdle(1).expectText(120, "1.24").select(106, 0).select(108, 0)
        .set(121, "-3.5").select(105, 3).click(1);
    { cGraphLegendDlg d(nullptr, g->legend, doc, &all); }
    EXPECT_EQ(g->legend.borderColor, 0);
    EXPECT_EQ(g->legend.backgroundColor, 1);
    EXPECT_EQ(g->legend.vertOffset, 1.23456f);  // untouched: exactly as stored
    EXPECT_EQ(g->legend.horzOffset, -3.5f);
    EXPECT_EQ(g->legend.border, 3);
    // A position button puts both offsets back to 0.
    t.script().dialog(graphLegendDialogId).click(116).expectText(120, "0.00").click(1);
    { cGraphLegendDlg d(nullptr, g->legend, doc, &all); }
    EXPECT_EQ(g->legend.vertPos, 2);
    EXPECT_EQ(g->legend.vertOffset, 0.0f);
    EXPECT_EQ(g->legend.horzOffset, 0.0f);
}

TEST_F(SubDialogs, AxesTakeClampedNumbersAndTypingSelectsTheValuePosition) {
    t.script()
        .dialog(graphAxesDialogId)
        .set(104, "2.5")
        .expectCheck(103, 1)
        .set(114, "1e400")
        .set(124, "1e5e2")
        .click(1)
        .expectFocus(124)
        .set(124, "")
        .click(131)  // the top axis hidden
        .click(1);
    t.script().box().answer(idOk);
    { cGraphAxesDlg d(nullptr, g->yAxes, g->xAxes, g->frame, doc, &all); }
    EXPECT_EQ(t.script().boxes()[0].text, "Illegal Constant (At:)");
    EXPECT_EQ(t.script().boxes()[0].caption, "Axes");
    EXPECT_EQ(g->yAxes.first.flags & axisAtValue, axisAtValue);
    EXPECT_EQ(double(g->yAxes.first.at), 2.5);
    EXPECT_EQ(g->xAxes.first.atText.str(), "1e+309");
    EXPECT_EQ(g->xAxes.first.at, 1e309L);
    EXPECT_EQ(g->xAxes.second.flags & axisShown, 0);

    // Ticks of the hidden top axis are written as none.
    g->xAxes.second.ticks = 0x0A;
    t.script().dialog(graphTicksDialogId).click(125).click(1);  // Right major "Cross"
    { cGraphTicksDlg d(nullptr, g->yAxes, g->xAxes, g->frame, &all); }
    EXPECT_EQ(g->xAxes.second.ticks & 0x0F, 0);
    EXPECT_EQ(g->yAxes.second.ticks & 0x03, 3);
}

TEST_F(SubDialogs, TitlesFollowTheirTextsAndLabelsCheckTheirFactors) {
    g->titles.flags = titleLeftShown;
    g->titles.left = "Volts";
    t.script().dialog(graphTitlesDialogId).expectCheck(101, 1).set(102, "").expectCheck(101, 0).set(104, "Time")
        .click(1);
    { cGraphTitlesDlg d(nullptr, g->titles, g->frame, doc, &all); }
    EXPECT_EQ(g->titles.flags, titleBottomShown);
    EXPECT_EQ(g->titles.bottom.str(), "Time");

    g->xAxes.second.flags &= uint8_t(~axisShown);
    g->xAxes.second.label.flags |= labelShown;
    t.script().dialog(graphLabelsDialogId).set(113, "1e5e2").click(1).expectFocus(113).set(113, "1000").select(121, 2)
        .click(1);
    t.script().box().answer(idOk);
    { cGraphLabelsDlg d(nullptr, g->yAxes, g->xAxes, g->frame, doc, &all); }
    EXPECT_EQ(t.script().boxes().back().text, "Illegal Constant (Factor:)");
    EXPECT_EQ(double(g->xAxes.first.label.factor), 1000);
    EXPECT_EQ(g->yAxes.second.label.format, 2);
    EXPECT_TRUE(g->xAxes.second.label.flags & labelShown);  // a hidden axis keeps its bit
}

TEST_F(SubDialogs, TraceModesShareTheirControlsAndRestoreTheModeLeft) {
    cGraphLineStyle& s = g->lineStyles[11];
    s.traceType = traceTypeLine;
    s.flags = lineStyleLine | lineStyleSymbols;
    s.symbolStyle = 3;
    s.symbolSize = 4;
    s.fillStyle = 5;
    s.lineStyle = 2;
    t.script()
        .dialog(graphTraceDialogId)
        .expectText(120, "Symbol")
        .select(100, 2)
        .expectText(120, "Fill")
        .expectCheck(121, 0)
        .select(122, 1)
        .select(100, 0)
        .expectText(120, "Symbol")
        .expectCheck(121, 1)
        .select(114, 0)
        .click(1);
    {
        cGraphTraceDlg d(nullptr, s, 12, doc, &all);
        EXPECT_EQ(d.text(), "Trace[12] Attributes");
    }
    EXPECT_EQ(s.traceType, traceTypeLine);
    EXPECT_EQ(s.symbolStyle, 3);
    EXPECT_EQ(s.symbolSize, 4.0f);
    EXPECT_EQ(s.fillStyle, 1);
    EXPECT_EQ(s.lineStyle, 2);
    EXPECT_EQ(s.flags, lineStyleLine | lineStyleSymbols);
    EXPECT_EQ(s.lineColor, 0);
    EXPECT_EQ(s.symbolColor, 1);

    // A bar trace: the line style and symbol size set before stay as they were.
    s.traceType = traceTypeBar;
    zApp::instance()->idle().add(this, &pictureOfOpenDialog);
    t.script().dialog(graphTraceDialogId).expectText(120, "Fill").runIdle(1).select(122, 6).click(allOkId);
    { cGraphTraceDlg d(nullptr, s, 1, doc, &all); }
    EXPECT_EQ(all, 1);
    EXPECT_EQ(s.fillStyle, 6);
    EXPECT_EQ(s.lineStyle, 2);
    EXPECT_EQ(s.symbolSize, 4.0f);
}
