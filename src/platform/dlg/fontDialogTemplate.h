// The Font dialog's template (4201): face and size boxes, three style boxes, a colour box
// with its Custom button and a sample below, OK and Cancel on the right.
#pragma once
#include <cstdint>

#include "platform/dlg/zDialogTemplate.h"

constexpr int32_t fontDialogId = 4201;
// Its controls.
enum : int32_t {
    fontDlgFace = 100, fontDlgSize = 101, fontDlgBold = 102, fontDlgItalic = 103, fontDlgUnderline = 104,
    fontDlgColor = 105, fontDlgCustom = 106, fontDlgSample = 107
};

const zDialogTemplate& fontDialogTemplate();
