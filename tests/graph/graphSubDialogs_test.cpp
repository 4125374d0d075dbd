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
    // Removed before anything else, so it runs once and the events processed below cannot enter it
    // a second time. The tag must be the one it was added with.
    zApp::instance()->idle().remove(tag, &pictureOfOpenDialog);
    const std::string dir = std::string(CAVORIN_PICTURES_DIR) + "/objects";
    std::filesystem::create_directories(dir);
    // Both dialogs that are pictured share this function; only the one open at the moment is
    // found.
    for (int32_t id : {graphTraceDialogId, graphLegendDialogId})
        if (zFormDialog* d = zFormDialog::findOpen(id)) {
            // Lets the dialog handle its pending events, painting among them, before its picture
            // is taken.
            zApp::instance()->processEvents();
            saveWindowPicture(*d, dir + "/graphDialog" + std::to_string(id) + ".png");
        }
    return 0;
}

// Each test queues a script and then builds the dialog inside a pair of braces: the constructor
// plays the script, and the closing brace destroys the dialog before the stored records are
// checked. The dialogs work directly on the graph's axes, frame, legend, titles and line styles.
class SubDialogs : public GraphDialogTest {
protected:
    void SetUp() override {
        GraphDialogTest::SetUp();
        g = graph();
    }
    std::unique_ptr<cGraph> g;
    // Starts at 7, which no dialog reports, so that a 0 or 1 found afterwards was written by the
    // dialog.
    int32_t all = 7;
};
}  // namespace

TEST_F(SubDialogs, GridAutoIsTheGreyEntryAndLegendAutoIsTextAndBackground) {
    g->frame.majorGridColor = g->frame.minorGridColor = 5;
    t.script().dialog(graphGridDialogId).check(gridDlgHorzMajor, 1).check(gridDlgVertMinor, 1)
        .select(gridDlgMajorColor, 0).select(gridDlgMajorStyle, 3).click(idOk);
    { cGraphGridDlg d(nullptr, g->yAxes, g->xAxes, g->frame, doc, &all); }
    EXPECT_EQ(all, 0);
    // The first entry, Auto, does not have one stored value for all items: it is 2 for the grid,
    // and below 0 for the legend's border and 1 for its background.
    EXPECT_EQ(g->frame.majorGridColor, 2);
    EXPECT_EQ(g->frame.majorGridStyle, 3);
    // Horizontal grid lines stand at the values of the y axes and vertical ones at those of the x
    // axes, so the two checked boxes end in different records.
    EXPECT_EQ(g->yAxes.flags & (axesMajorGrid | axesMinorGrid), axesMajorGrid);
    EXPECT_EQ(g->xAxes.flags & (axesMajorGrid | axesMinorGrid), axesMinorGrid);
    EXPECT_NE(g->frame.minorGridColor, 2);  // "Custom" of index 5 keeps its colour

    g->legend.borderColor = g->legend.backgroundColor = 7;
    // Shown with two decimals as 1.24. Reading that text back would change the stored offset, so
    // an untouched field must not be written.
    g->legend.vertOffset = 1.23456f;
    g->legend.horzOffset = 2.5f;
    // Has to be added before the dialog is built, because the constructor returns only after the
    // dialog is closed. The script's runIdle then gives it its round.
    zApp::instance()->idle().add(this, &pictureOfOpenDialog);
    t.script().dialog(graphLegendDialogId).runIdle(1).expectText(legendDlgVertOffset, "1.24")
        .select(legendDlgBorderColor, 0).select(legendDlgBackground, 0)
        .set(legendDlgHorzOffset, "-3.5").select(legendDlgBorder, 3).click(idOk);
    { cGraphLegendDlg d(nullptr, g->legend, doc, &all); }
    EXPECT_EQ(g->legend.borderColor, 0);
    EXPECT_EQ(g->legend.backgroundColor, 1);
    EXPECT_EQ(g->legend.vertOffset, 1.23456f);  // untouched: exactly as stored
    EXPECT_EQ(g->legend.horzOffset, -3.5f);
    EXPECT_EQ(g->legend.border, 3);
    // A position button puts both offsets back to 0.
    t.script().dialog(graphLegendDialogId).click(legendDlgBottom).expectText(legendDlgVertOffset, "0.00").click(idOk);
    { cGraphLegendDlg d(nullptr, g->legend, doc, &all); }
    EXPECT_EQ(g->legend.vertPos, 2);
    EXPECT_EQ(g->legend.vertOffset, 0.0f);
    EXPECT_EQ(g->legend.horzOffset, 0.0f);
}

TEST_F(SubDialogs, AxesTakeClampedNumbersAndTypingSelectsTheValuePosition) {
    t.script()
        .dialog(graphAxesDialogId)
        .set(axesDlgLeftValue, "2.5")
        .expectCheck(axesDlgLeftAtValue, 1)
        .set(axesDlgBottomValue, "1e400")
        .set(axesDlgRightValue, "1e5e2")
        .click(idOk)
        .expectFocus(axesDlgRightValue)
        .set(axesDlgRightValue, "")
        .click(axesDlgTopShow)  // the top axis hidden
        .click(idOk);
    // Answers the one refusal, caused by the malformed right value. The empty text that replaces
    // it is accepted.
    t.script().box().answer(idOk);
    { cGraphAxesDlg d(nullptr, g->yAxes, g->xAxes, g->frame, doc, &all); }
    EXPECT_EQ(t.script().boxes()[0].text, "Illegal Constant (At:)");
    EXPECT_EQ(t.script().boxes()[0].caption, "Axes");
    EXPECT_EQ(g->yAxes.first.flags & axisAtValue, axisAtValue);
    EXPECT_EQ(double(g->yAxes.first.at), 2.5);
    EXPECT_EQ(g->xAxes.first.atText.str(), "1e+309");
    // 1e400 is limited to 1e309 in the text and in the number alike. The comparison is made in
    // long double, since a double ends near 1.8e308.
    EXPECT_EQ(g->xAxes.first.at, 1e309L);
    EXPECT_EQ(g->xAxes.second.flags & axisShown, 0);

    // Ticks of the hidden top axis are written as none.
    g->xAxes.second.ticks = 0x0A;
    t.script().dialog(graphTicksDialogId).click(ticksDlgRightMajorCross).click(idOk);  // Right major "Cross"
    { cGraphTicksDlg d(nullptr, g->yAxes, g->xAxes, g->frame, &all); }
    EXPECT_EQ(g->xAxes.second.ticks & 0x0F, 0);
    // Cross is 3 in the two low bits, those of the major ticks.
    EXPECT_EQ(g->yAxes.second.ticks & 0x03, 3);
}

