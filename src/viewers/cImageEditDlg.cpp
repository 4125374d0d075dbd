// The Image dialog: names, orientation and flips, RGB, style, Freeze Data and the window with
// its zoom, all edited on a working copy that shares the viewer's variables and owns none.
#include "viewers/cImageEditDlg.h"

#include <cmath>
#include <cstdlib>

#include "objects/variableNames.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "platform/dlg/zEditLine.h"
#include "platform/messageBox.h"
#include "platform/system.h"
#include "shell/cSizeEdit.h"
#include "util/messages.h"
#include "util/numberText.h"

namespace {
// Zoom is a signed step: n from 1 up means n times, and −n from −2 down means 1/n. The buttons
// move it between −99 and 99, skipping 0 and −1.
constexpr int32_t zoomLimit = 99;
const int32_t nameIds[imageVarCount] = {imageDlgX, imageDlgY, imageDlgImage, imageDlgColors};

cString pixelText(uint32_t n) { return n ? intToString(int32_t(n)) : cString(); }
uint32_t pixelsOf(const cString& s) { return uint32_t(std::strtoul(s.str().c_str(), nullptr, 10)); }
}  // namespace

cMagButton::cMagButton(cImageEditDlg* dialog, int32_t controlId, int32_t bitmapId, void (cImageEditDlg::*action)())
    : cContButton(dialog, controlId, bitmapId, 100, 0), dialog_(dialog), action_(action) {}

int32_t cMagButton::step() {
    (dialog_->*action_)();
    return 1;
}

