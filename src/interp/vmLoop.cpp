// The fetch-decode-dispatch loop.
#include <new>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "interp/runHost.h"
#include "interp/vmCallPaths.h"
#include "interp/vmFastPaths.h"
#include "interp/vmHandlers.h"
#include "interp/vmPlan.h"
#include "values/numeric/mathCall.h"
#include "values/runErrors.h"

namespace {
// The dispatch table, one handler per row of the opcode table.
constexpr cOpHandler handlers[] = {
#define CAV_OPCODE(number, name, operand, rule, delta, deltaOther, indexDelta, handler, ...) vm::handler,
#include "interp/opcodes.def"
#undef CAV_OPCODE
};
static_assert(sizeof(handlers) / sizeof(handlers[0]) == opcodeCount);

// A plain executor's table: the handlers that take a common path first give way to their general
// paths.
constexpr cOpHandler plainHandler(cOpHandler h) {
    if (h == vm::arithmetic) return vm::arithmeticGeneral;
    if (h == vm::assign) return vm::assignGeneral;
    if (h == vm::compoundAssign) return vm::compoundAssignGeneral;
    if (h == vm::compoundAssignElement) return vm::compoundAssignElementGeneral;
    return h;
}
constexpr cOpHandler plainHandlers[] = {
#define CAV_OPCODE(number, name, operand, rule, delta, deltaOther, indexDelta, handler, ...) plainHandler(vm::handler),
#include "interp/opcodes.def"
#undef CAV_OPCODE
};
// The stored opcodes the loop takes itself lie below the step forms (vmPlan.h).
static_assert(opLINE < stepFirst && opLOOP_MARK < stepFirst && opPUSH_CONST < stepFirst && opPUSH_VAR < stepFirst &&
              opASSIGN < stepFirst && opASSIGN_ELEMENT < stepFirst && opPARAMS < stepFirst &&
              opMAKE_INDEX < stepFirst && opJUMP < stepFirst && opCALL < stepFirst && opRETURN_VALUE < stepFirst &&
              opADD < stepFirst && opMOD < stepFirst && opADD_ASSIGN < stepFirst && opDIV_ASSIGN < stepFirst &&
              opGT < stepFirst && opNE < stepFirst && opOUTER_ENTER < stepFirst && opOUTER_LEAVE < stepFirst);

// Steps and operations share their indexes and a step with its record is sixteen operations
// long, so the step of the operation at ip lies at bias + 16 * ip, with the bias taken once per
// chunk.
static_assert(stepStride * sizeof(cExStep) == 16 * sizeof(cExOp));
uintptr_t stepBias(const cExStep* steps, const cExOp* base) { return uintptr_t(steps) - 16 * uintptr_t(base); }
const cExStep* stepAt(uintptr_t bias, const cExOp* ip) {
    return reinterpret_cast<const cExStep*>(bias + 16 * uintptr_t(ip));
}
// The places of the dispatch loop's code, in the order of their addresses in its table.
#define CAV_DISPATCH_TARGETS(X)                                                              \
    X(other) X(varOpToVar0) X(varOpToVar1) X(varOpToVar2) X(varOpToVar3) X(operandArith0)     \
    X(operandArith1) X(operandArith2) X(operandArith3) X(varOp0) X(varOp1) X(varOp2) X(varOp3) \
    X(test0) X(test1) X(test2) X(test3) X(test4) X(test5) X(forUp) X(forDown) X(forUpOne)     \
    X(forDownOne) X(forEnd)                                                                    \
    X(elementRead) X(indexOne) X(elementStore) X(stepJump) X(chunkEnd) X(pushVar) X(pushConst)  \
    X(line) X(loopMark) X(jump) X(arithmetic) X(comparison) X(makeIndex) X(assign)              \
    X(assignElement) X(compoundAssign) X(call) X(returnValue) X(params) X(outerEnter) X(outerLeave)    \
    X(roomyVarOpToVar0) X(roomyVarOpToVar1) X(roomyVarOpToVar2) X(roomyVarOpToVar3) X(roomyTest0)          \
    X(roomyTest1) X(roomyTest2) X(roomyTest3) X(roomyTest4) X(roomyTest5) X(roomyForUp) X(roomyForDown)    \
    X(roomyForUpOne) X(roomyForDownOne)                                                                    \
    X(bodyVarOpToVar0) X(bodyVarOpToVar1) X(bodyVarOpToVar2) X(bodyVarOpToVar3)
enum : uint8_t {
#define CAV_ENUM(name) target_##name,
    CAV_DISPATCH_TARGETS(CAV_ENUM)
#undef CAV_ENUM
};

// The code that takes a step of this form, or a stored operation of this opcode.
int targetOf(int form) {
    if (form >= stepVarOpToVar && form < stepVarOpToVar + 4) return target_varOpToVar0 + (form - stepVarOpToVar);
    if (form >= stepOperandArith && form < stepOperandArith + 4)
        return target_operandArith0 + (form - stepOperandArith);
    if (form >= stepVarOp && form < stepVarOp + 4) return target_varOp0 + (form - stepVarOp);
    if (form >= stepTest && form < stepTest + 6) return target_test0 + (form - stepTest);
    switch (form) {
    case stepForUp: return target_forUp;
    case stepForDown: return target_forDown;
    case stepForUpOne: return target_forUpOne;
    case stepForDownOne: return target_forDownOne;
    case stepForEnd: return target_forEnd;
    case stepElementRead: return target_elementRead;
    case stepIndexOne: return target_indexOne;
    case stepElementStore: return target_elementStore;
    case stepJump: return target_stepJump;
    case stepChunkEnd: return target_chunkEnd;
    case opPUSH_VAR: return target_pushVar;
    case opPUSH_CONST: return target_pushConst;
    case opLINE: return target_line;
    case opLOOP_MARK: return target_loopMark;
    case opJUMP: return target_jump;
    case opADD: case opSUB: case opMUL: case opDIV: case opMOD: return target_arithmetic;
    case opGT: case opLT: case opGE: case opLE: case opEQ: case opNE: return target_comparison;
    case opMAKE_INDEX: return target_makeIndex;
    case opASSIGN: return target_assign;
    case opASSIGN_ELEMENT: return target_assignElement;
    case opADD_ASSIGN: case opSUB_ASSIGN: case opMUL_ASSIGN: case opDIV_ASSIGN: return target_compoundAssign;
    case opCALL: return target_call;
    case opRETURN_VALUE: return target_returnValue;
    case opPARAMS: return target_params;
    case opOUTER_ENTER: return target_outerEnter;
    case opOUTER_LEAVE: return target_outerLeave;
    default: return target_other;
    }
}

// The dispatch table: for each form (0 to stepOther) the address of its code.
struct cDispatchTable {
    void* at[stepOther + 1];
};
cDispatchTable dispatchTable(void* const* targets) {
    cDispatchTable t;
    for (int form = 0; form <= stepOther; ++form) t.at[form] = targets[targetOf(form)];
    return t;
}

// The table of the step after one that found the stack's room for two values and left the stack
// as it was (stepVarOpToVar, stepTest going on, a FOR step going on): the steps that need that
// room go on past their own look at it.
cDispatchTable roomyDispatchTable(void* const* targets) {
    cDispatchTable t = dispatchTable(targets);
    for (int k = 0; k < 4; ++k) t.at[stepVarOpToVar + k] = targets[target_roomyVarOpToVar0 + k];
    for (int k = 0; k < 6; ++k) t.at[stepTest + k] = targets[target_roomyTest0 + k];
    t.at[stepForUp] = targets[target_roomyForUp];
    t.at[stepForDown] = targets[target_roomyForDown];
    t.at[stepForUpOne] = targets[target_roomyForUpOne];
    t.at[stepForDownOne] = targets[target_roomyForDownOne];
    return t;
}

// The same for the step a FOR step that goes on takes, the first of the body right after its loop
// test: that step also lies inside the loop.
cDispatchTable bodyDispatchTable(void* const* targets) {
    cDispatchTable t = roomyDispatchTable(targets);
    for (int k = 0; k < 4; ++k) t.at[stepVarOpToVar + k] = targets[target_bodyVarOpToVar0 + k];
    return t;
}
}  // namespace