TEST_F(SubDialogs, TitlesFollowTheirTextsAndLabelsCheckTheirFactors) {
    // Only the left title is shown at first. Emptying its text clears its box and typing a bottom
    // title sets the other, so just the bottom bit remains.
    g->titles.flags = titleLeftShown;
    g->titles.left = "Volts";
    t.script().dialog(graphTitlesDialogId).expectCheck(titlesDlgLeftShow, 1).set(titlesDlgLeft, "")
        .expectCheck(titlesDlgLeftShow, 0).set(titlesDlgBottom, "Time")
        .click(idOk);
    { cGraphTitlesDlg d(nullptr, g->titles, g->frame, doc, &all); }
    EXPECT_EQ(g->titles.flags, titleBottomShown);
    EXPECT_EQ(g->titles.bottom.str(), "Time");

    // The top axis is hidden while its label bit stays on, to show that the Labels dialog, unlike
    // Ticks, leaves the bit of a hidden axis alone.
    g->xAxes.second.flags &= uint8_t(~axisShown);
    g->xAxes.second.label.flags |= labelShown;
    t.script().dialog(graphLabelsDialogId).set(labelsDlgBottomFactor, "1e5e2").click(idOk)
        .expectFocus(labelsDlgBottomFactor).set(labelsDlgBottomFactor, "1000").select(labelsDlgRightFormat, 2)
        .click(idOk);
    t.script().box().answer(idOk);
    { cGraphLabelsDlg d(nullptr, g->yAxes, g->xAxes, g->frame, doc, &all); }
    EXPECT_EQ(t.script().boxes().back().text, "Illegal Constant (Factor:)");
    EXPECT_EQ(double(g->xAxes.first.label.factor), 1000);
    EXPECT_EQ(g->yAxes.second.label.format, 2);
    EXPECT_TRUE(g->xAxes.second.label.flags & labelShown);  // a hidden axis keeps its bit
}

TEST_F(SubDialogs, TraceModesShareTheirControlsAndRestoreTheModeLeft) {
    // Index 11 is the twelfth trace: the dialog is given 12 and counts from 1 in its title.
    cGraphLineStyle& s = g->lineStyles[11];
    s.traceType = traceTypeLine;
    s.flags = lineStyleLine | lineStyleSymbols;
    s.symbolStyle = 3;
    s.symbolSize = 4;
    s.fillStyle = 5;
    s.lineStyle = 2;
    // One group of controls serves symbols and fills. Type 2 turns it to the fill, where style 1
    // is chosen, and going back to type 0 must bring back the symbol's own settings instead of
    // carrying the 1 over.
    t.script()
        .dialog(graphTraceDialogId)
        .expectText(traceDlgSymbolGroup, "Symbol")
        .select(traceDlgType, 2)
        .expectText(traceDlgSymbolGroup, "Fill")
        .expectCheck(traceDlgSymbolShow, 0)
        .select(traceDlgSymbolStyle, 1)
        .select(traceDlgType, 0)
        .expectText(traceDlgSymbolGroup, "Symbol")
        .expectCheck(traceDlgSymbolShow, 1)
        .select(traceDlgLineColor, 0)
        .click(idOk);
    {
        cGraphTraceDlg d(nullptr, s, 12, doc, &all);
        // The dialog is closed by now, but the object lives to the end of the block and still has
        // its title.
        EXPECT_EQ(d.text(), "Trace[12] Attributes");
    }
    EXPECT_EQ(s.traceType, traceTypeLine);
    EXPECT_EQ(s.symbolStyle, 3);
    EXPECT_EQ(s.symbolSize, 4.0f);
    // The fill style chosen in between is kept, although the trace ends as a line again and does
    // not use it.
    EXPECT_EQ(s.fillStyle, 1);
    EXPECT_EQ(s.lineStyle, 2);
    EXPECT_EQ(s.flags, lineStyleLine | lineStyleSymbols);
    EXPECT_EQ(s.lineColor, 0);
    EXPECT_EQ(s.symbolColor, 1);

    // A bar trace: the line style and symbol size set before stay as they were.
    s.traceType = traceTypeBar;
    zApp::instance()->idle().add(this, &pictureOfOpenDialog);
    t.script().dialog(graphTraceDialogId).expectText(traceDlgSymbolGroup, "Fill").runIdle(1)
        .select(traceDlgSymbolStyle, 6).click(allOkId);
    { cGraphTraceDlg d(nullptr, s, 1, doc, &all); }
    // The button for all stores this trace like OK does and also reports 1, leaving it to the
    // caller to treat the other traces.
    EXPECT_EQ(all, 1);
    EXPECT_EQ(s.fillStyle, 6);
    EXPECT_EQ(s.lineStyle, 2);
    EXPECT_EQ(s.symbolSize, 4.0f);
}
