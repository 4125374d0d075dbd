// The image's Scales dialog: the X and Y scales automatic or fixed by From, To and By with an
// automatic step, and the Image-Scale that maps values onto colours (fixed at 0..65535 for RGB).
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zEditLine.h"
#include "shell/isNumberText.h"
#include "util/messages.h"
#include "util/numberText.h"
#include "viewers/cImageEditDlg.h"

namespace {
// Edits three scales as text in a modal dialog that runs inside its constructor. The constructor
// copies the X, Y and image scales into texts_, binds the controls to those copies, and writes
// them back to the caller's scales once the dialog is accepted. While it is open, the click and
// change handlers keep Automatic, the automatic step and the typed values consistent, finding
// controls through the id that idOf works out. A handler sets live_ to 0 while it fills edits
// itself, so that its own writes do not count as typing.
constexpr const char* realPicture = "[0-9eE+'-'.](16)";
enum : int32_t { autoBox = 1, fromEdit = 2, toEdit = 3, byEdit = 4, subEdit = 5, stepBox = 6 };
enum : int32_t { scaleX = 0, scaleY = 1, scaleImage = 2 };
// Needs the ids of a row numbered in the order of the part enum and the rows imageScalesDlgRowStep
// apart: the Y row's By edit is imageScalesDlgXAuto + imageScalesDlgRowStep + 3.
int32_t idOf(int s, int32_t part) { return imageScalesDlgXAuto + imageScalesDlgRowStep * s + part - autoBox; }
}  // namespace

cImageScalesDlg::cImageScalesDlg(zWindow* owner, cImage& copy, cGraphScale& xScale, cGraphScale& yScale,
                                 cGraphScale& imageScale, int32_t* closeRequest)
    : cGraphSubDlg(owner, (registerImageDialogs(), imageScalesDialogId)),
      copy_(copy),
      rgb_((copy.flags & imageRgb) != 0),
      texts_{cScaleTexts(xScale), cScaleTexts(yScale), cScaleTexts(imageScale)} {
    zCheckBox* boxes[3] = {};
    zEditLine* edits[3][3] = {};
    zCheckBox* steps[2] = {};
    for (int s = 0; s < 3; ++s) {
        cScaleTexts& t = texts_[s];
        boxes[s] = new zCheckBox(this, idOf(s, autoBox), &t.automatic);
        edits[s][0] = new zEditLine(this, idOf(s, fromEdit), &t.from, realPicture);
        edits[s][1] = new zEditLine(this, idOf(s, toEdit), &t.to, realPicture);
        // The image row has no By, subdivisions or step box, so edits[2][2] stays null and steps
        // needs two entries.
        if (s == scaleImage) break;
        edits[s][2] = new zEditLine(this, idOf(s, byEdit), &t.by, realPicture);
        new zEditLine(this, idOf(s, subEdit), &t.subDivisions, "##");
        steps[s] = new zCheckBox(this, idOf(s, stepBox), &t.autoStep);
    }
    if (!allControlsExist()) return;
    for (int s = 0; s < 2; ++s)
        if (texts_[s].automatic) {
            // An automatic scale implies an automatic step, so the step box is locked until
            // Automatic is cleared.
            texts_[s].autoStep = 1;
            steps[s]->enable(false);
        }
    if (rgb_) {
        // RGB values are packed colours: the scale is theirs and cannot be edited.
        texts_[scaleImage].from = "0";
        texts_[scaleImage].to = "65535";
        for (zControl* c : {static_cast<zControl*>(boxes[scaleImage]), static_cast<zControl*>(edits[scaleImage][0]),
                            static_cast<zControl*>(edits[scaleImage][1])})
            c->enable(false);
    }
    for (int s = 0; s < 3; ++s) {
        if (s == scaleImage && rgb_) break;
        boxes[s]->setHandler([this, s](zControl&, int32_t code) { if (code == bnClicked) automaticClicked(s); });
        for (int e = 0; e < (s == scaleImage ? 2 : 3); ++e)
            edits[s][e]->setHandler([this, s, e](zControl&, int32_t code) {
                if (code != enChange || !live_ || !isVisible()) return;
                if (e == 2) stepEdited(s);
                else rangeEdited(s);
            });
        if (s != scaleImage)
            steps[s]->setHandler([this, s](zControl&, int32_t code) { if (code == bnClicked) autoStepClicked(s); });
    }
    transferToControls();
    live_ = 1;
    if (!runAndReport(closeRequest)) return;
    texts_[scaleX].store(xScale);
    texts_[scaleY].store(yScale);
    if (!rgb_) {
        const cScaleTexts& t = texts_[scaleImage];
        // Replaces the automatic bit alone; the scale's other flags survive.
        imageScale.flags = uint8_t((imageScale.flags & ~scaleAutomatic) | (t.automatic ? scaleAutomatic : 0));
        clampRealText(t.from, imageScale.fromText, imageScale.from);
        clampRealText(t.to, imageScale.toText, imageScale.to);
    }
}

