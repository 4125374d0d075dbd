// The Editor Options dialog: the program editors' face, size, bold keywords, four colours and
// undo depth, edited on working copies and written to the editor record after OK.
#pragma once
#include <cstdint>
#include <string>

#include "platform/core/zGeometry.h"
#include "shell/cFormDialog.h"

class cColorComboBox;
class cEditorOptions;
class zComboBoxFull;
class zComboBoxStatic;

// What the user chose; filled on OK.
struct cEditorChoice {
    std::string face;
    int32_t size = 0;
    int32_t bold = 0;
    int32_t indices[4] = {};  // normal text, keyword, comment, background
    zColor colors[4] = {};
    int32_t undoLevels = 0;
};

class cEditorOpDlg : public cFormDialog {
public:
    // Runs modally. automaticText serves normal text, keyword and comment, automaticBack the
    // background. When a control is missing the dialog does not run.
    cEditorOpDlg(zWindow* owner, const cEditorOptions& record, zColor automaticText, zColor automaticBack);
    ~cEditorOpDlg() override;

    const cEditorChoice& choice() const { return choice_; }
    // OK with a size outside 4 to 127 beeps and returns to the size box.
    void endDialog(int32_t code) override;

private:
    int32_t position_ = -1;
    int32_t sizeEntry_ = 0;
    int32_t bold_ = 0;
    int32_t indices_[4] = {};
    uint32_t undoLevels_ = 0;
    zComboBoxStatic* faces_ = nullptr;
    zComboBoxFull* size_ = nullptr;
    cColorComboBox* colors_[4] = {};
    std::string recordFace_;
    cEditorChoice choice_;
};

// The Options > Editor... command: 1 after OK, with the record updated (fonts, colours, the
// block-glyph strip, undo depth); 0 after Cancel.
int32_t runEditorOptionsDialog(cEditorOptions& record, zWindow* owner = nullptr);
