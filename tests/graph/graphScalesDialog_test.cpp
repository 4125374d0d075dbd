// The Scales dialog by script: fixed logarithmic scales shown as plain values and stored as
// decades, the number checks with Y before X, and automatic scales with their Auto step box.
#include "graphDialogSupport.h"
#include "platform/dlg/zButtons.h"

namespace {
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
        int32_t all = 5;
        cGraphScalesDlg d(nullptr, *g, g->yAxes.scale, g->xAxes.scale, &all);
        return all;
    }
    std::unique_ptr<cGraph> g;
};
}  // namespace

TEST_F(ScalesDialog, LogarithmicScaleShowsPlainValuesAndStoresDecades) {
    fixedLog(g->yAxes.scale, "0", "3", "1");
    fixedLog(g->xAxes.scale, "0", "3", "-2");
    t.script()
        .dialog(graphScalesDialogId)
        .expectText(102, "1")
        .expectText(103, "1000")
        .expectText(104, "10")
        .expectCheck(101, 0)
        .expectCheck(106, 1)
        .expectText(114, "-2")  // a step below one decade shows as the integer
        .set(102, "50")
        .set(103, "2000")
        .set(104, "3")
        .set(114, "0")
        .click(1);
    EXPECT_EQ(run(), 0);
    const cGraphScale& y = g->yAxes.scale;
    EXPECT_EQ(y.fromText.str(), "1");
    EXPECT_EQ(y.toText.str(), "4");
    EXPECT_EQ(y.stepText.str(), "1");  // 3 counts as 10
    EXPECT_EQ(double(y.to), 4);
    EXPECT_EQ(y.flags & (scaleAutomatic | scaleLogarithmic), scaleLogarithmic);
    EXPECT_EQ(g->xAxes.scale.stepText.str(), "0");
}

TEST_F(ScalesDialog, BadNumbersKeepItOpenYFirstAndEmptyPasses) {
    g->yAxes.scale.flags = g->xAxes.scale.flags = 0;
    t.script()
        .dialog(graphScalesDialogId)
        .set(112, "1e5e2")
        .set(102, "1e5e2")
        .click(1)
        .expectFocus(102)
        .set(102, "-1")
        .click(1)
        .expectFocus(112)
        .set(112, "")
        .set(104, "")
        .set(103, "2")
        .click(1);
    t.script().box().answer(idOk);
    t.script().box().answer(idOk);
    EXPECT_EQ(run(), 0);
    ASSERT_EQ(t.script().boxes().size(), 2u);
    EXPECT_EQ(t.script().boxes()[0].text, "Illegal Constant (From:)");
    EXPECT_EQ(t.script().boxes()[0].caption, "Scales");
    EXPECT_EQ(g->yAxes.scale.fromText.str(), "-1");
    EXPECT_EQ(double(g->yAxes.scale.to), 2);
    EXPECT_EQ(g->yAxes.scale.stepText.str(), "");
    EXPECT_EQ(g->xAxes.scale.fromText.str(), "");
}

TEST_F(ScalesDialog, AutomaticScaleShowsItsRangeAndTypingMakesItFixed) {
    cGraphScale& y = g->yAxes.scale;
    y.flags = scaleAutomatic | scaleRangeValid;
    y.effFrom = -1, y.effTo = 1, y.effStep = 0.5;
    t.script()
        .dialog(graphScalesDialogId)
        .expectText(102, "-1")
        .expectText(103, "1")
        .expectText(104, "0.5")
        .expectCheck(107, 1)
        .set(103, "3")
        .expectCheck(101, 0)
        .click(106)   // logarithmic now, unlike the stored scale
        .click(101)   // automatic again: nothing to show for the other kind
        .expectText(102, "")
        .expectText(104, "")
        .click(2);
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(y.flags, scaleAutomatic | scaleRangeValid);
}

TEST_F(ScalesDialog, AllButtonsReportTheirRequestAndCancelResetsIt) {
    t.script().dialog(graphScalesDialogId).click(allOkId);
    EXPECT_EQ(run(), 1);
    t.script().dialog(graphScalesDialogId).click(allCancelId);
    EXPECT_EQ(run(), -1);
    // All beside OK whose check fails, then Cancel: no request remains.
    g->yAxes.scale.flags = 0;
    t.script().dialog(graphScalesDialogId).set(102, "1e5e2").click(allOkId).click(2);
    t.script().box().answer(idOk);
    EXPECT_EQ(run(), 0);
}
