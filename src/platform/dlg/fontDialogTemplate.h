// The Font dialog's template (4201): face and size boxes, three style boxes, a colour box
// with its Custom button and a sample below, OK and Cancel on the right.
#pragma once
#include "platform/dlg/zDialogTemplate.h"

const zDialogTemplate& fontDialogTemplate();
