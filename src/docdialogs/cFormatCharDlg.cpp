// The Character Format dialog.
#include "docdialogs/cFormatCharDlg.h"

#include "docdialogs/formatDialogParts.h"
#include "docdialogs/formatDialogTemplates.h"
#include "docmodel/cCharAttr.h"
#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "platform/dlg/zEditLine.h"
#include "shell/cColorComboBox.h"
#include "shell/cFontSamplePane.h"
#include "shell/sharedLists.h"

namespace {

// Lets the user change character attributes of a selection and reports which of them were settled.
// The constructor does the whole run: it turns the given state into control values, fills the
// lists, wires the handlers, runs modally and then turns the bound values into results. During the
// run the handlers copy controls into members and update the sample. On OK, onCommand saves the
// typed texts, from which the constructor then settles font and size. runFormatCharDialog maps the
// results to a change mask, leaving out what stayed mixed.
int32_t registeredTemplate() {
    registerFormatDialogs();
    return formatCharDialogId;
}

// Leading decimal digits; 0 when there are none.
int32_t leadingNumber(const std::string& text) {
    const std::string t = trimBlanks(text);
    int64_t v = 0;
    for (char c : t) {
        if (c < '0' || c > '9') break;
        v = v * 10 + (c - '0');
        // Stops at the int32_t maximum while v still fits easily in 64 bits. The text 12pt gives
        // 12, and pt gives 0.
        if (v > 0x7FFFFFFF) return 0x7FFFFFFF;
    }
    return int32_t(v);
}
}  // namespace

cFormatCharDlg::cFormatCharDlg(zWindow* owner, const cCharFormatState& s) : cFormDialog(owner, registeredTemplate()) {
    font_ = s.fontNumber < 0 ? -1 : s.fontNumber;
    // During the run size_ is a position in the size list; after OK it becomes the number of
    // points.
    size_ = s.pointSize < 0 ? -1 : pointSizeToIndex(s.pointSize);
    int32_t* styles[3] = {&bold_, &italic_, &underline_};
    const int32_t given[3] = {s.bold, s.italic, s.underline};
    for (int i = 0; i < 3; ++i) {
        // Mixed is 2 while the check box is up and goes back to -1 after OK, which the caller
        // takes as unchanged.
        mixed_[i] = given[i] < 0;
        *styles[i] = mixed_[i] ? 2 : given[i] ? 1 : 0;
    }
    // Subscript wins when both are on. Normal needs both known to be off: 0 and 0 give normal, 0
    // and -1 give mixed.
    if (s.subscript >= 1) vpos_ = vposSubscriptId;
    else if (s.superscript >= 1) vpos_ = vposSuperscriptId;
    else if (s.subscript == 0 && s.superscript == 0) vpos_ = vposNormalId;
    else vpos_ = vposMixedId;
    subOffset_ = s.subscriptOffset;
    superOffset_ = s.superscriptOffset;

    fonts_ = new zComboBoxFull(this, charDlgFont, &font_);
    sizes_ = new zComboBoxFull(this, charDlgSize, &size_);
    for (int i = 0; i < 3; ++i) styles_[i] = new zCheckBox(this, charDlgBold + i, styles[i]);
    for (int32_t id = vposMixedId; id <= vposSuperscriptId; ++id) new zRadioButton(this, id);
    vposGroup_ = new zRadioGroup(this, vposMixedId, vposSuperscriptId, &vpos_);
    auto* subEdit = new zEditLine(this, charDlgSubOffset, &subOffset_, "##");
    auto* superEdit = new zEditLine(this, charDlgSuperOffset, &superOffset_, "##");
    colors_ = new cColorComboBox(this, charDlgColor, &color_, new zPushButton(this, charDlgCustom));
    zControl* placeholder = control(charDlgSample);
    if (!allControlsExist() || !placeholder) return;

    fillWithFontList(*fonts_);
    fillWithSizeList(*sizes_);
    colors_->automatic = s.automaticRgb;
    // Set before the index below is worked out, because colorIndexOf takes the custom colour.
    colors_->custom = s.currentRgb;
    if (s.colorIndex < 0) color_ = -1;
    else if (s.colorIndex == 0) color_ = colorIndexAuto;
    else color_ = colorIndexOf(s.currentRgb, colors_->custom);

    fonts_->setHandler([this](zControl&, int32_t code) {
        if (code == cbnSelChange) storeAndShowFont();
        else if (code == cbnKillFocus) leaveBox(*fonts_, font_);
    });
    sizes_->setHandler([this](zControl&, int32_t code) {
        if (code == cbnSelChange) storeAndShowFont();
        else if (code == cbnKillFocus) leaveBox(*sizes_, size_);
    });
    for (int i = 0; i < 3; ++i)
        styles_[i]->setHandler([this, i](zControl& c, int32_t code) {
            if (code != bnClicked) return;
            clickTriStateBox(static_cast<zCheckBox&>(c), mixed_[i]);
            storeAndShowFont();
        });
    // Going to an offset field chooses its position.
    subEdit->setHandler([this](zControl&, int32_t code) {
        if (code == enSetFocus) vposGroup_->setChecked(vposSubscriptId);
    });
    superEdit->setHandler([this](zControl&, int32_t code) {
        if (code == enSetFocus) vposGroup_->setChecked(vposSuperscriptId);
    });
    colors_->setChangeHandler([this] {
        colors_->transferFrom();
        if (sample_) sample_->setSampleColor(colorOfIndex(*colors_, color_));
    });

    // The template's placeholder only lends its place, so its geometry has to be read before the
    // control is destroyed.
    sample_ = std::make_unique<cFontSamplePane>(this, placeholder->geometry());
    placeholder->destroy();

    // The lists have to be filled by now for the bound positions to select an entry.
    // storeAndShowFont reads the controls back into the members, so it must follow.
    transferToControls();
    sample_->setSampleColor(colorOfIndex(*colors_, color_));
    storeAndShowFont();
    sample_->show();
    centerOnScreen();
    if (runModal() != 1) return;

    // An emptied box means no font. Text that differs from the chosen item is tried as a prefix,
    // and when nothing matches the earlier choice stays.
    if (trimBlanks(fontText_).empty()) font_ = -1;
    else if (fontText_ != fonts_->itemText(font_).str() && fonts_->selectPrefix(fontText_) >= 0)
        font_ = fonts_->selection();
    size_ = trimBlanks(sizeText_).empty() ? -1 : leadingNumber(sizeText_);
    for (int32_t* v : styles)
        if (*v == 2) *v = -1;
    custom_ = colors_->custom;
    automatic_ = colors_->automatic;
}

