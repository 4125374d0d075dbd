// A short session through appMain that works on the run's Report as a person does: an equation
// with a fraction, a radical and an integral built in the equation dialog, a number viewer on a
// program variable, the Draft's graph copied in, a misspelt word corrected by Document spelling;
// the program saved, closed and reopened with its Report whole.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "docmodel/inbandCodes.h"
#include "journeyReport.h"
#include "journeyStages.h"

namespace {
const std::vector<std::string> programLines = {
    "FUNCTION wave(t) = SIN(t)",
    "x = 0 .. 6.283 LEN 40",
    "y = wave(x)",
    "s = 2 * wave(1)",
    "PRINTLN \"s = \", s",
    "GRAPH y : x",
};
}  // namespace

using journeyReportTest = journeyFixture;

TEST_F(journeyReportTest, anEquationANumberViewerTheGraphAndACorrectedWordSurviveTheReopen) {
    useFixtureDictionary(dir);
    journeyStart start;
    journeyRun run;
    run.lines = programLines;
    journeyReport report;
    journeyReopen reopen;
    reopen.path = dir + "report.cav";
    journeyReportContents reopened;

    addFirstStart(journey, start);
    addTypeCompileRun(journey, run);
    addReportStages(journey, report);
    addSaveCloseReopen(journey, reopen);
    addReportAfterReopen(journey, reopened);
    addExit(journey);
    EXPECT_EQ(runJourney(), 0);
    EXPECT_TRUE(journey.finished());
    EXPECT_EQ(journey.stuck, "");
    ASSERT_TRUE(run.ran);
    ASSERT_FALSE(run.errors);

    // The equation: built box by box in the dialog, anchored first in the Report.
    EXPECT_EQ(report.emptyParagraphs, std::vector<std::string>{""});
    EXPECT_TRUE(report.equationReady);
    EXPECT_EQ(report.equationDialogs, 1);
    EXPECT_TRUE(report.equationOk);
    EXPECT_EQ(report.equationTyped, "y=a+b2x+1f0");
    // Its ink lies in its box on the Report pane, and nothing else changed: the formula and its
    // number " (1)" ending at the box's right edge, the fraction, root and limits filling most
    // of the box's height.
    const zRect& box = report.equationBox;
    const zRect& ink = report.equationInk;
    EXPECT_GT(box.width(), 0);
    EXPECT_GT(report.darkInside, 100);
    EXPECT_EQ(report.inkOutside, 0);
    EXPECT_GE(ink.left, box.left);
    EXPECT_NEAR(ink.right, box.right, 4);
    EXPECT_GE(ink.top, box.top);
    EXPECT_LE(ink.bottom, box.bottom);
    EXPECT_GT(2 * ink.height(), box.height());

    const journeyReportContents& c = report.contents;
    EXPECT_EQ(c.equations, 1);
    EXPECT_EQ(c.viewers, 1);
    EXPECT_EQ(c.graphs, 1);
    EXPECT_EQ(c.pictures, 0);
    EXPECT_FALSE(c.equationForm.empty());
    // The viewer shows s as the program computed it, with the default two decimals.
    EXPECT_EQ(report.viewerDialogs, 1);
    char value[32];
    std::snprintf(value, sizeof value, "%.2f", 2 * std::sin(1.0));
    EXPECT_EQ(c.viewerName, "s");
    EXPECT_EQ(c.viewerText, value);
    EXPECT_TRUE(c.viewerBound);
    // The graph, selected by a click in the Draft and pasted through the clipboard.
    EXPECT_TRUE(report.graphSelected);
    EXPECT_TRUE(report.graphCopied);
    // Spelling offered the misspelt word, took the correction and finished.
    EXPECT_EQ(report.offered, "wrold");
    EXPECT_TRUE(report.spellingClosed);
    EXPECT_EQ(report.boxes, std::vector<std::string>{"Spelling check completed.  "});
    // Four paragraphs: the equation, the viewer, the graph and the corrected text.
    ASSERT_EQ(c.paragraphs.size(), 4u);
    ASSERT_EQ(c.anchors.size(), 3u);
    EXPECT_EQ(c.anchors[0].para, 0);
    EXPECT_EQ(c.anchors[0].code, codeEquationNumber);
    EXPECT_EQ(c.anchors[1].para, 1);
    EXPECT_EQ(c.anchors[1].code, codeAnchor);
    EXPECT_EQ(c.anchors[2].para, 2);
    EXPECT_EQ(c.anchors[2].code, codeAnchor);
    EXPECT_EQ(c.paragraphs[3], "hello world");
    // Its RTF carries the equation and the graph as pictures.
    EXPECT_EQ(report.rtfPictures, 2);

    // Reopened: the same paragraphs, the equation's stored form, the viewer bound to s (the
    // program has not run since, so it shows no value), the graph.
    EXPECT_EQ(reopened.paragraphs, c.paragraphs);
    EXPECT_EQ(reopened.anchors, c.anchors);
    EXPECT_EQ(reopened.equationForm, c.equationForm);
    EXPECT_EQ(reopened.equations, 1);
    EXPECT_EQ(reopened.viewers, 1);
    EXPECT_EQ(reopened.viewerName, "s");
    EXPECT_TRUE(reopened.viewerBound);
    EXPECT_EQ(reopened.graphs, c.graphs);
    EXPECT_EQ(reopened.pictures, c.pictures);
}
