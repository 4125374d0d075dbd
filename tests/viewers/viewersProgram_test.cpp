// A program's table and a number viewer end to end: the program compiled and run, its TABLE
// statement building a frozen table in the Draft's object list as the output command does, a
// number viewer on "z" made through the Variable dialog and bound to the running program, both
// painted on a 96 dpi page and written as RTF.
#include <cmath>
#include <cstdio>

#include "interp/cExecutor.h"
#include "interp/runHost.h"
#include "objects/cDrawInfo.h"
#include "objects/cObjectList.h"
#include "platform/test/zTestApp.h"
#include "platform/wmf/wmfPlayer.h"
#include "platform/wmf/zMetafile.h"
#include "player/playerRun.h"
#include "support/runHarness.h"
#include "viewerSupport.h"
#include "viewers/cImage.h"
#include "viewers/cImageEditDlg.h"
#include "viewers/cTable.h"
#include "viewers/cText.h"
#include "viewers/cTextEditDlg.h"
#include "support/rtfPicture.h"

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
    app.script().dialog(variableDialogId).set(variableDlgName, "z").click(idOk);
    ImageDisplay page(520, 420);
    doc.currentDisplay = doc.screenDisplay = &page;
    std::string rtf;
    bool painted = false;
    runState state;
    state.viewer = viewer.get();
    state.atPause = [&](cExecutor& x) {
        // A slice may end anywhere under load: the work waits for z.
        const cVar* zv = x.module ? x.module->findVariable("z", false) : nullptr;
        if (painted || !zv || !zv->hasValue()) return;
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

namespace {
bool stopAtPause(cExecutor& x, void* context) {
    (*static_cast<std::function<void(cExecutor&)>*>(context))(x);
    return true;
}
}  // namespace

TEST_F(ViewersProgramTest, ImageOfAProgramsMatrixThroughItsColourTable) {
    cTableDraft draft(doc), report(doc);
    cScriptedDialogs dialogs;
    auto img = std::make_unique<cImage>(&doc, 1);
    app.script().dialog(imageDialogId).set(imageDlgImage, "m").set(imageDlgColors, "c").click(idOk);
    bool painted = false;
    // A slice may end anywhere under load: the work waits for the colour table's last row.
    std::function<void(cExecutor&)> atPause = [&](cExecutor& x) {
        if (painted || !x.module) return;
        const cVar* table = x.module->findVariable("c", false);
        if (!table || !table->hasValue() || table->data->elementValue(255)->realAt(1) != 0) return;
        cTape before(32), after(32);
        ASSERT_EQ(img->edit(nullptr, before, after, x.module, 0), 1);
        ASSERT_TRUE(img->trace.usable(imageData));
        img->updateSize();
        int32_t pw, pa, pd, sw, sd;
        img->computeExtent(pw, pa, pd, sw, sd);
        const int32_t sh = img->pixelHeight(screen);
        ImageDisplay page(sw + 40, sh + 40);
        doc.currentDisplay = doc.screenDisplay = &page;
        cDrawInfo info;
        info.doc = &doc;
        info.areaRight = page.width();
        info.areaBottom = page.height();
        const int32_t left = 20, bottom = 20 + sh;
        img->draw(left, bottom, sw, sh, 0, info, 0);
        page.writePng(std::string(CAVORIN_PICTURES_DIR) + "/viewers/draft_image.png");

        // The colour the mapping gives a value: its row of c over the colour scale's range.
        const cVar* m = x.module->findVariable("m", false);
        const long double from = img->colorScale.from, span = img->colorScale.to - img->colorScale.from;
        ASSERT_GT(span, 0);
        auto expected = [&](uint32_t r, uint32_t c) {
            const double v = m->data->elementValue(r)->realAt(c);
            long double i = std::floor((v - from) / span * 256);
            i = std::clamp<long double>(i, 0, 255);
            const int k = int(i);
            return zRgb(uint8_t(k), uint8_t(255 - k), 128);
        };
        const int32_t z = img->zoom;
        ASSERT_GE(z, 1);
        const zRect cells = img->cellRect.offset(left, bottom - sh);
        for (uint32_t r = 0; r < 100; r += 11)
            for (uint32_t c = 0; c < 100; c += 13)
                EXPECT_EQ(page.at(cells.left + z * int32_t(c) + z / 2, cells.bottom - z * int32_t(r) - z / 2 - 1),
                          expected(r, c))
                    << r << "," << c;
        // Axes, ticks and frame stay inside the object's box.
        for (int32_t yy = 0; yy < page.height(); ++yy)
            for (int32_t xx = 0; xx < page.width(); ++xx) {
                if (page.at(xx, yy) != 0xFFFFFF) {
                    ASSERT_TRUE(xx >= left && xx < left + sw && yy >= bottom - sh && yy < bottom) << xx << "," << yy;
                }
            }

        // The RTF picture played back shows the same cell colours.
        cTape out;
        ASSERT_EQ(img->writeRtf(out), 1);
        const std::string rtf = tapeText(out);
        ASSERT_NE(rtf.find('\n'), std::string::npos);
        const std::vector<uint8_t> bytes = rtfPictureBytes(rtf);
        zMetafile picture;
        ASSERT_TRUE(picture.fromBits(bytes.data(), bytes.size()));
        // Played four times larger. The picture is drawn in its own units, where a cell is no
        // whole number of them: edge units mix neighbouring cells by area, which moves a colour
        // of this smooth field by a level or two.
        ImageDisplay played(4 * sw, 4 * sh);
        ASSERT_TRUE(playMetafile(picture, played, zRect{0, 0, 4 * sw, 4 * sh}));
        played.writePng(std::string(CAVORIN_PICTURES_DIR) + "/viewers/draft_image_rtf.png");
        auto near = [](zColor a, zColor b) {
            return std::abs(int(zRed(a)) - int(zRed(b))) <= 3 && std::abs(int(zGreen(a)) - int(zGreen(b))) <= 3 &&
                   zBlue(a) == zBlue(b);
        };
        for (uint32_t r = 0; r < 100; r += 11)
            for (uint32_t c = 0; c < 100; c += 13) {
                const zColor shown = played.at(4 * (img->cellRect.left + z * int32_t(c)) + 2 * z,
                                               4 * (img->cellRect.bottom - z * int32_t(r)) - 2 * z);
                // The picture's own layout may place a cell a unit or two away from the screen's.
                bool found = false;
                for (int dr = -2; dr <= 2 && !found; ++dr)
                    for (int dc = -2; dc <= 2 && !found; ++dc) {
                        const int rr = std::clamp(int(r) + dr, 0, 99), cc = std::clamp(int(c) + dc, 0, 99);
                        found = near(shown, expected(uint32_t(rr), uint32_t(cc)));
                    }
                EXPECT_TRUE(found) << r << "," << c << ": " << shown << " for " << expected(r, c);
            }
        doc.currentDisplay = doc.screenDisplay = &screen;
        painted = true;
    };
    FILE* err = std::tmpfile();
    cTextRunSetup setup;
    setup.draft = &draft;
    setup.report = &report;
    setup.dialogs = &dialogs;
    setup.goOn = stopAtPause;
    setup.context = &atPause;
    const int status = runProgramText(
        "MATRIX m[100, 100] : 0\nMATRIX c[256, 3] : 128\n"
        "FOR i = 1 TO 100 FOR j = 1 TO 100 m[i, j] = SIN(i / 10) * COS(j / 10)\n"
        "FOR k = 1 TO 256 c[k, 1] = k - 1\nFOR k = 1 TO 256 c[k, 2] = 256 - k\nPAUSE\n",
        setup, err);
    std::fclose(err);
    ASSERT_EQ(status, 0);
    EXPECT_TRUE(painted);
}

}  // namespace
