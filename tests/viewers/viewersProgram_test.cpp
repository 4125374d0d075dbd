// A program's table and a number viewer end to end: the program compiled and run, its TABLE
// statement building a frozen table in the Draft's object list as the output command does, a
// number viewer on "z" made through the Variable dialog and bound to the running program, both
// painted on a 96 dpi page and written as RTF.
#include <cstdio>

#include "interp/cExecutor.h"
#include "interp/runHost.h"
#include "objects/cDrawInfo.h"
#include "objects/cObjectList.h"
#include "platform/test/zTestApp.h"
#include "player/playerRun.h"
#include "support/runHarness.h"
#include "viewerSupport.h"
#include "viewers/cTable.h"
#include "viewers/cText.h"
#include "viewers/cTextEditDlg.h"

namespace {

// The Draft as program output reaches it: tables go into its object list.
class cTableDraft : public cRunDocument {
public:
    explicit cTableDraft(cDocInfo& doc) : doc_(doc) { objects.setOwner(&doc); }
    void appendProgramText(const char*, size_t) override {}
    void insertTableFromProgram(cVar* const* values, cVar* const* titles, int count) override {
        if (count < 1) return;
        cTable* t = cTable::cTableFromVariables(&doc_, values, titles, count);
        const int32_t index = t && t->columnCount() == count ? objects.add(t) : -1;
        if (index >= 0) {
            objects.setEntryBits(index, objectEntryTaken | objectEntryPlaced);
            return;
        }
        delete t;
        ++failures;
    }
    cObjectList objects;
    int failures = 0;

private:
    cDocInfo& doc_;
};

// What the run hands the test at each stop: the number viewer is inserted before the first
// step and the page painted when the program pauses.
struct runState {
    cText* viewer = nullptr;
    std::function<void(cExecutor&)> atPause;
    bool inserted = false;
};

bool goOn(cExecutor& x, void* context) {
    auto* s = static_cast<runState*>(context);
    if (!s->inserted) {
        s->inserted = true;
        cTape before(32), after(32);
        EXPECT_TRUE(s->viewer->edit(nullptr, before, after, x.module, 0));
        return true;
    }
    s->atPause(x);
    return true;
}

class ViewersProgramTest : public ViewerTest {
protected:
    zTestApp app;
};

TEST_F(ViewersProgramTest, TableStatementAndVariableViewerOnTheDraft) {
    cTableDraft draft(doc), report(doc);
    cScriptedDialogs dialogs;
    auto viewer = std::make_unique<cText>(&doc, 1);
    app.script().dialog(variableDialogId).set(101, "z").click(1);
    ImageDisplay page(520, 420);
    doc.currentDisplay = doc.screenDisplay = &page;
    std::string rtf;
    bool painted = false;
    runState state;
    state.viewer = viewer.get();
    state.atPause = [&](cExecutor&) {
        ASSERT_EQ(draft.objects.count(), 1);
        auto* table = static_cast<cTable*>(draft.objects.object(0));
        ASSERT_EQ(table->columnCount(), 2);
        EXPECT_TRUE(table->isFrozen());
        EXPECT_EQ(table->rowCount, 10);
        EXPECT_EQ(table->columns()[1].title.str(), "y");
        // The document asks its live objects before a refresh: z was written.
        viewer->checkRefresh();
        EXPECT_TRUE(viewer->needsRefresh());

        // The line breaker's extents, then the line painter.
        int32_t pw = 0, pa = 0, pd = 0, tw = 0, td = 0;
        table->computeExtent(pw, pa, pd, tw, td);
        int32_t vpw = 0, vpa = 0, vpd = 0, vw = 0, vd = 0;
        viewer->computeExtent(vpw, vpa, vpd, vw, vd);
        const int32_t th = table->screenHeight;
        const zRect tableBox{20, 20, 20 + tw, 20 + th};
        const int32_t lineBottom = tableBox.bottom + 40, vh = viewer->screenHeight;
        const zRect viewerBox{20, lineBottom - vd - viewer->screenAscent, 20 + vw, lineBottom - vd - viewer->screenAscent + vh};
        cDrawInfo info;
        info.doc = &doc;
        info.areaRight = page.width();
        info.areaBottom = page.height();
        table->draw(tableBox.left, tableBox.bottom, tw, th, 0, info, 0);
        viewer->draw(viewerBox.left, lineBottom, vw, vh, vd, info, 0);
        page.writePng(std::string(CAVORIN_PICTURES_DIR) + "/viewers/draft_table_and_number.png");

        // Ink only in the two boxes; the number ends at the viewer's right edge.
        int32_t tableInk = 0, viewerRight = -1;
        for (int32_t yy = 0; yy < page.height(); ++yy)
            for (int32_t xx = 0; xx < page.width(); ++xx) {
                if (page.at(xx, yy) == 0xFFFFFF) continue;
                const zPoint p{xx, yy};
                if (tableBox.contains(p)) {
                    ++tableInk;
                } else {
                    ASSERT_TRUE(viewerBox.contains(p)) << xx << "," << yy;
                    viewerRight = std::max(viewerRight, xx);
                }
            }
        EXPECT_GT(tableInk, 1000);
        EXPECT_GE(viewerRight, viewerBox.right - 3);
        // The rules: the double rules above run across the table.
        int32_t ruled = 0;
        for (int32_t yy = tableBox.top; yy < tableBox.top + 12; ++yy) {
            int32_t run = 0;
            for (int32_t xx = tableBox.left; xx < tableBox.right; ++xx) run += page.at(xx, yy) != 0xFFFFFF;
            if (run > tw * 9 / 10) ++ruled;
        }
        EXPECT_GE(ruled, 2);

        // The Draft's RTF: both objects write themselves into the one stream.
        cTape out(1024);
        EXPECT_TRUE(table->writeRtf(out));
        EXPECT_TRUE(viewer->writeRtf(out));
        rtf = tapeText(out);
        painted = true;
    };
    FILE* err = std::tmpfile();
    cTextRunSetup setup;
    setup.draft = &draft;
    setup.report = &report;
    setup.dialogs = &dialogs;
    setup.goOn = goOn;
    setup.context = &state;
    const int status = runProgramText("x = 1 TO 10\ny = x ^ 2\nTABLE x, y\nz = PI\nPAUSE\n", setup, err);
    std::fclose(err);
    ASSERT_EQ(status, 0);
    ASSERT_TRUE(painted);
    EXPECT_EQ(draft.failures, 0);
    EXPECT_NE(rtf.find("{\\par\\pard"), std::string::npos);
    EXPECT_NE(rtf.find("\\qr\\intbl 100\\~\\~\\cell\n"), std::string::npos) << rtf;
    EXPECT_EQ(rtf.substr(rtf.size() - 12), "\\row}\n  3.14") << rtf;
}

}  // namespace
