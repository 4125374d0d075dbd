// The layouts of the graph dialogs: Graph (4131), Trace Attributes (4132), Scales (4133) and
// the six appearance dialogs Titles (4134) to Legend (4139).
#pragma once
#include <cstdint>

enum : int32_t {
    graphDialogId = 4131, graphTraceDialogId = 4132, graphScalesDialogId = 4133, graphTitlesDialogId = 4134,
    graphAxesDialogId = 4135, graphTicksDialogId = 4136, graphLabelsDialogId = 4137, graphGridDialogId = 4138,
    graphLegendDialogId = 4139
};
// The two buttons that end a sub-dialog and its caller alike.
enum : int32_t { allOkId = 198, allCancelId = 199 };

// Registers the nine templates; those already registered stay as they are.
void registerGraphDialogs();
