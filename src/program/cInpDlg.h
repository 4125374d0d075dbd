// The input dialog a running program opens (INPUT to a dialog): one edit line with OK and
// Cancel, the prompt as its caption.
#pragma once
#include "platform/cString.h"
#include "shell/cFormDialog.h"

class cInpDlg : public cFormDialog {
public:
    static constexpr int32_t templateId = 4501;
    static constexpr int32_t entryId = 101;  // its edit line
    // Runs modally; afterwards `text` holds the entry and `accepted` whether OK closed it.
    cInpDlg(zWindow* owner, const cString& prompt, const cString& initialText);
    cString text;
    bool accepted = false;
};
