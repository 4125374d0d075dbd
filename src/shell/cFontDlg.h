// The Font dialog: face, size, bold, italic, underline and colour of a caller's font choice,
// with a live sample; run modally when built, written back only on OK.
#pragma once
#include <cstdint>
#include <memory>

#include "platform/core/zGeometry.h"
#include "platform/dlg/fontDialogTemplate.h"
#include "shell/cFormDialog.h"

class cColorComboBox;
class cFontSamplePane;
class zCheckBox;
class zComboBoxFull;

// The callers' font record: style bits, a position in the shared font list, points, colour index.
struct cFontChoice {
    uint8_t style = 0;
    int16_t fontPosition = 0;
    int8_t pointSize = 0;
    int16_t colorIndex = 0;
};
enum : uint8_t { fontChoiceBold = 1, fontChoiceItalic = 2, fontChoiceUnderline = 4 };

class cFontDlg : public cFormDialog {
public:
    // automatic: the automatic colour in, the chosen colour out; custom: in and out. When a
    // control is missing the dialog does not run and nothing is written.
    cFontDlg(zWindow* owner, cFontChoice& record, zColor& automatic, zColor& custom);
    ~cFontDlg() override;

    cFontSamplePane* samplePane() const { return sample_.get(); }
    // OK takes what is typed in the face and size boxes as leaving them would.
    int32_t onCommand(const zCommandEvt& e) override;

private:
    void storeAndShowFont();
    void leaveBox(zComboBoxFull& box, int32_t& selection);

    int32_t position_ = 0;
    int32_t sizeEntry_ = 0;
    int32_t bold_ = 0;
    int32_t italic_ = 0;
    int32_t underline_ = 0;
    int32_t color_ = 0;
    zComboBoxFull* face_ = nullptr;
    zComboBoxFull* size_ = nullptr;
    zCheckBox* styles_[3] = {};
    cColorComboBox* colors_ = nullptr;
    std::unique_ptr<cFontSamplePane> sample_;
};