cFormatCharDlg::~cFormatCharDlg() = default;

zColor cFormatCharDlg::chosenRgb() const { return colorOfIndex(cColorPalette{custom_, automatic_}, color_); }

int32_t cFormatCharDlg::onCommand(const zCommandEvt& e) {
    // OK takes what is typed in the two boxes as leaving them would.
    if (e.id == 1 && e.notification == bnClicked && sample_) {
        leaveBox(*fonts_, font_);
        leaveBox(*sizes_, size_);
        fontText_ = fonts_->text();
        sizeText_ = sizes_->text();
    }
    return cFormDialog::onCommand(e);
}

void cFormatCharDlg::storeAndShowFont() {
    fonts_->transferFrom();
    sizes_->transferFrom();
    for (zCheckBox* b : styles_) b->transferFrom();
    if (sample_) sample_->setSampleFont(font_, size_, bold_ == 1, italic_ == 1, underline_ == 1);
}

void cFormatCharDlg::leaveBox(zComboBoxFull& box, int32_t& bound) {
    if (takeTypedEntry(box, bound)) storeAndShowFont();
}

bool runFormatCharDialog(zWindow* owner, const cCharFormatState& state, cCharFormatChoice& choice) {
    cFormatCharDlg d(owner, state);
    if (!d.ok()) return false;
    choice = cCharFormatChoice{};
    if (d.fontNumber() >= 0) {
        choice.mask |= chgFont;
        choice.fontNumber = d.fontNumber();
    }
    // Zero is left out as well, since leadingNumber gives 0 for text without leading digits; the
    // size then stays unchanged.
    if (d.pointSize() > 0) {
        choice.mask |= chgSize;
        choice.pointSize = d.pointSize();
    }
    if (d.colorIndex() >= 0) {
        choice.mask |= chgColor;
        choice.color = d.chosenRgb();
        choice.colorIndex = d.colorIndex();
    }
    const int32_t styles[3] = {d.bold(), d.italic(), d.underline()};
    const uint16_t bits[3] = {chgBold, chgItalic, chgUnderline};
    int32_t* into[3] = {&choice.bold, &choice.italic, &choice.underline};
    // Off is a choice too and sets its bit; only -1 leaves a style out. Bold and a size of 12 as
    // the sole choices give 0x04 | 0x10 = 0x14.
    for (int i = 0; i < 3; ++i)
        if (styles[i] >= 0) {
            choice.mask |= bits[i];
            *into[i] = styles[i];
        }
    if (d.verticalPosition() != vposMixedId) {
        choice.mask |= chgVpos;
        choice.verticalPosition = d.verticalPosition();
    }
    // Copied even when the position stays mixed; the mask then lacks the offset bit.
    choice.subscriptOffset = d.subscriptOffset();
    choice.superscriptOffset = d.superscriptOffset();
    return true;
}