// Does the dialog's whole work: fills the controls from the viewer, runs modally and leaves the
// accepted settings in copy_ rather than in image. The comma expression calls registerImageDialogs
// before the base class receives the dialog id.
cImageEditDlg::cImageEditDlg(zWindow* owner, cImage& image, cExModule* module, int32_t standAlone)
    : cFormDialog(owner, (registerImageDialogs(), imageDialogId)), module_(module) {
    copy_ = new cImage(image.owner(), 0);
    if (!copy_) return;
    const bool inches = image.owner() && image.owner()->inchUnits;
    // Millimetres to the unit shown: 50 mm is 50 × 0.1 + 0.0049 = 5.0049 cm, or about 1.9734 in
    // inches.
    factor_ = inches ? 1 / 25.4 : 0.1;
    widthSize_ = image.width() * factor_ + 0.0049;
    heightSize_ = image.height() * factor_ + 0.0049;
    windowWidth_ = uint32_t(image.windowWidth);
    windowHeight_ = uint32_t(image.windowHeight);
    windowWidthF_ = image.windowWidthF;
    windowHeightF_ = image.windowHeightF;
    widthText_ = pixelText(windowWidth_);
    heightText_ = pixelText(windowHeight_);
    orientation_ = image.orientation;
    zoom_ = image.zoom;
    flipH_ = (image.flags & imageFlipH) != 0;
    flipV_ = (image.flags & imageFlipV) != 0;
    rgb_ = (image.flags & imageRgb) != 0;
    freeze_ = (image.flags & imageFreezeData) != 0;
    border_ = image.frame.border;
    shadow_ = image.frame.flags & 1;

    for (int32_t i = 0; i < imageVarCount; ++i) names_[i] = new zEditLine(this, nameIds[i], &nameTexts_[i]);
    orientationList_ = new zComboBoxStatic(this, imageDlgOrientation, &orientation_);
    new zCheckBox(this, imageDlgFlipH, &flipH_);
    new zCheckBox(this, imageDlgFlipV, &flipV_);
    rgbBox_ = new zCheckBox(this, imageDlgRgb, &rgb_);
    freezeBox_ = new zCheckBox(this, imageDlgFreeze, &freeze_);
    widthEdit_ = new zEditLine(this, imageDlgWidth, &widthText_);
    heightEdit_ = new zEditLine(this, imageDlgHeight, &heightText_);
    widthSizeEdit_ = new cSizeEdit(this, imageDlgWidthSize, &widthSize_);
    heightSizeEdit_ = new cSizeEdit(this, imageDlgHeightSize, &heightSize_);
    zoomEdit_ = new zEditLine(this, imageDlgZoom, &zoomText_);
    auto* borderList = new zComboBoxStatic(this, imageDlgBorder, &border_);
    new zCheckBox(this, imageDlgShadow, &shadow_);
    for (int32_t id : {int32_t(idOk), int32_t(idCancel), int32_t(imageDlgScales), int32_t(imageDlgTitles),
                       int32_t(imageDlgAxes), int32_t(imageDlgTicks), int32_t(imageDlgLabels), int32_t(imageDlgGrid)})
        new zPushButton(this, id);
    new zStaticText(this, imageDlgWidthUnit);
    new zStaticText(this, imageDlgHeightUnit);
    // With a control missing the constructor ends here, so the dialog is not run and copy_ keeps
    // its initial settings.
    if (!allControlsExist()) return;
    zoomButtons_[0] = new cMagButton(this, imageDlgZoomIn, 150, &cImageEditDlg::zoomIn);
    zoomButtons_[1] = new cMagButton(this, imageDlgZoomOut, 151, &cImageEditDlg::zoomOut);

    if (standAlone) {
        // From here on a null freezeBox_ marks the stand-alone case, so later code must test it
        // before use.
        freezeBox_->destroy();
        freezeBox_ = nullptr;
        for (zEditLine* e : names_) e->enable(false);
    }
    // These fields only display; the window size changes through the zoom buttons, refitting and a
    // quarter turn.
    for (zEditLine* e : {widthEdit_, heightEdit_, widthSizeEdit_, heightSizeEdit_, zoomEdit_}) e->enable(false);
    if (!inches) {
        control(imageDlgWidthUnit)->setText("cm");
        control(imageDlgHeightUnit)->setText("cm");
    }

    // The copy shares the viewer's variables (and its kept copies) but never owns them.
    cImageTrace& t = copy_->trace;
    t.flags = image.trace.flags;
    for (int32_t i = 0; i < imageVarCount; ++i) {
        t.vars[i] = image.trace.vars[i];
        t.live[i] = image.trace.live[i];
        t.names[i] = image.trace.names[i];
        t.varNames[i] = image.trace.varNames[i];
    }
    t.xMin = image.trace.xMin, t.xMax = image.trace.xMax, t.yMin = image.trace.yMin, t.yMax = image.trace.yMax;
    t.valueMin = image.trace.valueMin, t.valueMax = image.trace.valueMax;
    copy_->frame = image.frame;
    copy_->titles = image.titles;
    copy_->yAxes = image.yAxes;
    copy_->xAxes = image.xAxes;
    copy_->colorScale = image.colorScale;
    copy_->flags = image.flags;
    copy_->windowWidth = image.windowWidth;
    copy_->windowHeight = image.windowHeight;
    copy_->windowWidthF = image.windowWidthF;
    copy_->windowHeightF = image.windowHeightF;
    copy_->zoom = image.zoom;
    copy_->updateZoomFactor();
    copy_->orientation = image.orientation;
    copy_->setWidth(image.width());
    copy_->setHeight(image.height());

    refreshAutoRanges();
    for (int32_t i = 0; i < imageVarCount; ++i) nameTexts_[i] = copy_->trace.names[i];
    // Must be set before rgbClicked runs below: with RGB off, that writes colorText_ back into the
    // Colors field and would otherwise lose the name.
    colorText_ = nameTexts_[imageColors];
    for (const char* s : {"0 deg.", "90 deg.", "180 deg.", "270 deg."}) orientationList_->add(cString(s));
    for (const char* s : {"Thin", "Medium", "Thick", "None"}) borderList->add(cString(s));
    transferToControls();
    handlersOn_ = 1;
    closeRequest_ = 0;
    showZoom();
    rgbClicked();

    names_[imageData]->setHandler([this](zControl&, int32_t code) { if (code == enChange) imageNameChanged(); });
    if (freezeBox_)
        freezeBox_->setHandler([this](zControl&, int32_t code) { if (code == bnClicked) freezeClicked(); });
    rgbBox_->setHandler([this](zControl&, int32_t code) { if (code == bnClicked) rgbClicked(); });
    for (zEditLine* e : {widthEdit_, heightEdit_})
        e->setHandler([this](zControl&, int32_t code) { if (code == enChange) windowChanged(); });
    orientationList_->setHandler([this](zControl&, int32_t code) { if (code == cbnSelChange) orientationChanged(); });

    centerOnScreen();
    runModal();
    if (completed() != 1) return;
    // Names are bound first because refit needs the natural size of the final image data; refit in
    // turn settles the window and zoom members copied below.
    applyNames();
    refit();
    copy_->windowWidth = int32_t(windowWidth_);
    copy_->windowHeight = int32_t(windowHeight_);
    copy_->windowWidthF = windowWidthF_;
    copy_->windowHeightF = windowHeightF_;
    copy_->zoom = zoom_;
    copy_->updateZoomFactor();
    copy_->orientation = uint8_t(orientation_);
    uint8_t f = uint8_t(copy_->flags & ~(imageFlipH | imageFlipV | imageRgb));
    if (flipH_) f |= imageFlipH;
    if (flipV_) f |= imageFlipV;
    if (rgb_) f |= imageRgb;
    copy_->flags = f;
    copy_->frame.border = uint8_t(border_ < 0 ? 0 : border_);
    copy_->frame.flags = uint8_t((copy_->frame.flags & ~1) | (shadow_ ? 1 : 0));
    // Without the check box, in the stand-alone case, neither branch runs and the flag copied from
    // the viewer stays.
    if (freeze_ && freezeBox_) {
        copy_->flags |= imageFreezeData;
        copy_->trace.swapLive();
    } else if (freezeBox_) {
        copy_->flags &= uint8_t(~imageFreezeData);
    }
    applyNames();
}

