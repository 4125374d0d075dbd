// Input state shared by the dispatch and the model: the last mouse position (screen
// coordinates), which every mouse event, real or injected, updates.
#pragma once
#include "platform/core/zGeometry.h"

namespace zInputState {
zPoint mouseScreen();
void setMouseScreen(zPoint p);
}  // namespace zInputState
