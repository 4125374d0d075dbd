// The Document Options dialog: the settings new and loaded documents start with, units, the
// three document colours and the undo depth, written to the document record after OK.
#pragma once
#include <cstdint>

#include "platform/core/zGeometry.h"
#include "shell/cFormDialog.h"

class cColorComboBox;
class cDocumentOptions;

// What the user chose; filled on OK.
struct cDocumentChoice {
    int32_t switches[8] = {};  // ruler, margins, whole page, special characters, widows, orphans,
                               // update fields, printer page
    int32_t units = 0;
    int32_t indices[3] = {};   // foreground, background, fields
    zColor colors[3] = {};
    int32_t undoLevels = 0;
};

class cDocOpDlg : public cFormDialog {
public:
    // Runs modally. automaticFore serves foreground and fields, automaticBack the background.
    cDocOpDlg(zWindow* owner, const cDocumentOptions& record, zColor automaticFore, zColor automaticBack);
    ~cDocOpDlg() override;

    const cDocumentChoice& choice() const { return choice_; }
    void endDialog(int32_t code) override;

private:
    cDocumentChoice work_;
    uint32_t undoLevels_ = 0;
    cColorComboBox* colors_[3] = {};
    cDocumentChoice choice_;
};

// The Options > Document... command: 1 after OK with the record updated (its alert colour and
// valid flag untouched), 0 after Cancel.
int32_t runDocumentOptionsDialog(cDocumentOptions& record, zWindow* owner = nullptr);
