// The Image and Scales dialogs driven by script through their controls and zoom buttons, and
// the image viewer's edit with its records and the Freeze Data question.
#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/zApp.h"
#include "platform/dlg/zEditLine.h"
#include "platform/dlg/zFormDialog.h"
#include "platform/system.h"
#include "platform/test/zTestApp.h"
#include "viewerSupport.h"
#include "viewers/cImage.h"
#include "viewers/cImageEditDlg.h"

namespace {
// Drives the image viewer's edit through scripted dialogs and checks the viewer's fields, the
// beeps and the two tapes afterwards. Each test queues its dialog steps, message box answers and
// idle handlers first, since edit runs the dialogs itself and returns once they are closed. The
// idle handlers are plain functions without a fixture, so they reach the mouse driver through this
// shared pointer, set in SetUp and cleared in TearDown. The before and after tapes then serve to
// check what changed, and loading the before tape serves as undo.
zTestApp* testApp = nullptr;

// Presses on the open Image dialog's zoom buttons (119 in, 120 out) at its next idle round,
// noting the zoom field after each.
struct zoomPresses {
    // Ids are pressed in this order; an id other than 119 counts as zoom out.
    std::vector<int32_t> buttons;
    std::vector<std::string> shown;
    static int32_t run(void* self) {
        auto* p = static_cast<zoomPresses*>(self);
        // Removed before the first press, so a later idle round cannot repeat the presses.
        zApp::instance()->idle().remove(self, &run);
        zFormDialog* d = zFormDialog::findOpen(imageDialogId);
        // An early return leaves shown empty, and the test's comparison with the expected texts
        // then fails.
        if (!d) return 0;
        std::vector<cMagButton*> mags;
        // The zoom buttons are found by their type, in child order: the first zooms in, the second
        // out.
        for (zWindow* w : d->children())
            if (auto* m = dynamic_cast<cMagButton*>(w)) mags.push_back(m);
        if (mags.size() != 2) return 0;
        for (int32_t id : p->buttons) {
            cMagButton& b = *mags[id == 119 ? 0 : 1];
            // Down and up at the same point inside the button make one click.
            testApp->driver().mouse(b, zTestDriver::down, 2, 2);
            testApp->driver().mouse(b, zTestDriver::up, 2, 2);
            p->shown.push_back(d->control(118)->text());
        }
        return 0;
    }
};

// Pictures of the two dialogs while open.
int32_t pictureOfOpenDialogs(void* tag) {
    // Removal needs the same tag as the add; the tests here pass null for it.
    zApp::instance()->idle().remove(tag, &pictureOfOpenDialogs);
    const std::string dir = std::string(CAVORIN_PICTURES_DIR) + "/viewers";
    std::filesystem::create_directories(dir);
    // A dialog that is not open is skipped, so one handler serves a test with the Image dialog
    // alone and a test with Scales on top of it.
    for (int32_t id : {imageDialogId, imageScalesDialogId})
        if (zFormDialog* d = zFormDialog::findOpen(id)) {
            zApp::instance()->processEvents();
            saveWindowPicture(*d, dir + "/imageDialog" + std::to_string(id) + ".png");
        }
    return 0;
}

class ImageDialogTest : public ViewerTest {
protected:
    void SetUp() override {
        ViewerTest::SetUp();
        testApp = &app;
    }
    void TearDown() override { testApp = nullptr; }
    // A viewer bound to matrix m of rows x cols cells, in a 256 x 256 window at zoom 1.
    std::unique_ptr<cImage> imageOf(uint32_t rows, uint32_t cols) {
        // Gives m its shape but sets no cell values; these tests depend on the sizes alone.
        program.shape("m", typeNumeric, {rows, cols});
        auto img = std::make_unique<cImage>(&doc, 1);
        // The name must be set before binding, and binding must precede updateSize, which fits the
        // window to the data found.
        img->trace.setName(imageData, "m");
        img->bindVariables(program.get());
        img->updateSize();
        return img;
    }
    // Gives 1 when the Image dialog ends with OK, even if nothing changed, and 0 on Cancel or when
    // the Freeze Data question is cancelled.
    int32_t edit(cImage& img, cTape& before, cTape& after, int32_t standAlone = 0) {
        return img.edit(nullptr, before, after, program.get(), standAlone);
    }
    zTestApp app;
};
}  // namespace

