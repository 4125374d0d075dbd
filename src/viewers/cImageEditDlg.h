// The Image dialog over a working copy of an image viewer, its two zoom step buttons, and the
// Scales dialog for the image's X, Y and colour scales.
#pragma once
#include <cstdint>

#include "graph/graphDialogs.h"
#include "shell/cContButton.h"
#include "shell/cFormDialog.h"
#include "viewers/cImage.h"

class cExModule;
class zCheckBox;
class zComboBoxStatic;
class zEditLine;

constexpr int32_t imageDialogId = 4141;
constexpr int32_t imageScalesDialogId = 4142;
// The Image dialog's controls.
enum : int32_t {
    imageDlgX = 100, imageDlgY = 101, imageDlgImage = 102, imageDlgColors = 103, imageDlgOrientation = 104,
    imageDlgScales = 105, imageDlgTitles = 106, imageDlgAxes = 107, imageDlgTicks = 108, imageDlgLabels = 109,
    imageDlgGrid = 110, imageDlgFlipH = 111, imageDlgFlipV = 112, imageDlgRgb = 113, imageDlgWidthSize = 114,
    imageDlgWidth = 115, imageDlgHeightSize = 116, imageDlgHeight = 117, imageDlgZoom = 118, imageDlgZoomIn = 119,
    imageDlgZoomOut = 120, imageDlgWidthUnit = 121, imageDlgHeightUnit = 122, imageDlgBorder = 125,
    imageDlgShadow = 126, imageDlgFreeze = 127
};
// The Scales dialog's: the X scale's row, the Y scale's ten further on, then the Image-Scale.
enum : int32_t {
    imageScalesDlgXAuto = 101, imageScalesDlgXFrom = 102, imageScalesDlgXTo = 103, imageScalesDlgXBy = 104,
    imageScalesDlgXSubDivisions = 105, imageScalesDlgXAutoBy = 106, imageScalesDlgYAuto = 111,
    imageScalesDlgYFrom = 112, imageScalesDlgYTo = 113, imageScalesDlgYBy = 114, imageScalesDlgYSubDivisions = 115,
    imageScalesDlgYAutoBy = 116, imageScalesDlgImageAuto = 121, imageScalesDlgImageFrom = 122,
    imageScalesDlgImageTo = 123, imageScalesDlgRowStep = 10
};

// Registers the Image and Scales layouts; those already registered stay as they are.
void registerImageDialogs();

class cImageScalesDlg : public cGraphSubDlg {
public:
    // Runs modally; the three records change only on OK. The caller's request receives the All
    // request when the dialog ran.
    cImageScalesDlg(zWindow* owner, cImage& copy, cGraphScale& xScale, cGraphScale& yScale, cGraphScale& imageScale,
                    int32_t* closeRequest);
    ~cImageScalesDlg() override;

protected:
    bool checkOk() override;

private:
    void automaticClicked(int s);
    void autoStepClicked(int s);
    void rangeEdited(int s);
    void stepEdited(int s);

    cImage& copy_;
    bool rgb_;
    // X, Y and the Image-Scale, in the order the checks visit them.
    cScaleTexts texts_[3];
    int32_t live_ = 0;
};

class cImageEditDlg;

// A zoom step button: steps once on press, then again while held.
class cMagButton : public cContButton {
public:
    cMagButton(cImageEditDlg* dialog, int32_t controlId, int32_t bitmapId, void (cImageEditDlg::*action)());
    int32_t step() override;

private:
    cImageEditDlg* dialog_;
    void (cImageEditDlg::*action_)();
};

class cImageEditDlg : public cFormDialog {
public:
    // standAlone: a document of no program (names fixed, no Freeze Data).
    cImageEditDlg(zWindow* owner, cImage& image, cExModule* module, int32_t standAlone);
    ~cImageEditDlg() override;

    // The working copy after a run that ended with OK; null otherwise.
    cImage* workingCopy() const { return completed() == 1 ? copy_ : nullptr; }
    void endDialog(int32_t code) override;
    int32_t onCommand(const zCommandEvt& e) override;

    void zoomIn();
    void zoomOut();

private:
    bool dataUsable() const;
    void naturalSize(int32_t& w, int32_t& h);
    void fitZoom();
    bool changeZoom(int32_t oldZoom);
    void showZoom();
    void fitWindow();
    void windowChanged();
    void refit();
    void applyNames();
    void refreshAutoRanges();
    void closeIfRequested();
    void orientationChanged();
    void imageNameChanged();
    void rgbClicked();
    void freezeClicked();
    void scalesClicked();
    void subDialog(int32_t id);
    void showPixels();
    void windowFromTexts();

    cExModule* module_;
    cImage* copy_ = nullptr;
    double factor_ = 1;
    zEditLine* names_[imageVarCount] = {};
    zComboBoxStatic* orientationList_ = nullptr;
    zCheckBox* rgbBox_ = nullptr;
    zCheckBox* freezeBox_ = nullptr;
    zEditLine *widthEdit_ = nullptr, *heightEdit_ = nullptr, *widthSizeEdit_ = nullptr, *heightSizeEdit_ = nullptr;
    zEditLine* zoomEdit_ = nullptr;
    cMagButton* zoomButtons_[2] = {};
    int32_t handlersOn_ = 0;
    int32_t orientation_ = 0;
    int16_t zoom_ = 1;
    cString nameTexts_[imageVarCount];
    cString widthText_, heightText_, zoomText_, colorText_;
    double widthSize_ = 0, heightSize_ = 0;
    double windowWidthF_ = 0, windowHeightF_ = 0;
    uint32_t windowWidth_ = 0, windowHeight_ = 0;
    int32_t closeRequest_ = 0;
    int32_t flipH_ = 0, flipV_ = 0, rgb_ = 0, freeze_ = 0, border_ = 0, shadow_ = 0;
    bool closing_ = false;
};
