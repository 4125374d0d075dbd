// The Character Format dialog: font, point size, bold, italic, underline, vertical position and
// colour of the selection, each of which may stay mixed (unchanged), with a live sample.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "docdialogs/formatDialogTemplates.h"
#include "platform/core/zGeometry.h"
#include "shell/cFormDialog.h"

class cColorComboBox;
class cFontSamplePane;
class zCheckBox;
class zComboBoxFull;
class zRadioGroup;

// What the dialog opens with. Negative font number, point size, colour-table index or bold /
// italic / underline: mixed. Subscript and superscript states: positive on, 0 off, negative mixed.
struct cCharFormatState {
    int32_t fontNumber = -1;
    int32_t pointSize = -1;
    int32_t colorIndex = -1;
    zColor currentRgb = 0;
    zColor automaticRgb = 0;
    int32_t bold = -1, italic = -1, underline = -1;
    int32_t subscript = -1;
    uint32_t subscriptOffset = 3;
    int32_t superscript = -1;
    uint32_t superscriptOffset = 3;
};

class cFormatCharDlg : public cFormDialog {
public:
    // Runs modally; afterwards ok() and the results below.
    cFormatCharDlg(zWindow* owner, const cCharFormatState& state);
    ~cFormatCharDlg() override;

    bool ok() const { return completed() == 1; }
    // After OK: -1 when the font box was emptied (or never named a font).
    int32_t fontNumber() const { return font_; }
    // After OK: the number typed or chosen, -1 when the box was empty.
    int32_t pointSize() const { return size_; }
    // 0 automatic, 1 to 16 the table, 17 custom; -1 when the box shows nothing.
    int32_t colorIndex() const { return color_; }
    // 0 off, 1 on, -1 left indeterminate.
    int32_t bold() const { return bold_; }
    int32_t italic() const { return italic_; }
    int32_t underline() const { return underline_; }
    // 105 (mixed, nothing chosen) to 108.
    int32_t verticalPosition() const { return vpos_; }
    uint32_t subscriptOffset() const { return subOffset_; }
    uint32_t superscriptOffset() const { return superOffset_; }
    zColor customRgb() const { return custom_; }
    zColor automaticRgb() const { return automatic_; }
    // The RGB of the chosen colour index.
    zColor chosenRgb() const;
    cFontSamplePane* samplePane() const { return sample_.get(); }

    int32_t onCommand(const zCommandEvt& e) override;

private:
    void storeAndShowFont();
    void leaveBox(zComboBoxFull& box, int32_t& bound);
    void takeTypedTexts();

    int32_t font_ = -1;
    int32_t size_ = -1;
    int32_t color_ = 0;
    int32_t bold_ = 0, italic_ = 0, underline_ = 0;
    bool mixed_[3] = {};
    int32_t vpos_ = vposNormalId;
    uint32_t subOffset_ = 0, superOffset_ = 0;
    zColor custom_ = 0, automatic_ = 0;
    std::string fontText_, sizeText_;
    zComboBoxFull* fonts_ = nullptr;
    zComboBoxFull* sizes_ = nullptr;
    zCheckBox* styles_[3] = {};
    zRadioGroup* vposGroup_ = nullptr;
    cColorComboBox* colors_ = nullptr;
    std::unique_ptr<cFontSamplePane> sample_;
};

// The chosen attributes in the form the format commands take them: a change mask (underline 1,
// italic 2, bold 4, font 8, size 0x10, colour 0x20, vertical offset 0x40) and the values.
struct cCharFormatChoice {
    uint16_t mask = 0;
    int32_t fontNumber = -1;
    int32_t pointSize = -1;
    zColor color = 0;
    int32_t colorIndex = -1;  // 0 automatic, 1 to 16 the table, 17 custom
    int32_t bold = 0, italic = 0, underline = 0;
    // Only with the offset bit: 106 normal (both off), 107 subscript on, 108 superscript on.
    int32_t verticalPosition = vposNormalId;
    uint32_t subscriptOffset = 0;
    uint32_t superscriptOffset = 0;
};

// The Format Character command's dialog: false when cancelled (or not run); on OK the choice.
bool runFormatCharDialog(zWindow* owner, const cCharFormatState& state, cCharFormatChoice& choice);
