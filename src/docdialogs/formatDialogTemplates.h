// The layouts of the Format dialogs of a document: Character (4122), Paragraph (4123), Page
// (4124), Style (4125), Define Styles (4126) and the Character Map (4127).
#pragma once
#include <cstdint>

enum : int32_t {
    formatCharDialogId = 4122, formatParaDialogId = 4123, formatPageDialogId = 4124, formatStyleDialogId = 4125,
    defineStylesDialogId = 4126, charMapDialogId = 4127
};

// Registers the six templates; those already registered stay as they are.
void registerFormatDialogs();