// The shared variables must be detached before the copy is deleted, because they still belong to
// the viewer's trace.
cImageEditDlg::~cImageEditDlg() {
    for (cMagButton* b : zoomButtons_) delete b;
    if (!copy_) return;
    copy_->trace.detach();
    delete copy_;
}

bool cImageEditDlg::dataUsable() const { return copy_->trace.usable(imageData); }

void cImageEditDlg::naturalSize(int32_t& w, int32_t& h) {
    // A side effect on the copy: its orientation takes the pending choice, so width and height
    // come out for that rotation.
    copy_->orientation = uint8_t(orientation_);
    copy_->naturalSize(w, h);
}

void cImageEditDlg::fitZoom() {
    if (!dataUsable()) return;
    int32_t w = 0, h = 0;
    naturalSize(w, h);
    auto ratio = [](uint32_t window, int32_t n) { return n == 0 ? 1.0 : window ? double(window) / n : 256.0 / n; };
    // The smaller zoom makes the image fit both ways. The signed steps compare correctly: −4 (1/4)
    // is below −2 (1/2), which is below 1.
    zoom_ = int16_t(std::min(cImage::zoomForRatio(ratio(windowWidth_, w)), cImage::zoomForRatio(ratio(windowHeight_, h))));
    showZoom();
}

void cImageEditDlg::showZoom() {
    if (zoom_ == 0 || zoom_ == -1) zoom_ = 1;
    zoomText_ = zoom_ < 0 ? cString("1/") + intToString(-zoom_) : intToString(zoom_);
    if (zoomEdit_) zoomEdit_->transferTo();
    copy_->zoom = zoom_;
    copy_->updateZoomFactor();
}

