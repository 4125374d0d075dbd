// Recursive calls of a function that works on real scalars alone, run on frames of plain doubles
// kept side by side instead of recursion copies, until the recursion returns to the frame that
// made its first call. Whatever those frames cannot do (an error, the end of the slice, a call at
// the recursion limit, an undefined local) turns them into the recursion copies, bound arguments,
// locals and stack values the general calls would have made by then, and the loop goes on there.
#pragma once
#include <cstdint>

class cExecutor;
class cExFunction;
class cExModule;
class cRealCode;
struct cRealFrames;

namespace vm {
enum cRealCallResult : int {
    realCallDeclined = 0,   // nothing changed: the call takes its ordinary path
    realCallReturned = 1,   // the call has returned: its result is on the caller's stack
    realCallOpened = 2,     // the frames of the call are open, the last one running
};

// CALL of function f, already running, from the current frame in module m (the function runs in
// `target`); status: the loop's.
int realRecursion(cExecutor& x, cExFunction& f, cExModule* m, cExModule* target, int32_t* status);

void dropRealCode(cRealCode* code);
void dropRealFrames(cRealFrames* frames);
}  // namespace vm
