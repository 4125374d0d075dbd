// The fetch-decode-dispatch loop.
#include <new>

#include "interp/cExFunction.h"
#include "interp/cExModule.h"
#include "interp/cExecutor.h"
#include "interp/opcodes.h"
#include "interp/runHost.h"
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
// The stored opcodes the loop takes itself lie below the step forms (vmPlan.h).
static_assert(opLINE < stepFirst && opLOOP_MARK < stepFirst && opPUSH_CONST < stepFirst && opPUSH_VAR < stepFirst &&
              opASSIGN < stepFirst && opASSIGN_ELEMENT < stepFirst && opPARAMS < stepFirst &&
              opMAKE_INDEX < stepFirst && opJUMP < stepFirst && opCALL < stepFirst && opRETURN_VALUE < stepFirst &&
              opADD < stepFirst && opDIV < stepFirst && opADD_ASSIGN < stepFirst && opDIV_ASSIGN < stepFirst &&
              opGT < stepFirst && opNE < stepFirst);

// Steps and operations share their indexes and a step is eight operations long, so the step of
// the operation at ip lies at bias + 8 * ip, with the bias taken once per chunk.
static_assert(sizeof(cExStep) == 8 * sizeof(cExOp));
uintptr_t stepBias(const cExStep* steps, const cExOp* base) { return uintptr_t(steps) - 8 * uintptr_t(base); }
const cExStep* stepAt(uintptr_t bias, const cExOp* ip) {
    return reinterpret_cast<const cExStep*>(bias + 8 * uintptr_t(ip));
}
}  // namespace

cOpHandler opcodeHandler(int op) { return op >= 0 && op < opcodeCount ? handlers[op] : vm::internalError; }