// Rescales the window from oldZoom to zoom_, which the caller has already set. On false the window
// is unchanged, and the zoom buttons put zoom_ back. The sizes are kept as doubles so that
// fractions survive a series of steps; only the pixel counts are rounded.
bool cImageEditDlg::changeZoom(int32_t oldZoom) {
    const int32_t now = zoom_;
    double w = windowWidthF_, h = windowHeightF_;
    if (oldZoom >= 1 && now >= 1) {
        w = w * now / oldZoom;
        h = h * now / oldZoom;
    } else if (oldZoom < 0 && now < 0) {
        // From 1/3 to 1/2, q is 3 / 2 and 300 becomes 450; from 1/2 to 1/3 it is 2 / 3 and 300
        // becomes 200.
        const double q = double(-oldZoom) / -now;
        if (w * q < 1 || h * q < 1) return false;
        w *= q;
        h *= q;
    } else if (oldZoom < 0) {
        // The buttons cross from reduction to enlargement only between 1/2 and 1, which is a
        // factor of two.
        w *= 2;
        h *= 2;
    } else {
        if (w < 2 || h < 2 || now == 0) return false;
        // Reached with oldZoom 1, from the zoom-out button or refit: with now = −4 a width of 200
        // becomes 50.
        w /= -now;
        h /= -now;
    }
    // The window stays within what a bitmap can hold.
    w = std::min(w, 16384.0);
    h = std::min(h, 16384.0);
    windowWidthF_ = w;
    windowHeightF_ = h;
    windowWidth_ = uint32_t(std::floor(w + 0.5));
    windowHeight_ = uint32_t(std::floor(h + 0.5));
    showPixels();
    windowChanged();
    return true;
}

void cImageEditDlg::showPixels() {
    widthText_ = pixelText(windowWidth_);
    heightText_ = pixelText(windowHeight_);
    // The old value is saved and restored rather than set to 1, so a caller that already muted the
    // handlers keeps them muted.
    const int32_t was = handlersOn_;
    handlersOn_ = 0;
    widthEdit_->transferTo();
    heightEdit_->transferTo();
    handlersOn_ = was;
}

void cImageEditDlg::windowFromTexts() {
    windowWidth_ = pixelsOf(widthText_);
    windowHeight_ = pixelsOf(heightText_);
    windowWidthF_ = windowWidth_;
    windowHeightF_ = windowHeight_;
}

void cImageEditDlg::zoomIn() {
    if (!dataUsable()) windowFromTexts();
    const int32_t old = zoom_;
    if (old >= zoomLimit) {
        platformBeep(0);
        return;
    }
    // Steps over −1 and 0: from 1/2 the next zoom is 1. zoom_ is changed before the call because
    // changeZoom reads it.
    zoom_ = int16_t(old == -2 ? 1 : old + 1);
    if (!changeZoom(old)) zoom_ = int16_t(old);
    else showZoom();
}

void cImageEditDlg::zoomOut() {
    if (!dataUsable()) windowFromTexts();
    const int32_t old = zoom_;
    if (old <= -zoomLimit) {
        platformBeep(0);
        return;
    }
    zoom_ = int16_t(old == 1 ? -2 : old - 1);
    if (!changeZoom(old)) zoom_ = int16_t(old);
    else showZoom();
}

// Carries the pixel fields into the copy and shows the resulting physical size. handlersOn_ is off
// during each transfer, so setting a field does not start this again. windowWidthF_ and
// windowHeightF_ stay as they are, keeping the unrounded sizes for the next zoom.
void cImageEditDlg::windowChanged() {
    if (!handlersOn_) return;
    const int32_t was = handlersOn_;
    handlersOn_ = 0;
    widthEdit_->transferFrom();
    heightEdit_->transferFrom();
    handlersOn_ = was;
    windowWidth_ = pixelsOf(widthText_);
    windowHeight_ = pixelsOf(heightText_);
    copy_->windowWidth = int32_t(windowWidth_);
    copy_->windowHeight = int32_t(windowHeight_);
    copy_->updateScales(1);
    widthSize_ = copy_->width() * factor_ + 0.0049;
    heightSize_ = copy_->height() * factor_ + 0.0049;
    handlersOn_ = 0;
    widthSizeEdit_->transferTo();
    heightSizeEdit_->transferTo();
    handlersOn_ = was;
}

