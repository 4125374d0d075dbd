// The Paste Special dialog: the forms the clipboard holds, in the order Paste prefers them,
// one of which is chosen to paste.
#pragma once
#include <cstdint>

#include "shell/cFormDialog.h"

class zClipboard;

constexpr int32_t pasteSpecialDialogId = 4121;
// Its control: the list of formats.
enum : int32_t { pasteSpecialDlgList = 100 };

class cPasteSpecialDlg : public cFormDialog {
public:
    // Runs modally over the clipboard's forms; formatName: the private format's full name.
    cPasteSpecialDlg(zWindow* owner, zClipboard& clipboard, const char* formatName);
    bool ok() const { return ok_; }
    // The chosen paste format code: 0 private, 1 text, 2 metafile, 3 bitmap.
    int32_t format() const { return format_; }

private:
    int32_t entry_ = 0;
    int32_t codes_[4] = {};
    int32_t count_ = 0;
    int32_t format_ = -1;
    bool ok_ = false;
};

// True when a form was chosen, with its code in format.
bool runPasteSpecialDialog(zWindow* owner, zClipboard& clipboard, int32_t& format);
