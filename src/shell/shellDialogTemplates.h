// The layouts of the shell's own dialogs: Font (4201), Editor Options (4211) and Document
// Options (4212), registered with the dialog templates.
#pragma once
#include <cstdint>

enum : int32_t { editorOptionsDialogId = 4211, documentOptionsDialogId = 4212 };

// Registers the three templates; those already registered stay as they are.
void registerShellDialogs();
