// Translation of a chunk of compiled code into its steps: the common sequences recognised once,
// their operands checked against the frame, the module and the label table.
#include "interp/vmPlan.h"

#include "interp/cExModule.h"
#include "interp/cExOp.h"
#include "interp/cExecutor.h"
#include "interp/heapObject.h"
#include "interp/opcodes.h"
#include "interp/vmFastPaths.h"
#include "values/cReal.h"

void cExStep::setSource(const cExSource& b) {
    slot = b.slot;
    constant = b.constant;
    if (const cReal* r = vm::realOf(b.constant)) {
        number = r->value();
        bits |= stepRealConstant;
    }
}

// Step forms follow the order of their opcodes.
static_assert(opSUB == opADD + 1 && opMUL == opADD + 2 && opDIV == opADD + 3);
static_assert(opLT == opGT + 1 && opGE == opGT + 2 && opLE == opGT + 3 && opEQ == opGT + 4 && opNE == opGT + 5);

namespace {
struct cTranslation {
    int32_t variables;
    const cExModule* module;
    const cExOpList* list;

    bool slot(int operand) const { return operand >= 0 && operand < variables; }

    // A PUSH_VAR or PUSH_CONST whose operand is in range.
    bool source(const cExOp& op, cExSource* out) const {
        if (op.opcode == opPUSH_VAR && slot(op.operand)) {
            *out = {nullptr, op.operand};
            return true;
        }
        if (op.opcode == opPUSH_CONST && module && op.operand >= 0 && op.operand < module->constantCount &&
            module->constants[op.operand]) {
            *out = {module->constants[op.operand], 0};
            return true;
        }
        return false;
    }

    // Label n as a jump from place `from` (just after the jump) of `chunk`.
    bool target(int n, const cExOpArray* chunk, int from, cExTarget* out) const {
        if (n < 0 || n >= list->labelCount || !list->labels[n].chunk) return false;
        const cExLabel& to = list->labels[n];
        if (to.index < 0 || to.index > to.chunk->count) return false;
        *out = {to.chunk, to.index, to.chunk != chunk || to.index < from};
        return true;
    }

    // PUSH_VAR, PUSH, a comparison and a conditional jump at ops[0..3]: the test's parts.
    bool test(const cExOp* ops, int left, const cExOpArray* chunk, int from, int16_t* a, int16_t* op,
              cExSource* b, bool* ifTrue, cExTarget* exit) const {
        if (left < 4 || ops[0].opcode != opPUSH_VAR || !slot(ops[0].operand) || !source(ops[1], b)) return false;
        if (ops[2].opcode < opGT || ops[2].opcode > opNE) return false;
        if (ops[3].opcode != opJUMP_IF_TRUE && ops[3].opcode != opJUMP_IF_FALSE) return false;
        if (!target(ops[3].operand, chunk, from + 4, exit)) return false;
        *a = ops[0].operand;
        *op = ops[2].opcode;
        *ifTrue = ops[3].opcode == opJUMP_IF_TRUE;
        return true;
    }

    static bool arithmetic(int op) { return op >= opADD && op <= opDIV; }

    // MAKE_INDEX 1 and PUSH_ELEMENT at ops[0..1].
    bool elementRead(const cExOp* ops) const {
        return ops[0].opcode == opMAKE_INDEX && ops[0].operand == 1 && ops[1].opcode == opPUSH_ELEMENT &&
               slot(ops[1].operand);
    }

    static cExStep sequence(int16_t form, uint8_t length, int16_t a, int16_t op, int16_t c, const cExSource& b) {
        cExStep s;
        s.form = form;
        s.length = length;
        s.a = a;
        s.op = op;
        s.c = c;
        s.setSource(b);
        return s;
    }

