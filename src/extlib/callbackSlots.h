// The eight callback slots: stacks of bindings (signature, program function) that decide which
// program function a callback entry point runs. Inner library calls made from a callback lay
// their bindings over the outer ones and pop them when they return.
#pragma once
#include <cstdint>

class cBackFunc;
class cExecutor;
class cExModule;

struct cCallbackBinding {
    cBackFunc* signature = nullptr;
    int16_t function = 0;
    cExModule* module = nullptr;   // the library function's module: size sources are read there
};

namespace callbackSlots {
constexpr int slotCount = 8;
constexpr int depth = 4096;
// Pushes a binding; false (nothing changed) for a slot outside 0..7 or a full stack.
bool bind(int slot, cBackFunc* signature, int16_t function, cExModule* module);
// Pops the slot's top binding; an empty stack or a bad slot sets the pending library error 35.
void unbind(int slot);
// The slot's top binding; null when the stack is empty or the slot is bad.
const cCallbackBinding* top(int slot);
int32_t topIndex(int slot);
// Empties every slot and forgets the callback executor.
void reset();
// The executor of the library call that made the latest binding.
cExecutor* executor();
void setExecutor(cExecutor* x);
}  // namespace callbackSlots

// The variable that the pending library error concerns (set by the callback code with its
// codes); kept as an owned copy. Null clears it.
void setPendingVarName(const char* name);
