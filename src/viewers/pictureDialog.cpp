// The Picture dialog and the picture's edit operation: the size in centimetres or inches with
// two decimals, Original Size, and Play for a numbered sequence.

#include "docmodel/cDocInfo.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zDialogTemplate.h"
#include "platform/dlg/zEditLine.h"
#include "platform/messageBox.h"
#include "shell/cSizeEdit.h"
#include "util/messages.h"
#include "viewers/cPicture.h"
#include "viewers/cPictureEditDlg.h"

namespace {
// Lays out and runs the dialog that changes a picture's size, then applies the result.
// cPicture::edit creates the dialog, whose constructor shows it and returns when it has closed;
// width and height hold centimetres or inches while it is open and millimetres once it was
// accepted. OK and Play both end through endDialog with code 1, which validates first. After that,
// edit sets a changed size, drops the cached drawing and starts the animation if Play was pressed.
zDialogTemplate pictureTemplate() {
    using k = zControlClass;
    constexpr uint32_t stop = ctlTabStop;
    zDialogTemplate t{pictureDialogId, "Picture", {0, 0, 240, 72}, "Helv", 8, dlgModalFrame | dlgSystemMenu, {}};
    auto& c = t.controls;
    c.push_back({idOk, k::pushButton, "OK", {182, 10, 50, 14}, ctlDefault | stop | ctlGroup});
    c.push_back({idCancel, k::pushButton, "Cancel", {182, 29, 50, 14}, stop});
    c.push_back({pictureDlgPlay, k::pushButton, "&Play", {182, 51, 50, 14}, stop});
    c.push_back({pictureDlgName, k::staticText, "", {8, 13, 168, 8}, 0});
    c.push_back({-1, k::staticText, "&Width:", {8, 34, 22, 8}, 0});
    c.push_back({pictureDlgWidth, k::editLine, "", {32, 32, 40, 12}, stop | ctlGroup | ctlBorder});
    c.push_back({-1, k::staticText, "&Height:", {86, 35, 25, 8}, 0});
    c.push_back({pictureDlgHeight, k::editLine, "", {113, 32, 40, 12}, stop | ctlGroup | ctlBorder});
    c.push_back({pictureDlgOriginal, k::pushButton, "&Original Size", {8, 53, 50, 14}, stop});
    return t;
}

// The dialog's id, its layout registered on first use.
int32_t registeredPictureDialog() {
    if (!zDialogTemplates::find(pictureDialogId)) zDialogTemplates::add(pictureTemplate());
    return pictureDialogId;
}

}  // namespace

cPictureEditDlg::cPictureEditDlg(zWindow* parent, cPicture* picture, int32_t inchUnits)
    : cFormDialog(parent, registeredPictureDialog()),
      picture(picture),
      factor(inchUnits ? 0.03937007874015748 : 0.1) {
    // The factor turns millimetres into the shown unit: 100 mm become 10.0049 cm or about 3.9419
    // inches.
    width = picture->width() * factor + 0.0049;
    height = picture->height() * factor + 0.0049;
    const double shownWidth = width, shownHeight = height;
    // The limits are compared in the shown unit, so inches need their own maximum.
    if (inchUnits) maxWidth = maxHeight = 40;

    auto* name = new zStaticText(this, pictureDlgName);
    widthEdit_ = new cSizeEdit(this, pictureDlgWidth, &width);
    heightEdit_ = new cSizeEdit(this, pictureDlgHeight, &height);
    auto* original = new zPushButton(this, pictureDlgOriginal);
    playButton_ = new zPushButton(this, pictureDlgPlay);
    if (!allControlsExist()) return;

    cString label = picture->fileName();
    if (picture->kind() == pictureBitmap || picture->kind() == pictureSequence) label.append(" [Bitmap]");
    else if (picture->kind() == pictureMetafile) label.append(" [Metafile]");
    name->setText(label.str());
    original->setHandler([this](zControl&, int32_t code) {
        if (code == bnClicked) onOriginalSize();
    });
    // The template has a Play button whatever the picture is; one that is no sequence loses it
    // here.
    if (picture->isSequence()) {
        playButton_->setHandler([this](zControl&, int32_t code) {
            if (code == bnClicked) onPlay();
        });
    } else {
        playButton_->destroy();
        playButton_ = nullptr;
    }
    transferToControls();
    centerOnScreen();
    runModal();
    if (completed() != 1) return;
    // From here factor leads back to millimetres. A value equal to the one first shown takes the
    // picture's exact size, since 10.0049 * 10 would make 100 mm into 100.049. After a cancel this
    // is not reached, so completed() must be checked before the members are used.
    factor = inchUnits ? 25.4 : 10;
    width = width == shownWidth ? picture->width() : width * factor;
    height = height == shownHeight ? picture->height() : height * factor;
}

cPictureEditDlg::~cPictureEditDlg() = default;

int32_t cPictureEditDlg::onCommand(const zCommandEvt& e) {
    // The buttons with handlers are done here.
    if (e.notification == bnClicked && (e.id == pictureDlgOriginal || e.id == pictureDlgPlay)) return 1;
    return cFormDialog::onCommand(e);
}

// The limits are widened by the 0.0049 that the shown values carry: with a maximum of 40, a width
// of 40.004 passes and 40.01 is refused. The first field out of range gets the focus.
bool cPictureEditDlg::validate() {
    if (width + 0.0049 < minWidth || width - 0.0049 > maxWidth) {
        cMessage m;
        warnOutOfRangeReal(m, "'Width'", "Picture", minWidth, maxWidth, this);
        widthEdit_->setFocus();
        return false;
    }
    if (height + 0.0049 < minHeight || height - 0.0049 > maxHeight) {
        cMessage m;
        warnOutOfRangeReal(m, "'Height'", "Picture", minHeight, maxHeight, this);
        heightEdit_->setFocus();
        return false;
    }
    return true;
}

// Code 1 closes the dialog only with valid sizes; other codes skip the check. A refusal clears
// play, so that a later OK does not start the animation.
void cPictureEditDlg::endDialog(int32_t code) {
    if (code == 1 && !validate()) {
        play = 0;
        return;
    }
    cFormDialog::endDialog(code);
}

// naturalSize answers millimetres, so the members are converted again before the edits show them.
// The picture itself changes only after OK or Play.
void cPictureEditDlg::onOriginalSize() {
    picture->naturalSize(width, height);
    width = width * factor + 0.0049;
    height = height * factor + 0.0049;
    widthEdit_->transferTo();
    heightEdit_->transferTo();
}

void cPictureEditDlg::onPlay() {
    play = 1;
    if (transferFromControls()) endDialog(1);
}

int32_t cPicture::edit(zWindow* window, cTape&, cTape&, cExModule*, int32_t) {
    cPictureEditDlg dialog(window, this, owner_ && owner_->inchUnits);
    if (!dialog.isValid() || dialog.completed() != 1) return 0;
    // The cObject setters are used because the picture's own ignore a fixed size. The cached
    // bitmap was drawn for the old size and has to go.
    if (dialog.width != width() || dialog.height != height()) {
        cObject::setWidth(dialog.width);
        cObject::setHeight(dialog.height);
        dropCache();
    }
    if (dialog.play) startAnimation();
    return 1;
}