void cImageEditDlg::fitWindow() {
    if (!dataUsable()) return;
    int32_t w = 0, h = 0;
    naturalSize(w, h);
    windowWidth_ = uint32_t(w);
    windowHeight_ = uint32_t(h);
    windowWidthF_ = w;
    windowHeightF_ = h;
    showPixels();
    windowChanged();
    zoom_ = 1;
    showZoom();
}

// Brings the window to a whole multiple or fraction of the natural size. The zoom that fits the
// present window is found and saved, the window is reset to natural size at zoom 1, and then it is
// scaled by the saved zoom: a natural size of 100 × 50 and a fitted zoom of 2 end at 200 × 100.
void cImageEditDlg::refit() {
    if (!dataUsable()) {
        windowFromTexts();
        return;
    }
    fitZoom();
    const int16_t fitted = zoom_;
    fitWindow();
    zoom_ = fitted;
    changeZoom(1);
    showZoom();
}

// Compares each field with the name the copy holds and binds once after the loop, so unchanged
// names cause no new binding.
void cImageEditDlg::applyNames() {
    bool changed = false;
    for (int32_t i = 0; i < imageVarCount; ++i) {
        names_[i]->transferFrom();
        if (nameTexts_[i].str() == copy_->trace.names[i].str()) continue;
        copy_->trace.setName(i, nameTexts_[i]);
        changed = true;
    }
    if (!changed) return;
    copy_->trace.bind(module_);
    refreshAutoRanges();
}

// For a scale with fixed limits, the update runs with the automatic flag set for a moment;
// afterwards the flag is cleared and from, to and step get their saved values back. Scales already
// automatic are left alone.
void cImageEditDlg::refreshAutoRanges() {
    struct kept { cGraphScale* s; void (cImage::*update)(); };
    const kept scales[3] = {{&copy_->xAxes.scale, &cImage::updateXScale}, {&copy_->yAxes.scale, &cImage::updateYScale},
                            {&copy_->colorScale, &cImage::updateValueRange}};
    for (const kept& k : scales) {
        if (k.s->flags & scaleAutomatic) continue;
        const long double from = k.s->from, to = k.s->to, step = k.s->step;
        k.s->flags |= scaleAutomatic;
        (copy_->*k.update)();
        k.s->flags &= uint8_t(~scaleAutomatic);
        k.s->from = from, k.s->to = to, k.s->step = step;
    }
}

// Sub-dialogs get a pointer to closeRequest_; a positive value accepts this dialog too, a negative
// one cancels it. On the cancel path closing_ keeps endDialog from resetting the request.
void cImageEditDlg::closeIfRequested() {
    if (closeRequest_ > 0) {
        if (transferFromControls()) endDialog(1);
    } else if (closeRequest_ < 0) {
        closing_ = true;
        endDialog(2);
        closing_ = false;
    }
}

void cImageEditDlg::orientationChanged() {
    // Read first, because refit reaches naturalSize, which overwrites the copy's orientation with
    // the new one.
    const int32_t old = copy_->orientation;
    orientationList_->transferFrom();
    const int32_t now = orientation_;
    // Odd indices are 90 and 270 degrees. Going from 0 to 90 exchanges the axes, so the window
    // sides, the scales and the X and Y names all swap; from 0 to 180 only the index is stored.
    if ((old & 1) != (now & 1)) {
        std::swap(windowWidthF_, windowHeightF_);
        std::swap(windowWidth_, windowHeight_);
        showPixels();
        std::swap(copy_->xAxes.scale, copy_->yAxes.scale);
        copy_->trace.swapXY();
        nameTexts_[imageX] = copy_->trace.names[imageX];
        nameTexts_[imageY] = copy_->trace.names[imageY];
        names_[imageX]->transferTo();
        names_[imageY]->transferTo();
        refit();
    }
    copy_->orientation = uint8_t(now);
}

// Runs as the image name is edited and rebinds at once, so that the window follows a usable
// variable; while the name gives no usable data the window stays as it is.
void cImageEditDlg::imageNameChanged() {
    if (!handlersOn_) return;
    names_[imageData]->transferFrom();
    copy_->trace.setName(imageData, nameTexts_[imageData]);
    copy_->trace.bind(module_);
    if (dataUsable()) refit();
}

