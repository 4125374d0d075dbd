// The Scales dialog by script: fixed logarithmic scales shown as plain values and stored as
// decades, the number checks with Y before X, and automatic scales with their Auto step box.
#include "graphDialogSupport.h"
#include "platform/dlg/zButtons.h"

namespace {
// These tests run the Scales dialog on a fresh graph and compare the texts it shows and stores
// with the scale behind them. Each test sets the scales, queues the script and then calls run,
// whose dialog takes the y scale and the x scale and reports through an int whether one of the
// buttons for all was used. Expectations inside the script are checked while the dialog is open,
// those after run on the stored scales.
class ScalesDialog : public GraphDialogTest {
protected:
    void SetUp() override {
        GraphDialogTest::SetUp();
        g = graph();
    }
    void fixedLog(cGraphScale& s, const char* from, const char* to, const char* by) {
        s.flags = scaleLogarithmic;
        s.fromText = from, s.toText = to, s.stepText = by;
        s.readNumbers();
    }
    int32_t run() {
        // 5 is none of the answers 0, 1 and -1, so the value returned shows that the dialog has
        // set it.
        int32_t all = 5;
        // The constructor runs the whole dialog. When it returns, the script has been played and
        // the scales are stored.
        cGraphScalesDlg d(nullptr, *g, g->yAxes.scale, g->xAxes.scale, &all);
        return all;
    }
    std::unique_ptr<cGraph> g;
};
}  // namespace

TEST_F(ScalesDialog, LogarithmicScaleShowsPlainValuesAndStoresDecades) {
    // The exponents 0 and 3 appear as 10^0 = 1 and 10^3 = 1000, and a step of one decade as 10.
    fixedLog(g->yAxes.scale, "0", "3", "1");
    fixedLog(g->xAxes.scale, "0", "3", "-2");
    t.script()
        .dialog(graphScalesDialogId)
        .expectText(scalesDlgYFrom, "1")
        .expectText(scalesDlgYTo, "1000")
        .expectText(scalesDlgYBy, "10")
        .expectCheck(scalesDlgYAuto, 0)
        .expectCheck(scalesDlgYLog, 1)
        .expectText(scalesDlgXBy, "-2")  // a step below one decade shows as the integer
        .set(scalesDlgYFrom, "50")
        .set(scalesDlgYTo, "2000")
        .set(scalesDlgYBy, "3")
        .set(scalesDlgXBy, "0")
        .click(idOk);
    EXPECT_EQ(run(), 0);
    const cGraphScale& y = g->yAxes.scale;
    // Typed limits widen to whole decades: 50 lies between 10^1 and 10^2 and its lower limit is
    // stored as 1, 2000 lies between 10^3 and 10^4 and its upper limit is stored as 4.
    EXPECT_EQ(y.fromText.str(), "1");
    EXPECT_EQ(y.toText.str(), "4");
    EXPECT_EQ(y.stepText.str(), "1");  // 3 counts as 10
    EXPECT_EQ(double(y.to), 4);
    EXPECT_EQ(y.flags & (scaleAutomatic | scaleLogarithmic), scaleLogarithmic);
    EXPECT_EQ(g->xAxes.scale.stepText.str(), "0");
}

TEST_F(ScalesDialog, BadNumbersKeepItOpenYFirstAndEmptyPasses) {
    // With no flags both scales are fixed and linear.
    g->yAxes.scale.flags = g->xAxes.scale.flags = 0;
    t.script()
        .dialog(graphScalesDialogId)
        .set(scalesDlgXFrom, "1e5e2")
        .set(scalesDlgYFrom, "1e5e2")
        .click(idOk)
        .expectFocus(scalesDlgYFrom)
        .set(scalesDlgYFrom, "-1")
        .click(idOk)
        .expectFocus(scalesDlgXFrom)
        .set(scalesDlgXFrom, "")
        .set(scalesDlgYBy, "")
        .set(scalesDlgYTo, "2")
        .click(idOk);
    // One answer for each refused OK: the first stops at Y although X was typed before it, the
    // second reaches X once Y is right.
    t.script().box().answer(idOk);
    t.script().box().answer(idOk);
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(t.script().boxes().size(), 2u);
    EXPECT_EQ(t.script().boxes()[0].text, "Illegal Constant (From:)");
    EXPECT_EQ(t.script().boxes()[0].caption, "Scales");
    EXPECT_EQ(g->yAxes.scale.fromText.str(), "-1");
    EXPECT_EQ(double(g->yAxes.scale.to), 2);
    // Empty fields pass the check and are stored as empty texts.
    EXPECT_EQ(g->yAxes.scale.stepText.str(), "");
    EXPECT_EQ(g->xAxes.scale.fromText.str(), "");
}

TEST_F(ScalesDialog, AutomaticScaleShowsItsRangeAndTypingMakesItFixed) {
    cGraphScale& y = g->yAxes.scale;
    // The flag for a valid range lets the dialog show the effective values set below, although
    // this graph was never scaled.
    y.flags = scaleAutomatic | scaleRangeValid;
    y.effFrom = -1, y.effTo = 1, y.effStep = 0.5;
    t.script()
        .dialog(graphScalesDialogId)
        .expectText(scalesDlgYFrom, "-1")
        .expectText(scalesDlgYTo, "1")
        .expectText(scalesDlgYBy, "0.5")
        .expectCheck(scalesDlgYAutoBy, 1)
        .set(scalesDlgYTo, "3")
        .expectCheck(scalesDlgYAuto, 0)
        .click(scalesDlgYLog)   // logarithmic now, unlike the stored scale
        .click(scalesDlgYAuto)   // automatic again: nothing to show for the other kind
        .expectText(scalesDlgYFrom, "")
        .expectText(scalesDlgYBy, "")
        .click(idCancel);
    EXPECT_EQ(run(), 0);
    // Cancel drops the clicks on Auto and Log and the typed limit, so the flags are exactly those
    // set at the start.
    EXPECT_EQ(y.flags, scaleAutomatic | scaleRangeValid);
}

TEST_F(ScalesDialog, AllButtonsReportTheirRequestAndCancelResetsIt) {
    t.script().dialog(graphScalesDialogId).click(allOkId);
    EXPECT_EQ(run(), 1);
    t.script().dialog(graphScalesDialogId).click(allCancelId);
    EXPECT_EQ(run(), -1);
    // All beside OK whose check fails, then Cancel: no request remains.
    g->yAxes.scale.flags = 0;
    // The refused All leaves the dialog open with its request of 1 already made. Cancel must take
    // that back, or the caller would go on to apply the dialog to all.
    t.script().dialog(graphScalesDialogId).set(scalesDlgYFrom, "1e5e2").click(allOkId).click(idCancel);
    t.script().box().answer(idOk);
    EXPECT_EQ(run(), 0);
}
