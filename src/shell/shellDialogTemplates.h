// The layouts of the shell's own dialogs: Font (4201), Editor Options (4211) and Document
// Options (4212), registered with the dialog templates.
#pragma once
#include <cstdint>

enum : int32_t { editorOptionsDialogId = 4211, documentOptionsDialogId = 4212 };
// Editor Options: each colour row is a combo and its Custom button.
enum : int32_t {
    editorOptDlgFont = 100, editorOptDlgSize = 101, editorOptDlgBold = 102, editorOptDlgText = 103,
    editorOptDlgTextCustom = 104, editorOptDlgKeyword = 105, editorOptDlgKeywordCustom = 106,
    editorOptDlgComment = 107, editorOptDlgCommentCustom = 108, editorOptDlgBackground = 109,
    editorOptDlgBackgroundCustom = 110, editorOptDlgUndo = 111
};
// Document Options: the eight default switches in order from View Ruler to Use Printer Page.
enum : int32_t {
    docOptDlgRuler = 101, docOptDlgMargins = 102, docOptDlgWholePage = 103, docOptDlgSpecialChars = 104,
    docOptDlgWidows = 105, docOptDlgOrphans = 106, docOptDlgUpdateFields = 107, docOptDlgPrinterPage = 108,
    docOptDlgUnits = 110, docOptDlgForeground = 121, docOptDlgBackground = 122, docOptDlgFields = 123,
    docOptDlgForegroundCustom = 124, docOptDlgBackgroundCustom = 125, docOptDlgFieldsCustom = 126, docOptDlgUndo = 127
};

// Registers the three templates; those already registered stay as they are.
void registerShellDialogs();
