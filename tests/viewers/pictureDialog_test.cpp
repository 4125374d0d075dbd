// The Picture dialog driven by scripts through its controls: the size in the document's unit,
// the range check, Original Size, and Play only for the first picture of a sequence.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "pictureSupport.h"
#include "platform/core/zApp.h"
#include "platform/dlg/zFormDialog.h"
#include "platform/system.h"
#include "util/cTape.h"
#include "viewers/cPictureEditDlg.h"

using namespace picturetest;

namespace {
// What an idle round inside the running dialog saw of its Play button, and a picture of it.
bool playShown = false;
int32_t lookAtOpenDialog(void* tag) {
    // Removing itself first keeps the events processed below from running this function a second
    // time.
    zApp::instance()->idle().remove(tag, &lookAtOpenDialog);
    zFormDialog* d = zFormDialog::findOpen(pictureDialogId);
    if (!d) return 0;
    playShown = d->control(105) && d->control(105)->isVisible() && !d->control(105)->isDestroyed();
    // Pending events are handled first so that the dialog has painted itself before its picture is
    // saved.
    zApp::instance()->processEvents();
    saveWindowPicture(*d, picturesDir() + "/pictureDialog.png");
    return 0;
}

// Runs the dialog on a picture from a script queued beforehand, since edit returns only once the
// dialog is closed.
class PictureDialog : public PictureTest {
protected:
    // The undo tapes are dropped, as the tests look just at the result and the picture: 1 after OK
    // or Play, 0 after Cancel.
    int32_t edit(cPicture& p) {
        cTape before(16), after(16);
        return p.edit(nullptr, before, after, nullptr, 0);
    }
    std::unique_ptr<cPicture> bitmapPicture(double widthMm, double heightMm) {
        auto p = std::unique_ptr<cPicture>(cPicture::cPictureFromBitmap(&doc, new zBitmap(patterned(96, 48))));
        p->setWidth(widthMm);
        p->setHeight(heightMm);
        return p;
    }
};
}  // namespace

TEST_F(PictureDialog, ShowsTheSizeInTheDocumentsUnitAndChecksItsRange) {
    // In centimetres the height shows as 3.34, which read back would be 33.4 mm. Just a field that
    // was changed may therefore be written to the picture.
    auto p = bitmapPicture(40, 33.333333333);
    t.script()
        .dialog(pictureDialogId)
        .expectText(pictureDlgName, " [Bitmap]")
        .expectText(pictureDlgWidth, "4.00")
        .expectText(pictureDlgHeight, "3.34")
        .set(pictureDlgWidth, "0")
        .click(idOk)
        .expectFocus(pictureDlgWidth)
        .set(pictureDlgWidth, "5")
        .click(idOk);
    // Width 0 lies below 0.01, so the first OK raises this box and the dialog stays open; the
    // second, with 5, passes and gives 50 mm.
    t.script().box().answer(idOk);
    EXPECT_EQ(edit(*p), 1);
    ASSERT_EQ(t.script().boxes().size(), 1u);
    EXPECT_EQ(t.script().boxes()[0].text, "'Width' is out of range!\nShould be inside [0.01..100.00]");
    EXPECT_EQ(t.script().boxes()[0].caption, "Picture");
    EXPECT_DOUBLE_EQ(p->width(), 50);
    EXPECT_DOUBLE_EQ(p->height(), 33.333333333);  // untouched: exact, not 33.4

    // Inches: 25.4 mm shows 1.00; OK untouched keeps both values to the bit.
    doc.inchUnits = true;
    p->setWidth(25.4);
    t.script().dialog(pictureDialogId).expectText(pictureDlgWidth, "1.00").click(idOk);
    EXPECT_EQ(edit(*p), 1);
    EXPECT_EQ(p->width(), 25.4);
    EXPECT_EQ(p->height(), 33.333333333);
}

TEST_F(PictureDialog, OriginalSizeAppliesOnlyWithOkAndCancelChangesNothing) {
    auto p = bitmapPicture(40, 30);  // natural 25.4 × 12.7
    // The button fills in the fields alone; the picture keeps its 40 mm until OK.
    t.script().dialog(pictureDialogId).click(pictureDlgOriginal).expectText(pictureDlgWidth, "2.54")
        .expectText(pictureDlgHeight, "1.27").click(idCancel);
    EXPECT_EQ(edit(*p), 0);
    EXPECT_EQ(p->width(), 40);
    t.script().dialog(pictureDialogId).click(pictureDlgOriginal).click(idOk);
    EXPECT_EQ(edit(*p), 1);
    // The extra 0.049 mm stays below half of the last digit shown: 25.449 mm is 2.5449 cm and
    // still reads 2.54.
    EXPECT_NEAR(p->width(), 25.4 + 0.049, 1e-9);
    EXPECT_NEAR(p->height(), 12.7 + 0.049, 1e-9);
    EXPECT_FALSE(p->isAnimating());
}

TEST_F(PictureDialog, PlayIsOfferedOnlyForASequenceAndStartsItWithTheSizeKept) {
    writeBmp(dir / "wave1.bmp", patterned(20, 10, 1));
    writeBmp(dir / "wave2.bmp", patterned(20, 10, 2));
    cPicture p(&doc);
    p.setKind(pictureBitmap);
    p.setFileName(cString(path("wave1.bmp")));
    // Kind and file name have to be set before the file can be loaded.
    ASSERT_TRUE(p.reloadFile());
    p.setWidth(30);
    p.setHeight(15);

    // Not yet known as a sequence: no Play button.
    static int tag;
    // Registered before edit, because it has to run while the dialog is open; runIdle gives it one
    // round.
    zApp::instance()->idle().add(&tag, &lookAtOpenDialog);
    t.script().dialog(pictureDialogId).runIdle(1).click(idCancel);
    edit(p);
    EXPECT_FALSE(playShown);

    // Selecting the picture is what looks for the next numbered file.
    p.select();  // finds wave2.bmp
    ASSERT_TRUE(p.isSequence());
    // The function removed itself in the first dialog, so it has to be added again.
    zApp::instance()->idle().add(&tag, &lookAtOpenDialog);
    t.script().dialog(pictureDialogId).runIdle(1).expectText(pictureDlgName, path("wave1.bmp") + " [Bitmap]")
        .click(pictureDlgPlay);
    // Play closes the dialog with the same result as OK, then leaves the picture unselected and
    // running from number 1 in its old size.
    EXPECT_EQ(edit(p), 1);
    EXPECT_TRUE(playShown);
    EXPECT_TRUE(p.isAnimating());
    EXPECT_FALSE(p.isSelected());
    EXPECT_EQ(p.width(), 30);
    EXPECT_EQ(p.height(), 15);
    EXPECT_EQ(p.currentNumber(), 1);
}