// The cursor of the running code lives in locals while the common operations run here (the
// chunk, its operations and the next one's place); it goes back into the operation list, with
// the opcode and operand, before a handler runs or anything else may read it, and is read again
// after. A fast path that sets an error leaves the same way, and the top of the loop deals with it.
int32_t cExecutor::execute(int32_t* status) {
    const cOpHandler* const table = handlers;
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
        int op = opcode, arg = operand;
        if (advance) {
            cExOpList* c = cursor;
            if (!c || !c->current) {
                errorCode = errInternal;
                continue;
            }
            // The chunk's translated steps (none under generalPathsOnly: every operation then
            // takes its general path).
            auto stepsOf = [&](cExOpArray* k) { return generalPathsOnly ? nullptr : vm::planSteps(*this, k, c); };
            cExOpArray* chunk = c->current;
            const cExOp* base = chunk->data();
            const cExOp* ip = base + c->index;
            const cExOp* end = base + chunk->count;
            // Back into the operation list before anything else may read the cursor.
            const auto keepCursor = [&] {
                c->current = chunk;
                c->index = int16_t(ip - base);
                opcode = int16_t(op);
                operand = int16_t(arg);
            };
            const cExStep* steps = stepsOf(chunk);
            uintptr_t bias = stepBias(steps, base);
            const cExStep* to = nullptr;   // a translated jump: its target
            int target = 0, jumps = 0;
            for (;;) {
                if (ip >= end) {
                    // Compiled code always leaves a function before its end; running past it is
                    // damaged code.
                    if (!chunk->next) {
                        errorCode = errInternal;
                        goto leave;
                    }
                    chunk = chunk->next;
                    base = ip = chunk->data();
                    end = base + chunk->count;
                    if (chunk->count == 0) {
                        errorCode = errInternal;
                        goto leave;
                    }
                    steps = stepsOf(chunk);
                    bias = stepBias(steps, base);
                }
                // One switch takes both the translated sequences and the stored operations: the
                // step's form is the opcode itself where no sequence starts here. A sequence whose
                // values do not allow it goes back to the switch with the stored opcode.
                const cExStep* st = nullptr;
                int key;
                if (steps) {
                    st = stepAt(bias, ip);
                    key = st->form;
                } else {
                    key = storedForm(ip->opcode);
                }
                // The stored operation at ip is taken: the loop's cursor moves past it.
                auto take = [&] {
                    op = ip->opcode;
                    arg = ip->operand;
                    ++ip;
                };
            dispatch:
                switch (key) {
                case stepVarOpToVar:
                    if (!vm::stepVarOpToVarFast(*this, *st)) goto stored;
                    ip += 4;
                    op = opASSIGN;
                    arg = ip[-1].operand;
                    continue;
                case stepOperandArith:
                    if (!vm::stepOperandArithFast(*this, *st)) goto stored;
                    ip += 2;
                    op = st->op;
                    arg = ip[-1].operand;
                    if (errorCode != 0) goto leave;
                    continue;
                case stepTest:
                    jumps = vm::stepTestFast(*this, *st);
                    if (jumps < 0) goto stored;
                tested:
                    // The test st done, here or after a FOR step (jumps: whether its conditional
                    // jump goes).
                    ip += 4;
                    op = ip[-1].opcode;
                    arg = ip[-1].operand;
                    if (!jumps) continue;
                    to = st;
                    goto planJump;
                case stepForEnd: {
                    if (!vm::markerFast(*this)) goto stored;
                    ++ip;
                    op = opLOOP_MARK;
                    arg = ip[-1].operand;
                    const cReal* counter = vm::stepForFast(*this, *st);
                    if (!counter) continue;
                    // The step is done: an error it raised stops before the jump back.
                    ip += 2;
                    op = ip[-1].opcode;
                    arg = ip[-1].operand;
                    if (errorCode != 0) goto leave;
                    ++ip;
                    op = opJUMP;
                    arg = ip[-1].operand;
                    to = st;
                    if (st->chunk != chunk) goto planJump;
                    ip = base + st->index;
                    if (st->back && (++backwardJumps & 1023u) == 0) goto slice;
                    if (!st->tested) continue;
                    // It lands on a test; the counter was found a real scalar just now, and a
                    // test of another variable looks at it.
                    const cExStep* t = stepAt(bias, ip);
                    jumps = t->a == st->c ? vm::stepCounterTestFast(*this, counter, *t) : vm::stepTestFast(*this, *t);
                    if (jumps < 0) continue;
                    st = t;
                    goto tested;
                }
                case stepElementRead:
                    if (!vm::stepElementReadFast(*this, *st)) goto stored;
                    ip += st->length;
                    op = ip[-1].opcode;
                    arg = ip[-1].operand;
                    continue;
                case stepIndexOne:
                    if (!vm::stepIndexOneFast(*this, *st)) goto stored;
                    ip += 2;
                    op = opMAKE_INDEX;
                    arg = 1;
                    continue;
                case stepElementStore:
                    take();
                    if (vm::storeOneElement(*this, st->c)) continue;
                    goto general;
                case stepJump:
                    ++ip;
                    op = opJUMP;
                    arg = ip[-1].operand;
                    to = st;
                    goto planJump;
                // The hottest operations on their common paths, without the call through the
                // table; the handlers do the same work on the same paths.
                case opPUSH_VAR:
                    take();
                    if (end - ip >= 3 && ip[2].opcode == opASSIGN && vm::assignArithmetic(*this, arg, ip)) {
                        ip += 3;
                        op = opASSIGN;
                        arg = ip[-1].operand;
                        continue;
                    }
                    if (arg >= 0 && arg < frameVarCount && vm::pushFast(*this, frameVariables[arg])) continue;
                    goto general;
                case opPUSH_CONST:
                    take();
                    if (currentModule && arg >= 0 && arg < currentModule->constantCount &&
                        vm::pushFast(*this, currentModule->constants[arg]))
                        continue;
                    goto general;
                case opLINE:
                    take();
                    currentFrame->line = arg;
                    *status = currentFrame->stepStatus;
                    if (vm::markerFast(*this)) continue;
                    goto general;
                case opLOOP_MARK:
                    take();
                    if (!vm::markerFast(*this)) goto general;
                    if (!vm::loopStep(*this, ip, end)) continue;
                    // The step is done: an error it raised stops before the jump back.
                    ip += 2;
                    op = ip[-1].opcode;
                    arg = ip[-1].operand;
                    if (errorCode != 0) goto leave;
                    target = ip->operand;
                    op = ip->opcode;
                    arg = target;
                    ++ip;
                    goto jump;
                case opJUMP:
                    take();
                    target = arg;
                    goto jump;
                case opADD: case opSUB: case opMUL: case opDIV:
                    take();
                    if (!vm::arithmeticFast(*this, op)) goto general;
                    if (errorCode != 0) goto leave;
                    continue;
                case opGT: case opLT: case opGE: case opLE: case opEQ: case opNE: {
                    take();
                    if (ip >= end) goto general;
                    const int jumps = vm::compareAndBranch(*this, op, *ip);
                    if (jumps < 0) goto general;
                    op = ip->opcode;
                    arg = ip->operand;
                    ++ip;
                    if (!jumps) continue;
                    target = arg;
                    goto jump;
                }
                case opMAKE_INDEX:
                    take();
                    if (ip >= end || !vm::readOneElement(*this, arg, *ip)) goto general;
                    op = ip->opcode;
                    arg = ip->operand;
                    ++ip;
                    continue;
                case opASSIGN:
                    take();
                    if (vm::assignFast(*this, arg)) continue;
                    goto general;
                case opASSIGN_ELEMENT:
                    take();
                    if (vm::storeOneElement(*this, arg)) continue;
                    goto general;
                case opADD_ASSIGN: case opSUB_ASSIGN: case opMUL_ASSIGN: case opDIV_ASSIGN:
                    take();
                    if (!vm::compoundAssignFast(*this, op, arg)) goto general;
                    if (errorCode != 0) goto leave;
                    continue;
                case opCALL:
                case opRETURN_VALUE:
                    take();
                    // The frame changes: a call saves this one's cursor for its return (the frame
                    // a return leaves rewinds its own), and the loop goes on where the new frame's
                    // cursor stands, as the top of the loop would.
                    if (op == opCALL) {
                        keepCursor();
                        if (!vm::callFast(*this, arg, status)) goto general;
                        op = opcode;   // what the call ran of the function's opening
                        arg = operand;
                    } else if (!vm::returnValueFast(*this, false)) {
                        goto general;
                    }
                    c = cursor;
                    if (errorCode != 0 || !c->current) goto restart;
                    chunk = c->current;
                    base = chunk->data();
                    ip = base + c->index;
                    end = base + chunk->count;
                    steps = stepsOf(chunk);
                    bias = stepBias(steps, base);
                    continue;
                case opPARAMS:
                    take();
                    if (vm::paramsFast(*this, arg)) continue;
                    goto general;
                default:
                    take();
                    goto general;
                }
            stored:
                // A sequence its values do not allow: the stored operation at its place.
                key = storedForm(ip->opcode);
                goto dispatch;
            jump: {
                // To label `target`; every 1024th jump that may go back (to an earlier place in its
                // chunk, itself included, or to another chunk) looks at the slice.
                if (target < 0 || target >= c->labelCount || !c->labels[target].chunk) {
                    errorCode = errInternal;
                    goto leave;
                }
                const cExLabel& label = c->labels[target];
                const bool back = label.chunk != chunk || label.index < ip - base;
                if (label.chunk != chunk) {
                    chunk = label.chunk;
                    base = chunk->data();
                    end = base + chunk->count;
                    steps = stepsOf(chunk);
                    bias = stepBias(steps, base);
                }
                ip = base + label.index;
                if (back && (++backwardJumps & 1023u) == 0) goto slice;
                if (steps) continue;   // the step at the landing place does its test
                if (const int jumps = vm::landingTest(*this, ip, end); jumps >= 0) {
                    ip += 4;
                    op = ip[-1].opcode;
                    arg = ip[-1].operand;
                    if (jumps) {
                        target = arg;
                        goto jump;
                    }
                }
                continue;
            }
            planJump:
                // To a translated jump's destination, looking at the slice as above. (`to` lies in
                // the steps of the chunk left, read before another chunk's steps are made.)
                {
                    const int16_t index = to->index;
                    const bool back = to->back;
                    if (to->chunk != chunk) {
                        chunk = to->chunk;
                        base = chunk->data();
                        end = base + chunk->count;
                        steps = stepsOf(chunk);
                        bias = stepBias(steps, base);
                    }
                    ip = base + index;
                    if (back && (++backwardJumps & 1023u) == 0) goto slice;
                }
                continue;
            }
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
        {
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
