// The end-of-dispatch hook.
#include "platform/core/zDispatchEnd.h"

namespace {
// One process-wide slot: setting replaces the earlier hook, and null disables it.
zDispatchEndHook installed = nullptr;
}

void setDispatchEndHook(zDispatchEndHook hook) { installed = hook; }
void runDispatchEnd() {
    if (installed) installed();
}
