// The Font dialog.
#include "shell/cFontDlg.h"

#include <string>

#include "platform/dlg/zButtons.h"
#include "platform/dlg/zComboBox.h"
#include "shell/cColorComboBox.h"
#include "shell/cFontSamplePane.h"
#include "shell/sharedLists.h"

// Runs the whole dialog inside the constructor: the record is unpacked into int members, controls
// bound to those members edit them, and the record is written only when runModal returns 1. Face,
// size and style changes go through storeAndShowFont, which pulls the controls into the members
// and hands them to the sample; a colour change takes its own path. Typed text is taken when its
// box loses the focus or OK is clicked.
cFontDlg::cFontDlg(zWindow* owner, cFontChoice& record, zColor& automatic, zColor& custom)
    : cFormDialog(owner, fontDialogId) {
    position_ = record.fontPosition;
    sizeEntry_ = pointSizeToIndex(record.pointSize);
    bold_ = (record.style & fontChoiceBold) ? 1 : 0;
    italic_ = (record.style & fontChoiceItalic) ? 1 : 0;
    underline_ = (record.style & fontChoiceUnderline) ? 1 : 0;
    color_ = record.colorIndex;

    face_ = new zComboBoxFull(this, fontDlgFace, &position_);
    size_ = new zComboBoxFull(this, fontDlgSize, &sizeEntry_);
    styles_[0] = new zCheckBox(this, fontDlgBold, &bold_);
    styles_[1] = new zCheckBox(this, fontDlgItalic, &italic_);
    styles_[2] = new zCheckBox(this, fontDlgUnderline, &underline_);
    colors_ = new cColorComboBox(this, fontDlgColor, &color_, new zPushButton(this, fontDlgCustom));
    zControl* placeholder = control(fontDlgSample);
    if (!allControlsExist() || !placeholder) return;

    fillWithFontList(*face_);
    fillWithSizeList(*size_);
    colors_->automatic = automatic;
    colors_->custom = custom;

    auto changed = [this](zControl&, int32_t code) {
        if (code == cbnSelChange || code == bnClicked) storeAndShowFont();
    };
    for (zCheckBox* b : styles_) b->setHandler(changed);
    face_->setHandler([this](zControl&, int32_t code) {
        if (code == cbnSelChange) storeAndShowFont();
        else if (code == cbnKillFocus) leaveBox(*face_, position_);
    });
    size_->setHandler([this](zControl&, int32_t code) {
        if (code == cbnSelChange) storeAndShowFont();
        else if (code == cbnKillFocus) leaveBox(*size_, sizeEntry_);
    });
    colors_->setChangeHandler([this] {
        colors_->transferFrom();
        sample_->setSampleColor(colorOfIndex(*colors_, color_));
    });

    // The template control only marks the place, so its rectangle is read before it is destroyed.
    sample_ = std::make_unique<cFontSamplePane>(this, placeholder->geometry());
    placeholder->destroy();

    // The lists are filled by now, so the bound indexes have entries to select.
    transferToControls();
    sample_->setSampleColor(colorOfIndex(*colors_, color_));
    sample_->setSampleFont(position_, sizeEntry_, bold_, italic_, underline_);
    sample_->show();
    centerOnScreen();
    if (runModal() != 1) return;

    // A face or size the lists do not hold (a face removed since, a size outside 4 to 127)
    // leaves nothing selected: the record keeps it rather than taking no face or size 0.
    if (position_ >= 0) record.fontPosition = int16_t(position_);
    if (const int32_t points = sizeIndexToPoints(sizeEntry_); points > 0) record.pointSize = int8_t(points);
    // Only the three known bits are cleared and rebuilt. A style of 10 (8 + 2) with bold now on
    // and italic off becomes 9, keeping the 8.
    uint8_t style = record.style & uint8_t(~(fontChoiceBold | fontChoiceItalic | fontChoiceUnderline));
    if (bold_) style |= fontChoiceBold;
    if (italic_) style |= fontChoiceItalic;
    if (underline_) style |= fontChoiceUnderline;
    record.style = style;
    record.colorIndex = int16_t(color_);
    automatic = colorOfIndex(*colors_, color_);
    custom = colors_->custom;
}

// Defined here because the header only declares cFontSamplePane, and unique_ptr needs the full
// type to delete it.
cFontDlg::~cFontDlg() = default;

int32_t cFontDlg::onCommand(const zCommandEvt& e) {
    // Enter can press OK while the focus stays in a box, so the typed text is taken before the
    // base class handles the command. The sample_ test matters because storeAndShowFont uses the
    // pane unchecked.
    if (e.id == 1 && e.notification == bnClicked && sample_) {
        leaveBox(*face_, position_);
        leaveBox(*size_, sizeEntry_);
    }
    return cFormDialog::onCommand(e);
}

void cFontDlg::storeAndShowFont() {
    face_->transferFrom();
    size_->transferFrom();
    for (zCheckBox* b : styles_) b->transferFrom();
    sample_->setSampleFont(position_, sizeEntry_, bold_, italic_, underline_);
}

void cFontDlg::leaveBox(zComboBoxFull& box, int32_t& selection) {
    if (takeTypedEntry(box, selection)) storeAndShowFont();
}