cImageScalesDlg::~cImageScalesDlg() = default;

// Checking the box puts the automatic limits and step over whatever was typed; clearing it leaves
// the texts as they are and just frees the step box.
void cImageScalesDlg::automaticClicked(int s) {
    auto* automatic = static_cast<zCheckBox*>(control(idOf(s, autoBox)));
    zControl* step = s == scaleImage ? nullptr : control(idOf(s, stepBox));
    if (!automatic->check()) {
        if (step) step->enable(true);
        return;
    }
    cScaleTexts& t = texts_[s];
    t.from = t.autoFrom;
    t.to = t.autoTo;
    t.by = t.autoBy;
    live_ = 0;
    for (int32_t part : {fromEdit, toEdit, byEdit})
        if (s != scaleImage || part != byEdit) control(idOf(s, part))->transferTo();
    if (step) {
        static_cast<zCheckBox*>(step)->setCheck(1);
        step->enable(false);
    }
    live_ = 1;
}

void cImageScalesDlg::autoStepClicked(int s) {
    if (!static_cast<zCheckBox*>(control(idOf(s, stepBox)))->check()) return;
    cScaleTexts& t = texts_[s];
    live_ = 0;
    // The limits may have been typed since texts_ was last filled, so they are fetched from the
    // edits before the step is computed.
    control(idOf(s, fromEdit))->transferFrom();
    control(idOf(s, toEdit))->transferFrom();
    const long double from = graphNumberOf(t.from), to = graphNumberOf(t.to);
    t.by = longDoubleToString(s == scaleX ? copy_.xAutoStep(from, to) : copy_.yAutoStep(from, to), 4);
    control(idOf(s, byEdit))->transferTo();
    live_ = 1;
}

void cImageScalesDlg::rangeEdited(int s) {
    static_cast<zCheckBox*>(control(idOf(s, autoBox)))->setCheck(0);
    if (s != scaleImage) control(idOf(s, stepBox))->enable(true);
}

// Goes through rangeEdited because a typed step also ends Automatic, not just the automatic step.
void cImageScalesDlg::stepEdited(int s) {
    rangeEdited(s);
    static_cast<zCheckBox*>(control(idOf(s, stepBox)))->setCheck(0);
}

// Tests the edits' current text, not texts_, column by column: From in the three rows, then To,
// then By for X and Y. The first bad text gets the focus and ends the check.
bool cImageScalesDlg::checkOk() {
    struct field { int32_t part; const char* text; int scales; };
    const field fields[3] = {{fromEdit, "Illegal Constant (From:)", 3}, {toEdit, "Illegal Constant (To:)", 3},
                             {byEdit, "Illegal Constant (By:)", 2}};
    for (const field& f : fields)
        for (int s = 0; s < f.scales; ++s) {
            auto* edit = static_cast<zEditLine*>(control(idOf(s, f.part)));
            if (isNumberText(edit->text().c_str())) continue;
            edit->setFocus();
            showWarning(f.text, text().c_str(), this);
            return false;
        }
    return true;
}