TEST_F(ImageDialogTest, ZoomButtonsStepThroughFractionsAndBeepAtTheLimit) {
    cImage img(&doc, 1);  // unbound: the window comes from the pixel fields
    // Three steps out lead from 1 to 1/4, and three steps in lead back to 1, so the window fields
    // must again read 256.
    zoomPresses p{{120, 120, 120, 119, 119, 119}, {}};
    zApp::instance()->idle().add(&p, &zoomPresses::run);
    app.script().dialog(imageDialogId).expectText(imageDlgZoom, "1").runIdle(1).expectText(imageDlgWidth, "256")
        .expectText(imageDlgHeight, "256").click(idOk);
    cTape before, after;
    ASSERT_EQ(edit(img, before, after), 1);
    EXPECT_EQ(p.shown, (std::vector<std::string>{"1/2", "1/3", "1/4", "1/3", "1/2", "1"}));
    EXPECT_EQ(img.zoom, 1);

    // One press reaches the limit of 99, the next two are refused with a beep each, and the last
    // goes down to 98.
    img.zoom = 98;
    // Beeps from the first round must not enter the count below.
    clearBeepLog();
    zoomPresses q{{119, 119, 119, 120}, {}};
    zApp::instance()->idle().add(&q, &zoomPresses::run);
    app.script().dialog(imageDialogId).runIdle(1).click(idCancel);
    EXPECT_EQ(edit(img, before, after), 0);
    EXPECT_EQ(q.shown, (std::vector<std::string>{"99", "99", "99", "98"}));
    EXPECT_EQ(beepLog().size(), 2u);
}

TEST_F(ImageDialogTest, AWideImageFitsItsWindowAtTheSmallerZoom) {
    auto img = imageOf(32, 64);
    // imageOf has already fitted the window, so a square window at zoom 1 is put back to give the
    // dialog something to change.
    img->windowWidth = img->windowHeight = 256;
    img->windowWidthF = img->windowHeightF = 256;
    img->zoom = 1;
    img->updateZoomFactor();
    zApp::instance()->idle().add(nullptr, &pictureOfOpenDialogs);
    app.script().dialog(imageDialogId).runIdle(1).click(idOk);
    cTape before, after;
    ASSERT_EQ(edit(*img, before, after), 1);
    // The width allows 256 / 64 = 4 and the height 256 / 32 = 8; the smaller is taken, so the
    // window becomes 64 x 4 = 256 by 32 x 4 = 128.
    EXPECT_EQ(img->zoom, 4);
    EXPECT_EQ(img->windowWidth, 256);
    EXPECT_EQ(img->windowHeight, 128);
    ASSERT_GE(after.position(), 2u);
    // The record starts with a 16-bit mask, low byte first, with a bit for each changed group.
    EXPECT_EQ(after.buffer()[0] | (after.buffer()[1] << 8), 0x00C);  // window and zoom

    // Undo gives the old window and zoom back.
    ASSERT_EQ(img->loadFromBuffer(before.buffer(), before.position(), program.get()), 1);
    EXPECT_EQ(img->zoom, 1);
    EXPECT_EQ(img->windowHeight, 256);
}