    void translate(const cExOpArray* chunk, cExStep* steps) const {
        const cExOp* ops = chunk->data();
        const int n = chunk->count;
        steps[stepStride * n].form = stepChunkEnd;
        for (int i = 0; i < n; ++i) {
            cExStep& s = steps[stepStride * i];
            const cExOp* o = ops + i;
            const int left = n - i;
            s.form = storedForm(o->opcode);
            cExSource b;
            cExTarget to;
            switch (o->opcode) {
            case opLOOP_MARK:
                if (left >= 4 && source(o[1], &b) && (o[2].opcode == opADD_ASSIGN || o[2].opcode == opSUB_ASSIGN) &&
                    slot(o[2].operand) && o[3].opcode == opJUMP && target(o[3].operand, chunk, i + 4, &to)) {
                    s = sequence(stepForEnd, 4, 0, o[2].opcode, o[2].operand, b);
                    s.setTarget(to, chunk);
                    // The test it lands on is that place's stepTest (translated the same way).
                    int16_t testA = 0, testOp = 0;
                    cExSource testB;
                    bool ifTrue = false;
                    cExTarget exit;
                    // The loop test of FOR ... TO and FOR ... DOWNTO, back at the loop's head.
                    if (to.chunk == chunk && to.back &&
                        test(ops + to.index, n - to.index, chunk, to.index, &testA, &testOp, &testB, &ifTrue, &exit) &&
                        testA == s.c && ifTrue) {
                        if (s.op == opADD_ASSIGN && testOp == opGT) s.form = stepForUp;
                        if (s.op == opSUB_ASSIGN && testOp == opLT) s.form = stepForDown;
                        s.toTest = int16_t(to.index - i);
                        // A body of one step between the test and this step (translated before).
                        if (s.form != stepForEnd && to.index + 8 == i) {
                            const cExStep& body = steps[stepStride * (to.index + 4)];
                            if (body.length == 4 && body.form >= stepVarOpToVar && body.form < stepVarOpToVar + 4)
                                s.form = s.form == stepForUp ? stepForUpOne : stepForDownOne;
                        }
                    }
                }
                break;
            case opASSIGN_ELEMENT:
                if (slot(o->operand)) {
                    s.form = stepElementStore;
                    s.c = o->operand;
                }
                break;
            case opJUMP:
                if (target(o->operand, chunk, i + 1, &to)) {
                    s.form = stepJump;
                    s.setTarget(to, chunk);
                }
                break;
            case opPUSH_VAR: {
                int16_t a = 0, op = 0;
                bool ifTrue = false;
                if (test(o, left, chunk, i, &a, &op, &b, &ifTrue, &to)) {
                    s = sequence(int16_t(stepTest + (op - opGT)), 4, a, op, 0, b);
                    if (ifTrue) s.bits |= stepJumpIfTrue;
                    s.setTarget(to, chunk);
                    break;
                }
                if (left >= 4 && source(o[1], &b) && arithmetic(o[2].opcode) && o[3].opcode == opASSIGN &&
                    slot(o->operand) && slot(o[3].operand)) {
                    s = sequence(int16_t(stepVarOpToVar + (o[2].opcode - opADD)), 4, o->operand, o[2].opcode,
                                 o[3].operand, b);
                    break;
                }
                if (slot(o->operand) && left >= 5 && source(o[1], &b) &&
                    (o[2].opcode == opADD || o[2].opcode == opSUB) && elementRead(o + 3)) {
                    s = sequence(stepElementRead, 5, o->operand, o[2].opcode, o[4].operand, b);
                    break;
                }
                if (slot(o->operand) && left >= 3 && elementRead(o + 1)) {
                    s = sequence(stepElementRead, 3, o->operand, 0, o[2].operand, b);
                    break;
                }
                if (slot(o->operand) && left >= 3 && source(o[1], &b) && arithmetic(o[2].opcode)) {
                    s = sequence(int16_t(stepVarOp + (o[2].opcode - opADD)), 3, o->operand, o[2].opcode, 0, b);
                    break;
                }
            }
                [[fallthrough]];
            case opPUSH_CONST:
                if (left >= 2 && source(o[0], &b)) {
                    if (arithmetic(o[1].opcode))
                        s = sequence(int16_t(stepOperandArith + (o[1].opcode - opADD)), 2, 0, o[1].opcode, 0, b);
                    else if (o[1].opcode == opMAKE_INDEX && o[1].operand == 1) {
                        // The subscript list holds the variable itself.
                        s = sequence(stepIndexOne, 2, 0, 0, 0, {});
                        s.constant = b.constant;
                        s.slot = b.slot;
                    }
                }
                break;
            default: break;
            }
        }
        markLoops(chunk, steps);
    }

    // The steps between a jump back and its place in this chunk run round after round: they hold
    // their operands' doubles from one round to the next. Elsewhere a step mostly runs once between
    // two changes of frame, and finds its operands each time.
    void markLoops(const cExOpArray* chunk, cExStep* steps) const {
        const cExOp* ops = chunk->data();
        for (int i = 0; i < chunk->count; ++i) {
            const int op = ops[i].opcode;
            cExTarget to;
            if ((op != opJUMP && op != opJUMP_IF_TRUE && op != opJUMP_IF_FALSE) ||
                !target(ops[i].operand, chunk, i + 1, &to) || to.chunk != chunk || to.index > i)
                continue;
            for (int k = to.index; k <= i; ++k) steps[stepStride * k].bits |= stepInLoop;
        }
    }
};
}  // namespace

void freePlan(cExPlan* plan) {
    if (!plan) return;
    freePlan(plan->other);
    globalFree(plan->steps);
    heapDelete(plan);
}

const cExStep* translateChunk(cExecutor& x, cExOpArray* chunk, const cExOpList* list) {
    if (chunk->count <= 0) return nullptr;
    // The second setting's translation when it fits; else a new translation takes the place of
    // the second (the first, made for the chunk's usual setting, stays).
    cExPlan** place = &chunk->plan;
    if (*place) {
        place = &(*place)->other;
        if (vm::planFits(*place, x, chunk, list)) return (*place)->steps;
    }
    const size_t count = size_t(chunk->count) + 1;
    cExStep* steps = heapArray<cExStep>(stepStride * count);
    if (!steps) return nullptr;
    for (size_t i = 0; i < count; ++i) {
        new (&steps[stepStride * i]) cExStep();
        new (&steps[stepStride * i + 1]) cExHeld();
    }
    cExPlan* p = *place;
    if (!p) {
        p = heapNew<cExPlan>();
        if (!p) {
            globalFree(steps);
            return nullptr;
        }
        *place = p;
    }
    globalFree(p->steps);
    *p = {x.frameVarCount, x.currentModule, list->labels, chunk->count, steps, nullptr};
    const cTranslation t{x.frameVarCount, x.currentModule, list};
    t.translate(chunk, steps);
    return steps;
}
