// Callback entry points: one libffi closure per callback description (result, parameter types,
// shapes and value flags) and slot. A library calls the closure like a C function; the closure
// runs the program function bound on top of its slot and returns the result in the C type.
#pragma once
#include <thread>

class cBackFunc;

namespace callbackEntry {
// The entry point for a signature's result kind (0..9) and slot (0..7); null outside them or
// when no closure can be made. Closures are shared by equal descriptions and never freed: a
// library may keep their addresses.
void* entryFor(int kind, int slot, const cBackFunc* signature);
// The thread on which callbacks may run the interpreter (the one that installs the services).
void setInterpreterThread(std::thread::id id);
// True once when an entry point was called on another thread since the last look.
bool takeForeignThreadEntry();
}  // namespace callbackEntry