void cImageEditDlg::rgbClicked() {
    if (rgbBox_->check()) {
        // Kept for when RGB is turned off again.
        names_[imageColors]->transferFrom();
        colorText_ = nameTexts_[imageColors];
        nameTexts_[imageColors] = cString();
        names_[imageColors]->transferTo();
        names_[imageColors]->enable(false);
    } else {
        nameTexts_[imageColors] = colorText_;
        names_[imageColors]->transferTo();
        names_[imageColors]->enable(true);
    }
}

void cImageEditDlg::freezeClicked() { copy_->trace.swapLive(); }

void cImageEditDlg::scalesClicked() {
    applyNames();
    refit();
    for (int s = 0; s < 2; ++s) {
        cGraphScale& sc = s == 0 ? copy_->xAxes.scale : copy_->yAxes.scale;
        // Only a scale with fixed limits but an automatic step needs its step text worked out
        // here.
        if ((sc.flags & scaleAutomatic) || !(sc.flags & scaleAutoStep)) continue;
        sc.stepText = longDoubleToString(s == 0 ? copy_->xAutoStep(sc.from, sc.to) : copy_->yAutoStep(sc.from, sc.to), 0);
    }
    // The sub-dialog is given the copy, so its RGB flag must match the check box even before OK.
    copy_->flags = uint8_t((copy_->flags & ~imageRgb) | (rgbBox_->check() ? imageRgb : 0));
    { cImageScalesDlg d(this, *copy_, copy_->xAxes.scale, copy_->yAxes.scale, copy_->colorScale, &closeRequest_); }
    refit();
    closeIfRequested();
}

void cImageEditDlg::subDialog(int32_t id) {
    // Needs an owner, which onCommand checks. The braces in each case end the sub-dialog's life
    // before closeIfRequested may close this one.
    cDocInfo& doc = *copy_->owner();
    cImage& c = *copy_;
    switch (id) {
        case imageDlgTitles: { cGraphTitlesDlg d(this, c.titles, c.frame, doc, &closeRequest_); } break;
        case imageDlgAxes: { cGraphAxesDlg d(this, c.yAxes, c.xAxes, c.frame, doc, &closeRequest_); } break;
        case imageDlgTicks: { cGraphTicksDlg d(this, c.yAxes, c.xAxes, c.frame, &closeRequest_); } break;
        case imageDlgLabels: { cGraphLabelsDlg d(this, c.yAxes, c.xAxes, c.frame, doc, &closeRequest_); } break;
        case imageDlgGrid: { cGraphGridDlg d(this, c.yAxes, c.xAxes, c.frame, doc, &closeRequest_); } break;
        default: return;
    }
    closeIfRequested();
}

int32_t cImageEditDlg::onCommand(const zCommandEvt& e) {
    if (e.notification == bnClicked) {
        switch (e.id) {
            case imageDlgScales: scalesClicked(); return 1;
            case imageDlgTitles: case imageDlgAxes: case imageDlgTicks: case imageDlgLabels: case imageDlgGrid:
                if (copy_->owner()) subDialog(e.id);
                return 1;
            default: break;
        }
    }
    return cFormDialog::onCommand(e);
}

// Accepting checks all four names and keeps the dialog open at the first bad one, with the focus
// on it. Other codes close without that check and clear closeRequest_, unless closeIfRequested has
// set closing_.
void cImageEditDlg::endDialog(int32_t code) {
    if (code != 1 || closing_) {
        if (code != 1 && !closing_) closeRequest_ = 0;
        cFormDialog::endDialog(code);
        return;
    }
    const int32_t order[imageVarCount] = {imageX, imageY, imageData, imageColors};
    for (int32_t i : order) {
        names_[i]->transferFrom();
        if (isValidIndexedVariableName(nameTexts_[i].data())) continue;
        names_[i]->setFocus();
        showWarning(("Illegal variable name: " + nameTexts_[i].str()).c_str(), "Image", this);
        return;
    }
    cFormDialog::endDialog(code);
}
