/*
 * Keeps a fixed array of bindings per slot in static storage, where the newest binding hides the
 * older ones until unbind lowers the index, while the executor pointer is shared by the slots and
 * is left as it is by unbind.
 */
#include "extlib/callbackSlots.h"

#include "interp/runHost.h"
#include "values/runErrors.h"

namespace {
struct SlotStack {
    int32_t top = -1;
    cCallbackBinding entries[callbackSlots::depth];
};
SlotStack stacks[callbackSlots::slotCount];
cExecutor* callbackExecutor = nullptr;
}  // namespace

namespace callbackSlots {
bool bind(int slot, cBackFunc* signature, int16_t function, cExModule* module) {
    if (slot < 0 || slot >= slotCount) return false;
    SlotStack& s = stacks[slot];
    // The index of an empty stack is -1, so a full one stands at depth - 1 = 4095 and the push is
    // refused there.
    if (s.top >= depth - 1) return false;
    s.entries[++s.top] = {signature, function, module};
    return true;
}

void unbind(int slot) {
    if (slot < 0 || slot >= slotCount || stacks[slot].top < 0) {
        dllErrorCode = errStack;
        return;
    }
    --stacks[slot].top;
}

const cCallbackBinding* top(int slot) {
    if (slot < 0 || slot >= slotCount || stacks[slot].top < 0) return nullptr;
    return &stacks[slot].entries[stacks[slot].top];
}

int32_t topIndex(int slot) { return slot < 0 || slot >= slotCount ? -1 : stacks[slot].top; }

void reset() {
    for (SlotStack& s : stacks) s.top = -1;
    callbackExecutor = nullptr;
}

cExecutor* executor() { return callbackExecutor; }
void setExecutor(cExecutor* x) { callbackExecutor = x; }
}  // namespace callbackSlots