cOpHandler opcodeHandler(int op) { return op >= 0 && op < opcodeCount ? handlers[op] : vm::internalError; }

// The cursor of the running code lives in locals while the common operations run here (the
// chunk, its operations and steps, the next operation's place and the one taken last); it goes
// back into the operation list, with the last operation's opcode and operand, before a handler
// runs or anything else may read it, and is read again after. A fast path that sets an error
// leaves the same way, and the top of the loop deals with it. Steps and fast paths run only while
// no error or warning is pending, so they need not look at one.
int32_t cExecutor::execute(int32_t* status) {
    // A plain executor runs every operation by its handler (no steps: see `one` below).
    const cOpHandler* const table = plainPaths ? plainHandlers : handlers;
    for (;;) {
        if (errorCode != 0) {
            if (errorCode >= 31 || errorCode < 0) return stopOnError(status);
            recordKeptWarning();
            if (showErrors == 0) {
                mathErrorCode = 0;
                dllErrorCode = 0;
                errorCode = 0;
            }
        }
        if (advance) {
            // The host ends the slice between runs, and a handler's host call may end it: the
            // next marker goes to its handler, and the markers' common path need not ask.
            if (sliceOver) markersToClock = 0;
            // Whatever ran since the steps last did (a handler, the debugger, the host) may have
            // changed the frame's variables: the steps find their operands again.
            typedEpoch = vm::nextEpoch(typedEpoch, currentFrame && frameVariables != currentFrame->vars);
            // The cursor itself is read from the executor where needed, not kept in a local: one
            // register more for the locals every step uses (ip above all, which otherwise lands
            // in memory whenever a path through a call needs one more register).
            if (!cursor || !cursor->current) {
                errorCode = errInternal;
                continue;
            }
            cExOpArray* chunk = cursor->current;
            const cExOp* base = chunk->data();
            const cExOp* ip = base + cursor->index;
            // The operation taken last; none yet: opcode and operand hold. Its opcode and operand go
            // straight into those fields, not into locals of their own: with two registers fewer
            // the cursor's locals (ip, last, the steps' bias) stay in registers on every step.
            const cExOp* last = nullptr;
            // Back into the operation list before anything else may read the cursor.
            // The helpers below are always inlined: one of them left as a call would take the
            // addresses of the loop's locals, which then live in memory on every path.
#define CAV_INLINE __attribute__((always_inline))
            const auto keepCursor = [&]() CAV_INLINE {
                cursor->current = chunk;
                cursor->index = int16_t(ip - base);
                if (last) {
                    opcode = last->opcode;
                    operand = last->operand;
                }
            };
            // The stored operation at ip is taken: the loop's cursor moves past it.
            const auto take = [&]() CAV_INLINE { last = ip++; };
            // Every 1024th jump that may go back (to an earlier place in its chunk, itself included,
            // or to another chunk) looks at the slice; not the jump of a FOR step laid straight,
            // whose own loop marker has just looked at it.
            const auto sliceDue = [&]() CAV_INLINE { return (++backwardJumps & 1023u) == 0; };
            // A kept warning leaves its code set until the next marker stops at it: meanwhile every
            // operation runs by its handler.
            const cExStep* steps = errorCode == 0 && !plainPaths ? vm::planSteps(*this, chunk, cursor) : nullptr;
            uintptr_t bias = stepBias(steps, base);
            // Into chunk k at its place `index`; false when it has no steps (memory ran out).
            const auto enter = [&](cExOpArray* k, int index) CAV_INLINE {
                chunk = k;
                base = chunk->data();
                ip = base + index;
                steps = vm::planSteps(*this, chunk, cursor);
                bias = stepBias(steps, base);
                return steps != nullptr;
            };
            // Past the chunk's end into the next. Compiled code always leaves a function before
            // its end; running past it is damaged code (false, the error set).
            const auto nextChunk = [&]() CAV_INLINE {
                if (!chunk->next) {
                    errorCode = errInternal;
                    return false;
                }
                enter(chunk->next, 0);
                if (chunk->count != 0) return true;
                errorCode = errInternal;
                return false;
            };
            const cExStep* to = nullptr;   // a translated jump: its target
            int target = 0, jumps = 0;
            // Threaded dispatch: every common operation ends by going straight to the next one's
            // code through the table, a place to predict of its own. A step's form is the opcode
            // itself where no sequence starts here, so the table takes both the translated
            // sequences and the stored operations. A sequence whose values do not allow it goes
            // back to the table with the stored opcode.
            static void* const targets[] = {
#define CAV_LABEL(name) &&at_##name,
                CAV_DISPATCH_TARGETS(CAV_LABEL)
#undef CAV_LABEL
            };
            static const cDispatchTable forms = dispatchTable(targets);
            static const cDispatchTable roomyForms = roomyDispatchTable(targets);
            static const cDispatchTable bodyForms = bodyDispatchTable(targets);
            const cExStep* st = nullptr;   // the step at ip
            int key = 0;                   // its form
            if (!steps) goto one;
#define CAV_NEXT                      \
    do {                              \
        st = stepAt(bias, ip);        \
        key = st->form;               \
        goto* forms.at[key];          \
    } while (0)
    // Past the n operations of step st, which found the stack's room for two values and left it
    // so. (The next step is found from the cursor, as CAV_NEXT does: st then need not be kept
    // across the calls inside a step.)
#define CAV_PAST_ROOMY(n)             \
    do {                              \
        ip += n;                      \
        last = ip - 1;                \
        st = stepAt(bias, ip);        \
        key = st->form;               \
        goto* roomyForms.at[key];     \
    } while (0)
            CAV_NEXT;
            {
            // The arithmetic and the comparison of a sequence are in its form.
#define CAV_ARITH_STEP(k)                                                       \
    at_varOpToVar##k:                                                           \
        if (!vm::stepRoomForTwo(*this)) goto stored;                            \
    at_roomyVarOpToVar##k:                                                      \
        if (!st->has(stepInLoop)) {                                             \
            if (!vm::stepVarOpToVarOnce<opADD + k>(*this, *st)) goto stored;    \
            CAV_PAST_ROOMY(4);                                                  \
        }                                                                       \
    at_bodyVarOpToVar##k:                                                       \
        if (!vm::stepVarOpToVarInLoop<opADD + k>(*this, *st)) goto stored;      \
        CAV_PAST_ROOMY(4);                                                      \
    at_operandArith##k:                                                         \
        if (!vm::stepOperandArithFast<opADD + k>(*this, *st)) goto stored;      \
        ip += 2;                                                                \
        last = ip - 1;                                                          \
        if (errorCode != 0) goto leave;                                         \
        CAV_NEXT;                                                               \
    at_varOp##k:                                                                \
        if (!vm::stepVarOpFast<opADD + k>(*this, *st)) goto stored;             \
        ip += 3;                                                                \
        last = ip - 1;                                                          \
        if (errorCode != 0) goto leave;                                         \
        CAV_NEXT;
                CAV_ARITH_STEP(0)
                CAV_ARITH_STEP(1)
                CAV_ARITH_STEP(2)
                CAV_ARITH_STEP(3)
#undef CAV_ARITH_STEP
#define CAV_TEST_STEP(k)                                                        \
    at_test##k:                                                                 \
        if (!vm::stepRoomForTwo(*this)) goto stored;                            \
    at_roomyTest##k:                                                            \
        jumps = vm::stepTestFast<opGT + k>(*this, *st);                         \
        if (jumps < 0) goto stored;                                             \
        goto tested;
                CAV_TEST_STEP(0)
                CAV_TEST_STEP(1)
                CAV_TEST_STEP(2)
                CAV_TEST_STEP(3)
                CAV_TEST_STEP(4)
                CAV_TEST_STEP(5)
#undef CAV_TEST_STEP
            tested:
                // The test st done (jumps: whether its conditional jump goes).
                if (!jumps) CAV_PAST_ROOMY(4);
                ip += 4;
                last = ip - 1;
                to = st;
                goto planJump;
            // The step and the test it lands on (in this chunk, its first operand the counter) at
            // once, FOR ... TO (Up) or FOR ... DOWNTO.
#define CAV_FOR_STEP(name, Roomy, Up, One)                                      \
    at_##name:                                                                  \
        if (!vm::stepRoomForTwo(*this)) {                                       \
            /* The step declines after its marker. */                           \
            if (!vm::markerFast(*this)) goto stored;                            \
            take();                                                             \
            CAV_NEXT;                                                           \
        }                                                                       \
    at_##Roomy: {                                                               \
        if (!vm::markerFast(*this)) goto stored;                                \
        jumps = vm::stepForTestFast<Up>(*this, *st);                            \
        if (jumps == 0) {                                                       \
            /* A body of one statement runs whole rounds at once; the next */   \
            /* round's step then follows it, on a stack they left roomy. */     \
            if (One &&                                                          \
                vm::tightRounds<Up>(*this, *st, *stepAt(bias, ip + st->toTest + 4)) == vm::tightAtStep) { \
                last = ip - 1;                                                  \
                goto at_##Roomy;                                                \
            }                                                                   \
            /* The loop goes on: past the jump back and the test (as below) */  \
            /* into the body's first step, which skips what the test checked. */ \
            ip += st->toTest + 4;                                               \
            last = ip - 1;                                                      \
            st = stepAt(bias, ip);                                              \
            key = st->form;                                                     \
            goto* bodyForms.at[key];                                            \
        }                                                                       \
        take();                                                                 \
        if (jumps < 0) CAV_NEXT;                                                \
        /* The step is done: an error it raised stops before the jump back. */ \
        ip += 2;                                                                \
        last = ip - 1;                                                          \
        if (jumps & vm::forStepNotFinite) {                                     \
            if (errorCode != 0) goto leave;                                     \
            jumps &= ~vm::forStepNotFinite;                                     \
        }                                                                       \
        take();                                                                 \
        /* Its jump goes back, right after the step's own loop marker looked at \
           the slice: it need not look again as other jumps back do. */         \
        ip = base + st->index;                                                  \
        /* The test t, as `tested` takes it, with a way of its own on. */      \
        ip += 4;                                                                \
        last = ip - 1;                                                          \
        if (!jumps) CAV_NEXT;                                                   \
        to = stepsOn(st, st->toTest);                                           \
        goto planJump;                                                          \
    }
                CAV_FOR_STEP(forUp, roomyForUp, true, false)
                CAV_FOR_STEP(forDown, roomyForDown, false, false)
                CAV_FOR_STEP(forUpOne, roomyForUpOne, true, true)
                CAV_FOR_STEP(forDownOne, roomyForDownOne, false, true)
#undef CAV_FOR_STEP
            at_forEnd: {
                if (!vm::markerFast(*this)) goto stored;
                take();
                if (!vm::stepForFast(*this, *st)) CAV_NEXT;
                // The step is done: an error it raised stops before the jump back.
                ip += 2;
                last = ip - 1;
                if (errorCode != 0) goto leave;
                take();
                to = st;
                goto planJump;
            }
            at_elementRead:
                if (!vm::stepElementReadFast(*this, *st)) goto stored;
                ip += st->length;
                last = ip - 1;
                CAV_NEXT;
            at_indexOne:
                if (!vm::stepIndexOneFast(*this, *st)) goto stored;
                ip += 2;
                last = ip - 1;
                CAV_NEXT;
            at_elementStore:
                take();
                if (vm::storeOneElement(*this, st->c)) CAV_NEXT;
                goto general;
            at_stepJump:
                take();
                to = st;
                goto planJump;
            at_chunkEnd:
                if (!nextChunk()) goto leave;
                if (!steps) goto one;
                CAV_NEXT;
            // The hottest operations on their common paths, without the call through the
            // handler table; the handlers do the same work on the same paths.
            at_pushVar:
                take();
                if (last->operand >= 0 && last->operand < frameVarCount &&
                    vm::pushFast(*this, frameVariables[last->operand]))
                    CAV_NEXT;
                goto general;
            at_pushConst:
                take();
                if (currentModule && last->operand >= 0 && last->operand < currentModule->constantCount &&
                    vm::pushFast(*this, currentModule->constants[last->operand]))
                    CAV_NEXT;
                goto general;
            at_line:
                take();
                currentFrame->line = last->operand;
                *status = currentFrame->stepStatus;
                if (vm::markerFast(*this)) CAV_NEXT;
                goto general;
            at_loopMark:
                take();
                if (vm::markerFast(*this)) CAV_NEXT;
                goto general;
            at_jump:
                take();
                target = last->operand;
                goto jump;
            at_arithmetic:
                take();
                if (!vm::arithmeticFast(*this, last->opcode)) goto general;
                if (errorCode != 0) goto leave;
                CAV_NEXT;
            at_comparison: {
                take();
                if (ip >= base + chunk->count) goto general;
                const int answer = vm::compareAndBranch(*this, last->opcode, *ip);
                if (answer < 0) goto general;
                take();
                if (!answer) CAV_NEXT;
                target = last->operand;
                goto jump;
            }
            at_makeIndex:
                take();
                if (ip >= base + chunk->count || !vm::readOneElement(*this, last->operand, *ip)) goto general;
                take();
                CAV_NEXT;
            at_assign:
                take();
                if (vm::assignFast(*this, last->operand)) CAV_NEXT;
                goto general;
            at_assignElement:
                take();
                if (vm::storeOneElement(*this, last->operand)) CAV_NEXT;
                goto general;
            at_compoundAssign:
                take();
                if (!vm::compoundAssignFast(*this, last->opcode, last->operand)) goto general;
                if (errorCode != 0) goto leave;
                CAV_NEXT;
            // The frame changes: a call saves this one's cursor for its return (the frame a
            // return leaves rewinds its own), and the loop goes on where the new frame's cursor
            // stands, as the top of the loop would.
            at_call:
                // The call's own opcode and operand go back only for its handler: a call made
                // here runs its callee's opening, which sets them, or else the callee's first
                // operation is taken next.
                take();
                cursor->current = chunk;
                cursor->index = int16_t(ip - base);
                if (!vm::callFast(*this, last->operand, status)) {
                    keepCursor();
                    goto handler;
                }
                goto frameChanged;   // (frames opened for a recursion may have run out of memory)
            at_returnValue:
                take();
                if (!vm::returnValueFast(*this, false)) {
                    keepCursor();
                    goto handler;
                }
            frameChanged:
                if (errorCode != 0) goto restart;
            calledFrame:
                if (!cursor->current) goto restart;
                // Another frame's variables. Only code with loops has steps that hold their
                // operands; its held ones belong to the frame that was last entered with loops,
                // and that is another one now.
                if (cursor->loops) typedEpoch = vm::nextEpoch(typedEpoch, false);
                chunk = cursor->current;
                base = chunk->data();
                ip = base + cursor->index;
                steps = vm::frameSteps(*this, chunk, cursor);
                bias = stepBias(steps, base);
                if (!steps) goto one;
                if (ip > base) last = ip - 1;   // what the call ran of the function's opening
                CAV_NEXT;
            at_params:
                take();
                if (!vm::paramsFast(*this, last->operand)) goto general;
                typedEpoch += 2;   // the parameters' slots hold the arguments now
                CAV_NEXT;
            at_outerEnter:
                take();
                if (!vm::mainVariables(*this)) goto general;   // the handler reports it
                typedEpoch |= 1;   // what the steps find now is the main program's
                goto newVariables;
            at_outerLeave:
                take();
                vm::ownVariables(*this);
                typedEpoch &= ~uint64_t(1);   // what the steps found in the frame's own holds again
            newVariables:
                // Another variable table: the chunk's steps for it.
                steps = vm::planSteps(*this, chunk, cursor);
                bias = stepBias(steps, base);
                if (!steps) goto one;
                CAV_NEXT;
            at_other:
                take();
                goto general;
            }
        stored:
            // A sequence its values do not allow: the stored operation at its place.
            key = storedForm(ip->opcode);
            goto* forms.at[key];
        jump: {
            // To label `target` (a place past its chunk's end is damaged code).
            const cExOpList* c = cursor;
            if (target < 0 || target >= c->labelCount || !c->labels[target].chunk ||
                c->labels[target].index < 0 || c->labels[target].index > c->labels[target].chunk->count) {
                errorCode = errInternal;
                goto leave;
            }
            const cExLabel& label = c->labels[target];
            const bool back = label.chunk != chunk || label.index < ip - base;
            bool entered = true;
            if (label.chunk != chunk) entered = enter(label.chunk, label.index);
            else ip = base + label.index;
            if (back && sliceDue()) goto slice;
            if (!entered) goto one;
            CAV_NEXT;
        }
        planJump: {
            // To a translated jump's destination, looking at the slice as above. (`to` lies in
            // the steps of the chunk left, read before another chunk's steps are made.)
            const int16_t index = to->index;
            const bool back = to->has(stepBack);
            bool entered = true;
            if (to->has(stepOtherChunk)) entered = enter(to->chunk, index);
            else ip = base + index;
            if (back && sliceDue()) goto slice;
            if (!entered) goto one;
            CAV_NEXT;
        }
#undef CAV_NEXT
#undef CAV_PAST_ROOMY
        one:
            // No steps (memory ran out, or a warning is pending): the operation at ip by its
            // handler, past a chunk's end into the next.
            if (ip >= base + chunk->count && !nextChunk()) goto leave;
            take();
            goto general;
        slice:
            keepCursor();
            if (const int32_t r = vm::jumpSlice(*this, status); r != vmGoOn) return r;
            goto restart;
        leave:
            keepCursor();
            continue;
        general:
            keepCursor();
        }
    handler: {
        const int op = opcode;
        const cOpHandler h = (op >= 0 && op < opcodeCount) ? table[op] : vm::internalError;
        // Strings and other standard containers inside an operation report running out of
        // memory by std::bad_alloc: the operation ends with 34 like every failed allocation.
        // (A try block costs nothing while nothing is thrown.)
        int32_t r;
        try {
            r = h(*this, status);
        } catch (const std::bad_alloc&) {
            errorCode = errMemory;
            continue;
        }
        if (r != vmGoOn) return r;
    }
    restart:;
    }
}
#undef CAV_INLINE
#undef CAV_DISPATCH_TARGETS
