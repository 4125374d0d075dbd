// A short session through appMain for the export stages: a program run, its Draft's graph copied
// into the Report beside a typed line and an equation from Insert Equation; the Report saved as
// RTF and opened by LibreOffice, the Draft printed to PDF, both PDFs read back by poppler.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "doceditor/cDocument.h"
#include "docmodel/inbandCodes.h"
#include "equation/eqScriptKit.h"
#include "graph/cGraph.h"
#include "journeyExport.h"
#include "journeyStages.h"
#include "platform/core/zEvents.h"
#include "platform/test/zTestApp.h"
#include "shell/commandIds.h"

namespace fs = std::filesystem;

namespace {
const std::vector<std::string> programLines = {
    "x = 0 .. 6.283 LEN 30",
    "y = SIN(x)",
    "PRINTLN \"Sine over one period\"",
    "PRINTLN \"largest \", MAX(y)",
    "PRINTLN \"smallest \", MIN(y)",
    "GRAPH y : x",
};

// The Draft's paragraph anchoring its graph, or -1.
int32_t graphParagraph(cDocument& d) {
    for (int32_t p = d.doc().pages().at(0).firstPara; p < d.doc().lineCount(); ++p) {
        const uint8_t* text = reinterpret_cast<const uint8_t*>(d.doc().lineText(p, 0));
        if (d.doc().lineLength(p) >= 3 && text[0] == codeAnchor &&
            dynamic_cast<cGraph*>(d.doc().objects().object(readTwoDigit(text + 1))))
            return p;
    }
    return -1;
}

struct reportPictures {
    bool pasted = false;
    int32_t equationDialogs = 0;
};

// Typed keys and commands wait in a document's queue until idle time, as a person's keys do.
bool settled(cDocument* d) { return d && !d->deferredWorkPending(); }

// The user's means: the Draft's graph selected and copied, pasted into the Report under a typed
// line; then Insert Equation, a fraction, a radical and an integral built in the dialog.
void addReportPictures(cJourney& j, reportPictures& out) {
    j.add("graph copied from the Draft", [](cJourney& j) {
        cDocument* draft = draftOf(j);
        cDocument* report = reportOf(j);
        if (!settled(draft) || !settled(report)) return false;
        const int32_t p = graphParagraph(*draft);
        if (p < 0) return false;
        j.command(cmdDraftTab);
        draft->setFocus();
        draft->placeCaret(p, 0);
        j.t->driver().key(*draft, vk::end, zShift);
        j.command(cmdCopy);
        j.command(cmdReportTab);
        report->setFocus();
        j.t->driver().type(*report, "Results of the sine run\r");
        return true;
    });
    j.add("graph pasted into the Report", [&out](cJourney& j) {
        cDocument* report = reportOf(j);
        if (!settled(report)) return false;
        const int32_t before = report->doc().objects().count();
        j.command(cmdPaste);
        out.pasted = report->doc().objects().count() == before + 1;
        return true;
    });
    j.add("a line typed under the graph", [](cJourney& j) {
        cDocument* report = reportOf(j);
        if (!settled(report)) return false;
        j.t->driver().type(*report, "\rThe formula below\r");
        return true;
    });
    j.add("equation inserted into the Report", [&out](cJourney& j) {
        cDocument* report = reportOf(j);
        if (!settled(report)) return false;
        eqDialogHook hook;
        hook.body = [&j, &out](cEqDlg& d) {
            ++out.equationDialogs;
            writeFractionRadicalIntegral(j.t->driver(), d);
        };
        zDialogScriptHook* const script = dialogScriptHook();
        setDialogScriptHook(&hook);
        j.command(cmdInsertEquation);
        setDialogScriptHook(script);
        return true;
    });
    j.add("the Report shown", [](cJourney& j) {
        if (!settled(reportOf(j))) return false;
        j.picture("export-report-view");
        return true;
    });
}
}  // namespace

using journeyExportTest = journeyFixture;

TEST_F(journeyExportTest, TheReportOpensInLibreOfficeAndTheDraftPrintsToPdf) {
    const journeyPdfPrinter printer(dir + "printed");
    journeyStart start;
    journeyRun run;
    run.lines = programLines;
    reportPictures pictures;
    journeyReportRtf rtf;
    rtf.folder = dir + "export";
    rtf.name = "export-report";
    journeyDraftPdf printed;
    printed.folder = dir + "printed";
    printed.name = "export-draft";

    addFirstStart(journey, start);
    addTypeCompileRun(journey, run);
    addReportPictures(journey, pictures);
    addExportReportRtf(journey, rtf);
    addPrintDraftPdf(journey, printed);
    journey.add("the program is not saved", [](cJourney& j) {
        j.t->script().box().captionIs("Exit").answer(idNo);
        return true;
    });
    addExit(journey);
    EXPECT_EQ(runJourney(), 0);
    EXPECT_TRUE(journey.finished());
    EXPECT_EQ(journey.stuck, "");
    ASSERT_FALSE(run.errors);
    EXPECT_TRUE(pictures.pasted);
    EXPECT_EQ(pictures.equationDialogs, 1);

    // The Report as the reader shows it: its text, and a picture for the equation and the graph.
    EXPECT_EQ(rtf.equations, 1);
    EXPECT_EQ(rtf.graphs, 1);
    EXPECT_EQ(rtf.lines, (std::vector<std::string>{"Results of the sine run", "The formula below"}));
    EXPECT_EQ(rtf.rtfPictures, 2);
    ASSERT_EQ(rtf.readerError, "");
    EXPECT_EQ(missingInOrder(rtf.pdfText, rtf.lines), "") << rtf.pdfText;
    EXPECT_GE(rtf.readerPictures, rtf.equations + rtf.graphs);
    EXPECT_EQ(rtf.pdfPages, 1);

    // The Draft's PDF holds what the program printed, line by line in order.
    ASSERT_EQ(printed.error, "");
    ASSERT_GE(printed.lines.size(), 3u);
    EXPECT_EQ(printed.lines[0], "Sine over one period");
    EXPECT_EQ(missingInOrder(printed.pdfText, printed.lines), "") << printed.pdfText;
    EXPECT_EQ(printed.pdfPages, 1);
    // The graph printed whole: its x labels on the line under its lowest y label (a graph that
    // lost its printer layout halfway wrote them at the page's corner, outside its frame).
    EXPECT_EQ(missingInOrder(printed.pdfText, {"smallest", "0.5", "-0.5", "-1", "0 2 4 6"}), "") << printed.pdfText;
    // Printed at the document's own size (ten-point type), not at the screen's pixel count.
    EXPECT_GT(printed.firstWordHeight, 8.0);
    EXPECT_LT(printed.firstWordHeight, 16.0);
}