TEST_F(ImageDialogTest, AQuarterTurnSwapsSizesNamesAndScales) {
    cImage img(&doc, 1);
    img.trace.setName(imageX, "v");
    img.trace.setName(imageY, "w");
    img.windowWidth = 300, img.windowHeight = 200;
    img.windowWidthF = 300, img.windowHeightF = 200;
    // X gets a fixed scale from 0 to 10 while Y stays automatic, so that a swap can be seen.
    img.xAxes.scale.flags = 0;
    img.xAxes.scale.fromText = "0", img.xAxes.scale.toText = "10";
    // The numbers come from the texts, so they must be read again after the texts are set.
    img.xAxes.scale.readNumbers();
    app.script()
        .dialog(imageDialogId)
        .select(imageDlgOrientation, 1)
        .expectText(imageDlgX, "w")
        .expectText(imageDlgY, "v")
        .expectText(imageDlgWidth, "200")
        .expectText(imageDlgHeight, "300")
        .click(idOk);
    cTape before, after;
    ASSERT_EQ(edit(img, before, after), 1);
    EXPECT_EQ(img.orientation, 1);
    EXPECT_EQ(img.trace.names[imageX].str(), "w");
    EXPECT_EQ(img.trace.names[imageY].str(), "v");
    EXPECT_EQ(img.windowWidth, 200);
    EXPECT_EQ(img.windowHeight, 300);
    // Each scale moves along with its name: X now has the automatic scale, and Y the fixed one
    // ending at 10.
    EXPECT_TRUE(img.xAxes.scale.flags & scaleAutomatic);
    EXPECT_FALSE(img.yAxes.scale.flags & scaleAutomatic);
    EXPECT_EQ(img.yAxes.scale.toText.str(), "10");
}

TEST_F(ImageDialogTest, ScalesChecksNumbersXFirstAndStoresOnOk) {
    auto img = imageOf(8, 8);
    zApp::instance()->idle().add(nullptr, &pictureOfOpenDialogs);
    // Clicking Scales opens the second dialog, whose steps are queued next; the OK here comes
    // after that dialog has closed.
    app.script().dialog(imageDialogId).click(imageDlgScales).click(idOk);
    // Both From texts are wrong and Y is typed first, yet the first OK must stop at X. The second
    // OK then stops at Y. An empty Y From is accepted. Typing a number also clears the Auto check.
    app.script()
        .dialog(imageScalesDialogId)
        .runIdle(1)
        .expectCheck(imageScalesDlgXAuto, 1)
        .set(imageScalesDlgYFrom, "2e3e4")
        .set(imageScalesDlgXFrom, "1..2")
        .expectCheck(imageScalesDlgXAuto, 0)
        .click(idOk)
        .expectFocus(imageScalesDlgXFrom)
        .set(imageScalesDlgXFrom, "1")
        .set(imageScalesDlgXTo, "3")
        .click(idOk)
        .expectFocus(imageScalesDlgYFrom)
        .set(imageScalesDlgYFrom, "")
        .set(imageScalesDlgYTo, "5")
        .set(imageScalesDlgImageFrom, "-2.5E-4")
        .set(imageScalesDlgImageTo, "1e3")
        .click(idOk);
    // One box for each refused OK, first for X and then for Y.
    app.script().box().textContains("Illegal Constant (From:)").captionIs("Scales").answer(1);
    app.script().box().textContains("Illegal Constant (From:)").captionIs("Scales").answer(1);
    cTape before, after;
    ASSERT_EQ(edit(*img, before, after), 1);
    ASSERT_EQ(app.script().boxes().size(), 2u);
    EXPECT_EQ(img->xAxes.scale.flags & scaleAutomatic, 0);
    EXPECT_EQ(double(img->xAxes.scale.to), 3);
    EXPECT_EQ(img->yAxes.scale.fromText.str(), "");
    EXPECT_EQ(img->colorScale.flags & scaleAutomatic, 0);
    EXPECT_EQ(double(img->colorScale.to), 1000);
    const uint16_t mask = after.buffer()[0] | (after.buffer()[1] << 8);
    // Bits 0x040, 0x080 and 0x100 together: X, Y and the value scale were all changed.
    EXPECT_EQ(mask & 0x1C0, 0x1C0);
}

TEST_F(ImageDialogTest, AFailedAllThenCancelKeepsTheImageDialogOpen) {
    auto img = imageOf(8, 8);
    // Zoom 32 is 256 / 8. Reading it after Scales was cancelled shows that the Image dialog is
    // still open.
    app.script().dialog(imageDialogId).click(imageDlgScales).expectText(imageDlgZoom, "32").click(idCancel);
    // The second text replaces the first before anything is checked, so a single message appears.
    app.script().dialog(imageScalesDialogId).set(imageScalesDlgXTo, "x").set(imageScalesDlgXTo, "1.2.3").click(allOkId)
        .click(idCancel);
    app.script().box().textContains("Illegal Constant (To:)").answer(1);
    cTape before, after;
    EXPECT_EQ(edit(*img, before, after), 0);
    // No scripted dialog may be left over, which would mean that one never opened.
    EXPECT_EQ(app.script().dialogs().pendingDialogs(), 0u);
}

TEST_F(ImageDialogTest, NoChangeWritesNothingAndRgbEmptiesTheColourTable) {
    auto img = imageOf(4, 4);
    img->trace.setName(imageColors, "c");
    app.script().dialog(imageDialogId).click(idOk);
    cTape before, after;
    EXPECT_EQ(edit(*img, before, after), 1);
    // The return value is 1 here too; the empty tapes are what shows that there is nothing to
    // undo.
    EXPECT_EQ(before.position(), 0u);
    EXPECT_EQ(after.position(), 0u);

    // Unchecking RGB brings the name c back while the dialog is open; the last check leaves the
    // field empty for OK.
    app.script().dialog(imageDialogId).check(imageDlgRgb, 1).expectText(imageDlgColors, "").check(imageDlgRgb, 0)
        .expectText(imageDlgColors, "c").check(imageDlgRgb, 1).click(idOk);
    EXPECT_EQ(edit(*img, before, after), 1);
    EXPECT_EQ(img->trace.names[imageColors].str(), "");
    EXPECT_TRUE(img->flags & imageRgb);
}

TEST_F(ImageDialogTest, RenamingAFrozenImageAsksAndRefreezes) {
    auto img = imageOf(4, 4);
    program.shape("y", typeNumeric, {2, 3});
    img->setFrozen(1);
    ASSERT_TRUE(img->isFrozen());
    // Kept to prove that a cancelled question leaves the very same copy in place, not merely an
    // equal one.
    const cVar* kept = img->trace.vars[imageData];

    app.script().dialog(imageDialogId).set(imageDlgImage, "y").click(idOk);
    app.script().box().textContains("Data was modified while in Freeze Data mode!\nWill refresh and freeze again.").captionIs("Image").answer(idCancel);
    cTape before, after;
    EXPECT_EQ(edit(*img, before, after), 0);
    EXPECT_EQ(before.position(), 0u);
    EXPECT_EQ(img->trace.names[imageData].str(), "m");
    EXPECT_EQ(img->trace.vars[imageData], kept);

    app.script().dialog(imageDialogId).set(imageDlgImage, "y").click(idOk);
    app.script().box().textContains("Will refresh and freeze again.").answer(idOk);
    ASSERT_EQ(edit(*img, before, after), 1);
    EXPECT_TRUE(img->isFrozen());
    EXPECT_EQ(img->trace.names[imageData].str(), "y");
    ASSERT_NE(img->trace.vars[imageData], nullptr);
    EXPECT_NE(img->trace.vars[imageData], program.var("y"));  // a fresh copy
    // y has 3 columns and m has 4, so the new copy was taken from y.
    EXPECT_EQ(img->trace.vars[imageData]->dims[1], 3u);

    // Undo names m again and stays frozen on a fresh copy of it.
    ASSERT_EQ(img->loadFromBuffer(before.buffer(), before.position(), program.get()), 1);
    EXPECT_EQ(img->trace.names[imageData].str(), "m");
    EXPECT_TRUE(img->isFrozen());
}

TEST_F(ImageDialogTest, IllegalNamesKeepTheDialogOpen) {
    auto img = imageOf(4, 4);
    // A name may not start with a digit, but an empty name is accepted, so the second OK closes
    // the dialog.
    app.script().dialog(imageDialogId).set(imageDlgY, "2y").click(idOk).expectFocus(imageDlgY).set(imageDlgY, "")
        .click(idOk);
    app.script().box().textContains("Illegal variable name: 2y").captionIs("Image").answer(1);
    cTape before, after;
    EXPECT_EQ(edit(*img, before, after), 1);
}
